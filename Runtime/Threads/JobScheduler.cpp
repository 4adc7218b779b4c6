#include "Runtime/Threads/JobScheduler.h"

#include "Runtime/Logging/LogAssert.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"

namespace
{
JobScheduler* s_JobScheduler = nullptr;

// Job numbers are signed 32-bit and wrap after 2^31 jobs (hours of frames);
// comparing by difference keeps the older job first across the wrap.
bool IsEarlierJob(int a, int b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) < 0;
}
} // namespace

JobScheduler::JobScheduler(int workerCount) : m_WorkerCount(workerCount > 0 ? workerCount : 0)
{
    if (m_WorkerCount == 0)
        return;
    m_Threads = new Thread[m_WorkerCount];
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        m_Threads[i].SetName("OrvexWorker");
        m_Threads[i].Start(WorkLoop, this, 0, -1);
    }
}

JobScheduler::~JobScheduler()
{
    // Sequentially consistent: a worker woken by one of the signals below
    // sees the flag.
    m_Quit.store(true);
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Semaphore.Signal();
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Threads[i].Join(true);
    delete[] m_Threads;

    for (JobGroup& group : m_Groups)
    {
        while (!group.queuedJobs.empty())
            delete &group.queuedJobs.front();
        group.activeJobs.Clear();
    }
}

int JobScheduler::OpenJobGroup(int16_t priority)
{
    Mutex::AutoLock lock(m_Mutex);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        if (group.free)
        {
            group.priority = priority;
            group.free = false;
            return i;
        }
    }
    ErrorString("JobScheduler: too many job groups");
    return -1;
}

bool JobScheduler::QueueJob(int group, JobFunction function, void* userData, void** result)
{
    if (m_WorkerCount == 0)
    {
        void* value = function(userData);
        if (result)
            *result = value;
        return true;
    }
    if (!IsValidGroup(group))
    {
        ErrorString("Invalid job group ID");
        return false;
    }

    JobInfo* job = new JobInfo;
    job->function = function;
    job->userData = userData;
    job->result = result;
    job->group = group;
    {
        Mutex::AutoLock lock(m_Mutex);
        job->jobNumber = m_NextJobNumber;
        m_NextJobNumber = static_cast<int>(static_cast<uint32_t>(m_NextJobNumber) + 1u);
        m_Groups[group].queuedJobs.PushBack(*job);
    }
    m_Semaphore.Signal();
    return true;
}

void JobScheduler::WaitForGroup(int group)
{
    if (!IsValidGroup(group))
    {
        ErrorString("Invalid job group ID");
        return;
    }

    m_Mutex.Lock();
    JobGroup& jobGroup = m_Groups[group];
    if (m_WorkerCount > 0)
    {
        // Run what no worker has taken yet instead of waiting for a worker.
        while (!jobGroup.queuedJobs.empty())
        {
            JobInfo& job = jobGroup.queuedJobs.front();
            jobGroup.activeJobs.PushBack(job);
            m_Mutex.Unlock();
            ProcessJob(job);
            m_Mutex.Lock();
        }
        // The group's semaphore may hold signals of jobs that finished before
        // we got here; the list, not the count, says when we are done.
        while (!jobGroup.activeJobs.empty())
        {
            m_Mutex.Unlock();
            jobGroup.semaphore.WaitForSignal();
            m_Mutex.Lock();
        }
    }
    jobGroup.free = true;
    m_Mutex.Unlock();
}

JobInfo* JobScheduler::FetchNextJob()
{
    Mutex::AutoLock lock(m_Mutex);
    JobGroup* best = nullptr;
    for (int i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        if (group.queuedJobs.empty())
            continue;
        if (!best || group.priority > best->priority ||
            (group.priority == best->priority &&
             IsEarlierJob(group.queuedJobs.front().jobNumber, best->queuedJobs.front().jobNumber)))
            best = &group;
    }
    if (!best)
        return nullptr;
    JobInfo& job = best->queuedJobs.front();
    best->activeJobs.PushBack(job);
    return &job;
}

void JobScheduler::ProcessJob(JobInfo& job)
{
    // The job's fields were published under the mutex when it was queued and
    // only this thread owns it now, so they are read without the lock.
    void* value = job.function(job.userData);
    if (job.result)
    {
        // The waiter reads the slot after it sees the job leave the active
        // list under the mutex below, which orders the store before its read.
        std::atomic_thread_fence(std::memory_order_release);
        *job.result = value;
    }
    Mutex::AutoLock lock(m_Mutex);
    job.Unlink();
    m_Groups[job.group].semaphore.Signal();
    delete &job;
}

void* JobScheduler::WorkLoop(void* data)
{
    JobScheduler* scheduler = static_cast<JobScheduler*>(data);
    while (!scheduler->m_Quit.load())
    {
        if (JobInfo* job = scheduler->FetchNextJob())
            scheduler->ProcessJob(*job);
        scheduler->m_Semaphore.WaitForSignal();
    }
    return nullptr;
}

JobScheduler* GetJobScheduler()
{
    return s_JobScheduler;
}

void CreateJobScheduler()
{
    if (!s_JobScheduler)
        s_JobScheduler = new JobScheduler(GetProcessorCount() - 1);
}

void DestroyJobScheduler()
{
    delete s_JobScheduler;
    s_JobScheduler = nullptr;
}
