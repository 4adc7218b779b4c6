using System;
using OrvexEngine;

// A DeviceVariant entry: the local scale on a device of the class.
[Serializable]
public class ScaleVariant
{
    public DeviceClass deviceClass;
    public Vector3 value;

    public ScaleVariant()
    {
    }

    public ScaleVariant(DeviceClass deviceClass, Vector3 value)
    {
        this.deviceClass = deviceClass;
        this.value = value;
    }
}
