using System;
using System.Collections;
using System.Collections.Generic;

namespace OrvexEngine
{
    // The hub of the immediate-mode GUI: the hot and keyboard controls, the
    // frame around each OnGUI call (the engine calls SetBeginGUIArguments,
    // BeginGUI and EndGUI by name), control IDs, state objects and the
    // keyboard focus traversal.
    public sealed partial class GUIUtility
    {
        internal static readonly Rect s_NoRect = new Rect(0, 0, 1, 1);
        internal static ScrollViewState s_KeyboardScrollView;
        internal static readonly Hashtable s_ControlRects = new Hashtable();

        internal enum TabSearchState
        {
            None = 0,
            Searching = 1,
            Found = 2,
            Past = 3,
        }

        internal static TabSearchState s_TabSearchState;
        internal static int s_TabFirst, s_TabBefore, s_TabAfter, s_TabLast;

        internal static IDList s_CurrentIDList;
        private static int s_HotControl;
        private static int s_KeyboardControl;
        internal static int s_SkinMode;
        internal static int s_InstanceID;
        internal static IDList s_BeginIDList;
        internal static int s_UseGUILayout;
        internal static bool s_InsideOnGUI;
        internal static Vector2 s_ScreenPointOffset = Vector2.zero;

        // Used while no built-in skin can be loaded, so that controls still
        // find their styles.
        private static GUISkin s_FallbackSkin;
        private static bool s_FallbackLogged;

        // [SECTION] Called by the engine ----------------------------------------------------

        internal static void SetBeginGUIArguments(Event evt, int skinMode, int instanceID, int useGUILayout,
                                                  IDList idList)
        {
            Event.current = evt;
            s_SkinMode = skinMode;
            s_InstanceID = instanceID;
            s_UseGUILayout = useGUILayout;
            s_BeginIDList = idList;
        }

        internal static void BeginGUI()
        {
            s_InsideOnGUI = true;
            GUI.skin = null;
            GUI.s_LastHoverTooltip = "";
            GUI.ResetSettings();
            // A call that threw between a scroll view's begin and end left
            // its state behind; each call starts with none open.
            GUI.s_ScrollViewStates.Clear();
            Event evt = Event.current;
            GUIClip.Begin(evt, evt != null ? (int)evt.type : 0);
            SelectIDList(s_BeginIDList, s_InstanceID, false, evt != null && evt.type == EventType.Layout, true);
            if (s_UseGUILayout != 0)
                GUILayoutUtility.BeginFrame(s_InstanceID);
            GUI.changed = false;
        }

        internal static void EndGUI(int layoutFlag, int windowsFlag, IDList idList)
        {
            try
            {
                s_CurrentIDList = idList;
                Event evt = Event.current;
                if (layoutFlag != 0 && evt != null && evt.type == EventType.Layout)
                    GUILayoutUtility.RunLayout();
                if (windowsFlag != 0)
                    GUI.EndWindows(GetInGameWindowsIDList());
                SelectIDList(idList, s_InstanceID, false, false, false);
                GUIClip.End(evt != null ? (int)evt.type : 0);
            }
            finally
            {
                Event.current = null;
                LeaveGUI();
            }
        }

        static void LeaveGUI()
        {
            Internal_ExitGUI();
            s_InsideOnGUI = false;
            s_CurrentIDList = null;
        }

        // True when e (or its inner exception) is the GUI exit: the frame is
        // closed here so that the next call starts clean.
        internal static bool EndGUIFromException(Exception e)
        {
            if (e == null)
                return false;
            if (!(e is ExitGUIException) && !(e.InnerException is ExitGUIException))
                return false;
            try
            {
                GUIClip.EndThroughException();
            }
            finally
            {
                LeaveGUI();
            }
            return true;
        }

        internal static void BeginTabControlSearch()
        {
            s_TabFirst = s_TabBefore = s_TabAfter = s_TabLast = 0;
            s_TabSearchState = TabSearchState.Searching;
        }

