// The GUI kit's two control bases from script code, through small
// subclasses (KitScripts/GuiControlProbe.cs): labels over the hand-written
// font, trigger boxes in the Bullet scene, outer edges, containers, copying,
// and drag and drop driven by fingers in the shell's touch slots.

#include <string>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/BitmapFontFixture.h"
#include "Tests/scripts/kits/GuiManagerFixture.h"
#include "Tests/scripts/kits/LabelFontFixture.h"

namespace
{
// These numbers cross into the script probes as plain ints, where they choose which control base
// to build, so they must agree with what the probes expect.
enum Kind
{
    kSprite = 0,
    kObject = 1,
};

// Labels read their texture size from their material's main texture.
const char* KindName(const testing::TestParamInfo<int>& info)
{
    // GoogleTest appends this to the test's name, so it must be unique and made of letters, digits
    // or underscores.
    return info.param == kSprite ? "Sprite" : "Object";
}
} // namespace

// Runs probe controls of both bases against a hand-made label font. A test makes a manager,
// creates named controls, runs a frame so that they start, and then calls a probe method that
// performs a whole series of steps and returns one line or phrase for each. The expected strings
// therefore depend on the order of steps inside the probe. Drag tests feed fingers instead and
// compare the event trace, where "Card:X" reached the control, "Zone:X" the drop zone and
// "handler:X" the drag handler.
class GuiControlTest : public GuiManagerTest
{
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        for (const char* script :
             {"ProbeSpriteControl", "ProbeObjectControl", "ProbeDropZone", "ProbeContainer"})
            ScriptOf(script);
        // A fatal failure inside Make would only leave Make. The wrapper ends SetUp too, so the
        // asset and material are not used half made, and GoogleTest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(labelFont.Make());
        TextAsset* asset = labelFont.asset;
        Orvex::Material* material = labelFont.material;
        CallStatic("GuiControlProbe", "UseFont", {ObjectToScriptingObject(asset), ObjectToScriptingObject(material)});
        camera = NewCamera("Main");
    }
    void TearDown() override
    {
        // The controls' fixture comes down before the font is deleted, since labels made in the
        // test may still use its material.
        GuiManagerTest::TearDown();
        labelFont.Delete();
    }
    static std::string Control(const char* method, std::vector<void*> arguments = {})
    {
        return Probe("GuiControlProbe", method, std::move(arguments));
    }
    MonoObject* NewManagerWithFont(bool font = true)
    {
        MonoBoolean withFont = font;
        return CallStatic("GuiControlProbe", "NewManager", {&withFont});
    }
    MonoObject* NewSprite(const char* name, float x = 160, float y = 240)
    {
        return CallStatic("GuiControlProbe", "NewSprite", {Text(name), camera, &x, &y});
    }
    MonoObject* NewObjectControl(const char* name, float x = 160, float y = 240)
    {
        return CallStatic("GuiControlProbe", "NewObject", {Text(name), camera, &x, &y});
    }
    MonoObject* NewDropZone(const char* name, float x, float y, bool accepts)
    {
        // Deeper than the card, which stands at depth 10, so the dragged card passes in front of
        // the zone.
        float depth = 12.0f;
        MonoBoolean takes = accepts;
        return CallStatic("GuiControlProbe", "NewDropZone", {Text(name), camera, &x, &y, &depth, &takes});
    }
    // A draggable card at (160, 240) and a zone at (160, 80), behind it.
    void DragScene(bool zoneAccepts)
    {
        NewManagerWithFont();
        NewSprite("Card");
        NewDropZone("Zone", 160, 80, zoneAccepts);
        Frame();
        // Made draggable only after a frame has run, when the card has already started.
        CallStatic("GuiControlProbe", "MakeDraggable", {Text("Card")});
    }
    // A finger from the card down onto the zone, lifted there.
    std::string DragCardToZone()
    {
        // Returns the frames of the press and the four moves joined by spaces, then " | " and the
        // frame of the lift, so a test can tell what the drop itself caused. Each move has its own
        // frame because the drag starts on the first one and follows on the later ones.
        Finger(1, kTouchBegan, 160, 240);
        std::string trace = Frame();
        for (float y : {200.0f, 160.0f, 120.0f, 80.0f})
        {
            Finger(1, kTouchMoved, 160, y);
            trace += " " + Frame();
        }
        Finger(1, kTouchEnded, 160, 80);
        return trace + " | " + Frame();
    }

    LabelFont labelFont;
    MonoObject* camera = nullptr;
};

