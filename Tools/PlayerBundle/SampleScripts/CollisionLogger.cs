using OrvexEngine;

// Tells when its body first touches something, and which way it was pushed.
public class CollisionLogger : MonoBehaviour
{
    void OnCollisionEnter(Collision collision)
    {
        ContactPoint[] contacts = collision.contacts;
        string normal = contacts.Length > 0 ? contacts[0].normal.y.ToString("F1") : "none";
        Debug.Log(string.Format("OnCollisionEnter: {0} touched {1}, normal y {2}", name, collision.gameObject.name, normal));
    }
}
