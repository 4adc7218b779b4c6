// Twenty pop-up targets of each set through a whole appearance, the second
// set's thin twins against the first set's in the same run:
//
//  - BM_PopUpTargetsB: 20 PopUpTargetBs rise, are hit by their ProjectileBs
//    in the speech part's reaction (voice off, effects on), score, show the
//    set's six SplatBs, and sink in local space: 5 real seconds of frames.
//  - BM_PopUpTargets: the same with 20 PopUpTargets, Projectiles, sidekicks
//    and Splats.
//
// The counter gc_bytes_per_hit is the managed memory one untimed cycle
// leaves, per hit (collections may hide some of it).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr int kTargets = 20;

struct PopUpBench
{
    MonoMethod* run = nullptr;
    MonoMethod* raise = nullptr;
    MonoMethod* hit = nullptr;
    MonoMethod* report = nullptr;
    MonoMethod* memory = nullptr;
    bool ready = false;
};

PopUpBench& Bench()
{
    static PopUpBench bench = [] {
        PopUpBench b;
        if (!StartScriptingBenchmarkHost())
            return b;
        StartBenchmarkClock(kPlaySpeed);
        if (!AddGameScripts({"Tween", "AnimationPump", "LumoAnimationManager", "SpriteText", "Splat", "SplatB",
                             "SidekickCharacter", "TargetSpeechB", "Projectile", "ProjectileB"}))
            return b;
        AddBenchScripts({"BenchFace", "BenchController", "BenchControllerB", "BenchTargetA", "BenchTargetB"});
        const BenchClass klass("PopUpBench");
        const char* fontText = "info face=\"Bench\" size=16\ncommon lineHeight=18 base=14 scaleW=256 scaleH=256 "
                               "pages=1\nchars count=0\nkernings count=0\n";
        TextAsset* font = NewTextAsset("PopUpBench", fontText);
        if (!ScriptValue<MonoBoolean>(klass.Call("Make", {ObjectToScriptingObject(font)}), false))
            return b;
        b.run = klass.Method("Run", 1);
        b.raise = klass.Method("Raise", 1);
        b.hit = klass.Method("Hit", 1);
        b.report = klass.Method("Report", 1);
        b.memory = klass.Method("Memory", 1);
        b.ready = b.run && b.raise && b.hit && b.report && b.memory;
        return b;
    }();
    return bench;
}

void Frames(double realSeconds)
{
    for (int i = 0; i < static_cast<int>(realSeconds / kBenchRealFrame + 0.5); ++i)
        StepBenchmarkFrame(kBenchRealFrame, kWithFixedSteps);
}

// One appearance of every target: the rise (a real second), the hits, the
// sidekick's slide (a second), the score and the splats, the finish (0.75 s)
// and the sink (a second); the hits made.
int Cycle(PopUpBench& bench, void** side)
{
    InvokeBenchmarkMethod(bench.raise, side);
    Frames(1.1);
    MonoObject* hits = InvokeBenchmarkMethod(bench.hit, side);
    Frames(1.1 + 0.8 + 1.1);
    return ScriptValue(hits, 0);
}

long long Memory(PopUpBench& bench)
{
    int unused = 0;
    void* arguments[] = {&unused};
    return ScriptValue<int64_t>(InvokeBenchmarkMethod(bench.memory, arguments), 0);
}

void RunCycles(benchmark::State& state, bool second)
{
    PopUpBench& bench = Bench();
    if (!BenchReady(state, bench.ready, "the targets could not be made"))
        return;
    BeginBenchmarkRun(kPlaySpeed);
    MonoBoolean set = second;
    void* side[] = {&set};
    if (!BenchReady(state, ScriptValue<MonoBoolean>(InvokeBenchmarkMethod(bench.run, side), false),
                    "the targets could not be made again"))
        return;
    Cycle(bench, side);
    int hits = 0;
    for (auto _ : state)
        hits += Cycle(bench, side);
    if (hits != kTargets * static_cast<int>(state.iterations()))
        state.SkipWithError("a target was not hit in every cycle");
    const long long before = Memory(bench);
    const int measured = Cycle(bench, side);
    const long long after = Memory(bench);
    state.counters["gc_bytes_per_hit"] = measured > 0 ? double(after - before) / measured : -1.0;
    state.SetLabel(ScriptString(InvokeBenchmarkMethod(bench.report, side), "?"));
}

void BM_PopUpTargetsB(benchmark::State& state)
{
    RunCycles(state, true);
}
BENCHMARK(BM_PopUpTargetsB)->Unit(benchmark::kMillisecond);

void BM_PopUpTargets(benchmark::State& state)
{
    RunCycles(state, false);
}
BENCHMARK(BM_PopUpTargets)->Unit(benchmark::kMillisecond);
} // namespace
