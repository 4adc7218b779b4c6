// A scene start of 1,000 layout variants against 1,000 hand-written scripts
// making the same engine calls:
//
//  - BM_DeviceVariantSceneStart: the frame that starts 1,000 DeviceVariants,
//    each with a scale, an aspect scale and an aspect position, on a device
//    of another engine player (class 12), so every entry applies.
//  - BM_HandWrittenVariantStart: the same frame over 1,000 script
//    components whose Start makes the same engine calls by hand.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
constexpr int kVariants = 1000;
// The frame of the scene start is 20 ms of the clock.
constexpr double kStartFrame = 0.02;

struct GameBench
{
    BenchClass bench{"GameBench"};
    bool ready = false;
};

GameBench& Bench()
{
    static GameBench bench = [] {
        GameBench b;
        if (!StartScriptingBenchmarkHost())
            return b;
        StartBenchmarkClock(1.0f);
        AddGameScripts({"DeviceVariant"});
        AddBenchScripts({"HandWrittenVariant"});
        InitScreenManager();
        GetScreenManager().SetCurrentResolutionFields(1136, 640);
        b.ready = static_cast<bool>(b.bench);
        return b;
    }();
    return bench;
}

void RunSceneStarts(benchmark::State& state, bool handWritten)
{
    GameBench& bench = Bench();
    if (!BenchReady(state, bench.ready, "the game's assembly could not be loaded"))
        return;
    // The program's other benchmarks set screens of their own (the round's
    // is portrait, whose aspect no variant here names), and ask the device's
    // class of them; the device is posed for the run and given up after it.
    BeginBenchmarkRun(1.0f);
    GetScreenManager().SetCurrentResolutionFields(1136, 640);
    SetReportedPlatform(5);
    MonoBoolean posed = true;
    bench.bench.Call("Pose", {&posed});
    MonoBoolean twin = handWritten;
    int count = kVariants;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.bench.Call("Build", {&count, &twin});
        state.ResumeTiming();
        StepBenchmarkFrame(kStartFrame, kWithEndOfFrame);
        state.PauseTiming();
        const std::string text = ScriptString(bench.bench.Call("Check"), "no check");
        bench.bench.Call("DestroyAll");
        ProcessQueuedMainThreadReleases();
        // The timer may not be resumed once the run is failed.
        if (!text.empty())
        {
            state.SkipWithError(text.c_str());
            break;
        }
        state.ResumeTiming();
    }
    posed = false;
    bench.bench.Call("Pose", {&posed});
    SetReportedPlatform(kReportedPlatformIPhonePlayer);
    state.SetItemsProcessed(state.iterations() * kVariants);
}

void BM_DeviceVariantSceneStart(benchmark::State& state)
{
    RunSceneStarts(state, false);
}
BENCHMARK(BM_DeviceVariantSceneStart)->Unit(benchmark::kMillisecond);

void BM_HandWrittenVariantStart(benchmark::State& state)
{
    RunSceneStarts(state, true);
}
BENCHMARK(BM_HandWrittenVariantStart)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
