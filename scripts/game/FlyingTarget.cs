using System;
using System.Collections;
using System.Globalization;
using OrvexEngine;

// A target of the third kind of play scene, made and configured by the stage
// loader from one entry of a stage file. It is hidden one frame after it
// starts; the controller shows it, which starts its countdown of waitTime;
// at its end the target takes off along a named path
// and pops when a thrown object reaches it, or misses when the flight ends.
// It keeps the stage it belongs to, told by the controller at game reset, so
// that a result it reports is counted for that stage only.
public class FlyingTarget : MonoBehaviour
{
    public GameObject popEffectPrefab;
    public GameObject shadow;
    public GameObject rider;
    public AudioClip hitSound;
    public AudioClip landSound;
    public AudioClip launchSound;
    public BriskTimer timer;
    public float maxShadowScale;
    public float minShadowScale;
    public int pathCode;
    public float flightTime;
    public float waitTime;
    public int pathVariant;

    // The stage (0-based) the controller said this target belongs to; -1
    // until it has.
    public int stageIndex = -1;
    // Hit or missed: a target reports once. A missed target parked with the
    // sounds off stays in the scene, where a throw could still reach it.
    public bool reported;

    // values: pathCode (int), flightTime (float), waitTime (float),
    // pathVariant (int), each boxed as exactly that type.
    public void Configure(object[] values)
    {
        pathCode = (int)values[0];
        flightTime = (float)values[1];
        waitTime = (float)values[2];
        pathVariant = (int)values[3];
    }

    public string Describe()
    {
        CultureInfo c = CultureInfo.InvariantCulture;
        return GameLiterals.EntryPathCodeLabel + pathCode.ToString(c) + GameLiterals.TargetFlightTimeLabel +
               flightTime.ToString(c) + GameLiterals.EntryWaitTimeLabel + waitTime.ToString(c) +
               GameLiterals.EntryPathVariantLabel + pathVariant.ToString(c) + GameLiterals.EntryTextEnd;
    }

    public void Start()
    {
        maxShadowScale = 2f;
        minShadowScale = 0.3f;
        StartCoroutine(SetUpTimer());
    }

    // The countdown is set up at once and the target hidden on the next frame.
    IEnumerator SetUpTimer()
    {
        return PlayRoutine.NextFrame(ConfigureTimer, () => gameObject.SetActiveRecursively(false));
    }

    void ConfigureTimer()
    {
        if (!timer)
        {
            Debug.LogWarning(name + GameLiterals.TargetNoTimerWarning);
            return;
        }
        int seconds = Mathf.FloorToInt(waitTime);
        timer.SetupTimer(new BTUtility.TimeContainer(0, 0, seconds, waitTime - Mathf.Floor(waitTime)), 1, false);
        timer.Finished += OnTimerFinished;
        timer.secondsSuffix = GameLiterals.TargetTimerLabel1;
        timer.fractionSuffix = GameLiterals.TargetTimerLabel2;
        timer.fractionDigits = 2;
        timer.hideZeroUnits = true;
    }

    public void Show()
    {
        gameObject.SetActiveRecursively(true);
        if (timer)
            timer.StartTimer();
    }

    static FlyingTarget TargetOf(GameObject target)
    {
        return target ? target.GetComponent<FlyingTarget>() : null;
    }

    // The end of the countdown, the take-off: the next target of the stage
    // becomes current (after the last one, the first of the next stage, or
    // none when that stage is empty), the target's slot blinks, and the
    // target flies its named path while its shadow follows.
    void OnTimerFinished(object sender, BriskTimerEventArgs args)
    {
        PlaySceneControllerC controller = PlaySceneControllerC.instance;
        BalloonPopConfig loader = BalloonPopConfig.instance;
        if (!controller || !loader || loader.stageObjects == null || controller.stage < 1 ||
            controller.stage > loader.stageObjects.Length)
            return;
        StageObjects[] stages = loader.stageObjects;
        GameObject[] objects = stages[controller.stage - 1].objects;
        int current = controller.currentTarget ? Array.IndexOf(objects, controller.currentTarget.gameObject) : -1;
        bool lastOfStage = current + 1 >= objects.Length;
        if (!lastOfStage)
        {
            controller.currentTarget = TargetOf(objects[current + 1]);
        }
        else
        {
            controller.stageRunning = false;
            if (controller.stage + 1 <= controller.stageCount && controller.stage < stages.Length)
            {
                GameObject[] next = stages[controller.stage].objects;
                controller.currentTarget = next.Length > 0 ? TargetOf(next[0]) : null;
            }
        }
        GameObject timerObject = args != null && args.timerObject ? args.timerObject : gameObject;
        int slot = Array.IndexOf(objects, timerObject);
        if (slot >= 0 && slot < controller.slots.Length && controller.slots[slot])
            BlinkSlot(controller.slots[slot]);
        PunchTimerLabel(controller);
        if (controller.soundOn && launchSound)
            audio.PlayOneShot(launchSound, 0.5f);
        Fly();
        if (lastOfStage && controller.stageBar)
        {
            Tween.ValueTo(gameObject, Tween.Hash(
                GameLiterals.TweenFrom, controller.stageBar.Value,
                GameLiterals.TweenTo, 1f,
                GameLiterals.TweenDuration, RealTime.TweenSeconds(flightTime),
                GameLiterals.TweenUpdateMethod, GameLiterals.ProgressUpdateMethodC,
                GameLiterals.TweenUpdateTarget, gameObject));
        }
    }

