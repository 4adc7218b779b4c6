// The second set's bonus catcher (BonusCatcherCore): a full meter always
// opens a mode, a release always runs to its finish, and a scored catch is
// worth the level's entry of levelPoints times 500.
public class BonusCatcherB : BonusCatcherCore
{
    public int[] levelPoints = new int[0];

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override bool MayOpen()
    {
        return true;
    }

    protected override bool HoldRoundForRelease()
    {
        return true;
    }

    protected override int PointsPerCatch()
    {
        return levelPoints[PlaySceneControllerB.instance.level];
    }

    protected override void AddScore(int points)
    {
        PlaySceneControllerB.instance.AddScore(points);
    }

    protected override void AskModeLine()
    {
        VoicePlayerB voice = VoicePlayerB.Present;
        if (voice != null)
            voice.SayTappedCharacterLine();
    }
}
