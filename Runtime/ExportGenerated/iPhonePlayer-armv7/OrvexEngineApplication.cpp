// OrvexEngine.Application and OrvexEngine.AsyncOperation: level loads and
// queries, quitting, the frame rate, running in the background, the loading
// thread's priority, the app's folders, the platform's fixed answers, the
// language and the network, versions, the script log callback, user
// authorization, opening URLs, and the script handles of asynchronous
// operations, the bundle of an asset-bundle request, and screenshots.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "PlatformDependent/iPhonePlayer/OpenURL.h"
#include "PlatformDependent/iPhonePlayer/StreamedLevels.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Screenshot.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PackVersion.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The operations script handles hold, each with the handle's one reference.
// Finalisers take theirs out on their own thread.
struct ScriptHeldOperations
{
    Mutex mutex;
    std::set<AsyncOperation*> operations;
};

ScriptHeldOperations& HeldOperations()
{
    static ScriptHeldOperations* held = new ScriptHeldOperations();
    return *held;
}

// False when the operation was let go already (at shutdown).
bool TakeHeldOperation(AsyncOperation* operation)
{
    Mutex::AutoLock lock(HeldOperations().mutex);
    return HeldOperations().operations.erase(operation) != 0;
}

// The operation record an AsyncOperation handle holds; null before the
// engine filled it in (a handle made by script code) or after its release.
AsyncOperation** OperationSlot(MonoObject* handle)
{
    if (!handle)
        return nullptr;
    const int offset = GetFirstInstanceFieldOffset(mono_object_get_class(handle));
    return offset < 0 ? nullptr : reinterpret_cast<AsyncOperation**>(reinterpret_cast<char*>(handle) + offset);
}

AsyncOperation* ResolveOperation(MonoObject* self)
{
    AsyncOperation** slot = OperationSlot(self);
    if (!slot || !*slot)
    {
        RaiseNullExceptionObject(self);
        return nullptr;
    }
    return *slot;
}

// A new handle that takes over the caller's reference of the operation.
MonoObject* CreateAsyncOperationHandle(AsyncOperation* operation)
{
    MonoClass* klass = GetMonoManager().GetCommonClasses().asyncOperation;
    if (!klass)
    {
        operation->Release();
        return nullptr;
    }
    MonoObject* handle = mono_object_new(mono_domain_get(), klass);
    *OperationSlot(handle) = operation;
    Mutex::AutoLock lock(HeldOperations().mutex);
    HeldOperations().operations.insert(operation);
    return handle;
}

MonoObject* Application_LoadLevelAsync(MonoString* levelName, int index, ScriptingBool additive,
                                       ScriptingBool mustCompleteNextFrame)
{
    std::string levelPath;
    std::string sharedAssetsPath;
    int resolvedIndex = -1;
    if (!PlayerGetLevelAndAssetPath(MonoStringToCpp(levelName), index, levelPath, sharedAssetsPath, resolvedIndex))
        return nullptr;
    PreloadLevelOperation* operation = LoadLevelAsync(levelPath, sharedAssetsPath, resolvedIndex,
                                                      additive ? kLoadLevelAdditive : kLoadLevel,
                                                      mustCompleteNextFrame != 0);
    return CreateAsyncOperationHandle(operation);
}

void Application_DontDestroyOnLoad(MonoObject* object)
{
    if (Object* engineObject = ScriptingObjectToObject(object))
        DontDestroyOnLoad(engineObject);
}

void Application_Quit()
{
    GetInputManager().SetShouldQuit(true);
}

void Application_CancelQuit()
{
    GetInputManager().SetShouldQuit(false);
}

int Application_Get_loadedLevel()
{
    return GetLoadedLevelIndex();
}

MonoString* Application_Get_loadedLevelName()
{
    return CreateScriptingString(GetLoadedLevelName());
}

ScriptingBool Application_Get_isLoadingLevel()
{
    PreloadManager* preload = GetPreloadManagerPtr();
    return preload && preload->IsLoadingOrQueued();
}

int Application_Get_levelCount()
{
    BuildSettings* build = GetBuildSettingsPtr();
    return build ? build->GetLevelCount() : 0;
}

ScriptingBool Application_Get_runInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings && settings->GetRunInBackground();
}

void Application_Set_runInBackground(ScriptingBool runInBackground)
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->SetRunInBackground(runInBackground != 0);
}

int Application_Get_targetFrameRate()
{
    return GetTargetFrameRate();
}

void Application_Set_targetFrameRate(int frameRate)
{
    SetTargetFrameRate(frameRate);
}

