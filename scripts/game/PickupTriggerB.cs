using OrvexEngine;

// Passes the object that entered this trigger up to its parents, at most
// once every two real seconds.
public class PickupTriggerB : QuietTrigger
{
    protected override float QuietSeconds
    {
        get { return 2f; }
    }

    protected override void Pass(Collider other)
    {
        SendMessageUpwards(GameLiterals.PickupUpwardMessageB, other.gameObject);
    }
}
