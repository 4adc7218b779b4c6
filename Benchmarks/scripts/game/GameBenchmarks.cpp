// A scene start of 1,000 layout variants against 1,000 hand-written scripts
// making the same engine calls:
//
//  - BM_DeviceVariantSceneStart: the frame that starts 1,000 DeviceVariants,
//    each with a scale, an aspect scale and an aspect position, on a device
//    of another engine player (class 12), so every entry applies.
//  - BM_HandWrittenVariantStart: the same frame over 1,000 script
//    components whose Start makes the same engine calls by hand.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
constexpr int kVariants = 1000;

double s_Clock = 0.0;
double ReadClock()
{
    return s_Clock;
}

struct GameBench
{
    MonoClass* bench = nullptr;
    bool ready = false;
};

MonoObject* CallBench(GameBench& bench, const char* method, std::vector<void*> arguments = {})
{
    MonoMethod* found = mono_class_get_method_from_name(bench.bench, method, static_cast<int>(arguments.size()));
    return InvokeBenchmarkMethod(found, arguments.empty() ? nullptr : arguments.data());
}

GameBench& Bench()
{
    static GameBench bench = [] {
        GameBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        b.bench = mono_class_from_name(image, "GameBenchmarks", "GameBench");
        GetTimeManager().SetTimeSource(&ReadClock);
        GetTimeManager().ResetTime();
        MonoImage* game = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly + 2);
        CreateScriptForClass(mono_class_from_name(game, "", "DeviceVariant"));
        CreateScriptForClass(mono_class_from_name(image, "GameBenchmarks", "HandWrittenVariant"));
        InitScreenManager();
        GetScreenManager().SetCurrentResolutionFields(1136, 640);
        SetReportedPlatform(5);
        if (b.bench)
            CallBench(b, "Pose");
        b.ready = b.bench != nullptr;
        return b;
    }();
    return bench;
}

// The player loop's script points of one frame.
void RunFrame()
{
    s_Clock += 0.02;
    GetTimeManager().Update();
    RunDelayedCallsAtFrameStart();
    GetBehaviourManager().Update();
    RunDelayedCallsAfterUpdate();
    RunDelayedCallsAtEndOfFrame();
}

void RunSceneStarts(benchmark::State& state, bool handWritten)
{
    GameBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the game's assembly could not be loaded");
        return;
    }
    // The program's other benchmarks set screens of their own (the round's
    // is portrait, whose aspect no variant here names).
    GetScreenManager().SetCurrentResolutionFields(1136, 640);
    MonoBoolean twin = handWritten;
    int count = kVariants;
    for (auto _ : state)
    {
        state.PauseTiming();
        CallBench(bench, "Build", {&count, &twin});
        state.ResumeTiming();
        RunFrame();
        state.PauseTiming();
        MonoObject* fault = CallBench(bench, "Check");
        const std::string text = fault ? MonoStringToCpp(reinterpret_cast<MonoString*>(fault)) : "no check";
        CallBench(bench, "DestroyAll");
        ProcessQueuedMainThreadReleases();
        // The timer may not be resumed once the run is failed.
        if (!text.empty())
        {
            state.SkipWithError(text.c_str());
            break;
        }
        state.ResumeTiming();
    }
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
