// The GUI kit's cycling toggles, the sprite one and the one on a plain
// object, from script code (KitScripts/GuiToggleProbe.cs): taps through the
// shell's touch slots and the mouse through the events file's entry, state
// changes, transitions and the delayed by-name call traced, one-shot sounds
// counted on the source at the loopback output, which plays nowhere.

#include <optional>
#include <string>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptGUIPass.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/BitmapFontFixture.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"
#include "Tests/scripts/kits/LabelFontFixture.h"

namespace
{
enum Kind
{
    kSprite = 0,
    kObject = 1,
};

enum Action
{
    kUp = 2,
};

// The by-name call waits 0.25 s: seven frames of 0.04 s.
constexpr int kInvokeFrames = 7;

const char* KindName(const testing::TestParamInfo<int>& info)
{
    return info.param == kSprite ? "Sprite" : "Object";
}
} // namespace

class GuiToggleTest : public GuiManagerTest
{
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        ScriptOf("ToggleListener");
        audio.emplace();
        ASSERT_NO_FATAL_FAILURE(labelFont.Make());
        TextAsset* asset = labelFont.asset;
        Orvex::Material* material = labelFont.material;
        font = ObjectToScriptingObject(asset);
        fontMaterial = ObjectToScriptingObject(material);
        NewCamera("Main");
    }
    void TearDown() override
    {
        audio.reset();
        GuiManagerTest::TearDown();
        labelFont.Delete();
    }
    // A labelled toggle at the screen's centre under a manager of the
    // source, started by one frame; what that frame traced.
    std::string Scene(int kind, int states, int source = gui_test::kTouchOnly)
    {
        CallStatic("GuiToggleProbe", "NewManager", {&source, font, fontMaterial});
        NewToggle(kind, "T", states);
        return Frame();
    }
    static void NewToggle(int kind, const char* name, int states, float x = 160, float y = 240)
    {
        CallStatic("GuiToggleProbe", "NewToggle", {&kind, Text(name), &states, &x, &y});
    }
    AudioSource* AddSound(const char* name = "T")
    {
        return ScriptingObjectToObject<AudioSource>(CallStatic("GuiToggleProbe", "AddSound", {Text(name)}));
    }
    static std::string Toggle(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("GuiToggleProbe", method, std::move(arguments));
    }
    static std::string Describe(const char* name = "T") { return Toggle("Describe", {Text(name)}); }
    static void SetState(int index, const char* name = "T")
    {
        CallStatic("GuiToggleProbe", "SetState", {Text(name), &index});
    }
    static void Enable(bool enabled, const char* name = "T")
    {
        MonoBoolean flag = enabled;
        CallStatic("GuiToggleProbe", "Enable", {Text(name), &flag});
    }
    std::string Tap(float x = 160, float y = 240)
    {
        Finger(1, kTouchBegan, x, y);
        std::string trace = Frame();
        Finger(1, kTouchEnded, x, y);
        const std::string up = Frame();
        return trace + (trace.empty() || up.empty() ? "" : " ") + up;
    }

    std::optional<KitAudio> audio;
    MonoObject* font = nullptr;
    MonoObject* fontMaterial = nullptr;
    LabelFont labelFont;
};

class GuiToggleKindTest : public GuiToggleTest, public testing::WithParamInterface<int>
{
};

// Cycling ------------------------------------------------------------------------------

