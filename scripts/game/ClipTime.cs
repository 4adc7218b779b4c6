using OrvexEngine;

// The lengths the play scenes wait for. A clip the scene lacks (a sound not
// loaded with sound off, a missing resource) lasts no time, so that a step
// timed by it follows at once instead of failing half done.
public static class ClipTime
{
    public static float Of(AudioClip clip)
    {
        return clip ? clip.length : 0f;
    }

    // The length of an animation's state of that name; none without one.
    public static float Of(Animation animation, string state)
    {
        AnimationState found = animation ? animation[state] : null;
        return found != null ? found.length : 0f;
    }
}
