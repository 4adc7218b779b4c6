using System.Collections;
using OrvexEngine;

// One running tween: a component on the object it animates, driven by the
// argument table its launch put into the registry. It waits its start delay,
// builds its start and end values once, applies the eased value every frame
// while its progress runs from 0 to 1, writes the end value and then either
// disposes itself or runs again.
public partial class Tween : MonoBehaviour
{
    public enum RepeatKind
    {
        None = 0,
        Restart = 1,
        PingPong = 2
    }

    public delegate void ApplyStep();

    // Each member names the material colour property a colour tween drives.
    public enum ColorProperty
    {
        _Color,
        _SpecColor,
        _Emission,
        _ReflectColor
    }

    // The runtime lays fields out in declaration order, references first:
    // what every running frame reads is declared last of the references
    // and first of the values, so that a frame's step touches two lines of
    // the component and not all four of them.
    public string tweenId;
    public string kind;
    public string mode;
    public Hashtable args;
    public AudioSource source;
    public Vector2[] vectors2;
    public Color[,] colorRows;
    public float[] numbers;
    public Rect[] rectValues;
    public PathSpline spline;
    string stepMethod;
    GameObject stepReceiver;
    object stepValue;
    public EaseCurve curve;
    // The curve the easing selected, while curve is still it: its vector
    // steps call it directly (see Ease).
    EaseCurve selectedCurve;
    public ApplyStep applyStep;
    public Vector3[] vectors3;
    Transform cachedTransform;
    // The step the start bound, called directly while applyStep is still it.
    ApplyStep boundStep;

    public float progress;
    public float elapsed;
    public float duration;
    StepKind boundKind;
    EaseKind selectedEasing;
    public bool isRunning;
    public bool reversed;
    public bool useLocal;
    public bool unscaledTime;
    // Disposed: whatever step is under way ends without touching the values.
    bool disposed;
    bool begun;
    // Whether the table names a step callback, taken as each pass starts
    // with the callback's method and receiver: the running frames then skip
    // the table lookups of finding them.
    bool sendsSteps;
    bool stepReceiverIsOwn;
    bool stepValueFixed;
    // Whether a path tween looks ahead along its path, taken as it is built,
    // and whether the tween turns to a look target after its steps.
    bool facesAlongPath;
    bool looksAfterSteps;
    public bool isPaused;
    public bool restarted;
    // A delay wait is under way (a pause stops it and the resume starts it again).
    bool waiting;
    public EaseKind easing;
    public float startDelay;
    public RepeatKind repeat;
    public float delayStartTime;
    public Space relativeTo;
    public ColorProperty colorProperty;
    public float lastRealTime;
    // The delay still to wait in the current wait (the start delay, or the
    // delay before a repeated pass); a pause lowers it, never below 0, and
    // leaves startDelay whole for later passes.
    float delayLeft;

    void Awake()
    {
        if (!ReadSettings())
        {
            disposed = true;
            Destroy(this);
            return;
        }
        lastRealTime = Time.realtimeSinceStartup;
    }

    // The start of the component's first frame: the start delay, or the start
    // step. It runs from the first Update rather than from a Start message,
    // so that a tween stopped before its first frame leaves no start call for
    // the engine to cancel.
    void BeginFirstPass()
    {
        begun = true;
        if (startDelay > 0)
        {
            delayLeft = startDelay;
            StartCoroutine("WaitDelay");
            return;
        }
        StartRun();
    }

    void Update()
    {
        if (!begun && !disposed)
            BeginFirstPass();
        if (!isRunning)
            return;
        // A NaN progress compares false both ways and completes.
        bool before = reversed ? progress > 0 : progress < 1;
        if (before)
            UpdateRun();
        else
            CompleteRun();
    }

    // A running move, shake or punch with a look target turns toward it after
    // every frame's steps. Whether it has one is known once its pass has
    // started (a path that faces along itself sets its look target as it goes).
    void LateUpdate()
    {
        if (looksAfterSteps && isRunning && !disposed)
            LookStep(gameObject, args);
    }

    void OnEnable()
    {
        if (!isPaused)
            return;
        isPaused = false;
        // Real time that passed while paused is not run time.
        lastRealTime = Time.realtimeSinceStartup;
        if (waiting)
            RestartDelay();
    }

    // The start step: the conflict rule and the targets at the first start
    // only; a repeated pass keeps the values built then.
    public void StartRun()
    {
        SendCallback("onbegin");
        if (disposed)
            return;
        if (!restarted)
        {
            ResolveConflicts();
            if (disposed)
                return;
            // Taken here rather than at the wake: only the builders and the
            // steps after them use it, and a tween stopped before its first
            // frame (as most launched and stopped at once are) never asks.
            cachedTransform = transform;
            BuildTargets();
            if (disposed)
                return;
            if (applyStep == null)
            {
                Debug.LogWarning("Tween: nothing animates kind '" + kind + "' with mode '" + mode + "'; the tween ends");
                Dispose();
                return;
            }
            if (curve == null && NeedsCurve())
            {
                Debug.LogWarning("Tween: easing " + (int)easing + " selects no curve; the tween ends");
                Dispose();
                return;
            }
        }
        PlayClipOnce();
        lastRealTime = Time.realtimeSinceStartup;
        TakeStepCallback();
        looksAfterSteps = (kind == "move" || kind == "shake" || kind == "punch") &&
                          (args.Contains("lookat") || facesAlongPath);
        isRunning = true;
    }

