using System.Collections;

namespace OrvexEngine
{
    // The text editor's key table: key descriptions (Event.KeyboardEvent)
    // mapped to editing commands: the bindings of every platform, then those
    // of the platform's group. A later binding of an equal key replaces an
    // earlier one.
    internal static class TextEditorKeys
    {
        private struct Binding
        {
            public readonly string key;
            public readonly TextEditCommand command;

            public Binding(string key, TextEditCommand command)
            {
                this.key = key;
                this.command = command;
            }
        }

        private static readonly Binding[] kAllPlatforms = {
            new Binding("left", TextEditCommand.MoveLeft),
            new Binding("right", TextEditCommand.MoveRight),
            new Binding("up", TextEditCommand.MoveUp),
            new Binding("down", TextEditCommand.MoveDown),
            new Binding("#left", TextEditCommand.SelectLeft),
            new Binding("#right", TextEditCommand.SelectRight),
            new Binding("#up", TextEditCommand.SelectUp),
            new Binding("#down", TextEditCommand.SelectDown),
            new Binding("delete", TextEditCommand.Delete),
            new Binding("backspace", TextEditCommand.Backspace),
            new Binding("#backspace", TextEditCommand.Backspace),
        };

        private static readonly Binding[] kDefault = {
            new Binding("%left", TextEditCommand.MoveGraphicalLineStart),
            new Binding("%right", TextEditCommand.MoveGraphicalLineEnd),
            new Binding("&left", TextEditCommand.MoveWordLeft),
            new Binding("&right", TextEditCommand.MoveWordRight),
            new Binding("&up", TextEditCommand.MoveParagraphBackward),
            new Binding("&down", TextEditCommand.MoveParagraphForward),
            new Binding("^left", TextEditCommand.MoveGraphicalLineStart),
            new Binding("^right", TextEditCommand.MoveGraphicalLineEnd),
            new Binding("^up", TextEditCommand.MoveTextStart),
            new Binding("^down", TextEditCommand.MoveTextEnd),
            new Binding("#home", TextEditCommand.SelectTextStart),
            new Binding("#end", TextEditCommand.SelectTextEnd),
            new Binding("#^left", TextEditCommand.ExpandSelectGraphicalLineStart),
            new Binding("#^right", TextEditCommand.ExpandSelectGraphicalLineEnd),
            new Binding("#^up", TextEditCommand.SelectParagraphBackward),
            new Binding("#^down", TextEditCommand.SelectParagraphForward),
            new Binding("#&left", TextEditCommand.SelectWordLeft),
            new Binding("#&right", TextEditCommand.SelectWordRight),
            new Binding("#&up", TextEditCommand.SelectParagraphBackward),
            new Binding("#&down", TextEditCommand.SelectParagraphForward),
            new Binding("#%left", TextEditCommand.ExpandSelectGraphicalLineStart),
            new Binding("#%right", TextEditCommand.ExpandSelectGraphicalLineEnd),
            new Binding("#%up", TextEditCommand.SelectTextStart),
            new Binding("#%down", TextEditCommand.SelectTextEnd),
            new Binding("%a", TextEditCommand.SelectAll),
            new Binding("%x", TextEditCommand.Cut),
            new Binding("%c", TextEditCommand.Copy),
            new Binding("%v", TextEditCommand.Paste),
            new Binding("^d", TextEditCommand.Delete),
            new Binding("^h", TextEditCommand.Backspace),
            new Binding("^b", TextEditCommand.MoveLeft),
            new Binding("^f", TextEditCommand.MoveRight),
            new Binding("^a", TextEditCommand.MoveLineStart),
            new Binding("^e", TextEditCommand.MoveLineEnd),
            new Binding("&delete", TextEditCommand.DeleteWordForward),
            new Binding("&backspace", TextEditCommand.DeleteWordBack),
        };

        // Platform codes 2, 5 and 7.
        private static readonly Binding[] kAlternate = {
            new Binding("home", TextEditCommand.MoveGraphicalLineStart),
            new Binding("end", TextEditCommand.MoveGraphicalLineEnd),
            new Binding("^left", TextEditCommand.MoveWordLeft),
            new Binding("^right", TextEditCommand.MoveWordRight),
            new Binding("^up", TextEditCommand.MoveParagraphBackward),
            new Binding("^down", TextEditCommand.MoveParagraphForward),
            new Binding("%left", TextEditCommand.MoveToEndOfPreviousWord),
            new Binding("%right", TextEditCommand.MoveToStartOfNextWord),
            new Binding("%up", TextEditCommand.MoveParagraphBackward),
            new Binding("%down", TextEditCommand.MoveParagraphForward),
            new Binding("#^left", TextEditCommand.SelectToEndOfPreviousWord),
            new Binding("#^right", TextEditCommand.SelectToStartOfNextWord),
            new Binding("#^up", TextEditCommand.SelectParagraphBackward),
            new Binding("#^down", TextEditCommand.SelectParagraphForward),
            new Binding("#home", TextEditCommand.SelectGraphicalLineStart),
            new Binding("#end", TextEditCommand.SelectGraphicalLineEnd),
            new Binding("^delete", TextEditCommand.DeleteWordForward),
            new Binding("^backspace", TextEditCommand.DeleteWordBack),
            new Binding("^a", TextEditCommand.SelectAll),
            new Binding("^x", TextEditCommand.Cut),
            new Binding("^c", TextEditCommand.Copy),
            new Binding("^v", TextEditCommand.Paste),
            new Binding("#delete", TextEditCommand.Cut),
            new Binding("^insert", TextEditCommand.Copy),
            new Binding("#insert", TextEditCommand.Paste),
        };

        private static bool UsesAlternateBindings(int platform)
        {
            return platform == 2 || platform == 5 || platform == 7;
        }

        internal static Hashtable Build()
        {
            Hashtable table = new Hashtable();
            Add(table, kAllPlatforms);
            Add(table, UsesAlternateBindings((int)Application.platform) ? kAlternate : kDefault);
            return table;
        }

        private static void Add(Hashtable table, Binding[] bindings)
        {
            foreach (Binding binding in bindings)
                table[Event.KeyboardEvent(binding.key)] = binding.command;
        }
    }
}
