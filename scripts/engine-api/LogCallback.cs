namespace OrvexEngine
{
    // Hears one log entry: its text, the stack trace where it was logged and its kind.
    public delegate void LogCallback(string condition, string stackTrace, LogType type);
}
