// A catcher frame of the first set against hand-written scripts:
//
//  - BM_CatcherFrame: the game's main basket pacing (an eased tween),
//    another and the bonus basket polling their holds, the guest's marker
//    bobbing (the sprite kit's animation), the rolling and the flying
//    crosser crossing, over one frame at the play speed of 2.
//  - BM_HandWrittenCatcherFrame: hand-written behaviours making the same
//    eases and transform writes in the same frame.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/BaseClasses/GameManager.h"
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

struct CatcherBench
{
    MonoMethod* run = nullptr;
    MonoMethod* baskets = nullptr;
    bool ready = false;
};

CatcherBench& Bench()
{
    static CatcherBench bench = [] {
        CatcherBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        GetTimeManager().SetTimeSource(&ReadClock);
        GetTimeManager().ResetTime();
        GetTimeManager().SetTimeScale(2.0f);
        MonoImage* kits = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly);
        for (const char* name : {"Tween", "AnimationPump", "LumoAnimationManager"})
            CreateScriptForClass(mono_class_from_name(kits, "", name));
        for (const char* name : {"BenchBasket", "BenchBonusBasket", "BenchRoller", "BenchFlyer", "HandPacer", "HandHold",
                                 "HandMarker", "HandCrosser"})
            CreateScriptForClass(mono_class_from_name(image, "GameBenchmarks", name));
        MonoClass* klass = mono_class_from_name(image, "GameBenchmarks", "CatcherBench");
        MonoMethod* make = klass ? mono_class_get_method_from_name(klass, "MakeScene", 1) : nullptr;
        int unused = 0;
        void* arguments[] = {&unused};
        auto* made = make ? reinterpret_cast<MonoArray*>(InvokeBenchmarkMethod(make, arguments)) : nullptr;
        if (!made)
            return b;
        b.run = mono_class_get_method_from_name(klass, "Run", 1);
        b.baskets = mono_class_get_method_from_name(klass, "Baskets", 1);
        b.ready = b.run && b.baskets;
        return b;
    }();
    return bench;
}

// The script points of a player frame: time, fixed steps, Update, the
// coroutines and delayed calls.
void CatcherFrame()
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

void RunCatcherFrames(benchmark::State& state, bool game)
{
    CatcherBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the catchers could not be made");
        return;
    }
    MonoBoolean gameSide = game;
    void* side[] = {&gameSide};
    InvokeBenchmarkMethod(bench.run, side);
    for (int warm = 0; warm < 3; ++warm)
        CatcherFrame();
    for (auto _ : state)
        CatcherFrame();
    int unused = 0;
    void* arguments[] = {&unused};
    MonoObject* shown = InvokeBenchmarkMethod(bench.baskets, arguments);
    state.SetLabel(shown ? MonoStringToCpp(reinterpret_cast<MonoString*>(shown)) : "?");
}

void BM_CatcherFrame(benchmark::State& state)
{
    RunCatcherFrames(state, true);
}
BENCHMARK(BM_CatcherFrame)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenCatcherFrame(benchmark::State& state)
{
    RunCatcherFrames(state, false);
}
BENCHMARK(BM_HandWrittenCatcherFrame)->Unit(benchmark::kMicrosecond);
} // namespace
