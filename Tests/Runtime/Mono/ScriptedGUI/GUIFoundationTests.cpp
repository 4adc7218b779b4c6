// The GUI's foundation from OnGUI scripts: event filters, control IDs and
// names, keyboard descriptions, tab focus, the frame around each call
// (ExitGUI, exceptions, refused methods), skins and styles.

#include "Tests/Runtime/Mono/ScriptedGUI/ScriptedGUITestSupport.h"

#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
class GUIFoundationTest : public ScriptedGUITest
{
protected:
    void SetFilter(bool enabled, bool clipAway, bool hotIsControl, bool hotIsOther, bool keyboardIsControl)
    {
        SetStatic<MonoBoolean>("FilterProbe", "guiEnabled", enabled);
        SetStatic<MonoBoolean>("FilterProbe", "clipAway", clipAway);
        SetStatic<MonoBoolean>("FilterProbe", "hotIsControl", hotIsControl);
        SetStatic<MonoBoolean>("FilterProbe", "hotIsOther", hotIsOther);
        SetStatic<MonoBoolean>("FilterProbe", "keyboardIsControl", keyboardIsControl);
    }
};

// What a control reads of an event under the GUI's state: disabled hides all
// input, a clip the pointer is outside of hides presses from all but the hot
// control, keys still reach the keyboard control.
TEST_F(GUIFoundationTest, ControlsSeeEventsFilteredByEnabledClipHotAndKeyboardControl)
{
    struct Case
    {
        const char* name;
        bool enabled, clipAway, hotIsControl, hotIsOther, keyboardIsControl;
        int type;
        const char* expected;
    };
    const Case cases[] = {
        {"enabled press", true, false, false, false, false, InputEvent::kMouseDown, "8>8 0>0"},
        {"disabled press", false, false, false, false, false, InputEvent::kMouseDown, "8>8 0>11"},
        {"disabled press, control hot", false, false, true, false, false, InputEvent::kMouseDown, "8>8 0>11"},
        {"disabled repaint", false, false, false, false, false, InputEvent::kRepaint, "8>8 7>7"},
        {"press outside the clip", true, true, false, false, false, InputEvent::kMouseDown, "8>8 0>11"},
        {"press outside the clip, control hot", true, true, true, false, false, InputEvent::kMouseDown,
         "8>8 0>0"},
        {"drag outside the clip, other hot", true, true, false, true, false, InputEvent::kMouseDrag, "8>8 3>11"},
        {"key outside the clip, focused, other hot", true, true, false, true, true, InputEvent::kKeyDown,
         "8>8 4>4"},
        {"key outside the clip, other hot", true, true, false, true, false, InputEvent::kKeyDown, "8>8 4>11"},
    };
    AddGUIScript("FilterProbe");
    for (const Case& c : cases)
    {
        SetFilter(c.enabled, c.clipAway, c.hotIsControl, c.hotIsOther, c.keyboardIsControl);
        InputEvent event;
        event.type = c.type;
        event.mousePosition = Vector2f(5, 5);
        Send({event});
        EXPECT_EQ(DrainTrace(), c.expected) << c.name;
        CallStatic("GUITrace", "ResetGUI");
    }
}

TEST_F(GUIFoundationTest, KeyboardDescriptionsGiveModifiersCharacterAndKeyCode)
{
    struct Case
    {
        const char* key;
        const char* expected; // type modifiers character keyCode
    };
    const Case cases[] = {
        {"^#a", "4 3 0 97"},       // control and shift: the character is cleared
        {"", "4 0 0 0"},           // a bare key-down
        {"a", "4 0 97 97"},        // one character
        {"A", "4 0 65 97"},        // keeps its case; the key is the key's own
        {"[enter]", "4 0 10 271"}, // keypad enter
        {"up", "4 64 0 273"},      // navigation keys are function keys
        {"&f5", "4 68 0 286"},     // alt plus a function key
        {"#return", "4 1 10 13"},  // return drops the function bit
        {"escape", "4 0 0 27"},
        {"PageUp", "4 0 0 280"},   // a key-code name, any case
        {"$a", "4 0 0 0"},         // "$" is no modifier: the rest names no key
    };
    for (const Case& c : cases)
    {
        GUILogCapture log;
        EXPECT_EQ(CallStaticString("KeyDescriptions", "Describe", {String(c.key)}), c.expected) << c.key;
    }
}

// IDs repeat across the events of a frame; a used event hands out -1 without
// advancing the list, so the controls after it keep their IDs next time.
TEST_F(GUIFoundationTest, ControlIDsRepeatAcrossEventsAndAreMinusOneInAUsedEvent)
{
    AddGUIScript("IDProbe");
    Repaint();
    const std::string frame = DrainTrace();
    const std::string layout = frame.substr(0, frame.find(' '));
    const std::string ids = layout.substr(layout.find(':'));
    EXPECT_EQ(frame, "8" + ids + " 7" + ids);

    SetStatic<MonoBoolean>("IDProbe", "useFirst", true);
    Press(1, 1);
    const std::string first = ids.substr(1, ids.find(',') - 1);
    EXPECT_EQ(DrainTrace(), "8" + ids + " 0:" + first + ",-1,-1");
    SetStatic<MonoBoolean>("IDProbe", "useFirst", false);
    Release(1, 1);
    EXPECT_EQ(DrainTrace(), "8" + ids + " 1" + ids);
}

