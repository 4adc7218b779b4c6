using System;
using OrvexEngine;

// The second set's pop-up target (PopUpTargetCore): its three sinks run in
// local space (the rise stays in world space), the voice player says the line
// after its first reaction's hit, and its speech part (a TargetSpeechB) is
// its sidekick. The voice player hears the speech part arrive through the
// set's SidekickCalled.
public class PopUpTargetB : PopUpTargetCore
{
    public static event Action SidekickCalled
    {
        add { PlaySet.B.sidekickCalled += value; }
        remove { PlaySet.B.sidekickCalled -= value; }
    }

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override Type SplatType
    {
        get { return typeof(SplatB); }
    }

    protected override bool SinksInLocalSpace
    {
        get { return true; }
    }

    protected override void AskAfterHitLine()
    {
        VoicePlayerB voice = VoicePlayerB.Present;
        if (voice != null)
            voice.SayTargetLine();
    }

    protected override void AddScore(int points)
    {
        PlaySceneControllerB.instance.AddScore(points);
    }
}