// Tests that hold for both bases take the kind as a parameter. Those for a single base stay on
// GuiControlTest, since GetParam may only be called in a parameterized test.
class GuiControlKindTest : public GuiControlTest, public testing::WithParamInterface<int>
{
};

// Labels -------------------------------------------------------------------------------

TEST_P(GuiControlKindTest, ALabelIsMadeOnceForTheFirstTextAndKeepsWhatTheTextStored)
{
    NewManagerWithFont();
    int kind = GetParam();
    // An empty text makes no label while there is none, but once a label exists it is kept and
    // emptied. The text read back is what the label stored: asking for 'Az' leaves 'A', on the
    // same label.
    EXPECT_EQ(Control("LabelSteps", {&kind}), "empty: labels 0 text ''\n"
                                              "empty state label: labels 0 text ''\n"
                                              "A: labels 1 text 'A' shows 'A'\n"
                                              "Az: labels 1 text 'A' shows 'A' same\n"
                                              "keep: labels 1 text 'A' shows 'A'\n"
                                              "empty state label: labels 1 text '' shows ''");
}

TEST_P(GuiControlKindTest, WithoutAManagerOrItsFontTheTextIsKeptUnshownWithAWarning)
{
    int kind = GetParam();
    {
        // The block closes this capture before the second one opens, so each warning is counted in
        // its own case.
        ScriptLogCapture log;
        EXPECT_EQ(Control("TextWithoutFont", {&kind}), "labels 0 text 'A'");
        EXPECT_EQ(log.Count("there is no UIManager"), 1);
    }
    NewManagerWithFont(false);
    ScriptLogCapture log;
    EXPECT_EQ(Control("TextWithoutFont", {&kind}), "labels 0 text 'A'");
    EXPECT_EQ(log.Count("has no default font"), 1);
}

TEST_P(GuiControlKindTest, OutOfRangeStatesAreOneErrorAndNoRecord)
{
    int kind = GetParam();
    // State 0 exists for both kinds, but only the sprite control has an animation to go with it.
    int state = 0;
    EXPECT_EQ(Control("StateInfo", {&kind, &state}),
              kind == kSprite ? "animation normal, label [~]" : "no animation, label [~]");
    state = 5;
    ScriptLogCapture log;
    EXPECT_EQ(Control("StateInfo", {&kind, &state}), "none");
    EXPECT_EQ(log.Count("has no state 5"), 1);
}

// Boxes and edges ----------------------------------------------------------------------

TEST_F(GuiControlTest, ASpriteControlsBoxIsItsQuadWidenedByItsLabelAndZeroWhileHidden)
{
    NewManagerWithFont();
    NewSprite("Boxed");
    // The steps build on each other. 96 x 0.024056 = 2.309, wider than the quad's 2, so an
    // included label widens the box while the height stays 2. Text set while hidden leaves the box
    // at zero, and showing the control brings back the full 2.309.
    Frame();
    // The label is 96 font pixels wide, each 0.024056 units at this depth.
    EXPECT_EQ(Control("SpriteBoxSteps"), "started: size 2 2 0 centre 0 0 0 trigger kinematic\n"
                                         "wide text, not included: size 2 2 0 centre 0 0 0 trigger\n"
                                         "included: size 2.309 2 0 centre 0 0 0 trigger\n"
                                         "no area: size 2 2 0 centre 0 0 0 trigger\n"
                                         "hidden: size 0 0 0 centre 0 0 0 trigger\n"
                                         "wide text while hidden: size 0 0 0 centre 0 0 0 trigger\n"
                                         "shown: size 2.309 2 0 centre 0 0 0 trigger");
}

