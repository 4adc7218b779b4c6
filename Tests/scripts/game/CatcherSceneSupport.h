#pragma once
// The first play scene's catchers, crossers, guest and overlays
// (GameScripts/CatcherScene.cs) on the round scene. The sounds they play
// once are read from their audio sources; resources the scene loads by path
// are the test's own.

#include <string>
#include <vector>

#include "Tests/scripts/game/RoundSceneSupport.h"

class CatcherSceneTest : public RoundSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The round scene and the catchers; their Start runs in the next frame.
    void BuildCatchers(int flags = 0, int roundFlags = kSettingsOn);

    static std::string Catchers(const char* method, std::vector<void*> arguments = {});
    static std::string Catchers(const char* method, const char* argument);

    // The clips the part's source plays once, by name, space-separated;
    // they are stopped, so that the next look sees only new ones.
    static std::string Sounds(const char* part);

    // An audio clip of that name at a resource path (as Resources.Load
    // finds it), for the scene to load.
    void AddClipResource(const std::string& path, const char* name);

private:
    std::vector<int> m_Resources;
};