// The layout pass registers the pending name, so the focus finds the
// control by it in the same frame; an unknown name changes nothing.
TEST_F(GUIFoundationTest, NamedControlsAreRegisteredInLayoutAndFocusedByName)
{
    AddGUIScript("IDProbe");
    AddGUIScript("NamedFocusProbe");
    const struct
    {
        const char* request;
        const char* expected;
    } steps[] = {{"no such name", "[]"}, {"named", "[named]"}, {"no such name", "[named]"}};
    for (const auto& step : steps)
    {
        SetStaticObject("NamedFocusProbe", "request", String(step.request));
        Repaint();
        const std::string trace = DrainTrace();
        const size_t open = trace.find('[');
        ASSERT_NE(open, std::string::npos) << trace;
        EXPECT_EQ(trace.substr(open, trace.find(']', open) - open + 1), step.expected) << step.request;
    }
}

TEST_F(GUIFoundationTest, TabMovesTheFocusAndWrapsBothWays)
{
    AddGUIScript("TabProbe");
    Repaint();
    EXPECT_EQ(DrainTrace(), "focus-1");
    const uint16_t tab = 9;
    const struct
    {
        int modifiers;
        const char* expected;
    } steps[] = {
        {0, "focus0"}, {0, "focus1"}, {0, "focus2"},
        {0, "focus0"},                  // forwards from the last wraps to the first
        {InputEvent::kShift, "focus2"}, // backwards from the first wraps to the last
        {InputEvent::kShift, "focus1"},
    };
    for (const auto& step : steps)
    {
        KeyDown(tab, tab, step.modifiers);
        DrainTrace();
        Repaint();
        EXPECT_EQ(DrainTrace(), step.expected);
    }
}

// ExitGUI leaves OnGUI at once; the frame is closed so that the next call
// starts with the clip stack empty and the GUI state reset.
TEST_F(GUIFoundationTest, ExitGUILeavesTheNextCallClean)
{
    AddGUIScript("ExitProbe");
    GUILogCapture log;
    Press(1, 1);
    EXPECT_EQ(DrainTrace(), "Layout-white exit");
    Repaint();
    EXPECT_EQ(DrainTrace(), "Layout-white Repaint-white");
    EXPECT_EQ(log.Count("GUIClip") + log.Count("GUI Error"), 0);
}

TEST_F(GUIFoundationTest, AThrowingOnGUIIsLoggedAndTheNextBehaviourStillRuns)
{
    AddGUIScript("ThrowingProbe");
    AddGUIScript("QuietProbe");
    GUILogCapture log;
    Press(1, 1);
    EXPECT_EQ(log.Count("probe failure"), 1);
    EXPECT_EQ(DrainTrace(), "quiet-called");
    // The clip stack was closed: the next frame draws without complaint.
    Repaint();
    EXPECT_EQ(log.Count("GUIClip") + log.Count("GUI Error"), 0);
}

// Refused when the script is made, so the component never calls it.
TEST_F(GUIFoundationTest, OnGUIWithParametersIsRefused)
{
    GUILogCapture log;
    AddGUIScript("ParameterProbe");
    Repaint();
    Press(1, 1);
    EXPECT_EQ(log.Count("OnGUI() can not take parameters"), 1);
    EXPECT_EQ(DrainTrace(), "");
}

// On a touch screen a control is hovered only while a finger is down.
TEST_F(GUIFoundationTest, NoTouchNoHover)
{
    AddGUIScript("HoverProbe");
    Repaint();
    EXPECT_FALSE(GetGUIEventManager().GetMouseUsed());
    InputEvent down;
    down.type = InputEvent::kMouseDown;
    down.mousePosition = Vector2f(10, 10);
    Send({down});
    Repaint();
    EXPECT_TRUE(GetGUIEventManager().GetMouseUsed());
}

// Skins: null installs the default, missing names give the error style;
// NaN rectangles and null contents draw and measure without harm.
TEST_F(GUIFoundationTest, SkinsAndStylesTakeBadInput)
{
    AddGUIScript("SkinProbe");
    GUILogCapture log;
    Repaint();
    MonoClass* probe = GetTestClass("ScriptedGUITests", "SkinProbe");
    MonoString* failure = nullptr;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), probe),
                                mono_class_get_field_from_name(probe, "failure"), &failure);
    EXPECT_EQ(failure, nullptr) << MonoStringToCpp(failure);
    EXPECT_EQ(log.Count("Unable to find style 'no such style'"), 1);
}

// Custom styles ignore letter case without the culture's rules (a Turkish
// "I" lowers to a dotless i); the later of two equal names wins.
TEST_F(GUIFoundationTest, CustomStylesAreFoundByInvariantLowerCaseName)
{
    struct Case
    {
        const char* culture;
        std::vector<std::string> names;
        const char* query;
        const char* expected;
    };
    const Case cases[] = {
        {"en-US", {"Title", "Body"}, "BODY", "1"},
        {"tr-TR", {"TITLE"}, "title", "0"},
        {"tr-TR", {"title"}, "TITLE", "0"},
        {"en-US", {"Same", "SAME"}, "same", "1"},
        {"en-US", {"Title"}, "missing", "none"},
    };
    for (const Case& c : cases)
    {
        MonoArray* names = mono_array_new(mono_domain_get(), mono_get_string_class(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i)
            mono_array_setref(names, i, String(c.names[i]));
        EXPECT_EQ(CallStaticString("CustomStyles", "Lookup", {String(c.culture), names, String(c.query)}),
                  c.expected)
            << c.culture << " " << c.query;
    }
}
} // namespace

namespace
{
TEST_F(GUIFoundationTest, StyleOffsetsPushAtOnceFreeOffsetsOnlyStore)
{
    GUILogCapture log;
    EXPECT_EQ(CallStaticString("OffsetProbe", "PaddingAndMargin"), "0 7 5");
}
} // namespace
