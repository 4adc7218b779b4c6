using System.Collections;
using OrvexEngine;

// The moving catcher of a swiping set: in the levels it is enabled for it
// walks in to a drawn spot once a scene, then paces between two points at
// the level's speed. A thrown projectile that reaches it sticks to its catch
// point and scores (half as much again off another surface): the hit clip
// plays, then a looping hold with sparkles and sounds whose clock every
// further catch starts over; when it runs out the basket is idle and paces
// on. With effects on its face shows the kind caught.
//
// Each set's basket derives from this: its set, the level its pacing
// follows, its score, its commentator's words and what it does with a bonus
// and with the object caught.
public abstract class MainBasketCore : MonoBehaviour
{
    // States.
    public const int NotEntered = 0;
    public const int Ready = 1;
    public const int FirstCatch = 2;
    public const int Holding = 3;

    // Below the basket's place, where the points start their glide back.
    const float PointsDrop = -0.27f;

    public Transform catchPoint;
    public Animation bodyAnimation;
    public bool[] levelEnabled = new bool[0];
    public float[] entryXs = new float[0];
    public float[] speeds = new float[0];
    public float[] patrolXs = new float[2];
    public ParticleEmitter holdEmitter;
    public Renderer faceRenderer;
    public Material faceMaterial;
    public Animation extraAnimation;
    public Texture[] tag1Faces = new Texture[2];
    public Texture[] tag2Faces = new Texture[2];
    public Texture[] tag4Faces = new Texture[2];
    public Texture[] tag3Faces = new Texture[2];
    public Texture[] tag5Faces = new Texture[2];
    public Texture[] tag6Faces = new Texture[2];
    public Texture tag7Face;
    public Texture[] tag9Faces = new Texture[2];
    public Texture[] tag8Faces = new Texture[2];
    public AudioClip catchSound;
    public AudioClip catchClip;
    public AudioClip holdClip;
    public AudioClip releaseClip;
    public AudioClip extraSound;
    public SpriteText scoreText;
    public GameObject scorePopup;
    public string lastTag;
    public int state;
    public bool entered;
    public float startX;
    public float speed;
    public int side;
    public float holdDuration;
    public float holdStart;
    public float holdElapsed;
    public int pointsFactor;
    public bool bonus;

    public abstract PlaySet Set { get; }

    // The walk-in at the scene's start.
    protected abstract void EnterAtStart();

    protected abstract void AddScore(int points);

    // The commentator's streak line (a tag-7 catch) and its comment on a hold.
    protected abstract void AskStreakLine();
    protected abstract void AskCatchComment(string tag, bool bonus);

    protected virtual void OnBonus()
    {
    }

    protected virtual void OnCaught(GameObject caught)
    {
    }

    protected PlaySceneCore Controller
    {
        get { return Set.controller; }
    }

    // The sounds are loaded only with sound on.
    public void Start()
    {
        if (Controller.soundOn)
        {
            catchClip = (AudioClip)Resources.Load(GameLiterals.BasketCatchClipPath);
            holdClip = (AudioClip)Resources.Load(GameLiterals.BasketHoldClipPath);
            releaseClip = (AudioClip)Resources.Load(GameLiterals.BasketReleaseClipPath);
        }
        bodyAnimation[GameLiterals.BasketIdleAnimation].speed = 1f;
        bodyAnimation[GameLiterals.BasketHitAnimation].speed = 1f;
        AnimationState hold = bodyAnimation[GameLiterals.BasketHoldAnimation];
        hold.speed = 1f;
        hold.wrapMode = WrapMode.Loop;
        extraAnimation[GameLiterals.BasketIdleAnimation].speed = 1f;
        extraAnimation[GameLiterals.BasketExtraHitAnimation].speed = 0.13f;
        extraAnimation[GameLiterals.BasketExtraReleaseAnimation].speed = 0.3f;
        extraAnimation.Play(GameLiterals.BasketIdleAnimation);
        scoreText.Text = "";
        EnterAtStart();
    }

