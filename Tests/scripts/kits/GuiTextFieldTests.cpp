// The GUI kit's text field and render-texture relay from script code
// (KitScripts/TextFieldProbe.cs): fingers through the shell's touch slots,
// the on-screen keyboard through its "keyboard" events, key sounds counted
// at the mixer's loopback output; and, on a real OpenGL ES 1.1 context, the
// caret a focused field shows and a field pressed through the mesh that
// shows its view.

#include <string>

#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/BitmapFontFixture.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"
#include "Tests/scripts/kits/LabelFontFixture.h"
#include "Tools/BundleBuilder/SpriteShaders.h"

namespace
{
// Quality settings are registered by the sprite pixel tests of this program.
[[maybe_unused]] const bool s_RenderTextureClass = AddObjectModelTestClass(&RenderTexture::RegisterClass);
} // namespace

// Adds a bitmap font, the scripts of the field and the relay, and helpers that reach fields by
// name. Tap and Keys send input through the shell and run frames, as a player's typing would;
// Apply and Field("SetText") change the text directly, with no focus or keyboard. The State line
// sums up a field's text, insertion point, counts, focus holder and caret, so one comparison also
// catches an extra change or commit. The relay and pixel fixtures below build on this one.
class GuiTextFieldTest : public GuiManagerTest
{
protected:
    static void SetUpTestSuite()
    {
        GuiManagerTest::SetUpTestSuite();
        // GoogleTest calls this once for each suite, and the relay and pixel suites inherit it.
        // The function's static runs the lambda on the first call only, so each script is made
        // once in the process.
        static const bool s_Scripts = [] {
            for (const char* className : {"UITextField", "UIRenderTextureRelay"})
                CreateScriptForClass(GetKitClass(className));
            return true;
        }();
        (void)s_Scripts;
    }
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        ScriptOf("FieldListener");
        // A fatal failure inside Make would by itself only leave Make. The macro also ends SetUp,
        // before the lines below use the asset and the material.
        ASSERT_NO_FATAL_FAILURE(labelFont.Make());
        TextAsset* asset = labelFont.asset;
        Orvex::Material* material = labelFont.material;
        // The probe gets the font before there is a manager; NewManager is later told only by a
        // flag that it should have one.
        CallStatic("GuiControlProbe", "UseFont", {ObjectToScriptingObject(asset), ObjectToScriptingObject(material)});
    }
    void TearDown() override
    {
        // The base teardown comes first, so the font outlives what the fixture still has to take
        // down.
        GuiManagerTest::TearDown();
        labelFont.Delete();
    }
    // The camera, the manager with the font, and a field at (x, y) of w x h
    // units, started.
    MonoObject* Scene(const char* name, float w, float h, bool multiline, float x = 160, float y = 240)
    {
        // Only the first call in a test makes the camera and the manager; later calls just add a
        // field. A set camera counts as a sign that the manager exists too, so a test that makes
        // its own camera has to make its manager as well.
        if (!camera)
        {
            camera = NewCamera("Main");
            MonoBoolean withFont = true;
            CallStatic("GuiControlProbe", "NewManager", {&withFont});
        }
        return NewField(name, w, h, multiline, x, y);
    }
    MonoObject* NewField(const char* name, float w, float h, bool multiline, float x = 160, float y = 240)
    {
        // The managed side reads a Mono boolean through the address, so the C++ bool is copied
        // into a variable of that type first.
        MonoBoolean lines = multiline;
        return CallStatic("TextFieldProbe", "NewField", {Text(name), camera, &x, &y, &w, &h, &lines});
    }
    static std::string Field(const char* method, std::vector<void*> arguments)
    {
        return Probe("TextFieldProbe", method, std::move(arguments));
    }
    static std::string State(const char* name = "Field") { return Field("State", {Text(name)}); }
    static std::string Apply(const char* text, int insertion, const char* name = "Field")
    {
        return Field("Apply", {Text(name), Text(text), &insertion});
    }
    // A tap on the field's centre, held for a frame.
    void Tap(float x = 160, float y = 240)
    {
        // The frame between press and release lets the press be handled on its own, so a field has
        // its focus before the finger lifts.
        Finger(1, kTouchBegan, x, y);
        Frame();
        Finger(1, kTouchEnded, x, y);
        Frame();
    }
    void Keys(const char* event, const char* text = "")
    {
        // "type" adds to what the keyboard holds and "set" replaces it. The two frames give the
        // field time to take the text and the keyboard time to show what the field kept, which the
        // tests read right after this.
        PerformKeyboardEvent(event, text, 0.0);
        Frames(2);
    }

    LabelFont labelFont;
    MonoObject* camera = nullptr;
};

// Focus and the keyboard -------------------------------------------------------------