// The sprite toggle shows its first state at start, without its transition
// but told to the change handlers; the object toggle waits for a click.
TEST_P(GuiToggleKindTest, ThreeStatesCycleZeroOneZeroEachWithSoundTransitionChangeAndOneDelayedCall)
{
    const bool sprite = GetParam() == kSprite;
    EXPECT_EQ(Scene(GetParam(), 3), sprite ? "T:change0" : "");
    AudioSource* sound = AddSound();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(Describe(), sprite ? "0 s0 'a' s0" : "0 s0 ''");
    const struct
    {
        const char* trace;
        const char* invoked;
        const char* state;
    } clicks[] = {
        {"T:t1 T:change1", "T:invoked1", "1 s1 'b'"},
        {"T:t0 T:change0", "T:invoked0", "0 s0 'a'"},
        {"T:t1 T:change1", "T:invoked1", "1 s1 'b'"},
    };
    size_t sounds = 0;
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.state);
        EXPECT_EQ(Tap(), click.trace);
        EXPECT_EQ(sound->GetOneShots().size(), ++sounds);
        EXPECT_EQ(Describe().substr(0, std::string(click.state).size()), click.state);
        EXPECT_EQ(Frames(1), "") << "not before the delay";
        EXPECT_EQ(Frames(kInvokeFrames), click.invoked);
    }
}

TEST_P(GuiToggleKindTest, WithTheDefaultTwoStatesAClickStaysAtZeroButTellsAndReplays)
{
    Scene(GetParam(), 2);
    AudioSource* sound = AddSound();
    EXPECT_EQ(Tap(), "T:t0 T:change0");
    EXPECT_EQ(sound->GetOneShots().size(), 1u);
    EXPECT_EQ(Frames(kInvokeFrames + 1), "T:invoked0");
    EXPECT_EQ(Tap(), "T:t0 T:change0");
    EXPECT_EQ(Describe().substr(0, 5), "0 s0 ");
}

// Indexes wrap over the states that cycle, negative ones from the end; a
// toggle with no state besides its disabled look stays in state 0 and says
// so once a call.
TEST_P(GuiToggleKindTest, IndexesWrapIntoTheCyclingStatesAndTooFewStatesKeepStateZero)
{
    Scene(GetParam(), 3);
    const struct
    {
        int index;
        int state;
    } rows[] = {{5, 1}, {2, 0}, {-1, 1}, {-2, 0}, {-3, 1}, {-2147483647 - 1, 0}, {2147483647, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.index);
        SetState(row.index);
        EXPECT_EQ(Describe().substr(0, 1), std::to_string(row.state));
    }
    CallStatic("GuiToggleProbe", "SetStateNamed", {Text("T"), Text("s0")});
    EXPECT_EQ(Describe().substr(0, 1), "0");
    SetState(1);
    CallStatic("GuiToggleProbe", "SetStateNamed", {Text("T"), Text("nothing")});
    EXPECT_EQ(Describe().substr(0, 1), "1") << "an unknown name changes nothing";
    DrainTrace();

    for (int count : {1, 0})
    {
        SCOPED_TRACE(count);
        CallStatic("GuiToggleProbe", "SetStateCount", {Text("T"), &count});
        ScriptLogCapture log;
        SetState(3);
        EXPECT_EQ(Toggle("ToggleState", {Text("T")}), "0");
        EXPECT_EQ(log.Count("needs a state besides its disabled look"), 2);
        EXPECT_EQ(DrainTrace(), "") << "nothing changed, nobody is told";
    }
}

// The sprite toggle advances on the chosen action only; the object toggle
// advances on every click and makes only its by-name call on the action.
TEST_P(GuiToggleKindTest, WithUpChosenAClickDoesNotCallAndAReleaseBeyondTheSlopDoes)
{
    const bool sprite = GetParam() == kSprite;
    Scene(GetParam(), 3);
    AudioSource* sound = AddSound();
    int up = kUp;
    CallStatic("GuiToggleProbe", "InvokeOn", {Text("T"), &up});
    EXPECT_EQ(Tap() + "|" + Frames(kInvokeFrames + 1), sprite ? "|" : "T:t1 T:change1|");
    EXPECT_EQ(sound->GetOneShots().size(), sprite ? 0u : 1u);

    Finger(1, kTouchBegan, 160, 240);
    Frame();
    Finger(1, kTouchMoved, 160, 252);
    Frame();
    Finger(1, kTouchEnded, 160, 252);
    const std::string released = Frame();
    EXPECT_EQ(released + "|" + Frames(kInvokeFrames + 1), sprite ? "T:t1 T:change1|T:invoked1" : "|T:invoked1");
    EXPECT_EQ(sound->GetOneShots().size(), 1u);
}

