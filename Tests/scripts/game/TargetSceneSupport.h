#pragma once
// A play scene with its targets (GameScripts/TargetScene.cs) on the first
// set's round scene or, with targetSet Second, the second set's scene and
// its voice player: a pop-up target over four spots with its sidekick, four
// splats, three broken props and the boss, their animation components given
// clips here (lengths in game seconds at speed 1; the effects' clip ends in
// the event its relay passes on) and stepped every frame. The scripts'
// random generator is seeded for each test.

#include <vector>

#include "Tests/scripts/game/SecondSceneSupport.h"

class AnimationClip;
class AnimationManager;

class TargetSceneTest : public SetSceneTest
{
protected:
    // Flags of the targets (TargetScene.cs).
    static constexpr int kUnderListeners = 1;
    static constexpr int kNoMaterials = 2;
    static constexpr int kSecondSet = 4;

    void SetUp() override;
    void TearDown() override;

    // The set whose scene and targets BuildTargets makes.
    PlaySetId targetSet = PlaySetId::First;
    bool SecondTargets() const { return targetSet == PlaySetId::Second; }

    // The round scene and its targets; their Start runs in the next frame.
    void BuildTargets(int flags = 0, int roundFlags = kSettingsOn);
    // The same, run until play has begun.
    void BuildTargetsAndPlay(int flags = 0, int roundFlags = kSettingsOn);

    static std::string Targets(const char* method, std::vector<void*> arguments = {});
    static std::string Targets(const char* method, const char* argument);
    // A visitor (a projectile of the round's pools, or a plain object made
    // for the name) enters the part's trigger.
    static void Enter(const char* part, const char* visitor);
    static void Place(const char* part, float x, float y, float z);
    static void SeedRandom(unsigned seed);
    // The clips the part's animation component plays, space-separated.
    static std::string Playing(const char* part);
    // "on" or "off" for each emitter part of the comma-separated list.
    static std::string Emitting(const char* parts);

    // A clip of that length the resources hold under the path.
    void AddClipResource(const char* path, float seconds);

    Orvex::Material* bodyMaterial = nullptr;
    Orvex::Material* bossMaterial = nullptr;

private:
    AnimationClip* Clip(const char* name, float length, const char* event = nullptr);
    void GiveClips();

    AnimationManager* m_Animations = nullptr;
    std::vector<AnimationClip*> m_Clips;
};

// A target test run on each set; Per gives the value of the set in play.
class TwinTargetTest : public TargetSceneTest, public ::testing::WithParamInterface<PlaySetId>
{
protected:
    TwinTargetTest() { targetSet = GetParam(); }

    template <typename T>
    T Per(T first, T second) const
    {
        return SecondTargets() ? second : first;
    }
};

// "first" or "second" as a test's name suffix.
std::string SetParamName(const ::testing::TestParamInfo<PlaySetId>& info);

#define INSTANTIATE_ON_BOTH_SETS(fixture)                                                                            \
    INSTANTIATE_TEST_SUITE_P(BothSets, fixture, ::testing::Values(PlaySetId::First, PlaySetId::Second), SetParamName)
