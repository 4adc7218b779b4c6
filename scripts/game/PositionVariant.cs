using System;
using OrvexEngine;

// A DeviceVariant entry: the local position on a device of the class.
[Serializable]
public class PositionVariant
{
    public DeviceClass deviceClass;
    public Vector3 value;

    public PositionVariant()
    {
    }

    public PositionVariant(DeviceClass deviceClass, Vector3 value)
    {
        this.deviceClass = deviceClass;
        this.value = value;
    }
}
