using System.Collections;
using OrvexEngine;

// The object that flies across the upper part of a swiping set's play scene
// carrying a rider: launched at rest, it enters from a drawn side, heads for
// the other side at the level's speed and is home again once it is 12.5
// units off centre, which also lets the controller's one-shot notice go
// again. On the way the rider is told it flies, and one flight in two (with
// the voice on) speaks five real seconds later if it still flies. A hit
// frees the rider, leaves an effect, sends the crosser home and rewards the
// round.
//
// Each set's crosser derives from this: its set, where a flight starts and
// the reward of a hit.
public abstract class FlyingCrosserCore : MonoBehaviour
{
    public const float Bound = 12.5f;
    public const float FlightHeight = 4f;

    public Transform ownTransform;
    public float[] speeds = new float[0];
    public Object hitEffect;
    public GameObject rider;
    public AudioClip launchSound;
    public AudioClip turnSound;
    public AudioClip hitSound;
    public int[] riderValues = new int[0];
    public Vector3 homePosition;
    public bool flying;
    public float speed;
    public int direction;

    // Counts the flights: a late voice made for an earlier one is stale.
    public int flights;

    public abstract PlaySet Set { get; }

    // The start of a flight at the level (the side is drawn here).
    protected abstract Vector3 StartPosition(int level);

    // What a hit gives the round.
    protected abstract void RewardHit();

    protected PlaySceneCore Controller
    {
        get { return Set.controller; }
    }

    public void Awake()
    {
        ownTransform = transform;
        homePosition = ownTransform.position;
        OnAwake();
    }

    // The set's own wake-up and start after the shared ones.
    protected virtual void OnAwake()
    {
    }

    protected virtual void OnStarted()
    {
    }

    // What the set does at a hit before the crosser goes home.
    protected virtual void BeforeHitReturn()
    {
    }

    // The sounds are loaded only with sound on: a crosser that starts silent
    // stays silent.
    public void Start()
    {
        if (Controller.soundOn)
        {
            launchSound = (AudioClip)Resources.Load(GameLiterals.CrosserLaunchClipPath);
            turnSound = (AudioClip)Resources.Load(GameLiterals.CrosserTurnClipPath);
            hitSound = (AudioClip)Resources.Load(GameLiterals.FlyingCrosserHitClipPath);
        }
        flying = false;
        OnStarted();
    }

    public void Launch()
    {
        if (flying)
            return;
        int level = Controller.level;
        rider.active = true;
        rider.SendMessage(GameLiterals.RiderLaunchMessage, riderValues[level]);
        ownTransform.position = StartPosition(level);
        audio.PlayOneShot(launchSound);
        speed = speeds[level];
        direction = ownTransform.position.x >= 0f ? -1 : 1;
        flying = true;
        flights += 1;
        if (Random.Range(0, 2) == 1 && Controller.voiceOn)
            StartCoroutine(RiderVoiceAfter(RealTime.WaitSeconds(5f)));
        else
            rider.SendMessage(GameLiterals.RiderQuietMessage);
    }

    public void Update()
    {
        if (!flying)
            return;
        float x = ownTransform.position.x;
        if (x > -Bound && x < Bound)
        {
            ownTransform.Translate(Time.deltaTime * speed * direction, 0f, 0f);
        }
        else
        {
            ReturnHome();
            Controller.oneShotSent = false;
        }
    }

    public void Turn()
    {
        audio.PlayOneShot(turnSound);
        direction = direction == 1 ? -1 : 1;
    }

    public void ResetRotation()
    {
        ownTransform.eulerAngles = Vector3.zero;
    }

    // At rest as in flight.
    public void Hit()
    {
        rider.transform.parent = null;
        rider.SendMessage(GameLiterals.RiderReleasedMessage, riderValues[Controller.level]);
        Object.Instantiate(hitEffect, ownTransform.position, ownTransform.rotation);
        AudioSource source = audio;
        source.Stop();
        source.PlayOneShot(hitSound);
        BeforeHitReturn();
        ReturnHome();
        RewardHit();
    }

    public void ReturnHome()
    {
        flying = false;
        speed = 0f;
        ownTransform.position = homePosition;
    }

    IEnumerator RiderVoiceAfter(float gameSeconds)
    {
        int flight = flights;
        return PlayRoutine.After(gameSeconds, () => flying && flights == flight,
                                 () => rider.SendMessage(GameLiterals.RiderVoiceMessage));
    }
}
