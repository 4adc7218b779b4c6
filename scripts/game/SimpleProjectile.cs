using OrvexEngine;

// The object the player flicks in the third kind of play scene. The
// controller records the flick and sends the launch message; on the next
// physics step the flick becomes an impulse and a spin in the object's own
// axes. What it touches tells it by message name (a bounce, a surface, a
// trigger it passes), each of which restarts its time-out; when that runs
// out, or when it is sent home, it returns to its start pose under its
// start-up parent and deactivates itself. It also says voice lines of its
// own when the announcer has introduced its kind.
public class SimpleProjectile : MonoBehaviour
{
    public const float TimeoutSeconds = 10f;

    public Transform homeParent;
    public AnimatedSpriteBase face;
    public AudioClip throwSound;
    public string[] randomLineNames = new string[0];
    public string lastSurface = "";
    public AudioClip voiceClip;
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

    // Home since the last reset (or never issued): a second reset finds
    // nothing to undo and must not count the object back twice.
    public bool atHome = true;

    static PlaySceneControllerC Controller
    {
        get { return PlaySceneControllerC.instance; }
    }

    static bool VoiceOn
    {
        get { return Controller && Controller.voiceOn; }
    }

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

    // Issued from the queue: in play until it is reset.
    public void OnEnable()
    {
        atHome = false;
    }

    // The launch message: the next physics step throws it.
    public void Arm()
    {
        phase = 1;
    }

    public void FixedUpdate()
    {
        if (phase != 1)
            return;
        phase = 2;
        PlaySceneControllerC controller = Controller;
        if (!controller)
            return;
        float halfWidth = Screen.width / 2f;
        horizontalRatio = (controller.releaseX - halfWidth) / halfWidth;
        swipeRatio = controller.power / controller.referencePower;
        forceX = horizontalRatio * forceScaleX;
        forceY = Mathf.Min(swipeRatio * forceScaleY, forceScaleY);
        forceZ = Mathf.Min(swipeRatio * forceScaleZ, forceScaleZ);
        spinZ = -(horizontalRatio * spinScale);
        Rigidbody body = rigidbody;
        body.isKinematic = false;
        body.AddRelativeForce(forceX, forceY, forceZ, ForceMode.Impulse);
        body.AddRelativeTorque(0f, 0f, spinZ, ForceMode.Impulse);
        StartTimeout();
        if (!controller.voiceOn)
            return;
        if (IsFlying())
        {
            audio.PlayOneShot(throwSound);
        }
        else if (Random.Range(0, 5) == 1)
        {
            face.PlayAnim(1);
            audio.PlayOneShot(throwSound);
        }
    }

    bool IsFlying()
    {
        SpriteFrameAnimation current = face ? face.CurrentAnimation : null;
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
            EndVoice();
    }

    void EndVoice()
    {
        voiceClip = null;
        voicePlaying = false;
        face.PlayAnim(0);
    }

    public void Bounce()
    {
        phase = 2;
        if (VoiceOn && Random.Range(0, 2) == 1)
        {
            if (voicePlaying)
            {
                audio.Stop();
                EndVoice();
            }
            face.PlayAnim(1);
            audio.PlayOneShot(throwSound);
        }
        Rigidbody body = rigidbody;
        body.isKinematic = false;
        body.AddRelativeTorque(Vector3.forward * (float)Random.Range(-25, 25));
        StartTimeout();
    }

    public void TouchSurface(string surfaceName)
    {
        StartTimeout();
        if (lastSurface != surfaceName)
            surfaceChanges += 1;
        lastSurface = surfaceName;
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

    public void RestartTimeout()
    {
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

    // Back home: start pose, start-up parent, idle face, inactive, and given
    // back to the controller's count of issued objects.
    public void ResetProjectile()
    {
        if (atHome)
            return;
        atHome = true;
        PlaySceneControllerC controller = Controller;
        if (controller)
            controller.objectsIssued -= 1;
        timeoutArmed = false;
        Tween.Stop(gameObject);
        Rigidbody body = rigidbody;
        body.isKinematic = true;
        transform.position = homePosition;
        transform.rotation = homeRotation;
        face.StopAnim();
        face.PlayAnim(0);
        lastSurface = "";
        surfaceChanges = 0;
        transform.parent = homeParent;
        phase = 0;
        timeoutLength = TimeoutSeconds;
        gameObject.active = false;
    }

    public void ReturnHome()
    {
        ResetProjectile();
    }

    // A line of its own, by resource path; a path that loads no clip is
    // heard as nothing.
    public void SayRandomLine()
    {
        if (!VoiceOn || randomLineNames == null || randomLineNames.Length == 0)
            return;
        string lineName = randomLineNames[Random.Range(0, randomLineNames.Length)];
        if (string.IsNullOrEmpty(lineName))
        {
            Debug.LogWarning(GameLiterals.MissingLineWarning1 + gameObject.tag + GameLiterals.MissingLineWarning2 +
                             gameObject.name + GameLiterals.MissingLineWarning3);
            return;
        }
        audio.volume = 1f;
        if (lineName == GameLiterals.PlatformSpecificLine && (int)Application.platform == 11)
            lineName = GameLiterals.ReplacementLine;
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
}
