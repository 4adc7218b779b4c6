// Start and stop of the embedded runtime.

#include <stdlib.h>

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagedBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineDevice.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineWWW.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoAnimationScripts.h"
#include "Runtime/Mono/MonoAudioScripts.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptingHost.h"
#include "Runtime/Mono/PackMonoRPC.h"
#include "Runtime/Scripting/InternalCalls.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Utilities/PathNameUtility.h"

// Exported by the runtime without a public declaration.
extern "C" {
void mono_set_defaults(int verboseLevel, uint32_t optimizations);
uint32_t mono_parse_default_optimizations(const char* options);
}

#if defined(__SANITIZE_ADDRESS__)
// The runtime keeps its metadata and JIT tables until the process ends and
// frees none of them at shutdown; the leak checker would report them all.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonoboehm-2.0.so\n";
}
#endif

namespace
{
constexpr const char* kRootDomainName = "Orvex Root Domain";
// The runtime this engine asks for; a newer runtime answers with its own
// default version and says so on the console.
constexpr const char* kRuntimeVersion = "v2.0.50727";
constexpr const char* kScriptDomainConfigFile = "Scripts.config";

enum RuntimeState
{
    kRuntimeNotStarted,
    kRuntimeStarted,
    kRuntimeStopped,
};

RuntimeState s_RuntimeState = kRuntimeNotStarted;
MonoDomain* s_RootDomain = nullptr;
std::vector<std::string> s_PlatformAssemblyFolders;
bool s_PlatformCallbackInstalled = false;

void ReportLoadedAssembly(MonoAssembly* assembly, void*)
{
    MonoImage* image = mono_assembly_get_image(assembly);
    const char* fileName = image ? mono_image_get_filename(image) : nullptr;
    if (!fileName)
        return;
    const std::string folder = PathWithoutLastComponent(fileName);
    const bool platform = std::find(s_PlatformAssemblyFolders.begin(), s_PlatformAssemblyFolders.end(), folder) !=
                          s_PlatformAssemblyFolders.end();
    PrintConsole(platform ? "Platform assembly: %s (this message is harmless)\n"
                          : "Non platform assembly: %s (this message is harmless)\n",
                 fileName);
}
// The legacy unhandled-exception policy: an exception that no frame of a
// script's own thread caught ends that thread only, and one thrown by a
// finaliser is dropped and the finaliser thread goes on. The current policy
// would end the whole process from that thread while the main thread still
// runs the player. The runtime has no setter for the policy, but reads it
// from its configuration.
constexpr const char* kLegacyUnhandledExceptionPolicy =
    "<configuration><legacyUnhandledExceptionPolicy enabled=\"1\"/></configuration>";
// Environment.Exit from a script. The runtime's own exit first suspends
// every other thread it knows, and the loading thread, waiting in native
// code, never lets it: the process would spin for ever. The player's quit
// path ends the process instead, after the current frame, with the status.
// A script thread other than the main one ends here, as it would have with
// the process; the main thread's script goes on to the end of its call.
void ExitThroughThePlayer(int status)
{
    RequestPlayerExit(status);
    if (mono_thread_current() != mono_thread_get_main())
        mono_thread_exit();
}
} // namespace