        // The search saw every focusable control of the key-down pass: the
        // focus moves to the neighbour of the keyboard control, wrapping at
        // both ends.
        internal static void EndTabControlSearch(int direction)
        {
            if (s_TabSearchState == TabSearchState.None)
            {
                Debug.LogError("A tab search ended that never began; direction " + direction);
                return;
            }
            if (direction == 1)
            {
                if (s_TabSearchState == TabSearchState.Searching || s_TabSearchState == TabSearchState.Found)
                    s_KeyboardControl = s_TabFirst;
                else if (s_TabSearchState == TabSearchState.Past)
                    s_KeyboardControl = s_TabAfter;
                else
                    Debug.Log("Unknown tab search state " + (int)s_TabSearchState);
            }
            else if (direction == -1)
            {
                if (s_TabSearchState == TabSearchState.Searching)
                    s_KeyboardControl = s_TabLast;
                else if (s_TabSearchState == TabSearchState.Found || s_TabSearchState == TabSearchState.Past)
                    s_KeyboardControl = s_TabBefore != 0 ? s_TabBefore : s_TabLast;
                else
                    Debug.Log("Unknown tab search state " + (int)s_TabSearchState);
            }
        }

        // One focusable control handed out during a key-down pass.
        internal static void RecordTabCandidate(int id)
        {
            switch (s_TabSearchState)
            {
            case TabSearchState.Searching:
                if (s_TabFirst == 0)
                    s_TabFirst = id;
                if (id == s_KeyboardControl)
                    s_TabSearchState = TabSearchState.Found;
                else
                    s_TabBefore = id;
                break;
            case TabSearchState.Found:
                s_TabAfter = id;
                s_TabSearchState = TabSearchState.Past;
                break;
            case TabSearchState.Past:
                s_TabLast = id;
                break;
            }
        }

        internal static int Internal_GetKeyboardControl()
        {
            return s_KeyboardControl;
        }

        internal static void Internal_SetKeyboardControl(int id)
        {
            s_KeyboardControl = id;
        }

        // [SECTION] Controls and focus ----------------------------------------------------

        public static int hotControl
        {
            get { return s_HotControl; }
            set { s_HotControl = value; }
        }

        public static bool hasHotControl
        {
            get { return s_HotControl != 0; }
        }

        // Focus-aware state objects hear when their control loses and gains
        // the focus, even when the ID stays the same.
        public static int keyboardControl
        {
            get { return s_KeyboardControl; }
            set
            {
                IKeyboardFocusState old = (IKeyboardFocusState)QueryStateObject(typeof(IKeyboardFocusState),
                                                                              s_KeyboardControl);
                if (old != null)
                    old.OnLostFocus();
                s_KeyboardControl = value;
                SetKeyboardScriptInstanceID(s_InstanceID);
                IKeyboardFocusState now = (IKeyboardFocusState)QueryStateObject(typeof(IKeyboardFocusState), value);
                if (now != null)
                    now.OnFocus();
            }
        }

        public static int GetControlID(FocusType focus)
        {
            return GetControlID(0, focus);
        }

        public static int GetControlID(int hint, FocusType focus)
        {
            return CurrentIDList().GetNext(hint, focus);
        }

        public static int GetControlID(GUIContent contents, FocusType focus)
        {
            return GetControlID(contents.GetHashCode(), focus);
        }

        public static int GetControlID(FocusType focus, Rect position)
        {
            return GetControlID(0, focus, position);
        }

        public static int GetControlID(int hint, FocusType focus, Rect position)
        {
            return CurrentIDList().GetNext(hint, focus, position);
        }

        public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
        {
            return GetControlID(contents.GetHashCode(), focus, position);
        }

        // IDs exist only inside OnGUI, where the engine has handed a list over.
        private static IDList CurrentIDList()
        {
            if (s_CurrentIDList == null)
                throw new ArgumentException("Control IDs can only be asked for inside OnGUI.");
            return s_CurrentIDList;
        }

        public static object GetStateObject(Type t, int controlID)
        {
            return IDList.GetStateObject(t, controlID);
        }

        public static object QueryStateObject(Type t, int controlID)
        {
            return IDList.QueryStateObject(t, controlID);
        }

        internal static void SkipToControlID(int controlID)
        {
            CurrentIDList().SkipToControlID(controlID);
        }

        internal static void SelectIDList(IDList list, int id, bool isWindow, bool clearKeyboardList, bool reset)
        {
            s_CurrentIDList = list;
            GUILayoutUtility.SelectCache(id, isWindow);
            if (reset && list != null)
                IDList.ResetIdx(list, clearKeyboardList);
        }

        internal static void SetPendingControlName(string name)
        {
            IDList.s_PendingName = name;
        }

        internal static void FocusControl(string name)
        {
            NamedControl control;
            if (name != null && IDList.s_NamedControls.TryGetValue(name, out control) &&
                control.id != s_KeyboardControl)
                control.Focus();
        }

        internal static string GetNameOfFocusedControl()
        {
            if (s_KeyboardControl == 0)
                return "";
            foreach (KeyValuePair<string, NamedControl> pair in IDList.s_NamedControls)
            {
                if (pair.Value.id == s_KeyboardControl)
                    return pair.Key;
            }
            return "";
        }

