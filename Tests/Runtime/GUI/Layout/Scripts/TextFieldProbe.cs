using OrvexEngine;

namespace BehaviourTests
{
    // Two text fields (A cut to 4 characters) and a password field in a row;
    // what each returned in the last repaint, and whether GUI.changed rose.
    public class TextFieldProbe : MonoBehaviour
    {
        public static string a = "A";
        public static string b = "B";
        public static string password = "pw";
        public static bool changed;

        public static void Reset()
        {
            a = "A";
            b = "B";
            password = "pw";
            changed = false;
        }

        // "a|b|password|changed"
        public static string State()
        {
            return a + "|" + b + "|" + password + "|" + (changed ? "changed" : "-");
        }

        static GUIStyle s_Style;

        void OnGUI()
        {
            if (s_Style == null)
                s_Style = new GUIStyle();
            string nowA = GUI.TextField(new Rect(0, 0, 100, 30), a, 4, s_Style);
            string nowB = GUI.TextField(new Rect(0, 40, 100, 30), b, s_Style);
            string nowPassword = GUI.PasswordField(new Rect(0, 80, 100, 30), password, '*', s_Style);
            if (Event.current.type != EventType.Repaint)
                return;
            a = nowA;
            b = nowB;
            password = nowPassword;
            changed |= GUI.changed;
        }
    }
}
