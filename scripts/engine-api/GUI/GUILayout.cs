using System;

namespace OrvexEngine
{
    // The controls that take no rectangle: each asks the automatic layout for
    // one sized for its content and style, then runs the GUI control in it.
    public sealed partial class GUILayout
    {
        // Measures a slider's height with the slider style's text metrics.
        private const string kSliderSampleText = "mmmmm";

        public static GUILayoutOption Width(float width)
        {
            return new GUILayoutOption(GUILayoutOptionKind.fixedWidth, width);
        }

        public static GUILayoutOption Height(float height)
        {
            return new GUILayoutOption(GUILayoutOptionKind.fixedHeight, height);
        }

        public static GUILayoutOption MaxWidth(float maxWidth)
        {
            return new GUILayoutOption(GUILayoutOptionKind.maxWidth, maxWidth);
        }

        public static GUILayoutOption ExpandWidth(bool expand)
        {
            return new GUILayoutOption(GUILayoutOptionKind.stretchWidth, expand ? 1 : 0);
        }

        public static GUILayoutOption ExpandHeight(bool expand)
        {
            return new GUILayoutOption(GUILayoutOptionKind.stretchHeight, expand ? 1 : 0);
        }

        public static void Label(string text, params GUILayoutOption[] options)
        {
            DoLabel(GUIContent.Temp(text), GUI.skin.label, options);
        }

        internal static void DoLabel(GUIContent content, GUIStyle style, GUILayoutOption[] options)
        {
            GUI.Label(GUILayoutUtility.GetRect(content, style, options), content, style);
        }

        public static bool Button(string text, params GUILayoutOption[] options)
        {
            return DoButton(GUIContent.Temp(text), GUI.skin.button, options);
        }

        public static bool Button(GUIContent content, params GUILayoutOption[] options)
        {
            return DoButton(content, GUI.skin.button, options);
        }

        public static bool Button(string text, GUIStyle style, params GUILayoutOption[] options)
        {
            return DoButton(GUIContent.Temp(text), style, options);
        }

        internal static bool DoButton(GUIContent content, GUIStyle style, GUILayoutOption[] options)
        {
            return GUI.Button(GUILayoutUtility.GetRect(content, style, options), content, style);
        }

        public static string TextField(string text, params GUILayoutOption[] options)
        {
            return DoTextField(text, -1, false, GUI.skin.textField, options);
        }

        // The size is measured with the text being composed by an input
        // method included, the field edits the text without it.
        internal static string DoTextField(string text, int maxLength, bool multiline, GUIStyle style,
            GUILayoutOption[] options)
        {
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            bool focused = id == GUIUtility.keyboardControl;
            GUIContent content = GUIContent.Temp(focused ? text + Input.compositionString : text);
            Rect rect = GUILayoutUtility.GetRect(content, style, options);
            if (focused)
                content = GUIContent.Temp(text);
            GUI.DoTextField(rect, id, content, multiline, maxLength, style);
            return content.text;
        }

        public static bool Toggle(bool value, GUIContent content, params GUILayoutOption[] options)
        {
            return DoToggle(value, content, GUI.skin.toggle, options);
        }

        internal static bool DoToggle(bool value, GUIContent content, GUIStyle style, GUILayoutOption[] options)
        {
            return GUI.Toggle(GUILayoutUtility.GetRect(content, style, options), value, content, style);
        }

        public static float HorizontalSlider(float value, float leftValue, float rightValue,
            params GUILayoutOption[] options)
        {
            return DoHorizontalSlider(value, leftValue, rightValue, GUI.skin.horizontalSlider,
                GUI.skin.horizontalSliderThumb, options);
        }

        internal static float DoHorizontalSlider(float value, float leftValue, float rightValue, GUIStyle slider,
            GUIStyle thumb, GUILayoutOption[] options)
        {
            Rect rect = GUILayoutUtility.GetRect(GUIContent.Temp(kSliderSampleText), slider, options);
            return GUI.HorizontalSlider(rect, value, leftValue, rightValue, slider, thumb);
        }

        public static void Space(float pixels)
        {
            if (GUILayoutUtility.current.topLevel.isVertical)
                GUILayoutUtility.GetRect(0, pixels, GUILayoutUtility.spaceStyle, new GUILayoutOption[] { Height(pixels) });
            else
                GUILayoutUtility.GetRect(pixels, 0, GUILayoutUtility.spaceStyle, new GUILayoutOption[] { Width(pixels) });
        }

        // A flexible space outweighs every other stretching control.
        public static void FlexibleSpace()
        {
            GUILayoutOption option = GUILayoutUtility.current.topLevel.isVertical ? ExpandHeight(true) : ExpandWidth(true);
            option.value = 10000;
            GUILayoutUtility.GetRect(0, 0, GUILayoutUtility.spaceStyle, new GUILayoutOption[] { option });
        }

        public static void BeginHorizontal(params GUILayoutOption[] options)
        {
            BeginHorizontal(GUIContent.none, GUIStyle.none, options);
        }

        public static void BeginHorizontal(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
        {
            BeginGroup(false, content, style, options);
        }

        public static void EndHorizontal()
        {
            GUILayoutUtility.EndLayoutGroup();
        }

        public static void BeginVertical(params GUILayoutOption[] options)
        {
            BeginVertical(GUIContent.none, GUIStyle.none, options);
        }

        public static void BeginVertical(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
        {
            BeginGroup(true, content, style, options);
        }

        public static void EndVertical()
        {
            GUILayoutUtility.EndLayoutGroup();
        }

        private static void BeginGroup(bool vertical, GUIContent content, GUIStyle style, GUILayoutOption[] options)
        {
            GUILayoutGroup group = GUILayoutUtility.BeginLayoutGroup(style, options, typeof(GUILayoutGroup));
            group.isVertical = vertical;
            if (style != GUIStyle.none)
                GUI.Box(group.rect, content, style);
        }

        public static void BeginArea(Rect screenRect)
        {
            BeginArea(screenRect, GUIContent.none, GUIStyle.none);
        }

        // An area is a free group of the given size at the given place; the
        // controls inside are laid out in its coordinates.
        public static void BeginArea(Rect screenRect, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            GUILayoutGroup group = GUILayoutUtility.BeginLayoutArea(style, typeof(GUILayoutGroup));
            if (Event.current.type == EventType.Layout)
            {
                group.resetCoords = true;
                group.minWidth = group.maxWidth = screenRect.width;
                group.minHeight = group.maxHeight = screenRect.height;
                group.rect = Rect.MinMaxRect(screenRect.xMin, screenRect.yMin, group.rect.xMax, group.rect.yMax);
            }
            GUI.BeginGroup(group.rect, content, style);
        }

        public static void EndArea()
        {
            GUIUtility.CheckOnGUI();
            if (Event.current.type == EventType.Used)
                return;
            GUILayoutUtility.current.layoutGroups.Pop();
            GUILayoutUtility.current.topLevel = GUILayoutUtility.current.layoutGroups.Peek();
            GUI.EndGroup();
        }
    }
}
