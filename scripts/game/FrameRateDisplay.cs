using OrvexEngine;

// Shows the frame rate in its screen text, averaged over half a real second.
// It counts real time, so that a pause, in which no game time passes, shows
// 0 instead of freezing the display: a frame of no game time adds 0.
public class FrameRateDisplay : MonoBehaviour
{
    public float updateInterval = 0.5f;
    public float accumulated;
    public float frames;
    public float timeLeft;

    public float lastRealTime;
    GUIText text;

    public void Start()
    {
        text = GetComponent<GUIText>();
        if (!text)
        {
            Debug.Log(GameLiterals.FrameRateNeedsText);
            enabled = false;
            return;
        }
        timeLeft = updateInterval;
        lastRealTime = Time.realtimeSinceStartup;
    }

    public void Update()
    {
        float now = Time.realtimeSinceStartup;
        timeLeft -= now - lastRealTime;
        lastRealTime = now;
        float delta = Time.deltaTime;
        accumulated += delta > 0f ? Time.timeScale / delta : 0f;
        frames += 1f;
        if (timeLeft > 0f)
            return;
        text.text = (accumulated / frames).ToString(GameLiterals.FrameRateFormat,
                                                           System.Globalization.CultureInfo.InvariantCulture);
        timeLeft = updateInterval;
        accumulated = 0f;
        frames = 0f;
    }
}
