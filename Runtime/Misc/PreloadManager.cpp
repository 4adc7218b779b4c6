#include "Runtime/Graphics/TextureService.h"
#include "Runtime/Misc/PreloadManager.h"

#include <atomic>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ScriptHost.h"
#include "Runtime/Serialize/LoadingPoll.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
PreloadManager* s_PreloadManager = nullptr;

constexpr int kLoadingThreadStackSize = 0x80000;
constexpr double kWaitForIntegrationSeconds = 0.02;
constexpr double kStopPollSeconds = 0.01;

// The loading thread's idle poll, cut short once it is asked to quit: the
// player's quit waits for this thread.
void SleepUnlessQuitRequested(double seconds, const std::atomic<bool>& quitRequested)
{
    for (double slept = 0.0; slept < seconds && !quitRequested.load(std::memory_order_acquire);
         slept += kStopPollSeconds)
        Thread::SleepSeconds(kStopPollSeconds);
}

// Seconds of integration per frame by the loading thread's priority class.
double IntegrationBudget(int priorityClass)
{
    switch (priorityClass)
    {
    case Thread::kLowPriority:
        return 0.002;
    case Thread::kBelowNormalPriority:
        return 0.004;
    case Thread::kNormalPriority:
        return 0.010;
    case Thread::kHighPriority:
        return 0.050;
    default:
        return 0.004;
    }
}
} // namespace

// Operations ----------------------------------------------------------------------

void PreloadManagerOperation::SetComplete()
{
    std::atomic_thread_fence(std::memory_order_release);
    m_Complete.store(true, std::memory_order_release);
}

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                             int levelIndex, int mode, bool mustCompleteNextFrame)
    : m_LevelIndex(levelIndex)
    , m_LevelPath(levelPath)
    , m_SharedAssetsPath(sharedAssetsPath)
    , m_LoadMode(mode)
    , m_MustCompleteNextFrame(mustCompleteNextFrame)
{
}

void PreloadLevelOperation::Perform()
{
    PersistentManager& manager = GetPersistentManager();
    LoadProgress progress;
    progress.output = &m_Progress;
    progress.share = 0.9f;

    if (!m_SharedAssetsPath.empty())
    {
        const int preloadID = manager.PathAndLocalIDToInstanceID(m_SharedAssetsPath, 1);
        Object* preload = Object::InstanceIDToLoadedObjectLocked(preloadID);
        if (!preload)
            preload = manager.LoadObjectThreaded(preloadID);
        if (preload && preload->IsDerivedFrom(PreloadData::kClassID))
        {
            for (const PPtr<Object>& asset : static_cast<PreloadData*>(preload)->m_Assets)
                m_PreloadAssets.push_back(asset.GetInstanceID());
        }
    }

    // The level file's objects, minus the global managers and, for an
    // additive load, the level managers other than the lightmap settings.
    std::vector<int> keptPathIDs;
    std::vector<int> managerPositions;
    bool levelReadable = true;
    if (!m_LevelPath.empty())
    {
        manager.Lock();
        SerializedFile* file = manager.GetSerializedFile(m_LevelPath);
        if (file)
        {
            std::vector<int> pathIDs;
            file->GetAllPathIDs(pathIDs);
            for (int pathID : pathIDs)
            {
                const int classID = file->GetClassID(pathID);
                if (Object::IsDerivedFromClassID(classID, GlobalGameManager::kClassID))
                    continue;
                if (Object::IsDerivedFromClassID(classID, LevelGameManager::kClassID))
                {
                    const bool keepManager = m_LoadMode != kLoadLevelAdditive || classID == kLightmapSettingsClassID;
                    if (!keepManager)
                        continue;
                    managerPositions.push_back(static_cast<int>(keptPathIDs.size()));
                }
                keptPathIDs.push_back(pathID);
            }
        }
        else
            levelReadable = false;
        manager.Unlock();
    }
    progress.total = static_cast<int>(keptPathIDs.size() + m_PreloadAssets.size());

    manager.LoadObjectsThreaded(m_PreloadAssets.data(), static_cast<int>(m_PreloadAssets.size()), &progress);

    if (!m_LevelPath.empty() && levelReadable)
    {
        if (!m_SharedAssetsPath.empty())
            manager.LoadWholeFileThreaded(m_SharedAssetsPath, nullptr, nullptr, -1, false, &progress);
        manager.WaitForIntegration();
        m_LoadedObjects.resize(keptPathIDs.size());
        manager.LoadWholeFileThreaded(m_LevelPath, keptPathIDs.data(), m_LoadedObjects.data(),
                                      static_cast<int>(keptPathIDs.size()), true, &progress);
        for (int position : managerPositions)
            m_LevelManagers.push_back(m_LoadedObjects[position]);
        m_Progress = 0.9f;
    }
    else
    {
        manager.WaitForIntegration();
        if (!m_LevelPath.empty())
        {
            // The file vanished or does not read: the main-thread part says
            // so, and the current level keeps running.
            m_LoadFailed = true;
            return;
        }
        m_Progress = 1.0f;
        SetComplete();
    }
}