TEST_F(GuiTextFieldTest, APressFocusesTheFieldAndOpensTheKeyboardWithItsOptions)
{
    MonoObject* field = Scene("Field", 4, 1, false);
    int type = 3;
    SetField(field, "keyboardType", &type);
    SetFlag(field, "keyboardAlert");
    // The options are set before the press, because the focus hands them to the keyboard when it
    // opens.
    Frame();
    EXPECT_EQ(State(), "'' at 0 changes 0 commits 0 invoked 0 focus presses 0 held by none caret hidden");
    Finger(1, kTouchBegan, 160, 240);
    Frame();
    EXPECT_EQ(State(), "'' at 0 changes 0 commits 0 invoked 0 focus presses 1 held by Field caret shown");
    // These are the shell's own keyboard settings, so they show that the options went all the way
    // through and not only into the field.
    ASSERT_TRUE(IsKeyboardActive());
    const auto& input = GetKeyboardTextField();
    EXPECT_EQ(input.keyboardType, 3);
    EXPECT_EQ(input.keyboardAppearance, 1) << "alert";
    EXPECT_EQ(input.autocorrectionType, 1) << "no correction";
    EXPECT_FALSE(input.secure);
    Finger(1, kTouchEnded, 160, 240);
    Frame();
    // What a field asks the keyboard for, read directly.
    SetFlag(field, "multiline");
    // These flags change after the keyboard has opened, so they are checked in what the field
    // would ask for and not in the open keyboard.
    SetFlag(field, "hideKeyboardInput");
    EXPECT_EQ(Field("Keyboard", {Text("Field")}),
              "'' type 3 insertion 0 correct False lines True secure False alert True hidden True");
}

TEST_F(GuiTextFieldTest, ARefusingOrDisabledFieldNeverTakesTheFocus)
{
    for (const char* flag : {"refuseFocus", "controlEnabled"})
    {
        SCOPED_TRACE(flag);
        MonoObject* field = Scene(flag, 4, 1, false);
        // The comparison gives the flag its value: refuseFocus is set to true and controlEnabled
        // to false.
        SetFlag(field, flag, std::string(flag) == "refuseFocus");
        Frame();
        Tap();
        // A refusing field still tells its focus handlers of the press; a
        // disabled one hears nothing.
        EXPECT_EQ(State(flag), std::string("'' at 0 changes 0 commits 0 invoked 0 focus presses ") +
                                   (std::string(flag) == "refuseFocus" ? "1" : "0") + " held by none caret hidden");
        EXPECT_FALSE(IsKeyboardActive());
        // The next round puts its field at the same place, so this one must be gone or it would
        // lie under the same tap.
        Call("Destroy", {CallStatic("TextFieldProbe", "Field", {Text(flag)})});
    }
}

// Typing ------------------------------------------------------------------------------

TEST_F(GuiTextFieldTest, TypingPastTheLimitKeepsTheLimitOnceWithTheLimitSoundOnly)
{
    KitAudio audio;
    GameObject& typing = NewGameObject("Typing");
    auto& typingSource = *static_cast<AudioSource*>(AddTestComponent(typing, AudioSource::kClassID));
    GameObject& limit = NewGameObject("Limit");
    auto& limitSource = *static_cast<AudioSource*>(AddTestComponent(limit, AudioSource::kClassID));
    MonoObject* field = Scene("Field", 4, 1, false);
    int five = 5;
    // Seven letters are typed at once against a limit of five: "abcdabc" is cut to "abcda". That
    // is a single change, and the limit sound takes the place of the typing sound.
    SetField(field, "maxLength", &five);
    CallStatic("TextFieldProbe", "GiveSounds",
               {Text("Field"), ObjectToScriptingObject(&typing), ObjectToScriptingObject(&limit)});
    Frame();
    Tap();
    Keys("type", "abcdabc");
    EXPECT_EQ(State(), "'abcda' at 5 limited changes 1 commits 0 invoked 0 focus presses 1 held by Field caret shown");
    EXPECT_EQ(typingSource.GetOneShots().size(), 0u);
    EXPECT_EQ(limitSource.GetOneShots().size(), 1u);
    EXPECT_EQ(GetKeyboardTextField().text, "abcda") << "the keyboard shows what the field kept";
    // The cut text has gone back to the keyboard. If the keyboard still held seven letters, or
    // equal text were applied again, these idle frames would add changes and limit sounds.
    Frames(3);
    EXPECT_EQ(limitSource.GetOneShots().size(), 1u) << "a cut text is not applied again";

    // A text within the limit clears the limited mark and plays the typing sound; the limit
    // sound's count stays at 1.
    Keys("set", "ab");
    EXPECT_EQ(State(), "'ab' at 2 changes 2 commits 0 invoked 0 focus presses 1 held by Field caret shown");
    EXPECT_EQ(typingSource.GetOneShots().size(), 1u);
    EXPECT_EQ(limitSource.GetOneShots().size(), 1u);
}

