using System;
using OrvexEngine;

// The screen's aspect code, asked anew on every call: 1024600 and 800480
// for those two exact screens, else the ratio within 0.03 of 4:3 (43),
// 5:4 (54), 16:9 (169), 16:10 (1610) or 3:2 (32), else the nearest of
// them. Width over height, so a portrait screen always takes the nearest.
public class ScreenAspect : MonoBehaviour
{
    private const float kTolerance = 0.03f;
    // The nearest-ratio table; an earlier entry wins an exact tie.
    private static readonly float[] kRatios = {4f / 3f, 1.25f, 16f / 9f, 1.6f, 1.5f};
    private static readonly int[] kCodes = {43, 54, 169, 1610, 32};

    // The last screen asked about and its code: the layout variants ask for
    // every aspect entry at scene start, all of one screen. No screen is
    // -1 pixels wide.
    private static float lastWidth = -1f;
    private static float lastHeight = -1f;
    private static int lastCode;

    public static int GetAspectCode()
    {
        float w = Screen.width;
        float h = Screen.height;
        if (w == lastWidth && h == lastHeight)
            return lastCode;
        int code = CodeOfScreen(w, h);
        lastWidth = w;
        lastHeight = h;
        lastCode = code;
        return code;
    }

    private static int CodeOfScreen(float w, float h)
    {
        if (w == 1024f && h == 600f)
            return 1024600;
        if (w == 800f && h == 480f)
            return 800480;
        float aspect = w / h;
        float[] ratios = kRatios;
        for (int i = 0; i < ratios.Length; ++i)
        {
            float difference = aspect - ratios[i];
            if (difference < kTolerance && difference > -kTolerance)
                return kCodes[i];
        }
        return NearestAspectCode(aspect);
    }

    public static int NearestAspectCode(float aspect)
    {
        int nearest = 0;
        for (int i = 1; i < kRatios.Length; ++i)
        {
            if (Math.Abs(aspect - kRatios[i]) < Math.Abs(aspect - kRatios[nearest]))
                nearest = i;
        }
        return kCodes[nearest];
    }
}
