using System;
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
    }

    public class ProbeStage
    {
        public string name;
        [XmlAttribute]
        public float speed;
        public int[] waves;
    }
}
