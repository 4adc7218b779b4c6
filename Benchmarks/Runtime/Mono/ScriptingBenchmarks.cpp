// Which path calls into and out of scripts should take.
//
// Transform.position get and set from scripts, against an empty internal
// call of the same shape (receiver and a Vector3 by address) and the plain
// empty one: a transform under a parent, so the getter walks one level.
//
// A frame's five touches read through Input.touches against the count and
// one GetTouch each, the loop scripts would write without the array: the
// array costs at most a tenth more and, kept per touch count, makes no
// garbage (the managed bytes a frame adds are counted; any at all fail the
// benchmark).
//
// Out of scripts: an empty internal call and the name getter of an engine
// object (resolve the object, make a managed string), each against a
// managed method doing the same work; the loops run in managed code, so each
// measured item is one call. Into scripts: a parameterless instance method
// (a behaviour's Update) called through the runtime's invoke against its
// compiled native thunk, the path the update lists would take with direct
// calls on.

#include <benchmark/benchmark.h>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
constexpr int kCallsPerLoop = 10000;

void EmptyCall()
{
}

void EmptyVectorCall(MonoObject*, Vector3f* value)
{
    *value = Vector3f(1.0f, 2.0f, 3.0f);
}


struct ScriptingBench
{
    MonoClass* probe = nullptr;
    MonoObject* probeInstance = nullptr;
    MonoObject* namedThing = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    bool ready = false;
};