int Application_Get_backgroundLoadingPriority()
{
    return GetPreloadManager().GetThreadPriority();
}

void Application_Set_backgroundLoadingPriority(int priorityClass)
{
    GetPreloadManager().SetThreadPriority(priorityClass);
}

// Levels that stream in (or not) -----------------------------------------------------

// Every level of the build is there; a level by name may come with a
// streamed pack (--stream-level).
int Application_Get_streamedBytes()
{
    return 0;
}

// 1 once the level can be loaded; while a pack is still arriving, its
// progress, short of 1; otherwise (no pack brings it, or its pack failed) 0,
// so that a broken pack never reads as a level on its way.
float Application_GetStreamProgressForLevelByName(MonoString* levelName)
{
    BuildSettings* build = GetBuildSettingsPtr();
    if (build && build->CanStreamedLevelBeLoadedByName(MonoStringToCpp(levelName)))
        return 1.0f;
    float progress = 0.0f;
    if (!GetStreamedLevelsProgress(progress))
        return 0.0f;
    return std::min(progress, 0.99f);
}

float Application_GetStreamProgressForLevel(int index)
{
    return index >= 0 && index < Application_Get_levelCount() ? 1.0f : 0.0f;
}

ScriptingBool Application_CanStreamedLevelBeLoaded(int index)
{
    return index >= 0 && index < Application_Get_levelCount();
}

ScriptingBool Application_CanStreamedLevelBeLoadedByName(MonoString* levelName)
{
    BuildSettings* build = GetBuildSettingsPtr();
    return build && build->CanStreamedLevelBeLoadedByName(MonoStringToCpp(levelName));
}

// Folders and fixed answers ---------------------------------------------------------

MonoString* Application_Get_dataPath()
{
    return CreateScriptingString(GetDataPath());
}

MonoString* Application_Get_streamingAssetsPath()
{
    return CreateScriptingString(GetStreamingAssetsPath());
}

MonoString* Application_Get_persistentDataPath()
{
    return CreateScriptingString(GetPersistentDataPath());
}

MonoString* Application_Get_temporaryCachePath()
{
    return CreateScriptingString(GetTemporaryCachePath());
}

MonoString* Application_Get_absoluteURL()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return CreateScriptingString(settings ? settings->GetAbsoluteURL() : std::string());
}

MonoString* Application_Get_srcValue()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return CreateScriptingString(settings ? settings->GetSrcValue() : std::string());
}

// The system decides which application shows it.
void Application_OpenURL(MonoString* url)
{
    OpenPlatformURL(MonoStringToCpp(url).c_str());
}

void Application_CaptureScreenshot(MonoString* fileName, int sizeFactor)
{
    RequestScreenshot(MonoStringToCpp(fileName), sizeFactor);
}

ScriptingBool Application_IsPlaying()
{
    return IsInPlayMode();
}

// This is the phone player: never the editor, never a web page.
ScriptingBool Application_Get_isEditor()
{
    return false;
}

ScriptingBool Application_Get_isWebPlayer()
{
    return false;
}

ScriptingBool Application_Get_webSecurityEnabled()
{
    return false;
}

MonoString* Application_Get_webSecurityHostUrl()
{
    return CreateScriptingString("");
}

// The value scripts compare with the iPhone player's platform.
int s_ReportedPlatform = kReportedPlatformIPhonePlayer;

int Application_Get_platform()
{
    return s_ReportedPlatform;
}

int Application_Get_systemLanguage()
{
    return GetSystemLanguage();
}

int Application_Get_internetReachability()
{
    return GetInternetReachability();
}

// Versions --------------------------------------------------------------------------

MonoString* Application_Get_orvexVersion()
{
    return CreateScriptingString("4.8.1q3");
}

int Application_GetBuildOrvexVersion()
{
    BuildSettings* build = GetBuildSettingsPtr();
    return build ? build->GetNumericVersion() : 0;
}

int Application_GetNumericOrvexVersion(MonoString* version)
{
    return PackVersionString(MonoStringToCpp(version));
}

// External calls and deliberate failures ---------------------------------------------

// No page hosts this player: the call is only written down.
void Application_Internal_ExternalCall(MonoString* script)
{
    LogString(FormatString("External Call: %s", MonoStringToCpp(script).c_str()));
}

