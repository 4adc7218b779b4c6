using OrvexEngine;

// Moves its transform a little every frame.
public class BenchMover : MonoBehaviour
{
    private Transform cachedTransform;

    void Start()
    {
        cachedTransform = transform;
    }

    void Update()
    {
        Vector3 position = cachedTransform.position;
        position.x += 0.001f;
        cachedTransform.position = position;
    }
}