// The runtime starts once per process; every benchmark shares it.
ScriptingBench& Bench()
{
    static ScriptingBench bench = [] {
        ScriptingBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        // Resolved when the probe's loops are first compiled, after this.
        mono_add_internal_call("BenchmarkScripts.Probe::EmptyCall", reinterpret_cast<const void*>(&EmptyCall));
        mono_add_internal_call("BenchmarkScripts.Probe::EmptyVectorCall",
                               reinterpret_cast<const void*>(&EmptyVectorCall));
        b.probe = mono_class_from_name(image, "BenchmarkScripts", "Probe");
        b.probeInstance = mono_object_new(mono_domain_get(), b.probe);
        MonoClass* namedThing = mono_class_from_name(image, "BenchmarkScripts", "NamedThing");
        b.namedThing = mono_object_new(mono_domain_get(), namedThing);
        mono_runtime_object_init(b.namedThing);
        // Kept alive by handles: the benchmark holds them across collections.
        mono_gchandle_new(b.probeInstance, true);
        mono_gchandle_new(b.namedThing, true);
        b.gameObject = static_cast<GameObject*>(
            Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        b.gameObject->SetName("Benchmark");
        // A child with a rotated, scaled parent, as scene objects usually are.
        GameObject* parent = CreateGameObjectWithComponents("BenchmarkParent", "Transform", nullptr);
        GameObject* child = CreateGameObjectWithComponents("BenchmarkChild", "Transform", nullptr);
        if (parent && child)
        {
            Transform& parentTransform = parent->GetComponent<Transform>();
            parentTransform.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
            parentTransform.SetLocalRotation(AxisAngleToQuaternion(Vector3f::yAxis, 0.5f));
            parentTransform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
            b.transform = &child->GetComponent<Transform>();
            b.transform->SetParent(&parentTransform, Transform::kLocalPoseStays);
        }
        b.ready = b.probe && ObjectToScriptingObject(b.gameObject) && b.transform &&
                  ObjectToScriptingObject(b.transform);
        return b;
    }();
    return bench;
}

void RunManagedLoop(benchmark::State& state, const char* method, MonoObject* target)
{
    ScriptingBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script runtime did not start");
        return;
    }
    MonoMethod* loop = mono_class_get_method_from_name(bench.probe, method, target ? 2 : 1);
    int count = kCallsPerLoop;
    void* withTarget[] = {target, &count};
    void* withoutTarget[] = {&count};
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(loop, nullptr, target ? withTarget : withoutTarget, &exception);
        benchmark::DoNotOptimize(result);
        if (exception)
        {
            state.SkipWithError("the managed loop threw");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

void BM_EmptyInternalCall(benchmark::State& state)
{
    RunManagedLoop(state, "CallEmptyInternal", nullptr);
}
BENCHMARK(BM_EmptyInternalCall);

void BM_EmptyManagedCall(benchmark::State& state)
{
    RunManagedLoop(state, "CallEmptyManaged", nullptr);
}
BENCHMARK(BM_EmptyManagedCall);

void BM_GetNameInternalCall(benchmark::State& state)
{
    RunManagedLoop(state, "CallGetNameInternal", Bench().ready ? ObjectToScriptingObject(Bench().gameObject) : nullptr);
}
BENCHMARK(BM_GetNameInternalCall);

void BM_GetNameManagedStoredString(benchmark::State& state)
{
    RunManagedLoop(state, "CallGetNameManaged", Bench().namedThing);
}
BENCHMARK(BM_GetNameManagedStoredString);

void BM_GetNameManagedNewString(benchmark::State& state)
{
    RunManagedLoop(state, "CallGetNameManagedCopy", Bench().namedThing);
}
BENCHMARK(BM_GetNameManagedNewString);

MonoObject* BenchTransform()
{
    return Bench().ready ? ObjectToScriptingObject(Bench().transform) : nullptr;
}

void BM_EmptyVectorInternalCall(benchmark::State& state)
{
    RunManagedLoop(state, "CallEmptyVectorInternal", BenchTransform());
}
BENCHMARK(BM_EmptyVectorInternalCall);

void BM_TransformGetPosition(benchmark::State& state)
{
    RunManagedLoop(state, "CallGetPosition", BenchTransform());
}
BENCHMARK(BM_TransformGetPosition);

void BM_TransformSetPosition(benchmark::State& state)
{
    RunManagedLoop(state, "CallSetPosition", BenchTransform());
}
BENCHMARK(BM_TransformSetPosition);

void BM_UpdateThroughRuntimeInvoke(benchmark::State& state)
{
    ScriptingBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script runtime did not start");
        return;
    }
    MonoMethod* update = mono_class_get_method_from_name(bench.probe, "Update", 0);
    for (auto _ : state)
    {
        for (int i = 0; i < kCallsPerLoop; ++i)
        {
            MonoObject* exception = nullptr;
            mono_runtime_invoke(update, bench.probeInstance, nullptr, &exception);
            benchmark::DoNotOptimize(exception);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_UpdateThroughRuntimeInvoke);

void BM_UpdateThroughUnmanagedThunk(benchmark::State& state)
{
    ScriptingBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script runtime did not start");
        return;
    }
    MonoMethod* update = mono_class_get_method_from_name(bench.probe, "Update", 0);
    auto thunk = reinterpret_cast<void (*)(MonoObject*, MonoException**)>(mono_method_get_unmanaged_thunk(update));
    for (auto _ : state)
    {
        for (int i = 0; i < kCallsPerLoop; ++i)
        {
            MonoException* exception = nullptr;
            thunk(bench.probeInstance, &exception);
            benchmark::DoNotOptimize(exception);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_UpdateThroughUnmanagedThunk);

constexpr int kTouchFramesPerLoop = 1000;

// Five fingers down in the shell's slots, seen by the frame after (whose
// close emulates the mouse in the input manager).
void PutFiveFingersDown()
{
    if (!GetGlobalManagerPtr(kInputManager))
    {
        auto* input = CreateObject<InputManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kInputManager, input);
    }
    ResetInput();
    static PlatformTouch fingers[5];
    std::vector<const PlatformTouch*> down;
    for (int i = 0; i < 5; ++i)
    {
        fingers[i].id = i + 1;
        fingers[i].phase = kTouchBegan;
        fingers[i].location = fingers[i].previousLocation = Vector2f(10.0f * i, 20.0f);
        down.push_back(&fingers[i]);
    }
    ProcessTouches(down, down);
    CloseTouchFrame();
}

void RunTouchFrames(benchmark::State& state, const char* method)
{
    ScriptingBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script runtime did not start");
        return;
    }
    PutFiveFingersDown();
    if (GetTouchCount() != 5)
    {
        state.SkipWithError("the fingers are not down");
        return;
    }
    MonoMethod* loop = mono_class_get_method_from_name(bench.probe, method, 1);
    int frames = kTouchFramesPerLoop;
    void* arguments[] = {&frames};
    auto run = [&] {
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(loop, nullptr, arguments, &exception));
        return exception == nullptr;
    };
    // Warm: compiled, and the array of five made.
    if (!run())
    {
        state.SkipWithError("the managed loop threw");
        return;
    }
    // The least of a few loops without a collection: the runtime's own
    // threads may allocate now and then.
    int64_t allocated = -1;
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        const int collections = mono_gc_collection_count(0);
        const int64_t before = mono_gc_get_used_size();
        run();
        const int64_t added = mono_gc_get_used_size() - before;
        if (mono_gc_collection_count(0) == collections && (allocated < 0 || added < allocated))
            allocated = added;
    }
    for (auto _ : state)
        run();
    state.SetItemsProcessed(state.iterations() * kTouchFramesPerLoop);
    state.counters["managed bytes per frame"] = static_cast<double>(allocated) / kTouchFramesPerLoop;
    if (allocated != 0)
        state.SkipWithError("reading the touches allocates managed memory");
    ResetInput();
}

void BM_InputTouchesFiveTouches(benchmark::State& state)
{
    RunTouchFrames(state, "ReadTouchesArray");
}
BENCHMARK(BM_InputTouchesFiveTouches);

void BM_InputTouchCountAndGetTouchFiveTouches(benchmark::State& state)
{
    RunTouchFrames(state, "ReadTouchesOneByOne");
}
BENCHMARK(BM_InputTouchCountAndGetTouchFiveTouches);
} // namespace
