using OrvexEngine;

// A full-screen overlay of a swiping set faded by the alpha of its shared
// material (every object that shares it fades with it). A fade-in brings it
// from clear to opaque white and, once opaque, fades it out again by itself;
// when it is clear the set's special event is over. Two further operations
// set it at once to clear or to a dim white. The fade follows the engine
// clock, so a pause holds it where it is.
//
// Each step moves the alpha a fraction t of the way left, t the share of the
// fade's time gone: the alpha speeds up towards its goal and is there when
// the time is. t is kept within 0 to 1, and a fade of no length is there at
// its first step, so that an overlay never takes an alpha beyond its goal or
// none at all.
//
// Each set's overlay derives from this and says what follows the fade-out.
public abstract class FadeOverlayCore : MonoBehaviour
{
    public const int Still = 0;
    public const int FadingIn = 1;
    public const int FadingOut = 2;

    public GameObject overlayObject;
    public Material overlayMaterial;
    public int fadeState;
    public Color currentColor = new Color(1f, 1f, 1f, 0f);
    public Color opaqueColor = new Color(1f, 1f, 1f, 1f);
    public Color clearColor = new Color(1f, 1f, 1f, 0f);
    public Color dimColor = new Color(1f, 1f, 1f, 0.85f);
    public float tolerance;
    public float fadeInTime;
    public float fadeOutTime;
    public float fadeStart;
    public float fadeEnd;
    public Vector3 largeTabletScale = new Vector3(1.2f, 1.2f, 1.2f);

    // What follows the fade-out.
    protected abstract void FadeDone();

    public void Start()
    {
        if (DeviceInfo.GetDeviceClass() == DeviceClass.RetinaTablet)
            overlayObject.transform.localScale = largeTabletScale;
        overlayMaterial = overlayObject.renderer.sharedMaterial;
        ShowClear();
    }

    void SetColor(Color colour)
    {
        overlayMaterial.color = colour;
        currentColor.a = overlayMaterial.color.a;
    }

    public void FadeIn()
    {
        SetColor(clearColor);
        StartFade(fadeInTime, FadingIn);
    }

    public void FadeOut()
    {
        SetColor(opaqueColor);
        StartFade(fadeOutTime, FadingOut);
    }

    void StartFade(float length, int state)
    {
        fadeStart = Time.time;
        fadeEnd = fadeStart + length;
        fadeState = state;
    }

    public void ShowDim()
    {
        SetColor(dimColor);
    }

    public void ShowClear()
    {
        SetColor(clearColor);
    }

    // The same as ShowClear, by a second name the scene's senders use.
    public void Clear()
    {
        ShowClear();
    }

    public void Update()
    {
        if (fadeState == FadingIn)
        {
            if (opaqueColor.a - tolerance <= currentColor.a)
            {
                fadeState = Still;
                FadeOut();
            }
            else
            {
                Step(opaqueColor.a);
            }
        }
        else if (fadeState == FadingOut)
        {
            if (currentColor.a <= clearColor.a + tolerance)
            {
                fadeState = Still;
                FadeDone();
            }
            else
            {
                Step(clearColor.a);
            }
        }
    }

    void Step(float goal)
    {
        if (Time.deltaTime <= 0f)
            return;
        float length = fadeEnd - fadeStart;
        float t = length > 0f ? Mathf.Clamp01((Time.time - fadeStart) / length) : 1f;
        float alpha = overlayMaterial.color.a;
        currentColor.a = alpha + t * (goal - alpha);
        overlayMaterial.color = currentColor;
    }
}
