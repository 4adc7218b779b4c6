namespace OrvexEngine
{
    // Passed through to the engine unchanged; 0 is what every overload
    // without options sends.
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    }
}
