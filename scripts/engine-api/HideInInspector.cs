using System;

namespace OrvexEngine
{
    // Keeps a serialized field out of the editor's inspector; the player
    // serializes the field as it would without it.
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class HideInInspector : Attribute
    {
    }
}