void PreloadLevelOperation::IntegrateMainThread()
{
    if (m_LoadFailed)
    {
        // The first level has no current level to fall back on: the player stops.
        const char* consequence = m_LoadMode == kLoadMainData ? "the player can not start without its first level"
                                                              : "the current level keeps running";
        ErrorString(FormatString("The level file '%s' could not be read; %s.\n'%s': %s.", m_LevelPath.c_str(),
                                 consequence, m_LevelPath.c_str(),
                                 GetPersistentManager().GetOpenError(m_LevelPath).c_str()));
        m_Progress = 1.0f;
        SetComplete();
        return;
    }
    GetService<TextureService>().UploadQueuedTextures();
    switch (m_LoadMode)
    {
    case kLoadLevelAdditive:
        PlayerLoadLevelAdditive(m_LevelPath, m_LoadedObjects);
        break;
    case kLoadMainData:
        LoadMainDataLevel(m_LevelManagers);
        break;
    default:
        PlayerLoadLevel(m_LevelIndex, m_LevelPath, m_LevelManagers);
        break;
    }
    m_Progress = 1.0f;
    SetComplete();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    GarbageCollectSharedAssets(true);
    m_Progress = 1.0f;
    SetComplete();
}

// The manager ---------------------------------------------------------------------

PreloadManager::PreloadManager()
{
    m_Thread.SetName("OrvexPreload");
}

PreloadManager::~PreloadManager()
{
    Stop();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    Mutex::AutoLock lock(m_QueueMutex);
    operation->Retain();
    m_Queue.push_back(operation);
}

size_t PreloadManager::GetQueueLength()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return m_Queue.size();
}

void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        if (m_CurrentOperation)
            mustComplete = mustComplete || m_CurrentOperation->MustCompleteNextFrame();
    }
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else
        UpdatePreloadingSingleStep();
}

void PreloadManager::UpdatePreloadingSingleStep()
{
    if (!m_Thread.IsRunning() && !m_QuitRequested.load(std::memory_order_acquire) && GetQueueLength() != 0)
    {
        m_ScriptDomain = GetService<ScriptHost>().GetCurrentDomain();
        m_Thread.ChangePriority(Thread::kBelowNormalPriority);
        m_Thread.Start(&LoadingThreadEntry, this, kLoadingThreadStackSize, 1);
    }

    GetService<TextureService>().UploadQueuedTextures();
    GetPersistentManager().IntegrateLoadedObjects(IntegrationBudget(m_Thread.GetPriorityClass()));

    if (PreloadManagerOperation* integrating = m_IntegratingOperation.exchange(nullptr, std::memory_order_acquire))
    {
        integrating->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_release);
        m_IntegrationSemaphore.Signal();
    }
    DeliverFinished();
}

