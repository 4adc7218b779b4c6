#pragma once
// Background loading. Operations queue up on the preload manager; its
// loading thread ("OrvexPreload") performs them one at a time, highest
// priority first, reading objects through the persistent manager. The main
// thread integrates what was read a time slice per frame, then runs the
// operation's main-thread part (a level switch, say) while the loading thread
// waits on the integration semaphore, and finally resumes the coroutine that
// waited on it.
//
// An operation may ask to be finished within the next frame; the main thread
// then works the whole queue off before the frame goes on.

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return m_Complete; }
    float GetProgress() const override { return m_Progress.load(std::memory_order_relaxed); }
    int GetPriority() const override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }

    // On the loading thread.
    virtual void Perform() {}
    // On the main thread, while the loading thread waits.
    virtual void IntegrateMainThread() {}
    virtual bool HasIntegrateMainThread() const { return false; }
    virtual bool MustCompleteNextFrame() const { return false; }

protected:
    // Written by one thread and read by others; the release store orders
    // everything the operation did before it.
    void SetComplete();

    int m_Priority = 0;
    std::atomic<bool> m_Complete{false};
    // Written on the loading thread, read on the main thread.
    std::atomic<float> m_Progress{0.0f};
};

// Modes of a level load.
enum LoadLevelMode
{
    kLoadLevel = 0,         // in place of the current level
    kLoadLevelAdditive = 1, // merged into the current level
    kLoadMainData = 2,      // the first level at start-up
};

class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath, int levelIndex,
                          int mode, bool mustCompleteNextFrame);

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() const override { return m_MustCompleteNextFrame; }

    // The level file could not be read when the operation ran; the current
    // level stayed.
    bool LoadFailed() const { return m_LoadFailed; }
    int GetLevelIndex() const { return m_LevelIndex; }
    int GetLoadMode() const { return m_LoadMode; }
    const std::vector<int>& GetLoadedObjects() const { return m_LoadedObjects; }

private:
    std::vector<int> m_PreloadAssets;
    int m_LevelIndex = -1;
    std::string m_LevelPath;
    std::string m_SharedAssetsPath;
    int m_LoadMode = kLoadLevel;
    bool m_MustCompleteNextFrame = false;
    bool m_LoadFailed = false;
    std::vector<int> m_LevelManagers;
    std::vector<int> m_LoadedObjects;
};

class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    // The pass deletes objects and calls scripts, so it runs in the
    // main-thread part, between frames' script passes.
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return true; }
};

class PreloadManager
{
public:
    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a queue reference.
    void AddToQueue(PreloadManagerOperation* operation);
    // Once per frame, from the player loop.
    void UpdatePreloading();
    void UpdatePreloadingSingleStep();
    void WaitForAllAsyncOperationsToComplete();
    bool IsLoadingOrQueued();
    void SetThreadPriority(int priorityClass);
    int GetThreadPriority() const { return m_Thread.GetPriorityClass(); }
    // At quit: the current operation finishes, queued ones are dropped with
    // their coroutine cleanups run.
    void Stop();

    // The queue's length, for diagnostics and tests.
    size_t GetQueueLength();

private:
    static void* LoadingThreadEntry(void* userData);
    void Run();
    void DeliverFinished();

    Thread m_Thread;
    Semaphore m_IntegrationSemaphore;
    Mutex m_QueueMutex;
    Mutex m_LoadingMutex;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_CurrentOperation = nullptr;
    std::atomic<PreloadManagerOperation*> m_IntegratingOperation{nullptr};
    void* m_ScriptDomain = nullptr;
    std::atomic<bool> m_QuitRequested{false};
};

PreloadManager& GetPreloadManager();
// Null before the first use and after DestroyPreloadManager.
PreloadManager* GetPreloadManagerPtr();
void DestroyPreloadManager();

// A new, queued level operation; the caller owns the creation reference.
PreloadLevelOperation* LoadLevelAsync(const std::string& levelPath, const std::string& sharedAssetsPath,
                                      int levelIndex, int mode, bool mustCompleteNextFrame);
// A new, queued unused-asset operation; the caller owns the creation reference.
UnloadUnusedAssetsOperation* UnloadUnusedAssets();
