/*
 * Adds to the set scene what the catcher tests need: an animation manager, materials, named
 * animation clips and particle effects, plus readers that turn the scene's state into short
 * strings. BuildCatchers builds the set, then the catchers, then hands out the clips, and
 * BuildCatchersAndPlay goes on until play has begun. Sounds and Burst consume what they report, so
 * a second read shows only what came since, while Playing and Emitting leave the scene as it is.
 * Clips, materials and resources made along the way are recorded in member lists, which TearDown
 * empties after the base class has been torn down.
 */
#include "Tests/scripts/game/CatcherSceneSupport.h"

#include <algorithm>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Platform/Plugins/PluginHub.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Scripting/ScriptingRandom.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
void RegisterEffectClasses()
{
    ParticleSystem::RegisterClass();
    ParticleSystemRenderer::RegisterClass();
}

// The initializer runs during static initialization, so the particle classes are on the list
// before a test starts. The bool exists only to trigger that call, hence maybe_unused.
[[maybe_unused]] const bool s_EffectClasses =
    AddObjectModelTestClass(&RegisterEffectClasses, &ParticleSystem::InitializeClass);

// Name and length in seconds of a clip to be made by Clip.
struct ClipSpec
{
    const char* name;
    float length;
};
} // namespace

// The fixed seed makes random draws repeat from run to run; a different seed, or an extra draw
// before a test's own, can change the outcomes it sees.
void CatcherSceneTest::SetUp()
{
    SetSceneTest::SetUp();
    for (const char* probe : {"CatcherRecorder", "EffectWitness", "TracedSprite", "CatchWitness"})
        ScriptOf(probe);
    m_Animations = CreateObject<AnimationManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kAnimationManager, m_Animations);
    for (int i = 0; i < 3; ++i)
        m_Materials.push_back(Orvex::Material::CreateMaterial(font.material->GetShader(), 0));
    GetScriptingRandom().SetSeed(80);
}

// The base goes first, so its teardown still finds the animation manager, clips and materials
// alive.
void CatcherSceneTest::TearDown()
{
    SetSceneTest::TearDown();
    // The global slot is cleared before the delete so that it never points at a destroyed manager.
    SetGlobalManager(kAnimationManager, nullptr);
    DeleteObject(m_Animations);
    for (AnimationClip* clip : m_Clips)
        DeleteObject(clip);
    m_Clips.clear();
    for (Orvex::Material* material : m_Materials)
        DeleteObject(material);
    m_Materials.clear();
    // Container entries that refer to this test's clips go before the clips themselves, so no path
    // is left naming a deleted object. Erasing yields the next iterator; advancing an erased one
    // would be invalid.
    auto& container = GetResourceManager().GetContainer();
    for (auto it = container.begin(); it != container.end();)
    {
        const int id = it->second.GetInstanceID();
        it = std::find(m_Resources.begin(), m_Resources.end(), id) != m_Resources.end() ? container.erase(it)
                                                                                       : std::next(it);
    }
    // Ids are kept instead of pointers, so a clip that has already been destroyed is simply
    // skipped.
    for (int id : m_Resources)
        if (Object* resource = Object::InstanceIDToLoadedObject(id))
            DeleteObject(resource);
    m_Resources.clear();
}

// Makes a clip that moves nothing: two equal keys, at 0 and at length, span the wanted time. The
// fixture owns the result until TearDown.
AnimationClip* CatcherSceneTest::Clip(const char* name, float length)
{
    AnimationClip* clip = CreateObject<AnimationClip>(kAfterLoadCreatedInCode, kMemBaseObject);
    clip->SetName(name);
    // A track of no bone in the scene gives the clip its length.
    Vector3Curve track;
    track.path = "unbound";
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(length, Vector3f(0, 0, 0)));
    clip->GetPositionCurves().push_back(track);
    clip->OnAfterLoad(kAfterLoadDefault);
    m_Clips.push_back(clip);
    return clip;
}

// Gives each animation the list matching its object's name; a name other than the two basket parts
// gets the catcher's four clips. The scene must be built already, since the animations and effects
// are fetched from it.
void CatcherSceneTest::GiveClips()
{
    MonoArray* animations = reinterpret_cast<MonoArray*>(CallStatic("CatcherScene", "Animations"));
    ASSERT_NE(animations, nullptr);
    // The basket's hit lasts 1 game second; the catcher's close 2 at the
    // speed 4 it sets.
    const ClipSpec body[] = {{"BasketIdle", 1.0f}, {"BasketHit", 1.0f}, {"BasketHold", 1.0f}};
    const ClipSpec extra[] = {{"BasketIdle", 1.0f}, {"BasketExtraHit", 1.0f}, {"BasketExtraRelease", 1.0f}};
    const ClipSpec catcher[] = {
        {"BossIdle", 1.0f}, {"CatcherOpen", 1.0f}, {"CatcherClose", 2.0f}, {"CatcherRelease", 1.0f}};
    for (uintptr_t i = 0; i < mono_array_length(animations); ++i)
    {
        auto* animation = ScriptingObjectToObject<Animation>(mono_array_get(animations, MonoObject*, i));
        ASSERT_NE(animation, nullptr);
        const std::string name = animation->GetGameObject().GetName();
        std::vector<AnimationClip*> clips;
        auto take = [&](const ClipSpec* specs, size_t count) {
            for (size_t c = 0; c < count; ++c)
                clips.push_back(Clip(specs[c].name, specs[c].length));
        };
        if (name == "basket body")
            take(body, 3);
        else if (name == "basket extra")
            take(extra, 3);
        else
            take(catcher, 4);
        // With automatic play off, Playing reports only what was started explicitly. The first
        // clip of each list, the idle one, becomes the default.
        animation->SetPlayAutomatically(false);
        animation->SetClip(clips.front());
        animation->SetClips(clips);
    }
    MonoArray* effects = reinterpret_cast<MonoArray*>(CallStatic("CatcherScene", "Effects"));
    ASSERT_NE(effects, nullptr);
    for (uintptr_t i = 0; i < mono_array_length(effects); ++i)
    {
        auto* effect = ScriptingObjectToObject<ParticleSystem>(mono_array_get(effects, MonoObject*, i));
        ASSERT_NE(effect, nullptr);
        effect->GetCycleSettings().lengthInSec = 2.0f;
        // A burst only when the scene plays one.
        effect->GetState().playing = false;
    }
}

