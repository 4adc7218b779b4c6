using System;
using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // Runs text editor commands on a given text and selection and describes
    // the outcome as "text|cursor|select|changes", where changes holds one
    // letter per command: "c" when it reported a changed text, "-" otherwise.
    public static class TextEditorProbe
    {
        static GUIStyle s_Measured;

        static GUITextEditor Editor(string text, int cursor, int select)
        {
            GUITextEditor editor = new GUITextEditor();
            editor.content.text = text;
            editor.cursorIndex = cursor;
            editor.selectIndex = select;
            if (s_Measured != null)
            {
                editor.style = s_Measured;
                editor.position = new Rect(0, 0, 400, 200);
                editor.multiline = true;
            }
            return editor;
        }

        static string Describe(GUITextEditor editor, string changes)
        {
            return String.Format(CultureInfo.InvariantCulture, "{0}|{1}|{2}|{3}", editor.content.text,
                editor.cursorIndex, editor.selectIndex, changes);
        }

        // Commands by name, separated by blanks; a name that is no command is
        // a public method of the editor without arguments.
        public static string Run(string text, int cursor, int select, string commands)
        {
            return Describe(Editor(text, cursor, select), commands, false);
        }

        static string Describe(GUITextEditor editor, string commands, bool password)
        {
            editor.isPasswordField = password;
            string changes = "";
            foreach (string name in commands.Split(' '))
            {
                if (Enum.IsDefined(typeof(TextEditCommand), name))
                {
                    TextEditCommand command = (TextEditCommand)Enum.Parse(typeof(TextEditCommand), name);
                    changes += editor.PerformOperation(command) ? "c" : "-";
                }
                else
                {
                    object changed = typeof(GUITextEditor).GetMethod(name, Type.EmptyTypes).Invoke(editor, null);
                    changes += changed is bool && (bool)changed ? "c" : "-";
                }
            }
            return Describe(editor, changes);
        }

        public static void SetClipboard(string text)
        {
            GUIUtility.systemCopyBuffer = text;
        }

        public static string Clipboard()
        {
            return GUIUtility.systemCopyBuffer;
        }

        // A command by its code, for the codes without an operation.
        public static string RunCode(string text, int code)
        {
            GUITextEditor editor = Editor(text, 0, 0);
            return Describe(editor, editor.PerformOperation((TextEditCommand)code) ? "c" : "-");
        }

        // A key event from a description, with extra modifier bits; changes
        // is "k" when the key table knew the key.
        public static string Key(string text, int cursor, int select, string key, int extraModifiers)
        {
            GUITextEditor editor = Editor(text, cursor, select);
            Event e = Event.KeyboardEvent(key);
            e.modifiers |= (EventModifiers)extraModifiers;
            EventModifiers before = e.modifiers;
            bool known = editor.HandleKeyEvent(e);
            return Describe(editor, (known ? "k" : "-") + (e.modifiers == before ? "" : "!"));
        }

        // The whole text selected in a password field.
        public static string Password(string text, string commands)
        {
            return Describe(Editor(text, 0, text.Length), commands, true);
        }

        public static string Focus(string text, bool multiline)
        {
            GUITextEditor editor = Editor(text, 2, 2);
            editor.multiline = multiline;
            editor.scrollOffset = new Vector2(5, 5);
            editor.OnFocus();
            string gained = Describe(editor, "");
            editor.OnLostFocus();
            return gained + "|" + editor.scrollOffset.x.ToString(CultureInfo.InvariantCulture);
        }

        // From now on editors are multi-line and measure with a style of
        // the GUI's default font; false goes back to the plain style.
        public static void Measure(bool on)
        {
            s_Measured = on ? new GUIStyle() : null;
        }
    }
}
