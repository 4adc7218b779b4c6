using System;
using OrvexEngine;

// A DeviceVariant entry: the text mesh's text on a device of the class.
[Serializable]
public class TextVariant
{
    public string text;
    public DeviceClass deviceClass;

    public TextVariant()
    {
    }

    public TextVariant(DeviceClass deviceClass, string text)
    {
        this.deviceClass = deviceClass;
        this.text = text;
    }
}
