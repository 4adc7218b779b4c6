// OrvexEngine.Application and OrvexEngine.AsyncOperation: level loads and
// queries, quitting, the frame rate, running in the background, the loading
// thread's priority, and the script handles of asynchronous operations.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"

#include <set>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/MainThreadReleaseQueue.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
int NoTargetFrameRate()
{
    return -1;
}
void IgnoreTargetFrameRate(int) {}

TargetFrameRateGetter s_GetTargetFrameRate = &NoTargetFrameRate;
TargetFrameRateSetter s_SetTargetFrameRate = &IgnoreTargetFrameRate;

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
    return s_GetTargetFrameRate();
}

void Application_Set_targetFrameRate(int frameRate)
{
    s_SetTargetFrameRate(frameRate);
}

int Application_Get_backgroundLoadingPriority()
{
    return GetPreloadManager().GetThreadPriority();
}

void Application_Set_backgroundLoadingPriority(int priorityClass)
{
    GetPreloadManager().SetThreadPriority(priorityClass);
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
    ORVEX_INTERNAL_CALL("OrvexEngine.Resources::UnloadUnusedAssets", Resources_UnloadUnusedAssets),
    ORVEX_INTERNAL_CALL("OrvexEngine.AsyncOperation::InternalDestroy", AsyncOperation_InternalDestroy),
    ORVEX_INTERNAL_CALL("OrvexEngine.AsyncOperation::get_isDone", AsyncOperation_Get_isDone),
    ORVEX_INTERNAL_CALL("OrvexEngine.AsyncOperation::get_progress", AsyncOperation_Get_progress),
    ORVEX_INTERNAL_CALL("OrvexEngine.AsyncOperation::get_priority", AsyncOperation_Get_priority),
    ORVEX_INTERNAL_CALL("OrvexEngine.AsyncOperation::set_priority", AsyncOperation_Set_priority),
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

void SetTargetFrameRateFunctions(TargetFrameRateGetter getter, TargetFrameRateSetter setter)
{
    s_GetTargetFrameRate = getter ? getter : &NoTargetFrameRate;
    s_SetTargetFrameRate = setter ? setter : &IgnoreTargetFrameRate;
}

InternalCallTable GetApplicationInternalCalls()
{
    return MakeInternalCallTable(kApplicationInternalCalls);
}
