using System.Collections;
using OrvexEngine;

// One full-screen GUI texture that the screen fades raise and lower: it sits
// in the middle of the viewport, and its z position is its drawing depth.
public partial class Tween
{
    public static GameObject screenFader;

    const int kARGB32 = 5;

    public static Texture2D MakeScreenTexture(Color color)
    {
        int width = Screen.width;
        int height = Screen.height;
        Texture2D texture = new Texture2D(width, height, kARGB32, false);
        Color[] pixels = new Color[width * height];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = color;
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    public static GameObject ScreenFadeAdd()
    {
        return ScreenFadeAdd(MakeScreenTexture(new Color(0f, 0f, 0f, 1f)), TweenDefaults.fadeDepth);
    }

    public static GameObject ScreenFadeAdd(Texture2D texture)
    {
        return ScreenFadeAdd(texture, TweenDefaults.fadeDepth);
    }

    // A second fader is never made: the one there is stays as it is.
    public static GameObject ScreenFadeAdd(Texture2D texture, int depth)
    {
        if (screenFader != null)
            return null;
        screenFader = new GameObject("TweenScreenFader");
        screenFader.transform.position = new Vector3(0.5f, 0.5f, depth);
        GUITexture fader = (GUITexture)screenFader.AddComponent("GUITexture");
        fader.texture = texture;
        // Transparent: the fades raise the alpha.
        fader.color = new Color(0.5f, 0.5f, 0.5f, 0f);
        return screenFader;
    }

    public static void ScreenFadeSwap(Texture2D texture)
    {
        if (screenFader != null)
            screenFader.guiTexture.texture = texture;
    }

    public static void ScreenFadeDepth(int depth)
    {
        if (screenFader == null)
            return;
        Vector3 position = screenFader.transform.position;
        screenFader.transform.position = new Vector3(position.x, position.y, depth);
    }

    public static void ScreenFadeDestroy()
    {
        if (screenFader != null)
            Destroy(screenFader);
    }

    static bool HasScreenFader(string family)
    {
        if (screenFader != null)
            return true;
        Debug.LogError("Tween." + family + ": there is no screen fader (Tween.ScreenFadeAdd makes one); nothing is launched");
        return false;
    }

    public static void ScreenFadeTo(float amount, float duration)
    {
        if (HasScreenFader("ScreenFadeTo"))
            ScreenFadeTo(Hash("amount", amount, "duration", duration));
    }

    public static void ScreenFadeTo(Hashtable table)
    {
        if (HasScreenFader("ScreenFadeTo"))
            ColorTo(screenFader, table);
    }

    public static void ScreenFadeFrom(float amount, float duration)
    {
        if (HasScreenFader("ScreenFadeFrom"))
            ScreenFadeFrom(Hash("amount", amount, "duration", duration));
    }

    public static void ScreenFadeFrom(Hashtable table)
    {
        if (HasScreenFader("ScreenFadeFrom"))
            ColorFrom(screenFader, table);
    }
}
