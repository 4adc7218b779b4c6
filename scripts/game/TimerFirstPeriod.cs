using OrvexEngine;

// Content helper: gives the timer on its object its first period. The
// timer's interval is a time record, and the engine's script fields keep no
// records, so a scene file cannot hold it; this sets it up as the scene
// wakes, before the timer is started.
public class TimerFirstPeriod : MonoBehaviour
{
    public float seconds = 5f;
    public int count = 1;

    public void Awake()
    {
        BriskTimer timer = GetComponent<BriskTimer>();
        if (!timer)
        {
            Debug.LogWarning(string.Format(GameLiterals.TimerFirstPeriodWarning, name));
            return;
        }
        timer.intervalCount = count;
        timer.SetupTimer(seconds * 1000f, count, timer.restartWhenFinished);
    }
}
