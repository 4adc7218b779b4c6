using OrvexEngine;

namespace BehaviourTests
{
    // An editor that draws nothing and records the labels it is asked for;
    // it edits the one field named by `edit`, as a user would.
    public class RecordingEditor : IParamFieldEditor
    {
        public string calls = "";
        public string edit = "";

        bool Edits(string label)
        {
            calls += label + ";";
            if (label != edit)
                return false;
            GUI.changed = true;
            return true;
        }

        public System.Enum EnumField(string label, System.Enum value) { Edits(label); return value; }
        public Color ColorField(string label, Color value) { Edits(label); return value; }
        public Vector3 VectorField(string label, Vector3 value) { return Edits(label) ? value + Vector3.one : value; }
        public float FloatField(string label, float value) { return Edits(label) ? value + 1f : value; }
        public string TextField(string label, string value) { Edits(label); return value; }
        public Object ObjectField(string label, Object value, System.Type type) { Edits(label); return value; }
    }

    // Draws a record's panel in its OnGUI and counts the GUI controls the
    // panel adds (toggles, buttons, the slider) in the repaint pass.
    public class PanelProbe : MonoBehaviour
    {
        public static AnimSettings record;
        public static LumoAnimation.ANIM_TYPE kind;
        public static RecordingEditor editor;
        public static int controls;
        public static bool changedAfter;

        public static void Set(int kindValue, float duration, int mode, string edit)
        {
            LumoTransition owner = new LumoTransition("Owner");
            record = new AnimSettings(owner);
            record.duration = duration;
            record.mode = (LumoAnimation.ANIM_MODE)mode;
            kind = (LumoAnimation.ANIM_TYPE)kindValue;
            editor = new RecordingEditor();
            editor.edit = edit;
        }

        // With no font the test skin's toggles would have no size to click:
        // they get a height, and the width of the group they stretch across.
        void OnGUI()
        {
            GUI.skin.toggle.fixedHeight = 20f;
            GUI.skin.toggle.stretchWidth = true;
            editor.calls = "";
            GUILayout.BeginVertical(GUILayout.Width(200f));
            int before = GUIUtility.GetControlID(FocusType.Passive);
            record.DrawPanel(kind, gameObject, editor, false);
            int after = GUIUtility.GetControlID(FocusType.Passive);
            GUILayout.EndVertical();
            if (Event.current.type == EventType.Repaint)
                controls = after - before - 1;
            changedAfter = GUI.changed;
        }

        // Fields asked for, controls drawn, the loop flags and the owner's mark.
        public static string Report()
        {
            return editor.calls + " " + controls + " " + record.repeatDelay + record.pingPong + record.restartOnLoop +
                   " edited " + record.owner.edited + " " + changedAfter;
        }
    }
}
