using OrvexEngine;

// The first set's main basket (MainBasketCore): the level change brings it
// in (EnterLevel) and sets its pacing; a bonus catch reports the basket
// bonus achievement.
public class MainBasket : MainBasketCore
{
    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override void EnterAtStart()
    {
        EnterLevel(1);
    }

    // Walks in at an enabled level the first time; after that it paces at
    // the level's speed.
    public void EnterLevel(int level)
    {
        if (!WalkIn(level) && entered)
            Patrol(level);
    }

    protected override void AddScore(int points)
    {
        PlaySceneControllerA.instance.AddScore(points);
    }

    protected override void AskStreakLine()
    {
        Commentator voice = Commentator.Present;
        if (voice != null)
            voice.PlayStreakLine();
    }

    protected override void AskCatchComment(string tag, bool bonus)
    {
        Commentator voice = Commentator.Present;
        if (voice != null)
            voice.CommentCatch(tag, bonus);
    }

    protected override void OnBonus()
    {
        CatchBonus.ReportAchievement();
    }
}
