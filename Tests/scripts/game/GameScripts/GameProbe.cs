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

        // Every static of the game's classes back to how a fresh run finds
        // it: fields to their defaults, then each class's initialiser again,
        // so that what one test computed once (the device class, the scene
        // variant, an instance) does not leak into the next.
        public static void ResetStatics()
        {
            const BindingFlags kStatics = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic |
                                          BindingFlags.DeclaredOnly;
            foreach (Type type in typeof(GameLiterals).Assembly.GetTypes())
            {
                if (type.IsEnum || type.ContainsGenericParameters)
                    continue;
                foreach (FieldInfo field in type.GetFields(kStatics))
                {
                    if (field.IsLiteral || field.IsInitOnly)
                        continue;
                    Type fieldType = field.FieldType;
                    field.SetValue(null, fieldType.IsValueType ? Activator.CreateInstance(fieldType) : null);
                }
                if (type.TypeInitializer != null)
                    type.TypeInitializer.Invoke(null, null);
            }
        }

        // Poses the device model the game reads (the engine reads the
        // device's once per process).
        public static void PoseModel(string model)
        {
            typeof(DeviceInfo).GetField("deviceModel", BindingFlags.Static | BindingFlags.NonPublic)
                .SetValue(null, model);
        }
    }
}
