using System;
using System.Collections;
using System.Globalization;
using OrvexEngine;

// A target of the third kind of play scene, made and configured by the stage
// loader from one entry of a stage file. It is hidden one frame after it
// starts; the controller shows it, which starts its countdown of waitTime.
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

    // The end of the countdown: the take-off. Targets do not fly yet; the
    // flight along the stage's named path is still to be built.
    void OnTimerFinished(object sender, BriskTimerEventArgs args)
    {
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
