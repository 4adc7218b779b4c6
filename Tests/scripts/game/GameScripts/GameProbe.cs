using System;
using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    // Entry points the C++ side of the game's tests calls by name.
    public static class GameProbe
    {
        public static void ClearTweens()
        {
            Tween.registry.Clear();
        }

        // The game's assembly is the one GameLiterals lives in; its name says
        // which file the host loaded.
        public static string GameAssemblyName()
        {
            return typeof(GameLiterals).Assembly.GetName().Name;
        }
    }
}