TEST_F(GuiControlTest, AControlThatCameWithAColliderGetsNoBoxNoBodyAndNoRefit)
{
    NewManagerWithFont();
    CallStatic("GuiControlProbe", "NewCustomSprite", {camera});
    Frame();
    // The one collider is still the sphere with its radius of 0.25 after the text was set: a
    // collider that came with the object is neither replaced nor resized.
    EXPECT_EQ(Control("CustomAfterText"), "1 SphereCollider radius 0.25 no body");
}

TEST_F(GuiControlTest, AnObjectControlsBoxTakesInItsLabelOnlyWhenAsked)
{
    NewManagerWithFont();
    NewObjectControl("Boxed");
    Frame();
    // Only the width grows, from 1 to the label's 2.309; height and depth stay those of the
    // object. Unlike the sprite control, this one gets no body.
    EXPECT_EQ(Control("ObjectBoxSteps"), "started: size 1 1 1 centre 0 0 0 trigger no body\n"
                                         "text, not included: size 1 1 1 centre 0 0 0 trigger\n"
                                         "included: size 2.309 1 1 centre 0 0 0 trigger");
}

TEST_F(GuiControlTest, AHiddenControlIsNotHitAndIsAgainOnceShown)
{
    NewManagerWithFont();
    NewSprite("Card");
    Frame();
    // Joins the frames of press and lift with a blank, so a tap that nothing receives gives " "
    // and not an empty string.
    const auto tap = [this] {
        Finger(1, kTouchBegan, 160, 240);
        std::string trace = Frame();
        Finger(1, kTouchEnded, 160, 240);
        return trace + " " + Frame();
    };
    EXPECT_EQ(tap(), "Card:DOWN Card:CLICK");
    MonoBoolean hide = true;
    // The flag is read through its address at the time of the call, so the same variable can be
    // changed and passed again below.
    CallStatic("GuiControlProbe", "Hide", {Text("Card"), &hide});
    EXPECT_EQ(tap(), " ");
    hide = false;
    CallStatic("GuiControlProbe", "Hide", {Text("Card"), &hide});
    EXPECT_EQ(tap(), "Card:DOWN Card:CLICK");
}

TEST_F(GuiControlTest, OuterEdgesTakeInTheLabelAndOnlyShownLayersOnActiveObjects)
{
    NewManagerWithFont();
    NewSprite("Edged");
    Frame();
    // The edges read as left and top, then right and bottom. The control alone reaches from -1 to
    // 1, and the shown layer moves the right edge out to 3. The label is centred, so its width of
    // 2.309 gives 1.155 on either side.
    EXPECT_EQ(Control("Edges"), "layers: -1 1 / 3 -1\n"
                                "text: -1.155 1 / 1.155 -1");
}

TEST_F(GuiControlTest, ClippingReachesTheLabelAndLayersUnlessIgnoredAndCropsOnlyTheLayers)
{
    NewManagerWithFont();
    NewSprite("Clipped");
    Frame();
    // Ignoring works in both directions: a clip set meanwhile does not arrive, and an unclip
    // meanwhile leaves the existing clip in place. Cropping changes the control and its layer but
    // keeps the text.
    EXPECT_EQ(Control("ClipsAndCrops"),
              "ignored: --- clipped: CTL unclip ignored: CTL unclipped: --- rect: CTL\n"
              "cropped: control 1 layer 1 text kept; uncropped: control 2 layer 2");
}

TEST_F(GuiControlTest, AControlWithoutACameraBorrowsTheManagersFirstAtStart)
{
    MonoObject* ui = NewCamera("UI Camera");
    NewManagerWithFont();
    // Set before the first frame, because a control looks for a camera to borrow when it starts.
    // The control that was given its own camera keeps it.
    CallStatic("GuiControlProbe", "UseOnlyCamera", {ui});
    NewSprite("Borrowing");
    CallStatic("GuiControlProbe", "NewSpriteWithCamera", {Text("Owning"), camera});
    Frame();
    EXPECT_EQ(Control("Cameras"), "Borrowing UI Camera (borrowed), Owning Main");
}

// Containers ---------------------------------------------------------------------------

