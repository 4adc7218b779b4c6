using OrvexEngine;

// A five-second count-down in one-second intervals that outlives level 0;
// every tick logs the time left, formatted by the timer.
public class CountdownSample : MonoBehaviour
{
    void Start()
    {
        DontDestroyOnLoad(gameObject);
        BriskTimer timer = (BriskTimer)gameObject.AddComponent(typeof(BriskTimer));
        timer.hoursSuffix = ":";
        timer.minutesSuffix = ":";
        timer.fractionPrefix = ".";
        timer.fractionDigits = 1;
        timer.SetupTimer(1000f, 5, false);
        timer.Tick += delegate(object sender, BriskTimerEventArgs e) {
            Debug.Log("BriskTimer tick " + timer.TickCount + ": " + timer.FormatTime(timer.GetRemainingTime()) + " s left");
        };
        timer.Finished += delegate(object sender, BriskTimerEventArgs e) { Debug.Log("BriskTimer finished"); };
        timer.StartTimer();
    }
}
