using System;

// The first set's bonus basket (BonusBasketCore) at the guest's second spot.
// The guest hears it finish through the set's Finished.
public class BonusBasket : BonusBasketCore
{
    public static event Action Finished
    {
        add { PlaySet.A.basketFinished += value; }
        remove { PlaySet.A.basketFinished -= value; }
    }

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override void AddScore(int points)
    {
        PlaySceneControllerA.instance.AddScore(points);
    }

    protected override void AskCatchLine()
    {
        Commentator voice = Commentator.Present;
        if (voice != null)
            voice.PlayBasketLine();
    }

    protected override void AskHoldComment(string tag, bool bonus)
    {
        Commentator voice = Commentator.Present;
        if (voice != null)
            voice.CommentBasketCatch(tag, bonus);
    }

    protected override void OnBonus()
    {
        CatchBonus.ReportAchievement();
    }
}
