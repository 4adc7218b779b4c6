using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Xml.Serialization;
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

        // A stage as the game's XML stage files describe one: what the class
        // library's serializer reads of it, or what it threw.
        public static string ReadStage(string xml)
        {
            try
            {
                XmlSerializer serializer = new XmlSerializer(typeof(ProbeStage));
                ProbeStage stage = (ProbeStage)serializer.Deserialize(new StringReader(xml));
                return stage.name + " " + stage.speed + " [" + string.Join(",", Array.ConvertAll(stage.waves, w => w.ToString())) + "]";
            }
            catch (Exception failure)
            {
                return "threw " + failure.GetType().Name + ": " + failure.Message;
            }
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
                List<KeyValuePair<FieldInfo, object>> readOnly = new List<KeyValuePair<FieldInfo, object>>();
                foreach (FieldInfo field in type.GetFields(kStatics))
                {
                    if (field.IsLiteral)
                        continue;
                    if (field.IsInitOnly)
                    {
                        readOnly.Add(new KeyValuePair<FieldInfo, object>(field, field.GetValue(null)));
                        continue;
                    }
                    Type fieldType = field.FieldType;
                    field.SetValue(null, fieldType.IsValueType ? Activator.CreateInstance(fieldType) : null);
                }
                if (type.TypeInitializer != null)
                    type.TypeInitializer.Invoke(null, null);
                // A readonly static keeps the object it had: compiled code may
                // hold that object itself, and would be left on a collected
                // one if the initialiser's new object replaced it.
                foreach (KeyValuePair<FieldInfo, object> kept in readOnly)
                    kept.Key.SetValue(null, kept.Value);
            }
        }

        // Poses the device class as computed and kept (Unknown makes a
        // device of neither family on any platform).
        public static void PoseClass(string name)
        {
            const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic;
            DeviceClass found = (DeviceClass)Enum.Parse(typeof(DeviceClass), name);
            typeof(DeviceInfo).GetField("deviceClass", kStatic).SetValue(null, found);
            typeof(DeviceInfo).GetField("deviceClassName", kStatic).SetValue(null, name);
            typeof(DeviceInfo).GetField("deviceClassFallsBack", kStatic)
                .SetValue(null, DeviceInfo.IsAspectFallbackClass(name));
            typeof(DeviceInfo).GetField("classKnown", kStatic).SetValue(null, true);
        }

        // Poses the device model the game reads (the engine reads the
        // device's once per process).
        public static void PoseModel(string model)
        {
            typeof(DeviceInfo).GetField("deviceModel", BindingFlags.Static | BindingFlags.NonPublic)
                .SetValue(null, model);
        }
    }

    public class ProbeStage
    {
        public string name;
        [XmlAttribute]
        public float speed;
        public int[] waves;
    }
}
