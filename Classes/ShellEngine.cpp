/*
 * Sits between the application shell and the engine: it starts the script runtime, engine and
 * graphics in order, forwards frames, touches and pauses, and tears everything down at quit.
 * StartEngine needs the settings from the first start-up phase to configure the screen and create
 * the device. After that ShellLoadFirstLevel opens the first level and ShellPlayerStep runs
 * frames, reporting when to quit. The small getters hand settings back to the window code, with
 * fallbacks for when there are none.
 */
#include "Classes/ShellEngine.h"

#include <algorithm>

#include "Classes/PlayerStartup.h"
#include "Classes/iPhone_View.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Platform/Folders.h"
#include "Platform/Plugins/PluginEntries.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Camera/RenderingService.h"
#include "Runtime/GfxDevice/GLShellServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// Set by ShellLoadFirstLevel even if the level fails to load; until then GetMSAASampleCount
// answers with its caller's default.
bool s_EngineStarted = false;
bool s_ShaderLangStarted = false;

// The player settings' autorotation permissions and default orientation.
void ConfigureScreenManager()
{
    ScreenManager& screen = GetScreenManager();
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
    {
        // Index order of the settings: portrait, upside down, landscape
        // right, landscape left.
        const int bits[] = {kAllowPortrait, kAllowPortraitUpsideDown, kAllowLandscapeRight, kAllowLandscapeLeft};
        for (int index = 0; index < 4; ++index)
            screen.SetAllowedOrientation(bits[index], settings->GetAutoRotationAllowed(index));
        screen.RequestOrientation(ScreenOrientationFromSetting(settings->GetDefaultScreenOrientation()));
    }
}

// Can be null, so the getters built on it supply a value of their own.
const PlayerSettings* Settings()
{
    return GetPlayerSettingsPtr();
}
} // namespace

bool RegisterScriptModules()
{
    // Stands for the table of compiled modules an ahead-of-time build hands
    // the runtime; only its address is printed.
    static const void* const kScriptModules[] = {nullptr};
    SetDirectCallsEnabled(true);
    PrintConsole("-> registered mono modules %p\n", static_cast<const void*>(kScriptModules));
    size_t count = 0;
    const Platform::PluginEntry* entries = Platform::GetPluginEntries(count);
    return RegisterNativePluginEntries(entries, count);
}

bool RegisterNativePluginEntries(const Platform::PluginEntry* entries, size_t count)
{
    // An empty name means that every entry was found.
    const std::string missing = Platform::FindUnexportedPluginEntry(entries, count);
    if (missing.empty())
        return true;
    PrintConsole("   native plug-in entry %s is not exported\n", missing.c_str());
    return false;
}

bool StartBundleScriptRuntime(const std::string& bundlePath, const ScriptRuntimeFolders& runtimeFolders)
{
    // For "/apps/P.app" this is "/apps/P.app/Data/Managed". The bundle's own assemblies are listed
    // ahead of the class library, and the same folder serves for the configuration when none is
    // given.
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

// Returns 0 on success and 1 at the first step that fails, without undoing the earlier ones. With
// graphics off no window is made, and PlayerInitEngineGraphics falls back to the null device.
int StartEngine(const std::string& bundlePath, const ScriptRuntimeFolders& runtimeFolders, bool graphics)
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
    // Has to come before PlayerInitEngineGraphics, which makes a plain screen manager if it finds
    // none, and before the window, whose size is stored in this one.
    if (!IsScreenManager())
        InitScreenManager(std::make_unique<ScreenManagerIPhone>());
    // Uses the player settings that PlayerInitEngineNoGraphics has just preloaded.
    ConfigureScreenManager();
    // GraphicsStartup prints its own line when no device results.
    if (graphics && !GraphicsStartup(&CreateWindowAndDevice, Settings() ? Settings()->GetActiveColorSpace() : 0))
        return 1;
    ShaderLang::InitShaderLang();
    // Tells ShellQuit that there are shader tables to clean up, also when the next step fails.
    s_ShaderLangStarted = true;
    if (!PlayerInitEngineGraphics())
    {
        PrintConsole("   gfx intialization failed\n");
        return 1;
    }
    ResetInput();
    return 0;
}

// Handed to GraphicsStartup as a callback. Null means no device: either the window could not be
// made, or its API version is neither 1 nor 2.
GfxDevice* CreateWindowAndDevice()
{
    ShellWindow window;
    if (!CreateWindowAndViews(window))
        return nullptr;
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->SetCurrentResolutionFields(window.width, window.height);
    // The window size is published before the device exists, so rendering code never starts from
    // an unset size.
    GetService<RenderingService>().SetWindowSize(window.width, window.height);
    if (window.apiVersion != 1 && window.apiVersion != 2)
        return nullptr;
    GLShellServices services;
    services.presentFrameToScreen = &PresentMainSurface;
    services.isMultisampleResolveNeeded = &NeedsMultisampleResolve;
    services.resolveMultisampleInto = &ShellResolveMultisampleInto;
    services.deviceGeneration = &GetDeviceGeneration;
    services.isSystemVersionInRange = &IsSystemVersionInRange;
    // Installed ahead of the device, which reaches the window's surfaces through these functions
    // without depending on the shell.
    SetGLShellServices(services);
    return window.apiVersion == 2 ? CreateGfxDeviceGLES20() : CreateGfxDeviceGLES();
}

