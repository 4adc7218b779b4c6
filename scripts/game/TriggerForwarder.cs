using OrvexEngine;

// Passes whatever enters its trigger up to the behaviours of its object and
// its parents (the boss's hit zone to the boss).
public class TriggerForwarder : MonoBehaviour
{
    public void OnTriggerEnter(Collider other)
    {
        SendMessageUpwards(GameLiterals.TriggerForwardMessage, other.gameObject);
    }
}
