using System.Collections;
using OrvexEngine;

// The round clock of the first set: minutes and seconds on a bitmap text, a
// warning colour, a ticking sound in the last seconds and a closing sound at
// time-up. It counts real seconds (the frame time divided by the time scale),
// so slow motion does not slow it and a pause stops it. At time-up it tells
// the scene controller, and one real second after the last projectile is
// home it ends the round. Time added by a bonus is counted up visibly before
// the clock runs on.
public class RoundTimer : MonoBehaviour
{
    // Seconds left at which the warning starts, and at which time is up.
    const float WarningSeconds = 11f;
    const float TimeUpSeconds = 1f;

    static readonly Color Grey = new Color(0.5f, 0.5f, 0.5f, 1f);

    public SpriteText timerText;
    public Material timerMaterial;
    public AudioClip warningSound;
    public AudioClip timeUpSound;
    public string cachedText = "";
    public bool running;
    public float remaining;
    public float addedTime;
    public bool warned;
    public bool timeUp;
    public bool endScheduled;
    public Color warningColour = new Color(0.2f, 0f, 0f, 1f);
    public int shownSeconds;
    public int shownMinutes;

    // The controller froze the clock (a special event); a count-up that ends
    // meanwhile leaves it frozen.
    public bool held;

    public void Start()
    {
        Init();
    }

    public void Init()
    {
        timerMaterial.color = Grey;
        warned = false;
        timeUp = false;
        warningSound = (AudioClip)Resources.Load(GameLiterals.TimerWarningSound);
        timeUpSound = (AudioClip)Resources.Load(GameLiterals.TimerTimeUpSound);
    }

    public void Update()
    {
        PlaySceneControllerA controller = PlaySceneControllerA.instance;
        if (running)
        {
            Tick(controller);
            if (remaining <= WarningSeconds && running && !warned)
            {
                if (controller.soundOn)
                {
                    audio.clip = warningSound;
                    audio.Play();
                }
                timerMaterial.color = warningColour;
                Tween.Stop(gameObject);
                PulseText();
                warned = true;
            }
        }
        if (timeUp && !endScheduled && controller.liveProjectiles < 1)
        {
            endScheduled = true;
            StartCoroutine(EndRoundAfter(RealTime.WaitSeconds(1f)));
        }
    }

    void Tick(PlaySceneControllerA controller)
    {
        float scale = Time.timeScale;
        if (scale > 0f)
            remaining -= Time.deltaTime * (1f / scale);
        remaining = Mathf.Max(0f, remaining);
        Show(FormatTime(remaining));
        if (remaining <= TimeUpSeconds)
        {
            if (controller.soundOn)
            {
                audio.Stop();
                audio.clip = null;
                audio.PlayOneShot(timeUpSound);
            }
            Expire();
        }
    }

    void Expire()
    {
        running = false;
        Show(GameLiterals.TimeUpText);
        Tween.Stop(gameObject);
        remaining = 0f;
        PlaySceneControllerA.instance.TimeUp();
        timeUp = true;
    }

    // The text is rebuilt only when it changes, not once a frame.
    void Show(string text)
    {
        if (timerText.Text != text)
            timerText.Text = text;
    }

    public void SetText(string text)
    {
        timerText.Text = text;
    }

    public void StartTimer(float seconds)
    {
        remaining = seconds;
        running = true;
    }

    // Freezes or releases the clock. Once time is up it stays stopped: only
    // added time brings it back.
    public void SetPaused(bool paused)
    {
        held = paused;
        running = !paused && !timeUp;
    }

    public void StopTimer()
    {
        running = false;
        audio.Stop();
        audio.clip = null;
        Tween.Stop(gameObject);
        remaining = 0f;
        addedTime = 0f;
    }

    // Counts the seconds up on the display, then runs on. At time-up it
    // brings play back first. Time added while an earlier count-up runs joins
    // it, so no bonus is lost.
    public void AddTime(float seconds)
    {
        if (timeUp)
        {
            PlaySceneControllerA.instance.ResumePlay();
            endScheduled = false;
            timeUp = false;
        }
        running = false;
        timerMaterial.color = Grey;
        audio.Stop();
        audio.clip = null;
        Tween.Stop(gameObject);
        transform.localScale = Vector3.one;
        addedTime += seconds;
        Tween.ValueTo(gameObject, Tween.Hash(
            GameLiterals.TweenFrom, remaining,
            GameLiterals.TweenTo, remaining + addedTime,
            GameLiterals.TweenDuration, RealTime.TweenSeconds(0.5f),
            GameLiterals.TweenUpdateMethod, GameLiterals.TimerCountUpUpdate,
            GameLiterals.TweenCompletionMethod, GameLiterals.TimerCountUpDone));
    }

    public void ShowValue(float value)
    {
        Show(FormatTime(value));
    }

    public void AddTimeDone()
    {
        Tween.Stop(gameObject);
        Tween.PunchScale(timerText.gameObject, new Vector3(2f, 2f, 0f), RealTime.TweenSeconds(1f));
        remaining += addedTime;
        addedTime = 0f;
        warned = false;
        running = !held;
    }

    // Minutes (none when 0), the separator and two-digit seconds, rebuilt only
    // when the minute or the second changes.
    public string FormatTime(float seconds)
    {
        int minutes = Mathf.FloorToInt(seconds / 60f);
        int wholeSeconds = Mathf.FloorToInt(seconds - minutes * 60);
        if (minutes != shownMinutes || wholeSeconds != shownSeconds)
        {
            cachedText = (minutes == 0 ? "" : minutes.ToString()) + GameLiterals.TimeSeparator +
                         (wholeSeconds < 10 ? GameLiterals.LeadingZero + wholeSeconds : wholeSeconds.ToString());
            shownMinutes = minutes;
            shownSeconds = wholeSeconds;
        }
        return cachedText;
    }

    // One punch of the text per real second while the warning lasts.
    public void PulseText()
    {
        Tween.PunchScale(timerText.gameObject, Tween.Hash(
            GameLiterals.TweenAmount, new Vector3(2f, 2f, 0f),
            GameLiterals.TweenDuration, RealTime.TweenSeconds(1f),
            GameLiterals.TweenCompletionMethod, GameLiterals.TimerPulseDone,
            GameLiterals.TweenCompletionTarget, gameObject));
    }

    public void PulseDone()
    {
        if (running && warned)
            PulseText();
    }

    IEnumerator EndRoundAfter(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => timeUp, () => {
            timerMaterial.color = Grey;
            PlaySceneControllerA.instance.EndRound();
        });
    }
}