TEST_F(GuiTextFieldTest, WithoutALimitAnyLengthIsKeptAndTheInsertionPointStaysInTheText)
{
    Scene("Field", 4, 1, false);
    // The second argument is the insertion point asked for, and the answer shows the one kept. It
    // is held between 0 and the length of the kept text, so -4 becomes 0 further down.
    EXPECT_EQ(Apply("abcdabcdabcdabcd", 16), "'abcdabcdabcdabcd' 16");
    EXPECT_EQ(State(), "'abcdabcdabcdabcd' at 16 changes 1 commits 0 invoked 0 focus presses 0 held by none caret hidden");
    // The font has no 'z': what it drops takes the insertion point with it.
    EXPECT_EQ(Apply("abzzz", 5), "'ab' 2");
    EXPECT_EQ(Apply("abc", -4), "'abc' 0");
}

// Every way a single-line field's typing ends: the keyboard's Return (which
// finishes the keyboard), a line break typed into it, several of them, and
// the Done key; each with and without a commit on the focus loss. Each
// ends with the focus lost, one commit and no break kept.
TEST_F(GuiTextFieldTest, ASingleLineFieldEndsTypingWithOneCommitAndNoBreak)
{
    struct Case
    {
        const char* event;
        const char* text;
    };
    const Case cases[] = {
        {"return", ""}, {"type", "\n"}, {"type", "c\r\ndd\n"}, {"done", ""}, {"dismiss", ""},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        for (bool onLoss : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.event << " '" << c.text << "' commit on loss " << onLoss);
            // Each round has a field of its own name, so the counts in State begin at zero for
            // each way of ending.
            const std::string name = "Field" + std::to_string(row++);
            MonoObject* field = Scene(name.c_str(), 4, 1, false);
            SetFlag(field, "commitOnLostFocus", onLoss);
            Frame();
            Tap();
            Keys("type", "ab");
            Keys(c.event, c.text);
            Frames(2);
            // Typing "ab" and the end are a change each.
            const std::string kept = std::string(c.text) == "c\r\ndd\n" ? "abcdd" : "ab";
            // With commitOnLostFocus set, the end of typing and the loss of focus could each
            // commit. The expected count is 1 for both settings, so the two must not add up.
            EXPECT_EQ(State(name.c_str()), "'" + kept + "' at " + std::to_string(kept.size()) +
                                               " changes 2 commits 1 invoked 1 focus presses 1 held by none caret hidden");
            EXPECT_FALSE(IsKeyboardActive());
            // Removed before the next round, whose field stands at the same place and takes the
            // same tap.
            Call("Destroy", {CallStatic("TextFieldProbe", "Field", {Text(name.c_str())})});
        }
    }
}

TEST_F(GuiTextFieldTest, AMultiLineFieldKeepsItsBreaksAndItsFocus)
{
    Scene("Field", 4, 2, true);
    Frame();
    Tap();
    Keys("type", "ab");
    Keys("return");
    Keys("type", "c\nd");
    // Return adds a break here and does not finish the keyboard. The three Keys calls are three
    // changes, and "ab\nc\nd" is 6 characters long with its breaks.
    EXPECT_EQ(State(), "'ab\nc\nd' at 6 changes 3 commits 0 invoked 0 focus presses 1 held by Field caret shown");
    Keys("done");
    // Done adds no text but counts as a fourth change, then commits once and gives up the focus.
    EXPECT_EQ(State(), "'ab\nc\nd' at 6 changes 4 commits 1 invoked 1 focus presses 1 held by none caret hidden");
}

TEST_F(GuiTextFieldTest, ThePasswordIsMaskedAndNeverLogged)
{
    // This first field is here for the camera and the manager that Scene makes with it. It stands
    // low on the screen, out of the way of the tap at the centre.
    Scene("Other", 4, 1, false, 160, 60);
    float x = 160, y = 240, w = 4, h = 1;
    CallStatic("TextFieldProbe", "NewPasswordField", {Text("Field"), camera, &x, &y, &w, &h});
    Frame();
    // The capture begins before the typing and lasts through the commit, so the loop at the end
    // sees whatever is logged while the password is handled.
    ScriptLogCapture log;
    Tap();
    EXPECT_TRUE(GetKeyboardTextField().secure);
    Keys("type", "dabba");
    // The display has one star a letter, while State below still reads the real text.
    EXPECT_EQ(Field("Shown", {Text("Field")}), "*****");
    Keys("return");
    EXPECT_EQ(State(), "'dabba' at 5 changes 2 commits 1 invoked 1 focus presses 1 held by none caret hidden");
    for (const ScriptLogCapture::Entry& entry : log.Entries())
        EXPECT_EQ(entry.message.find("dabba"), std::string::npos) << entry.message;
}

