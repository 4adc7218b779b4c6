using OrvexEngine;

// Draws its camera just before the main camera.
public class BackgroundCamera : MonoBehaviour
{
    public void Start()
    {
        camera.depth = Camera.main.depth - 1f;
    }
}
