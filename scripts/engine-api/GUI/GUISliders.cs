namespace OrvexEngine
{
    // Sliders, and scrollbars: sliders with a visible-size thumb and two arrow
    // buttons that step the value while held.
    public sealed partial class GUI
    {
        const double kArrowFirstDelayMs = 250;
        const double kArrowRepeatDelayMs = 30;

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, skin.horizontalSlider,
                skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue,
            GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0f, leftValue, rightValue, slider, thumb, true,
                GUIUtility.GetControlID(s_SliderHint, FocusType.Native, position));
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, skin.verticalSlider,
                skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue,
            GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0f, topValue, bottomValue, slider, thumb, false,
                GUIUtility.GetControlID(s_SliderHint, FocusType.Native, position));
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
            GUIStyle thumb, bool horiz, int id)
        {
            GUIUtility.CheckOnGUI();
            return new SliderHandler(position, value, size, start, end, slider, thumb, horiz, id).Handle();
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
            float rightValue)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, leftValue, rightValue, s.horizontalScrollbar,
                s.horizontalScrollbarThumb, s.horizontalScrollbarLeftButton, s.horizontalScrollbarRightButton, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
            float rightValue, GUIStyle style)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, leftValue, rightValue, style,
                s.GetStyle(style.name + GUISkin.kThumbSuffix), s.GetStyle(style.name + GUISkin.kLeftButtonSuffix),
                s.GetStyle(style.name + GUISkin.kRightButtonSuffix), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue,
            float bottomValue)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, topValue, bottomValue, s.verticalScrollbar,
                s.verticalScrollbarThumb, s.verticalScrollbarUpButton, s.verticalScrollbarDownButton, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue,
            float bottomValue, GUIStyle style)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, topValue, bottomValue, style,
                s.GetStyle(style.name + GUISkin.kThumbSuffix), s.GetStyle(style.name + GUISkin.kUpButtonSuffix),
                s.GetStyle(style.name + GUISkin.kDownButtonSuffix), false);
        }

        internal static float Scroller(Rect position, float value, float size, float leftValue, float rightValue,
            GUIStyle slider, GUIStyle thumb, GUIStyle leftButton, GUIStyle rightButton, bool horiz)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_SliderHint, FocusType.Passive, position);
            Rect track, minButton, maxButton;
            if (horiz)
            {
                track = new Rect(position.x + leftButton.fixedWidth, position.y,
                    position.width - leftButton.fixedWidth - rightButton.fixedWidth, position.height);
                minButton = new Rect(position.x, position.y, leftButton.fixedWidth, position.height);
                maxButton = new Rect(position.x + position.width - rightButton.fixedWidth, position.y,
                    rightButton.fixedWidth, position.height);
            }
            else
            {
                track = new Rect(position.x, position.y + leftButton.fixedHeight, position.width,
                    position.height - leftButton.fixedHeight - rightButton.fixedHeight);
                minButton = new Rect(position.x, position.y, position.width, leftButton.fixedHeight);
                maxButton = new Rect(position.x, position.y + position.height - rightButton.fixedHeight,
                    position.width, rightButton.fixedHeight);
            }
            value = Slider(track, value, size, leftValue, rightValue, slider, thumb, horiz, id);
            bool wasRelease = Event.current.type == EventType.MouseUp;
            float direction = leftValue < rightValue ? 1f : -1f;
            if (ScrollerRepeatButton(id, minButton, leftButton))
                value -= scrollStepSize * direction;
            if (ScrollerRepeatButton(id, maxButton, rightButton))
                value += scrollStepSize * direction;
            if (wasRelease && Event.current.type == EventType.Used)
                s_ScrollControlID = 0;
            if (leftValue < rightValue)
                return Mathf.Clamp(value, leftValue, rightValue - size);
            return Mathf.Clamp(value, rightValue, leftValue - size);
        }

        // An arrow: steps at once, then after 250 ms, then every 30 ms, each
        // step in a repaint while it is held.
        internal static bool ScrollerRepeatButton(int scrollerID, Rect rect, GUIStyle style)
        {
            if (!DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive))
                return false;
            bool result = false;
            bool first = s_ScrollControlID != scrollerID;
            s_ScrollControlID = scrollerID;
            double now = GUIRepeatClock.NowMilliseconds;
            if (first)
            {
                changed = true;
                result = true;
                nextScrollStepTime = now + kArrowFirstDelayMs;
            }
            else if (now >= nextScrollStepTime)
            {
                changed = true;
                result = true;
                nextScrollStepTime = now + kArrowRepeatDelayMs;
            }
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
            return result;
        }
    }
}