    static void BlinkSlot(GameObject marker)
    {
        Tween.FadeTo(marker, Tween.Hash(GameLiterals.TweenAlpha, 0.6f,
                                        GameLiterals.TweenDuration, RealTime.TweenSeconds(0.25f),
                                        GameLiterals.TweenLoopType, Tween.RepeatKind.PingPong));
        Tween.PunchScale(marker, Tween.Hash(GameLiterals.TweenAmount, new Vector3(2f, 2f, 0f),
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                                            GameLiterals.TweenLoopType, Tween.RepeatKind.None));
    }

    void PunchTimerLabel(PlaySceneControllerC controller)
    {
        if (!controller.timerLabel)
            return;
        GameObject label = controller.timerLabel.gameObject;
        Tween.Stop(label);
        label.transform.localScale = Vector3.one;
        StartCoroutine(PunchCounterAfter(RealTime.WaitSeconds(0.05f)));
    }

    // The flight along the path the entry names. A path the registry lacks
    // (it says so) or one too short to follow still ends the target's turn:
    // it misses when its flight time is over, as a flight would.
    void Fly()
    {
        string path = PathName(pathCode, pathVariant);
        Vector3[] points = TweenPath.GetPath(path);
        if (points != null && points.Length < 2)
        {
            Debug.LogWarning(string.Format(CultureInfo.InvariantCulture, GameLiterals.PathTooShortWarning, name, path));
            points = null;
        }
        if (points == null)
        {
            StartCoroutine(MissAfter(RealTime.WaitSeconds(flightTime)));
            return;
        }
        if (pathCode % 2 == 0)
            points = ReversePath(points);
        Hashtable ends = new Hashtable();
        ends[GameLiterals.TweenParamsKeyObject] = gameObject;
        Hashtable steps = new Hashtable();
        steps[GameLiterals.TweenParamsKeyShadow] = shadow;
        steps[GameLiterals.TweenParamsKeyObject] = gameObject;
        Tween.MoveTo(gameObject, Tween.Hash(
            GameLiterals.TweenPath, points,
            GameLiterals.TweenDuration, RealTime.TweenSeconds(flightTime),
            GameLiterals.TweenPathFlag, false,
            GameLiterals.TweenEasing, Tween.EaseKind.Linear,
            GameLiterals.TweenStartMethod, GameLiterals.FlightStartMethod,
            GameLiterals.TweenStartTarget, gameObject,
            GameLiterals.TweenStartParameters, ends,
            GameLiterals.TweenUpdateMethod, GameLiterals.FlightUpdateMethod,
            GameLiterals.TweenUpdateTarget, gameObject,
            GameLiterals.TweenUpdateParameters, steps,
            GameLiterals.TweenCompletionMethod, GameLiterals.FlightCompleteMethod,
            GameLiterals.TweenCompletionTarget, gameObject,
            GameLiterals.TweenCompletionParameters, ends));
    }

