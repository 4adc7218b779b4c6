using OrvexEngine;

// Drifts along x and reports where it is once a second.
public class Mover : MonoBehaviour
{
    public float speed = 2.0f;
    private float nextReport = 1.0f;

    void Update()
    {
        Vector3 position = transform.position;
        position.x += speed * Time.deltaTime;
        transform.position = position;
        if (Time.time >= nextReport)
        {
            nextReport += 1.0f;
            Debug.Log(string.Format("Mover at x={0:F2} (t={1:F2}s)", position.x, Time.time));
        }
    }
}
