// Colour, audio and play-clip tweens, their follow steps and the screen
// fader from script code, on a fixed 0.25 s clock, against colour holders
// (GUI textures, renderers' materials, lights) and audio sources built here.

#include <optional>
#include <string>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/scripts/kits/KitTestSupport.h"

namespace
{
// Drives HolderProbe's colour, audio, play-clip and fader calls against components built in C++,
// then compares the state the probe reads back. The GUI classes are registered through a static
// initialiser before any test runs. A test makes a named target, adds the holders it needs,
// launches by that name and counts frames: the first frame applies progress 0, so a one-second
// tween stands at 0.5 on the third and is done within six. The fixture owns the materials and the
// audio output and releases them after the tweens have been stopped.
void RegisterHolderClasses()
{
    GUIElement::RegisterClass();
    GUITexture::RegisterClass();
}
[[maybe_unused]] const bool s_HolderClasses = AddObjectModelTestClass(&RegisterHolderClasses);
} // namespace

class TweenHolderTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        InitScreenManager();
        // This 4 by 2 size is what the screen fader test expects to read back.
        GetScreenManager().SetCurrentResolutionFields(4, 2);
        audio.emplace();
        RunFrames(2, false);
        SetFrameTime(0.25);
    }
    // Tweens are stopped and given one frame before the things they write to go away. The rest is
    // released in the reverse order of SetUp, with the base class last.
    void TearDown() override
    {
        CallStatic("KitProbe", "StopAll");
        RunFrames(1, false);
        // Looked up by ID because a material may already be gone by now; the lookup then gives
        // null and the entry is skipped.
        for (int id : materials)
            if (Object* material = Object::InstanceIDToLoadedObject(id))
                DeleteObject(material);
        audio.reset();
        ReleaseScreenManager();
        KitTest::TearDown();
    }

    // The name is how the probes find the object, so a test that makes several in turn under one
    // name destroys each before the next.
    GameObject& Target(const char* name = "Target")
    {
        GameObject& target = NewGameObject(name);
        AddScript(target, "TweenReceiver");
        return target;
    }
    // Gives each slot a material of its own, so every slot can start from a different colour. The
    // slot count is set before the slots are filled, and the IDs are kept for TearDown to delete.
    void AddMaterials(GameObject& target, std::initializer_list<ColorRGBAf> colours)
    {
        auto& renderer = *static_cast<MeshRenderer*>(AddTestComponent(target, MeshRenderer::kClassID));
        int slot = 0;
        renderer.SetMaterialCount(static_cast<int>(colours.size()));
        for (const ColorRGBAf& colour : colours)
        {
            Orvex::Material* material = Orvex::Material::CreateMaterial(nullptr, 0);
            material->SetColor(FastPropertyName("_Color"), colour);
            materials.push_back(material->GetInstanceID());
            renderer.SetMaterial(material, slot++);
        }
    }
    GUITexture& AddTexture(GameObject& target)
    {
        auto& texture = *static_cast<GUITexture*>(AddTestComponent(target, GUITexture::kClassID));
        // Opaque black is the start that the expected colours build on, for instance the alpha of
        // 1 that "fadeto" takes to 0.
        texture.SetColor(ColorRGBAf(0, 0, 0, 1));
        return texture;
    }
    AudioSource& AddSource(GameObject& target)
    {
        return *static_cast<AudioSource*>(AddTestComponent(target, AudioSource::kClassID));
    }
    // Launches the tween that the key names and returns what the probe reports straight after the
    // launch, before any frame.
    std::string Entry(const char* which, const char* name = "Target")
    {
        return Probe("HolderProbe", "Entry", {Text(name), Text(which)});
    }
    std::string Colors(const char* name = "Target") { return Probe("HolderProbe", "Colors", {Text(name)}); }
    std::string Audio(const char* name = "Target") { return Probe("HolderProbe", "Audio", {Text(name)}); }
    int Count() { return std::stoi(Probe("KitProbe", "Count")); }

    // Optional so that the output can be opened after the base SetUp and closed before the base
    // TearDown; a plain member would be built before the first and outlive the second.
    std::optional<KitAudio> audio;
    std::vector<int> materials;
};

