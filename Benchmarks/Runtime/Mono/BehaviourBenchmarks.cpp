// Script components in the update lists and coroutine steps, per behaviour
// and per step, against the raw invoke paths of ScriptingBenchmarks.cpp:
//
//  - BM_BehaviourManagerEmptyUpdate: the Update list over 10,000 script
//    components whose Update is empty (one item = one behaviour called);
//    the list calls through the unmanaged thunk cached per component.
//  - BM_RawThunkEmptyUpdate: the same 10,000 instances called through the
//    thunk in a plain loop, the floor the list is measured against.
//  - BM_CoroutineYieldNullStep: 10,000 coroutines yielding null, one frame
//    of the delayed-call pass that resumes them (one item = one step).

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
constexpr int kBehaviourCount = 10000;

double s_Clock = 0.0;
double ReadClock()
{
    return s_Clock;
}


struct BehaviourBench
{
    MonoImage* image = nullptr;
    std::vector<MonoBehaviour*> updaters;
    std::vector<MonoBehaviour*> yielders;
    bool ready = false;
};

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

std::vector<MonoBehaviour*> MakeBehaviours(MonoImage* image, const char* className)
{
    std::vector<MonoBehaviour*> behaviours;
    MonoScript* script = CreateScriptForClass(mono_class_from_name(image, "BehaviourBenchmarks", className));
    if (!script)
        return behaviours;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        std::string error;
        auto* behaviour = static_cast<MonoBehaviour*>(
            AddComponentToGameObject(*NewGameObject(), MonoBehaviour::kClassID, script, &error));
        if (behaviour)
            behaviours.push_back(behaviour);
    }
    return behaviours;
}

void RunFrameStart()
{
    s_Clock += 0.02;
    GetTimeManager().Update();
    RunDelayedCallsAtFrameStart();
}

BehaviourBench& Bench()
{
    static BehaviourBench bench = [] {
        BehaviourBench b;
        b.image = StartScriptingBenchmarkHost();
        if (!b.image)
            return b;
        GetTimeManager().SetTimeSource(&ReadClock);
        GetTimeManager().ResetTime();
        b.updaters = MakeBehaviours(b.image, "EmptyUpdate");
        b.yielders = MakeBehaviours(b.image, "NullYielder");
        // Deactivated until their benchmark runs, so that each measures its own work only.
        for (MonoBehaviour* behaviour : b.yielders)
            behaviour->SetEnabled(false);
        // Start and the first integration of the lists happen outside the measurement.
        RunFrameStart();
        GetBehaviourManager().Update();
        b.ready = b.updaters.size() == kBehaviourCount && b.yielders.size() == kBehaviourCount;
        return b;
    }();
    return bench;
}

void BM_BehaviourManagerEmptyUpdate(benchmark::State& state)
{
    BehaviourBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script components could not be made");
        return;
    }
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_BehaviourManagerEmptyUpdate);

void BM_RawThunkEmptyUpdate(benchmark::State& state)
{
    BehaviourBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script components could not be made");
        return;
    }
    MonoMethod* update = bench.updaters.front()->GetMethod(kUpdate);
    auto thunk = reinterpret_cast<void (*)(MonoObject*, MonoException**)>(mono_method_get_unmanaged_thunk(update));
    std::vector<MonoObject*> instances;
    for (MonoBehaviour* behaviour : bench.updaters)
        instances.push_back(behaviour->GetInstance());
    for (auto _ : state)
    {
        for (MonoObject* instance : instances)
        {
            MonoException* exception = nullptr;
            thunk(instance, &exception);
            benchmark::DoNotOptimize(exception);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_RawThunkEmptyUpdate);

void BM_CoroutineYieldNullStep(benchmark::State& state)
{
    BehaviourBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the script components could not be made");
        return;
    }
    MonoMethod* startSpin = mono_class_get_method_from_name(bench.yielders.front()->GetClass(), "StartSpin", 0);
    for (MonoBehaviour* behaviour : bench.yielders)
    {
        behaviour->SetEnabled(true);
        MonoObject* exception = nullptr;
        mono_runtime_invoke(startSpin, behaviour->GetInstance(), nullptr, &exception);
    }
    for (auto _ : state)
    {
        // A new frame (the yields wait for the next one), then the update pass
        // that resumes every coroutine once.
        s_Clock += 0.02;
        GetTimeManager().Update();
        RunDelayedCallsAfterUpdate();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    for (MonoBehaviour* behaviour : bench.yielders)
    {
        StopAllCoroutines(*behaviour);
        behaviour->SetEnabled(false);
    }
}
BENCHMARK(BM_CoroutineYieldNullStep);
} // namespace
