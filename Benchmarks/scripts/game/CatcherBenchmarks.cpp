// A catcher frame of the first set against hand-written scripts:
//
//  - BM_CatcherFrame: the game's main basket pacing (an eased tween),
//    another and the bonus basket polling their holds, the guest's marker
//    bobbing (the sprite kit's animation), the rolling and the flying
//    crosser crossing, over one frame at the play speed of 2.
//  - BM_HandWrittenCatcherFrame: hand-written behaviours making the same
//    eases and transform writes in the same frame.

#include <benchmark/benchmark.h>

#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"

namespace
{
SceneSides& Bench()
{
    static SceneSides bench = [] {
        SceneSides b;
        if (!StartScriptingBenchmarkHost())
            return b;
        StartBenchmarkClock(kPlaySpeed);
        if (!AddGameScripts({"Tween", "AnimationPump", "LumoAnimationManager"}))
            return b;
        AddBenchScripts({"BenchBasket", "BenchBonusBasket", "BenchRoller", "BenchFlyer", "HandPacer", "HandHold",
                         "HandMarker", "HandCrosser"});
        const BenchClass klass("CatcherBench");
        int unused = 0;
        if (!klass.Call("MakeScene", {&unused}))
            return b;
        return SidesOf(klass, "Baskets");
    }();
    return bench;
}

void RunCatcherFrames(benchmark::State& state, bool game)
{
    SceneSides& bench = Bench();
    if (BenchReady(state, bench.ready, "the catchers could not be made"))
        MeasureSideFrames(state, bench, game, 3, [] { StepBenchmarkFrame(kBenchRealFrame, kWithFixedSteps); });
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
