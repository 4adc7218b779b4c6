#pragma once
// The plain functions through which the application shell talks to the
// engine: start it from the bundle path, load the first level, run one step
// of the player loop, pause, resume and quit. Main thread only. The window,
// GL surface and touches of the shell attach here when they land.

#include <string>

// The host's runtime folders, next to the bundle's own "Data/Managed": the
// class library and the runtime's configuration stay in the system's
// folders on this machine.
struct ScriptRuntimeFolders
{
    std::string classLibraryFolder;
    std::string configFolder;
    std::string nativeLibraryFolder;
};

// What the process entry does before anything else: the compiled script
// modules are registered and calls into scripts go through their entry
// points. Under the JIT there are no modules to register; the JIT compiles the
// entry points instead. Prints "-> registered mono modules %p".
void RegisterScriptModules();

// The runtime with the bundle's "Data/Managed" as its assemblies folder (and
// the host's folders after it). False when it does not start.
bool StartBundleScriptRuntime(const std::string& bundlePath, const ScriptRuntimeFolders& runtimeFolders);

// The start result: 0 when the engine runs; 1 when a phase failed (its line
// is printed and the process should end with that status).
int StartEngine(const std::string& bundlePath, const ScriptRuntimeFolders& runtimeFolders);
// False when the first level could not be read.
bool ShellLoadFirstLevel();
// One frame while running. True when a script asked to quit: the caller runs
// ShellQuit and ends the process with status 0, or with the status a script
// gave Environment.Exit (GetPlayerExitStatus, Player.h).
bool ShellPlayerStep();
void ShellPause(bool pause);
void ShellQuit();
// The target frame rate clamped to 30 for 0 or less and to at most 60.
int GetClampedTargetFrameRate();
// Told (through the platform services) when the target frame rate changed. A
// display link takes its frame interval from it here; the headless shell has
// none, and its frame driver reads GetClampedTargetFrameRate every frame.
void UpdateDisplayLinkFrameInterval(int targetFrameRate);
