// The tween kit against hand-written scripts doing the same work:
//
//  - BM_TweenLaunchStop: a script launching a value tween on each of 1,000
//    objects and stopping them, with the destruction at the end of the frame.
//  - BM_AddDestroyEmptyScript: AddComponent and Destroy of an empty script
//    on the same objects, with the same end of frame, each beside the work a
//    launch and its stop must do besides the component: an id of 15
//    characters drawn from the engine's random numbers, and an entry put at
//    the front of a registry and taken out again.
//  - BM_TweenLookTurns: one frame's Update list over 10,000 running look
//    tweens, each easing three angles and writing its transform's rotation.
//  - BM_HandWrittenLookTurns: 10,000 script components whose Update does the
//    same ease and write.
//  - BM_TweenMoves and BM_HandWrittenMoves: the same for 10,000 move-to
//    tweens, each easing three coordinates and writing its position.
//
// Each shows the collections its timed loop met; the launch pair also the
// managed bytes one launch (or add) and its stop allocate.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
constexpr int kTurners = 10000;
constexpr int kLaunches = 1000;

double s_Clock = 0.0;
double ReadClock()
{
    return s_Clock;
}

// Objects running one kind of tween, and as many running its hand-written twin.
struct TweenSet
{
    const char* launch;
    const char* addHandWritten;
    std::vector<GameObject*> tweened;
    std::vector<GameObject*> handWritten;
};

struct KitBench
{
    MonoImage* image = nullptr;
    MonoClass* bench = nullptr;
    TweenSet looks{"LaunchLook", "AddHandLook", {}, {}};
    TweenSet moves{"LaunchMove", "AddHandMove", {}, {}};
    bool ready = false;
};

MonoObject* CallBench(KitBench& bench, const char* method, void* argument)
{
    MonoMethod* found = mono_class_get_method_from_name(bench.bench, method, 1);
    void* arguments[] = {argument};
    MonoObject* exception = nullptr;
    MonoObject* result = found ? mono_runtime_invoke(found, nullptr, arguments, &exception) : nullptr;
    return exception ? nullptr : result;
}

GameObject* NewGameObject()
{
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetDefaults();
    gameObject->SetName("Bench");
    std::string error;
    AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr, &error);
    gameObject->Activate();
    return gameObject;
}

void RunFrame()
{
    s_Clock += 0.02;
    GetTimeManager().Update();
    RunDelayedCallsAtFrameStart();
    GetBehaviourManager().Update();
    RunDelayedCallsAfterUpdate();
    RunDelayedCallsAtEndOfFrame();
    ProcessQueuedMainThreadReleases();
}

void SetActive(std::vector<GameObject*>& objects, bool active)
{
    for (GameObject* gameObject : objects)
    {
        if (active)
            gameObject->Activate();
        else
            gameObject->Deactivate(kNormalDeactivate);
    }
}

KitBench& Bench()
{
    static KitBench bench = [] {
        KitBench b;
        b.image = StartScriptingBenchmarkHost();
        if (!b.image)
            return b;
        b.bench = mono_class_from_name(b.image, "KitBenchmarks", "KitBench");
        GetTimeManager().SetTimeSource(&ReadClock);
        GetTimeManager().ResetTime();
        MonoImage* kits = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly);
        CreateScriptForClass(mono_class_from_name(kits, "", "Tween"));
        b.ready = b.bench != nullptr;
        return b;
    }();
    return bench;
}

// A set's 10,000 tweens and hand-written twins, made for each frame
// benchmark and dropped after it. Every other set is switched off, so that
// a frame measures its own components only.
void MakeSet(KitBench& bench, TweenSet& set)
{
    if (!set.tweened.empty())
        return;
    for (TweenSet* other : {&bench.looks, &bench.moves})
    {
        SetActive(other->tweened, false);
        SetActive(other->handWritten, false);
    }
    for (int i = 0; i < kTurners; ++i)
    {
        set.tweened.push_back(NewGameObject());
        CallBench(bench, set.launch, ObjectToScriptingObject(set.tweened.back()));
        set.handWritten.push_back(NewGameObject());
        CallBench(bench, set.addHandWritten, ObjectToScriptingObject(set.handWritten.back()));
    }
    // Start, the tweens' targets and the first integration of the lists.
    RunFrame();
    RunFrame();
}

// A set lives only for its own benchmark: its 20,000 objects left live made
// every collection of a later benchmark mark them, a cost that landed most on
// the side that allocates most (a launch pass after a frame benchmark took
// 20.8-29.2 ms with 2 or 3 collections, otherwise 6.3-10.9 ms).
void DropSet(TweenSet& set)
{
    for (std::vector<GameObject*>* objects : {&set.tweened, &set.handWritten})
    {
        for (GameObject* gameObject : *objects)
            DestroyObjectImmediate(gameObject);
        objects->clear();
    }
    mono_gc_collect(mono_gc_max_generation());
}

