// The sprite kit against a hand-written script doing the same work:
//
//  - BM_ManagedSpritesRecolourAndRetexture: one frame of 1,000 managed
//    sprites, each given a new colour and texture rectangle, then the
//    manager's late update uploading the colours and UVs of its one mesh.
//  - BM_HandWrittenSpriteArrays: a script loop writing the same colours and
//    UVs into arrays of 4,000 vertices and setting them on a mesh.
//  - BM_ManagedAtlasSpritesAnimate: one thirtieth of a second of 1,000
//    managed atlas sprites looping four frames at 30 fps (the animation
//    pump's step), then the manager's late update uploading the UVs.
//  - BM_HandWrittenAtlasFrames: a script loop stepping the same frame table
//    per sprite into the same UVs and upload.
//  - BM_LocalPositionAnimations: one update of the property animation
//    manager with 1,000 endless local-position animations (ease per
//    component, the write, the change message).
//  - BM_HandWrittenLocalPositions: a script loop doing the same fold, ease,
//    write and message for 1,000 objects.
//  - BM_LocalPositionStartAndFinish: a move started and ended at once from
//    a warm pool; its counter is the managed bytes each such cycle leaves.

#include <benchmark/benchmark.h>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"

namespace
{
constexpr int kSprites = 1000;

struct SpriteBenchState
{
    MonoMethod* kitFrame = nullptr;
    MonoMethod* handFrame = nullptr;
    bool ready = false;
};

MonoObject* InvokeSpriteBench(MonoMethod* method, int argument)
{
    void* arguments[] = {&argument};
    MonoObject* exception = nullptr;
    MonoObject* result = method ? mono_runtime_invoke(method, nullptr, arguments, &exception) : nullptr;
    return exception ? nullptr : result;
}

// One fixture class of the benchmark scripts: Make(count), then one call of
// KitFrame or HandFrame per frame.
SpriteBenchState MakeSpriteBench(const char* className)
{
    SpriteBenchState b;
    MonoImage* image = StartScriptingBenchmarkHost();
    if (!image)
        return b;
    MonoClass* bench = mono_class_from_name(image, "KitBenchmarks", className);
    if (!bench)
        return b;
    static const bool scriptsMade = [image] {
        MonoImage* kits = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly);
        for (const char* name : {"SpriteManager", "PixelRectSprite", "ScreenPositioner", "AnimationPump",
                                 "LumoAnimationManager"})
            CreateScriptForClass(mono_class_from_name(kits, "", name));
        CreateScriptForClass(mono_class_from_name(image, "KitBenchmarks", "BenchAtlasSprite"));
        return true;
    }();
    (void)scriptsMade;
    b.kitFrame = mono_class_get_method_from_name(bench, "KitFrame", 1);
    b.handFrame = mono_class_get_method_from_name(bench, "HandFrame", 1);
    MonoObject* made = InvokeSpriteBench(mono_class_get_method_from_name(bench, "Make", 1), kSprites);
    b.ready = made && *static_cast<MonoBoolean*>(mono_object_unbox(made));
    return b;
}

SpriteBenchState& SpriteBenchHost()
{
    static SpriteBenchState bench = MakeSpriteBench("SpriteBench");
    return bench;
}

SpriteBenchState& AtlasBenchHost()
{
    static SpriteBenchState bench = MakeSpriteBench("AtlasBench");
    return bench;
}

SpriteBenchState& AnimationBenchHost()
{
    static SpriteBenchState bench = MakeSpriteBench("AnimationBench");
    return bench;
}

void RunSpriteFrames(benchmark::State& state, SpriteBenchState& bench, MonoMethod* SpriteBenchState::*frame)
{
    if (!bench.ready)
    {
        state.SkipWithError("the sprite kit could not be set up");
        return;
    }
    for (auto _ : state)
        InvokeSpriteBench(bench.*frame, 0);
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_ManagedSpritesRecolourAndRetexture(benchmark::State& state)
{
    RunSpriteFrames(state, SpriteBenchHost(), &SpriteBenchState::kitFrame);
}
BENCHMARK(BM_ManagedSpritesRecolourAndRetexture)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenSpriteArrays(benchmark::State& state)
{
    RunSpriteFrames(state, SpriteBenchHost(), &SpriteBenchState::handFrame);
}
BENCHMARK(BM_HandWrittenSpriteArrays)->Unit(benchmark::kMicrosecond);

void BM_ManagedAtlasSpritesAnimate(benchmark::State& state)
{
    RunSpriteFrames(state, AtlasBenchHost(), &SpriteBenchState::kitFrame);
}
BENCHMARK(BM_ManagedAtlasSpritesAnimate)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenAtlasFrames(benchmark::State& state)
{
    RunSpriteFrames(state, AtlasBenchHost(), &SpriteBenchState::handFrame);
}
BENCHMARK(BM_HandWrittenAtlasFrames)->Unit(benchmark::kMicrosecond);

void BM_LocalPositionAnimations(benchmark::State& state)
{
    RunSpriteFrames(state, AnimationBenchHost(), &SpriteBenchState::kitFrame);
}
BENCHMARK(BM_LocalPositionAnimations)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenLocalPositions(benchmark::State& state)
{
    RunSpriteFrames(state, AnimationBenchHost(), &SpriteBenchState::handFrame);
}
BENCHMARK(BM_HandWrittenLocalPositions)->Unit(benchmark::kMicrosecond);

void BM_LocalPositionStartAndFinish(benchmark::State& state)
{
    SpriteBenchState& bench = AnimationBenchHost();
    MonoMethod* cycle = bench.ready ? mono_class_get_method_from_name(mono_method_get_class(bench.kitFrame),
                                                                      "StartAndFinish", 1)
                                    : nullptr;
    if (!cycle)
    {
        state.SkipWithError("the animation manager could not be set up");
        return;
    }
    InvokeSpriteBench(cycle, 100);
    for (auto _ : state)
        InvokeSpriteBench(cycle, 1);
    MonoObject* bytes = InvokeSpriteBench(cycle, 10000);
    state.counters["managed_bytes"] = bytes ? double(*static_cast<int64_t*>(mono_object_unbox(bytes))) : -1.0;
}
BENCHMARK(BM_LocalPositionStartAndFinish)->Unit(benchmark::kMicrosecond);
} // namespace
