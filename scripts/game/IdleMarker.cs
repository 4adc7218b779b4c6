using OrvexEngine;

// A marker component of the scene; it does nothing.
public class IdleMarker : MonoBehaviour
{
    public void Start()
    {
    }

    public void Update()
    {
    }
}
