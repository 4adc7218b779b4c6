// REST client GETs against bare web requests, 32 at a time, of one
// plain-text address on the in-process HTTP server (127.0.0.1, kept-alive
// connections):
//
//  - BM_RestClientGets: RestClient.Get of the path; each callback hears the
//    text (not JSON, so no decoding: the client's own cost is measured).
//  - BM_BareWWWGets: a coroutine per request on the same host behaviour
//    makes a WWW of the whole address, waits for it, reads its text, looks
//    up its content type (the client must, to tell JSON from text) and
//    lets it go.
//
// Both run the same frame loop: web requests stepped, the delayed-call
// passes that resume the waiting coroutines, and a short wait for ended
// transfers while a batch is out. Each iteration also runs one untimed
// batch of the other kind just before, so both meet the same load.
//
// A batch is some 2 ms of wall time spread over the main thread, the loader
// thread and 32 server threads. On a loaded machine a batch now and then
// waits several times that for a core, on either side, and the two sides'
// runs meet different loads: trust the instruction counts over the clock.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/TestHttpServer.h"

namespace
{
constexpr int kBatch = 32;

struct RestGets
{
    std::unique_ptr<TestHttpServer> server;
    MonoMethod* startRest = nullptr;
    MonoMethod* startBare = nullptr;
    MonoMethod* done = nullptr;
};

const RestGets* Bench()
{
    static const RestGets* const bench = []() -> const RestGets* {
        MonoImage* image = StartScriptingBenchmarkHost();
        MonoImage* kit = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly + 1);
        MonoClass* klass = image ? mono_class_from_name(image, "RestKitBenchmarks", "RestGetBench") : nullptr;
        MonoClass* hostClass = kit ? mono_class_from_name(kit, "", "RestKitBehaviour") : nullptr;
        if (!klass || !hostClass)
            return nullptr;
        // The client's host object, as the kit would make it.
        auto* host =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        host->ResetDefaults();
        host->SetName("RestClientHost");
        std::string error;
        AddComponentToGameObject(*host, Transform::kClassID, nullptr, &error);
        if (!AddComponentToGameObject(*host, MonoBehaviour::kClassID, CreateScriptForClass(hostClass), &error))
        {
            std::fprintf(stderr, "bench_restkit: %s\n", error.c_str());
            return nullptr;
        }
        host->Activate();
        auto* gets = new RestGets();
        gets->server = std::make_unique<TestHttpServer>();
        gets->server->Route("/plain", [](HttpExchange& exchange) {
            exchange.Respond(200, "ok", {"Content-Type: text/plain"});
        });
        gets->startRest = mono_class_get_method_from_name(klass, "StartRest", 3);
        gets->startBare = mono_class_get_method_from_name(klass, "StartBare", 2);
        gets->done = mono_class_get_method_from_name(klass, "Done", 0);
        return gets->server->IsListening() ? gets : nullptr;
    }();
    return bench;
}

int Done(const RestGets& bench)
{
    MonoObject* done = InvokeBenchmarkMethod(bench.done);
    return done ? *static_cast<int*>(mono_object_unbox(done)) : -1;
}

// Frames until the batch has come back; false when it does not in 10 s.
bool RunUntilDone(const RestGets& bench)
{
    for (int frame = 0; frame < 10000; ++frame)
    {
        const uint64_t ended = GetEndedWebTransferCount();
        GetTimeManager().Update();
        UpdateWebRequests();
        RunDelayedCallsAtFrameStart();
        RunDelayedCallsAfterUpdate();
        RunDelayedCallsAtEndOfFrame();
        if (Done(bench) >= kBatch)
            return true;
        WaitForEndedWebTransfers(ended, 0.001);
    }
    return false;
}

// One batch of the kind; its seconds, or a negative value when it did not
// come back.
double TimedBatch(const RestGets& bench, bool rest)
{
    const std::string base = bench.server->URL("/");
    const std::string url = bench.server->URL("/plain");
    int count = kBatch;
    const auto start = std::chrono::steady_clock::now();
    if (rest)
    {
        void* arguments[] = {CreateMonoString(base.c_str()), CreateMonoString("plain"), &count};
        InvokeBenchmarkMethod(bench.startRest, arguments);
    }
    else
    {
        void* arguments[] = {CreateMonoString(url.c_str()), &count};
        InvokeBenchmarkMethod(bench.startBare, arguments);
    }
    if (!RunUntilDone(bench))
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs a batch of the other kind first, untimed, so that
// both benchmarks' batches meet the same load on a busy machine.
void TimeInterleaved(benchmark::State& state, bool rest)
{
    const RestGets* bench = Bench();
    if (!bench)
    {
        state.SkipWithError("the benchmark scripts or the server did not start");
        return;
    }
    // Both start from a collected heap, whatever ran before them.
    mono_gc_collect(mono_gc_max_generation());
    for (auto _ : state)
    {
        // Paused only so that an instruction count (callgrind, dumping at
        // the pauses) holds this benchmark's own batch; the time is the
        // batch's own either way.
        state.PauseTiming();
        const double other = TimedBatch(*bench, !rest);
        state.ResumeTiming();
        const double seconds = TimedBatch(*bench, rest);
        if (other < 0.0 || seconds < 0.0)
        {
            state.SkipWithError("not every request came back");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    // No loader thread is left running into the program's exit, where the
    // script runtime's own shutdown would keep it from being joined.
    ShutdownWebRequestLoader();
}

void BM_RestClientGets(benchmark::State& state)
{
    TimeInterleaved(state, true);
}
BENCHMARK(BM_RestClientGets)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_BareWWWGets(benchmark::State& state)
{
    TimeInterleaved(state, false);
}
BENCHMARK(BM_BareWWWGets)->Unit(benchmark::kMillisecond)->UseManualTime();
} // namespace
