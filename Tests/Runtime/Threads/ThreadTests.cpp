/*
 * Checks the thread wrapper from both sides: the creating thread questions the Thread object,
 * while an entry routine on the started thread writes down what it sees there through its void
 * pointer. Plain records are read only after Join, and semaphores are used where the thread has to
 * answer while it runs. Tests about messages capture stdout around the calls in question. The
 * main-thread record is shared by the whole process, so the test that moves it puts it back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <string>
#include <thread>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

using testing::HasSubstr;

namespace
{
void* ReturnAtOnce(void*)
{
    return nullptr;
}

// The bytes of the calling thread's own temporary allocator; 0 when its
// temporary labels fall back to the default allocator.
size_t OwnTemporaryReserve()
{
    // The temporary label resolves for the calling thread, so this has to run on the thread being
    // asked about.
    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* temporary = manager.GetAllocator(kMemDefaultTemp);
    return temporary == manager.GetAllocator(kMemDefault) ? 0 : temporary->GetReservedSizeTotal();
}

// All bits set marks that no probe has reported, so a missing report cannot pass for a reserve of
// 0.
std::atomic<size_t> g_ReserveAtThreadExit{~size_t(0)};

// Destroyed when the thread exits, after the entry routine has returned.
struct ThreadExitProbe
{
    bool armed = false;
    ~ThreadExitProbe()
    {
        if (armed)
            g_ReserveAtThreadExit = OwnTemporaryReserve();
    }
};
thread_local ThreadExitProbe t_ExitProbe;

struct ReserveRecord
{
    size_t duringEntry = 0;
};

void* RecordTemporaryReserve(void* data)
{
    // Touching the thread-local makes this thread construct its own probe, whose destructor then
    // runs at thread exit. Threads that never arm one report nothing.
    t_ExitProbe.armed = true;
    static_cast<ReserveRecord*>(data)->duringEntry = OwnTemporaryReserve();
    return nullptr;
}

// Runs on the started thread until told to stop, reporting its own
// scheduling priority on request.
struct PriorityServer
{
    enum Command
    {
        kReport,
        kMoveTo,
        kStop,
    };
    Semaphore asked;
    Semaphore answered;
    Command command = kReport;
    int argument = 0;
    int answer = 0;

    // The plain fields are handed over by the semaphores: asked orders the command before the
    // server reads it, and answered orders the answer before it is returned. Only one thread may
    // ask at a time.
    int Ask(Command c, int value = 0)
    {
        command = c;
        argument = value;
        asked.Signal();
        answered.WaitForSignal();
        return answer;
    }

    static void* Serve(void* data)
    {
        PriorityServer* server = static_cast<PriorityServer*>(data);
        for (;;)
        {
            server->asked.WaitForSignal();
            int policy = 0;
            sched_param param{};
            if (server->command == kMoveTo)
            {
                // Read first because setting needs the policy as well; only the priority is
                // changed.
                pthread_getschedparam(pthread_self(), &policy, &param);
                param.sched_priority = server->argument;
                pthread_setschedparam(pthread_self(), policy, &param);
            }
            // Runs for each command, so kMoveTo and kStop also answer with the priority the thread
            // really has.
            pthread_getschedparam(pthread_self(), &policy, &param);
            server->answer = param.sched_priority;
            // Copied before the answer is signalled, because from then on the asking thread may
            // write the next command.
            const bool stop = server->command == kStop;
            server->answered.Signal();
            if (stop)
                return nullptr;
        }
    }
};
} // namespace

TEST(ThreadTest, PriorityForClassFollowsTheClassRule)
{
    struct Case
    {
        int priorityClass, minimum, maximum, defaultPriority, expected;
    };
    // Class 1 lies halfway between minimum and default, with the division rounding toward zero: (1
    // + 50) / 2 = 25 and (-20 + -5) / 2 = -12. Class 2 gives the default and 4 the maximum; the
    // others here, 0, 3, 5 and -1, give the minimum.
    const Case cases[] = {
        {0, 1, 99, 50, 1},    {1, 1, 99, 50, 25},   {2, 1, 99, 50, 50},    {3, 1, 99, 50, 1},
        {4, 1, 99, 50, 99},   {5, 1, 99, 50, 1},    {-1, 1, 99, 50, 1},    {1, 1, 99, 2, 1},
        {1, 0, 0, 0, 0},      {2, 0, 0, 0, 0},      {4, 0, 0, 0, 0},       {1, -20, 19, -5, -12},
        {1, -20, 19, 0, -10}, {4, -20, 19, -5, 19}, {0, -20, 19, -5, -20},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Thread::PriorityForClass(c.priorityClass, c.minimum, c.maximum, c.defaultPriority), c.expected)
            << "class " << c.priorityClass << " in (" << c.minimum << ", " << c.maximum << ", "
            << c.defaultPriority << ")";
    }
}

// Where the process may use a real-time policy, the started thread inherits
// priority 40 of it and the class rule moves it for real; elsewhere the
// policy's single priority makes every class land on the same value.
TEST(ThreadTest, PriorityClassIsAppliedAtStartAndOnChange)
{
    testing::internal::CaptureStdout();
    // A separate host thread takes the real-time policy, so the thread running the tests keeps its
    // own.
    std::thread host([] {
        sched_param realTime{};
        realTime.sched_priority = 40;
        // Fails where the process lacks the right to it, and the host then stays on its ordinary
        // policy.
        const bool isRealTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime) == 0;
        int policy = 0;
        sched_param param{};
        pthread_getschedparam(pthread_self(), &policy, &param);
        const int minimum = sched_get_priority_min(policy);
        const int maximum = sched_get_priority_max(policy);

        PriorityServer server;
        Thread thread;
        // Set before Start, so the class is only stored now and takes effect when the thread
        // starts.
        thread.ChangePriority(Thread::kBelowNormalPriority);
        EXPECT_EQ(thread.GetPriorityClass(), Thread::kBelowNormalPriority);
        thread.Start(PriorityServer::Serve, &server);
        const int defaultPriority = thread.GetDefaultPriority();
        EXPECT_EQ(defaultPriority, param.sched_priority);
        const int belowNormal = Thread::PriorityForClass(1, minimum, maximum, defaultPriority);
        if (isRealTime)
        {
            // On Linux the lowest SCHED_FIFO priority is 1, so the class gives (1 + 40) / 2 = 20.
            EXPECT_EQ(belowNormal, 20);
        }
        EXPECT_EQ(thread.GetPriority(), belowNormal);
        EXPECT_EQ(server.Ask(PriorityServer::kReport), belowNormal);

        thread.ChangePriority(3);
        EXPECT_EQ(thread.GetPriority(), minimum);
        EXPECT_EQ(server.Ask(PriorityServer::kReport), minimum);

        // The same class again must not touch the thread: a priority the
        // thread gave itself survives.
        const int ownChoice = isRealTime ? 30 : minimum;
        EXPECT_EQ(server.Ask(PriorityServer::kMoveTo, ownChoice), ownChoice);
        thread.ChangePriority(3);
        // The object answers with the priority it last applied, while the server reports the real
        // one.
        EXPECT_EQ(thread.GetPriority(), minimum);
        EXPECT_EQ(server.Ask(PriorityServer::kReport), ownChoice);

        thread.ChangePriority(Thread::kHighPriority);
        EXPECT_EQ(server.Ask(PriorityServer::kReport), maximum);
        thread.ChangePriority(Thread::kNormalPriority);
        // The stop command still reports, so this last answer checks the return to the default.
        EXPECT_EQ(server.Ask(PriorityServer::kStop), defaultPriority);
        thread.Join(false);
    });
    host.join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ThreadTest, ChangePriorityOnAThreadThatIsNotRunningOnlyStoresTheClass)
{
    Thread thread;
    thread.ChangePriority(Thread::kHighPriority);
    EXPECT_EQ(thread.GetPriorityClass(), Thread::kHighPriority);
    // There is no thread to move yet, so the priority keeps its initial 0.
    EXPECT_EQ(thread.GetPriority(), 0);
    EXPECT_FALSE(thread.IsRunning());
}

namespace
{
struct QuitWatcher
{
    Thread* thread;
    Semaphore started;
};

void* RunUntilQuitRequested(void* data)
{
    QuitWatcher* watcher = static_cast<QuitWatcher*>(data);
    watcher->started.Signal();
    // Ends only on a quit request, so Join(false) on this thread would wait forever.
    while (!watcher->thread->IsQuitRequested())
        sched_yield();
    return nullptr;
}
} // namespace

TEST(ThreadTest, JoinWithQuitRequestEndsTheThreadAndASecondJoinIsSilent)
{
    Thread thread;
    QuitWatcher watcher{&thread, {}};
    thread.Start(RunUntilQuitRequested, &watcher);
    // Waits until the routine is running, so the two checks below look at a live thread.
    watcher.started.WaitForSignal();
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitRequested());

    testing::internal::CaptureStdout();
    thread.Join(true);
    EXPECT_FALSE(thread.IsRunning());
    // With the thread already joined, both kinds of Join have to return at once and print nothing.
    thread.Join(true);
    thread.Join(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ThreadTest, StartedThreadHasItsOwnTemporaryAllocatorAndGivesItUp)
{
    const size_t mainThreadReserve = OwnTemporaryReserve();
    // Reset here so that a value from an earlier run of this test cannot count.
    g_ReserveAtThreadExit = ~size_t(0);
    ReserveRecord record;
    Thread thread;
    thread.Start(RecordTemporaryReserve, &record);
    thread.Join(false);
    EXPECT_EQ(record.duringEntry, MemoryManager::kWorkerThreadTempSize);
    // The probe runs after the entry routine has returned and already finds 0, so the allocator is
    // given up before the thread-locals are destroyed.
    EXPECT_EQ(g_ReserveAtThreadExit.load(), 0u);
    EXPECT_EQ(OwnTemporaryReserve(), mainThreadReserve);
}

namespace
{
void* RecordStackSize(void* data)
{
    pthread_attr_t attributes;
    // Stays 0 when the attributes cannot be read, which makes the test fail instead of comparing
    // an undefined value.
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0)
    {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    *static_cast<size_t*>(data) = size;
    return nullptr;
}
} // namespace

TEST(ThreadTest, StartUsesTheGivenStackSize)
{
    constexpr int kLoaderStack = 524288;
    size_t size = 0;
    Thread thread;
    thread.Start(RecordStackSize, &size, kLoaderStack);
    thread.Join(false);
    EXPECT_GE(size, size_t(kLoaderStack));
    // The system may round the size up, so a range is checked. The upper bound of 1048576 catches
    // a thread that got a larger default stack instead.
    EXPECT_LT(size, size_t(2 * kLoaderStack));
}

TEST(ThreadTest, DestroyingAThreadThatWasNeverJoinedLogs)
{
    // The outputs are collected first and checked at the end, because gtest prints failures to
    // stdout, where a running capture would swallow them.
    std::string neverStarted;
    std::string joined;
    std::string notJoined;
    {
        testing::internal::CaptureStdout();
        {
            Thread thread;
        }
        neverStarted = testing::internal::GetCapturedStdout();
    }
    {
        // On the heap, so that the destructor runs exactly between the start and the end of the
        // capture.
        Thread* thread = new Thread;
        thread->Start(ReturnAtOnce, nullptr);
        thread->Join(false);
        testing::internal::CaptureStdout();
        delete thread;
        joined = testing::internal::GetCapturedStdout();
    }
    {
        Thread* thread = new Thread;
        thread->Start(ReturnAtOnce, nullptr);
        // Once running is cleared the started thread no longer touches the
        // object, so destroying it now is safe.
        while (thread->IsRunning())
            sched_yield();
        testing::internal::CaptureStdout();
        delete thread;
        notJoined = testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(neverStarted, "");
    EXPECT_EQ(joined, "");
    EXPECT_THAT(notJoined, HasSubstr("***Thread was not cleaned up!***\n \n(Filename: Runtime/Threads/Thread Line:"));
}

namespace
{
struct IdentityRecord
{
    pthread_t mainHandle;
    // These start as the opposite of what is expected, so a routine that never ran fails the test.
    bool seesMainAsCurrent = true;
    bool isMainThread = true;
    bool isMainAfterRecording = false;
};

void* RecordIdentity(void* data)
{
    IdentityRecord* record = static_cast<IdentityRecord*>(data);
    record->seesMainAsCurrent = Thread::IsCurrentThread(record->mainHandle);
    record->isMainThread = Thread::CurrentThreadIsMainThread();
    // Makes the started thread the recorded main thread for the whole process, until the test
    // records its own again.
    Thread::RecordMainThread();
    record->isMainAfterRecording = CurrentThreadIsMainThread();
    return nullptr;
}
} // namespace

TEST(ThreadTest, MainThreadIdentityIsTheLogsRecord)
{
    IdentityRecord record{Thread::CurrentThreadHandle()};
    EXPECT_TRUE(Thread::IsCurrentThread(record.mainHandle));
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());

    Thread thread;
    thread.Start(RecordIdentity, &record);
    thread.Join(false);
    EXPECT_FALSE(record.seesMainAsCurrent);
    EXPECT_FALSE(record.isMainThread);
    // Recorded through the thread library, seen by the log.
    EXPECT_TRUE(record.isMainAfterRecording);
    // The record still names the started thread, so the real main thread is not recognised now.
    EXPECT_FALSE(CurrentThreadIsMainThread());

    // Puts the record back, since later tests in this process depend on it.
    Thread::RecordMainThread();
    EXPECT_TRUE(CurrentThreadIsMainThread());
}