// The text from scripts, validation --------------------------------------------------

TEST_F(GuiTextFieldTest, TheTextSetterTellsTheHandlersOnceAndKeepsALongerText)
{
    MonoObject* field = Scene("Field", 4, 1, false);
    int three = 3;
    // The limit of 3 cuts typed text but not text from the setter: "abcd" stays whole with the
    // insertion point at 4, and the field is only marked as limited.
    SetField(field, "maxLength", &three);
    Field("SetText", {Text("Field"), Text("ab")});
    EXPECT_EQ(State(), "'ab' at 2 changes 1 commits 0 invoked 0 focus presses 0 held by none caret hidden");
    Field("SetText", {Text("Field"), Text("abcd")});
    EXPECT_EQ(State(), "'abcd' at 4 limited changes 2 commits 0 invoked 0 focus presses 0 held by none caret hidden")
        << "at the end, the insertion point moves to the new end";
    // Puts the insertion point at 0, away from the end, for the next setter call. It counts as the
    // third change, so the setter after it makes the fourth.
    Apply("ab", 0);
    Field("SetText", {Text("Field"), Text("abc")});
    EXPECT_EQ(State(), "'abc' at 0 changes 4 commits 0 invoked 0 focus presses 0 held by none caret hidden")
        << "elsewhere it stays";
}

TEST_F(GuiTextFieldTest, AValidationHandlerRewritesTheTextOrKeepsItByAnsweringNone)
{
    Scene("Field", 4, 1, false);
    Field("Validate", {Text("Field"), Text("capitals")});
    // The handler decides both the text and the insertion point: "abca" comes back as "AbcA", and
    // the point is 0 although 4 was asked for.
    EXPECT_EQ(Apply("abca", 4), "'AbcA' 0");
    EXPECT_EQ(State(), "'AbcA' at 0 changes 1 commits 0 invoked 0 focus presses 0 held by none caret hidden");
    Field("Validate", {Text("Field"), Text("null")});
    ScriptLogCapture log;
    // With no text answered, "dd" is dropped: the old text and point stay, the count of changes
    // remains 1, and one message is logged instead of an exception.
    EXPECT_EQ(Apply("dd", 2), "'AbcA' 0");
    EXPECT_EQ(State(), "'AbcA' at 0 changes 1 commits 0 invoked 0 focus presses 0 held by none caret hidden");
    EXPECT_EQ(log.Count("a validation handler answered no text"), 1);
    EXPECT_EQ(log.Count("Exception"), 0);
}

// The caret, the area and the scrolling ----------------------------------------------

TEST_F(GuiTextFieldTest, ASingleLineScrollsTheCaretToTheCentreAndNeverPastItsStart)
{
    Scene("Field", 2, 1, false);
    // The field is focused first, so that it has a caret whose place the scrolling can follow.
    CallStatic("TextFieldProbe", "Focus", {Text("Field")});
    EXPECT_EQ(Field("ScrollOneLine", {Text("Field")}), "end: caret 0 label left | start: label 0 caret 0");
}

TEST_F(GuiTextFieldTest, AMultiLineFieldScrollsByOneLineSpanAChange)
{
    // The area holds two lines of the font.
    Scene("Field", 2, 1.2f, true);
    // The three steps run on one field. Points 3 and 5 are the ends of texts of three and five
    // characters: two lines fit without scrolling, the third needs one line, and going back to 0
    // scrolls back to the top.
    EXPECT_EQ(Field("ScrollLines", {Text("Field"), Text("a/a|a/a/a|a/a/a"), Text("3|5|0")}), "0 1 0");
}

TEST_F(GuiTextFieldTest, AHalfClippedFieldClipsItsTextToThatHalfAndToTheAreaUnclipped)
{
    Scene("Field", 4, 1, false);
    // The field is 4 x 1 and its text area is inset by 0.1 on each side, which gives the edges 1.9
    // and 0.4. Clipped to the left half, only the right edge changes, from 1.9 to 0.
    EXPECT_EQ(Field("ClipHalf", {Text("Field")}), "half -1.9 0 0.4 -0.4 | whole -1.9 1.9 0.4 -0.4 text clipped True");
}

