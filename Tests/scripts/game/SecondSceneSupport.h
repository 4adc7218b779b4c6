#pragma once
// The second play scene built in code (GameScripts/SecondScene.cs) on the
// round scene's host: the same screen, clock, touches and part table as the
// first (RoundSceneSupport.h), so that a test runs on either set and reads
// the parts both have by the same names.

#include <string>
#include <vector>

#include "Tests/scripts/game/RoundSceneSupport.h"

enum class PlaySetId
{
    First,
    Second
};

class SetSceneTest : public RoundSceneTest
{
protected:
    // The second scene's voice player in place of its fake voice.
    static constexpr int kVoicePlayerB = 16;

    void SetUp() override;
    void TearDown() override;

    // Builds the set's scene; its Start runs in the next frame.
    void BuildSet(PlaySetId set, int flags = kSettingsOn);
    // Builds it and runs frames until play has begun.
    void BuildAndPlaySet(PlaySetId set, int flags = kSettingsOn);
    // The second scene, as most of its tests want it.
    void BuildSecond(int flags = kSettingsOn) { BuildSet(PlaySetId::Second, flags); }
    void PlaySecond(int flags = kSettingsOn) { BuildAndPlaySet(PlaySetId::Second, flags); }

    static std::string Second(const char* method, std::vector<void*> arguments = {});
    static std::string Second(const char* method, const char* argument);

    // An audio clip of that name at a resource path (as Resources.Load
    // finds it), for the scene to load.
    void AddClipResource(const std::string& path, const char* name);

private:
    std::vector<int> m_Resources;
};

// "first" or "second", for test names and traces.
const char* SetName(PlaySetId set);
