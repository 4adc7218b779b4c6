using OrvexEngine;

// Passes the object that entered this trigger up to the behaviours of this
// object and its parents.
public class TriggerForwarderC : MonoBehaviour
{
    public void OnTriggerEnter(Collider other)
    {
        SendMessageUpwards(GameLiterals.TriggerForwardMessageC, other.gameObject);
    }
}