    IEnumerator MissAfter(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            Hashtable ends = new Hashtable();
            ends[GameLiterals.TweenParamsKeyObject] = gameObject;
            OnFlightComplete(ends);
        });
    }

    // Groups 1 to 3 by the code's pair (1 and 2, 3 and 4, 5 and 6), no group
    // for any other code; odd codes fly forward, even ones backward.
    public static string PathName(int code, int variant)
    {
        int group = code >= 1 && code <= 6 ? (code + 1) / 2 : 0;
        string name = group == 0 ? "" : GameLiterals.PathNamePrefix + group.ToString(CultureInfo.InvariantCulture) +
                                            GameLiterals.PathNameSeparator + VariantName(variant);
        return name + (code % 2 != 0 ? GameLiterals.PathForwardSuffix : GameLiterals.PathBackwardSuffix);
    }

    public static string VariantName(int n)
    {
        return n == 2 ? GameLiterals.PathVariantName2 : GameLiterals.PathVariantName1;
    }

    public static Vector3[] ReversePath(Vector3[] points)
    {
        Vector3[] reversed = new Vector3[points.Length];
        for (int i = 0; i < points.Length; ++i)
            reversed[i] = points[points.Length - 1 - i];
        return reversed;
    }

    public void SetProgress(float value)
    {
        PlaySceneControllerC controller = PlaySceneControllerC.instance;
        if (controller && controller.stageBar)
            controller.stageBar.Value = value;
    }

    // The flight's update table and the transforms it names, kept from one
    // step to the next: the update runs every frame of a flight, with the
    // same table.
    object stepTable;
    Transform flightTransform;
    Transform shadowTransform;

    static Transform TransformOf(object value)
    {
        GameObject go = value as GameObject;
        return go ? go.transform : null;
    }

    // The shadow grows with the height, within its limits, and stays on
    // the ground below the target.
    public void OnFlightUpdate(object parameters)
    {
        if (!ReferenceEquals(parameters, stepTable))
        {
            Hashtable table = parameters as Hashtable;
            if (table == null)
                return;
            stepTable = parameters;
            flightTransform = TransformOf(table[GameLiterals.TweenParamsKeyObject]);
            shadowTransform = TransformOf(table[GameLiterals.TweenParamsKeyShadow]);
        }
        Transform flying = flightTransform;
        Transform shade = shadowTransform;
        if (ReferenceEquals(flying, null) || ReferenceEquals(shade, null))
            return;
        // The flight's own object carries the tween; a shadow destroyed
        // during the flight is let go at its first step after.
        try
        {
            Vector3 at = flying.position;
            float s = Mathf.Clamp(0.25f * at.y, minShadowScale, maxShadowScale);
            shade.localScale = new Vector3(s, s, s);
            shade.position = new Vector3(at.x, -5f, shade.position.z);
        }
        catch (NullReferenceException)
        {
            shadowTransform = null;
        }
    }

    // The flight's start: the announcer introduces the target's kind half
    // a game second later.
    public IEnumerator AnnounceKind(object parameters)
    {
        Hashtable table = parameters as Hashtable;
        GameObject flying = table == null ? null : table[GameLiterals.TweenParamsKeyObject] as GameObject;
        return PlayRoutine.After(0.5f, () => {
            Announcer announcer = Announcer.Instance;
            if (!flying || !announcer)
                return;
            int kind = GameLiterals.KindOfTag(flying.tag);
            announcer.SayKindLine(kind < 0 ? 0 : kind, flying);
        });
    }

    IEnumerator PunchCounterAfter(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            PlaySceneControllerC controller = PlaySceneControllerC.instance;
            if (!controller || !controller.timerLabel)
                return;
            Tween.PunchScale(controller.timerLabel.gameObject, Tween.Hash(
                GameLiterals.TweenAmount, new Vector3(1f, 1f, 0f),
                GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                GameLiterals.TweenLoopType, Tween.RepeatKind.None));
        });
    }

    IEnumerator HideAfter(GameObject target, float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => {
            if (target)
                target.SetActiveRecursively(false);
        });
    }

    // The whole path flown unhit: a miss. The target is parked out of
    // sight, and hidden once its landing sound has played.
    public void OnFlightComplete(object parameters)
    {
        Hashtable table = parameters as Hashtable;
        GameObject flying = table == null ? null : table[GameLiterals.TweenParamsKeyObject] as GameObject;
        if (!flying || reported)
            return;
        reported = true;
        flying.transform.position = new Vector3(0f, 25f, 0f);
        PlaySceneControllerC controller = PlaySceneControllerC.instance;
        if (controller && controller.soundOn)
        {
            if (landSound)
                audio.PlayOneShot(landSound);
            StartCoroutine(HideAfter(flying, RealTime.WaitSeconds(landSound ? landSound.length : 0f)));
        }
        ReportResult(false);
    }

    // A thrown object reached the target during its flight: it pops. Its
    // sound plays before it is hidden (a hidden source would refuse it).
    public void OnHit(HitReporterC reporter)
    {
        if (reported || !reporter || !reporter.target)
            return;
        reported = true;
        GameObject hit = reporter.target.gameObject;
        Tween.Stop(hit);
        if (rider)
        {
            rider.transform.parent = null;
            rider.SendMessage(GameLiterals.RiderReleasedMessage, SendMessageOptions.DontRequireReceiver);
        }
        Transform pose = hit.transform;
        if (popEffectPrefab)
            OrvexEngine.Object.Instantiate(popEffectPrefab, pose.position, pose.rotation);
        PlaySceneControllerC controller = PlaySceneControllerC.instance;
        if (controller && controller.soundOn && hitSound)
            audio.PlayOneShot(hitSound);
        hit.SetActiveRecursively(false);
        pose.position = new Vector3(0f, 25f, 0f);
        Announcer announcer = Announcer.Instance;
        if (announcer)
            announcer.SayRandomComment();
        ReportResult(true);
    }

    // The controller's game reset names the stage of every target.
    public void OnRoundReset(int stage)
    {
        stageIndex = stage;
    }

    // This target's hit (or miss), counted for its stage while that stage is
    // in play. A report after its stage has gone (a flight that ends late)
    // is ignored with a warning: its index would name a slot of another
    // stage.
    public void ReportResult(bool hit)
    {
        PlaySceneControllerC controller = PlaySceneControllerC.instance;
        BalloonPopConfig loader = BalloonPopConfig.instance;
        if (!controller || !loader || loader.stageObjects == null)
            return;
        if (stageIndex != controller.stage - 1 || stageIndex < 0 || stageIndex >= loader.stageObjects.Length)
        {
            Debug.LogWarning(string.Format(CultureInfo.InvariantCulture, GameLiterals.OtherStageReportWarning, name,
                                           stageIndex + 1, controller.stage));
            return;
        }
        int index = Array.IndexOf(loader.stageObjects[stageIndex].objects, gameObject);
        if (hit)
            controller.RegisterHit(index);
        else
            controller.RegisterMiss(index);
    }
}
