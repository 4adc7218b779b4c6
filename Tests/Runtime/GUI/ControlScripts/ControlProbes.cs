using System;
using System.Collections.Generic;
using System.Reflection;
using OrvexEngine;

// The OnGUI bodies the control tests drive through the engine's GUI queue.
// Each writes what its controls returned to one log.
public static class ControlProbes
{
    static string s_Scenario = "";
    static readonly List<string> s_Log = new List<string>();
    static double s_Clock;
    static float s_Value;
    static int s_Selected;
    static Vector2 s_Scroll;
    static Rect s_WindowA;
    static bool s_ShowB;
    static GUIStyle s_Plain;
    static GUIStyle s_Margins;
    static GUIStyle s_Bar;
    static GUIStyle s_Arrow;
    static bool s_Healed;
    static bool s_On;

    public static void Reset(string scenario)
    {
        s_Scenario = scenario;
        s_Log.Clear();
        // The arrow scenarios start mid-range, so that both arrows can step.
        s_Value = scenario.EndsWith("arrows") ? 40 : 0;
        s_Selected = 0;
        s_Scroll = Vector2.zero;
        s_WindowA = new Rect(0, 0, 100, 100);
        s_ShowB = true;
        s_Healed = false;
        s_On = false;
        s_Clock = 0;
        CallInternal("GUIRepeatClock", "SetSource", (Func<double>)(() => s_Clock));
        SetStatic("GUI", "s_FocusedWindow", -1);
        SetStatic("GUIWindowList", "s_Default", null);
        GUIUtility.hotControl = 0;
    }

    public static void SetClock(double milliseconds)
    {
        s_Clock = milliseconds;
    }

    public static string Log()
    {
        return string.Join(" ", s_Log.ToArray());
    }

    public static string Value()
    {
        return s_Value.ToString();
    }

    public static string Scroll()
    {
        return s_Scroll.x + "," + s_Scroll.y;
    }

    public static string WindowA()
    {
        return s_WindowA.x + "," + s_WindowA.y + "," + s_WindowA.width + "," + s_WindowA.height;
    }

    public static string Windows()
    {
        object list = GetStatic("GUI", "s_CurrentWindowList");
        if (list == null)
            return "";
        var windows = (System.Collections.IDictionary)list.GetType().GetField("windows").GetValue(list);
        var parts = new List<string>();
        for (int id = 1; id <= 2; id++)
        {
            if (!windows.Contains(id))
                continue;
            object win = windows[id];
            parts.Add(id + ":" + win.GetType().GetField("depth").GetValue(win));
        }
        parts.Add("focus:" + GetStatic("GUI", "s_FocusedWindow"));
        return string.Join(" ", parts.ToArray());
    }

    public static void HideB()
    {
        s_ShowB = false;
    }

    public static void Heal()
    {
        s_Healed = true;
    }

    public static void Logged(string message)
    {
        s_Log.Add("logged:" + message.Split('\n')[0]);
    }