// Ends the process on purpose, as a crash-report check would.
void Application_CommitSuicide(int mode)
{
    switch (mode)
    {
    case 0:
        PrintConsole("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        std::abort();
    case 1:
        LogMessage("Intentionally caused fatal error", 0,
                   "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication", 397, kLogModeAllocatorFailure);
        break;
    case 2:
        std::abort();
    default:
        break;
    }
}

// The script log callback ------------------------------------------------------------

// Each log entry to Application.CallLogCallback, which hands it to the
// script's delegate. Logging is not re-entered: what the callback logs
// itself (its exceptions included) reaches the console only.
void ForwardLogToScripts(const char* message, const char* stackTrace, LogType type)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoMethod* callLogCallback = manager ? manager->GetCommonClasses().callLogCallback : nullptr;
    // A thread that never entered the runtime has no domain to make strings in.
    if (!callLogCallback || !mono_domain_get())
        return;
    int logType = type;
    void* arguments[] = {CreateScriptingString(message), CreateScriptingString(stackTrace), &logType};
    ScriptCall call;
    call.method = callLogCallback;
    call.arguments = arguments;
    call.mayUseReservedDepth = true;
    InvokeScriptMethod(call);
}

void Application_SetLogCallbackDefined(ScriptingBool defined, ScriptingBool threaded)
{
    if (defined)
        SetLogCallback(&ForwardLogToScripts, threaded != 0);
    else
        SetLogCallback(nullptr, false);
}

// User authorization ------------------------------------------------------------------

MonoObject* Application_RequestUserAuthorization(int mode)
{
    return CreateAsyncOperationHandle(GetUserAuthorizationManager().RequestUserAuthorization(mode));
}

ScriptingBool Application_HasUserAuthorization(int mode)
{
    return GetUserAuthorizationManager().HasUserAuthorization(mode);
}

int Application_GetUserAuthorizationRequestMode_Internal()
{
    return GetUserAuthorizationManager().GetAuthorizationRequestMode();
}

// Remembering the answer is the dialog's business; there is none here.
void Application_ReplyToUserAuthorizationRequest(ScriptingBool reply, ScriptingBool)
{
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply != 0);
}

// Null also for a handle that holds no operation (one a script made).
MonoObject* AssetBundleCreateRequest_Get_assetBundle(MonoObject* self)
{
    AsyncOperation** slot = OperationSlot(self);
    if (!slot || !*slot)
        return nullptr;
    const int bundle = (*slot)->GetAssetBundleInstanceID();
    if (bundle == 0)
        return nullptr;
    Object* object = Object::InstanceIDToLoadedObject(bundle);
    if (!object)
        if (PersistentManager* manager = GetPersistentManagerPtr())
            object = manager->LoadObject(bundle);
    return object ? ObjectToScriptingObject(object) : nullptr;
}

// Runs on the runtime's finaliser thread: the reference count has its own lock.
void AsyncOperation_InternalDestroy(MonoObject* self)
{
    AsyncOperation** slot = OperationSlot(self);
    if (!slot || !*slot)
        return;
    AsyncOperation* operation = *slot;
    *slot = nullptr;
    // The finaliser thread calls this; the last reference may delete a
    // level-load operation, which must happen on the main thread. Until the
    // release runs, the operation counts as held: shutdown takes what the
    // queue never got to.
    ReleaseOnMainThread(
        [](void* data) {
            auto* held = static_cast<AsyncOperation*>(data);
            if (TakeHeldOperation(held))
                held->Release();
        },
        operation);
}

// With the other handles of asynchronous operations.
MonoObject* Resources_UnloadUnusedAssets()
{
    return CreateAsyncOperationHandle(UnloadUnusedAssets());
}

ScriptingBool AsyncOperation_Get_isDone(MonoObject* self)
{
    AsyncOperation* operation = ResolveOperation(self);
    return operation && operation->IsDone();
}

float AsyncOperation_Get_progress(MonoObject* self)
{
    AsyncOperation* operation = ResolveOperation(self);
    return operation ? operation->GetProgress() : 0.0f;
}

int AsyncOperation_Get_priority(MonoObject* self)
{
    AsyncOperation* operation = ResolveOperation(self);
    return operation ? operation->GetPriority() : 0;
}

void AsyncOperation_Set_priority(MonoObject* self, int priority)
{
    if (AsyncOperation* operation = ResolveOperation(self))
        operation->SetPriority(priority);
}

