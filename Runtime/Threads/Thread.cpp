#include "Runtime/Threads/Thread.h"

#include <sched.h>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"

Thread::Thread() = default;

Thread::~Thread()
{
    if (IsRunning() || HasHandle())
        ErrorString("***Thread was not cleaned up!***");
    // Nobody will join it now; let the system reclaim the thread when it ends.
    if (HasHandle())
        pthread_detach(m_Thread);
}

bool Thread::HasHandle() const
{
    return m_Thread != pthread_t{};
}

void* Thread::RunThreadWrapper(void* object)
{
    Thread* thread = static_cast<Thread*>(object);
    GetMemoryManager().ThreadInitialize(MemoryManager::kWorkerThreadTempSize);
    void* result = thread->m_EntryPoint(thread->m_UserData);
    // Past this store the owner may destroy the object: touch it no more.
    thread->m_Running.store(false, std::memory_order_release);
    GetMemoryManager().ThreadCleanup();
    return result;
}

void Thread::Start(EntryFunction entry, void* userData, int stackSize, int processorHint)
{
    m_UserData = userData;
    m_EntryPoint = entry;
    m_QuitRequested.store(false, std::memory_order_relaxed);
    m_Running.store(true, std::memory_order_relaxed);
    m_DefaultPriority = 0;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, static_cast<size_t>(stackSize));
    // pthread_create publishes the fields above to the new thread.
    const int error = pthread_create(&m_Thread, &attributes, RunThreadWrapper, this);
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        ErrorString("pthread_create(&m_Thread, &attributes, RunThreadWrapper, this)");
        m_Thread = pthread_t{};
        m_Running.store(false, std::memory_order_relaxed);
        return;
    }

    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(m_Thread, &policy, &param) == 0)
        m_DefaultPriority = param.sched_priority;
    m_Priority = m_DefaultPriority;
    m_ProcessorHint = processorHint;
    if (m_PriorityClass != kNormalPriority)
        ApplyPriorityClass();
}

void Thread::ChangePriority(int priorityClass)
{
    const bool changed = priorityClass != m_PriorityClass;
    m_PriorityClass = priorityClass;
    if (IsRunning() && changed)
        ApplyPriorityClass();
}

void Thread::ApplyPriorityClass()
{
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(m_Thread, &policy, &param) != 0)
    {
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");
        return;
    }
    m_Priority = PriorityForClass(m_PriorityClass, sched_get_priority_min(policy), sched_get_priority_max(policy),
                                  m_DefaultPriority);
    param.sched_priority = m_Priority;
    // Under SCHED_OTHER, Linux's only priority is 0, which the rule always
    // picks there and the call always accepts. A refusal therefore means a
    // real-time policy beyond what the process may use (or a thread that is
    // gone): worth a line, but the thread runs on at its old priority.
    if (pthread_setschedparam(m_Thread, policy, &param) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

int Thread::PriorityForClass(int priorityClass, int minimum, int maximum, int defaultPriority)
{
    switch (priorityClass)
    {
        case kBelowNormalPriority:
            // Integer division truncates toward zero, as the rule asks, even
            // for the negative ranges some policies use.
            return (minimum + defaultPriority) / 2;
        case kNormalPriority:
            return defaultPriority;
        case kHighPriority:
            return maximum;
        default:
            return minimum;
    }
}

void Thread::Join(bool requestQuit)
{
    if (IsRunning() && requestQuit)
        m_QuitRequested.store(true, std::memory_order_release);
    if (HasHandle())
    {
        const int error = pthread_join(m_Thread, nullptr);
        if (error != 0)
        {
            char message[64];
            std::snprintf(message, sizeof(message), "Error joining threads: %d", error);
            ErrorString(message);
        }
        m_Thread = pthread_t{};
    }
    if (IsRunning())
        ErrorString("Thread shouldn't be running anymore");
    m_Running.store(false, std::memory_order_relaxed);
}

void Thread::SleepSeconds(double seconds)
{
    const float wholeSeconds = std::floor(static_cast<float>(seconds));
    // The float can round up past the value; never ask for a negative rest.
    double rest = seconds - wholeSeconds;
    if (rest < 0.0)
        rest = 0.0;
    timespec request;
    request.tv_sec = static_cast<time_t>(wholeSeconds);
    request.tv_nsec = static_cast<long>(rest * 1000000.0) * 1000;
    nanosleep(&request, nullptr);
}

pthread_t Thread::CurrentThreadHandle()
{
    return pthread_self();
}

bool Thread::IsCurrentThread(pthread_t handle)
{
    return pthread_equal(handle, pthread_self()) != 0;
}

void Thread::RecordMainThread()
{
    ::RecordMainThread();
}

bool Thread::CurrentThreadIsMainThread()
{
    return ::CurrentThreadIsMainThread();
}
