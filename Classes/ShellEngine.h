#pragma once
// The plain functions through which the application shell talks to the
// engine: start it from the bundle path, create the window and graphics
// device, load the first level, run one step of the player loop, feed
// input, pause, resume and quit, and read the few settings the shell
// needs. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

class GfxDevice;
struct PlatformTouch;
namespace Platform
{
struct PluginEntry;
}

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
// points, then the native plug-in entries are registered. Under the JIT there
// are no modules to register; the JIT compiles the entry points instead.
// Prints "-> registered mono modules %p". False when a plug-in entry is
// missing (RegisterNativePluginEntries): start-up must stop with status 1.
bool RegisterScriptModules();
// Scripts' plug-in declarations resolve through the executable's exported
// symbols, so registering an entry is finding it there, in table order. The
// first one missing is printed as "   native plug-in entry %s is not
// exported\n" and ends the registration with false.
bool RegisterNativePluginEntries(const Platform::PluginEntry* entries, size_t count);

// The runtime with the bundle's "Data/Managed" as its assemblies folder (and
// the host's folders after it). False when it does not start.
bool StartBundleScriptRuntime(const std::string& bundlePath, const ScriptRuntimeFolders& runtimeFolders);

// The engine start, in phases: script runtime, the start without graphics,
// the screen manager's orientation settings, window, views, GL context and
// graphics device (skipped when graphics is false: the player then draws on
// the null device), the graphics start, input reset. The result: 0 when
// the engine runs; 1 when a phase failed (its line is printed and the
// process should end with that status).
int StartEngine(const std::string& bundlePath, const ScriptRuntimeFolders& runtimeFolders, bool graphics = true);
// The graphics start's window and device creation: the window, views,
// context and surface, then the device for the context's API version (1:
// the OpenGL ES 1.1 device; any other: none). Null on failure.
GfxDevice* CreateWindowAndDevice();
// False when the first level could not be read. Starts the device's frame
// statistics and marks the engine started.
bool ShellLoadFirstLevel();
// One frame while running. True when a script asked to quit: the caller runs
// ShellQuit and ends the process with status 0, or with the status a script
// gave Environment.Exit (GetPlayerExitStatus, Player.h).
bool ShellPlayerStep();
// Closes the touch frame while the player runs.
void ShellInputUpdate();
void ShellFinishRendering();
// Pausing finishes the GL work in flight first, so nothing draws into a
// surface the system may take away; then the preferences are written out.
void ShellPause(bool pause);
void ShellQuit();
void ShellTouches(const std::vector<const PlatformTouch*>& changed, const std::vector<const PlatformTouch*>& all);
void ShellAccelerometerSample(float x, float y, float z, double timestamp);

// The target frame rate clamped to 30 for 0 or less and to at most 60.
int GetClampedTargetFrameRate();
// Told (through the platform services) when the target frame rate changed.
void UpdateDisplayLinkFrameInterval(int targetFrameRate);
// Before the first level is loaded: the default; after: the current quality
// level's anti-aliasing within 0..4.
int GetMSAASampleCount(int defaultCount);
bool IsGLESAPISupported(int apiVersion);

// The screen manager's orientation state.
int GetRequestedOrientation();
void SetCurrentOrientation(int orientation);
bool IsAutorotationAllowed(int orientationBit);

// The player settings the shell reads; defaults before they are loaded.
int GetAccelerometerFrequency();
int GetActivityIndicatorStyle();
bool GetUseOSAutorotation();
bool GetUse32BitDisplayBuffer();
int GetTargetResolution();

// The class library's native half lives in the host's library folder, not
// next to the managed assemblies where a phone build ships it.
void MapClassLibraryNativeCode(const std::string& nativeLibraryFolder);
