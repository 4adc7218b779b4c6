using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The handle of one engine list of control IDs (one per OnGUI script and
    // one for the in-game windows). The engine makes each through the
    // constructor and stores its list's address right after.
    public sealed class IDList
    {
        internal IntPtr m_Ptr;
        // The keyboard-focusable control IDs met in the current key-down pass.
        internal List<int> m_KeyboardControls;

        // Per control ID: its state object (a text editor, a scroll view's
        // or a window drag's state). Lives as long as the domain.
        private static readonly Dictionary<int, object> s_StateObjects = new Dictionary<int, object>();
        internal static readonly Dictionary<string, NamedControl> s_NamedControls =
            new Dictionary<string, NamedControl>();
        internal static string s_PendingName;

        public IDList()
        {
            m_KeyboardControls = new List<int>();
        }

        internal int GetNext(int hint, FocusType focus)
        {
            return GetNext(hint, focus, GUIUtility.s_NoRect);
        }

        // The same controls asking in the same order get the same IDs in
        // every event of a frame. A key-down pass also records the focusable
        // controls and the tab search's neighbours of the keyboard control.
        internal int GetNext(int hint, FocusType focus, Rect rect)
        {
            Event evt = Event.current;
            if (evt != null && evt.m_Type == (int)EventType.Used)
                return -1;
            int id = CalculateNextFromHintList(m_Ptr, hint);
            if (s_PendingName != null)
            {
                s_NamedControls[s_PendingName] = new NamedControl(id);
                s_PendingName = null;
            }
            if (evt == null || evt.m_Type == (int)EventType.Layout)
                return id;
            if (evt.m_Type == (int)EventType.KeyDown && GUI.enabled && GUIUtility.IsKeyboardFocusType(focus))
            {
                m_KeyboardControls.Add(id);
                GUIUtility.RecordTabCandidate(id);
            }
            if (rect != GUIUtility.s_NoRect)
            {
                if (id == GUIUtility.keyboardControl)
                    GUIUtility.s_KeyboardScrollView = GUI.GetTopScrollView();
                GUIUtility.s_ControlRects[id] = rect;
            }
            return id;
        }

        internal static void ResetIdx(IDList list, bool clearKeyboardList)
        {
            if (list == null)
                Debug.LogError("The GUI has no control ID list for this call.");
            else if (list.m_KeyboardControls == null)
                Debug.LogError("The control ID list has lost its keyboard list.");
            ResetIdx(list.m_Ptr);
            if (clearKeyboardList)
                list.m_KeyboardControls.Clear();
        }

        internal void SkipToControlID(int controlID)
        {
            Internal_SkipToControlID(m_Ptr, controlID);
        }

        internal static object GetStateObject(Type t, int controlID)
        {
            object state;
            if (s_StateObjects.TryGetValue(controlID, out state) && state != null && state.GetType() == t)
                return state;
            state = Activator.CreateInstance(t);
            s_StateObjects[controlID] = state;
            return state;
        }

        internal static object QueryStateObject(Type t, int controlID)
        {
            object state;
            if (s_StateObjects.TryGetValue(controlID, out state) && t.IsInstanceOfType(state))
                return state;
            return null;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void ResetIdx(IntPtr list);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int CalculateNextFromHintList(IntPtr list, int hint);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_SkipToControlID(IntPtr list, int controlID);
    }

    // A control registered by GUI.SetNextControlName: where it lives, so
    // that focusing it can also focus its window and its script.
    internal sealed class NamedControl
    {
        internal readonly int windowID;
        internal readonly int id;
        internal readonly int scriptInstanceID;

        internal NamedControl(int id)
        {
            GUIWindow window = GUIWindow.current;
            windowID = window != null ? window.id : -1;
            this.id = id;
            scriptInstanceID = GUIUtility.currentInstanceID;
        }

        internal void Focus()
        {
            GUIUtility.keyboardControl = id;
            GUI.FocusWindow(windowID);
            GUIUtility.SetKeyboardScriptInstanceID(scriptInstanceID);
        }
    }
}
