using System;
using System.Globalization;
using System.Reflection;
using System.Threading;
using OrvexEngine;

namespace ScriptedGUITests
{
    // Traces the event type a control with its own ID reads, under a GUI
    // state the test sets: enabled flag, an optional clip, hot and keyboard
    // controls given as offsets from the control's ID (0: the control).
    public class FilterProbe : MonoBehaviour
    {
        public static bool guiEnabled = true;
        public static bool clipAway;
        public static bool hotIsControl;
        public static bool hotIsOther;
        public static bool keyboardIsControl;

        void OnGUI()
        {
            GUI.enabled = guiEnabled;
            if (clipAway)
                ClipCall("Push", new Rect(1000, 1000, 10, 10));
            int id = GUIUtility.GetControlID(FocusType.Passive);
            bool input = Event.current.rawType != EventType.Layout && Event.current.rawType != EventType.Repaint;
            if (input)
            {
                GUIUtility.hotControl = hotIsControl ? id : hotIsOther ? id + 1000 : 0;
                if (keyboardIsControl)
                    GUIUtility.keyboardControl = id;
            }
            GUITrace.Add((int)Event.current.rawType + ">" + (int)Event.current.GetTypeForControl(id));
            GUIUtility.hotControl = 0;
            if (clipAway)
                ClipCall("Pop");
        }

        // The clip stack is the engine's own; groups are what scripts use.
        static void ClipCall(string name, params object[] arguments)
        {
            Type clip = typeof(GUI).Assembly.GetType("OrvexEngine.GUIClip");
            Type[] types = new Type[arguments.Length];
            for (int i = 0; i < arguments.Length; ++i)
                types[i] = arguments[i].GetType();
            clip.GetMethod(name, BindingFlags.Static | BindingFlags.NonPublic, null, types, null).Invoke(null, arguments);
        }
    }

    // Keyboard-event descriptions as "type modifiers character keyCode".
    public static class KeyDescriptions
    {
        public static string Describe(string key)
        {
            Event e = Event.KeyboardEvent(key);
            return (int)e.rawType + " " + (int)e.modifiers + " " + (int)e.character + " " + (int)e.keyCode;
        }
    }

    // Control IDs across the events of a frame, a used event, and a name.
    public class IDProbe : MonoBehaviour
    {
        public static bool useFirst;

        void OnGUI()
        {
            int type = (int)Event.current.rawType;
            int a = GUIUtility.GetControlID(FocusType.Passive);
            if (useFirst && Event.current.rawType == EventType.MouseDown)
                Event.current.Use();
            int b = GUIUtility.GetControlID(FocusType.Passive);
            GUI.SetNextControlName("named");
            int c = GUIUtility.GetControlID(FocusType.Keyboard, new Rect(0, 0, 20, 20));
            GUITrace.Add(type + ":" + a + "," + b + "," + c);
        }
    }

    // Focuses a control by name in the repaint and traces the focused name.
    public class NamedFocusProbe : MonoBehaviour
    {
        public static string request;

        void OnGUI()
        {
            if (Event.current.rawType != EventType.Repaint || request == null)
                return;
            GUI.FocusControl(request);
            GUITrace.Add("[" + GUI.GetNameOfFocusedControl() + "]");
        }
    }

    // Three focusable controls; traces which one holds the keyboard focus.
    public class TabProbe : MonoBehaviour
    {
        public static int[] ids = new int[3];

        void OnGUI()
        {
            for (int i = 0; i < 3; ++i)
                ids[i] = GUIUtility.GetControlID(FocusType.Keyboard);
            if (Event.current.rawType == EventType.Repaint)
                GUITrace.Add("focus" + Array.IndexOf(ids, GUIUtility.keyboardControl));
        }
    }

