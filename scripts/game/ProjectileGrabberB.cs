using OrvexEngine;

// The second set's hand (ProjectileHandCore): it fetches each projectile the
// controller issues, carries it to the display point and hands it over there.
public class ProjectileGrabberB : ProjectileHandCore
{
    public GameObject heldObject;
    public Vector3 homePosition;
    public Vector3 displayPosition;
    public float carryTime;
    public int kind;
    // Local position of a held projectile, by kind.
    public Vector3[] holdOffsets = new Vector3[9];

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override GameObject Held
    {
        get { return heldObject; }
        set { heldObject = value; }
    }

    protected override int HeldKind
    {
        get { return kind; }
        set { kind = value; }
    }

    protected override Vector3 RestPoint
    {
        get { return homePosition; }
    }

    protected override Vector3 HandOverPoint
    {
        get { return displayPosition; }
    }

    protected override float CarrySeconds
    {
        get { return carryTime; }
    }

    protected override Vector3[] Offsets
    {
        get { return holdOffsets; }
    }

    protected override string BackAtRestMethod
    {
        get { return GameLiterals.GrabberHomeMethod; }
    }

    protected override string CarriedMethod
    {
        get { return GameLiterals.GrabberDisplayMethod; }
    }

    public void Start()
    {
        GoHome();
    }

    public void GoHome()
    {
        PlaceAtRest();
    }

    // The current object message.
    public void Fetch(GameObject projectileObject)
    {
        Take(projectileObject);
    }

    public void TakeHold()
    {
        Hold();
    }

    public void CarryToDisplay()
    {
        Carry();
    }

    public void OnDisplayReached()
    {
        HandOver();
    }

    public void ReturnHome()
    {
        BackToRest(1f);
    }

    public void ReturnHomeSlow()
    {
        BackToRest(2f);
    }
}
