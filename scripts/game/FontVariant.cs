using System;
using OrvexEngine;

// A DeviceVariant entry: the text mesh's font and the renderer's shared
// material on a device of the class.
[Serializable]
public class FontVariant
{
    public Font font;
    public Material material;
    public DeviceClass deviceClass;

    public FontVariant()
    {
    }

    public FontVariant(DeviceClass deviceClass, Font font, Material material)
    {
        this.deviceClass = deviceClass;
        this.font = font;
        this.material = material;
    }
}
