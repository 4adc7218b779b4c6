// One frame of the player loop on the engine as the player starts it: with
// no script running, and with 10,000 script components each moving its
// Transform in Update. The frame clock is fixed (one 60th of a second per
// frame) so the limiter never waits and each frame runs one fixed step.

#include <benchmark/benchmark.h>

#include "Classes/ShellEngine.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ObjectCloning.h"
#include "Runtime/Misc/PlayerLoop.h"

namespace
{
constexpr int kMoverCount = 10000;
constexpr double kFrameSeconds = 1.0 / 60.0;

double s_Clock = 0.0;
double Clock()
{
    return s_Clock;
}
void Sleep(double seconds)
{
    s_Clock += seconds > 0.0 ? seconds : 0.0;
}

GameObject* s_Template = nullptr;

bool StartPlayer()
{
    static const bool started = [] {
        if (!RegisterScriptModules())
            return false;
        ScriptRuntimeFolders folders{ORVEX_MONO_FRAMEWORK_FOLDER, ORVEX_MONO_CONFIG_FOLDER, ORVEX_MONO_LIBRARY_FOLDER};
        if (StartEngine(ORVEX_PLAYER_BENCH_BUNDLE, folders) != 0 || !ShellLoadFirstLevel())
            return false;
        GetTimeManager().SetTimeSource(&Clock);
        GetTimeManager().SetSleepFunction(&Sleep);
        Transform* found = FindTransformByPath("Template");
        s_Template = found ? &found->GetGameObject() : nullptr;
        return s_Template != nullptr;
    }();
    return started;
}

void RunFrame()
{
    s_Clock += kFrameSeconds;
    PlayerLoop();
}

void BM_PlayerLoopEmpty(benchmark::State& state)
{
    if (!StartPlayer())
    {
        state.SkipWithError("the player did not start on the benchmark bundle");
        return;
    }
    s_Template->SetActiveRecursively(false);
    for (auto _ : state)
        RunFrame();
    s_Template->SetActiveRecursively(true);
}
BENCHMARK(BM_PlayerLoopEmpty)->Unit(benchmark::kMicrosecond);

void BM_PlayerLoopTenThousandMovers(benchmark::State& state)
{
    if (!StartPlayer())
    {
        state.SkipWithError("the player did not start on the benchmark bundle");
        return;
    }
    static bool spawned = false;
    if (!spawned)
    {
        for (int i = 1; i < kMoverCount; ++i)
            CloneObject(*s_Template);
        spawned = true;
        // Start runs once per mover, in the first frame.
        RunFrame();
    }
    for (auto _ : state)
        RunFrame();
    state.counters["movers"] = kMoverCount;
}
BENCHMARK(BM_PlayerLoopTenThousandMovers)->Unit(benchmark::kMillisecond);
} // namespace
