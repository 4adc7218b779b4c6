using System;
using OrvexEngine;

public class BriskTimerEventArgs : EventArgs
{
    public GameObject timerObject;

    public BriskTimerEventArgs(GameObject timerObject)
    {
        this.timerObject = timerObject;
    }
}

// Counts a number of equal intervals on game time, on game time with the
// time scale undone, or on real time while the game is frozen; raises Tick
// at the end of each interval and Finished after the last. Times are float
// milliseconds.
public class BriskTimer : MonoBehaviour
{
    public string hoursPrefix = "", hoursSuffix = "", minutesPrefix = "", minutesSuffix = "";
    public string secondsPrefix = "", secondsSuffix = "", fractionPrefix = "", fractionSuffix = "";
    public BTUtility.TimeContainer intervalTime;
    public int intervalCount;
    public bool ignoreTimeScale = true;
    public float startSpeed = 1f;
    public bool realTimeWhenFrozen;
    public bool restartWhenFinished;
    public bool startAutomatically;
    public bool smoothTimeChanges;
    public float smoothingTime;
    public int fractionDigits;
    public bool padHours = true, padMinutes = true, padSeconds = true, hideZeroUnits = true;

    int startDelayFrames;
    bool startPending;
    int activeIntervalCount;
    int tickCount;
    float intervalMs;
    float frameDelta;
    float elapsedMs;
    float countdownMs;
    float durationMs;
    float lastStamp;
    float speed = 1f;
    bool smoothing;
    int smoothingShorter;
    float smoothClock, smoothStartStamp;
    float smoothedRemainingMs, smoothFromMs, smoothToMs;
    bool onRealTime;
    bool restartOnFinish;
    bool startedOnce;
    bool finished = true;
    bool running;
    bool endless;
    bool durationChanged;
    bool durationReached;

    public event EventHandler<BriskTimerEventArgs> Tick;
    public event EventHandler<BriskTimerEventArgs> Finished;

    // At creation, so that a caller that adds the timer may set it up and
    // start it before its first update. Settings without an interval (a
    // timer added by a script) leave it to be set up by its caller.
    void Awake()
    {
        speed = startSpeed;
        intervalTime = new BTUtility.TimeContainer(intervalTime.hours, intervalTime.minutes, intervalTime.seconds,
                                                   intervalTime.fraction);
        if (intervalTime.TotalMilliseconds() > 0f)
            SetupTimer(intervalTime.TotalMilliseconds(), intervalCount, restartWhenFinished);
        startPending = startAutomatically;
    }

    public void SetupTimer(float interval, int count, bool restart)
    {
        if (interval <= 0f)
            Debug.LogWarning("BriskTimer: the interval " + interval + " ms is not positive");
        if (startedOnce)
            ResetTimer(false, false);
        if (count > 0)
        {
            endless = false;
            SetDuration(interval * count);
        }
        else
        {
            SetDuration(float.PositiveInfinity);
            endless = true;
        }
        intervalMs = interval;
        activeIntervalCount = count;
        restartOnFinish = restart;
        finished = false;
    }

    public void SetupTimer(BTUtility.TimeContainer interval, int count, bool restart)
    {
        SetupTimer(interval.TotalMilliseconds(), count, restart);
    }

    void SetDuration(float value)
    {
        durationMs = value;
        if (!endless && RemainingMs() <= 0f)
        {
            durationMs = 0f;
            durationReached = true;
        }
    }

    public void StartTimer()
    {
        if (finished)
        {
            Debug.LogError("BriskTimer: set the timer up or reset it before starting it");
            return;
        }
        if (running)
            return;
        if (realTimeWhenFrozen && Time.timeScale == 0f)
        {
            onRealTime = true;
            lastStamp = Time.realtimeSinceStartup;
        }
        else
        {
            onRealTime = false;
            lastStamp = Time.time;
        }
        if (!startedOnce)
            countdownMs = intervalMs;
        startedOnce = true;
        running = true;
    }

    public void PauseTimer()
    {
        if (!running)
            return;
        elapsedMs += frameDelta;
        running = false;
    }

    void Update()
    {
        if (startPending)
        {
            if (startDelayFrames < 3)
            {
                ++startDelayFrames;
                return;
            }
            startPending = false;
            StartTimer();
        }
        if (!running)
            return;
        if (durationReached)
        {
            Finish();
            return;
        }
        if (realTimeWhenFrozen && Time.timeScale == 0f)
            StepOnRealTime();
        else
            StepOnGameTime();
    }

    void StepOnGameTime()
    {
        float clock = Time.time;
        if (onRealTime)
        {
            lastStamp = clock;
            onRealTime = false;
        }
        frameDelta = clock - lastStamp;
        if (ignoreTimeScale)
        {
            float scale = Time.timeScale;
            if (scale >= 1f)
                frameDelta /= scale;
            else if (scale > 0f)
                frameDelta *= 1f / scale;
            frameDelta *= speed;
        }
        Count(clock);
    }

    void StepOnRealTime()
    {
        float clock = Time.realtimeSinceStartup;
        if (!onRealTime)
        {
            lastStamp = clock;
            onRealTime = true;
        }
        frameDelta = (clock - lastStamp) * speed;
        Count(clock);
    }

    void Count(float clock)
    {
        StepSmoothing();
        frameDelta *= 1000f;
        countdownMs -= frameDelta;
        if (countdownMs <= 0f)
            TickOnce(clock);
        else
            Accumulate(clock);
    }

