using OrvexEngine;

// Writes where the mover is into this object's screen text, each frame.
public class MoverLine : MonoBehaviour
{
    private Transform mover;
    private GUIText line;

    void Start()
    {
        GameObject found = GameObject.Find("Mover");
        if (found != null)
            mover = found.transform;
        line = guiText;
    }

    void Update()
    {
        if (mover == null || line == null)
            return;
        line.text = string.Format("Mover at x = {0:F2}", mover.position.x);
    }
}