TEST_F(TweenHolderTest, AColourTweenDrivesEveryMaterialFromItsOwnStartWhileItHasIt)
{
    GameObject& target = Target();
    AddMaterials(target, {ColorRGBAf(0, 0, 0, 1), ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 0)});
    Entry("colorto");
    RunFrames(3, false); // the third frame applies progress 0.5
    // Each row is halfway from its own start to opaque white: 0 0 1 0 gives 0.5 0.5 1 0.5. A start
    // shared by all rows would make them equal.
    EXPECT_EQ(Colors(), "material 0.5 0.5 0.5 1; material 1 0.5 0.5 1; material 0.5 0.5 1 0.5");
    // A material lost while running: the rows that still have one are written.
    target.GetComponent<MeshRenderer>().SetMaterialCount(2);
    // The tween began with three rows; the lost third must neither stop the other two nor keep the
    // tween alive.
    RunFrames(3, false);
    EXPECT_EQ(Colors(), "material 1 1 1 1; material 1 1 1 1");
    EXPECT_EQ(Count(), 0);
}

TEST_F(TweenHolderTest, TheFirstHolderWinsAndTheColourKeysCombineAsTheirOrderSays)
{
    // The third column is checked before any frame runs and the fourth after six frames. A "from"
    // entry shows in both: it sets its values at once, then runs back.
    const struct
    {
        const char* holders;
        const char* entry;
        const char* atOnce;
        const char* after;
    } rows[] = {
        // The GUI texture comes before the renderer, which stays as it was.
        {"texture+renderer", "colorto", "", "texture 1 1 1 1; material 0 0 0 1"},
        {"light", "colorto", "", "light 1 1 1 1"},
        // color beats a; amount beats both for the alpha.
        {"texture", "colorto-a", "", "texture 1 1 1 0.25"},
        {"texture", "fadeto", "", "texture 0 0 0 0"},
        // amount wins and leaves the table; alpha stays in it, so the tween
        // back ends at that alpha.
        {"texture", "colorfrom-amount", "texture 0 0 0 0.25 | amount False alpha 0.75", "texture 0 0 0 0.75"},
    };
    for (auto row : rows)
    {
        GameObject& target = Target();
        const std::string holders = row.holders;
        if (holders.find("texture") != std::string::npos)
            AddTexture(target);
        if (holders.find("renderer") != std::string::npos)
            AddMaterials(target, {ColorRGBAf(0, 0, 0, 1)});
        if (holders == "light")
            AddTestComponent(target, Light::kClassID);
        EXPECT_EQ(Entry(row.entry), row.atOnce) << row.holders << " " << row.entry;
        RunFrames(6, false);
        EXPECT_EQ(Colors(), row.after) << row.holders << " " << row.entry;
        // The next row looks up "Target" by name again and must find a fresh object with its own
        // holders.
        DestroyObjectImmediate(&target, true);
    }
}

TEST_F(TweenHolderTest, ChildrenGetMarkedCopiesAndTheirOwnSteps)
{
    GameObject& parent = Target("Parent");
    AddTexture(parent);
    GameObject& child = Target("Child");
    AddTexture(child);
    child.GetComponent<Transform>().SetParent(&parent.GetComponent<Transform>(), Transform::kWorldPoseStays);
    // The child's copy is launched first and carries the mark.
    EXPECT_EQ(Entry("colorto-children", "Parent"), "2 False True");
    // The launched tweens would go on writing the same colours, so they are cleared before the
    // single step is measured.
    CallStatic("KitProbe", "StopAll");
    RunFrames(1, false);

    // One step reaches the child as well as the parent.
    const std::string stepped = Probe("HolderProbe", "StepColorChildren", {Text("Parent")});
    // Without this check two textures that both stayed black would pass the comparison below.
    EXPECT_NE(stepped, "texture 0 0 0 1");
    EXPECT_EQ(Colors("Child"), stepped);
}

TEST_F(TweenHolderTest, FollowStepsOfScaleAndColourTakeOneDampedStep)
{
    GameObject& target = Target();
    AddTexture(target);
    const std::string steps = Probe("HolderProbe", "Steps", {Text("Target")});
    // The first number printed is the reference. The scale step and the red, green and blue of the
    // colour step must all equal it, whatever the damping makes it, while alpha stays 1.
    const std::string expected = steps.substr(0, steps.find(' '));
    EXPECT_EQ(steps, expected + " | " + expected + " | texture " + expected + " " + expected + " " + expected + " 1");
}

