using OrvexEngine;

// The first set's hand (ProjectileHandCore): it presents each projectile the
// controller issues and hands it over at the presentation point.
public class ProjectilePresenter : ProjectileHandCore
{
    public GameObject currentObject;
    public Vector3 restPosition;
    public Vector3 presentPosition;
    public float presentTime;
    public int kindIndex;
    // Local position of a held projectile, by kind.
    public Vector3[] holdOffsets = new Vector3[9];

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override GameObject Held
    {
        get { return currentObject; }
        set { currentObject = value; }
    }

    protected override int HeldKind
    {
        get { return kindIndex; }
        set { kindIndex = value; }
    }

    protected override Vector3 RestPoint
    {
        get { return restPosition; }
    }

    protected override Vector3 HandOverPoint
    {
        get { return presentPosition; }
    }

    protected override float CarrySeconds
    {
        get { return presentTime; }
    }

    protected override Vector3[] Offsets
    {
        get { return holdOffsets; }
    }

    protected override string BackAtRestMethod
    {
        get { return GameLiterals.RetreatedMethod; }
    }

    protected override string CarriedMethod
    {
        get { return GameLiterals.PresentedMethod; }
    }

    public void Start()
    {
        ResetPosition();
    }

    public void ResetPosition()
    {
        PlaceAtRest();
    }

    // The current object message.
    public void OnCurrentObject(GameObject projectile)
    {
        Take(projectile);
    }

    public void AttachCurrent()
    {
        Hold();
    }

    public void Present()
    {
        Carry();
    }

    public void OnPresented()
    {
        HandOver();
    }

    public void Retreat()
    {
        BackToRest(1f);
    }

    public void RetreatSlow()
    {
        BackToRest(2f);
    }
}
