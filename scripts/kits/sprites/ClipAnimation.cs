using OrvexEngine;

// Plays or blends a named clip of the subject's Animation component once
// its delay has run out, and ends when that clip no longer plays. With no
// duration and no weight the clip plays outright; otherwise it fades towards
// the weight over the duration.
public class ClipAnimation : LumoAnimation
{
    public GameObject subject;
    public string clipName = "";
    public bool playing;
    public float blendWeight;
    Animation player;

    public ClipAnimation()
    {
        type = ANIM_TYPE.Clip;
        pingPong = false;
    }

    public override object GetSubject()
    {
        return subject;
    }

    public override void Apply()
    {
    }

    public static ClipAnimation Do(GameObject subject, string clipName, float blendWeight, float duration, float delay,
                                   CompletionDelegate started, CompletionDelegate completed)
    {
        ClipAnimation a = Take<ClipAnimation>(ANIM_TYPE.Clip);
        a.Setup(subject, clipName, blendWeight, duration, delay, started, completed);
        return a;
    }

    public void Setup(GameObject subject, string clipName, float blendWeight, float duration, float delay,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        Animation found = subject != null ? subject.animation : null;
        if (found == null)
            return;
        playing = false;
        this.subject = subject;
        player = found;
        this.clipName = clipName != null ? clipName : "";
        this.blendWeight = blendWeight;
        StoreTiming(duration, delay, started, completed);
        Begin();
        LumoAnimationManager.Instance.AddRunning(this);
    }

    // Pausing holds the wait; started is called when the wait runs out, as
    // for every other kind. A subject or component destroyed meanwhile ends
    // the run once.
    public override bool Step(float dt)
    {
        if (paused)
            return true;
        if (wait > 0f)
        {
            wait -= dt;
            if (wait > 0f)
                return true;
            if (started != null)
                started(this);
            if (!running)
                return false;
        }
        if (player == null)
        {
            SubjectLost();
            return false;
        }
        if (!playing)
        {
            if (duration == 0f && blendWeight == 0f)
                player.Play(clipName);
            else
                player.Blend(clipName, blendWeight, duration);
            playing = true;
            return true;
        }
        if (player.IsPlaying(clipName))
            return true;
        End();
        return false;
    }

    public override bool Start(GameObject subject, AnimSettings settings)
    {
        if (subject == null || subject.animation == null)
            return false;
        CopyLoopFlags(settings);
        Setup(subject, settings.clipName, settings.float1, settings.duration, settings.delay, null,
              FinishedHandlerOf(settings));
        return true;
    }
}
