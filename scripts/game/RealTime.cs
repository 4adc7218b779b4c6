using OrvexEngine;

// Durations the play scenes mean in real seconds. The scenes run at time
// scale 2 (0 while paused), and WaitForSeconds and game-time tweens count
// scaled seconds, so d real seconds are d × the time scale read at that
// moment.
public static class RealTime
{
    // The speed the play scenes run at.
    public const float PlayScale = 2f;

    // Game seconds for a wait of d real seconds. A wait worked out while the
    // game is paused (scale 0) would be 0 game seconds, over on the very next
    // frame once the scale is back; it is worked out at the play speed instead,
    // which is the speed the game resumes at.
    public static float WaitSeconds(float realSeconds)
    {
        float scale = Time.timeScale;
        return realSeconds * (scale > 0f ? scale : PlayScale);
    }

    // Game seconds for a tween of d real seconds, at the scale read now.
    public static float TweenSeconds(float realSeconds)
    {
        return realSeconds * Time.timeScale;
    }
}