TEST_P(GuiControlKindTest, PointersGoToTheClaimedContainerAndLabelsAndLayersMoveWithIt)
{
    NewManagerWithFont();
    int kind = GetParam();
    ScriptLogCapture log;
    // The sprite probe traces what reaches it before passing it on.
    const std::string self = kind == kSprite ? "Member:DOWN" : "";
    // An object control traces nothing of its own, so the blank between two events must go as
    // well.
    const std::string space = kind == kSprite ? " " : "";
    // When the control changes container, each part leaves the old one before it joins the new
    // one. A sprite control moves its layer first and then its label; an object control has only
    // the label to move.
    EXPECT_EQ(Control("Containers", {&kind}),
              "alone: " + self + "\n"
              "claim Outer False \n"
              "claim Inner True " + (kind == kSprite ? std::string("Inner+Layer Inner+ControlLabel") : "Inner+ControlLabel") +
                  "\n"
                  "in Inner: " + self + space + "Inner:DOWN forwarded\n"
                  "to Outer: " +
                  (kind == kSprite ? std::string("Inner-Layer Outer+Layer Inner-ControlLabel Outer+ControlLabel")
                                   : "Inner-ControlLabel Outer+ControlLabel") +
                  "\n"
                  "loose False True");
    // The probe also offers a container that is not a component; it is refused with this one
    // error.
    EXPECT_EQ(log.Count("a container must be a component"), 1);
}

// Copying ------------------------------------------------------------------------------

TEST_F(GuiControlTest, ASpriteControlCopiesWhatEachFlagNamesAndNothingElse)
{
    NewManagerWithFont();
    Frame();
    // Flags overlap: 0x01 brings everything that 0x10 does and the size as well. The last row must
    // name the union of the others, each part once.
    const struct
    {
        int flags;
        const char* changed;
    } rows[] = {
        {0x01, "size box container enabled hidden"},
        {0x02, "nothing"},
        {0x04, "text offset include label"},
        {0x08, "data"},
        {0x10, "box container enabled hidden"},
        {0x20, "transitions"},
        {0x40, "handlers"},
        {0x80, "detarget"},
        {0x100, "drag"},
        {0xFFFF, "size text offset include label data box container enabled hidden transitions handlers detarget drag"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.flags);
        // A local copy, since the void* argument cannot take the address of a const field.
        int flags = row.flags;
        EXPECT_EQ(Control("CopySprite", {&flags}), row.changed);
        RunFrame();
    }
}

TEST_F(GuiControlTest, AnObjectControlCopiesWhatEachFlagNamesAndNothingElse)
{
    NewManagerWithFont();
    Frame();
    // The same bits mean less here than for a sprite control. 0x180 joins 0x80 and 0x100, which
    // copy detargeting and dragging there and nothing here, and the box comes with 0x01 only, not
    // with 0x10.
    const struct
    {
        int flags;
        const char* changed;
    } rows[] = {
        {0x01, "box"},
        {0x04, "text label"},
        {0x08, "nothing"},
        {0x10, "container enabled"},
        {0x20, "transitions"},
        {0x40, "handlers"},
        {0x180, "nothing"},
        {0xFFFF, "text label box container enabled transitions handlers"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.flags);
        int flags = row.flags;
        EXPECT_EQ(Control("CopyObject", {&flags}), row.changed);
        RunFrame();
    }
}

TEST_F(GuiControlTest, APlainSpriteGivesItsLookAndSizeAndNothingBeyond)
{
    NewManagerWithFont();
    Frame();
    ScriptLogCapture log;
    // Copying everything from a plain sprite still takes size and box, the parts it has. Asking
    // only for text and data changes nothing.
    EXPECT_EQ(Control("CopyPlainSprite"), "all: size box; text and data: nothing");
    EXPECT_EQ(log.Count("it is no sprite control"), 1);
    EXPECT_EQ(Control("CopySphere"), "box kept");
}

TEST_P(GuiControlKindTest, ACopiedLabelBecomesTheControlsOwn)
{
    NewManagerWithFont();
    int kind = GetParam();
    // One label after the copy and still one after the next text: the control writes to the copied
    // label and does not add a second beside it.
    EXPECT_EQ(Control("CopiedLabel", {&kind}),
              "copied: labels 1 text 'Ab' shows 'Ab'; then: labels 1 text 'b' shows 'b'");
}

