namespace OrvexEngine
{
    // The selection controls: a toggle flips a value on a click; a toolbar
    // and a selection grid are rows of buttons of which one is selected.
    public sealed partial class GUI
    {
        // Segment styles of a toolbar: the style's name with these endings.
        const string kToolbarFirstSuffix = "left";
        const string kToolbarMiddleSuffix = "mid";
        const string kToolbarLastSuffix = "right";

        public static bool Toggle(Rect position, bool value, string text)
        {
            return Toggle(position, value, GUIContent.Temp(text), skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, Texture image)
        {
            return Toggle(position, value, GUIContent.Temp(image), skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, GUIContent content)
        {
            return Toggle(position, value, content, skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, string text, GUIStyle style)
        {
            return Toggle(position, value, GUIContent.Temp(text), style);
        }

        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style)
        {
            return Toggle(position, value, GUIContent.Temp(image), style);
        }

        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            return DoToggle(position, GUIUtility.GetControlID(s_ToggleHint, FocusType.Native, position), value,
                content, style);
        }

        internal static bool DoToggle(Rect position, int id, bool value, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            Event evt = Event.current;
            EventType type = evt.GetTypeForControl(id);
            if (type == EventType.Repaint)
                style.Draw(position, content, id, value);
            else if (TrackPress(evt, type, id, position))
            {
                changed = true;
                return !value;
            }
            return value;
        }

        public static int Toolbar(Rect position, int selected, string[] texts)
        {
            return Toolbar(position, selected, GUIContent.Temp(texts), skin.button);
        }

        public static int Toolbar(Rect position, int selected, Texture[] images)
        {
            return Toolbar(position, selected, GUIContent.Temp(images), skin.button);
        }

        public static int Toolbar(Rect position, int selected, GUIContent[] contents)
        {
            return Toolbar(position, selected, contents, skin.button);
        }

        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style)
        {
            return Toolbar(position, selected, GUIContent.Temp(texts), style);
        }

        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style)
        {
            return Toolbar(position, selected, GUIContent.Temp(images), style);
        }

        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle first, middle, last;
            FindStyles(ref style, out first, out middle, out last, kToolbarFirstSuffix, kToolbarMiddleSuffix,
                kToolbarLastSuffix);
            return DoButtonGrid(position, selected, contents, contents.Length, style, first, middle, last);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null);
        }

        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null);
        }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount)
        {
            return SelectionGrid(position, selected, contents, xCount, null);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style);
        }

        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style);
        }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount,
            GUIStyle style)
        {
            if (style == null)
                style = skin.button;
            return DoButtonGrid(position, selected, contents, xCount, style, style, style, style);
        }

        // The styles of a row's first, middle and last cells: the skin's
        // styles named after the given one with the suffixes, falling back to
        // the middle one and that to the style itself.
        internal static void FindStyles(ref GUIStyle style, out GUIStyle first, out GUIStyle middle,
            out GUIStyle last, string firstSuffix, string middleSuffix, string lastSuffix)
        {
            if (style == null)
                style = skin.button;
            string baseName = style.name;
            middle = skin.FindStyle(baseName + middleSuffix) ?? style;
            first = skin.FindStyle(baseName + firstSuffix) ?? middle;
            last = skin.FindStyle(baseName + lastSuffix) ?? middle;
        }

        internal static int CalcTotalHorizSpacing(int xCount, GUIStyle style, GUIStyle first, GUIStyle middle,
            GUIStyle last)
        {
            if (xCount < 2)
                return 0;
            if (xCount == 2)
                return Mathf.Max(first.margin.right, last.margin.left);
            int inner = Mathf.Max(middle.margin.left, middle.margin.right);
            return Mathf.Max(first.margin.right, middle.margin.left) + Mathf.Max(middle.margin.right, last.margin.left)
                + inner * (xCount - 3);
        }

        internal static int DoButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount,
            GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            GUIUtility.CheckOnGUI();
            int count = contents.Length;
            if (count == 0)
                return selected;
            if (xCount <= 0)
            {
                Debug.LogError("GUI.SelectionGrid: xCount must be at least 1");
                return selected;
            }
            int id = GUIUtility.GetControlID(s_ButtonGridHint, FocusType.Native, position);
            int rows = count / xCount + (count % xCount != 0 ? 1 : 0);
            float horizontalSpacing = CalcTotalHorizSpacing(xCount, style, first, middle, last);
            float verticalSpacing = Mathf.Max(style.margin.top, style.margin.bottom) * (rows - 1);
            float elemWidth = (position.width - horizontalSpacing) / xCount;
            float elemHeight = (position.height - verticalSpacing) / rows;
            if (style.fixedWidth != 0f)
                elemWidth = style.fixedWidth;
            if (style.fixedHeight != 0f)
                elemHeight = style.fixedHeight;

            Event evt = Event.current;
            EventType type = evt.GetTypeForControl(id);
            switch (type)
            {
                // A press anywhere inside picks a cell: the nearest when it
                // falls on a margin.
                case EventType.MouseDown:
                case EventType.MouseDrag:
                    TrackPress(evt, type, id, position);
                    return selected;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return selected;
                    GUIUtility.hotControl = 0;
                    evt.Use();
                    Rect[] cells = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, first,
                        middle, last, false);
                    changed = true;
                    return GetButtonGridMouseSelection(cells, evt.mousePosition, true);
                case EventType.Repaint:
                    DrawButtonGrid(position, selected, contents, id, xCount, elemWidth, elemHeight, style, first,
                        middle, last);
                    return selected;
                default:
                    return selected;
            }
        }

        // Draws in the grid's own clip; the selected cell goes last, on top.
        static void DrawButtonGrid(Rect position, int selected, GUIContent[] contents, int id, int xCount,
            float elemWidth, float elemHeight, GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            int count = contents.Length;
            GUIClip.Push(position);
            try
            {
                Rect local = new Rect(0, 0, position.width, position.height);
                Rect[] rects = CalcMouseRects(local, count, xCount, elemWidth, elemHeight, style, first, middle, last,
                    false);
                Vector2 mouse = Event.current.mousePosition;
                int hot = GUIUtility.hotControl;
                bool isHot = hot == id;
                int hoverIndex = GetButtonGridMouseSelection(rects, mouse, isHot);
                GUIUtility.mouseUsed = GUIUtility.mouseUsed || local.Contains(mouse);
                bool hoverAllowed = (GUIClip.enabled || isHot) && (isHot || hot == 0);
                bool isActive = isHot && enabled;
                GUIStyle selectedStyle = null;
                for (int i = 0; i < count; i++)
                {
                    GUIStyle cellStyle = CellStyle(i, count, style, first, middle, last);
                    if (i == selected)
                    {
                        selectedStyle = cellStyle;
                        continue;
                    }
                    cellStyle.Draw(rects[i], contents[i], i == hoverIndex && hoverAllowed, isActive, false, false);
                }
                if (selected >= 0 && selected < count)
                {
                    bool selectedActive = isHot || (selected == hoverIndex && hot == 0);
                    selectedStyle.Draw(rects[selected], contents[selected], selected == hoverIndex && hoverAllowed,
                        selectedActive, true, false);
                }
            }
            finally
            {
                GUIClip.Pop();
            }
        }

        static GUIStyle CellStyle(int index, int count, GUIStyle style, GUIStyle first, GUIStyle middle,
            GUIStyle last)
        {
            if (count == 1)
                return style;
            if (index == count - 1)
                return last;
            return index == 0 ? first : middle;
        }

        internal static Rect[] CalcMouseRects(Rect position, int count, int xCount, float elemWidth,
            float elemHeight, GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last, bool addBorders)
        {
            Rect[] rects = new Rect[count];
            float x = position.xMin;
            float y = position.yMin;
            int column = 0;
            GUIStyle current = count > 1 ? first : style;
            for (int i = 0; i < count; i++)
            {
                Rect r = new Rect(x, y, elemWidth, elemHeight);
                if (addBorders)
                    r = current.margin.Add(r);
                float left = Mathf.Round(r.x);
                r.width = Mathf.Round(r.x + r.width) - left;
                r.x = left;
                rects[i] = r;
                GUIStyle next = i == count - 2 ? last : middle;
                x += elemWidth + Mathf.Max(current.margin.right, next.margin.left);
                if (++column >= xCount)
                {
                    column = 0;
                    y += elemHeight + Mathf.Max(style.margin.top, style.margin.bottom);
                    x = position.xMin;
                }
            }
            return rects;
        }

        // The cell under p; with findNearest the cell nearest to it, so that a
        // press in the margin between two cells still picks one. Ties keep the
        // earlier cell.
        internal static int GetButtonGridMouseSelection(Rect[] rects, Vector2 p, bool findNearest)
        {
            for (int i = 0; i < rects.Length; i++)
                if (rects[i].Contains(p))
                    return i;
            if (!findNearest)
                return -1;
            float best = 10000000f;
            int nearest = -1;
            for (int i = 0; i < rects.Length; i++)
            {
                Rect r = rects[i];
                Vector2 q = new Vector2(Mathf.Clamp(p.x, r.xMin, r.xMax), Mathf.Clamp(p.y, r.yMin, r.yMax));
                float distance = (p - q).sqrMagnitude;
                if (distance < best)
                {
                    best = distance;
                    nearest = i;
                }
            }
            return nearest;
        }
    }
}
