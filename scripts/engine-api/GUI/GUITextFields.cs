namespace OrvexEngine
{
    // Text fields, text areas and password fields. On a touch screen a field
    // is edited through the on-screen keyboard: a tap opens it for the field,
    // every repaint copies its text in, and the repaint in which the user
    // finishes sets GUI.changed.
    public sealed partial class GUI
    {
        // The field that last opened the on-screen keyboard; -1 for none.
        internal static int hotTextField = -1;

        public static string TextField(Rect position, string text)
        {
            return DoTextOverload(position, text, false, -1, skin.textField);
        }

        public static string TextField(Rect position, string text, int maxLength)
        {
            return DoTextOverload(position, text, false, maxLength, skin.textField);
        }

        public static string TextField(Rect position, string text, GUIStyle style)
        {
            return DoTextOverload(position, text, false, -1, style);
        }

        public static string TextField(Rect position, string text, int maxLength, GUIStyle style)
        {
            return DoTextOverload(position, text, false, maxLength, style);
        }

        public static string TextField(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(content.text, content.image);
            DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard, position), temp, false, maxLength, style);
            return temp.text;
        }

        public static string TextArea(Rect position, string text)
        {
            return DoTextOverload(position, text, true, -1, skin.textArea);
        }

        public static string TextArea(Rect position, string text, int maxLength)
        {
            return DoTextOverload(position, text, true, maxLength, skin.textArea);
        }

        public static string TextArea(Rect position, string text, GUIStyle style)
        {
            return DoTextOverload(position, text, true, -1, style);
        }

        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style)
        {
            return DoTextOverload(position, text, true, maxLength, style);
        }

        public static string PasswordField(Rect position, string password, char maskChar)
        {
            return PasswordField(position, password, maskChar, -1, skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
        {
            return PasswordField(position, password, maskChar, maxLength, skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
        {
            return PasswordField(position, password, maskChar, -1, style);
        }

        // The field shows the mask; the keyboard edits the real password, and
        // the caller gets it back only in the pass in which editing finished.
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(PasswordFieldGetStrToShow(password, maskChar));
            bool oldChanged = changed;
            changed = false;
            DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard), temp, false, maxLength, style, password);
            if (changed)
                password = temp.text;
            changed |= oldChanged;
            return password;
        }

        internal static string PasswordFieldGetStrToShow(string password, char maskChar)
        {
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return new string(maskChar, password == null ? 0 : password.Length);
            return password;
        }

        private static string DoTextOverload(Rect position, string text, bool multiline, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(text);
            DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard, position), temp, multiline, maxLength,
                style);
            return temp.text;
        }

        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
            GUIStyle style)
        {
            DoTextField(position, id, content, multiline, maxLength, style, null);
        }

        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
            GUIStyle style, string secureText)
        {
            CutToMaxLength(content, maxLength);
            GUIUtility.CheckOnGUI();
            GUITextEditor editor = (GUITextEditor)GUIUtility.GetStateObject(typeof(GUITextEditor), id);
            editor.content.text = content.text;
            editor.SaveBackup();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlID = id;
            editor.ClampPos();

            Event evt = Event.current;
            switch (evt.type)
            {
                case EventType.MouseDown:
                    if (!position.Contains(evt.mousePosition))
                        return;
                    GUIUtility.hotControl = id;
                    if (hotTextField != -1 && hotTextField != id)
                    {
                        GUITextEditor previous = GUIUtility.QueryStateObject(typeof(GUITextEditor), hotTextField)
                            as GUITextEditor;
                        if (previous != null)
                            previous.onScreenKeyboard = null;
                    }
                    hotTextField = id;
                    if (GUIUtility.keyboardControl != id)
                        GUIUtility.keyboardControl = id;
                    editor.onScreenKeyboard = TouchScreenKeyboard.Open(secureText ?? content.text,
                        TouchScreenKeyboardKind.Default, true, multiline, secureText != null);
                    evt.Use();
                    break;
                case EventType.Repaint:
                    if (editor.onScreenKeyboard != null)
                    {
                        content.text = editor.onScreenKeyboard.text;
                        CutToMaxLength(content, maxLength);
                        if (editor.onScreenKeyboard.done)
                        {
                            editor.onScreenKeyboard = null;
                            changed = true;
                        }
                    }
                    style.Draw(position, content, id, false);
                    break;
            }
        }

        private static void CutToMaxLength(GUIContent content, int maxLength)
        {
            if (maxLength >= 0 && content.text != null && content.text.Length > maxLength)
                content.text = content.text.Substring(0, maxLength);
        }
    }
}
