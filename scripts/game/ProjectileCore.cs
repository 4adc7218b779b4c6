using System.Collections;
using OrvexEngine;

// A thrown object of a swiping play-scene set. The controller records the
// swipe and sends the launch message; on the next physics step the swipe
// becomes an impulse and a spin in the projectile's own axes. In flight it
// counts the surfaces it touches; a target makes it kinematic and tweens it
// onto a catch point; when it is done (a message from what it hit, or its
// time-out) it returns to its start pose under its start-up parent and
// deactivates itself. Each set's projectile derives from this and names its
// set; the first set's also counts contacts for an achievement, and the
// second set's counts its kind when it is stopped and sent home.
public abstract class ProjectileCore : MonoBehaviour
{
    // Hit counter of each kind (-1: not counted).
    static readonly int[] s_CounterOfKind = { 0, 1, 3, 4, 5, 2, -1, -1, 6 };

    // Seconds of the return time-out, normally and while the special mode runs.
    public const float TimeoutSeconds = 10f;
    public const float SpecialTimeoutSeconds = 6f;

    public Transform homeParent;
    public AnimatedSpriteBase face;
    public GameObject holder;
    public AudioClip throwSound;
    public string[] throwLineNames = new string[0];
    public string[] randomLineNames = new string[0];
    public int[] points = new int[0];
    public string lastSurface = "";
    public AudioClip voiceClip;
    public int kind;
    public int phase;
    public Vector3 homePosition;
    public Quaternion homeRotation;
    public float forceScaleX;
    public float forceScaleY;
    public float forceScaleZ;
    public float spinScale;
    public float horizontalRatio;
    public float swipeRatio;
    public float forceX;
    public float forceY;
    public float forceZ;
    public float spinZ;
    public int surfaceChanges;
    public bool timeoutArmed;
    public float timeoutStart;
    public float timeoutElapsed;
    public float timeoutLength = TimeoutSeconds;
    public bool voicePlaying;

    // Subscribed to the set's blast while armed or in flight.
    public bool blastSubscribed;
    // Points that a bounce replaced for the current throw: level and value.
    public int bouncedLevel = -1;
    public int pointsBeforeBounce;

    public abstract PlaySet Set { get; }

    // The message a holder is sent when the projectile leaves it.
    protected abstract string ReleasedMessage { get; }


    public void Awake()
    {
        RememberHome();
    }

    public void RememberHome()
    {
        homeParent = transform.parent;
        homePosition = transform.position;
        homeRotation = transform.rotation;
        voicePlaying = false;
    }

    // A projectile that goes with its scene (or is switched off) must not stay
    // in the set's blast, which outlives the scene.
    public void OnDisable()
    {
        UnsubscribeBlast();
    }

    // The launch message: the next physics step throws it.
    public void Arm()
    {
        phase = 1;
        if (!blastSubscribed)
        {
            Set.blastTriggered += OnBlast;
            blastSubscribed = true;
        }
    }

    void UnsubscribeBlast()
    {
        if (!blastSubscribed)
            return;
        Set.blastTriggered -= OnBlast;
        blastSubscribed = false;
    }

    public void FixedUpdate()
    {
        PlaySceneCore controller = Set.controller;
        if (controller.specialMode)
            timeoutLength = SpecialTimeoutSeconds;
        if (phase != 1)
            return;
        phase = 2;
        float halfWidth = Screen.width / 2f;
        horizontalRatio = (controller.releaseX - halfWidth) / halfWidth;
        swipeRatio = controller.power / controller.powerCap;
        forceX = horizontalRatio * forceScaleX;
        forceY = Mathf.Min(swipeRatio * forceScaleY, forceScaleY);
        forceZ = Mathf.Min(swipeRatio * forceScaleZ, forceScaleZ);
        spinZ = -(horizontalRatio * spinScale);
        Rigidbody body = rigidbody;
        body.isKinematic = false;
        body.AddRelativeForce(forceX, forceY, forceZ, ForceMode.Impulse);
        body.AddRelativeTorque(0f, 0f, spinZ, ForceMode.Impulse);
        // In the special mode the shorter time-out runs from the launch too,
        // so a projectile that touches nothing still comes home.
        StartTimeout();
        if (controller.voiceOn)
        {
            if (!IsFlying())
            {
                if (Random.Range(0, 5) == 1)
                {
                    face.PlayAnim(1);
                    audio.PlayOneShot(throwSound);
                }
            }
            else
            {
                audio.PlayOneShot(throwSound);
            }
        }
    }

