namespace OrvexEngine
{
    // The pressable controls: they take the hot control on a press inside
    // their rectangle (right and bottom edges outside), keep it while the
    // pointer moves and free it on the release.
    public sealed partial class GUI
    {
        public static bool Button(Rect position, string text)
        {
            return Button(position, GUIContent.Temp(text), skin.button);
        }

        public static bool Button(Rect position, Texture image)
        {
            return Button(position, GUIContent.Temp(image), skin.button);
        }

        public static bool Button(Rect position, GUIContent content)
        {
            return Button(position, content, skin.button);
        }

        public static bool Button(Rect position, string text, GUIStyle style)
        {
            return Button(position, GUIContent.Temp(text), style);
        }

        public static bool Button(Rect position, Texture image, GUIStyle style)
        {
            return Button(position, GUIContent.Temp(image), style);
        }

        // True once: on the release over the button that the press started on.
        public static bool Button(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_ButtonHint, FocusType.Native, position);
            Event evt = Event.current;
            EventType type = evt.GetTypeForControl(id);
            if (type == EventType.Repaint)
            {
                style.Draw(position, content, id);
                return false;
            }
            return TrackPress(evt, type, id, position);
        }

        // The press and release every push control shares: a press inside
        // takes the hot control, a drag while hot is used, the release frees
        // it. True on the release over the control the press started on.
        internal static bool TrackPress(Event evt, EventType type, int id, Rect position)
        {
            switch (type)
            {
                case EventType.MouseDown:
                    if (position.Contains(evt.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        evt.Use();
                    }
                    return false;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return false;
                    GUIUtility.hotControl = 0;
                    evt.Use();
                    return position.Contains(evt.mousePosition);
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        evt.Use();
                    return false;
                default:
                    return false;
            }
        }

        public static bool RepeatButton(Rect position, string text)
        {
            return DoRepeatButton(position, GUIContent.Temp(text), skin.button, FocusType.Native);
        }

        public static bool RepeatButton(Rect position, Texture image)
        {
            return DoRepeatButton(position, GUIContent.Temp(image), skin.button, FocusType.Native);
        }

        public static bool RepeatButton(Rect position, GUIContent content)
        {
            return DoRepeatButton(position, content, skin.button, FocusType.Native);
        }

        public static bool RepeatButton(Rect position, string text, GUIStyle style)
        {
            return DoRepeatButton(position, GUIContent.Temp(text), style, FocusType.Native);
        }

        public static bool RepeatButton(Rect position, Texture image, GUIStyle style)
        {
            return DoRepeatButton(position, GUIContent.Temp(image), style, FocusType.Native);
        }

        public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style)
        {
            return DoRepeatButton(position, content, style, FocusType.Native);
        }

        // True in every repaint while held over the button, and on the
        // release over it. It keeps no time: callers that want a rate add it.
        internal static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focus)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_RepeatButtonHint, focus, position);
            Event evt = Event.current;
            EventType type = evt.GetTypeForControl(id);
            switch (type)
            {
                case EventType.MouseDown:
                case EventType.MouseUp:
                    return TrackPress(evt, type, id, position);
                case EventType.Repaint:
                    style.Draw(position, content, id);
                    return GUIUtility.hotControl == id && position.Contains(evt.mousePosition);
                default:
                    return false;
            }
        }
    }
}
