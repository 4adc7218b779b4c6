namespace OrvexEngine
{
    // How much the networking logs. Errors are logged at every level but
    // below Off.
    public enum NetworkLogLevel
    {
        Off = 0,
        Informational = 1,
        Full = 2,
    }
}
