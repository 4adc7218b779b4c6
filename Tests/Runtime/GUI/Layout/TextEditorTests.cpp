// The text editor's commands, key table and focus rules from script code,
// with the line moves measured in a monospaced font.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Runtime/GUI/GUIStyle.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"
#include "Tests/Runtime/GUI/Layout/GUILayoutTestSupport.h"

namespace
{
// Each helper sends a text, a cursor and a selection end to a static probe and gets the resulting
// state back as one string, so a whole outcome is compared at once.
class TextEditorTest : public GUILayoutScriptTest
{
protected:
    static std::string Run(const char* text, int cursor, int select, const char* commands)
    {
        // Arg passes the address of its argument. The by-value parameters live until Probe
        // returns, which keeps those pointers valid for the call.
        return Probe("TextEditorProbe", "Run", {Text(text), Arg(cursor), Arg(select), Text(commands)});
    }
    static std::string Key(const char* text, int cursor, int select, const char* key, int extra = 0)
    {
        return Probe("TextEditorProbe", "Key", {Text(text), Arg(cursor), Arg(select), Text(key), Arg(extra)});
    }
};

// One row of a command table, used for both the plain and the measured moves. Commands are
// separated by spaces and run in turn on the same text; in the marks, c stands for a changed text
// and - for an unchanged one.
struct CommandCase
{
    const char* text;
    int cursor, select;
    const char* commands;
    const char* outcome; // text|cursor|select|one change mark per command
};

// "Backspace Delete" on "abc" at 1 first removes a, leaving the cursor at 0, then removes b: "c"
// with two change marks. Selecting by word stops at the other end of the selection: in "foo bar"
// from 6 with the end at 5, the word starts at 4, but the cursor stays at 5 and the selection is
// empty. DeleteWordForward takes the space after the word too, so "foo bar" becomes "bar".
TEST_F(TextEditorTest, CommandsMoveSelectAndEditByTheirRules)
{
    const CommandCase cases[] = {
        // The ends of the text: nothing to remove, no change reported.
        {"abc", 0, 0, "Backspace", "abc|0|0|-"},
        {"abc", 3, 3, "Delete", "abc|3|3|-"},
        {"abc", 1, 1, "Backspace Delete", "c|0|0|cc"},
        // A selection collapses to its end without moving further.
        {"abcdef", 4, 1, "MoveLeft", "abcdef|1|1|-"},
        {"abcdef", 1, 4, "MoveRight", "abcdef|4|4|-"},
        {"abcdef", 1, 4, "Backspace", "aef|1|1|c"},
        // An apostrophe is part of a word; a full stop splits "a.b" in three.
        {"don't stop", 0, 0, "MoveWordRight", "don't stop|5|5|-"},
        {"a.b", 0, 0, "MoveToStartOfNextWord", "a.b|1|1|-"},
        {"a.b", 1, 1, "MoveToStartOfNextWord", "a.b|2|2|-"},
        {"foo bar", 0, 0, "MoveToStartOfNextWord", "foo bar|4|4|-"},
        {"foo bar", 7, 7, "DeleteWordBack", "foo |4|4|c"},
        {"foo bar", 0, 0, "DeleteWordForward", "bar|0|0|c"},
        {"foo bar", 6, 5, "SelectWordLeft", "foo bar|5|5|-"},
        {"foo bar", 5, 6, "SelectWordRight", "foo bar|6|6|-"},
        // Lines and paragraphs by their line feeds.
        {"ab\ncd\nef", 4, 4, "MoveLineStart", "ab\ncd\nef|3|3|-"},
        {"ab\ncd\nef", 4, 4, "MoveLineEnd", "ab\ncd\nef|5|5|-"},
        {"ab\ncd", 0, 0, "MoveParagraphForward", "ab\ncd|2|2|-"},
        {"ab\ncd", 2, 2, "MoveParagraphForward", "ab\ncd|5|5|-"},
        {"ab\ncd", 5, 5, "MoveParagraphBackward", "ab\ncd|3|3|-"},
        {"ab cd", 5, 5, "SelectCurrentWord", "ab cd|5|3|-"},
        {"ab cd", 2, 2, "SelectAll", "ab cd|0|5|-"},
        {"ab cd", 4, 0, "SelectNone", "ab cd|4|4|-"},
        // Out-of-range indexes from a script are clamped before a removal.
        {"abc", 9, 9, "Backspace", "ab|2|2|c"},
    };
    for (const CommandCase& c : cases)
        EXPECT_EQ(Run(c.text, c.cursor, c.select, c.commands), c.outcome) << c.text << " / " << c.commands;
}

// The steps depend on each other: each paste uses what the last successful copy or cut left in the
// clipboard.
TEST_F(TextEditorTest, CopyCutAndPasteGoThroughTheClipboardButNotFromAPasswordField)
{
    // Starts from a known clipboard, whatever ran before.
    Probe("TextEditorProbe", "SetClipboard", {Text("")});
    EXPECT_EQ(Run("hello", 1, 3, "Paste"), "hello|1|3|-") << "an empty clipboard changes nothing";
    EXPECT_EQ(Run("hello", 1, 3, "Copy"), "hello|1|3|-");
    EXPECT_EQ(Probe("TextEditorProbe", "Clipboard"), "el");
    // "el" goes in at 4, between "hell" and "o", and the cursor ends behind it at 6.
    EXPECT_EQ(Run("hello", 4, 4, "Paste"), "hellelo|6|6|c");
    EXPECT_EQ(Run("hello", 0, 1, "Cut"), "ello|0|0|c");
    EXPECT_EQ(Probe("TextEditorProbe", "Clipboard"), "h");

    EXPECT_EQ(Probe("TextEditorProbe", "Password", {Text("secret"), Text("Copy Cut")}), "secret|0|6|--");
    EXPECT_EQ(Probe("TextEditorProbe", "Clipboard"), "h") << "nothing of the password reached the clipboard";
    // The whole password is selected, as the 0 and 6 above show, so the pasted "h" replaces all of
    // it.
    EXPECT_EQ(Probe("TextEditorProbe", "Password", {Text("secret"), Text("Paste")}), "h|1|1|c");
}

TEST_F(TextEditorTest, CodesWithoutAnOperationAreLoggedAndChangeNothing)
{
    for (int code : {8, 9, 24, 25, 45, -1})
    {
        // A new capture for each code, so a message logged for an earlier one cannot satisfy the
        // check.
        ScriptLogCapture log;
        EXPECT_EQ(Probe("TextEditorProbe", "RunCode", {Text("abc"), Arg(code)}), "abc|0|0|-") << code;
        EXPECT_TRUE(log.Contains("Text editing has no operation for command")) << code;
    }
}

// The last mark is k when the key was mapped to a command and - when it was not, as for "^q",
// which leaves text and cursor alone. "#left" moves only the cursor, so the selection end stays at
// 1.
TEST_F(TextEditorTest, TheKeyTableMapsKeyDescriptionsToCommandsWhateverTheCapsLock)
{
    EXPECT_EQ(Key("abc", 1, 1, "left"), "abc|0|0|k");
    EXPECT_EQ(Key("abc", 1, 1, "left", 32), "abc|0|0|k") << "caps lock is left out of the lookup and restored";
    EXPECT_EQ(Key("abc", 1, 1, "#left"), "abc|0|1|k");
    EXPECT_EQ(Key("abc", 1, 1, "%a"), "abc|0|3|k");
    EXPECT_EQ(Key("abc", 2, 2, "^a"), "abc|0|0|k") << "this platform's group moves to the line start";
    EXPECT_EQ(Key("abc", 1, 1, "backspace"), "bc|0|0|k");
    EXPECT_EQ(Key("abc", 1, 1, "^q"), "abc|1|1|-");
}

TEST_F(TextEditorTest, FocusSelectsAllOfAFieldPutsAnAreaAtItsStartAndLosingItUnscrolls)
{
    // Named variables because Arg takes a non-const reference and passes on its address; a literal
    // would not bind.
    MonoBoolean single = false, area = true;
    EXPECT_EQ(Probe("TextEditorProbe", "Focus", {Text("abc"), Arg(single)}), "abc|0|3||0");
    EXPECT_EQ(Probe("TextEditorProbe", "Focus", {Text("abc"), Arg(area)}), "abc|0|0||0");
}

std::vector<char> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Line moves need real glyph widths, so a monospaced font is loaded: equal widths make a column in
// one line match the same column in the next. The second line of "abc\ndef" starts at index 4, so
// moving down from 1 gives 4 + 1 = 5, and moving up from 6, column 2, gives 2.
TEST_F(TextEditorTest, VerticalAndVisualLineMovesFollowTheMeasuredText)
{
    const std::vector<char> data = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    // Stops before any global state is changed if the font file cannot be read.
    ASSERT_FALSE(data.empty()) << "fonts-dejavu-core is installed by tools/install-deps";
    // Declared before the font is made, so the backend stays in place until after the font is
    // deleted at the end.
    ScopedFontBackend backend(GetFreeTypeFontBackend());
    SetGfxDevice(new NullGfxDevice());
    Font* font = NewFont("Mono");
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    font->SetAscent(15);
    font->SetLineSpacing(19);
    font->GetFontNames() = {"DejaVu Sans Mono"};
    font->GetFontData() = data;
    font->SetTexture(PPtr<Texture>(NewTexture<Texture2D>("Cache")));
    // Runs after the fields are filled in, as it would after loading them from disk.
    font->OnAfterLoad(kAfterLoadFromDisk);
    GetGUIDrawingState().defaultFont = PPtr<Font>(font);
    MonoBoolean on = true, off = false;
    Probe("TextEditorProbe", "Measure", {Arg(on)});

    // In the last row the selection runs from 1 to 5. Its later end decides the line, so the
    // cursor goes to 7, the end of the second line, and 1 becomes the fixed end; the line end seen
    // from 1 would be 3.
    const CommandCase cases[] = {
        {"abc\ndef", 1, 1, "MoveDown", "abc\ndef|5|5|-"},
        {"abc\ndef", 5, 5, "MoveUp", "abc\ndef|1|1|-"},
        {"abc\ndef", 6, 3, "MoveUp", "abc\ndef|2|2|-"},
        {"abc\ndef", 1, 1, "SelectDown", "abc\ndef|5|1|-"},
        {"abc\ndef", 6, 6, "MoveGraphicalLineStart", "abc\ndef|4|4|-"},
        {"abc\ndef", 4, 4, "MoveGraphicalLineEnd", "abc\ndef|7|7|-"},
        {"abc\ndef", 1, 5, "ExpandSelectGraphicalLineEnd", "abc\ndef|7|1|-"},
    };
    // EXPECT lets the loop run on after a mismatch, so the clean-up below is still reached.
    for (const CommandCase& c : cases)
        EXPECT_EQ(Run(c.text, c.cursor, c.select, c.commands), c.outcome) << c.text << " / " << c.commands;
    Probe("TextEditorProbe", "Measure", {Arg(off)});
    // Cleared before the font is deleted, so the global drawing state does not go on naming a
    // deleted font.
    GetGUIDrawingState().defaultFont = PPtr<Font>();
    DeleteObject(font);
}
} // namespace
