using System;
using System.Reflection;
using System.Text;
using OrvexEngine;

namespace ScriptedGUITests
{
    // The controls of the built-in skin as the tests draw them: one OnGUI
    // body per scenario, on a 320 x 480 screen.
    public class SkinScene : MonoBehaviour
    {
        public static string scenario = "";
        // Set by the tests: a texture of four vertical stripes, red, green,
        // green, red, twice as wide as high.
        public static Texture2D stripes;
        public static ScaleMode scaleMode;
        static Vector2 s_Scroll = new Vector2(0, 50);
        static Rect s_Window = new Rect(40, 80, 240, 200);

        void OnGUI()
        {
            switch (scenario)
            {
                case "button": Buttons(); break;
                case "textfield": TextFields(); break;
                case "window": s_Window = GUI.Window(0, s_Window, WindowBody, "Window"); break;
                case "scrollview": ScrollView(); break;
                case "enabled": GUI.Button(new Rect(20, 20, 200, 60), "Enabled"); break;
                case "disabled":
                    GUI.enabled = false;
                    GUI.Button(new Rect(20, 20, 200, 60), "Enabled");
                    break;
                case "password": GUI.PasswordField(new Rect(20, 20, 200, 30), "secret", '*'); break;
                case "mask": GUI.TextField(new Rect(20, 20, 200, 30), "******"); break;
                case "plain": GUI.TextField(new Rect(20, 20, 200, 30), "secret"); break;
                case "texture": GUI.DrawTexture(new Rect(50, 50, 100, 100), stripes, scaleMode); break;
                case "grid": Grid(); break;
            }
        }

        // Normal, hover, active and on, then a stretched one and the toggles.
        static void Buttons()
        {
            GUIStyle button = GUI.skin.button;
            if (Event.current.type == EventType.Repaint)
            {
                button.Draw(new Rect(20, 20, 130, 40), new GUIContent("Normal"), false, false, false, false);
                button.Draw(new Rect(20, 70, 130, 40), new GUIContent("Hover"), true, false, false, false);
                button.Draw(new Rect(20, 120, 130, 40), new GUIContent("Active"), true, true, false, false);
                button.Draw(new Rect(20, 170, 130, 40), new GUIContent("On"), false, false, true, false);
            }
            GUI.Button(new Rect(170, 20, 130, 190), "Tall");
            GUI.Toggle(new Rect(20, 230, 130, 30), false, "Off");
            GUI.Toggle(new Rect(170, 230, 130, 30), true, "On");
        }

        // A plain field, then one holding the keyboard with a selection and
        // one with its cursor; the cursor does not blink here.
        static void TextFields()
        {
            GUI.TextField(new Rect(20, 20, 280, 30), "A text field");
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            if (Event.current.type != EventType.Repaint)
                return;
            GUISettings settings = GUI.skin.settings;
            FieldInfo speed = typeof(GUISettings).GetField("m_CursorFlashSpeed", BindingFlags.NonPublic | BindingFlags.Instance);
            object saved = speed.GetValue(settings);
            speed.SetValue(settings, 0f);
            GUIUtility.keyboardControl = id;
            GUIStyle field = GUI.skin.textField;
            field.DrawWithTextSelection(new Rect(20, 70, 280, 30), new GUIContent("Selected words"), id, 0, 8);
            field.Draw(new Rect(20, 120, 280, 30), new GUIContent("Cursor here"), id);
            field.DrawCursor(new Rect(20, 120, 280, 30), new GUIContent("Cursor here"), id, 6);
            GUIUtility.keyboardControl = 0;
            speed.SetValue(settings, saved);
        }

        public static int HotControl()
        {
            return GUIUtility.hotControl;
        }

        public static string WindowRect()
        {
            return s_Window.x + "," + s_Window.y + "," + s_Window.width + "," + s_Window.height;
        }

