using OrvexEngine;

// Passes whatever enters its trigger up to its parents' catch, every time.
public class TriggerRelay : MonoBehaviour
{
    public void OnTriggerEnter(Collider other)
    {
        SendMessageUpwards(GameLiterals.CatchRelayMessage, other.gameObject);
    }
}