    // The value shown in a frame is the one for the progress reached at the
    // end of the previous frame: the first running frame shows the start.
    public void UpdateRun()
    {
        if (ReferenceEquals(applyStep, boundStep))
            RunBoundStep();
        else
            applyStep();
        if (sendsSteps)
            SendStep();
        AdvanceProgress();
    }

    public void CompleteRun()
    {
        isRunning = false;
        progress = progress > 0.5f ? 1f : 0f;
        applyStep();
        if (kind == "value")
            SendCallback("onstep");
        if (repeat == RepeatKind.None)
            Dispose();
        else
            RepeatRun();
        // Also after the disposal: the component goes only at the end of the frame.
        SendCallback("onfinish");
    }

    public void RepeatRun()
    {
        switch (repeat)
        {
            case RepeatKind.Restart:
                progress = 0f;
                elapsed = 0f;
                applyStep();
                StartCoroutine("WaitAndRestart");
                break;
            case RepeatKind.PingPong:
                reversed = !reversed;
                elapsed = 0f;
                StartCoroutine("WaitAndRestart");
                break;
        }
    }

    // Waits what is left of the current delay, then starts the pass.
    IEnumerator WaitDelay()
    {
        waiting = true;
        if (delayLeft > 0)
        {
            delayStartTime = Time.time;
            yield return new WaitForSeconds(delayLeft);
        }
        waiting = false;
        delayLeft = 0f;
        StartRun();
    }

    // Every repeated pass waits the whole start delay again.
    IEnumerator WaitAndRestart()
    {
        restarted = true;
        delayLeft = startDelay;
        if (delayLeft > 0)
        {
            waiting = true;
            delayStartTime = Time.time;
            yield return new WaitForSeconds(delayLeft);
            waiting = false;
            delayLeft = 0f;
        }
        StartRun();
    }

    public void RestartDelay()
    {
        StartCoroutine("WaitDelay");
    }

    // Real time is read only on unscaled time: every pass and every resume
    // restarts lastRealTime, so scaled passes never need it.
    public void AdvanceProgress()
    {
        if (unscaledTime)
        {
            float now = Time.realtimeSinceStartup;
            elapsed += now - lastRealTime;
            lastRealTime = now;
        }
        else
        {
            elapsed += Time.deltaTime;
        }
        progress = reversed ? 1f - elapsed / duration : elapsed / duration;
    }

    // The pause step: whichever delay wait runs stops and keeps what is left.
    void PauseStep()
    {
        if (isPaused)
            return;
        if (waiting)
        {
            delayLeft = Mathf.Max(0f, delayLeft - (Time.time - delayStartTime));
            StopCoroutine("WaitDelay");
            StopCoroutine("WaitAndRestart");
        }
        isPaused = true;
        enabled = false;
    }

    void ResumeStep()
    {
        enabled = true;
    }

    // An object destroyed mid-tween takes the component with it: its table
    // must not stay behind in the registry, counted and walked for ever.
    void OnDestroy()
    {
        if (disposed)
            return;
        disposed = true;
        isRunning = false;
        int index = IndexOfTable(args);
        if (index >= 0)
            registry.RemoveAt(index);
    }

    // The table's place by reference, looked for from both ends at once: the
    // newest tween's table is at the front and the oldest's at the back, so
    // stopping tweens newest first or in the order they were launched finds
    // each at once, where a walk from the front passed every newer table
    // (a thousand launched and stopped in order walked half a million).
    static int IndexOfTable(Hashtable table)
    {
        if (table == null)
            return -1;
        for (int front = 0, back = registry.Count - 1; front <= back; ++front, --back)
        {
            if (ReferenceEquals(registry[front], table))
                return front;
            if (ReferenceEquals(registry[back], table))
                return back;
        }
        return -1;
    }

    // Removes the component's table from the registry and destroys it.
    // Disposing twice does nothing more (the component stays until the end of the frame).
    public void Dispose()
    {
        if (disposed)
            return;
        disposed = true;
        isRunning = false;
        // Its own table first (a pointer walk), else the first of its id.
        int index = IndexOfTable(args);
        if (index < 0)
        {
            for (int i = 0; i < registry.Count && index < 0; ++i)
            {
                if (object.Equals(registry[i]["tweenid"], tweenId))
                    index = i;
            }
        }
        if (index >= 0)
            registry.RemoveAt(index);
        Destroy(this);
    }
}
