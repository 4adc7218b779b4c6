using OrvexEngine;

// Passes the object that entered its trigger up to its parents' catch, then
// keeps quiet for a quarter of a real second.
public class CatchTrigger : QuietTrigger
{
    protected override float QuietSeconds
    {
        get { return 0.25f; }
    }

    protected override void Pass(Collider other)
    {
        SendMessageUpwards(GameLiterals.CatchRelayMessage, other.gameObject);
    }
}