TEST_F(GuiTextFieldTest, AMultiLineTextWrapsAtTheAreasFarEdgeForEveryColumn)
{
    // The area runs from -1.9 to 1.9; a label scaled by 2 wraps at half.
    struct Case
    {
        int anchor;
        float x, scale;
        const char* width;
    };
    const Case cases[] = {
        {0, -1.9f, 1, "3.8"}, {0, -1.9f, 2, "1.9"}, {2, 1.9f, 1, "3.8"}, {1, 0, 1, "3.8"}, {7, 0.5f, 1, "3.8"},
    };
    Scene("Field", 4, 1, true);
    // From the left column the far edge is at 1.9, so the width is 1.9 + 1.9 = 3.8, and a scale of
    // 2 halves it to 1.9. The right column measures the other way. The centre column takes the
    // whole area's width even for a label at 0.5, as the last row shows.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " at " << c.x);
        int anchor = c.anchor;
        float x = c.x, scale = c.scale;
        EXPECT_EQ(Field("Wrap", {Text("Field"), &anchor, &x, &scale}), c.width);
    }
    EXPECT_EQ(Field("CentredLines", {Text("Field")}), "lines 2 fits True");
    NewField("Single", 4, 1, false, 160, 100);
    int anchor = 0;
    float x = -1.9f, scale = 1;
    EXPECT_EQ(Field("Wrap", {Text("Single"), &anchor, &x, &scale}), "0") << "a single line never wraps";
}

TEST_F(GuiTextFieldTest, TheCaretMovesALineUpAndDownAndTellsTheManager)
{
    Scene("Field", 4, 2, true);
    EXPECT_EQ(Field("MoveLines", {Text("Field")}), "up 1 1 down 4 4");
}

TEST_F(GuiTextFieldTest, AFocusedFieldsCaretHidesAndShowsWithTheField)
{
    Scene("Field", 4, 1, false);
    EXPECT_EQ(Field("HideFocused", {Text("Field")}), "focused shown hidden hidden shown shown unfocused hidden");
}

TEST_F(GuiTextFieldTest, ACopyTakesWhatEachFlagNames)
{
    // Settings 0x80, invocation 0x40, appearance 0x01, state 0x10.
    struct Case
    {
        int flags;
        const char* copied;
    };
    const Case cases[] = {
        {0x80, "max 7 password True refuse True invoke Committed caret z -0.1 text '' at 0"},
        {0x40, "max 0 password False refuse False invoke Elsewhere caret z -0.1 text '' at 0"},
        {0x01, "max 0 password False refuse False invoke Committed caret z -0.5 text '' at 0"},
        {0x10, "max 0 password False refuse False invoke Committed caret z -0.1 text 'abc' at 3"},
    };
    Scene("Source", 4, 1, false, 160, 100);
    int row = 0;
    // Each flag copies into a new field, so nothing from an earlier row can show. What a flag does
    // not name must read as a new field's default: no limit, "Committed", a caret at -0.1 and no
    // text.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        const std::string name = "Copy" + std::to_string(row++);
        NewField(name.c_str(), 4, 1, false);
        int flags = c.flags;
        EXPECT_EQ(Field("CopyTo", {Text("Source"), Text(name.c_str()), &flags}), c.copied);
    }
}

// The relay ------------------------------------------------------------------------------

class GuiRelayTest : public GuiTextFieldTest
{
protected:
    // The texture goes after the base teardown, because the relayed camera draws into it until
    // then. It is null in the tests that do not call RelayScene.
    void TearDown() override
    {
        GuiTextFieldTest::TearDown();
        if (texture)
            DeleteObject(texture);
    }
    // The main camera, a second one drawing into a texture of w x h, and
    // the relay before the main one.
    MonoObject* RelayScene(int w, int h, bool hideWhenIdle)
    {
        camera = NewCamera("Main");
        relayed = NewCamera("Relayed");
        texture = CreateObject<RenderTexture>(kAfterLoadCreatedInCode, kMemTexture);
        texture->SetWidth(w);
        texture->SetHeight(h);
        // The relayed camera gets its target before the relay is made. No manager is made here, so
        // a test that needs one adds it.
        ScriptingObjectToObject<Camera>(relayed)->SetTargetTexture(texture);
        MonoBoolean mesh = true, hide = hideWhenIdle;
        return CallStatic("RelayProbe", "NewRelay", {relayed, Text(""), &mesh, &hide});
    }
    static std::string Relay(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("RelayProbe", method, std::move(arguments));
    }

    MonoObject* relayed = nullptr;
    RenderTexture* texture = nullptr;
};

TEST_F(GuiRelayTest, APointerOnTheMeshLandsOnTheTexturesPixelAndMovesOnlyWithAPreviousRay)
{
    // The middle of a 1024 x 512 texture is pixel 512, 256. With a previous ray the movement is
    // 256 x 128 pixels, a quarter of each side; without one it is 0, since there is nothing to
    // measure from.
    RelayScene(1024, 512, false);
    // The relayed camera stands 30 units to the right; its rays start on
    // its near plane there.
    EXPECT_EQ(Relay("Relayed"), "no previous: at 512 256 0 moved 0 0 0.75 camera Relayed | "
                                "previous: moved 256 128 0.75 ray from 30 0 0.3");
}

