// A vertical swipe turned into a throw power, one rule for every play-scene
// set that throws by swiping. Only the vertical component counts: the pixel
// distance is brought to the reference screen by a divisor per screen class
// and then rounded up into one of six bands; a distance below the first band
// (downward swipes included) stays as it is, so it never reaches a positive
// minimum power.
public static class SwipePower
{
    // Device classes of the large screens.
    public const int TabletClass = (int)DeviceClass.Tablet;
    public const int LargeTabletClass = (int)DeviceClass.RetinaTablet;

    // The power a tablet throw is cut to when it exceeds the cap.
    public const float TabletPower = 240f;

    // Lower bound of each band (closed below, open above) and its power,
    // highest band first.
    static readonly float[] s_BandFloors = { 300f, 250f, 200f, 150f, 100f, 25f };
    static readonly float[] s_BandPowers = { 245f, 230f, 200f, 180f, 155f, 125f };

    // Pixels per reference unit: screen class 2 (768 or 1536 wide) 1.92, or
    // 3.84 on the large tablet class; class 1 (640 wide) 1.8; otherwise 0.9.
    public static float Divisor(int screenClass, int deviceClass)
    {
        switch (screenClass)
        {
            case 2:
                return deviceClass == LargeTabletClass ? 3.84f : 1.92f;
            case 1:
                return 1.8f;
            default:
                return 0.9f;
        }
    }

    public static float Banded(float distance)
    {
        for (int i = 0; i < s_BandFloors.Length; ++i)
        {
            if (distance >= s_BandFloors[i])
                return s_BandPowers[i];
        }
        return distance;
    }

    // The power of a swipe from startY to endY (pixels, upward positive). On
    // a tablet a banded power above the cap is cut to TabletPower.
    public static float Measure(float startY, float endY, int screenClass, int deviceClass, bool tablet,
                                float powerCap)
    {
        float power = Banded((endY - startY) / Divisor(screenClass, deviceClass));
        if (tablet && power > powerCap)
            power = TabletPower;
        return power;
    }

    public static bool IsTabletClass(int deviceClass)
    {
        return deviceClass == TabletClass || deviceClass == LargeTabletClass;
    }
}