// Disabled: the last state's look, no clicks; enabled again: the state it
// was in, which the sprite toggle tells again.
TEST_P(GuiToggleKindTest, DisablingShowsTheDisabledLookAndEnablingReturnsToTheState)
{
    const bool sprite = GetParam() == kSprite;
    Scene(GetParam(), 3);
    AudioSource* sound = AddSound();
    Tap();
    Frames(kInvokeFrames + 1);
    Enable(false);
    EXPECT_EQ(DrainTrace(), "T:t2");
    EXPECT_EQ(Describe(), sprite ? "1 s1 'x' off" : "1 s1 'x'");
    EXPECT_EQ(Tap() + "|" + Frames(kInvokeFrames + 1), "|");
    EXPECT_EQ(sound->GetOneShots().size(), 1u);
    Enable(true);
    EXPECT_EQ(DrainTrace(), sprite ? "T:t1 T:change1" : "T:t1");
    EXPECT_EQ(Describe(), sprite ? "1 s1 'b' s1" : "1 s1 'b'");
}

TEST_P(GuiToggleKindTest, ACopyTakesWhatEachFlagNamesAndLeavesTheSourcesTransitionRunning)
{
    int source = gui_test::kTouchOnly;
    CallStatic("GuiToggleProbe", "NewManager", {&source, font, fontMaterial});
    Frame();
    const struct
    {
        int flags;
        const char* changed;
    } rows[] = {
        {0x80, "default; source running True"},
        {0x10, "state; source running True"},
        {0x40, "invoke; source running True"},
        {0x02, "sound; source running True"},
        {0xFFFF, "default state invoke sound; source running True"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.flags);
        int kind = GetParam();
        int flags = row.flags;
        EXPECT_EQ(Toggle("CopyToggle", {&kind, &flags}), row.changed);
    }
}

// The editing tool's rows: a state added goes before the disabled look with
// a transition and a label of its own; the selected one is removed from all
// three lists, and the default state kept within them.
TEST_P(GuiToggleKindTest, TheInspectorAddsStatesBeforeTheDisabledLookAndRemovesTheSelectedOne)
{
    ScriptGUIPass pass;
    ScriptOf("ToggleInspector");
    MonoBehaviour& inspector = AddScript(NewGameObject("Inspector"), "ToggleInspector");
    const auto click = [&](int selected, int defaultState, float x) {
        int kind = GetParam();
        CallStatic("ToggleInspector", "Inspect", {&kind, &selected, &defaultState});
        pass.RunEvent(inspector, InputEvent::kMouseDown, Vector2f(x, 10));
        pass.RunEvent(inspector, InputEvent::kMouseUp, Vector2f(x, 10));
        return Probe("ToggleInspector", "Report");
    };
    EXPECT_EQ(click(0, 0, 10),
              "Toggled,State 1,Disabled | On Toggle,On Toggle,On Disable | 5 labels [~],[~],[~],[~],[~] | default 0");
    // Two buttons now; the second removes state 1, and the default state 2
    // becomes 0 of the two left.
    EXPECT_EQ(click(1, 2, 40), "Toggled,Disabled | On Toggle,On Disable | 4 labels [~],[~],[~],[~] | default 0");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, GuiToggleKindTest, testing::Values(kSprite, kObject), KindName);

// The sprite toggle alone ----------------------------------------------------------------