        internal static bool IsKeyboardFocusType(FocusType focus)
        {
            int code = (int)focus;
            return code == 1 || code >= 3;
        }

        internal static bool mouseUsed
        {
            get { return GetMouseUsed(); }
            set { SetMouseUsed(value); }
        }

        internal static int currentInstanceID
        {
            get { return s_InstanceID; }
        }

        // Leaves OnGUI at once; the frame is closed as after a normal return.
        public static void ExitGUI()
        {
            throw new ExitGUIException();
        }

        internal static void CheckOnGUI()
        {
            if (!s_InsideOnGUI)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
        }

        internal static void ClearControlRects()
        {
            s_ControlRects.Clear();
            s_KeyboardScrollView = null;
        }

        internal static GUISkin GetDefaultSkin()
        {
            GUISkin skin = LoadSkin(s_SkinMode);
            if (GUISkin.IsUsable(skin))
                return skin;
            if (!s_FallbackLogged)
            {
                s_FallbackLogged = true;
                Debug.LogWarning("The built-in GUI skin could not be loaded; an unstyled skin is used.");
            }
            if ((object)s_FallbackSkin == null)
                s_FallbackSkin = GUISkin.CreateFallback();
            return s_FallbackSkin;
        }

        internal static GUISkin LoadSkin(int skinNo)
        {
            return Internal_LoadSkin(skinNo) as GUISkin;
        }

        public static Vector2 GUIToScreenPoint(Vector2 guiPoint)
        {
            return GUIClip.Unclip(guiPoint) + s_ScreenPointOffset;
        }

        public static Vector2 ScreenToGUIPoint(Vector2 screenPoint)
        {
            return GUIClip.Clip(screenPoint) - s_ScreenPointOffset;
        }

        // The pivot is taken without the old matrix for rotations and
        // through it for scales.
        public static void RotateAroundPivot(float angle, Vector2 pivotPoint)
        {
            Matrix4x4 old = GUI.matrix;
            GUI.matrix = Matrix4x4.identity;
            Vector2 p = GUIClip.Unclip(pivotPoint);
            Matrix4x4 around = Matrix4x4.TRS(p, Quaternion.Euler(0, 0, angle), Vector3.one) *
                               Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one);
            GUI.matrix = around * old;
        }

        public static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint)
        {
            Matrix4x4 old = GUI.matrix;
            Vector2 p = GUIClip.Unclip(pivotPoint);
            Matrix4x4 around = Matrix4x4.TRS(p, Quaternion.identity, new Vector3(scale.x, scale.y, 1)) *
                               Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one);
            GUI.matrix = around * old;
        }

        // Moves the keyboard focus along the focusable controls of the last
        // key-down pass; with handOver the engine passes it on at the ends.
        internal static void MoveFocus(int fromID, bool forward, bool handOver)
        {
            List<int> list = CurrentIDList().m_KeyboardControls;
            int n = fromID == -1 ? -1 : list.IndexOf(fromID);
            if (n == -1)
                n = forward ? -1 : list.Count;
            n += forward ? 1 : -1;
            if (n >= list.Count)
            {
                if (handOver)
                    SetKeyboardDirection(1);
                else if (list.Count > 0)
                    keyboardControl = list[0];
            }
            else if (n < 0)
            {
                if (handOver)
                    SetKeyboardDirection(-1);
                else if (list.Count > 0)
                    keyboardControl = list[list.Count - 1];
            }
            else
            {
                keyboardControl = list[n];
            }
        }

        public static int HandleTabKey()
        {
            Event evt = Event.current;
            if (evt == null || evt.type != EventType.KeyDown || evt.keyCode != KeyCode.Tab)
                return -1;
            int index = CurrentIDList().m_KeyboardControls.IndexOf(s_KeyboardControl);
            if (index != -1)
                MoveFocus(s_KeyboardControl, !evt.shift, false);
            return index;
        }

        internal static void MoveFocusAndScroll(bool forward)
        {
            int old = s_KeyboardControl;
            MoveFocus(old, forward, true);
            if (old == s_KeyboardControl || s_KeyboardScrollView == null)
                return;
            object rect = s_ControlRects[s_KeyboardControl];
            if (rect != null)
                s_KeyboardScrollView.ScrollTo((Rect)rect);
        }
    }

    // A state object that wants to hear about the keyboard focus.
    internal interface IKeyboardFocusState
    {
        void OnFocus();
        void OnLostFocus();
    }
}
