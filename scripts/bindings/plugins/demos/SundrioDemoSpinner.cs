using OrvexEngine;

// Turns about its forward axis, 15 degrees a second, while active.
public class SundrioDemoSpinner : MonoBehaviour
{
    Transform cachedTransform;
    bool active = true;

    void Awake()
    {
        cachedTransform = transform;
    }

    void Update()
    {
        if (active)
            cachedTransform.Rotate(Vector3.forward, 15 * Time.deltaTime);
    }

    public void Toggle()
    {
        Debug.Log("SundrioDemoSpinner toggled");
        active = !active;
    }
}