    bool IsFlying()
    {
        SpriteFrameAnimation current = face.CurrentAnimation;
        return current != null && current.name == GameLiterals.ProjectileFlyAnimation;
    }

    public void Update()
    {
        if (timeoutArmed)
        {
            timeoutElapsed = Time.time - timeoutStart;
            if (timeoutElapsed >= timeoutLength)
            {
                timeoutArmed = false;
                ResetProjectile();
            }
        }
        if (voicePlaying && !audio.isPlaying)
        {
            voiceClip = null;
            voicePlaying = false;
            face.PlayAnim(0);
        }
    }

    public void StickTo(GameObject holder, Transform target)
    {
        StickToWith(holder, target, GameLiterals.StickCompleteMethod);
    }

    public void StickToB(GameObject holder, Transform target)
    {
        StickToWith(holder, target, GameLiterals.StickCompleteMethodB);
    }

    void StickToWith(GameObject newHolder, Transform target, string completion)
    {
        timeoutArmed = false;
        rigidbody.isKinematic = true;
        holder = newHolder;
        float duration = RealTime.TweenSeconds(1f);
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, target.position,
                                            GameLiterals.TweenDuration, duration,
                                            GameLiterals.TweenCompletionMethod, completion));
        Tween.RotateTo(gameObject, Tween.Hash(GameLiterals.TweenRotation, target.eulerAngles,
                                              GameLiterals.TweenDuration, duration));
        CountKind();
    }

    public void StickAtWithFace(Transform target)
    {
        StickAt(target);
        face.PlayAnim(GameLiterals.ProjectileStickAnimation);
        CountKind();
    }

    public void StickAtCounted(Transform target)
    {
        StickAt(target);
        CountKind();
    }

    public void StickAtCountedAlt(Transform target)
    {
        StickAtCounted(target);
    }

    public void StickAtQuiet(Transform target)
    {
        StickAt(target);
    }

    void StickAt(Transform target)
    {
        timeoutArmed = false;
        rigidbody.isKinematic = true;
        float duration = RealTime.TweenSeconds(0.5f);
        Tween.MoveTo(gameObject, target.position, duration);
        Tween.RotateTo(gameObject, target.eulerAngles, duration);
    }

    // The end of a special event: an armed or flying projectile counts as
    // thrown (and as one more blast).
    public void OnBlast()
    {
        timeoutArmed = false;
        Set.controller.blastCount += 1;
        face.PlayAnim(GameLiterals.ProjectileFlyAnimation);
        if (phase != 1)
            StartTimeout();
        CountKind();
    }

    public void CountKind()
    {
        int counter = kind >= 0 && kind < s_CounterOfKind.Length ? s_CounterOfKind[kind] : -1;
        if (counter >= 0)
            Set.controller.hitCounts[counter] += 1;
    }

    public void Catch()
    {
        timeoutArmed = false;
        rigidbody.isKinematic = true;
        CountKind();
        ResetProjectile();
    }

    // Thrown on by what it hit, for new points. The points hold for this
    // throw only: the reset puts the level's own points back.
    public void Bounce(int newPoints)
    {
        phase = 2;
        int level = Set.controller.level;
        if (bouncedLevel < 0)
        {
            bouncedLevel = level;
            pointsBeforeBounce = points[level];
        }
        points[level] = newPoints;
        if (Set.controller.voiceOn)
        {
            face.PlayAnim(1);
            audio.PlayOneShot(throwSound);
        }
        Rigidbody body = rigidbody;
        body.isKinematic = false;
        body.AddRelativeTorque(Vector3.forward * Random.Range(-25, 25));
        StartTimeout();
    }

    public void SetPoints(int value)
    {
        points[Set.controller.level] = value;
    }

    public void TouchSurface(string surfaceName)
    {
        NoteSurface(surfaceName);
        OnSurfaceContact();
        FlattenDepth();
    }

    public void GrazeSurface(string surfaceName)
    {
        NoteSurface(surfaceName);
    }

    void NoteSurface(string surfaceName)
    {
        if (!Set.controller.specialMode)
            StartTimeout();
        if (lastSurface != surfaceName)
            surfaceChanges += 1;
        lastSurface = surfaceName;
    }

    protected virtual void OnSurfaceContact()
    {
    }

    public void FlattenDepth()
    {
        Rigidbody body = rigidbody;
        if (body.isKinematic)
            return;
        Vector3 velocity = body.velocity;
        velocity.z = 0f;
        body.velocity = velocity;
    }

    public void StopThenReset()
    {
        FlattenDepth();
        if (Set.stopCountsKind)
            CountKind();
        ResetProjectile();
    }

    public void RestartTimeout()
    {
        if (!Set.controller.specialMode)
            StartTimeout();
    }

    public void StartTimeout()
    {
        timeoutStart = Time.time;
        timeoutArmed = true;
    }

    public void CancelTimeout()
    {
        timeoutArmed = false;
    }

    public bool IsHome
    {
        get { return phase == 0 && !gameObject.active; }
    }

    // Back home: start pose, start-up parent, idle face, inactive. One that
    // is home already (idle and inactive: never issued, or reset before)
    // has nothing to undo; a second reset would count it home twice.
    public void ResetProjectile()
    {
        if (IsHome)
            return;
        PlaySceneCore controller = Set.controller;
        if (holder)
            holder.SendMessage(ReleasedMessage);
        controller.RemoveLiveProjectile();
        timeoutArmed = false;
        Tween.Stop(gameObject);
        rigidbody.isKinematic = true;
        transform.position = homePosition;
        transform.rotation = homeRotation;
        holder = null;
        face.StopAnim();
        face.PlayAnim(0);
        lastSurface = "";
        surfaceChanges = 0;
        transform.parent = homeParent;
        collider.enabled = true;
        phase = 0;
        if (bouncedLevel >= 0)
        {
            points[bouncedLevel] = pointsBeforeBounce;
            bouncedLevel = -1;
        }
        OnReset();
        if (gameObject.tag == GameLiterals.ProjectileTags[8])
            controller.oneShotSent = false;
        UnsubscribeBlast();
        timeoutLength = TimeoutSeconds;
        if (kind == 7)
            controller.RestoreDisplacedProjectile();
        gameObject.active = false;
    }

    protected virtual void OnReset()
    {
    }

    // The entry points by which what the projectile hit sends it home.
    public void OnTimeUp()
    {
        ResetProjectile();
    }

    public void OnProjectileDone()
    {
        ResetProjectile();
    }

    public void OnStickDone()
    {
        ResetProjectile();
    }

    public void OnStickDoneB()
    {
        ResetProjectile();
    }

    public void ReturnHome()
    {
        ResetProjectile();
    }

    public void PlayHitFace()
    {
        face.PlayAnim(4);
        StartCoroutine(CommentAfter(RealTime.WaitSeconds(1f)));
    }

    public void SayThrowLine()
    {
        if (!Set.controller.voiceOn || throwLineNames.Length == 0)
            return;
        string lineName = throwLineNames[Random.Range(0, throwLineNames.Length)];
        if (lineName == GameLiterals.PlatformSpecificLine && (int)Application.platform == 11)
            lineName = GameLiterals.ReplacementLine;
        voiceClip = Resources.Load(lineName) as AudioClip;
        PlayVoice();
        if (voiceClip)
            StartCoroutine(CommentAfter(RealTime.WaitSeconds(voiceClip.length)));
    }

    public void SayRandomLine()
    {
        if (!Set.controller.voiceOn || randomLineNames.Length == 0)
            return;
        string lineName = randomLineNames[Random.Range(0, randomLineNames.Length)];
        if (string.IsNullOrEmpty(lineName))
        {
            Debug.LogWarning(GameLiterals.MissingLineWarning1 + gameObject.tag + GameLiterals.MissingLineWarning2 +
                             gameObject.name + GameLiterals.MissingLineWarning3);
            return;
        }
        audio.volume = 1f;
        voiceClip = Resources.Load(lineName) as AudioClip;
        PlayVoice();
    }

    public void PlayVoice()
    {
        AudioSource source = audio;
        source.Stop();
        source.clip = voiceClip;
        source.Play();
        face.PlayAnim(GameLiterals.ProjectileTalkAnimation);
        voicePlaying = true;
    }

    public void FadeVolumeTo(float volume)
    {
        Tween.AudioTo(gameObject, volume, 1f, RealTime.TweenSeconds(0.25f));
    }

    public void SetVolume(float volume)
    {
        Tween.AudioTo(gameObject, volume, 1f, 0f);
    }

    protected IEnumerator CommentAfter(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, AskThrowComment);
    }

    // The commentator's word after a throw or a hit face; a scene without a
    // commentator has none.
    void AskThrowComment()
    {
        CommentatorCore voice = Set.Voice;
        if (voice != null)
            voice.SayThrowComment();
    }
}
