#pragma once
// A thread started by the engine. Every thread started here gets its own
// temporary allocator for as long as its entry function runs.
//
// Thread contract: Start, ChangePriority, Join and the destructor are called
// by the thread that owns the object, never concurrently. The running and
// quit-requested flags are the only state shared with the started thread.

#include <pthread.h>

#include <atomic>

class Thread
{
public:
    using EntryFunction = void* (*)(void* userData);

    enum PriorityClass
    {
        kLowPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 4,
    };

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // stackSize 0 takes the platform's default. The processor hint (-1 = any)
    // is kept but has no effect on this platform.
    void Start(EntryFunction entry, void* userData, int stackSize = 0, int processorHint = -1);
    // Takes effect at once on a running thread; otherwise at the next Start.
    void ChangePriority(int priorityClass);
    // Waits for the thread to end. With requestQuit the entry function sees
    // IsQuitRequested() and should return.
    void Join(bool requestQuit);

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    bool IsQuitRequested() const { return m_QuitRequested.load(std::memory_order_acquire); }
    int GetPriorityClass() const { return m_PriorityClass; }
    // The scheduling priority the thread had when it was started.
    int GetDefaultPriority() const { return m_DefaultPriority; }
    // The scheduling priority last chosen for the priority class. Normal
    // threads on Linux have a single priority (0), so this is what the class
    // rule chose, whether or not the platform could honour it.
    int GetPriority() const { return m_Priority; }
    // Static text, kept for diagnostics; never handed to the platform.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    // The class rule: 1 is halfway between the minimum and the default
    // (rounded toward zero), 2 the default, 4 the maximum, anything else the
    // minimum.
    static int PriorityForClass(int priorityClass, int minimum, int maximum, int defaultPriority);

    static void SleepSeconds(double seconds);
    static pthread_t CurrentThreadHandle();
    static bool IsCurrentThread(pthread_t handle);

    // The main thread as the log knows it; the log keeps the one record.
    static void RecordMainThread();
    static bool CurrentThreadIsMainThread();

private:
    static void* RunThreadWrapper(void* object);
    bool HasHandle() const;
    void ApplyPriorityClass();

    pthread_t m_Thread{};
    int m_DefaultPriority = 0;
    int m_ProcessorHint = -1;
    void* m_UserData = nullptr;
    EntryFunction m_EntryPoint = nullptr;
    // Cleared by the started thread with release order once its entry
    // function has returned: whoever sees it false sees everything the entry
    // function wrote.
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    int m_PriorityClass = kNormalPriority;
    const char* m_Name = nullptr;
    int m_Priority = 0;
};
