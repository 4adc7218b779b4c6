/*
 * Runs the fakes' screens as a small state machine moved on by one step call per turn. A screen
 * asked for waits in one list, moves to the shown list at the next step, and leaves it once a
 * choice is found, which goes to its close callback. The player is paused while the shown list is
 * not empty, unless something else had paused it first. Actions and fakes sit in registries of
 * their own that a reset leaves filled. Nothing here locks, so the calls must not overlap across
 * threads.
 */
#include "Platform/Plugins/PluginShell.h"

#include <deque>
#include <map>
#include <vector>

namespace Platform
{
namespace
{
constexpr int kDefaultScreenTurns = 30;

struct ShownScreen
{
    PluginScreen screen;
    int turns = 0;
};

struct ShellState
{
    PluginShellHooks hooks;
    std::vector<PluginScreen> asked;
    std::vector<ShownScreen> shown;
    // Choices made before their screen closed, by kind, oldest first.
    std::map<std::string, std::deque<std::string>> choices;
    bool pausedByScreens = false;
    int screenTurns = kDefaultScreenTurns;
};

ShellState& Shell()
{
    static ShellState* state = new ShellState();
    return *state;
}

// Filled during static initialisation: function-local, so they exist
// before the first fake adds itself.
std::map<std::string, PluginActionHandler>& Actions()
{
    static std::map<std::string, PluginActionHandler>* actions = new std::map<std::string, PluginActionHandler>();
    return *actions;
}

std::vector<PluginFake>& Fakes()
{
    static std::vector<PluginFake>* fakes = new std::vector<PluginFake>();
    return *fakes;
}

void PauseForFirstScreen()
{
    ShellState& shell = Shell();
    const PluginShellHooks& hooks = shell.hooks;
    // Must run before the screen joins the shown list: of three screens asked for in one turn,
    // only the first finds the list empty and gets as far as the hook.
    if (!shell.shown.empty() || !hooks.pause)
        return;
    // Paused by the system or another screen of the shell: not ours to undo.
    shell.pausedByScreens = !(hooks.playerPaused && hooks.playerPaused());
    if (shell.pausedByScreens)
        hooks.pause(true);
}

void ResumeAfterLastScreen()
{
    ShellState& shell = Shell();
    const PluginShellHooks& hooks = shell.hooks;
    if (!shell.shown.empty() || !shell.pausedByScreens)
        return;
    shell.pausedByScreens = false;
    if (hooks.pause && (!hooks.applicationActive || hooks.applicationActive()))
        hooks.pause(false);
}

std::optional<std::string> TakeChoice(const std::string& kind)
{
    auto found = Shell().choices.find(kind);
    if (found == Shell().choices.end() || found->second.empty())
        return std::nullopt;
    std::string choice = std::move(found->second.front());
    found->second.pop_front();
    return choice;
}

// Screens the user or their poll answered, or whose wait is over.
void CloseAnsweredScreens()
{
    ShellState& shell = Shell();
    for (size_t i = 0; i < shell.shown.size();)
    {
        ShownScreen& shown = shell.shown[i];
        ++shown.turns;
        // A queued choice wins over the poll and is used up by the first shown screen of its kind;
        // a second screen of that kind needs a choice of its own.
        std::optional<std::string> choice = TakeChoice(shown.screen.kind);
        if (!choice && shown.screen.poll)
            choice = shown.screen.poll();
        // A screen with a poll never times out. For the others the count is 1 at the step after
        // showing, so with 30 turns the default is chosen at the 31st.
        if (!choice && !shown.screen.poll && shown.turns > shell.screenTurns)
            choice = shown.screen.defaultChoice;
        if (!choice)
        {
            ++i;
            continue;
        }
        // Moved out and erased before the callback, which may ask for another screen or count
        // those left. The index stays, since the next screen has slid into this place.
        PluginScreen screen = std::move(shown.screen);
        shell.shown.erase(shell.shown.begin() + static_cast<std::ptrdiff_t>(i));
        ResumeAfterLastScreen();
        if (screen.close)
            screen.close(*choice);
    }
}

void ShowAskedScreens()
{
    ShellState& shell = Shell();
    std::vector<PluginScreen> asked;
    // Pausing may lead to another request; it then lands in the emptied member list for the next
    // step, not in the list being walked.
    asked.swap(shell.asked);
    for (PluginScreen& screen : asked)
    {
        PauseForFirstScreen();
        shell.shown.push_back({std::move(screen), 0});
    }
}
} // namespace

void SetPluginShellHooks(const PluginShellHooks& hooks)
{
    Shell().hooks = hooks;
}

double GetPluginShellTime()
{
    const PluginShellHooks& hooks = Shell().hooks;
    return hooks.now ? hooks.now() : 0.0;
}

void ShowPluginScreen(PluginScreen screen)
{
    Shell().asked.push_back(std::move(screen));
}

bool IsPluginScreenShown(const std::string& kind)
{
    for (const ShownScreen& shown : Shell().shown)
        if (shown.screen.kind == kind)
            return true;
    return false;
}

size_t GetPluginScreenCount()
{
    return Shell().asked.size() + Shell().shown.size();
}

void SetPluginScreenTurns(int turns)
{
    Shell().screenTurns = turns < 1 ? 1 : turns;
}

int GetPluginScreenTurns()
{
    return Shell().screenTurns;
}

bool AddPluginAction(const char* name, PluginActionHandler handler)
{
    // A name already taken keeps its first handler, and the result is false.
    return Actions().emplace(name, handler).second;
}

bool IsPluginAction(const std::string& name)
{
    return Actions().count(name) != 0;
}

bool PerformPluginAction(const std::string& name, const std::string& text)
{
    auto found = Actions().find(name);
    if (found == Actions().end())
        return false;
    // An action without a handler is a screen's choice: its name is the screen kind, and the text
    // waits until a step finds such a screen shown.
    if (found->second)
        found->second(text);
    else
        Shell().choices[name].push_back(text);
    return true;
}

bool AddPluginFake(const PluginFake& fake)
{
    Fakes().push_back(fake);
    return true;
}

void StartPluginFakes()
{
    for (const PluginFake& fake : Fakes())
        if (fake.start)
            fake.start();
}

void StopPluginFakes()
{
    for (const PluginFake& fake : Fakes())
        if (fake.stop)
            fake.stop();
}

void StepPluginShell()
{
    CloseAnsweredScreens();
    ShowAskedScreens();
    for (const PluginFake& fake : Fakes())
        if (fake.step)
            fake.step();
}

void ResetPluginShell()
{
    // Screens are dropped without their close callbacks and without resuming the player; the fakes
    // reset last, on a shell already empty.
    ShellState& shell = Shell();
    shell.asked.clear();
    shell.shown.clear();
    shell.choices.clear();
    shell.pausedByScreens = false;
    shell.screenTurns = kDefaultScreenTurns;
    for (const PluginFake& fake : Fakes())
        if (fake.reset)
            fake.reset();
}
} // namespace Platform
