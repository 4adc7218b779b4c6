using System.Collections.Generic;
using OrvexEngine;

// The plug-ins' demo GUIs: two columns of buttons, buttons fixed to the
// bottom corners and centre, and two-state buttons that remember their state
// under their default label.
public class DemoGUIBase : MonoBehaviour
{
    // Screens of at least this many pixels either way get taller buttons.
    const int kLargeScreen = 960;
    const float kMargin = 10;

    Dictionary<string, bool> toggleStates = new Dictionary<string, bool>();
    protected float columnWidth;
    protected float buttonHeight;

    public static bool IsLargeScreen()
    {
        return Screen.width >= kLargeScreen || Screen.height >= kLargeScreen;
    }

    // The left column; its buttons are word-wrapped and fill their column.
    protected void BeginColumn()
    {
        columnWidth = Screen.width / 2 - 15;
        buttonHeight = IsLargeScreen() ? 70 : 30;
        GUIStyle button = GUI.skin.button;
        button.margin = new RectOffset(0, 0, 10, 0);
        button.fixedHeight = buttonHeight;
        button.wordWrap = true;
        button.stretchHeight = false;
        GUILayout.BeginArea(new Rect(kMargin, kMargin, columnWidth, Screen.height));
        GUILayout.BeginVertical();
    }

    protected void EndColumn()
    {
        EndColumn(false);
    }

    protected void EndColumn(bool openRightColumn)
    {
        GUILayout.EndVertical();
        GUILayout.EndArea();
        if (openRightColumn)
            BeginRightColumn();
    }

    protected void BeginRightColumn()
    {
        GUILayout.BeginArea(new Rect(Screen.width - columnWidth - kMargin, kMargin, columnWidth, Screen.height));
        GUILayout.BeginVertical();
    }

    protected bool BottomLeftButton(string label, float width)
    {
        return BottomButton(label, kMargin, width);
    }

    protected bool BottomRightButton(string label, float width)
    {
        return BottomButton(label, Screen.width - width - kMargin, width);
    }

    protected bool BottomCenterButton(string label, float width)
    {
        return BottomButton(label, Screen.width / 2 - width / 2, width);
    }

    bool BottomButton(string label, float x, float width)
    {
        return GUI.Button(new Rect(x, Screen.height - buttonHeight - kMargin, width, buttonHeight), label);
    }

    // Shows the default label, tinted red and bold, while its state is true
    // (as it starts), the selected label, yellow in bold italics, while false;
    // a click flips the state.
    protected bool ToggleButton(string defaultLabel, string selectedLabel)
    {
        bool state = ToggleButtonState(defaultLabel);
        string shown = state ? defaultLabel : selectedLabel;
        GUI.color = state ? Color.red : Color.yellow;
        GUI.skin.button.fontStyle = state ? FontStyle.Bold : FontStyle.BoldAndItalic;
        if (GUILayout.Button(shown))
        {
            state = shown != defaultLabel;
            toggleStates[defaultLabel] = state;
        }
        GUI.color = Color.white;
        GUI.skin.button.fontStyle = FontStyle.Normal;
        return state;
    }

    protected bool ToggleButtonState(string defaultLabel)
    {
        bool state;
        if (!toggleStates.TryGetValue(defaultLabel, out state))
        {
            state = true;
            toggleStates[defaultLabel] = true;
        }
        return state;
    }
}
