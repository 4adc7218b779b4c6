// Per-job cost of the scheduler: N tiny jobs queued in one group and waited
// for, against calling them directly and against one std::async per job.

#include <benchmark/benchmark.h>

#include <future>
#include <vector>

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// Each job gets its own int, so the increment needs no lock. The returned pointer is what ends up
// in the result slot or the future.
void* TinyJob(void* data)
{
    int* value = static_cast<int*>(data);
    *value += 1;
    return value;
}

void BM_DirectCall(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    std::vector<int> values(jobs);
    std::vector<void*> results(jobs);
    JobFunction function = TinyJob;
    // Hides the pointer's value from the compiler, so TinyJob is not inlined and the baseline
    // stays an indirect call.
    benchmark::DoNotOptimize(function);
    for (auto _ : state)
    {
        for (int i = 0; i < jobs; ++i)
            results[i] = function(&values[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}

void BM_StdAsync(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    std::vector<int> values(jobs);
    std::vector<std::future<void*>> futures(jobs);
    for (auto _ : state)
    {
        // The launch policy is named because the default one may defer the job until get() and run
        // it on the calling thread.
        for (int i = 0; i < jobs; ++i)
            futures[i] = std::async(std::launch::async, TinyJob, &values[i]);
        for (std::future<void*>& future : futures)
            benchmark::DoNotOptimize(future.get());
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}

// range(1): worker count; -1 = one per CPU but the caller's.
void BM_JobScheduler(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    // On a machine with 8 CPUs, -1 gives 7 workers.
    const int workers = state.range(1) < 0 ? GetProcessorCount() - 1 : static_cast<int>(state.range(1));
    // Made once outside the loop, so starting the workers is not timed.
    JobScheduler scheduler(workers);
    std::vector<int> values(jobs);
    std::vector<void*> results(jobs);
    for (auto _ : state)
    {
        const int group = scheduler.OpenJobGroup(1);
        for (int i = 0; i < jobs; ++i)
            scheduler.QueueJob(group, TinyJob, &values[i], &results[i]);
        scheduler.WaitForGroup(group);
        benchmark::ClobberMemory();
    }
    state.counters["workers"] = workers;
    state.SetItemsProcessed(state.iterations() * jobs);
}
} // namespace

BENCHMARK(BM_DirectCall)->Arg(64)->Arg(1024);
// Wall time, because the jobs run on other threads and the calling thread's CPU time would miss
// them.
BENCHMARK(BM_StdAsync)->Arg(64)->Arg(1024)->UseRealTime();
// Gives four runs: 64 and 1024 jobs, each with 0 workers and with -1.
BENCHMARK(BM_JobScheduler)->ArgsProduct({{64, 1024}, {0, -1}})->UseRealTime();