void PreloadManager::DeliverFinished()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCoroutine();
        operation->Release();
    }
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    while (IsLoadingOrQueued())
    {
        UpdatePreloadingSingleStep();
        // Straight on only while a step has work: objects read while the
        // loading thread is still in its file cannot be integrated yet, and
        // stepping on them spun this thread for as long as that thread took
        // (under load, preempted mid-file, tens of thousands of steps).
        if (!GetPersistentManager().CanIntegrateLoadedObjects() &&
            !m_IntegratingOperation.load(std::memory_order_acquire))
            Thread::SleepSeconds(kWaitForIntegrationSeconds);
    }
    // The last operation's delivery happens in the step after it left the
    // loading thread's hands.
    DeliverFinished();
}

bool PreloadManager::IsLoadingOrQueued()
{
    if (m_LoadingMutex.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return m_CurrentOperation != nullptr || !m_Queue.empty();
}

void PreloadManager::SetThreadPriority(int priorityClass)
{
    m_Thread.ChangePriority(priorityClass);
}

void* PreloadManager::LoadingThreadEntry(void* userData)
{
    static_cast<PreloadManager*>(userData)->Run();
    return nullptr;
}

void PreloadManager::Run()
{
    GetService<ScriptHost>().AttachThread(m_ScriptDomain);
    m_ScriptDomain = nullptr;
    while (!m_QuitRequested.load(std::memory_order_acquire))
    {
        m_QueueMutex.Lock();
        if (m_Queue.empty())
        {
            m_QueueMutex.Unlock();
            SleepUnlessQuitRequested(GetLoadingPollSeconds(), m_QuitRequested);
            continue;
        }
        // Highest priority first; the earliest queued wins a tie.
        size_t best = 0;
        for (size_t i = 1; i < m_Queue.size(); ++i)
        {
            if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
                best = i;
        }
        PreloadManagerOperation* operation = m_Queue[best];
        m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(best));
        m_CurrentOperation = operation;
        // Taken before the queue mutex is let go, so that IsLoadingOrQueued
        // never sees the operation in neither place.
        m_LoadingMutex.Lock();
        m_QueueMutex.Unlock();

        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            std::atomic_thread_fence(std::memory_order_release);
            m_IntegratingOperation.store(operation, std::memory_order_release);
            m_IntegrationSemaphore.WaitForSignal();
        }
        // The loading mutex goes before the queue mutex is taken, so the two
        // are only ever nested one way; IsLoadingOrQueued still sees the
        // operation as current until it is listed as finished.
        m_LoadingMutex.Unlock();
        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_Finished.push_back(operation);
            m_CurrentOperation = nullptr;
        }
    }
    GetService<ScriptHost>().DetachThread();
}

void PreloadManager::Stop()
{
    m_QuitRequested.store(true, std::memory_order_release);
    // A plain join would block the main thread while the loading thread
    // waits for its main-thread part; the steps let that part run first.
    while (m_Thread.IsRunning())
    {
        UpdatePreloadingSingleStep();
        Thread::SleepSeconds(kStopPollSeconds);
    }
    m_Thread.Join(true);
    DeliverFinished();
    std::vector<PreloadManagerOperation*> dropped;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        dropped.swap(m_Queue);
    }
    for (PreloadManagerOperation* operation : dropped)
    {
        operation->CleanCoroutine();
        operation->Release();
    }
    m_ScriptDomain = nullptr;
}

PreloadManager& GetPreloadManager()
{
    if (!s_PreloadManager)
        s_PreloadManager = new PreloadManager();
    return *s_PreloadManager;
}

PreloadManager* GetPreloadManagerPtr()
{
    return s_PreloadManager;
}

void DestroyPreloadManager()
{
    delete s_PreloadManager;
    s_PreloadManager = nullptr;
}

PreloadLevelOperation* LoadLevelAsync(const std::string& levelPath, const std::string& sharedAssetsPath,
                                      int levelIndex, int mode, bool mustCompleteNextFrame)
{
    auto* operation = new PreloadLevelOperation(levelPath, sharedAssetsPath, levelIndex, mode, mustCompleteNextFrame);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

UnloadUnusedAssetsOperation* UnloadUnusedAssets()
{
    auto* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
