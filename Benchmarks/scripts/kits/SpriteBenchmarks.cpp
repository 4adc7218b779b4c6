// The sprite kit against a hand-written script doing the same work:
//
//  - BM_ManagedSpritesRecolourAndRetexture: one frame of 1,000 managed
//    sprites, each given a new colour and texture rectangle, then the
//    manager's late update uploading the colours and UVs of its one mesh.
//  - BM_HandWrittenSpriteArrays: a script loop writing the same colours and
//    UVs into arrays of 4,000 vertices and setting them on a mesh.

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
    MonoClass* bench = nullptr;
    MonoMethod* spriteFrame = nullptr;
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

SpriteBenchState& SpriteBenchHost()
{
    static SpriteBenchState bench = [] {
        SpriteBenchState b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        b.bench = mono_class_from_name(image, "KitBenchmarks", "SpriteBench");
        if (!b.bench)
            return b;
        MonoImage* kits = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly);
        for (const char* name : {"SpriteManager", "PixelRectSprite", "ScreenPositioner"})
            CreateScriptForClass(mono_class_from_name(kits, "", name));
        b.spriteFrame = mono_class_get_method_from_name(b.bench, "SpriteFrame", 1);
        b.handFrame = mono_class_get_method_from_name(b.bench, "HandFrame", 1);
        MonoObject* made = InvokeSpriteBench(mono_class_get_method_from_name(b.bench, "Make", 1), kSprites);
        b.ready = made && *static_cast<MonoBoolean*>(mono_object_unbox(made));
        return b;
    }();
    return bench;
}

void RunSpriteFrames(benchmark::State& state, MonoMethod* SpriteBenchState::*frame)
{
    SpriteBenchState& bench = SpriteBenchHost();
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
    RunSpriteFrames(state, &SpriteBenchState::spriteFrame);
}
BENCHMARK(BM_ManagedSpritesRecolourAndRetexture)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenSpriteArrays(benchmark::State& state)
{
    RunSpriteFrames(state, &SpriteBenchState::handFrame);
}
BENCHMARK(BM_HandWrittenSpriteArrays)->Unit(benchmark::kMicrosecond);
} // namespace
