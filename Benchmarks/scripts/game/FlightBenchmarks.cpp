// A frame of the third kind's flights against a hand-written one:
//
//  - BM_FlightFrame: twenty targets flying their named paths as the game
//    launches them (a path tween each, whose every step sends the target's
//    flight update by name with its table, which places the shadow).
//  - BM_HandWrittenFlightFrame: twenty behaviours moving objects along the
//    same splines by hand (Tween.SamplePath) and placing their shadows by a
//    direct call.
//
// Each side runs alone, everything else the program holds switched off.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr double kRealFrame = 1.0 / 30.0;

double s_Clock = 0.0;
double ReadClock()
{
    return s_Clock;
}

struct FlightBench
{
    MonoMethod* run = nullptr;
    MonoMethod* positions = nullptr;
    bool ready = false;
};

MonoImage* ImageHolding(const char* className)
{
    for (int index = MonoManager::kFirstGameAssembly; index < MonoManager::kFirstGameAssembly + 8; ++index)
    {
        MonoImage* candidate = GetMonoManager().GetAssemblyImage(index);
        if (candidate && mono_class_from_name(candidate, "", className))
            return candidate;
    }
    return nullptr;
}

FlightBench& Bench()
{
    static FlightBench bench = [] {
        FlightBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        GetTimeManager().SetTimeSource(&ReadClock);
        GetTimeManager().ResetTime();
        GetTimeManager().SetTimeScale(2.0f);
        MonoImage* kits = ImageHolding("Tween");
        MonoImage* game = ImageHolding("FlyingTarget");
        if (!kits || !game)
            return b;
        CreateScriptForClass(mono_class_from_name(kits, "", "Tween"));
        CreateScriptForClass(mono_class_from_name(game, "", "TweenPath"));
        for (const char* name : {"BenchFlyingTarget", "HandFlight"})
            CreateScriptForClass(mono_class_from_name(image, "GameBenchmarks", name));
        MonoClass* klass = mono_class_from_name(image, "GameBenchmarks", "FlightBench");
        MonoMethod* make = klass ? mono_class_get_method_from_name(klass, "MakeFlights", 1) : nullptr;
        int unused = 0;
        void* arguments[] = {&unused};
        auto* made = make ? reinterpret_cast<MonoArray*>(InvokeBenchmarkMethod(make, arguments)) : nullptr;
        if (!made)
            return b;
        b.run = mono_class_get_method_from_name(klass, "Run", 1);
        b.positions = mono_class_get_method_from_name(klass, "Positions", 1);
        b.ready = b.run && b.positions;
        return b;
    }();
    return bench;
}

// The script points of a player frame: time, Update, the coroutines and
// delayed calls.
void FlightFrame()
{
    s_Clock += kRealFrame;
    TimeManager& time = GetTimeManager();
    time.Update();
    RunDelayedCallsAtFrameStart();
    while (time.StepFixedTime())
    {
        GetFixedBehaviourManager().Update();
        RunDelayedCallsAfterFixedStep();
    }
    GetBehaviourManager().Update();
    RunDelayedCallsAfterUpdate();
}

void RunFlightFrames(benchmark::State& state, bool game)
{
    FlightBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the flights could not be made");
        return;
    }
    GetTimeManager().SetTimeSource(&ReadClock);
    MonoBoolean gameSide = game;
    void* side[] = {&gameSide};
    InvokeBenchmarkMethod(bench.run, side);
    for (int warm = 0; warm < 3; ++warm)
        FlightFrame();
    for (auto _ : state)
        FlightFrame();
    int unused = 0;
    void* arguments[] = {&unused};
    MonoObject* shown = InvokeBenchmarkMethod(bench.positions, arguments);
    state.SetLabel(shown ? MonoStringToCpp(reinterpret_cast<MonoString*>(shown)) : "?");
}

void BM_FlightFrame(benchmark::State& state)
{
    RunFlightFrames(state, true);
}
BENCHMARK(BM_FlightFrame)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenFlightFrame(benchmark::State& state)
{
    RunFlightFrames(state, false);
}
BENCHMARK(BM_HandWrittenFlightFrame)->Unit(benchmark::kMicrosecond);
} // namespace
