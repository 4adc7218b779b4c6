/*
 * Keeps the set of names that hold the player paused, and calls the pause hook only when the set
 * gains its first name or loses its last. The first hold notes in a flag whether it did the
 * pausing; the last release resumes only if that flag is set. One mutex guards names, flag and
 * hooks.
 */
#include "Platform/Plugins/PluginPause.h"

#include <mutex>
#include <set>

namespace Platform
{
namespace
{
struct PauseState
{
    std::mutex mutex;
    PluginPauseHooks hooks;
    std::set<std::string> holders;
    // Whether the packages paused the player, and so may resume it.
    bool pausedByPackages = false;
};

PauseState& Holders()
{
    static PauseState* state = new PauseState();
    return *state;
}
} // namespace

void SetPluginPauseHooks(const PluginPauseHooks& hooks)
{
    std::lock_guard<std::mutex> lock(Holders().mutex);
    Holders().hooks = hooks;
}

// The hooks run outside the lock: pausing runs scripts (OnApplicationPause),
// which may show or close another screen.
void HoldPluginPause(const std::string& holder)
{
    PauseState& state = Holders();
    PluginPauseHooks hooks;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        const bool first = state.holders.empty();
        // The insert runs before the test for the first holder, so a later name is recorded though
        // it pauses nothing: with "a" held, "b" returns here, and releasing "a" alone resumes
        // nothing.
        if (!state.holders.insert(holder).second || !first)
            return;
        hooks = state.hooks;
        state.pausedByPackages = hooks.pause && !(hooks.playerPaused && hooks.playerPaused());
        if (!state.pausedByPackages)
            return;
    }
    hooks.pause(true);
}

void ReleasePluginPause(const std::string& holder)
{
    PauseState& state = Holders();
    PluginPauseHooks hooks;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.holders.erase(holder) == 0 || !state.holders.empty() || !state.pausedByPackages)
            return;
        // Cleared even if an inactive application stops the resume below: this hold's claim on the
        // player ends here either way.
        state.pausedByPackages = false;
        hooks = state.hooks;
        if (!hooks.pause || (hooks.applicationActive && !hooks.applicationActive()))
            return;
    }
    hooks.pause(false);
}

bool IsPluginPauseHeld(const std::string& holder)
{
    std::lock_guard<std::mutex> lock(Holders().mutex);
    return Holders().holders.count(holder) != 0;
}

void ResetPluginPause()
{
    std::lock_guard<std::mutex> lock(Holders().mutex);
    Holders().holders.clear();
    Holders().pausedByPackages = false;
}
} // namespace Platform
