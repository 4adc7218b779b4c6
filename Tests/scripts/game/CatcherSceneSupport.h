#pragma once
// A play scene's catchers, crossers, guest and overlays
// (GameScripts/CatcherScene.cs) on the set's round scene (the second set has
// no crossers or drifter of its own here), their animation
// components given clips here (lengths in game seconds at speed 1) and
// stepped every frame, their bursts 2 game seconds long. The sounds they
// play once are read from their audio sources; resources the scene loads by
// path are the test's own. The scripts' random generator is seeded for each
// test.

#include <string>
#include <vector>

#include "Tests/scripts/game/SecondSceneSupport.h"

class AnimationClip;
class AnimationManager;

class CatcherSceneTest : public SetSceneTest
{
protected:
    // The set whose scene and catchers BuildCatchers builds (the second's
    // with its voice player).
    PlaySetId catcherSet = PlaySetId::First;
    // CatcherScene.SecondSet.
    static constexpr int kCatchersOfSecondSet = 2;

    void SetUp() override;
    void TearDown() override;

    // The round scene and the catchers; their Start runs in the next frame.
    void BuildCatchers(int flags = 0, int roundFlags = kSettingsOn);
    // The same, run until play has begun.
    void BuildCatchersAndPlay(int flags = 0, int roundFlags = kSettingsOn);

    static std::string Catchers(const char* method, std::vector<void*> arguments = {});
    static std::string Catchers(const char* method, const char* argument);

    // The clips the part's source plays once, by name, space-separated;
    // they are stopped, so that the next look sees only new ones.
    static std::string Sounds(const char* part);
    // "burst" when the effect part has played since the last look, else "".
    static std::string Burst(const char* effect);
    // "on" or "off" for each emitter part of the comma-separated list.
    static std::string Emitting(const char* parts);
    // The clips the part's animation component plays, space-separated.
    static std::string Playing(const char* part);

    // An audio clip of that name and length at a resource path (as
    // Resources.Load finds it), for the scene to load.
    void AddClipResource(const std::string& path, const char* name, float seconds = 30.0f);

private:
    AnimationClip* Clip(const char* name, float length);
    void GiveClips();

    AnimationManager* m_Animations = nullptr;
    std::vector<AnimationClip*> m_Clips;
    std::vector<Orvex::Material*> m_Materials;
    std::vector<int> m_Resources;
};