TEST_F(TweenHolderTest, AudioTweensMoveVolumeAndPitchAndTheFromFormSetsThemAtOnce)
{
    GameObject& target = Target();
    AddSource(target);
    Entry("audioto");
    RunFrames(3, false);
    // Halfway: volume from 1 to 0.5 and pitch from 1 to 2.
    EXPECT_EQ(Audio(), "0.75 1.5");
    RunFrames(3, false);
    EXPECT_EQ(Audio(), "0.5 2");
    // The from form jumps to volume 0.2 during the call, then runs back to the 0.5 it found; pitch
    // is 2 throughout.
    EXPECT_EQ(Entry("audiofrom"), "0.2 2");
    RunFrames(6, false);
    EXPECT_EQ(Audio(), "0.5 2");
}

TEST_F(TweenHolderTest, APlayClipTweenLastsTheClipAtItsPitchAndPlaysOncePerPass)
{
    GameObject& target = Target();
    MonoBoolean repeat = 1;
    float pitch = 2.0f;
    Probe("HolderProbe", "PlayClip", {Text("Target"), &repeat, &pitch});
    RunFrame(false);
    // No source on the object: one is added, not playing on awake.
    EXPECT_EQ(Probe("HolderProbe", "PlayClipFacts", {Text("Target")}), "1 pitch 2");
    auto* source = target.QueryComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->GetPlayOnAwake());
    // One pass must start one shot, not one per frame; the second appears only when the next pass
    // begins.
    EXPECT_EQ(source->GetOneShots().size(), 1u);
    RunFrames(5, false); // one second on: the second pass has started
    EXPECT_EQ(source->GetOneShots().size(), 2u);
}

TEST_F(TweenHolderTest, APlayClipTweenAtNoPitchLastsTheClipNotForEver)
{
    Target();
    ScriptLogCapture log;
    MonoBoolean repeat = 0;
    // Dividing the clip's length by a pitch of zero would give a tween without end. The full 2 s
    // are used instead, and a log entry says so.
    float pitch = 0.0f;
    Probe("HolderProbe", "PlayClip", {Text("Target"), &repeat, &pitch});
    RunFrame(false);
    EXPECT_EQ(Probe("HolderProbe", "PlayClipFacts", {Text("Target")}), "2 pitch 0");
    EXPECT_TRUE(log.Contains("lasts the clip's length"));
}

TEST_F(TweenHolderTest, TheScreenFaderIsMadeOnceAndFadesIn)
{
    ScriptLogCapture log;
    // The fader takes the 4 by 2 screen size set in SetUp. Its colour starts at alpha 0, and six
    // frames later it is at 1.
    EXPECT_EQ(Entry("screenfade"), "999999 0.5 0.5 0.5 0 | second True | 4x2 0 0 0 1");
    RunFrames(6, false);
    EXPECT_EQ(Colors("TweenScreenFader"), "texture 0.5 0.5 0.5 1");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Probe("HolderProbe", "DestroyFader"), "False");
    // The answer turns True once a frame has run between the two calls.
    RunFrame(false);
    EXPECT_EQ(Probe("HolderProbe", "DestroyFader"), "True");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TweenHolderTest, BadCallsLogOneErrorAndLaunchNothing)
{
    // The position in this list is the number handed to the probe, so the order must match the
    // probe's own cases; the texts serve only as failure messages.
    const char* cases[] = {"AudioFrom without a source", "AudioTo without a source", "StepAudio without a source",
                           "ScreenFadeTo without a fader", "ScreenFadeFrom without a fader", "PlayClip without a clip"};
    for (int which = 0; which < static_cast<int>(std::size(cases)); ++which)
    {
        GameObject& target = Target("Bad");
        ScriptLogCapture log;
        CallStatic("HolderProbe", "Bad", {Text("Bad"), &which});
        // Several frames, so that an error repeated on each of them would show up as more than one
        // entry.
        RunFrames(3, false);
        EXPECT_EQ(log.Entries().size(), 1u) << cases[which];
        EXPECT_EQ(Count(), 0) << cases[which];
        // A failed call must not leave an audio source behind, not even PlayClip, which adds one
        // when it succeeds.
        EXPECT_EQ(Audio("Bad"), "none") << cases[which];
        DestroyObjectImmediate(&target, true);
    }
}
