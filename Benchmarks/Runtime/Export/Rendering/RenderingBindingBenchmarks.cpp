// Meshes and renderers from scripts.
//
// Setting and getting 10,000 vertices through Mesh.vertices against a
// memcpy of the same 120,000 bytes in C++; Renderer.material on a renderer
// that already owns its copy against an empty internal call with the same
// receiver. The loops run in managed code.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "math/Vector3.h"

namespace
{
constexpr int kVertexCount = 10000;
constexpr int kMaterialCallsPerLoop = 10000;

void EmptyCall(MonoObject*)
{
}

struct RenderingBench
{
    MonoClass* probe = nullptr;
    MonoObject* mesh = nullptr;
    MonoObject* renderer = nullptr;
};

RenderingBench& Bench()
{
    static RenderingBench bench = [] {
        RenderingBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        mono_add_internal_call("BenchmarkScripts.RenderingProbe::EmptyCall", reinterpret_cast<const void*>(&EmptyCall));
        b.probe = mono_class_from_name(image, "BenchmarkScripts", "RenderingProbe");
        if (!b.probe)
            return b;
        int count = kVertexCount;
        void* arguments[] = {&count};
        MonoObject* exception = nullptr;
        b.mesh = mono_runtime_invoke(mono_class_get_method_from_name(b.probe, "NewMesh", 1), nullptr, arguments,
                                     &exception);
        if (exception)
            b.mesh = nullptr;
        GameObject* drawn = CreateGameObjectWithComponents("Drawn", "Transform", "MeshRenderer", nullptr);
        auto& renderer = drawn->GetComponent<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(Orvex::Material::CreateMaterial(nullptr, 0), 0);
        // The renderer owns its copy from here on.
        renderer.GetAndAssignInstantiatedMaterial(0, false);
        b.renderer = ObjectToScriptingObject(&renderer);
        return b;
    }();
    return bench;
}

void RunManagedLoop(benchmark::State& state, const char* method, MonoObject* target, int count, int bytesPerCall)
{
    RenderingBench& bench = Bench();
    if (!bench.probe || !target)
    {
        state.SkipWithError("the script runtime did not start");
        return;
    }
    MonoMethod* loop = mono_class_get_method_from_name(bench.probe, method, 2);
    void* arguments[] = {target, &count};
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(loop, nullptr, arguments, &exception));
        if (exception)
        {
            state.SkipWithError("the managed loop threw");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * int64_t(count) * bytesPerCall);
}

void BM_ScriptSetVertices(benchmark::State& state)
{
    RunManagedLoop(state, "SetVertices", Bench().mesh, 1, kVertexCount * sizeof(Vector3f));
}
BENCHMARK(BM_ScriptSetVertices);

void BM_ScriptGetVertices(benchmark::State& state)
{
    RunManagedLoop(state, "GetVertices", Bench().mesh, 1, kVertexCount * sizeof(Vector3f));
}
BENCHMARK(BM_ScriptGetVertices);

void BM_MemcpyVertices(benchmark::State& state)
{
    std::vector<Vector3f> from(kVertexCount, Vector3f(1.0f, 2.0f, 3.0f));
    std::vector<Vector3f> to(kVertexCount);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), kVertexCount * sizeof(Vector3f));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kVertexCount) * sizeof(Vector3f));
}
BENCHMARK(BM_MemcpyVertices);

// What the runtime itself costs for a fresh array of the same bytes, made and
// filled from C++ with no script call: the floor of any getter that hands
// out a new array (the runtime clears it before it is filled).
void BM_NewManagedArrayAndMemcpy(benchmark::State& state)
{
    if (!Bench().probe)
    {
        state.SkipWithError("the script runtime did not start");
        return;
    }
    MonoClass* vector3 = GetMonoManager().GetCommonClasses().vector3;
    std::vector<Vector3f> from(kVertexCount, Vector3f(1.0f, 2.0f, 3.0f));
    for (auto _ : state)
    {
        MonoArray* array = mono_array_new(mono_domain_get(), vector3, kVertexCount);
        std::memcpy(mono_array_addr_with_size(array, sizeof(Vector3f), 0), from.data(),
                    kVertexCount * sizeof(Vector3f));
        benchmark::DoNotOptimize(array);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kVertexCount) * sizeof(Vector3f));
}
BENCHMARK(BM_NewManagedArrayAndMemcpy);

void BM_RendererOwnMaterial(benchmark::State& state)
{
    RunManagedLoop(state, "GetMaterial", Bench().renderer, kMaterialCallsPerLoop, 0);
}
BENCHMARK(BM_RendererOwnMaterial);

void BM_EmptyRendererInternalCall(benchmark::State& state)
{
    RunManagedLoop(state, "CallEmpty", Bench().renderer, kMaterialCallsPerLoop, 0);
}
BENCHMARK(BM_EmptyRendererInternalCall);
} // namespace

