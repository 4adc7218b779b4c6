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

#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"

namespace
{
void RunFlightFrames(benchmark::State& state, bool game)
{
    static const SceneSides flights = MakePlaySpeedScene({"Tween", "TweenPath"}, {"BenchFlyingTarget", "HandFlight"},
                                                         "FlightBench", "MakeFlights", "Positions");
    MeasurePlayFrames(state, flights, game, "the flights could not be made");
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
