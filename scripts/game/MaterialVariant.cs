using System;
using OrvexEngine;

// A DeviceVariant entry: the shared material of the renderer on a device of
// the class.
[Serializable]
public class MaterialVariant
{
    public Material material;
    public DeviceClass deviceClass;

    public MaterialVariant()
    {
    }

    public MaterialVariant(DeviceClass deviceClass, Material material)
    {
        this.deviceClass = deviceClass;
        this.material = material;
    }
}