TEST_F(GuiControlTest, ASpriteControlsSnapshotRefusesAPlainSprite)
{
    ScriptLogCapture log;
    EXPECT_EQ(Control("MirrorOfPlainSprite"), "False True");
    // Both refusals are logged, so the count is two for the single probe call.
    EXPECT_EQ(log.Count("which is no sprite control"), 2);
}

// Without this line the TEST_P tests would not run at all; with it each runs twice, ending in
// /Sprite and /Object.
INSTANTIATE_TEST_SUITE_P(BothBases, GuiControlKindTest, testing::Values(kSprite, kObject), KindName);

// Drag and drop ------------------------------------------------------------------------

TEST_F(GuiControlTest, UnsetDragSettingsTakeTheManagersDefaults)
{
    NewManagerWithFont();
    NewSprite("Card");
    Frame();
    EXPECT_EQ(Control("Defaults", {Text("Card")}), "1 22 1");
}

TEST_F(GuiControlTest, ATouchDragsTheControlOntoAZoneThatTakesIt)
{
    DragScene(true);
    const std::string trace = DragCardToZone();
    // Lifted by the default offset of 1 toward the camera, under the finger.
    // The drag starts at the first move, 40 pixels below the card's centre,
    // and keeps that grab offset, one unit nearer the camera than the card.
    EXPECT_EQ(trace, "Card:DOWN Card:DRAG_MOVE handler:DRAG_STARTED Card:DRAG_STARTED Card:DRAG_MOVED Card:DRAG_MOVED "
                     "handler:DROP_TARGET_ENTERED Zone:DROP_TARGET_ENTERED Card:DROP_TARGET_ENTERED Zone:DRAG_MOVED "
                     "Card:DRAG_MOVED | handler:DRAG_RELEASED Zone:DRAG_RELEASED Card:DRAG_RELEASED");
    // The offset of 1 is measured along the finger's ray. At y 80 that ray is 160 pixels off
    // centre, a slope of 160 x 0.0024056 = 0.385, so one unit along it is 0.933 of depth: 10 -
    // 0.933 = 9.067. The grab of 40 pixels at depth 10 is 0.962 units, which looks like 44 pixels
    // from there: 80 + 44 = 124.
    EXPECT_EQ(Control("ScreenPlace", {Text("Card")}), "160 124 depth 9.067");
    EXPECT_EQ(Control("DragState", {Text("Card")}), "dragging False returning False target none");
    EXPECT_EQ(Frames(90), "") << "nothing eases back";
    EXPECT_EQ(Control("ScreenPlace", {Text("Card")}), "160 124 depth 9.067");
}

