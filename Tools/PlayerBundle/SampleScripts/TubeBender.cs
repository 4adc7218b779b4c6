using OrvexEngine;

// Swings the tube's tip bone to and fro about z, so the skinned tube bends.
public class TubeBender : MonoBehaviour
{
    public float amplitude = 60.0f;
    public float period = 3.0f;

    void Update()
    {
        float angle = amplitude * Mathf.Sin(Time.time * 6.2831853f / period);
        transform.localEulerAngles = new Vector3(0, 0, angle);
    }
}
