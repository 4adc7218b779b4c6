using OrvexEngine;

// Tells who enters and leaves its trigger.
public class TriggerLogger : MonoBehaviour
{
    void OnTriggerEnter(Collider other)
    {
        Debug.Log(string.Format("OnTriggerEnter: {0} entered {1}", other.name, name));
    }

    void OnTriggerExit(Collider other)
    {
        Debug.Log(string.Format("OnTriggerExit: {0} left {1}", other.name, name));
    }
}