bool ShellLoadFirstLevel()
{
    const bool loaded = PlayerLoadFirstLevel();
    if (IsGfxDevice())
        GetGfxDevice().BeginFrameStats();
    s_EngineStarted = true;
    return loaded;
}

// True asks the caller to quit. While paused no frame runs, so a quit flag in the input manager is
// not looked at until the player resumes.
bool ShellPlayerStep()
{
    // A script thread may end the process while the player is paused.
    if (GetPlayerPause() != kPlayerRunning)
        return IsPlayerExitRequested();
    PlayerLoop();
    return GetInputManager().GetShouldQuit() || IsPlayerExitRequested();
}

void ShellInputUpdate()
{
    // A paused player runs no frame that could read the touches, so the touch frame stays open.
    if (GetPlayerPause() == kPlayerRunning)
        CloseTouchFrame();
}

void ShellFinishRendering()
{
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
}

void ShellPause(bool pause)
{
    // Drawing is completed before the pause, because iOS ends an application that issues OpenGL ES
    // commands in the background.
    if (pause)
        ShellFinishRendering();
    SetPlayerPause(pause ? kPlayerPaused : kPlayerRunning);
    // iOS can end a suspended application without a further callback, so preferences are written
    // at the pause.
    PlayerPrefs::Sync();
}

// The engine goes first, since its cleanup still finishes rendering on the device. The device
// follows, and the views it draws to come last.
void ShellQuit()
{
    ShutdownInput();
    PlayerCleanup();
    // The shader tables hold device objects: they go before the device.
    if (s_ShaderLangStarted)
        Shader::CleanupShaders();
    s_ShaderLangStarted = false;
    if (IsGfxDevice())
        DestroyGfxDevice();
    DestroyShellViews();
}

void ShellTouches(const std::vector<const PlatformTouch*>& changed, const std::vector<const PlatformTouch*>& all)
{
    ProcessTouches(changed, all);
}

void ShellAccelerometerSample(float x, float y, float z, double timestamp)
{
    AddAccelerometerSample(x, y, z, timestamp);
}

int GetClampedTargetFrameRate()
{
    const int target = GetTargetFrameRate();
    // Zero and negative targets give 30, 45 stays 45 and 120 becomes 60. The result is never below
    // 1, so it can be used as a divisor.
    return target <= 0 ? 30 : std::min(target, 60);
}

int GetMSAASampleCount(int defaultCount)
{
    if (!s_EngineStarted)
        return defaultCount;
    const QualitySettings* quality = GetQualitySettingsPtr();
    // A quality setting of 8 samples is cut to 4, and a negative one becomes 0.
    return quality ? std::clamp(quality->GetCurrent().antiAliasing, 0, 4) : defaultCount;
}

bool IsGLESAPISupported(int apiVersion)
{
    // Has to agree with the versions CreateWindowAndDevice accepts.
    return apiVersion == 1 || apiVersion == 2;
}

int GetRequestedOrientation()
{
    const ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    return screen ? screen->GetRequestedOrientation() : 0;
}

void SetCurrentOrientation(int orientation)
{
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->SetScreenOrientation(orientation);
}

bool IsAutorotationAllowed(int orientationBit)
{
    return IsScreenManager() && GetScreenManager().IsOrientationAllowed(orientationBit);
}

int GetAccelerometerFrequency()
{
    return Settings() ? Settings()->GetAccelerometerFrequency() : 0;
}

int GetActivityIndicatorStyle()
{
    // The system's first indicator style has the value 0, so the lack of settings needs a
    // different number.
    return Settings() ? Settings()->GetIOSShowActivityIndicatorOnLoading() : -1;
}

bool GetUseOSAutorotation()
{
    return Settings() ? Settings()->GetUseOSAutorotation() : true;
}

bool GetUse32BitDisplayBuffer()
{
    return Settings() && Settings()->GetUse32BitDisplayBuffer();
}

int GetTargetResolution()
{
    return Settings() ? Settings()->GetTargetResolution() : 0;
}

void MapClassLibraryNativeCode(const std::string& nativeLibraryFolder)
{
    // Without a folder no mapping is added, and Mono resolves these libraries by its own rules.
    if (nativeLibraryFolder.empty())
        return;
    const std::string nativeLibrary = JoinPath(nativeLibraryFolder, "libmono-native.so");
    // All three names lead to one file. The null assembly makes the mapping apply to every
    // assembly, and the null function names make it cover the whole library: an import from
    // "System.Native" with folder "/opt/lib" loads "/opt/lib/libmono-native.so".
    for (const char* name : {"System.Native", "System.Net.Security.Native", "libmono-native"})
        mono_dllmap_insert(nullptr, name, nullptr, nativeLibrary.c_str(), nullptr);
    const std::string posixHelper = JoinPath(nativeLibraryFolder, "libMonoPosixHelper.so");
    mono_dllmap_insert(nullptr, "MonoPosixHelper", nullptr, posixHelper.c_str(), nullptr);
}
