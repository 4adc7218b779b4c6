/*
 * Adds the targets to a play set's scene: the script side builds the objects, and this side makes
 * the materials and animation clips they use. BuildTargets keeps the order that this needs, first
 * the set, then the targets, then the clips for the animations now in the scene. Tests then run
 * frames and read emitters and animations back as words. The fixture holds the clips, the
 * materials and the animation manager until TearDown, which deletes them after the base has taken
 * its scene down.
 */
#include "Tests/scripts/game/TargetSceneSupport.h"

#include <cctype>
#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingRandom.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Runs during static initialization, before any test, and only for its effect; the value is never
// read. The && chain keeps the order, so GUIElement is registered before GUIText, and it stops at
// the first call that returns false.
[[maybe_unused]] const bool s_TargetClasses =
    AddObjectModelTestClass(&Animation::RegisterClass, &Animation::InitializeClass) &&
    AddObjectModelTestClass(&AnimationClip::RegisterClass, &AnimationClip::InitializeClass) &&
    AddObjectModelTestClass(&AnimationManager::RegisterClass) &&
    AddObjectModelTestClass(&EllipsoidParticleEmitter::RegisterClass) &&
    AddObjectModelTestClass(&GUIElement::RegisterClass) && AddObjectModelTestClass(&GUIText::RegisterClass);

struct ClipSpec
{
    const char* name;
    float length;
};
} // namespace

void TargetSceneTest::SetUp()
{
    // The base goes first because the materials below take their shader from font.material, which
    // must be there by then.
    SetSceneTest::SetUp();
    for (const char* probe : {"TargetRecorder", "SurfaceRecorder", "TestMaterials", "StickWitness"})
        ScriptOf(probe);
    m_Animations = CreateObject<AnimationManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kAnimationManager, m_Animations);
    bodyMaterial = Orvex::Material::CreateMaterial(font.material->GetShader(), 0);
    bossMaterial = Orvex::Material::CreateMaterial(font.material->GetShader(), 0);
    SeedRandom(79);
}

void TargetSceneTest::TearDown()
{
    // Empties the whole container, since AddClipResource keeps no list of the paths it adds.
    GetResourceManager().GetContainer().clear();
    SetSceneTest::TearDown();
    // The slot is cleared before the manager is deleted, so nothing can reach a dead manager
    // through it.
    SetGlobalManager(kAnimationManager, nullptr);
    DeleteObject(m_Animations);
    for (AnimationClip* clip : m_Clips)
        DeleteObject(clip);
    m_Clips.clear();
    DeleteObject(bodyMaterial);
    DeleteObject(bossMaterial);
}

void TargetSceneTest::SeedRandom(unsigned seed)
{
    GetScriptingRandom().SetSeed(seed);
}

AnimationClip* TargetSceneTest::Clip(const char* name, float length, const char* event)
{
    AnimationClip* clip = CreateObject<AnimationClip>(kAfterLoadCreatedInCode, kMemBaseObject);
    clip->SetName(name);
    // A track of no bone in the scene gives the clip its length.
    Vector3Curve track;
    track.path = "unbound";
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(length, Vector3f(0, 0, 0)));
    clip->GetPositionCurves().push_back(track);
    // The event sits on the last key: the effect's clip of 3 s calls Relay at 3 s. A null name
    // gives a clip without events.
    if (event)
    {
        ::AnimationEvent fired;
        fired.time = length;
        fired.functionName = event;
        clip->GetEvents().push_back(fired);
    }
    // Comes after the curves and the event are in, so that what the clip works out on loading
    // takes them into account.
    clip->OnAfterLoad(kAfterLoadDefault);
    m_Clips.push_back(clip);
    return clip;
}

void TargetSceneTest::GiveClips()
{
    // The script method returns an array, which the call hands back as a plain object pointer; a
    // Mono array is an object, so the cast holds.
    MonoArray* animations = reinterpret_cast<MonoArray*>(CallStatic("TargetScene", "Animations"));
    ASSERT_NE(animations, nullptr);
    // The target's clips last 1 game second at the speeds it sets (2.5 and
    // 3), its hit 2; the effect's, 3, ends in the relay's event; the boss's
    // idle (the default) lasts 1, its arrival 1.5 and its window's opening 0.5.
    const ClipSpec right[] = {{"RightHit", 2.0f}, {"RightSecond", 2.5f}, {"RightRetreat", 3.0f}};
    const ClipSpec left[] = {{"LeftHit", 2.0f}, {"LeftSecond", 2.5f}, {"LeftRetreat", 3.0f}};
    const ClipSpec boss[] = {{"BossIdle", 1.0f},   {"BossEnterA", 1.0f}, {"BossLeaveA", 1.0f},
                             {"BossArriveA", 1.5f}, {"BossEnterB", 1.0f}, {"BossLeaveB", 1.0f},
                             {"BossArriveB", 1.0f}, {"BossOpen", 0.5f},   {"BossClose", 1.0f}};
    for (uintptr_t i = 0; i < mono_array_length(animations); ++i)
    {
        auto* animation = ScriptingObjectToObject<Animation>(mono_array_get(animations, MonoObject*, i));
        ASSERT_NE(animation, nullptr);
        const std::string name = animation->GetGameObject().GetName();
        std::vector<AnimationClip*> clips;
        // The counts below are the lengths of the three tables. A clip added to a table is left
        // out until its count is raised too.
        auto take = [&](const ClipSpec* specs, size_t count) {
            for (size_t c = 0; c < count; ++c)
                clips.push_back(Clip(specs[c].name, specs[c].length));
        };
        if (name == "target right body")
            take(right, 3);
        else if (name == "target left body")
            take(left, 3);
        else if (name == "boss body")
            take(boss, 9);
        else
            clips.push_back(Clip("Effect", 3.0f, "Relay"));
        // Only objects with "effect" in their name start by themselves; the bodies wait until
        // something plays them.
        animation->SetPlayAutomatically(name.find("effect") != std::string::npos);
        // The first clip becomes the default, so the order of the tables matters: BossIdle has to
        // stay first. Every branch above adds at least one clip, so front is valid.
        animation->SetClip(clips.front());
        animation->SetClips(clips);
    }
}

