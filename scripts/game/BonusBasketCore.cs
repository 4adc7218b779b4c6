using System.Collections;
using OrvexEngine;

// The catcher that opens at the second spot of a swiping set's guest visit:
// it moves to the spot with a burst, shows the spot's object and its marker
// and catches what is thrown at it, scoring as the main basket does. The
// first catch starts a hold whose clock every further catch starts over;
// when the hold runs out, or the guest reports the spot's lane closed, the
// basket closes with a second burst, hides the spot, goes off the screen
// and reports itself finished, which lets the guest open a second spot
// again.
//
// Each set's basket derives from this: its set, its score and its
// commentator's words.
public abstract class BonusBasketCore : MonoBehaviour
{
    public const int Ready = 1;
    public const int FirstCatch = 2;
    public const int Holding = 3;

    // Off the screen, where a closed basket waits.
    public static readonly Vector3 Parked = new Vector3(0f, 1000f, 0f);

    const float PointsDrop = -0.27f;

    public Vector3[] basketPositions = new Vector3[0];
    public Component[] spotObjects = new Component[0];
    public Vector3[] effectPositions = new Vector3[0];
    public Component marker;
    public ParticleSystem effect;
    public Transform catchPoint;
    public AudioClip catchSound;
    public AudioClip extraSound;
    public SpriteText scoreText;
    public GameObject scorePopup;
    public string lastTag;
    public Transform basketTransform;
    public Transform effectTransform;
    public ProjectileCore heldProjectile;
    public int spotIndex;
    public int state;
    public float holdDuration;
    public float holdStart;
    public float holdElapsed;
    public int pointsFactor;
    public bool keepSpotObject;
    public bool bonus;
    public bool active;
    public bool finishing;

    public abstract PlaySet Set { get; }

    protected abstract void AddScore(int points);

    // The commentator's line on a catch and its comment when a hold starts.
    protected abstract void AskCatchLine();
    protected abstract void AskHoldComment(string tag, bool bonus);

    protected virtual void OnBonus()
    {
    }

    protected PlaySceneCore Controller
    {
        get { return Set.controller; }
    }

    public void OnEnable()
    {
        Set.secondSpotOpened += Open;
        Set.secondSpotDone += Finish;
    }

    public void OnDisable()
    {
        Set.secondSpotOpened -= Open;
        Set.secondSpotDone -= Finish;
    }

    public void Start()
    {
        scoreText.Text = "";
        basketTransform = transform;
        effectTransform = effect.transform;
    }

    public void Update()
    {
        if (state == FirstCatch)
        {
            StartHold();
        }
        else if (state == Holding)
        {
            holdElapsed = Time.time - holdStart;
            if (holdElapsed >= holdDuration)
                EndHold();
        }
    }

    // Neither while open nor while closing.
    public void Open(int spot)
    {
        if (active || finishing)
            return;
        active = true;
        spotIndex = spot;
        state = Ready;
        basketTransform.localPosition = basketPositions[spot];
        effectTransform.localPosition = effectPositions[spot];
        Burst();
        StartCoroutine(ShowSpot(effect.duration / 8f));
    }

    void Burst()
    {
        PlaySceneCore controller = Controller;
        if (controller.effectsOn)
            effect.Play();
        if (controller.soundOn)
            effect.audio.Play();
    }

    public void Catch(GameObject caught)
    {
        // A stray collider or another set's projectile is no catch: it is
        // neither disabled nor held.
        ProjectileCore projectile = CatchBonus.ProjectileOf(caught, Set);
        if (!projectile)
            return;
        Tween.Stop(gameObject);
        if (state == FirstCatch)
            return;
        if (state == Holding)
            holdStart = Time.time;
        else if (state == Ready)
            state = FirstCatch;
        PlaySceneCore controller = Controller;
        if (controller.soundOn)
            audio.PlayOneShot(catchSound);
        caught.collider.enabled = false;
        if (heldProjectile)
            heldProjectile.ResetProjectile();
        heldProjectile = projectile;
        projectile.StickTo(gameObject, catchPoint);
        bonus = CatchBonus.Earned(projectile, name);
        if (bonus)
            OnBonus();
        int points = CatchBonus.Points(pointsFactor * projectile.points[controller.level], bonus);
        AddScore(points);
        lastTag = caught.tag;
        ShowPoints(points);
        AskCatchLine();
    }

    void ShowPoints(int points)
    {
        scoreText.Text = points.ToString();
        Tween.MoveFrom(scorePopup, Tween.Hash(GameLiterals.TweenY, PointsDrop,
                                              GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                                              GameLiterals.TweenIsLocal, true,
                                              GameLiterals.TweenCompletionMethod, GameLiterals.ScoreShownMethod,
                                              GameLiterals.TweenCompletionTarget, gameObject));
    }

    public void OnScoreShown()
    {
        scoreText.Text = "";
    }

    void StartHold()
    {
        holdStart = Time.time;
        state = Holding;
        AskHoldComment(lastTag, bonus);
    }

    void EndHold()
    {
        AudioSource source = audio;
        source.Stop();
        source.clip = null;
        state = Ready;
        Finish();
    }

    // Open and not yet closing: the held projectile goes home, and the
    // basket closes with a burst.
    public void Finish()
    {
        if (!active || finishing)
            return;
        if (heldProjectile)
            heldProjectile.ResetProjectile();
        active = false;
        finishing = true;
        scoreText.Text = "";
        effectTransform.localPosition = effectPositions[spotIndex];
        Burst();
        StartCoroutine(HideSpot(effect.duration / 8f));
        StartCoroutine(Close(RealTime.WaitSeconds(ClipTime.Of(effect.audio.clip))));
    }

    public void ResetState()
    {
        state = Ready;
    }

    // The projectile it held has gone home.
    public void ReleaseSpot()
    {
        if (!keepSpotObject)
            spotObjects[spotIndex].gameObject.SetActiveRecursively(false);
        heldProjectile = null;
    }

    public void StopTweens()
    {
        Tween.Stop(gameObject);
    }

    public void SetVolume(float volume)
    {
        audio.volume = volume;
    }

    public void PlayExtraSound()
    {
        if (Controller.soundOn)
            audio.PlayOneShot(extraSound);
    }

    // Only the open spot's object is shown.
    IEnumerator ShowSpot(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, () => active, () => {
            for (int i = 0; i < basketPositions.Length; ++i)
                spotObjects[i].gameObject.SetActiveRecursively(i == spotIndex);
            marker.renderer.enabled = true;
        });
    }

    IEnumerator HideSpot(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, () => finishing, () => {
            spotObjects[spotIndex].gameObject.SetActiveRecursively(false);
            marker.renderer.enabled = false;
        });
    }

    IEnumerator Close(float gameSeconds)
    {
        return PlayRoutine.Guarded(gameSeconds, () => finishing, () => {
            finishing = false;
            basketTransform.localPosition = Parked;
            Set.RaiseBasketFinished();
        });
    }
}
