using OrvexEngine;

// The object that rolls across the lower part of a swiping set's play scene:
// launched at rest, it enters at one of two depth lanes from one of the
// lane's two sides, heads for the other side at half a unit a second while
// it turns the way it rolls, and is home again once it is 12.5 units off
// centre. A hit plays its sound, tells its target and sends it home at once,
// rolling or not.
//
// Each set's crosser derives from this and names its set; the second set's
// also counts the crossings asked of it (ReturnedHome and Update).
public abstract class RollingCrosserCore : MonoBehaviour
{
    // Off centre by this much (or more) the crosser is off the screen.
    public const float Bound = 12.5f;
    public const float RollHeight = -4.4f;
    public const float RollSpeed = 0.5f;
    // Degrees a second about the depth axis.
    public const float TurnRate = 22f;

    public Transform mover;
    public GameObject hitTarget;
    public AudioClip hitSound;
    public Vector3 homePosition;
    public float laneAStartX1;
    public float laneAStartX2;
    public float laneBStartX1;
    public float laneBStartX2;
    public float laneAZ;
    public float laneBZ;
    public bool rolling;
    public float speed = RollSpeed;
    public int direction;

    public abstract PlaySet Set { get; }

    public void Awake()
    {
        homePosition = mover.position;
    }

    public void Start()
    {
        Init();
    }

    // The hit sound is loaded only with sound on: a crosser that starts
    // silent stays silent.
    public virtual void Init()
    {
        if (Set.controller.soundOn)
            hitSound = (AudioClip)Resources.Load(GameLiterals.CrosserHitSoundPath);
        rolling = false;
    }

    public virtual void Update()
    {
        Roll();
    }

    protected void Roll()
    {
        if (!rolling)
            return;
        float x = mover.position.x;
        if (x > -Bound && x < Bound)
        {
            float step = Time.deltaTime;
            mover.Translate(step * speed * direction, 0f, 0f);
            transform.Rotate(Vector3.forward, step * (direction * -TurnRate), Space.Self);
        }
        else
        {
            ReturnHome();
        }
    }

    // Lane A or B, then the lane's first or second side; a crosser already
    // on its way goes on.
    public void Launch()
    {
        if (rolling)
            return;
        bool laneA = Random.Range(0, 2) == 1;
        bool first = Random.Range(0, 2) == 1;
        float x = laneA ? (first ? laneAStartX1 : laneAStartX2) : (first ? laneBStartX1 : laneBStartX2);
        mover.position = new Vector3(x, RollHeight, laneA ? laneAZ : laneBZ);
        speed = RollSpeed;
        direction = mover.position.x >= 0f ? -1 : 1;
        rolling = true;
    }

    // What hit it does not matter.
    public void Hit(object ignored)
    {
        if (Set.controller.soundOn)
            audio.PlayOneShot(hitSound);
        hitTarget.SendMessage(GameLiterals.HitRelayMessage);
        ReturnHome();
    }

    public void ReturnHome()
    {
        rolling = false;
        speed = 0f;
        mover.position = homePosition;
        ReturnedHome();
    }

    protected virtual void ReturnedHome()
    {
    }
}
