using System;
using System.Collections.Generic;

namespace OrvexEngine
{
    // Movable, overlapping windows. GUI.Window only records a window; the
    // engine calls BeginWindows before a frame's event reaches the OnGUI
    // methods (it routes input to the window it belongs to) and EndWindows
    // after them (it draws the windows back to front, or lays them out).
    public sealed partial class GUI
    {
        public delegate void WindowFunction(int id);

        // GUI.DragWindow() drags by the whole window.
        static readonly Rect kWholeWindow = new Rect(0, 0, 10000, 10000);

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content)
        {
            return DoWindow(id, clientRect, func, content, skin.window, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), style, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(image), style, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, title, style, true);
        }

        // Right after a drag the dragged rectangle wins once over clientRect
        // and is handed back, so the caller keeps it from then on.
        internal static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title,
            GUIStyle style, bool forceRect)
        {
            GUIUtility.CheckOnGUI();
            GUIWindow win = s_CurrentWindowList.Find(id);
            if (win == null)
            {
                win = new GUIWindow(id);
                s_CurrentWindowList.windows[id] = win;
                s_LayersChanged = true;
            }
            if (!win.moved)
                win.rect = clientRect;
            win.moved = false;
            win.opacity = 1f;
            win.style = style;
            win.title.text = title.text;
            win.title.image = title.image;
            win.title.tooltip = title.tooltip;
            win.func = func;
            win.used = true;
            win.enabled = enabled;
            win.color = color;
            win.backgroundColor = backgroundColor;
            win.contentColor = contentColor;
            win.matrix = matrix;
            win.skin = skin;
            win.forceRect = forceRect;
            return win.rect;
        }

        public static void DragWindow()
        {
            DragWindow(kWholeWindow);
        }

        // position is in the window's coordinates.
        public static void DragWindow(Rect position)
        {
            GUIUtility.CheckOnGUI();
            GUIWindow win = GUIWindow.current;
            if (win == null)
            {
                Debug.LogError("GUI.DragWindow can only be called from inside a window function");
                return;
            }
            int id = GUIUtility.GetControlID(FocusType.Passive);
            GUIWindowDragState state = (GUIWindowDragState)GUIUtility.GetStateObject(typeof(GUIWindowDragState),
                id + 100);
            Event evt = Event.current;
            switch (evt.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(evt.mousePosition) && GUIUtility.hotControl == 0)
                    {
                        GUIUtility.hotControl = id;
                        evt.Use();
                        Vector2 corner = win.matrix.MultiplyPoint(new Vector3(win.rect.x, win.rect.y, 0));
                        state.dragStartPos = GUIClip.GetAbsoluteMousePosition() - corner;
                        state.dragStartRect = win.rect;
                    }
                    break;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl == id)
                    {
                        GUIUtility.hotControl = 0;
                        evt.Use();
                    }
                    break;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                    {
                        Vector2 p = win.matrix.inverse.MultiplyPoint(
                            GUIClip.GetAbsoluteMousePosition() - state.dragStartPos);
                        win.rect = new Rect(p.x, p.y, state.dragStartRect.width, state.dragStartRect.height);
                        win.moved = true;
                        evt.Use();
                    }
                    break;
            }
        }

        public static void BringWindowToFront(int windowID)
        {
            GUIWindow win = s_CurrentWindowList.Get(windowID);
            if (win == null)
                return;
            int front = 0;
            foreach (GUIWindow other in s_CurrentWindowList.windows.Values)
                front = Math.Min(front, other.depth);
            win.depth = front - 1;
            s_LayersChanged = true;
        }

        public static void BringWindowToBack(int windowID)
        {
            GUIWindow win = s_CurrentWindowList.Get(windowID);
            if (win == null)
                return;
            int back = 0;
            foreach (GUIWindow other in s_CurrentWindowList.windows.Values)
                back = Math.Max(back, other.depth);
            win.depth = back + 1;
            s_LayersChanged = true;
        }

        public static void FocusWindow(int windowID)
        {
            GUIUtility.CheckOnGUI();
            s_FocusedWindow = windowID;
        }

        public static void UnfocusWindow()
        {
            GUIUtility.CheckOnGUI();
            s_FocusedWindow = -1;
        }

        // Called by the engine before the OnGUI methods of an event: sends
        // an input event to the one window it belongs to.
        internal static void BeginWindows(int ignored, IDList idList, int ownerID)
        {
            SavedLayoutCache savedLayout = SavedLayoutCache.Save();
            s_CurrentWindowList = GUIWindowList.ForOwner(ownerID);
            Matrix4x4 savedMatrix = matrix;
            try
            {
                GUIWindow target = null;
                Event evt = Event.current;
                switch ((int)evt.type)
                {
                    case (int)EventType.Layout:
                        foreach (GUIWindow win in s_CurrentWindowList.windows.Values)
                            win.used = false;
                        break;
                    case (int)EventType.MouseDown:
                        target = FocusWindowUnderMouse();
                        break;
                    case (int)EventType.MouseUp:
                    case (int)EventType.MouseDrag:
                        target = GUIUtility.hotControl == 0 ? WindowUnderMouse() : FocusedWindow();
                        break;
                    case 9:
                    case 10:
                    case 15:
                        target = WindowUnderMouse();
                        break;
                    case (int)EventType.Repaint:
                        break;
                    default:
                        target = FocusedWindow();
                        break;
                }
                if (target != null)
                {
                    target.LoadGUIState();
                    bool layout = evt.type == EventType.Layout;
                    GUIUtility.SelectIDList(idList, target.id, true, layout, true);
                    try
                    {
                        target.Do();
                    }
                    finally
                    {
                        GUIUtility.SelectIDList(idList, 0, false, false, false);
                    }
                    GUIUtility.SetDidGUIWindowsEatLastEvent(true);
                }
            }
            finally
            {
                matrix = savedMatrix;
                savedLayout.Restore();
            }
        }

        // A press focuses the front window under it and brings it to the
        // front (or unfocuses all when it hits none).
        static GUIWindow FocusWindowUnderMouse()
        {
            s_FocusedWindow = -1;
            List<GUIWindow> sorted = s_CurrentWindowList.Sorted();
            GUIWindow hit = null;
            foreach (GUIWindow win in sorted)
            {
                matrix = win.matrix;
                if (win.rect.Contains(Event.current.mousePosition))
                {
                    s_FocusedWindow = win.id;
                    win.depth = -1;
                    hit = win;
                    break;
                }
            }
            if (hit != null || s_LayersChanged)
            {
                sorted.Sort();
                for (int i = 0; i < sorted.Count; i++)
                    sorted[i].depth = i;
                s_LayersChanged = false;
            }
            return FocusedWindow();
        }

        static GUIWindow WindowUnderMouse()
        {
            foreach (GUIWindow win in s_CurrentWindowList.Sorted())
            {
                matrix = win.matrix;
                if (win.rect.Contains(Event.current.mousePosition))
                    return win;
            }
            return null;
        }

        static GUIWindow FocusedWindow()
        {
            return s_CurrentWindowList.Find(s_FocusedWindow);
        }

        // Called by the engine after the OnGUI methods of an event: draws
        // the windows back to front in a repaint; in a layout pass lays them
        // out and forgets the ones not shown since the last one.
        internal static void EndWindows(IDList idList)
        {
            SavedLayoutCache savedLayout = SavedLayoutCache.Save();
            ResetSettings();
            try
            {
                Event evt = Event.current;
                if (evt.type == EventType.Repaint)
                    RepaintWindows(idList);
                else if (evt.type == EventType.Layout)
                    LayoutWindows(idList);
            }
            finally
            {
                savedLayout.Restore();
            }
        }

        static void RepaintWindows(IDList idList)
        {
            List<GUIWindow> sorted = s_CurrentWindowList.Sorted();
            try
            {
                for (int i = sorted.Count - 1; i >= 0; i--)
                {
                    GUIWindow win = sorted[i];
                    win.LoadGUIState();
                    bool containsMouse = win.rect.Contains(Event.current.mousePosition);
                    if (win.style != GUIStyle.none)
                        win.style.Draw(win.rect, win.title, containsMouse, false, win.id == s_FocusedWindow, false);
                    if (containsMouse)
                        GUIUtility.mouseUsed = true;
                    GUIUtility.SelectIDList(idList, win.id, true, false, true);
                    win.Do();
                }
            }
            finally
            {
                GUIUtility.SelectIDList(idList, 0, false, false, false);
            }
        }

        static void LayoutWindows(IDList idList)
        {
            // A window function that throws leaves the list as it was: only a
            // completed pass may forget windows.
            Dictionary<int, GUIWindow> shown = new Dictionary<int, GUIWindow>();
            try
            {
                foreach (GUIWindow win in s_CurrentWindowList.windows.Values)
                {
                    if (!win.used)
                        continue;
                    GUILayoutOption[] options = win.forceRect
                        ? new GUILayoutOption[]
                        {
                            new GUILayoutOption(GUILayoutOptionKind.fixedWidth, win.rect.width),
                            new GUILayoutOption(GUILayoutOptionKind.fixedHeight, win.rect.height)
                        }
                        : null;
                    GUILayoutUtility.BeginWindowFrame(win.id, win.style, options);
                    win.LoadGUIState();
                    GUIUtility.SelectIDList(idList, win.id, true, true, true);
                    win.Do();
                    GUILayoutUtility.LayoutRoot();
                    shown[win.id] = win;
                }
                s_CurrentWindowList.windows = shown;
            }
            finally
            {
                GUIUtility.SelectIDList(idList, 0, false, false, false);
            }
        }
    }

    // One window of one owner.
    internal sealed class GUIWindow : IComparable
    {
        // The window whose function is running, else null.
        internal static GUIWindow current;

        public GUIStyle style;
        public GUIContent title;
        public GUI.WindowFunction func;
        public GUISkin skin;
        public Rect rect;
        // Smaller is nearer the front.
        public int depth;
        public float opacity;
        public int id;
        public bool used;
        public bool moved;
        public bool forceRect;
        public Color color;
        public Color backgroundColor;
        public Color contentColor;
        public Matrix4x4 matrix;
        public int hint;
        public bool enabled;

        public GUIWindow(int id)
        {
            title = new GUIContent();
            this.id = id;
            hint = ("GUIWindow" + id).GetHashCode();
            depth = GUI.s_CurrentWindowList.windows.Count;
        }

        public void LoadGUIState()
        {
            GUI.color = color;
            GUI.backgroundColor = backgroundColor;
            GUI.contentColor = contentColor;
            GUI.matrix = matrix;
            GUI.skin = skin;
            GUI.enabled = enabled;
        }

        // Runs the window function in the window's clip. The clip is popped
        // and the focus drawing restored also when the function throws.
        public void Do()
        {
            GUIUtility.GetControlID(hint, FocusType.Passive);
            current = this;
            GUIClip.Push(rect);
            GUIStyle.drawFocusedState = GUI.s_FocusedWindow == id;
            try
            {
                func(id);
            }
            finally
            {
                GUIStyle.drawFocusedState = true;
                GUIClip.Pop();
                current = null;
            }
        }

        // Front first.
        public int CompareTo(object other)
        {
            return depth - ((GUIWindow)other).depth;
        }
    }

    // The windows of one owner (a script), by window ID.
    internal sealed class GUIWindowList
    {
        static GUIWindowList s_Default;
        static readonly Dictionary<int, GUIWindowList> s_ByOwner = new Dictionary<int, GUIWindowList>();

        public Dictionary<int, GUIWindow> windows = new Dictionary<int, GUIWindow>();

        // ownerID 0 is the default list.
        internal static GUIWindowList ForOwner(int ownerID)
        {
            if (ownerID == 0)
                return s_Default ?? (s_Default = new GUIWindowList());
            GUIWindowList list;
            if (!s_ByOwner.TryGetValue(ownerID, out list))
            {
                list = new GUIWindowList();
                s_ByOwner[ownerID] = list;
            }
            return list;
        }

        public GUIWindow Get(int id)
        {
            GUIWindow win = Find(id);
            if (win == null)
                Debug.LogError("No GUI window with ID " + id);
            return win;
        }

        public GUIWindow Find(int id)
        {
            GUIWindow win;
            return windows.TryGetValue(id, out win) ? win : null;
        }

        public List<GUIWindow> Sorted()
        {
            List<GUIWindow> sorted = new List<GUIWindow>(windows.Values);
            sorted.Sort();
            return sorted;
        }
    }

    // The three references of the current layout cache, which the window
    // passes repoint while they run a window's function.
    internal struct SavedLayoutCache
    {
        GUILayoutGroup topLevel;
        Stack<GUILayoutGroup> layoutGroups;
        GUILayoutGroup windows;

        internal static SavedLayoutCache Save()
        {
            GUILayoutCache current = GUILayoutUtility.current;
            SavedLayoutCache saved;
            saved.topLevel = current.topLevel;
            saved.layoutGroups = current.layoutGroups;
            saved.windows = current.windows;
            return saved;
        }

        internal void Restore()
        {
            GUILayoutCache current = GUILayoutUtility.current;
            current.topLevel = topLevel;
            current.layoutGroups = layoutGroups;
            current.windows = windows;
        }
    }

    // Where a window drag began, kept per window across events.
    internal sealed class GUIWindowDragState
    {
        public Vector2 dragStartPos;
        public Rect dragStartRect;
    }
}
