using System;

// The shapes native answers take on the way to a manager's events.
public static class PluginPayload
{
    public const string kFieldSeparator = "|||";
    private static readonly string[] s_Separators = { kFieldSeparator };

    // Two texts joined by "|||", split at every separator with empty parts
    // kept: one part raises a one-text event, two a two-text event, any other
    // count nothing.
    public static string[] SplitFields(string payload)
    {
        return (payload ?? "").Split(s_Separators, StringSplitOptions.None);
    }

    // A direct raise: the event's handlers when it has any.
    public static void Raise(Action handlers)
    {
        if (handlers != null)
            handlers();
    }

    public static void Raise<T>(Action<T> handlers, T value)
    {
        if (handlers != null)
            handlers(value);
    }
}
