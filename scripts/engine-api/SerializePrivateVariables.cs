using System;

namespace OrvexEngine
{
    // Serializes every non-public field the class itself declares; the
    // private fields of its base classes follow their own class's attribute.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class SerializePrivateVariables : Attribute
    {
    }
}