    // From startX to a drawn entry x, once a scene; the walk has no end
    // method: the pacing starts with the next level, catch or resume.
    protected bool WalkIn(int level)
    {
        if (entered || !At(levelEnabled, level))
            return false;
        Vector3 at = transform.position;
        transform.position = new Vector3(startX, at.y, at.z);
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenX, entryXs[Random.Range(0, entryXs.Length)],
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(2.5f),
                                            GameLiterals.TweenEasing, Tween.EaseKind.BounceOut));
        entered = true;
        state = Ready;
        return true;
    }

    // Towards the patrol x of the side at the level's speed; a speed of 0 or
    // less (or none given for the level) leaves the basket where it stands.
    public void Patrol(int level)
    {
        speed = level >= 0 && level < speeds.Length ? speeds[level] : 0f;
        if (speed <= 0f)
            return;
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenX, patrolXs[side == 0 ? 0 : 1],
                                            GameLiterals.TweenSpeed, speed,
                                            GameLiterals.TweenEasing, Tween.EaseKind.CubicInOut,
                                            GameLiterals.TweenCompletionMethod, GameLiterals.BasketTurnMethod));
    }

    // A level the scene gives no entry for is not one the basket walks in.
    static bool At(bool[] flags, int level)
    {
        return level >= 0 && level < flags.Length && flags[level];
    }

    public void TurnAround()
    {
        side = side == 0 ? 1 : 0;
        Patrol(Controller.level);
    }

    public void ResumePatrol()
    {
        Patrol(Controller.level);
    }

    public void StopMoving()
    {
        speed = 0f;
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

    public void OnScoreShown()
    {
        scoreText.Text = "";
    }

    public void Update()
    {
        if (state == FirstCatch)
        {
            if (!bodyAnimation.isPlaying)
                StartHold();
        }
        else if (state == Holding)
        {
            holdElapsed = Time.time - holdStart;
            if (holdElapsed >= holdDuration)
                EndHold();
        }
    }

    // What reaches it without a projectile of the set (a stray collider,
    // another set's projectile) is no catch.
    public void Catch(GameObject caught)
    {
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
        bodyAnimation.Blend(GameLiterals.BasketHitAnimation, 1f, 0.3f);
        OnCaught(caught);
        projectile.StickToB(gameObject, catchPoint);
        bonus = CatchBonus.Earned(projectile, name);
        if (bonus)
            OnBonus();
        int points = CatchBonus.Points(pointsFactor * projectile.points[controller.level], bonus);
        AddScore(points);
        lastTag = caught.tag;
        ShowPoints(points);
        if (controller.effectsOn)
        {
            ShowFace(lastTag);
            extraAnimation.Play(GameLiterals.BasketExtraHitAnimation);
        }
    }

    void ShowFace(string tag)
    {
        Texture[] faces = null;
        if (tag == GameLiterals.ProjectileTag1)
            faces = tag1Faces;
        else if (tag == GameLiterals.ProjectileTag2)
            faces = tag2Faces;
        else if (tag == GameLiterals.ProjectileTag4)
            faces = tag4Faces;
        else if (tag == GameLiterals.ProjectileTag3)
            faces = tag3Faces;
        else if (tag == GameLiterals.ProjectileTag5)
            faces = tag5Faces;
        else if (tag == GameLiterals.ProjectileTag6)
            faces = tag6Faces;
        else if (tag == GameLiterals.ProjectileTag7)
        {
            AskStreakLine();
            SetFace(tag7Face, tag2Faces[1]);
            return;
        }
        else if (tag == GameLiterals.ProjectileTag9)
            faces = tag9Faces;
        else if (tag == GameLiterals.ProjectileTag8)
            faces = tag8Faces;
        if (faces != null)
            SetFace(faces[0], faces[1]);
    }

    void SetFace(Texture first, Texture second)
    {
        faceRenderer.material.mainTexture = first;
        faceMaterial.mainTexture = second;
    }

    // The points glide up back to their place, then clear.
    void ShowPoints(int points)
    {
        scoreText.Text = points.ToString();
        Tween.MoveFrom(scorePopup, Tween.Hash(GameLiterals.TweenY, PointsDrop,
                                              GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                                              GameLiterals.TweenCompletionMethod, GameLiterals.ScoreShownMethod,
                                              GameLiterals.TweenCompletionTarget, gameObject));
    }

    void StartHold()
    {
        PlaySceneCore controller = Controller;
        bodyAnimation.Play(GameLiterals.BasketHoldAnimation);
        if (controller.soundOn)
            StartCoroutine(HoldSounds());
        if (controller.effectsOn)
            holdEmitter.emit = true;
        holdStart = Time.time;
        state = Holding;
        AskCatchComment(lastTag, bonus);
    }

    void EndHold()
    {
        PlaySceneCore controller = Controller;
        bodyAnimation.Play(GameLiterals.BasketIdleAnimation);
        holdEmitter.emit = false;
        AudioSource source = audio;
        source.Stop();
        source.clip = null;
        if (controller.soundOn)
            source.PlayOneShot(releaseClip);
        if (controller.effectsOn)
            extraAnimation.Play(GameLiterals.BasketExtraReleaseAnimation);
        state = Ready;
        Patrol(controller.level);
    }

    // The catch clip once; after it the hold clip is the source's own.
    IEnumerator HoldSounds()
    {
        return PlayRoutine.AfterFirst(() => audio.PlayOneShot(catchClip), RealTime.WaitSeconds(ClipTime.Of(catchClip)),
                                      () => {
                                          AudioSource source = audio;
                                          source.Stop();
                                          source.clip = holdClip;
                                          source.Play();
                                      });
    }
}