        static void WindowBody(int id)
        {
            GUI.Label(new Rect(10, 30, 220, 40), "A label in a window");
            GUI.Button(new Rect(10, 80, 220, 40), "A button");
            GUI.DragWindow(new Rect(0, 0, 10000, 24));
        }

        // More content than view: both bars, and text cut at the view's edges.
        static void ScrollView()
        {
            s_Scroll = GUI.BeginScrollView(new Rect(20, 20, 200, 200), s_Scroll, new Rect(0, 0, 400, 400));
            for (int row = 0; row < 8; row++)
                GUI.Label(new Rect(10, 10 + row * 40, 380, 30), "Row " + row + " of a scroll view's content");
            GUI.Box(new Rect(120, 170, 120, 80), "Box");
            GUI.EndScrollView();
        }

        // The middle cell selected, every cell's background reaching 20 pixels
        // into its neighbours.
        static void Grid()
        {
            GUIStyle button = GUI.skin.button;
            button.overflow.left = 20;
            button.overflow.right = 20;
            GUI.SelectionGrid(new Rect(20, 20, 280, 40), 1, new[] { "a", "b", "c" }, 3, button);
            button.overflow.left = 0;
            button.overflow.right = 0;
        }

        // Every serialized field of the skin the GUI uses by default, in
        // declaration order, one line per style slot: floats as their bits,
        // engine objects as instance IDs.
        public static string DescribeDefaultSkin()
        {
            GUISkin skin = DefaultSkin();
            var text = new StringBuilder();
            foreach (FieldInfo field in SerializedFields(typeof(GUISkin)))
            {
                object value = field.GetValue(skin);
                if (value is GUIStyle[])
                    text.Append(((GUIStyle[])value).Length);
                else
                    Describe(text, value);
                text.Append('\n');
            }
            return text.ToString();
        }

        // The engine record behind a style slot of the default skin, in field order.
        public static IntPtr NativeStyle(int slot)
        {
            GUISkin skin = DefaultSkin();
            FieldInfo[] fields = SerializedFields(typeof(GUISkin));
            GUIStyle style = (GUIStyle)fields[1 + slot].GetValue(skin);
            return (IntPtr)typeof(GUIStyle).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(style);
        }

        static GUISkin DefaultSkin()
        {
            return (GUISkin)typeof(GUIUtility).GetMethod("GetDefaultSkin", BindingFlags.NonPublic | BindingFlags.Static)
                .Invoke(null, null);
        }

        static FieldInfo[] SerializedFields(Type type)
        {
            FieldInfo[] fields = type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic);
            Array.Sort(fields, (a, b) => a.MetadataToken.CompareTo(b.MetadataToken));
            return Array.FindAll(fields, f => f.IsDefined(typeof(SerializeField), false));
        }

        static void Describe(StringBuilder text, object value)
        {
            if (value is float)
                text.Append(Bits((float)value));
            else if (value is bool)
                text.Append((bool)value ? 1 : 0);
            else if (value is int || value is string)
                text.Append(value);
            else if (value is Vector2)
                text.Append(Bits(((Vector2)value).x)).Append(',').Append(Bits(((Vector2)value).y));
            else if (value is Color)
            {
                Color c = (Color)value;
                text.Append(Bits(c.r)).Append(',').Append(Bits(c.g)).Append(',').Append(Bits(c.b)).Append(',')
                    .Append(Bits(c.a));
            }
            else if (value == null || value is OrvexEngine.Object)
                text.Append(value == null || !(OrvexEngine.Object)value ? 0 : ((OrvexEngine.Object)value).GetInstanceID());
            else
            {
                text.Append('{');
                foreach (FieldInfo field in SerializedFields(value.GetType()))
                {
                    Describe(text, field.GetValue(value));
                    text.Append(' ');
                }
                text.Append('}');
            }
        }

        static string Bits(float value)
        {
            return BitConverter.ToUInt32(BitConverter.GetBytes(value), 0).ToString("x8");
        }
    }
}