    void TickOnce(float clock)
    {
        lastStamp = clock;
        elapsedMs += frameDelta;
        ++tickCount;
        OnTick();
        if (!endless)
        {
            if (elapsedMs < durationMs)
            {
                countdownMs += intervalMs;
                frameDelta = 0f;
            }
            else
            {
                elapsedMs = durationMs;
                Finish();
            }
            return;
        }
        countdownMs += intervalMs;
        frameDelta = 0f;
        if (tickCount >= 2147483646)
            tickCount = 0;
    }

    void Accumulate(float clock)
    {
        lastStamp = clock;
        elapsedMs += frameDelta;
        if (durationChanged && elapsedMs >= durationMs)
            Finish();
        frameDelta = 0f;
    }

    void Finish()
    {
        smoothing = false;
        running = false;
        finished = true;
        OnFinished();
        if (restartOnFinish)
            ResetTimer(true, true);
    }

    protected virtual void OnFinished()
    {
        EventHandler<BriskTimerEventArgs> handlers = Finished;
        if (handlers != null)
            handlers(this, new BriskTimerEventArgs(gameObject));
    }

    protected virtual void OnTick()
    {
        EventHandler<BriskTimerEventArgs> handlers = Tick;
        if (handlers != null)
            handlers(this, new BriskTimerEventArgs(gameObject));
    }

    public void ResetTimer(bool keepSetup, bool start)
    {
        PauseTimer();
        if (keepSetup)
        {
            countdownMs = lastStamp = elapsedMs = frameDelta = 0f;
            tickCount = 0;
            running = durationChanged = durationReached = startedOnce = smoothing = false;
            SetupTimer(intervalMs, activeIntervalCount, restartOnFinish);
            if (start)
                StartTimer();
            return;
        }
        endless = false;
        SetDuration(0f);
        durationReached = false;
        activeIntervalCount = tickCount = smoothingShorter = 0;
        intervalMs = frameDelta = elapsedMs = countdownMs = lastStamp = 0f;
        smoothClock = smoothStartStamp = smoothedRemainingMs = smoothFromMs = smoothToMs = 0f;
        smoothing = restartOnFinish = startedOnce = running = durationChanged = false;
        speed = 1f;
        finished = true;
        intervalTime = new BTUtility.TimeContainer();
        intervalCount = 0;
        ignoreTimeScale = true;
        startSpeed = 1f;
        realTimeWhenFrozen = restartWhenFinished = startAutomatically = smoothTimeChanges = false;
        smoothingTime = 0f;
    }

    public void AddTime(float ms)
    {
        if (finished)
        {
            Debug.LogError("BriskTimer: time cannot change on a finished timer");
            return;
        }
        if (endless)
        {
            Debug.LogWarning("BriskTimer: an endless timer has no time to change");
            return;
        }
        durationChanged = true;
        smoothedRemainingMs = durationMs - elapsedMs;
        smoothStartStamp = smoothClock = Time.time;
        smoothingShorter = ms < 0f ? 1 : 0;
        smoothFromMs = durationMs - elapsedMs;
        SetDuration(durationMs + ms);
        smoothToMs = durationMs - elapsedMs;
        smoothing = true;
    }

    public void AddTime(BTUtility.TimeContainer time)
    {
        AddTime(time.TotalMilliseconds());
    }

    public void RemoveTime(float ms)
    {
        AddTime(-ms);
    }

    public void RemoveTime(BTUtility.TimeContainer time)
    {
        RemoveTime(time.TotalMilliseconds());
    }

    void StepSmoothing()
    {
        if (!smoothTimeChanges || !smoothing)
            return;
        smoothedRemainingMs = SmoothValue(smoothFromMs, smoothToMs, smoothingTime);
        smoothClock += frameDelta;
        if (smoothingShorter == 0 ? smoothedRemainingMs >= smoothToMs : smoothedRemainingMs <= smoothToMs)
            smoothing = false;
    }

    float SmoothValue(float from, float to, float time)
    {
        if (time <= 0f)
            return to;
        return Mathf.Lerp(from, to, Mathf.Clamp01((smoothClock - smoothStartStamp) / time));
    }

    float RemainingMs()
    {
        if (smoothTimeChanges && smoothing)
            return smoothedRemainingMs;
        return durationMs - elapsedMs;
    }

    public float GetRemainingTime()
    {
        if (endless)
        {
            Debug.LogError("BriskTimer: an endless timer has no remaining time");
            return 0f;
        }
        return RemainingMs();
    }

    public float Duration { get { return durationMs; } }
    public int TickCount { get { return tickCount; } }
    public int IntervalCount { get { return activeIntervalCount; } }
    public bool IsRunning { get { return running; } }
    public float ElapsedTime { get { return elapsedMs; } set { elapsedMs = value; } }
    public float Speed { get { return speed; } set { speed = value; } }

    public string FormatTime(float ms)
    {
        return FormatTime(BTUtility.MillisecondsToTime(ms));
    }

    public string FormatTime(BTUtility.TimeContainer time)
    {
        return BTUtility.FormatTime(time, fractionDigits, padHours, padMinutes, padSeconds, hideZeroUnits, hoursPrefix,
                                    hoursSuffix, minutesPrefix, minutesSuffix, secondsPrefix, secondsSuffix,
                                    fractionPrefix, fractionSuffix);
    }

    public string FormatTime(int hours, int minutes, int seconds, float fraction)
    {
        return FormatTime(new BTUtility.TimeContainer(hours, minutes, seconds, fraction));
    }

    public void DestroyTimer()
    {
        if (this)
            PauseTimer();
        Tick = null;
        Finished = null;
        Destroy(this);
    }
}
