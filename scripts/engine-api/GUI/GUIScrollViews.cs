using System.Collections.Generic;

namespace OrvexEngine
{
    // Groups (a clip with local coordinates and an optional background) and
    // scroll views (groups whose contents may exceed them).
    public sealed partial class GUI
    {
        // The wheel moves a scroll view by this many units per wheel step.
        const float kScrollWheelSpeed = 20f;

        public static void BeginGroup(Rect position)
        {
            BeginGroup(position, GUIContent.none, GUIStyle.none);
        }

        public static void BeginGroup(Rect position, string text)
        {
            BeginGroup(position, GUIContent.Temp(text), GUIStyle.none);
        }

        public static void BeginGroup(Rect position, Texture image)
        {
            BeginGroup(position, GUIContent.Temp(image), GUIStyle.none);
        }

        public static void BeginGroup(Rect position, GUIContent content)
        {
            BeginGroup(position, content, GUIStyle.none);
        }

        public static void BeginGroup(Rect position, GUIStyle style)
        {
            BeginGroup(position, GUIContent.none, style);
        }

        public static void BeginGroup(Rect position, string text, GUIStyle style)
        {
            BeginGroup(position, GUIContent.Temp(text), style);
        }

        public static void BeginGroup(Rect position, Texture image, GUIStyle style)
        {
            BeginGroup(position, GUIContent.Temp(image), style);
        }

        public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_BeginGroupHint, FocusType.Passive);
            if (content != GUIContent.none || style != GUIStyle.none)
            {
                Event evt = Event.current;
                if (evt.type == EventType.Repaint)
                    style.Draw(position, content, id);
                else if (position.Contains(evt.mousePosition))
                    GUIUtility.mouseUsed = true;
            }
            GUIClip.Push(position);
        }

        public static void EndGroup()
        {
            GUIClip.Pop();
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, skin.horizontalScrollbar,
                skin.verticalScrollbar, skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
            bool alwaysShowHorizontal, bool alwaysShowVertical)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                skin.horizontalScrollbar, skin.verticalScrollbar, skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
            GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar,
                verticalScrollbar, skin.scrollView);
        }

        // No background: the view draws none.
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
            bool alwaysShowHorizontal, bool alwaysShowVertical, GUIStyle horizontalScrollbar,
            GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                horizontalScrollbar, verticalScrollbar, null);
        }

        // A null background means none.
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
            bool alwaysShowHorizontal, bool alwaysShowVertical, GUIStyle horizontalScrollbar,
            GUIStyle verticalScrollbar, GUIStyle background)
        {
            GUIUtility.CheckOnGUI();
            if (background == null)
                background = GUIStyle.none;
            int id = GUIUtility.GetControlID(s_ScrollviewHint, FocusType.Passive);
            ScrollViewState state = (ScrollViewState)GUIUtility.GetStateObject(typeof(ScrollViewState), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.visibleRect = new Rect(viewRect.x, viewRect.y,
                position.width - (verticalScrollbar.fixedWidth + verticalScrollbar.margin.left),
                position.height - (horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top));
            s_ScrollViewStates.Push(state);

            Rect clip = position;
            Event evt = Event.current;
            switch (evt.type)
            {
                case EventType.Layout:
                    // What the two scrollbars ask for in the other events, so
                    // that the IDs after the view stay the same.
                    SkipScrollbarIDs();
                    SkipScrollbarIDs();
                    break;
                case EventType.Used:
                    break;
                default:
                    bool needH = alwaysShowHorizontal;
                    bool needV = alwaysShowVertical;
                    if (needH || viewRect.width > clip.width)
                    {
                        clip.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                        needH = true;
                    }
                    if (needV || viewRect.height > clip.height)
                    {
                        clip.width -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                        needV = true;
                        if (!needH && viewRect.width > clip.width)
                        {
                            clip.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                            needH = true;
                        }
                    }
                    if (evt.type == EventType.Repaint && background != GUIStyle.none)
                        background.Draw(position, position.Contains(evt.mousePosition), false, needH && needV,
                            false);
                    if (needH && horizontalScrollbar != GUIStyle.none)
                        scrollPosition.x = HorizontalScrollbar(
                            new Rect(position.x, position.y + position.height - horizontalScrollbar.fixedHeight,
                                clip.width, horizontalScrollbar.fixedHeight),
                            scrollPosition.x, clip.width, 0f, viewRect.width, horizontalScrollbar);
                    else
                    {
                        SkipScrollbarIDs();
                        scrollPosition.x = 0f;
                    }
                    if (needV && verticalScrollbar != GUIStyle.none)
                        scrollPosition.y = VerticalScrollbar(
                            new Rect(clip.x + clip.width + verticalScrollbar.margin.left, clip.y,
                                verticalScrollbar.fixedWidth, clip.height),
                            scrollPosition.y, clip.height, 0f, viewRect.height, verticalScrollbar);
                    else
                    {
                        SkipScrollbarIDs();
                        scrollPosition.y = 0f;
                    }
                    break;
            }
            GUIClip.Push(clip, new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x),
                Mathf.Round(-scrollPosition.y - viewRect.y)));
            return scrollPosition;
        }

        static void SkipScrollbarIDs()
        {
            GUIUtility.GetControlID(s_SliderHint, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHint, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHint, FocusType.Passive);
        }

        public static void EndScrollView()
        {
            EndScrollView(true);
        }

        // A wheel turn over the view is applied in the view's next
        // GUI.BeginScrollView, not this one.
        public static void EndScrollView(bool handleScrollWheel)
        {
            ScrollViewState state = s_ScrollViewStates.Peek();
            GUIUtility.CheckOnGUI();
            Event evt = Event.current;
            GUIClip.Pop(evt, (int)evt.type);
            s_ScrollViewStates.Pop();
            if (handleScrollWheel && evt.type == EventType.ScrollWheel && state.position.Contains(evt.mousePosition))
            {
                state.scrollPosition = state.scrollPosition + evt.delta * kScrollWheelSpeed;
                state.apply = true;
                evt.Use();
            }
        }

        internal static ScrollViewState GetTopScrollView()
        {
            return s_ScrollViewStates.Count != 0 ? s_ScrollViewStates.Peek() : null;
        }

        // Brings position (in the current clip's coordinates) into view in
        // the innermost scroll view.
        public static void ScrollTo(Rect position)
        {
            GetTopScrollView().ScrollTo(GUIClip.Unclip(position));
        }
    }
}
