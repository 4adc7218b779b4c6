#pragma once
// Worker threads that run short jobs for the main thread. Jobs are queued in
// groups; the thread that waits for a group runs the group's remaining queued
// jobs itself, so a group completes even while every worker is busy.
//
// Lock order: the scheduler mutex is the innermost lock; job functions run
// without it and may take any lock of their own.

#include <atomic>
#include <cstdint>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LinkedList.h"

using JobFunction = void* (*)(void* userData);

struct JobInfo : public LinkedListElement
{
    JobFunction function = nullptr;
    void* userData = nullptr;
    // Receives the function's result when not null.
    void** result = nullptr;
    int group = 0;
    int jobNumber = 0;
};

struct JobGroup
{
    bool free = true;
    int16_t priority = 0;
    LinkedList<JobInfo> queuedJobs;
    LinkedList<JobInfo> activeJobs;
    // Signalled once per finished job of the group, for its waiter.
    Semaphore semaphore;
};

class JobScheduler
{
public:
    static constexpr int kMaxJobGroups = 4;

    // With no workers every job runs at once on the thread that queues it.
    explicit JobScheduler(int workerCount);
    // Stops and joins the workers. Jobs still queued then never run.
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // A free group, now open with that priority, or -1 when all are open.
    int OpenJobGroup(int16_t priority);
    // True when the job was queued (or, without workers, run).
    bool QueueJob(int group, JobFunction function, void* userData, void** result);
    // Returns once every job of the group has run; the group is free again.
    // Result slots of the group's jobs are written by then.
    void WaitForGroup(int group);

    int GetWorkerCount() const { return m_WorkerCount; }

private:
    static void* WorkLoop(void* data);
    // Under the mutex: the first queued job of the best group, moved to its
    // active list, or null.
    JobInfo* FetchNextJob();
    void ProcessJob(JobInfo& job);
    bool IsValidGroup(int group) const { return group >= 0 && group < m_GroupCount; }

    JobGroup m_Groups[kMaxJobGroups];
    int m_GroupCount = kMaxJobGroups;
    int m_WorkerCount;
    Thread* m_Threads = nullptr;
    int m_NextJobNumber = 0;
    std::atomic<bool> m_Quit{false};
    // Guards the groups, their lists and the job counter.
    Mutex m_Mutex;
    // One signal per queued job, for the workers.
    Semaphore m_Semaphore;
};

// The engine's scheduler: null before graphics start and after shutdown.
JobScheduler* GetJobScheduler();
// One worker per CPU but the main thread's.
void CreateJobScheduler();
void DestroyJobScheduler();
