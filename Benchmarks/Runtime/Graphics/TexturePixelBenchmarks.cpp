// Whole-texture pixel reads and writes of a 256 x 256 ARGB32 texture from
// scripts, against the same engine calls made from C++: the script side adds
// the binding frame, the block checks and, for reads, the managed colour
// array (the C++ read fills a buffer of the same size, made anew each time).

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// One lazily built TextureBench serves every benchmark here; it holds the texture, its script
// wrapper and a managed array of colours. The script pair passes a method name to RunScriptLoop,
// which enters managed code once per iteration and hands over the number of calls as an argument,
// while the engine pair repeats the calls in a C++ loop. Both sides count kCallsPerLoop items per
// iteration, so their item rates compare directly. When setup falls short, ready stays false and
// each benchmark reports an error instead of running.
constexpr int kSide = 256;
constexpr int kCallsPerLoop = 10;

struct TextureBench
{
    MonoClass* probe = nullptr;
    Texture2D* texture = nullptr;
    MonoObject* wrapper = nullptr;
    MonoArray* colors = nullptr;
    bool ready = false;
};

// The runtime starts once per process; every benchmark shares it.
TextureBench& Bench()
{
    // The static keeps whatever the first call produced, so a failed setup is not tried again by
    // later benchmarks.
    static TextureBench bench = [] {
        TextureBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        b.probe = mono_class_from_name(image, "BenchmarkScripts", "TexturePixelProbe");
        b.texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
        if (!b.probe || !b.texture || !b.texture->AllocateImage(kSide, kSide, kTexFormatARGB32, 0, 1))
            return b;
        b.wrapper = ObjectToScriptingObject(b.texture);
        MonoClass* colorClass = GetMonoManager().GetCommonClasses().color;
        b.colors = mono_array_new(mono_domain_get(), colorClass, kSide * kSide);
        // Kept alive by a handle: the benchmark holds it across collections.
        mono_gchandle_new(reinterpret_cast<MonoObject*>(b.colors), true);
        ColorRGBAf* first = mono_array_addr(b.colors, ColorRGBAf, 0);
        // Red follows the column and green the row: i = 300 gives red 44/255 and green 1/255.
        for (int i = 0; i < kSide * kSide; ++i)
            first[i] = ColorRGBAf((i % 256) / 255.0f, (i / 256) / 255.0f, 0.5f, 1.0f);
        b.ready = b.wrapper != nullptr;
        return b;
    }();
    return bench;
}

void RunScriptLoop(benchmark::State& state, const char* method, bool withColors)
{
    TextureBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script runtime did not start");
        return;
    }
    // The parameter count has to match the argument array chosen below: three with the colours,
    // two without.
    MonoMethod* loop = mono_class_get_method_from_name(bench.probe, method, withColors ? 3 : 2);
    int count = kCallsPerLoop;
    // mono_runtime_invoke takes objects as they are but value types by address, hence &count.
    void* reading[] = {bench.wrapper, &count};
    void* writing[] = {bench.wrapper, bench.colors, &count};
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(loop, nullptr, withColors ? writing : reading, &exception);
        benchmark::DoNotOptimize(result);
        // A managed exception comes back through this pointer rather than unwinding into C++, so
        // it must be tested after each invoke.
        if (exception)
        {
            state.SkipWithError("the script loop threw");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

void BM_ScriptGetPixels256(benchmark::State& state)
{
    RunScriptLoop(state, "GetPixels", false);
}
BENCHMARK(BM_ScriptGetPixels256);

void BM_EngineGetPixels256(benchmark::State& state)
{
    TextureBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script runtime did not start");
        return;
    }
    for (auto _ : state)
    {
        for (int i = 0; i < kCallsPerLoop; ++i)
        {
            std::vector<ColorRGBAf> colors(kSide * kSide);
            benchmark::DoNotOptimize(bench.texture->GetPixels(0, 0, kSide, kSide, 0, colors.data()));
            benchmark::DoNotOptimize(colors.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_EngineGetPixels256);

void BM_ScriptSetPixels256(benchmark::State& state)
{
    RunScriptLoop(state, "SetPixels", true);
}
BENCHMARK(BM_ScriptSetPixels256);

void BM_EngineSetPixels256(benchmark::State& state)
{
    TextureBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script runtime did not start");
        return;
    }
    // The handle made in Bench() pins the array, so this raw address stays valid through
    // collections during the loop.
    const ColorRGBAf* colors = mono_array_addr(bench.colors, ColorRGBAf, 0);
    for (auto _ : state)
    {
        for (int i = 0; i < kCallsPerLoop; ++i)
            bench.texture->SetPixels(0, 0, kSide, kSide, kSide * kSide, colors, 0);
        // No result is kept here, so the barrier makes the compiler treat the pixel writes as
        // observed.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_EngineSetPixels256);
} // namespace
