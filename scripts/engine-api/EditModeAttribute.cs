using System;

namespace OrvexEngine
{
    // Marks a script class as one that also runs outside play mode.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class EditModeAttribute : Attribute
    {
    }
}