bool StartScriptRuntime(const std::vector<std::string>& assemblyFolders, const std::string& configFolder)
{
    if (s_RuntimeState != kRuntimeNotStarted)
    {
        ErrorString("The script runtime starts only once per process");
        return s_RuntimeState == kRuntimeStarted;
    }
    if (assemblyFolders.empty())
    {
        ErrorString("The script runtime needs at least one assemblies folder");
        return false;
    }
    for (size_t i = 0; i < assemblyFolders.size(); ++i)
        PrintConsole("Mono path[%d] = '%s'\n", static_cast<int>(i), assemblyFolders[i].c_str());
    mono_set_dirs(assemblyFolders[0].c_str(), configFolder.c_str());

    std::string searchPath;
    for (const std::string& folder : assemblyFolders)
    {
        if (!searchPath.empty())
            searchPath += ':';
        searchPath += folder;
    }
    mono_set_assemblies_path(searchPath.c_str());
    s_PlatformAssemblyFolders = assemblyFolders;

    // The engine calls into the runtime from plain native code (collections,
    // handles, attaching threads). The runtime's default hybrid suspend
    // expects every such call to switch thread states, which its non-moving
    // collector build does not do (a collection asked for from native code
    // aborts); preemptive suspend, the collector's own mode, needs none.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    // Script heaps are a few megabytes and all script work runs on the main
    // thread: marking them in parallel costs more in waking the collector's
    // helper threads than it saves, most of all when scripts make large
    // arrays (a 256 x 256 colour array collects on every allocation).
    setenv("GC_MARKERS", "1", 0);
    // The collector starts with well under a megabyte and then collects
    // whenever a few hundred kilobytes were allocated, as long as the heap in
    // use has not reached the size it was first given. Scripts that copy
    // vertex, pixel or sample arrays out of the engine each frame (a fresh
    // array per call) then pay a full collection every second call; a heap
    // begun at 16 MB lets that garbage build up to it before the first one.
    setenv("GC_INITIAL_HEAP_SIZE", "16777216", 0);
    mono_config_parse(nullptr);
    mono_config_parse_memory(kLegacyUnhandledExceptionPolicy);
    // Symbols give managed stack traces their file and line numbers.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    s_RootDomain = mono_jit_init_version(kRootDomainName, kRuntimeVersion);
    if (!s_RootDomain)
        return false;
    // The class library reads its configuration sections (XmlSerializer's
    // among them) through the domain's configuration file and cannot start
    // without one named: the optional file beside the script assemblies. A
    // missing file is an empty configuration.
    mono_domain_set_config(s_RootDomain, assemblyFolders[0].c_str(),
                           JoinPath(assemblyFolders[0], kScriptDomainConfigFile).c_str());
    s_RuntimeState = kRuntimeStarted;

    // The policy was set with the configuration above; the engine catches
    // every exception of the calls it makes itself.
    mono_thread_set_main(mono_thread_current());
    RegisterAllInternalCalls();
    // Registered calls take the place of the class library's own.
    mono_add_internal_call("System.Environment::Exit", reinterpret_cast<const void*>(&ExitThroughThePlayer));
    // Adding components, level loads and the like now ask the runtime about scripts.
    InstallScriptHost();
    // So do networking's calls, state packing and instantiation.
    InstallNetworkScripting();
    InstallAudioScripts();
    InstallAnimationScripts();
    return true;
}

void StopScriptRuntime()
{
    if (s_RuntimeState != kRuntimeStarted)
        return;
    SetLogRewriteHook(nullptr);
    RemoveAudioScripts();
    RemoveAnimationScripts();
    RemoveScriptHost();
    // Objects destroyed later keep their stale bindings: the handles die with the runtime.
    InstallService<ManagedBindings>(nullptr);
    // The engine is torn down and no managed code runs any more, so the
    // runtime is only told that it is shutting down. Its full cleanup would
    // wait two seconds for threads it started to park (and say so on the
    // console) before freeing memory that the process gives back at exit anyway.
    mono_runtime_set_shutting_down();
    // Records still held by script handles would be freed by their finalisers,
    // which no longer run. The releases finalisers already queued go first.
    ProcessQueuedMainThreadReleases();
    FreeCoroutineRecordsLeftToScripts();
    ReleaseWebRequestsLeftToScripts();
    FreeKeyboardRecordsLeftToScripts();
    s_RootDomain = nullptr;
    s_RuntimeState = kRuntimeStopped;
}

bool IsScriptRuntimeStarted()
{
    return s_RuntimeState == kRuntimeStarted;
}

void InstallPlatformAssemblyCallback()
{
    if (s_PlatformCallbackInstalled)
        return;
    // Load hooks cannot be removed again, so one serves every reload.
    mono_install_assembly_load_hook(&ReportLoadedAssembly, nullptr);
    s_PlatformCallbackInstalled = true;
}
