#pragma once
// The plugin packages' modal screens (a leaderboard, a full-screen ad) pause
// the player through the shell's pause entry while they show. Each screen
// holds the pause under a name of its own; the player resumes when the last
// holder lets go, and only when the packages paused it: a player that was
// paused already (the application went inactive) is left paused, and none
// is resumed while the application is inactive. Any thread.

#include <string>

namespace Platform
{
struct PluginPauseHooks
{
    void (*pause)(bool paused) = nullptr;
    // Whether the player is paused now, by anyone.
    bool (*playerPaused)() = nullptr;
    bool (*applicationActive)() = nullptr;
};
// Empty hooks (the default): holding and letting go only keep count.
void SetPluginPauseHooks(const PluginPauseHooks& hooks);

// Holding twice under one name is holding once; letting go of a name that
// holds nothing does nothing.
void HoldPluginPause(const std::string& holder);
void ReleasePluginPause(const std::string& holder);
bool IsPluginPauseHeld(const std::string& holder);
// Forgets every holder without resuming (tests, and start-up).
void ResetPluginPause();
} // namespace Platform
