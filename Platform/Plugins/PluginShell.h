#pragma once
// What the plug-in packages' fakes do on the shell's side: the screens they
// show over the game (alerts, prompts, composers, pickers, web pages,
// full-screen ads and movies), the player's pause around them, the user's
// actions on them, and a step of their own at every turn of the shell.
//
// A screen appears at the next turn of the shell after it was asked for
// (never inside the entry's call: pausing runs scripts), pausing the player
// unless something else paused it already. It stays until the user
// answers it, which is the next choice made for its kind (PerformPluginAction,
// from the events file's "plugin" lines or tests), or takes its default
// answer after the configured number of turns. When the last screen goes,
// the player resumes only if the screens paused it, and only while the
// application is active (becoming active resumes it otherwise): one fake's
// resume never undoes another's pause, nor the system's.
//
// The shell's turns run while the player is paused; the answers a screen
// queues (QueuePluginAnswer) reach scripts once it runs again. Main thread
// only, except where a function says otherwise.

#include <functional>
#include <optional>
#include <string>

namespace Platform
{
// How the fakes reach the shell (ShellPause, the player's pause state and
// the application's activity in the player). Unset hooks pause nothing.
struct PluginShellHooks
{
    void (*pause)(bool paused) = nullptr;
    bool (*playerPaused)() = nullptr;
    bool (*applicationActive)() = nullptr;
    // Seconds on the shell's clock (the fixed clock under --fixed-clock).
    double (*now)() = nullptr;
};
void SetPluginShellHooks(const PluginShellHooks& hooks);

struct PluginScreen
{
    // The action that answers it ("sundrio.alert"); also names it in tests.
    std::string kind;
    std::string defaultChoice;
    // Asked at every turn while it shows: a choice closes the screen by
    // itself (a movie that ended). A screen with a poll never takes its
    // default answer: only the user or the poll closes it.
    std::function<std::optional<std::string>()> poll;
    // Runs at the turn the screen closes, with the user's choice.
    std::function<void(const std::string& choice)> close;
};
void ShowPluginScreen(PluginScreen screen);
bool IsPluginScreenShown(const std::string& kind);
// Screens asked for or shown.
size_t GetPluginScreenCount();
// Turns a screen waits for the user before its default answer (at least 1;
// 30 unless set).
void SetPluginScreenTurns(int turns);
int GetPluginScreenTurns();
// The shell's clock (0 without hooks).
double GetPluginShellTime();

// The user's actions, by name. A fake adds its own while the program
// starts (static initialisation), so the events file can be checked
// against them. A null handler makes the name a screen kind: its text is
// the user's choice, which answers the screen of that kind shown longest
// (at the next turn), or waits for the next one.
using PluginActionHandler = void (*)(const std::string& text);
bool AddPluginAction(const char* name, PluginActionHandler handler);
bool IsPluginAction(const std::string& name);
// False for an unknown name.
bool PerformPluginAction(const std::string& name, const std::string& text);

// A fake's start (it begins to hear the system: the shell calls it before
// the application finishes launching), its own work at every turn of the
// shell, its stop, and its forgetting of everything (ResetPlugins); added
// like actions.
struct PluginFake
{
    void (*start)() = nullptr;
    void (*step)() = nullptr;
    void (*stop)() = nullptr;
    void (*reset)() = nullptr;
};
bool AddPluginFake(const PluginFake& fake);
void StartPluginFakes();
void StopPluginFakes();

// One turn of the shell, paused or not: screens appear and close, then the
// fakes step.
void StepPluginShell();
// Screens, choices, the pause they hold (without resuming) and every
// fake's state (from ResetPlugins).
void ResetPluginShell();
} // namespace Platform