void RunLaunches(benchmark::State& state, const char* method)
{
    KitBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the kits could not be loaded");
        return;
    }
    // The GUI benchmark's frames run on a clock of their own.
    GetTimeManager().SetTimeSource(&ReadClock);
    int count = kLaunches;
    static MonoObject* const objects = [&] {
        MonoObject* made = CallBench(bench, "MakeObjects", &count);
        mono_gchandle_new(made, false);
        return made;
    }();
    // The managed bytes a launch allocates, from the least of a few passes
    // over a few objects that met no collection (the runtime's own threads
    // may allocate too).
    constexpr int kCounted = 100;
    static MonoObject* const counted = [&] {
        int few = kCounted;
        MonoObject* made = CallBench(bench, "MakeObjects", &few);
        mono_gchandle_new(made, false);
        return made;
    }();
    auto endOfFrame = [] {
        s_Clock += 0.02;
        GetTimeManager().Update();
        RunDelayedCallsAfterUpdate();
        RunDelayedCallsAtEndOfFrame();
        ProcessQueuedMainThreadReleases();
    };
    int64_t allocated = -1;
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        mono_gc_collect(mono_gc_max_generation());
        const int collections = mono_gc_collection_count(0);
        const int64_t before = mono_gc_get_used_size();
        CallBench(bench, method, counted);
        endOfFrame();
        const int64_t added = mono_gc_get_used_size() - before;
        if (mono_gc_collection_count(0) == collections && (allocated < 0 || added < allocated))
            allocated = added;
    }
    const int collectionsBefore = mono_gc_collection_count(0);
    for (auto _ : state)
    {
        CallBench(bench, method, objects);
        // The end of the frame: a Destroy takes effect in the pass after the
        // Update list, so that each launch meets objects without last
        // launch's components (the end-of-frame pass alone left every
        // destroyed component on its object, and each repetition slower).
        // The Update list itself is left out: it holds the other
        // benchmarks' tweens and turners.
        endOfFrame();
    }
    state.SetItemsProcessed(state.iterations() * kLaunches);
    state.counters["collections"] = mono_gc_collection_count(0) - collectionsBefore;
    state.counters["managed bytes per launch"] = static_cast<double>(allocated) / kCounted;
    // Only the Transform is left once every launch's component is gone.
    auto* first = ScriptingObjectToObject<GameObject>(mono_array_get(reinterpret_cast<MonoArray*>(objects), MonoObject*, 0));
    if (!first || first->GetComponentCount() != 1)
        state.SkipWithError("the launches' components were not destroyed at the end of their frame");
}

void BM_TweenLaunchStop(benchmark::State& state)
{
    RunLaunches(state, "LaunchAndStop");
}
BENCHMARK(BM_TweenLaunchStop)->Unit(benchmark::kMillisecond);

void BM_AddDestroyEmptyScript(benchmark::State& state)
{
    RunLaunches(state, "AddAndDestroy");
}
BENCHMARK(BM_AddDestroyEmptyScript)->Unit(benchmark::kMillisecond);

void RunFrames(benchmark::State& state, TweenSet KitBench::*which, bool tweens)
{
    KitBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the kits could not be loaded");
        return;
    }
    // The GUI benchmark's frames run on a clock of their own.
    GetTimeManager().SetTimeSource(&ReadClock);
    TweenSet& set = bench.*which;
    MakeSet(bench, set);
    for (TweenSet* other : {&bench.looks, &bench.moves})
    {
        SetActive(other->tweened, false);
        SetActive(other->handWritten, false);
    }
    SetActive(tweens ? set.tweened : set.handWritten, true);
    RunFrame();
    const int collectionsBefore = mono_gc_collection_count(0);
    for (auto _ : state)
    {
        s_Clock += 0.02;
        GetTimeManager().Update();
        GetBehaviourManager().Update();
    }
    state.SetItemsProcessed(state.iterations() * kTurners);
    state.counters["collections"] = mono_gc_collection_count(0) - collectionsBefore;
    DropSet(set);
}

void BM_TweenLookTurns(benchmark::State& state)
{
    RunFrames(state, &KitBench::looks, true);
}
BENCHMARK(BM_TweenLookTurns)->Unit(benchmark::kMillisecond);

void BM_HandWrittenLookTurns(benchmark::State& state)
{
    RunFrames(state, &KitBench::looks, false);
}
BENCHMARK(BM_HandWrittenLookTurns)->Unit(benchmark::kMillisecond);

void BM_TweenMoves(benchmark::State& state)
{
    RunFrames(state, &KitBench::moves, true);
}
BENCHMARK(BM_TweenMoves)->Unit(benchmark::kMillisecond);

void BM_HandWrittenMoves(benchmark::State& state)
{
    RunFrames(state, &KitBench::moves, false);
}
BENCHMARK(BM_HandWrittenMoves)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