    public static void OnGUI()
    {
        if (s_Plain == null)
        {
            s_Plain = new GUIStyle();
            s_Margins = new GUIStyle();
            s_Margins.margin = new RectOffset(10, 10, 10, 10);
            // Its parts are the skin's styles named after it.
            s_Bar = new GUIStyle();
            s_Bar.name = "horizontalscrollbar";
            s_Arrow = new GUIStyle();
            typeof(GUIStyle).GetField("m_FixedWidth", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(s_Arrow, 20f);
        }
        Event evt = Event.current;
        EventType before = evt.type;
        switch (s_Scenario)
        {
            case "button":
                if (GUI.Button(new Rect(10, 10, 100, 40), "OK", s_Plain))
                    s_Log.Add("click@" + before);
                Input(evt, before);
                break;
            case "disabled":
                GUI.enabled = false;
                if (GUI.Button(new Rect(10, 10, 100, 40), "OK", s_Plain))
                    s_Log.Add("click@" + before);
                Input(evt, before);
                break;
            case "repeat":
                if (GUI.RepeatButton(new Rect(10, 10, 100, 40), "R", s_Plain))
                    s_Log.Add("true@" + before);
                break;
            case "grid":
                int picked = GUI.SelectionGrid(new Rect(0, 0, 300, 100), s_Selected,
                    new[] { "a", "b", "c", "d", "e" }, 3, s_Margins);
                if (picked != s_Selected)
                    s_Log.Add("picked:" + picked);
                s_Selected = picked;
                break;
            case "scrollbar":
                s_Value = GUI.HorizontalScrollbar(new Rect(0, 0, 200, 20), s_Value, 20, 0, 100, s_Bar);
                break;
            case "arrow":
                if ((bool)CallInternal("GUI", "ScrollerRepeatButton", 77, new Rect(0, 0, 20, 20), s_Plain))
                    s_Log.Add("step@" + s_Clock);
                break;
            case "arrows":
            case "reversed arrows":
                bool reversed = s_Scenario == "reversed arrows";
                s_Value = (float)CallInternal("GUI", "Scroller", new Rect(0, 0, 200, 20), s_Value, 20f,
                    reversed ? 100f : 0f, reversed ? 0f : 100f, s_Plain, s_Plain, s_Arrow, s_Arrow, true);
                break;
            case "scrollview":
                s_Scroll = GUI.BeginScrollView(new Rect(0, 0, 100, 100), s_Scroll, new Rect(0, 0, 100, 400),
                    false, false, s_Plain, s_Plain);
                GUI.EndScrollView();
                if (before == EventType.Repaint)
                    s_Log.Add(s_Scroll.y.ToString());
                break;
            case "windows":
                s_WindowA = GUI.Window(1, s_WindowA, DragOnly, "A", s_Plain);
                if (s_ShowB)
                    GUI.Window(2, new Rect(50, 50, 100, 100), Nothing, "B", s_Plain);
                break;
            case "toggle":
                bool on = GUI.Toggle(new Rect(10, 10, 100, 40), s_On, "T", s_Plain);
                if (before == EventType.MouseUp)
                    s_Log.Add((on ? "on" : "off") + (GUI.changed ? ":changed" : ""));
                s_On = on;
                break;
            case "hostile":
                float nan = float.NaN;
                if (GUI.Button(new Rect(nan, nan, nan, nan), "NaN", s_Plain))
                    s_Log.Add("nan click");
                GUI.HorizontalSlider(new Rect(0, 100, nan, 20), nan, 0, nan, s_Plain, s_Plain);
                GUI.SelectionGrid(new Rect(0, 200, 100, 20), 0, new string[0], 3, s_Plain);
                GUI.BeginGroup(new Rect(0, 0, 320, 480));
                if (!s_Healed)
                    GUI.Label(new Rect(0, 0, 10, 10), "no style", (GUIStyle)null);
                GUI.EndGroup();
                if (GUI.Button(new Rect(10, 10, 100, 40), "OK", s_Plain))
                    s_Log.Add("click@" + before);
                break;
            case "throwingscrollview":
                if (before == EventType.Repaint)
                    s_Log.Add("open:" + ((System.Collections.ICollection)GetStatic("GUI", "s_ScrollViewStates")).Count);
                s_Scroll = GUI.BeginScrollView(new Rect(0, 0, 100, 100), s_Scroll, new Rect(0, 0, 100, 400),
                    false, false, s_Plain, s_Plain);
                if (!s_Healed)
                    throw new InvalidOperationException("scroll view body failed");
                GUI.EndScrollView();
                break;
            case "defaultskin":
                // The unstyled overloads take their styles from the skin in
                // force: here the fallback, as no built-in skin is loaded.
                if (GUI.Button(new Rect(10, 10, 100, 40), "x"))
                    s_Log.Add("click@" + before);
                GUI.Label(new Rect(10, 60, 100, 20), "label");
                GUI.HorizontalScrollbar(new Rect(0, 100, 200, 20), 0, 20, 0, 100);
                break;
            case "throwingwindow":
                GUI.Window(1, new Rect(0, 0, 100, 100), Throwing, "A", s_Plain);
                break;
        }
    }

    static void Input(Event evt, EventType before)
    {
        if (before == EventType.Layout || before == EventType.Repaint)
            return;
        s_Log.Add(before + ">" + evt.rawType + (GUIUtility.hotControl != 0 ? ":hot" : ":free"));
    }

    static void DragOnly(int id)
    {
        GUI.DragWindow();
    }

    static void Nothing(int id)
    {
    }

    static void Throwing(int id)
    {
        throw new InvalidOperationException("window function failed");
    }

    static object CallInternal(string type, string method, params object[] arguments)
    {
        Type t = typeof(GUI).Assembly.GetType("OrvexEngine." + type);
        try
        {
            return t.GetMethod(method, BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public)
                .Invoke(null, arguments);
        }
        catch (TargetInvocationException e)
        {
            throw e.InnerException;
        }
    }

    static object GetStatic(string type, string field)
    {
        Type t = typeof(GUI).Assembly.GetType("OrvexEngine." + type);
        return t.GetField(field, BindingFlags.Static | BindingFlags.NonPublic).GetValue(null);
    }

    static void SetStatic(string type, string field, object value)
    {
        Type t = typeof(GUI).Assembly.GetType("OrvexEngine." + type);
        t.GetField(field, BindingFlags.Static | BindingFlags.NonPublic).SetValue(null, value);
    }
}
