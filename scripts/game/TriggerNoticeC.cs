using OrvexEngine;

// Tells the object that entered this trigger that it did; an object without
// a receiver of the notice is not an error.
public class TriggerNoticeC : MonoBehaviour
{
    public void OnTriggerEnter(Collider other)
    {
        other.gameObject.SendMessage(GameLiterals.TriggerNoticeMessage, SendMessageOptions.DontRequireReceiver);
    }
}