const InternalCallEntry kApplicationInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::LoadLevelAsync", Application_LoadLevelAsync),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::DontDestroyOnLoad", Application_DontDestroyOnLoad),
    ORVEX_INTERNAL_CALL("OrvexEngine.Object::DontDestroyOnLoad", Application_DontDestroyOnLoad),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::Quit", Application_Quit),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::CancelQuit", Application_CancelQuit),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_loadedLevel", Application_Get_loadedLevel),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_loadedLevelName", Application_Get_loadedLevelName),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_isLoadingLevel", Application_Get_isLoadingLevel),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_levelCount", Application_Get_levelCount),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_runInBackground", Application_Get_runInBackground),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::set_runInBackground", Application_Set_runInBackground),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_targetFrameRate", Application_Get_targetFrameRate),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::set_targetFrameRate", Application_Set_targetFrameRate),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_backgroundLoadingPriority",
                        Application_Get_backgroundLoadingPriority),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::set_backgroundLoadingPriority",
                        Application_Set_backgroundLoadingPriority),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_streamedBytes", Application_Get_streamedBytes),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::GetStreamProgressForLevelByName",
                        Application_GetStreamProgressForLevelByName),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::GetStreamProgressForLevel", Application_GetStreamProgressForLevel),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::CanStreamedLevelBeLoaded", Application_CanStreamedLevelBeLoaded),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::CanStreamedLevelBeLoadedByName",
                        Application_CanStreamedLevelBeLoadedByName),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_dataPath", Application_Get_dataPath),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_streamingAssetsPath", Application_Get_streamingAssetsPath),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_persistentDataPath", Application_Get_persistentDataPath),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_temporaryCachePath", Application_Get_temporaryCachePath),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_absoluteURL", Application_Get_absoluteURL),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_srcValue", Application_Get_srcValue),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::OpenURL", Application_OpenURL),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::CaptureScreenshot", Application_CaptureScreenshot),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::Internal_IsPlaying", Application_IsPlaying),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_isEditor", Application_Get_isEditor),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_isWebPlayer", Application_Get_isWebPlayer),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_webSecurityEnabled", Application_Get_webSecurityEnabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_webSecurityHostUrl", Application_Get_webSecurityHostUrl),
    ORVEX_RAW_INTERNAL_CALL("OrvexEngine.Application::get_platform", Application_Get_platform),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_systemLanguage", Application_Get_systemLanguage),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_internetReachability", Application_Get_internetReachability),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::get_orvexVersion", Application_Get_orvexVersion),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::GetBuildOrvexVersion", Application_GetBuildOrvexVersion),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::GetNumericOrvexVersion", Application_GetNumericOrvexVersion),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::Internal_ExternalCall", Application_Internal_ExternalCall),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::CommitSuicide", Application_CommitSuicide),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::SetLogCallbackDefined", Application_SetLogCallbackDefined),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::RequestUserAuthorization", Application_RequestUserAuthorization),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::HasUserAuthorization", Application_HasUserAuthorization),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::GetUserAuthorizationRequestMode_Internal",
                        Application_GetUserAuthorizationRequestMode_Internal),
    ORVEX_INTERNAL_CALL("OrvexEngine.Application::ReplyToUserAuthorizationRequest",
                        Application_ReplyToUserAuthorizationRequest),
    ORVEX_INTERNAL_CALL("OrvexEngine.Resources::UnloadUnusedAssets", Resources_UnloadUnusedAssets),
    ORVEX_INTERNAL_CALL("OrvexEngine.AsyncOperation::InternalDestroy", AsyncOperation_InternalDestroy),
    ORVEX_INTERNAL_CALL("OrvexEngine.AsyncOperation::get_isDone", AsyncOperation_Get_isDone),
    ORVEX_INTERNAL_CALL("OrvexEngine.AsyncOperation::get_progress", AsyncOperation_Get_progress),
    ORVEX_INTERNAL_CALL("OrvexEngine.AsyncOperation::get_priority", AsyncOperation_Get_priority),
    ORVEX_INTERNAL_CALL("OrvexEngine.AsyncOperation::set_priority", AsyncOperation_Set_priority),
    ORVEX_INTERNAL_CALL("OrvexEngine.AssetBundleCreateRequest::get_assetBundle",
                        AssetBundleCreateRequest_Get_assetBundle),
};
} // namespace

void ReleaseOperationsOfScriptHandles()
{
    std::set<AsyncOperation*> held;
    {
        Mutex::AutoLock lock(HeldOperations().mutex);
        held.swap(HeldOperations().operations);
    }
    for (AsyncOperation* operation : held)
        operation->Release();
}

InternalCallTable GetApplicationInternalCalls()
{
    return MakeInternalCallTable(kApplicationInternalCalls);
}

void SetReportedPlatform(int platform)
{
    s_ReportedPlatform = platform;
}