TEST_F(GuiRelayTest, TheRelayedCameraIsOnOnlyWhileTheViewIsUsed)
{
    MonoBoolean withFont = true;
    // The relay hides its view when idle, which is what lets the camera go off at all. The steps
    // below build on each other, each starting from the on or off state the one before it left.
    RelayScene(320, 480, true);
    CallStatic("GuiControlProbe", "NewManager", {&withFont});
    // A field before the relayed camera, on the ray through the quad's centre.
    float x = 160, y = 240, w = 2, h = 2;
    MonoBoolean lines = false;
    CallStatic("TextFieldProbe", "NewField", {Text("Relayed field"), relayed, &x, &y, &w, &h, &lines});
    EXPECT_EQ(Relay("CameraOn"), "on");
    Frame();
    EXPECT_EQ(Relay("CameraOn"), "off") << "off after its first frame";
    // This point near the corner lies outside the field of 2 x 2 units at the centre. The camera
    // is off before the lookup and off again after it.
    float corner = 0.9f;
    EXPECT_EQ(Relay("Resolve", {&corner, &corner}), "none");
    EXPECT_EQ(Relay("CameraOn"), "off") << "nothing found: switched off again";
    float centre = 0;
    EXPECT_EQ(Relay("Resolve", {&centre, &centre}), "Relayed field");
    EXPECT_EQ(Relay("CameraOn"), "on") << "kept for the control found";
    // Leaving does not switch the camera off at once: it is still on when read straight after, and
    // only the next frame turns it off.
    int leave = 5;
    Relay("Point", {&leave});
    EXPECT_EQ(Relay("CameraOn"), "on");
    Frame();
    EXPECT_EQ(Relay("CameraOn"), "off") << "a delay of 0 switches off at the end of the next frame";
    Relay("Show");
    EXPECT_EQ(Relay("CameraOn"), "on");
    // Without the move, the frames after Show would switch the camera off as they did after the
    // leave. Two frames are run to show that the switch-off is cancelled and not just put off by
    // one.
    int move = 7;
    Relay("Point", {&move});
    Frames(2);
    EXPECT_EQ(Relay("CameraOn"), "on") << "a relayed event cancels the pending switch-off";
}

TEST_F(GuiRelayTest, CollectingTwiceLeavesEachControlOneHandler)
{
    camera = NewCamera("Main");
    MonoBoolean withFont = true;
    CallStatic("GuiControlProbe", "NewManager", {&withFont});
    MonoObject* field = NewField("Target", 2, 1, false);
    relayed = NewCamera("Relayed");
    MonoBoolean mesh = true, hide = false;
    CallStatic("RelayProbe", "NewRelay", {relayed, Text("Target"), &mesh, &hide});
    // The relay has collected the field once by the time it is made. The second Collect must find
    // its handler already there, or each press would be relayed twice.
    EXPECT_EQ(Relay("Handlers", {field}), "1 handlers, 1 targets");
    Relay("Collect");
    EXPECT_EQ(Relay("Handlers", {field}), "1 handlers, 1 targets");
}

TEST_F(GuiRelayTest, WithoutAnyCameraTheRelaySaysSoOnceAndAnswersNone)
{
    ScriptLogCapture log;
    MonoBoolean mesh = true, hide = true;
    // The relay gets no camera, and this test makes no main camera either. The lookup, the click
    // and the two frames after it each give the relay a chance to complain, and a single message
    // is allowed for all of them.
    CallStatic("RelayProbe", "NewRelay", {nullptr, Text(""), &mesh, &hide});
    float centre = 0;
    EXPECT_EQ(Relay("Resolve", {&centre, &centre}), "none");
    int click = 3;
    Relay("Point", {&click});
    Frames(2);
    EXPECT_EQ(log.Count("has no camera"), 1);
    EXPECT_EQ(log.Count("Exception"), 0);
}

TEST_F(GuiRelayTest, WithoutAMeshColliderTheRelaySaysSoAndRelaysWithoutMovement)
{
    ScriptLogCapture log;
    camera = NewCamera("Main");
    MonoObject* other = NewCamera("Relayed");
    MonoBoolean mesh = false, hide = false;
    CallStatic("RelayProbe", "NewRelay", {other, Text(""), &mesh, &hide});
    // Read straight after the relay is made, so the message has to come then and not with the
    // first event.
    EXPECT_EQ(log.Count("has no mesh collider"), 1);
    // Nothing on the relay's object is hit: the pixel is the corner's, and
    // no movement is made up.
    const std::string relayed = Relay("Relayed");
    // Only the part before the ray's origin is compared. With nothing hit, the movement is 0 0
    // even when there is a previous ray, unlike the 256 128 that a hit gives.
    EXPECT_EQ(relayed.substr(0, relayed.find(" ray from")),
              "no previous: at 0 0 0 moved 0 0 0.75 camera Relayed | previous: moved 0 0 0.75");
}

