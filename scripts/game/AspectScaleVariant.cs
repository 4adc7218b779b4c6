using System;
using OrvexEngine;

// A DeviceVariant entry: the local scale on a screen of the aspect code
// (ScreenAspect), for the classes that fall back to the aspect.
[Serializable]
public class AspectScaleVariant
{
    public int aspectCode;
    public Vector3 value;

    public AspectScaleVariant()
    {
    }

    public AspectScaleVariant(int aspectCode, Vector3 value)
    {
        this.aspectCode = aspectCode;
        this.value = value;
    }
}
