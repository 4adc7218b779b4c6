using OrvexEngine;

// Fits its camera's viewport to the reference screen's shape: bars above and
// below on a screen narrower than the reference, at the sides on a wider one.
public class LetterboxCamera : MonoBehaviour
{
    public Camera cameraRef;
    public float referenceWidth = 320f;
    public float referenceHeight = 480f;

    public void Start()
    {
        if (CameraFitCore.OnTabletScreen())
        {
            referenceWidth = 768f;
            referenceHeight = 1024f;
        }
        cameraRef = GetComponent<Camera>();
        if (!cameraRef)
        {
            Debug.LogError(GameLiterals.MissingCameraErrorPrefix + name + GameLiterals.MissingCameraErrorSuffix);
            return;
        }
        cameraRef.rect = Viewport(referenceWidth / referenceHeight, Screen.width, Screen.height);
    }

    // The normalised viewport for a reference shape (width / height) on a
    // screen of that many pixels; the same shape fills the screen.
    public static Rect Viewport(float referenceShape, float screenWidth, float screenHeight)
    {
        if (screenWidth / screenHeight <= referenceShape)
        {
            float height = (screenWidth / referenceShape) / screenHeight;
            return new Rect(0f, (1f - height) / 2f, 1f, height);
        }
        float width = (screenHeight * referenceShape) / screenWidth;
        return new Rect((1f - width) / 2f, 0f, width, 1f);
    }
}
