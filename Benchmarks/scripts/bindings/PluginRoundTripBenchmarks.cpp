// Native plug-in round trips, 10,000 a frame, against the message queue
// alone on the same texts:
//
//  - BM_PluginRoundTrips: a script calls the analytics binding 10,000 times;
//    each call crosses into the package's entry, which queues its answer
//    (the space's name); at the frame step the answers go to the package's
//    thread, which queues them for scripts, and the queue delivers each to
//    FlurryManager, whose event a handler hears.
//  - BM_QueuedTextsToPlainReceiver: a C++ loop takes the script's same 10,000
//    texts, converts each to a native text as the binding's crossing must
//    (the runtime's own conversion, and the copy freed after the call),
//    queues it straight to a script's plain method, and the queue delivers
//    them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Classes/ScriptMessageQueue.h"
#include "Platform/Plugins/PluginHub.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr int kPerFrame = 10000;

struct RoundTrips
{
    MonoClass* bench = nullptr;
    MonoMethod* ask = nullptr;
    MonoMethod* takeHeard = nullptr;
    // The script's texts, held by its own array; the collector never moves them.
    std::vector<MonoString*> spaces;
};

bool AddScriptObject(const char* name, MonoClass* klass)
{
    MonoScript* script = klass ? CreateScriptForClass(klass) : nullptr;
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetDefaults();
    gameObject->SetName(name);
    std::string error;
    AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr, &error);
    const bool added = script && AddComponentToGameObject(*gameObject, MonoBehaviour::kClassID, script, &error);
    gameObject->Activate();
    if (!added)
        std::fprintf(stderr, "bench_restkit: %s: %s\n", name, error.c_str());
    return added;
}

const RoundTrips* Bench()
{
    static const RoundTrips* const bench = []() -> const RoundTrips* {
        MonoImage* image = StartScriptingBenchmarkHost();
        MonoImage* kit = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly + 1);
        auto* trips = new RoundTrips();
        trips->bench = image ? mono_class_from_name(image, "RestKitBenchmarks", "RoundTripBench") : nullptr;
        if (!trips->bench || !kit ||
            !AddScriptObject("FlurryManager", mono_class_from_name(kit, "", "FlurryManager")) ||
            !AddScriptObject("Receiver", mono_class_from_name(image, "RestKitBenchmarks", "PlainReceiver")) ||
            !InvokeBenchmarkMethod(mono_class_get_method_from_name(trips->bench, "Prepare", 0)))
            return nullptr;
        trips->ask = mono_class_get_method_from_name(trips->bench, "Ask", 0);
        trips->takeHeard = mono_class_get_method_from_name(trips->bench, "TakeHeard", 0);
        MonoMethod* space = mono_class_get_method_from_name(trips->bench, "Space", 1);
        for (int i = 0; i < kPerFrame; ++i)
        {
            void* arguments[] = {&i};
            MonoObject* text = InvokeBenchmarkMethod(space, arguments);
            trips->spaces.push_back(reinterpret_cast<MonoString*>(text));
        }
        // As the player runs them: answers to the message queue, no call log.
        Platform::SetPluginAnswerSink(&NativeSendMessage);
        Platform::SetPluginCallLogging(false);
        return trips;
    }();
    return bench;
}

int TakeHeard(const RoundTrips& bench)
{
    MonoObject* heard = InvokeBenchmarkMethod(bench.takeHeard);
    return heard ? *static_cast<int*>(mono_object_unbox(heard)) : -1;
}

void BM_PluginRoundTrips(benchmark::State& state)
{
    const RoundTrips* bench = Bench();
    if (!bench)
    {
        state.SkipWithError("the benchmark scripts did not load");
        return;
    }
    for (auto _ : state)
    {
        InvokeBenchmarkMethod(bench->ask);
        Platform::StepPluginFrame();
        Platform::WaitForPluginAnswersHandedOver();
        GetScriptMessageQueue().DeliverAll();
        if (TakeHeard(*bench) != kPerFrame)
        {
            state.SkipWithError("not every answer was heard");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPerFrame);
}
BENCHMARK(BM_PluginRoundTrips)->Unit(benchmark::kMillisecond);

void BM_QueuedTextsToPlainReceiver(benchmark::State& state)
{
    const RoundTrips* bench = Bench();
    if (!bench)
    {
        state.SkipWithError("the benchmark scripts did not load");
        return;
    }
    for (auto _ : state)
    {
        for (MonoString* space : bench->spaces)
        {
            char* text = mono_string_to_utf8(space);
            NativeSendMessage("Receiver", "receive", text);
            mono_free(text);
        }
        GetScriptMessageQueue().DeliverAll();
        if (TakeHeard(*bench) != kPerFrame)
        {
            state.SkipWithError("not every text was heard");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPerFrame);
}
BENCHMARK(BM_QueuedTextsToPlainReceiver)->Unit(benchmark::kMillisecond);
} // namespace