TEST_F(GuiControlTest, ADropNobodyTakesEasesTheControlBackAndBlocksNewDragsMeanwhile)
{
    DragScene(false);
    const std::string trace = DragCardToZone();
    // The zone hears of the release even though it does not take the card; the refusal shows only
    // in the abort that follows.
    EXPECT_NE(trace.find("Zone:DRAG_RELEASED Card:DRAG_RELEASED"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Card:DRAG_ABORTED"), std::string::npos) << trace;
    // Both finds succeeded above, so neither position is npos and the comparison is one of real
    // places in the trace.
    EXPECT_LT(trace.find("DRAG_RELEASED"), trace.find("DRAG_ABORTED")) << trace;
    EXPECT_EQ(Control("DragState", {Text("Card")}), "dragging False returning True target none");

    // Pressed again while it eases back: no new drag.
    Finger(2, kTouchBegan, 160, 80);
    std::string again = Frame();
    Finger(2, kTouchMoved, 160, 140);
    again += " " + Frame();
    Finger(2, kTouchEnded, 160, 140);
    again += " " + Frame();
    EXPECT_EQ(again.find("DRAG_STARTED"), std::string::npos) << again;

    // Longer frames let the easing finish in a few: 5 x 0.25 = 1.25 s.
    SetFrameTime(0.25);
    const std::string back = Frames(5);
    EXPECT_NE(back.find("handler:DRAG_RETURNED Card:DRAG_RETURNED"), std::string::npos) << back;
    // The card is back at its exact starting place, depth included, so nothing of the lift toward
    // the camera remains.
    EXPECT_EQ(Control("ScreenPlace", {Text("Card")}), "160 240 depth 10");
    EXPECT_EQ(Control("DragState", {Text("Card")}), "dragging False returning False target none");
}

TEST_F(GuiControlTest, DropTargetsAreLeftBeforeTheNextIsEntered)
{
    NewManagerWithFont();
    NewSprite("Card");
    Frame();
    // Setting the same target twice is silent. The dragged control itself is not accepted as a
    // target, so B stays. In each change the zone is told before the card.
    EXPECT_EQ(Control("TargetChanges"),
              "A: A:DROP_TARGET_ENTERED Card:DROP_TARGET_ENTERED; A again: ; "
              "B: A:DROP_TARGET_LEFT Card:DROP_TARGET_LEFT B:DROP_TARGET_ENTERED Card:DROP_TARGET_ENTERED; "
              "own object:  target B; none: B:DROP_TARGET_LEFT Card:DROP_TARGET_LEFT");
}

TEST_F(GuiControlTest, StoppingADragAbortsItAsAnUntakenDropDoes)
{
    DragScene(true);
    Finger(1, kTouchBegan, 160, 240);
    Frame();
    Finger(1, kTouchMoved, 160, 160);
    Frame();
    CallStatic("GuiControlProbe", "StopDragging", {Text("Card")});
    // The abort is traced during the call, without a frame, and the easing back has begun by then.
    EXPECT_EQ(DrainTrace(), "handler:DRAG_ABORTED Card:DRAG_ABORTED");
    EXPECT_EQ(Control("DragState", {Text("Card")}), "dragging False returning True target none");
}

TEST_F(GuiControlTest, WithNoDragOffsetTheControlFollowsOnThePlaneThroughItsStart)
{
    DragScene(true);
    float offset = 0.0f;
    CallStatic("GuiControlProbe", "SetDragOffset", {Text("Card"), &offset});
    Finger(1, kTouchBegan, 150, 230);
    Frame();
    Finger(1, kTouchMoved, 100, 300);
    Frame();
    Finger(1, kTouchMoved, 60, 350);
    Frame();
    // The drag starts at the first move, at (100, 300): the card keeps its
    // offset from there on the plane it started on.
    EXPECT_EQ(Control("ScreenPlace", {Text("Card")}), "120 290 depth 10");
    // A ray that never meets the drag plane gives no point to follow, so the control keeps its
    // place.
    EXPECT_EQ(Control("RayMissesThePlane"), "stayed");
}

TEST_F(GuiControlTest, ADestroyedControlOrDropTargetCountsAsNone)
{
    DragScene(false);
    Finger(1, kTouchBegan, 160, 240);
    Frame();
    for (float y : {200.0f, 120.0f, 80.0f})
    {
        Finger(1, kTouchMoved, 160, y);
        Frame();
    }
    // Destroyed while the finger is over it, so at the release the drag still has it as its
    // target. It must then count as no target: no event names it and the drop is aborted.
    CallStatic("GuiControlProbe", "DestroyObject", {Text("Zone")});
    Finger(1, kTouchEnded, 160, 80);
    const std::string released = Frame();
    EXPECT_EQ(released.find("Zone"), std::string::npos) << released;
    EXPECT_NE(released.find("Card:DRAG_ABORTED"), std::string::npos) << released;
    // Destroyed while it eases back: its disabling stops the easing, which
    // ends there; afterwards nothing touches it.
    CallStatic("GuiControlProbe", "DestroyObject", {Text("Card")});
    EXPECT_EQ(DrainTrace(), "handler:DRAG_RETURNED");
    ScriptLogCapture log;
    SetFrameTime(0.25);
    EXPECT_EQ(Frames(6), "");
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

TEST_F(GuiControlTest, OddHandlersChangeNothingAndAGoneHostIsLeftAlone)
{
    NewManagerWithFont();
    NewSprite("Card");
    Frame();
    ScriptLogCapture log;
    // After the host is gone no event follows "gone:" and the drag reads as ended, while the
    // handlers before it let the move reach the card as usual.
    EXPECT_EQ(Control("GoneHostAndOddHandlers"), "odd handlers: Card:DRAG_MOVED; gone:  dragging False");
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}
