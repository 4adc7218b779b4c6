// A thousand trigger entries into the first set's catch relays, each passing
// the entering object up through three parents to the one that counts it,
// against hand-written relays that call the same parents' methods through
// delegates found once:
//
//  - BM_CatchTriggerEntries: 1,000 CatchTriggers entered once each; each
//    sends its catch upwards by name and starts its re-arm step.
//  - BM_HandWrittenCatchEntries: 1,000 hand-written relays entered once
//    each; each calls its cached delegates and starts the same wait.
//
// Each run first switches its relays on again, or makes them again when
// another benchmark's level load took them. Between iterations (untimed) every relay is armed again and its pending
// re-arm dropped; after the runs the dropped steps' handles are collected and
// released, so that none is left for the finalizer to release while the
// program exits.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
struct TargetBench
{
    MonoMethod* enter = nullptr;
    MonoMethod* rearm = nullptr;
    MonoMethod* caught = nullptr;
    MonoMethod* settle = nullptr;
    MonoMethod* run = nullptr;
    bool ready = false;
};

TargetBench& Bench()
{
    static TargetBench bench = [] {
        TargetBench b;
        if (!StartScriptingBenchmarkHost())
            return b;
        GetTimeManager().SetTimeScale(kPlaySpeed);
        if (!AddGameScripts({"CatchTrigger"}))
            return b;
        AddBenchScripts({"CatchCounter", "HandCatchTrigger"});
        const BenchClass klass("TargetBench");
        if (!klass.Call("Make"))
            return b;
        b.enter = klass.Method("Enter", 1);
        b.rearm = klass.Method("Rearm", 1);
        b.caught = klass.Method("Caught", 0);
        b.settle = klass.Method("Settle", 0);
        b.run = klass.Method("Run", 0);
        b.ready = b.enter && b.rearm && b.caught && b.settle && b.run;
        return b;
    }();
    return bench;
}

void RunEntries(benchmark::State& state, bool game)
{
    TargetBench& bench = Bench();
    if (!BenchReady(state, bench.ready, "the relays could not be made"))
        return;
    BeginBenchmarkRun(kPlaySpeed);
    InvokeBenchmarkMethod(bench.run);
    MonoBoolean side = game;
    void* arguments[] = {&side};
    InvokeBenchmarkMethod(bench.enter, arguments);
    InvokeBenchmarkMethod(bench.rearm, arguments);
    for (auto _ : state)
    {
        InvokeBenchmarkMethod(bench.enter, arguments);
        state.PauseTiming();
        InvokeBenchmarkMethod(bench.rearm, arguments);
        state.ResumeTiming();
    }
    InvokeBenchmarkMethod(bench.settle);
    ProcessQueuedMainThreadReleases();
    MonoObject* caught = InvokeBenchmarkMethod(bench.caught);
    state.SetLabel(caught ? "caught " + ScriptString(caught, "") : "?");
}

void BM_CatchTriggerEntries(benchmark::State& state)
{
    RunEntries(state, true);
}
BENCHMARK(BM_CatchTriggerEntries)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenCatchEntries(benchmark::State& state)
{
    RunEntries(state, false);
}
BENCHMARK(BM_HandWrittenCatchEntries)->Unit(benchmark::kMicrosecond);
} // namespace