// The second set adds a flag of its own to both the round's and the catchers' flags, so callers
// pass only what their test varies.
void CatcherSceneTest::BuildCatchers(int flags, int roundFlags)
{
    const bool second = catcherSet == PlaySetId::Second;
    BuildSet(catcherSet, second ? roundFlags | kVoicePlayerB : roundFlags);
    if (second)
        flags |= kCatchersOfSecondSet;
    // The order must match the parameters of Build: font, the three materials, flags. Mono takes a
    // value type by address, so flags is passed as a pointer to the local parameter.
    std::vector<void*> arguments{ObjectToScriptingObject(font.asset)};
    for (Orvex::Material* material : m_Materials)
        arguments.push_back(ObjectToScriptingObject(material));
    arguments.push_back(&flags);
    ASSERT_EQ(Catchers("Build", arguments), "built");
    GiveClips();
    DrainTrace();
}

// Leaves the controller in state 2 with the trace and the plugin calls emptied, so a test sees
// only what it causes itself.
void CatcherSceneTest::BuildCatchersAndPlay(int flags, int roundFlags)
{
    BuildCatchers(flags, roundFlags);
    Seconds(5.5 + 4 * kRealFrame);
    ASSERT_EQ(Read("controller", "state"), "2");
    DrainTrace();
    Platform::TakePluginCalls();
}

std::string CatcherSceneTest::Catchers(const char* method, std::vector<void*> arguments)
{
    return Probe("CatcherScene", method, std::move(arguments));
}

std::string CatcherSceneTest::Catchers(const char* method, const char* argument)
{
    return Probe("CatcherScene", method, {Text(argument)});
}

// Names the one-shots still sounding on the part, separated by spaces, and stops each one it
// names. A shot without a clip reads as none; a part without a source gives "no source", distinct
// from the empty string of a silent one.
std::string CatcherSceneTest::Sounds(const char* part)
{
    auto* source = ScriptingObjectToObject<AudioSource>(CallStatic("CatcherScene", "SourceOf", {Text(part)}));
    if (!source)
        return "no source";
    std::string names;
    for (AudioSource::OneShot* shot : source->GetOneShots())
    {
        bool playing = false;
        if (shot->channel.isPlaying(&playing) != Mixer::kOK || !playing)
            continue;
        names += (names.empty() ? "" : " ") + (shot->clip ? shot->clip->GetName() : std::string("none"));
        shot->channel.stop();
    }
    return names;
}

// Clearing the playing flag makes each burst count once: after one play the first call gives
// "burst" and the next an empty string. An effect that isn't found also reads as empty.
std::string CatcherSceneTest::Burst(const char* effect)
{
    auto* system = ScriptingObjectToObject<ParticleSystem>(CallStatic("RoundScene", "Part", {Text(effect)}));
    if (!system || !system->GetState().playing)
        return "";
    system->GetState().playing = false;
    return "burst";
}

// One word per emitter in the order returned, such as "on off" for two; a null emitter counts as
// off.
std::string CatcherSceneTest::Emitting(const char* parts)
{
    MonoArray* emitters = reinterpret_cast<MonoArray*>(CallStatic("TargetScene", "Emitters", {Text(parts)}));
    std::string words;
    for (uintptr_t i = 0; i < mono_array_length(emitters); ++i)
    {
        auto* emitter = ScriptingObjectToObject<ParticleEmitter>(mono_array_get(emitters, MonoObject*, i));
        words += std::string(words.empty() ? "" : " ") + (emitter && emitter->IsEmitting() ? "on" : "off");
    }
    return words;
}

// Lists every enabled state, so two clips running together give both names. No animation and
// nothing enabled both give an empty string.
std::string CatcherSceneTest::Playing(const char* part)
{
    auto* animation = ScriptingObjectToObject<Animation>(CallStatic("CatcherScene", "AnimationOf", {Text(part)}));
    std::string names;
    for (int i = 0; animation && i < animation->GetStateCount(); ++i)
    {
        AnimationState* state = animation->GetStateAtIndex(i);
        if (state->IsEnabled())
            names += (names.empty() ? "" : " ") + state->GetName();
    }
    return names;
}

// Puts a clip of the given length under a resource path. Add it before the scripts load that path.
void CatcherSceneTest::AddClipResource(const std::string& path, const char* name, float seconds)
{
    Object* clip = ScriptingObjectToObject(CallStatic("RoundScene", "Clip", {Text(name), &seconds}));
    ASSERT_NE(clip, nullptr);
    auto& container = GetResourceManager().GetContainer();
    // Erasing first leaves the new clip as the path's only entry, even when the path was already
    // taken.
    container.erase(path);
    m_Resources.push_back(clip->GetInstanceID());
    container.emplace(path, PPtr<Object>(clip));
}
