using System;
using OrvexEngine;

// The first set's pop-up target (PopUpTargetCore). The commentator hears
// its sidekick arrive through the set's SidekickCalled.
public class PopUpTarget : PopUpTargetCore
{
    public static event Action SidekickCalled
    {
        add { PlaySet.A.sidekickCalled += value; }
        remove { PlaySet.A.sidekickCalled -= value; }
    }

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override Type SplatType
    {
        get { return typeof(Splat); }
    }

    protected override void AskAfterHitLine()
    {
        Commentator voice = Commentator.Present;
        if (voice != null)
            voice.PlayAfterHitLine();
    }

    protected override void AddScore(int points)
    {
        PlaySceneControllerA.instance.AddScore(points);
    }
}
