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
// Between iterations (untimed) every relay is armed again and its pending
// re-arm dropped; after the runs the dropped steps' handles are collected and
// released, so that none is left for the finalizer to release while the
// program exits.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
struct TargetBench
{
    MonoMethod* enter = nullptr;
    MonoMethod* rearm = nullptr;
    MonoMethod* caught = nullptr;
    MonoMethod* settle = nullptr;
    bool ready = false;
};

TargetBench& Bench()
{
    static TargetBench bench = [] {
        TargetBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        GetTimeManager().SetTimeScale(2.0f);
        MonoImage* gameImage = nullptr;
        for (int index = MonoManager::kFirstGameAssembly; index < MonoManager::kFirstGameAssembly + 8; ++index)
        {
            MonoImage* candidate = GetMonoManager().GetAssemblyImage(index);
            if (candidate && mono_class_from_name(candidate, "", "CatchTrigger"))
                gameImage = candidate;
        }
        if (!gameImage)
            return b;
        CreateScriptForClass(mono_class_from_name(gameImage, "", "CatchTrigger"));
        for (const char* name : {"CatchCounter", "HandCatchTrigger"})
            CreateScriptForClass(mono_class_from_name(image, "GameBenchmarks", name));
        MonoClass* klass = mono_class_from_name(image, "GameBenchmarks", "TargetBench");
        MonoMethod* make = klass ? mono_class_get_method_from_name(klass, "Make", 0) : nullptr;
        if (!make || !InvokeBenchmarkMethod(make))
            return b;
        b.enter = mono_class_get_method_from_name(klass, "Enter", 1);
        b.rearm = mono_class_get_method_from_name(klass, "Rearm", 1);
        b.caught = mono_class_get_method_from_name(klass, "Caught", 0);
        b.settle = mono_class_get_method_from_name(klass, "Settle", 0);
        b.ready = b.enter && b.rearm && b.caught && b.settle;
        return b;
    }();
    return bench;
}

void RunEntries(benchmark::State& state, bool game)
{
    TargetBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the relays could not be made");
        return;
    }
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
    state.SetLabel(caught ? "caught " + MonoStringToCpp(reinterpret_cast<MonoString*>(caught)) : "?");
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
