using System;

namespace OrvexEngine
{
    // On OnRenderImage: the effect turns a high-dynamic-range picture into
    // an ordinary one, so the effects after it get ordinary textures.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = false)]
    public sealed class ImageEffectTransformsToLDR : Attribute
    {
    }
}
