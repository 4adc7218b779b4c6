using OrvexEngine;

// A camera that corrects its aspect to the reference screen and shakes on
// request, one design for every set; a set's camera says which effects
// switch lets it shake.
public abstract class CameraFitCore : MonoBehaviour
{
    public Camera cameraRef;
    public float referenceWidth = 320f;
    public float referenceHeight = 480f;
    public Vector3 homePosition;

    protected abstract bool EffectsOn { get; }

    public void Awake()
    {
        cameraRef = GetComponent<Camera>();
    }

    public void Start()
    {
        homePosition = transform.position;
        if (CameraFitCore.OnTabletScreen())
        {
            referenceWidth = 768f;
            referenceHeight = 1024f;
        }
        AdjustAspect();
    }

    // The tablet screens take the tablet's reference shape.
    public static bool OnTabletScreen()
    {
        DeviceClass found = DeviceInfo.GetDeviceClass();
        return found == DeviceClass.Tablet || found == DeviceClass.RetinaTablet;
    }

    public void AdjustAspect()
    {
        float screenShape = (float)Screen.width / Screen.height;
        cameraRef.aspect = cameraRef.aspect * ((referenceWidth / referenceHeight) / screenShape);
    }

    // Kind 0 a short hard shake, 1 a long soft one; the shake ends back home.
    public void Shake(int kind)
    {
        if (!EffectsOn)
            return;
        float amount, realSeconds;
        switch (kind)
        {
            case 0:
                amount = 0.3f;
                realSeconds = 0.5f;
                break;
            case 1:
                amount = 0.2f;
                realSeconds = 2.5f;
                break;
            default:
                return;
        }
        Tween.ShakePosition(gameObject, Tween.Hash(
            GameLiterals.TweenAmount, new Vector3(amount, amount, amount),
            GameLiterals.TweenDuration, RealTime.TweenSeconds(realSeconds),
            GameLiterals.TweenCompletionMethod, GameLiterals.ShakeCompleteMethod,
            GameLiterals.TweenCompletionTarget, gameObject));
    }

    public void ResetPosition()
    {
        transform.position = homePosition;
    }

    public void StopShake()
    {
        Tween.Stop(gameObject);
        ResetPosition();
    }
}
