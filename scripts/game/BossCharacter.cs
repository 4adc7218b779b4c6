using OrvexEngine;

// The first set's boss (BossCharacterCore): the scene controller's level
// picks its face animations and, through SelectVoiceSet, its lines; it bobs
// on level 2, and a defeat or a hit in the window earns an achievement.
public class BossCharacter : BossCharacterCore
{
    public static BossCharacter Instance;

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override int Stage
    {
        get { return Controller.level; }
    }

    protected override int BobStage
    {
        get { return 2; }
    }

    protected override void Register()
    {
        Instance = this;
        PlaySet.A.boss = this;
    }

    protected override void OnStarted()
    {
        SelectVoiceSet(1);
    }

    protected override void AskStageLine()
    {
        Commentator voice = Commentator.Present;
        if (voice != null)
            voice.PlayLevelLine();
    }

    protected override void AskHitLine()
    {
        Commentator voice = Commentator.Present;
        if (voice != null)
            voice.PlayBossLineB();
    }

    protected override void AddScore(int points)
    {
        PlaySceneControllerA.instance.AddScore(points);
    }

    protected override void OnScoredHit()
    {
        ReportAchievement(GameLiterals.BossHitAchievementPhone, GameLiterals.BossHitAchievementTablet);
    }

    public void Defeat()
    {
        state = Defeated;
        audio.Stop();
        faceSprite.StopAnim();
        Commentator voice = Commentator.Present;
        if (voice != null)
            voice.PlayBossLineA();
        Leave();
        ReportAchievement(GameLiterals.BossDefeatAchievementPhone, GameLiterals.BossDefeatAchievementTablet);
    }
}
