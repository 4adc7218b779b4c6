// A stage load of the third kind against a hand-written one, both over the
// same configuration and five stage files of ten entries each (in the
// resources, as the game's):
//
//  - BM_StageLoad: the stage loader from its Start's work to its
//    stage-built event: the configuration and the stage files read as
//    hostile XML, the alternatives picked, the fifty targets made, placed,
//    named and configured.
//  - BM_HandWrittenStageLoad: an XmlReader parse of the same files written
//    straight, without its checks, making the same fifty targets.
//
// Each iteration's clean-up (the targets destroyed) is not timed. The first
// load of each, which compiles its code, is reported in the label as the
// cold load.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr int kStages = 5;
constexpr int kEntries = 10;

struct StageBenchState
{
    MonoMethod* makeLoader = nullptr;
    MonoMethod* load = nullptr;
    MonoMethod* handLoad = nullptr;
    MonoMethod* clear = nullptr;
    MonoMethod* keep = nullptr;
    double coldLoadMs = 0.0;
    double coldHandMs = 0.0;
    bool ready = false;
};

std::string ConfigText()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<StageConfig>\n  <variantCounts>\n";
    for (int stage = 0; stage < kStages; ++stage)
        text += "    <int>1</int>\n";
    return text + "  </variantCounts>\n  <stageCount>" + std::to_string(kStages) + "</stageCount>\n</StageConfig>\n";
}

// Ten entries of the kinds that have a prefab, every path code and both variants.
std::string StageText(int stage)
{
    static const int kinds[] = {0, 1, 2, 3, 4, 5, 7, 8};
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<StageFile>\n  <entries>\n";
    for (int entry = 0; entry < kEntries; ++entry)
    {
        char fields[320];
        std::snprintf(fields, sizeof(fields),
                      "    <TargetEntry>\n      <pathCode>%d</pathCode>\n      <flightTime>%d.5</flightTime>\n"
                      "      <waitTime>%d.25</waitTime>\n      <pathVariant>%d</pathVariant>\n"
                      "      <kind>Kind%d</kind>\n    </TargetEntry>\n",
                      entry % 6 + 1, 2 + entry % 3, 1 + stage, 1 + entry % 2, kinds[(entry + stage) % 8]);
        text += fields;
    }
    return text + "  </entries>\n</StageFile>\n";
}

double Milliseconds(MonoMethod* method)
{
    const auto start = std::chrono::steady_clock::now();
    InvokeBenchmarkMethod(method);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

StageBenchState& StageLoadBench()
{
    static StageBenchState bench = [] {
        StageBenchState b;
        if (!StartScriptingBenchmarkHost())
            return b;
        if (!GetGlobalManagerPtr(kResourceManager))
            SetGlobalManager(kResourceManager, CreateObject<ResourceManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        if (!AddGameScripts({"BriskTimer", "BalloonPopConfig", "FlyingTarget"}))
            return b;
        auto& resources = GetResourceManager().GetContainer();
        for (int stage = 1; stage <= kStages; ++stage)
        {
            const std::string name = "stage" + std::to_string(stage) + "_1";
            resources.emplace("stages/" + name, PPtr<Object>(NewTextAsset(name, StageText(stage))));
        }
        const BenchClass klass("StageBench");
        if (!klass)
            return b;
        klass.Call("Prepare", {ObjectToScriptingObject(NewTextAsset("config", ConfigText()))});
        b.makeLoader = klass.Method("MakeLoader", 0);
        b.load = klass.Method("Load", 0);
        b.handLoad = klass.Method("HandLoad", 0);
        b.clear = klass.Method("Clear", 0);
        b.keep = klass.Method("Keep", 0);
        b.ready = b.makeLoader && b.load && b.handLoad && b.clear && b.keep;
        if (!b.ready)
            return b;
        // The first loads, each compiling what only it runs (the loader goes
        // first and so also compiles the XML reader both use).
        InvokeBenchmarkMethod(b.makeLoader);
        b.coldLoadMs = Milliseconds(b.load);
        InvokeBenchmarkMethod(b.clear);
        b.coldHandMs = Milliseconds(b.handLoad);
        InvokeBenchmarkMethod(b.clear);
        return b;
    }();
    return bench;
}

// The run's prefabs there and switched on, at the normal speed.
void KeepPrefabs(const StageBenchState& bench)
{
    BeginBenchmarkRun(1.0f);
    InvokeBenchmarkMethod(bench.keep);
}

void BM_StageLoad(benchmark::State& state)
{
    StageBenchState& bench = StageLoadBench();
    if (!BenchReady(state, bench.ready, "the stage load could not be prepared"))
        return;
    KeepPrefabs(bench);
    int made = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        InvokeBenchmarkMethod(bench.clear);
        InvokeBenchmarkMethod(bench.makeLoader);
        state.ResumeTiming();
        made = ScriptValue(InvokeBenchmarkMethod(bench.load), -1);
    }
    InvokeBenchmarkMethod(bench.clear);
    char label[96];
    std::snprintf(label, sizeof(label), "%d targets; cold %.2f ms", made, bench.coldLoadMs);
    state.SetLabel(label);
}
BENCHMARK(BM_StageLoad)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenStageLoad(benchmark::State& state)
{
    StageBenchState& bench = StageLoadBench();
    if (!BenchReady(state, bench.ready, "the stage load could not be prepared"))
        return;
    KeepPrefabs(bench);
    int made = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        InvokeBenchmarkMethod(bench.clear);
        state.ResumeTiming();
        made = ScriptValue(InvokeBenchmarkMethod(bench.handLoad), -1);
    }
    InvokeBenchmarkMethod(bench.clear);
    char label[96];
    std::snprintf(label, sizeof(label), "%d targets; cold %.2f ms", made, bench.coldHandMs);
    state.SetLabel(label);
}
BENCHMARK(BM_HandWrittenStageLoad)->Unit(benchmark::kMicrosecond);
} // namespace