// Pixels ---------------------------------------------------------------------------------

// The screen of 320 x 480 on an OpenGL ES 1.1 context, cleared to black;
// sprites drawn texture times vertex colour.
class GuiPixelTest : public GuiTextFieldTest
{
protected:
    void SetUp() override
    {
        // The device first: the fixture's shaders compile for it.
        context = std::make_unique<GLESTestContext>(1, gui_test::kScreenWidth, gui_test::kScreenHeight);
        // The skip leaves SetUp at once, but GoogleTest still calls TearDown, which therefore
        // checks the context before it touches anything made below.
        if (!context->IsValid())
            GTEST_SKIP() << "no OpenGL ES 1.1 context on this machine";
        ShaderLang::CleanupShaderLang();
        // What the device prints while it is created is captured and dropped, so it does not fill
        // the test's output.
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        testing::internal::GetCapturedStdout();
        ShaderLang::InitShaderLang();
        // The base fixture is set up only now, with the OpenGL ES device in place, because it
        // makes the font's material and shader.
        GuiTextFieldTest::SetUp();
        scene = CreateObject<Orvex::Scene>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kScene, scene);
        quality = CreateObject<QualitySettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kQualitySettings, quality);
        settings = CreateObject<RenderSettings>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderSettings, settings);
        spriteShader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        ASSERT_TRUE(spriteShader->SetScript(kBlendedSpriteShader));
        plainShader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        ASSERT_TRUE(plainShader->SetScript(kLabelShader));
        // labels and sprites are two materials of the blended shader; only the screen material,
        // for the mesh that shows a texture, uses the other one.
        labels = Orvex::Material::CreateMaterial(spriteShader, 0);
        sprites = Orvex::Material::CreateMaterial(spriteShader, 0);
        screen = Orvex::Material::CreateMaterial(plainShader, 0);
        mainCamera = NewCamera("Main");
        Prepare(*ScriptingObjectToObject<Camera>(mainCamera));
    }
    void TearDown() override
    {
        if (!context || !context->IsValid())
        {
            context.reset();
            GuiTextFieldTest::TearDown();
            return;
        }
        // The order runs from users to what they use: the fixture's objects first, then queued
        // renderer updates, then materials before their shaders. Target and the rest may still be
        // null, if a test did not make them or SetUp stopped early.
        GuiTextFieldTest::TearDown();
        Renderer::FlushPendingUpdates();
        for (Object* object : std::initializer_list<Object*>{labels, sprites, screen, spriteShader, plainShader, target})
            if (object)
                DeleteObject(object);
        // Shaders and the device are released while the OpenGL context is still there, and the
        // null device takes over before the context goes.
        Shader::CleanupShaders();
        ShaderLang::CleanupShaderLang();
        SetGfxDevice(new NullGfxDevice());
        ResetGraphicsCaps();
        context.reset();
        // Each manager's slot is emptied before its object is deleted, so the slot never holds a
        // deleted object.
        SetGlobalManager(kRenderSettings, nullptr);
        DeleteObject(settings);
        SetGlobalManager(kScene, nullptr);
        DeleteObject(scene);
        SetGlobalManager(kQualitySettings, nullptr);
        DeleteObject(quality);
    }
    static void Prepare(Camera& camera)
    {
        // A solid black background matters to the pixel counts: whatever is near white then comes
        // from what was drawn.
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    }
    static void Render(Camera& camera)
    {
        // Changes made by the scripts in a frame wait in the renderer's queue. They are flushed
        // before culling, or the picture could show the state before them.
        Renderer::FlushPendingUpdates();
        camera.StandaloneCull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }
    TextAsset* Font() const { return static_cast<TextAsset*>(Object::InstanceIDToLoadedObject(labelFont.fontID)); }
    // Pixels of [x0, x1) x [y0, y1), from the bottom left, near white.
    int White(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += PixelNear(context->ReadPixel(x, y), PixelRGBA{255, 255, 255, 255}, 8) ? 1 : 0;
        return n;
    }

    std::unique_ptr<GLESTestContext> context;
    Orvex::Scene* scene = nullptr;
    QualitySettings* quality = nullptr;
    RenderSettings* settings = nullptr;
    Shader* spriteShader = nullptr;
    Shader* plainShader = nullptr;
    Orvex::Material* labels = nullptr;
    Orvex::Material* sprites = nullptr;
    Orvex::Material* screen = nullptr;
    RenderTexture* target = nullptr;
    MonoObject* mainCamera = nullptr;
};

