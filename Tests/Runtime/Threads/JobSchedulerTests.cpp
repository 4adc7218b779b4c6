/*
 * Checks a scheduler whose callers queue jobs into numbered groups and then wait for the group.
 * Jobs are plain routines with a void pointer, through which small structs record how often, where
 * and in what order they ran. Timing is controlled with semaphores, not sleeps: a Gate keeps a
 * worker inside a job while the test fills the queue or does the waiting. Job data lives on the
 * test's stack, so a group that uses it must be waited for before the data goes away.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Threads/JobScheduler.h"

using testing::ElementsAreArray;
using testing::HasSubstr;

namespace
{
// Keeps a worker inside a job until the test lets it go.
struct Gate
{
    // Signalled from inside the job, so the test knows a worker is occupied; release is the test's
    // answer.
    Semaphore entered;
    Semaphore release;
};

void* HoldWorker(void* data)
{
    Gate* gate = static_cast<Gate*>(data);
    gate->entered.Signal();
    gate->release.WaitForSignal();
    return nullptr;
}

struct OrderLog
{
    std::atomic<int> count{0};
    int tags[64] = {};
    Semaphore jobDone;
};

struct TaggedJob
{
    OrderLog* log;
    int tag;
};

void* RecordTag(void* data)
{
    TaggedJob* job = static_cast<TaggedJob*>(data);
    // fetch_add claims a slot for this job alone, so concurrent jobs never write the same entry.
    // One log has room for 64 jobs.
    job->log->tags[job->log->count.fetch_add(1)] = job->tag;
    // Signalled after the tag is written, so whoever has taken one signal per job can read all the
    // tags.
    job->log->jobDone.Signal();
    return nullptr;
}

struct CountedJob
{
    std::atomic<int> runs{0};
    // Not atomic, so it may be read only after the job has run inline or its group has been waited
    // for.
    pthread_t ranOn{};
};

// Returns its own data pointer, so a test can tell from the stored result which job produced it.
void* CountRun(void* data)
{
    CountedJob* job = static_cast<CountedJob*>(data);
    job->runs.fetch_add(1, std::memory_order_relaxed);
    job->ranOn = pthread_self();
    return job;
}

// The order in which the single worker runs four jobs queued alternately in
// two groups (tags 10.. in the first, 20.. in the second), queued while the
// worker is held in a third group's job so it sees them all at once.
std::vector<int> SingleWorkerOrder(int16_t firstPriority, int16_t secondPriority)
{
    // Declared first and so destroyed last: gate, log and jobs go away while the worker still
    // exists, which is why the groups are waited for before the return.
    JobScheduler scheduler(1);
    Gate gate;
    const int held = scheduler.OpenJobGroup(0);
    scheduler.QueueJob(held, HoldWorker, &gate, nullptr);
    gate.entered.WaitForSignal();

    const int first = scheduler.OpenJobGroup(firstPriority);
    const int second = scheduler.OpenJobGroup(secondPriority);
    OrderLog log;
    TaggedJob jobs[8];
    for (int i = 0; i < 4; ++i)
    {
        jobs[2 * i] = {&log, 10 + i};
        jobs[2 * i + 1] = {&log, 20 + i};
        scheduler.QueueJob(first, RecordTag, &jobs[2 * i], nullptr);
        scheduler.QueueJob(second, RecordTag, &jobs[2 * i + 1], nullptr);
    }
    gate.release.Signal();
    // Wait on the jobs themselves, not the groups: a waiting caller would
    // run its group's jobs and change the order.
    for (int i = 0; i < 8; ++i)
        log.jobDone.WaitForSignal();
    // All eight jobs have signalled by now, so these waits cannot change the order. They free the
    // groups and make sure the worker has left the held job.
    scheduler.WaitForGroup(first);
    scheduler.WaitForGroup(second);
    scheduler.WaitForGroup(held);
    return std::vector<int>(log.tags, log.tags + log.count.load());
}
} // namespace

TEST(JobSchedulerTest, WorkerTakesHigherPriorityGroupFirst)
{
    // Priority 2 goes before 1, so the second group runs completely first although each of its
    // jobs was queued after one of the first group's.
    const int expected[] = {20, 21, 22, 23, 10, 11, 12, 13};
    EXPECT_THAT(SingleWorkerOrder(1, 2), ElementsAreArray(expected));
}

TEST(JobSchedulerTest, WorkerTakesEqualPriorityGroupsByJobNumber)
{
    // With equal priorities the jobs run in the order they were queued, alternating between the
    // groups. The second run, at priority 2, shows that the level itself does not matter.
    const int expected[] = {10, 20, 11, 21, 12, 22, 13, 23};
    EXPECT_THAT(SingleWorkerOrder(1, 1), ElementsAreArray(expected));
    EXPECT_THAT(SingleWorkerOrder(2, 2), ElementsAreArray(expected));
}

TEST(JobSchedulerTest, WithoutWorkersJobsRunAtOnceAndWaitingOnlyFreesTheGroup)
{
    JobScheduler scheduler(0);
    EXPECT_EQ(scheduler.GetWorkerCount(), 0);
    const int group = scheduler.OpenJobGroup(1);
    ASSERT_EQ(group, 0);

    // The capture also covers the two invalid group numbers below, which must print nothing.
    testing::internal::CaptureStdout();
    CountedJob job;
    void* result = nullptr;
    EXPECT_TRUE(scheduler.QueueJob(group, CountRun, &job, &result));
    // Checked without any wait: the job ran inside QueueJob, on the calling thread.
    EXPECT_EQ(job.runs.load(), 1);
    EXPECT_EQ(result, &job);
    EXPECT_TRUE(pthread_equal(job.ranOn, pthread_self()));
    // No group is looked at: even invalid ones run the job.
    EXPECT_TRUE(scheduler.QueueJob(JobScheduler::kMaxJobGroups, CountRun, &job, nullptr));
    EXPECT_TRUE(scheduler.QueueJob(-1, CountRun, &job, nullptr));
    EXPECT_EQ(job.runs.load(), 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Group 0 is still taken, so the remaining numbers are handed out in turn. The wait then frees
    // 0 alone, and the next open gets it back.
    for (int expected = 1; expected < JobScheduler::kMaxJobGroups; ++expected)
        EXPECT_EQ(scheduler.OpenJobGroup(0), expected);
    scheduler.WaitForGroup(group);
    EXPECT_EQ(job.runs.load(), 3);
    EXPECT_EQ(scheduler.OpenJobGroup(0), group);
}

TEST(JobSchedulerTest, FifthGroupIsRefusedUntilOneIsWaitedFor)
{
    // The limit on groups holds without workers too, although jobs then ignore their group.
    for (int workers : {0, 2})
    {
        JobScheduler scheduler(workers);
        for (int expected = 0; expected < JobScheduler::kMaxJobGroups; ++expected)
            EXPECT_EQ(scheduler.OpenJobGroup(int16_t(expected)), expected);

        testing::internal::CaptureStdout();
        EXPECT_EQ(scheduler.OpenJobGroup(5), -1);
        EXPECT_THAT(testing::internal::GetCapturedStdout(),
                    HasSubstr("JobScheduler: too many job groups\n \n(Filename: Runtime/Threads/JobScheduler Line:"));

        // Frees a number in the middle, and the next open has to return exactly that one.
        scheduler.WaitForGroup(2);
        EXPECT_EQ(scheduler.OpenJobGroup(1), 2);
    }
}

TEST(JobSchedulerTest, InvalidGroupsAreRefusedWithAMessage)
{
    JobScheduler scheduler(1);
    CountedJob job;
    // The first number past the range, and the -1 that a refused OpenJobGroup returns.
    for (int group : {JobScheduler::kMaxJobGroups, -1})
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(scheduler.QueueJob(group, CountRun, &job, nullptr));
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Invalid job group ID\n"));

        testing::internal::CaptureStdout();
        scheduler.WaitForGroup(group);
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Invalid job group ID\n"));
    }
    EXPECT_EQ(job.runs.load(), 0);

    // Without workers QueueJob accepts any group number, but WaitForGroup still checks it.
    JobScheduler inlineScheduler(0);
    testing::internal::CaptureStdout();
    inlineScheduler.WaitForGroup(-1);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Invalid job group ID\n"));
}

namespace
{
void* CountAndReturnCounter(void* data)
{
    std::atomic<int>* counter = static_cast<std::atomic<int>*>(data);
    counter->fetch_add(1, std::memory_order_relaxed);
    return data;
}
} // namespace

TEST(JobSchedulerTest, EveryJobRunsOnceAndItsResultIsVisibleAfterTheWait)
{
    constexpr int kJobs = 600;
    JobScheduler scheduler(3);
    // Sized once, since atomics can be neither copied nor moved. The addresses stay fixed and
    // serve as job data and as expected results.
    std::vector<std::atomic<int>> runs(kJobs);
    std::vector<void*> results(kJobs);
    // Later rounds reuse the groups that earlier waits freed, so anything left over in a group
    // would show as a wrong count or result.
    for (int round = 0; round < 20; ++round)
    {
        for (int i = 0; i < kJobs; ++i)
        {
            runs[i].store(0, std::memory_order_relaxed);
            results[i] = nullptr;
        }
        const int groups[] = {scheduler.OpenJobGroup(1), scheduler.OpenJobGroup(2)};
        for (int i = 0; i < kJobs; ++i)
            ASSERT_TRUE(scheduler.QueueJob(groups[i % 2], CountAndReturnCounter, &runs[i], &results[i]));
        // Even rounds wait for the priority 1 group first, odd rounds for the priority 2 group.
        scheduler.WaitForGroup(groups[round % 2]);
        scheduler.WaitForGroup(groups[1 - round % 2]);
        // Bad jobs are counted, so a failure prints one line instead of up to 600. Relaxed loads
        // and plain results are enough only because the waits order the jobs' writes before these
        // reads.
        int wrong = 0;
        for (int i = 0; i < kJobs; ++i)
            wrong += runs[i].load(std::memory_order_relaxed) != 1 || results[i] != &runs[i];
        ASSERT_EQ(wrong, 0) << "round " << round;
    }
}

TEST(JobSchedulerTest, WaiterRunsItsGroupWhileEveryWorkerIsBusy)
{
    constexpr int kWorkers = 2;
    JobScheduler scheduler(kWorkers);
    Gate gates[kWorkers];
    const int held = scheduler.OpenJobGroup(2);
    for (Gate& gate : gates)
        scheduler.QueueJob(held, HoldWorker, &gate, nullptr);
    // A worker runs one job at a time: two entered means both are held.
    for (Gate& gate : gates)
        gate.entered.WaitForSignal();

    const int group = scheduler.OpenJobGroup(1);
    CountedJob jobs[50];
    void* results[50] = {};
    for (int i = 0; i < 50; ++i)
        scheduler.QueueJob(group, CountRun, &jobs[i], &results[i]);
    // Both workers are held, so the jobs can run only on this thread, inside the wait. If waiting
    // did not run them, the test would hang here.
    scheduler.WaitForGroup(group);
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(jobs[i].runs.load(), 1);
        EXPECT_TRUE(pthread_equal(jobs[i].ranOn, pthread_self()));
        EXPECT_EQ(results[i], &jobs[i]);
    }

    // The gates are on this stack, so the workers must be let go and waited for before the test
    // returns.
    for (Gate& gate : gates)
        gate.release.Signal();
    scheduler.WaitForGroup(held);
}

TEST(JobSchedulerTest, EngineSchedulerHasAWorkerPerCpuButOne)
{
    ASSERT_EQ(GetJobScheduler(), nullptr);
    CreateJobScheduler();
    JobScheduler* scheduler = GetJobScheduler();
    ASSERT_NE(scheduler, nullptr);
    // On a single processor this is zero workers; the jobs then run inside QueueJob and the counts
    // below still hold.
    EXPECT_EQ(scheduler->GetWorkerCount(), GetProcessorCount() - 1);

    const int group = scheduler->OpenJobGroup(1);
    CountedJob jobs[32];
    for (CountedJob& job : jobs)
        scheduler->QueueJob(group, CountRun, &job, nullptr);
    scheduler->WaitForGroup(group);
    for (CountedJob& job : jobs)
        EXPECT_EQ(job.runs.load(), 1);

    DestroyJobScheduler();
    EXPECT_EQ(GetJobScheduler(), nullptr);
}
