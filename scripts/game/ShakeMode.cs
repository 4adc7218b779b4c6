using OrvexEngine;

// The scene's choice of which of the controller's two shake requests may fire
// (0 or 1).
public class ShakeMode : MonoBehaviour
{
    public int mode;
}