// A dark field of 160 x 48 pixels at the screen's centre (x 80..240, y
// 216..264), inset by 8: its empty text starts at the area's top left
// (88, 256) with its base line 14 pixels lower, where the caret of 4 x 24
// rises from, cut at the area's top. The caret stands 0.1 before the field,
// which the perspective shows a pixel or two further out: x 85..89, y
// 242..256.
TEST_F(GuiPixelTest, AFocusedFieldShowsItsCaretAtItsTextAndLosesItWithTheFocus)
{
    float x = 160, y = 240;
    CallStatic("TextFieldProbe", "DrawnField",
               {Text("Field"), ObjectToScriptingObject(labels), ObjectToScriptingObject(sprites), mainCamera,
                ObjectToScriptingObject(Font()), &x, &y});
    Camera& view = *ScriptingObjectToObject<Camera>(mainCamera);
    Frame();
    Render(view);
    EXPECT_EQ(White(70, 200, 250, 280), 0) << "no caret before the focus";
    // The point is inside the field but below its line of text, so it shows the plain dark blue.
    // This proves that the field was drawn and that the zero above is not just an empty screen.
    EXPECT_TRUE(PixelNear(context->ReadPixel(160, 230), PixelRGBA{0, 0, 128, 255}, 3)) << "the field";

    Finger(1, kTouchBegan, 160, 240);
    Frame();
    Render(view);
    // About 4 x 14 pixels of the caret are visible, 56 in all; 8 may be missing for edges that
    // fall between pixels. The box is a little larger than the caret, so a small shift does not
    // matter.
    EXPECT_GE(White(84, 241, 91, 258), 4 * 14 - 8) << "the caret";
    // The large box contains the small one, so equal counts mean that there is no white pixel in
    // or around the field except at the caret.
    EXPECT_EQ(White(70, 200, 250, 280), White(84, 241, 91, 258)) << "and nothing else white";

    Finger(1, kTouchEnded, 160, 240);
    Frame();
    // The first finger has to be up and a frame past before a second one presses at 20, 20. That
    // point is outside the field, whose pixels begin at x 80, and the press there takes the focus
    // away.
    Finger(2, kTouchBegan, 20, 20);
    Frame();
    Render(view);
    EXPECT_EQ(White(70, 200, 250, 280), 0) << "gone with the focus";
}

// The relayed view (a texture of 256 x 256, drawn with the screen's
// aspect) holds a field at its centre with a caret of 32 x 29 pixels; the
// quad showing it covers the screen's x 35..285, y 115..365, the caret
// x 50..97, y 242..255 of it. A finger on the quad's centre reaches the
// field.
TEST_F(GuiPixelTest, AFieldPressedThroughTheMeshShowsItsCaretOnTheMesh)
{
    MonoObject* relayed = NewCamera("Relayed");
    Camera& other = *ScriptingObjectToObject<Camera>(relayed);
    Prepare(other);
    target = CreateObject<RenderTexture>(kAfterLoadCreatedInCode, kMemTexture);
    target->SetWidth(256);
    target->SetHeight(256);
    other.SetTargetTexture(target);
    // The mesh's material reads the texture the relayed camera draws into, which is how the second
    // view gets onto the screen.
    screen->SetTexture(FastPropertyName("_MainTex"), target);
    CallStatic("TextFieldProbe", "RelayedField",
               {ObjectToScriptingObject(labels), ObjectToScriptingObject(sprites), ObjectToScriptingObject(screen),
                mainCamera, relayed, ObjectToScriptingObject(Font())});
    Camera& view = *ScriptingObjectToObject<Camera>(mainCamera);
    const auto draw = [&] {
        // The relayed view goes first, so the mesh shows this frame's texture. The other way round
        // it would show the picture from the draw before.
        Render(other);
        Render(view);
    };
    Frame();
    draw();
    EXPECT_TRUE(PixelNear(context->ReadPixel(160, 230), PixelRGBA{0, 0, 128, 255}, 3)) << "the field on the mesh";
    EXPECT_EQ(White(30, 110, 290, 370), 0);

    Finger(1, kTouchBegan, 160, 240);
    Frame();
    draw();
    // The caret covers about 47 x 13 pixels of the screen, 611 in all. The lower bound of 44 x 12
    // = 528 leaves room for edges blurred as the texture is scaled onto the mesh.
    EXPECT_GE(White(48, 240, 100, 258), 44 * 12) << "the caret on the mesh";
    EXPECT_EQ(White(30, 110, 290, 370), White(48, 240, 100, 258)) << "and nothing else white";
}
