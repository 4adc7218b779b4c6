#include "Classes/ShellEngine.h"

#include <algorithm>

#include "Classes/PlayerStartup.h"
#include "Platform/Folders.h"
#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
bool s_EngineStarted = false;

// The class library's native half lives in the host's library folder.
void MapClassLibraryNativeCode(const std::string& nativeLibraryFolder)
{
    if (nativeLibraryFolder.empty())
        return;
    const std::string nativeLibrary = JoinPath(nativeLibraryFolder, "libmono-native.so");
    for (const char* name : {"System.Native", "System.Net.Security.Native", "libmono-native"})
        mono_dllmap_insert(nullptr, name, nullptr, nativeLibrary.c_str(), nullptr);
    const std::string posixHelper = JoinPath(nativeLibraryFolder, "libMonoPosixHelper.so");
    mono_dllmap_insert(nullptr, "MonoPosixHelper", nullptr, posixHelper.c_str(), nullptr);
}
} // namespace

void RegisterScriptModules()
{
    // Stands for the table of compiled modules an ahead-of-time build hands
    // the runtime; only its address is printed.
    static const void* const kScriptModules[] = {nullptr};
    SetDirectCallsEnabled(true);
    PrintConsole("-> registered mono modules %p\n", static_cast<const void*>(kScriptModules));
}

bool StartBundleScriptRuntime(const std::string& bundlePath, const ScriptRuntimeFolders& runtimeFolders)
{
    const std::string managedFolder = JoinPath(JoinPath(bundlePath, "Data"), "Managed");
    std::vector<std::string> assemblyFolders = {managedFolder};
    if (!runtimeFolders.classLibraryFolder.empty())
        assemblyFolders.push_back(runtimeFolders.classLibraryFolder);
    const std::string configFolder = runtimeFolders.configFolder.empty() ? managedFolder : runtimeFolders.configFolder;
    if (!StartScriptRuntime(assemblyFolders, configFolder))
        return false;
    MapClassLibraryNativeCode(runtimeFolders.nativeLibraryFolder);
    return true;
}

int StartEngine(const std::string& bundlePath, const ScriptRuntimeFolders& runtimeFolders)
{
    // The bundle the player runs is the application's main bundle: the data
    // and streaming-assets folders scripts are told of lie in it, not beside
    // the executable.
    Platform::SetMainBundlePath(bundlePath);
    const std::string dataFolder = JoinPath(bundlePath, "Data");
    if (!StartBundleScriptRuntime(bundlePath, runtimeFolders))
    {
        PrintConsole("   mono intialization failed\n");
        return 1;
    }

    if (!PlayerInitEngineNoGraphics(dataFolder, bundlePath))
    {
        PrintConsole("   engine intialization failed\n");
        return 1;
    }
    // No window, views or graphics device yet: the headless player goes on
    // without one, and nothing renders.
    if (!PlayerInitEngineGraphics())
    {
        PrintConsole("   gfx intialization failed\n");
        return 1;
    }
    return 0;
}

bool ShellLoadFirstLevel()
{
    const bool loaded = PlayerLoadFirstLevel();
    s_EngineStarted = true;
    return loaded;
}

bool ShellPlayerStep()
{
    // A script thread may end the process while the player is paused.
    if (GetPlayerPause() != kPlayerRunning)
        return IsPlayerExitRequested();
    PlayerLoop();
    return GetInputManager().GetShouldQuit() || IsPlayerExitRequested();
}

void ShellPause(bool pause)
{
    SetPlayerPause(pause ? kPlayerPaused : kPlayerRunning);
    PlayerPrefs::Sync();
}

void ShellQuit()
{
    PlayerCleanup();
}

int GetClampedTargetFrameRate()
{
    const int target = GetTargetFrameRate();
    return target <= 0 ? 30 : std::min(target, 60);
}

void UpdateDisplayLinkFrameInterval(int) {}
