using System;

namespace OrvexEngine
{
    // On OnRenderImage: the effect runs right after the opaque geometry,
    // before anything transparent is drawn.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = false)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }
}
