namespace OrvexEngine
{
    // The frame of a movement. Translate treats only World as world space,
    // Rotate only Self as local space.
    public enum Space
    {
        World = 0,
        Self = 1
    }
}