TEST_F(GuiToggleTest, AStateSetWhileInactiveIsToldAtOnceAndShownOnEnableWithoutASecondNotice)
{
    Scene(kSprite, 3);
    MonoBoolean off = false, on = true;
    CallStatic("GuiToggleProbe", "Activate", {Text("T"), &off});
    DrainTrace();
    SetState(1);
    EXPECT_EQ(DrainTrace(), "T:change1");
    EXPECT_EQ(Describe(), "1 s1 'a' s0") << "still showing state 0";
    CallStatic("GuiToggleProbe", "Activate", {Text("T"), &on});
    EXPECT_EQ(DrainTrace(), "T:t1");
    EXPECT_EQ(Describe(), "1 s1 'b' s1");
    SetState(0);
    EXPECT_EQ(DrainTrace(), "T:t0 T:change0") << "active again, it tells as usual";
}

// A layer with state 0's name and both looks: the pressed and hover looks
// while a pointer presses or rests on the button, hidden in state 1, which
// it has no state of. A finger lifted shows the state's own look, the mouse
// released over the button the hover look.
struct LayerRow
{
    const char* name;
    int source;
    bool noHoverLook;
    const char* looks;
};

class GuiToggleLayerTest : public GuiToggleTest, public testing::WithParamInterface<LayerRow>
{
};

TEST_P(GuiToggleLayerTest, LayersFollowTheStateAndShowThePressedAndHoverLooks)
{
    const LayerRow& row = GetParam();
    const bool mouse = row.source == gui_test::kMouseOnly;
    int source = row.source;
    CallStatic("GuiToggleProbe", "NewManager", {&source, font, fontMaterial});
    NewToggle(kSprite, "T", 3);
    MonoBoolean missing = false;
    CallStatic("GuiToggleProbe", "AddLayer", {Text("T"), &missing});
    if (row.noHoverLook)
        CallStatic("GuiToggleProbe", "NoHoverLook", {Text("T")});
    Frame();
    std::string looks = "start " + Toggle("Layer", {Text("T")});
    const auto look = [&](const char* step) {
        looks += std::string(" | ") + step + " " + Toggle("Layer", {Text("T")});
    };
    if (mouse)
    {
        Mouse(160, 240, false);
        Frame();
        look("rest");
    }
    for (int click = 0; click < 2; ++click)
    {
        if (mouse)
            Mouse(160, 240, true);
        else
            Finger(1, kTouchBegan, 160, 240);
        Frame();
        look("down");
        if (mouse)
            Mouse(160, 240, false);
        else
            Finger(1, kTouchEnded, 160, 240);
        Frame();
        look("up");
    }
    EXPECT_EQ(looks, row.looks);
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, GuiToggleLayerTest,
    testing::Values(
        LayerRow{"Touch", gui_test::kTouchOnly, false, "start s0 | down Active | up hidden | down Active | up s0"},
        LayerRow{"Mouse", gui_test::kMouseOnly, false,
                 "start s0 | rest Over | down Active | up Over | down Active | up Over"},
        LayerRow{"MouseWithoutHoverLook", gui_test::kMouseOnly, true,
                 "start s0 | rest s0 | down s0 | up hidden | down hidden | up s0"}),
    [](const testing::TestParamInfo<LayerRow>& info) { return std::string(info.param.name); });

TEST_F(GuiToggleTest, AMissingLayerIsOneErrorAtStartAndIsLeftOut)
{
    int source = gui_test::kTouchOnly;
    CallStatic("GuiToggleProbe", "NewManager", {&source, font, fontMaterial});
    NewToggle(kSprite, "T", 3);
    MonoBoolean missing = true;
    CallStatic("GuiToggleProbe", "AddLayer", {Text("T"), &missing});
    ScriptLogCapture log;
    Frame();
    EXPECT_EQ(log.Count("has a missing layer"), 1);
    EXPECT_EQ(Tap(), "T:t1 T:change1");
    EXPECT_EQ(Tap(), "T:t0 T:change0");
    EXPECT_EQ(Toggle("Layer", {Text("T")}), "s0");
    EXPECT_EQ(log.Count("has a missing layer"), 1);
}
