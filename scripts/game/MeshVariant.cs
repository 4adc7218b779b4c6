using System;
using OrvexEngine;

// A DeviceVariant entry: the mesh of the mesh filter on a device of the class.
[Serializable]
public class MeshVariant
{
    public Mesh mesh;
    public DeviceClass deviceClass;

    public MeshVariant()
    {
    }

    public MeshVariant(DeviceClass deviceClass, Mesh mesh)
    {
        this.deviceClass = deviceClass;
        this.mesh = mesh;
    }
}
