using System;
using OrvexEngine;

// A DeviceVariant entry: the local position on a screen of the aspect code
// (ScreenAspect), for the classes that fall back to the aspect.
[Serializable]
public class AspectPositionVariant
{
    public int aspectCode;
    public Vector3 value;

    public AspectPositionVariant()
    {
    }

    public AspectPositionVariant(int aspectCode, Vector3 value)
    {
        this.aspectCode = aspectCode;
        this.value = value;
    }
}
