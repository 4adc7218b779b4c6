using System;
using System.Collections.Generic;

namespace OrvexEngine
{
    // The automatic layout behind GUILayout: in the Layout event every request
    // records an entry in a tree of groups; after OnGUI the tree is measured
    // and placed; later events of the frame make the same requests in the same
    // order and get the rectangles back. One tree per script and per window.
    public sealed partial class GUILayoutUtility
    {
        private static readonly Dictionary<int, GUILayoutCache> s_StoredLayouts = new Dictionary<int, GUILayoutCache>();
        private static readonly Dictionary<int, GUILayoutCache> s_StoredWindows = new Dictionary<int, GUILayoutCache>();
        internal static GUILayoutCache current = new GUILayoutCache();
        private static readonly Rect kDummyRect = new Rect(0, 0, 1, 1);
        private static GUIStyle s_SpaceStyle;

        internal static GUILayoutCache SelectCache(int id, bool isWindow)
        {
            Dictionary<int, GUILayoutCache> table = isWindow ? s_StoredWindows : s_StoredLayouts;
            GUILayoutCache cache;
            if (!table.TryGetValue(id, out cache))
            {
                cache = new GUILayoutCache();
                table[id] = cache;
            }
            current.topLevel = cache.topLevel;
            current.layoutGroups = cache.layoutGroups;
            current.windows = cache.windows;
            return cache;
        }

        internal static void BeginFrame(int instanceID)
        {
            GUILayoutCache cache = SelectCache(instanceID, false);
            if (Event.current.type == EventType.Layout)
                StartTree(cache);
        }

        internal static void BeginWindowFrame(int windowID, GUIStyle style, GUILayoutOption[] options)
        {
            GUILayoutCache cache = SelectCache(windowID, true);
            if (Event.current.type != EventType.Layout)
                return;
            StartTree(cache);
            current.topLevel.style = style;
            current.topLevel.windowID = windowID;
            if (options != null)
                current.topLevel.ApplyOptions(options);
        }

        private static void StartTree(GUILayoutCache cache)
        {
            cache.topLevel = new GUILayoutGroup();
            cache.layoutGroups.Clear();
            cache.layoutGroups.Push(cache.topLevel);
            cache.windows = new GUILayoutGroup();
            current.topLevel = cache.topLevel;
            current.layoutGroups = cache.layoutGroups;
            current.windows = cache.windows;
        }

        internal static void RunLayout()
        {
            if (Event.current.type == EventType.Layout)
                LayoutRoot();
        }

        internal static void LayoutRoot()
        {
            GUILayoutGroup root = current.topLevel;
            if (root.windowID == -1)
            {
                root.ComputeWidth();
                root.PlaceHorizontal(0, Mathf.Min(Screen.width, root.maxWidth));
                root.ComputeHeight();
                root.PlaceVertical(0, Mathf.Min(Screen.height, root.maxHeight));
            }
            else
            {
                LayoutOneGroup(root);
            }
            LayoutWindowGroups(current.windows);
        }

        internal static void LayoutWindowGroups(GUILayoutGroup root)
        {
            foreach (GUILayoutEntry entry in root.entries)
                LayoutOneGroup((GUILayoutGroup)entry);
            root.RewindCursor();
        }

        // A free group (an area or a window) keeps its position; its size is
        // what it measures, clamped into the limits its opener gave it.
        internal static void LayoutOneGroup(GUILayoutGroup g)
        {
            float minWidth = g.minWidth, maxWidth = g.maxWidth;
            g.ComputeWidth();
            g.PlaceHorizontal(g.rect.x, Mathf.Clamp(g.maxWidth, minWidth, maxWidth));
            float minHeight = g.minHeight, maxHeight = g.maxHeight;
            g.ComputeHeight();
            g.PlaceVertical(g.rect.y, Mathf.Clamp(g.maxHeight, minHeight, maxHeight));
        }

        internal static GUILayoutGroup CreateGroup(Type t)
        {
            if (t != typeof(GUILayoutGroup) && (t == null || !t.IsSubclassOf(typeof(GUILayoutGroup))))
                throw new ArgumentException("A layout group must be a GUILayoutGroup or derive from it");
            return (GUILayoutGroup)Activator.CreateInstance(t);
        }

        internal static GUILayoutGroup BeginLayoutGroup(GUIStyle style, GUILayoutOption[] options, Type t)
        {
            GUILayoutGroup g = OpenGroup(current.topLevel, style, options, t);
            current.layoutGroups.Push(g);
            current.topLevel = g;
            return g;
        }

        internal static void EndLayoutGroup()
        {
            current.layoutGroups.Pop();
            current.topLevel = current.layoutGroups.Peek();
        }

        internal static GUILayoutGroup BeginLayoutArea(GUIStyle style, Type t)
        {
            GUILayoutGroup g = OpenGroup(current.windows, style, null, t);
            current.layoutGroups.Push(g);
            current.topLevel = g;
            return g;
        }

        // Builds the group in Layout and Used events; replays it in the others.
        private static GUILayoutGroup OpenGroup(GUILayoutGroup parent, GUIStyle style, GUILayoutOption[] options, Type t)
        {
            EventType type = Event.current.type;
            GUILayoutGroup g;
            if (type == EventType.Layout || type == EventType.Used)
            {
                g = CreateGroup(t);
                g.style = style;
                if (options != null)
                    g.ApplyOptions(options);
                parent.AddEntry(g);
            }
            else
            {
                g = parent.NextEntry() as GUILayoutGroup;
                if (g == null)
                    throw new ArgumentException("A layout group met a control in its place when doing " + type +
                        ": OnGUI asked for other controls than in its layout pass");
                g.RewindCursor();
            }
            return g;
        }

        public static Rect GetRect(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            // The entry would take none for a null style; measuring must too,
            // or the layout pass stops short and the repaint pass disagrees.
            if (style == null)
                style = GUIStyle.none;
            EventType type = Event.current.type;
            if (type == EventType.Layout)
            {
                if (style.heightDependsOnWidth)
                {
                    current.topLevel.AddEntry(new GUIWordWrapEntry(style, content, options));
                }
                else
                {
                    Vector2 size = style.CalcSize(content);
                    current.topLevel.AddEntry(new GUILayoutEntry(size.x, size.x, size.y, size.y, style, options));
                }
                return kDummyRect;
            }
            if (type == EventType.Used)
                return kDummyRect;
            return current.topLevel.NextEntry().rect;
        }

        public static Rect GetRect(float width, float height, GUIStyle style, params GUILayoutOption[] options)
        {
            return ReserveRect(width, width, height, height, style, options);
        }

        internal static Rect ReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
            GUIStyle style, GUILayoutOption[] options)
        {
            EventType type = Event.current.type;
            if (type == EventType.Layout)
            {
                current.topLevel.AddEntry(new GUILayoutEntry(minWidth, maxWidth, minHeight, maxHeight, style, options));
                return kDummyRect;
            }
            if (type == EventType.Used)
                return kDummyRect;
            return current.topLevel.NextEntry().rect;
        }

        internal static GUIStyle spaceStyle
        {
            get
            {
                if (s_SpaceStyle == null)
                {
                    s_SpaceStyle = new GUIStyle();
                    s_SpaceStyle.stretchWidth = false;
                }
                return s_SpaceStyle;
            }
        }

        // The engine calls this after every level load: the caches of the
        // scripts and windows that went with the old level are dropped.
        internal static void ClearCachedLayouts()
        {
            s_StoredLayouts.Clear();
            s_StoredWindows.Clear();
        }
    }
}