void TargetSceneTest::BuildTargets(int flags, int roundFlags)
{
    // A second set needs both halves of the switch: its voice player in the round's flags and
    // kSecondSet in the targets' flags. The latter is merged in before the address of flags is
    // passed on.
    BuildSet(targetSet, roundFlags | (SecondTargets() ? kVoicePlayerB : 0));
    flags |= SecondTargets() ? kSecondSet : 0;
    MonoObject* fontObject = ObjectToScriptingObject(font.asset);
    ASSERT_EQ(Targets("Build", {fontObject, ObjectToScriptingObject(bodyMaterial), ObjectToScriptingObject(bossMaterial),
                                &flags}),
              "built");
    // Has to follow Build, because it asks the scene for the animations that Build made.
    GiveClips();
}

void TargetSceneTest::BuildTargetsAndPlay(int flags, int roundFlags)
{
    BuildTargets(flags, roundFlags);
    Seconds(5.5 + 4 * kRealFrame);
    // Checks that the wait above was long enough. A longer opening then shows here and not as odd
    // results further on.
    ASSERT_EQ(Read("controller", "state"), "2");
    // Drops what the opening recorded, so a test's first DrainTrace holds only what came after it.
    DrainTrace();
}

std::string TargetSceneTest::Targets(const char* method, std::vector<void*> arguments)
{
    return Probe("TargetScene", method, std::move(arguments));
}

std::string TargetSceneTest::Targets(const char* method, const char* argument)
{
    return Probe("TargetScene", method, {Text(argument)});
}

void TargetSceneTest::Enter(const char* part, const char* visitor)
{
    CallStatic("TargetScene", "Enter", {Text(part), Text(visitor)});
}

void TargetSceneTest::Place(const char* part, float x, float y, float z)
{
    CallStatic("TargetScene", "Place", {Text(part), &x, &y, &z});
}

std::string TargetSceneTest::Emitting(const char* parts)
{
    MonoArray* emitters = reinterpret_cast<MonoArray*>(CallStatic("TargetScene", "Emitters", {Text(parts)}));
    std::string words;
    for (uintptr_t i = 0; i < mono_array_length(emitters); ++i)
    {
        auto* emitter = ScriptingObjectToObject<ParticleEmitter>(mono_array_get(emitters, MonoObject*, i));
        // One word per emitter in the order of the array, such as "on off". A missing emitter
        // reads as off.
        words += std::string(words.empty() ? "" : " ") + (emitter && emitter->IsEmitting() ? "on" : "off");
    }
    return words;
}

std::string TargetSceneTest::Playing(const char* part)
{
    auto* animation = ScriptingObjectToObject<Animation>(CallStatic("TargetScene", "AnimationOf", {Text(part)}));
    std::string names;
    // A part without an animation gives an empty string, the same as one with no state enabled.
    for (int i = 0; animation && i < animation->GetStateCount(); ++i)
    {
        AnimationState* state = animation->GetStateAtIndex(i);
        if (state->IsEnabled())
            names += (names.empty() ? "" : " ") + state->GetName();
    }
    return names;
}

void TargetSceneTest::AddClipResource(const char* path, float seconds)
{
    std::string key = path;
    // Only the key is put in lower case; the clip keeps the path as given. Voices/Idle is stored
    // under voices/idle, yet its clip is still named Voices/Idle. The cast to unsigned char is
    // needed because tolower is undefined for negative values.
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Object* clip = ScriptingObjectToObject<Object>(CallStatic("RoundScene", "Clip", {Text(path), &seconds}));
    ASSERT_NE(clip, nullptr);
    GetResourceManager().GetContainer().emplace(key, PPtr<Object>(clip));
}

std::string SetParamName(const ::testing::TestParamInfo<PlaySetId>& info)
{
    // The name becomes part of the test's name, so it has to be unique for each set and hold only
    // letters, digits and underscores.
    return SetName(info.param);
}
