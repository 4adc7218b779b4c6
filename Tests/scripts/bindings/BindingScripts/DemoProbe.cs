using System.Collections.Generic;
using OrvexEngine;

namespace BehaviourTests
{
    // A demo GUI on the base's columns and buttons: the labels of the buttons
    // clicked, and the toggle's state after each repaint.
    public class DemoProbe : DemoGUIBase
    {
        public static readonly List<string> clicks = new List<string>();

        public static void Reset()
        {
            clicks.Clear();
        }

        public static string Clicks()
        {
            return string.Join(" ", clicks.ToArray());
        }

        public static bool LargeScreen()
        {
            return IsLargeScreen();
        }

        void Click(bool clicked, string label)
        {
            if (clicked)
                clicks.Add(label);
        }

        void OnGUI()
        {
            BeginColumn();
            Click(GUILayout.Button("left1"), "left1");
            Click(GUILayout.Button("left2"), "left2");
            EndColumn(true);
            Click(GUILayout.Button("right1"), "right1");
            bool sound = ToggleButton("sound-on", "sound-off");
            EndColumn();
            Click(BottomLeftButton("bottom-left", 100), "bottom-left");
            Click(BottomRightButton("bottom-right", 100), "bottom-right");
            Click(BottomCenterButton("bottom-centre", 60), "bottom-centre");
            if (Event.current.type == EventType.Repaint)
                clicks.Add("sound=" + sound + "/" + ToggleButtonState("sound-on") + "/" + ToggleButtonState("new") +
                           (GUI.color.Equals(Color.white) && GUI.skin.button.fontStyle == FontStyle.Normal ? "" : " tinted"));
        }
    }
}
