// The first set's bonus catcher (BonusCatcherCore): no mode opens once the
// round has timed out, a release holds the round clock only while the round
// has not, and a scored catch is worth the level times 500.
public class BonusCatcher : BonusCatcherCore
{
    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override bool MayOpen()
    {
        return !PlaySceneControllerA.instance.timedOut;
    }

    protected override bool HoldRoundForRelease()
    {
        return PlaySceneControllerA.instance.FreezeRoundTimer();
    }

    protected override int PointsPerCatch()
    {
        return PlaySceneControllerA.instance.level;
    }

    protected override void AddScore(int points)
    {
        PlaySceneControllerA.instance.AddScore(points);
    }

    protected override void AskModeLine()
    {
        Commentator voice = Commentator.Present;
        if (voice != null)
            voice.PlayBonusModeLine();
    }
}
