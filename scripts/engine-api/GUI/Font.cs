namespace OrvexEngine
{
    // A font asset, for text meshes and GUI texts.
    public sealed class Font : Object
    {
    }
}
