using OrvexEngine;

// The second set's boss (BossCharacterCore). Its own visit timer starts its
// visits (with the controller's pop-up 6); its own stage, one more after
// every visit and back to 0 past its face animations, picks its faces, its
// voice set (stage k takes set k + 1) and the bob (stage 1). A defeating
// throw scores three times the projectile's points in the pose's defeat
// text; nothing earns an achievement.
public class BossCharacterB : BossCharacterCore
{
    public static BossCharacterB Instance;

    public BriskTimer visitTimer;
    public SpriteText defeatScoreTextA;
    public GameObject defeatScoreObjectA;
    public SpriteText defeatScoreTextB;
    public GameObject defeatScoreObjectB;
    public int stage;

    // The tick handler is on the visit timer.
    public bool visitsSubscribed;

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override int Stage
    {
        get { return stage; }
    }

    protected override int BobStage
    {
        get { return 1; }
    }

    protected override void Register()
    {
        Instance = this;
        PlaySet.B.boss = this;
    }

    protected override void OnStarted()
    {
        defeatScoreTextA.Text = "";
        defeatScoreTextB.Text = "";
        stage = 0;
        SelectVoiceSet();
        Subscribe();
    }

    void Subscribe()
    {
        if (visitsSubscribed || !visitTimer)
            return;
        visitTimer.Tick += OnVisitTimerTick;
        visitsSubscribed = true;
    }

    // A boss that goes with its scene leaves no handler on a timer that may
    // outlive it.
    public void OnDestroy()
    {
        if (visitsSubscribed && visitTimer)
            visitTimer.Tick -= OnVisitTimerTick;
        visitsSubscribed = false;
    }

    public void SelectVoiceSet()
    {
        SelectVoiceSet(stage + 1);
    }

    // A timer stopped at a round's end and started again by the next round
    // ticks for this boss again.
    public void StartVisitTimer()
    {
        Subscribe();
        visitTimer.StartTimer();
    }

    public void StopVisitTimer()
    {
        visitTimer.PauseTimer();
        visitTimer.Tick -= OnVisitTimerTick;
        visitsSubscribed = false;
    }

    public void OnVisitTimerTick(object sender, BriskTimerEventArgs arguments)
    {
        if (state != Away)
            return;
        Enter();
        StartCoroutine(Controller.ShowMessage(6));
    }

    protected override void AskStageLine()
    {
        VoicePlayerB voice = VoicePlayerB.Present;
        if (voice != null)
            voice.SayStepLine();
    }

    protected override void AskHitLine()
    {
        VoicePlayerB voice = VoicePlayerB.Present;
        if (voice != null)
            voice.SayCharacterLineB();
    }

    protected override void AddScore(int points)
    {
        PlaySceneControllerB.instance.AddScore(points);
    }

    protected override void AfterVisit()
    {
        stage += 1;
        if (stage >= enterFaceAnimations.Length)
            stage = 0;
        SelectVoiceSet();
    }

    // A defeat ends a visit under way (arrived, talking or pausing). At any
    // other time the throw only goes home: a second leave would end the
    // visit twice and move the stage on twice.
    public void Defeat(GameObject thrown)
    {
        ProjectileCore p = thrown ? thrown.GetComponent<ProjectileCore>() : null;
        if (!p)
            return;
        if (state != Arrived && state != Talking && state != Pausing)
        {
            p.StopThenReset();
            return;
        }
        int points = p.points[Controller.level] * 3;
        p.StopThenReset();
        AddScore(points);
        ShowDefeatScore(points);
        state = Defeated;
        audio.Stop();
        faceSprite.HaltAnimation();
        VoicePlayerB voice = VoicePlayerB.Present;
        if (voice != null)
            voice.SayCharacterLineA();
        Leave();
    }

    public void ShowDefeatScore(int points)
    {
        SpriteText text = pose == 0 ? defeatScoreTextA : defeatScoreTextB;
        GameObject floated = pose == 0 ? defeatScoreObjectA : defeatScoreObjectB;
        text.Text = points.ToString();
        Tween.MoveFrom(floated, Tween.Hash(GameLiterals.TweenY, 8f,
                                           GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                                           GameLiterals.TweenIsLocal, true,
                                           GameLiterals.TweenCompletionMethod, GameLiterals.DefeatScoreShownMethod,
                                           GameLiterals.TweenCompletionTarget, gameObject));
    }

    public void OnDefeatScoreShown()
    {
        defeatScoreTextA.Text = "";
        defeatScoreTextB.Text = "";
    }
}
