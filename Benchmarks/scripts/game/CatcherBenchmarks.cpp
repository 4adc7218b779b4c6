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
void RunCatcherFrames(benchmark::State& state, bool game)
{
    static const SceneSides catchers =
        MakePlaySpeedScene({"Tween", "AnimationPump", "LumoAnimationManager"},
                           {"BenchBasket", "BenchBonusBasket", "BenchRoller", "BenchFlyer", "HandPacer", "HandHold",
                            "HandMarker", "HandCrosser"},
                           "CatcherBench", "MakeScene", "Baskets");
    MeasurePlayFrames(state, catchers, game, "the catchers could not be made");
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
