using System.Text;
using OrvexEngine;

namespace BehaviourTests
{
    // Resources and PlayerPrefs from script code.
    public static class ServiceProbe
    {
        public static string Prefs()
        {
            var text = new StringBuilder();
            PlayerPrefs.DeleteAll();
            PlayerPrefs.SetInt("i", 7);
            PlayerPrefs.SetFloat("f", 2.5f);
            PlayerPrefs.SetString("s", "text");
            text.Append("int=" + PlayerPrefs.GetInt("i") + ";");
            text.Append("float=" + PlayerPrefs.GetFloat("f") + ";");
            text.Append("string=" + PlayerPrefs.GetString("s") + ";");
            text.Append("intAsFloat=" + PlayerPrefs.GetFloat("i", 1.5f) + ";");
            text.Append("floatAsInt=" + PlayerPrefs.GetInt("f", 3) + ";");
            text.Append("stringAsInt=" + PlayerPrefs.GetInt("s", 4) + ";");
            text.Append("missingString=[" + PlayerPrefs.GetString("missing", null) + "];");
            text.Append("missingInt=" + PlayerPrefs.GetInt("missing") + ";");
            text.Append("has=" + PlayerPrefs.HasKey("i") + ";");
            PlayerPrefs.DeleteKey("i");
            text.Append("afterDelete=" + PlayerPrefs.HasKey("i") + ";");
            PlayerPrefs.DeleteAll();
            text.Append("afterDeleteAll=" + (PlayerPrefs.HasKey("f") || PlayerPrefs.HasKey("s")));
            return text.ToString();
        }

        public static Object LoadAny(string path) { return Resources.Load(path); }
        public static Object LoadGameObject(string path) { return Resources.Load(path, typeof(GameObject)); }
        public static Object LoadA(string path) { return Resources.Load(path, typeof(A)); }
        public static Object LoadB(string path) { return Resources.Load(path, typeof(B)); }
        public static Object LoadNullType(string path) { return Resources.Load(path, null); }
        public static bool UnloadAndCompare(Object asset)
        {
            Resources.UnloadAsset(asset);
            return asset == null;
        }
        public static string DeviceModel() { return SystemInfo.deviceModel; }
    }

    // One keyboard object through its life; the engine's keys are pressed
    // between the calls.
    public static class KeyboardProbe
    {
        static TouchScreenKeyboard keyboard;

        public static string Open()
        {
            keyboard = TouchScreenKeyboard.Open("start", TouchScreenKeyboardKind.NumberPad, false, false, true, true,
                                                "pin");
            return "active=" + keyboard.active + ";done=" + keyboard.done + ";text=" + keyboard.text;
        }

        public static string Reopen()
        {
            string before = "done=" + keyboard.done + ";text=" + keyboard.text;
            keyboard.active = true;
            keyboard.text = "again";
            return before + ";active=" + keyboard.active + ";done=" + keyboard.done + ";text=" + keyboard.text;
        }

        public static string DestroyTwice()
        {
            System.Reflection.MethodInfo destroy = typeof(TouchScreenKeyboard).GetMethod(
                "Destroy", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
            destroy.Invoke(keyboard, null);
            destroy.Invoke(keyboard, null);
            keyboard.active = true;
            keyboard.text = "ignored";
            return "text=[" + keyboard.text + "];active=" + keyboard.active + ";done=" + keyboard.done;
        }

        public static int Device()
        {
            Handheld.Vibrate();
            return iPhone.generation;
        }
    }

    // Destroys its own game object when it hears the message; the ones after
    // it must not be reached.
    public class SelfDestroyer : MonoBehaviour
    {
        void Blow()
        {
            Trace.Add("blow " + gameObject.name);
            Object.DestroyImmediate(gameObject);
        }

        public void SendBlow(int how)
        {
            if (how == 0)
                SendMessage("Blow");
            else if (how == 1)
                SendMessageUpwards("Blow");
            else
                BroadcastMessage("Blow");
        }
    }

    // Destroys another component of its game object when it is disabled.
    public class SiblingBreaker : MonoBehaviour
    {
        private Component victim;

        public void Arm(Component target) { victim = target; }

        void OnDisable()
        {
            Trace.Add("disable");
            if (victim != null)
                Object.DestroyImmediate(victim);
        }
    }

    // Adds components to its game object while that is being destroyed.
    public class Spawner : MonoBehaviour
    {
        void OnDestroy()
        {
            Trace.Add("spawn");
            for (int i = 0; i < 16; ++i)
                gameObject.AddComponent(typeof(Spawnee));
        }
    }

    public class Spawnee : MonoBehaviour
    {
    }
}
