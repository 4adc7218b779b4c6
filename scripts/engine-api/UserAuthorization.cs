using System;

namespace OrvexEngine
{
    // The rights a script asks the user for.
    [Flags]
    public enum UserAuthorization
    {
        Camera = 1,
        Microphone = 2,
    }
}