    // Leaves OnGUI through ExitGUI on a press, and traces the next call.
    public class ExitProbe : MonoBehaviour
    {
        void OnGUI()
        {
            GUIUtility.GetControlID(FocusType.Passive);
            if (Event.current.rawType == EventType.MouseDown)
            {
                GUI.color = Color.red;
                GUITrace.Add("exit");
                GUIUtility.ExitGUI();
            }
            GUITrace.Add(Event.current.rawType + (GUI.color.Equals(Color.white) ? "-white" : "-tinted"));
        }
    }

    public class ThrowingProbe : MonoBehaviour
    {
        void OnGUI()
        {
            if (Event.current.rawType == EventType.MouseDown)
                throw new InvalidOperationException("probe failure");
        }
    }

    public class QuietProbe : MonoBehaviour
    {
        void OnGUI()
        {
            if (Event.current.rawType == EventType.MouseDown)
                GUITrace.Add("quiet-called");
        }
    }

    public class ParameterProbe : MonoBehaviour
    {
        void OnGUI(int unexpected)
        {
            GUITrace.Add("parameter-called");
        }
    }

    // Draws a style over the pointer in the repaint.
    public class HoverProbe : MonoBehaviour
    {
        public static Rect rect = new Rect(0, 0, 100, 100);

        void OnGUI()
        {
            int id = GUIUtility.GetControlID(FocusType.Passive);
            if (Event.current.rawType == EventType.Repaint)
                GUI.skin.box.Draw(rect, GUIContent.none, id);
        }
    }

    // Skin lookups, bad input and the skin reset of each call.
    public class SkinProbe : MonoBehaviour
    {
        public static string failure;

        void OnGUI()
        {
            if (Event.current.rawType != EventType.Repaint)
                return;
            GUISkin skin = GUI.skin;
            Check((object)skin != null, "default skin");
            GUI.skin = null;
            Check((object)GUI.skin != null, "null skin replaced by the default");
            Check(GUI.skin.GetStyle("BOX") == GUI.skin.box, "built-in key ignores case");
            Check(GUI.skin.GetStyle("no such style") == GetError(), "missing style is the error style");
            GUIStyle.none.Draw(new Rect(float.NaN, 0, float.NaN, 10), null, 5);
            GUIStyle.none.CalcSize(null);
        }

        static GUIStyle GetError()
        {
            return (GUIStyle)typeof(GUISkin).GetProperty("error", BindingFlags.Static | BindingFlags.NonPublic)
                .GetValue(null, null);
        }

        static void Check(bool ok, string what)
        {
            if (!ok && failure == null)
                failure = what;
        }
    }

    // Custom styles found by name, letter case ignored whatever the culture.
    public static class CustomStyles
    {
        public static string Lookup(string culture, string[] names, string query)
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
                GUISkin skin = (GUISkin)typeof(GUISkin).GetMethod("CreateFallback", BindingFlags.Static | BindingFlags.NonPublic)
                    .Invoke(null, null);
                GUIStyle[] styles = new GUIStyle[names.Length];
                for (int i = 0; i < names.Length; ++i)
                {
                    styles[i] = new GUIStyle();
                    styles[i].name = names[i];
                }
                typeof(GUISkin).GetProperty("customStyles", BindingFlags.Instance | BindingFlags.NonPublic)
                    .SetValue(skin, styles, null);
                GUIStyle found = skin.FindStyle(query);
                return found == null ? "none" : Array.IndexOf(styles, found).ToString();
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }
    }
}

namespace ScriptedGUITests
{
    // A style's own offsets push it to the engine at once; a free record
    // only stores, and a style's margin set from it is a copy.
    public static class OffsetProbe
    {
        public static string PaddingAndMargin()
        {
            GUIStyle style = new GUIStyle();
            float before = style.CalcSize(GUIContent.none).x;
            style.padding.left = 7;
            float after = style.CalcSize(GUIContent.none).x;
            RectOffset free = new RectOffset(5, 0, 0, 0);
            style.margin = free;
            free.left = 9;
            return before + " " + after + " " + style.margin.left;
        }
    }
}
