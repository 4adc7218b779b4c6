// The REST kit's JSON reader against the class library's (System.Json) on
// the same document of about a megabyte:
//
//  - BM_KitJsonDecode: Json.Decode into Hashtables and ArrayLists.
//  - BM_SystemJsonParse: System.Json.JsonValue.Parse of the same text.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"

namespace
{
// Finds the script class and runs its Prepare once for both benchmarks. The static keeps the
// outcome, a failure included: later callers then get null at once, with no second try or message.
MonoClass* Bench()
{
    static MonoClass* const bench = [] {
        MonoImage* image = StartScriptingBenchmarkHost();
        MonoClass* klass = image ? mono_class_from_name(image, "RestKitBenchmarks", "JsonBench") : nullptr;
        MonoMethod* prepare = klass ? mono_class_get_method_from_name(klass, "Prepare", 0) : nullptr;
        MonoObject* exception = nullptr;
        if (prepare)
            mono_runtime_invoke(prepare, nullptr, nullptr, &exception);
        if (!prepare || exception)
        {
            // The tests follow the order of the steps, so the message names the first that failed.
            std::fprintf(stderr, "bench_restkit: %s\n", !klass ? "no JsonBench class" : !prepare ? "no Prepare" : "Prepare threw");
            if (exception)
                mono_print_unhandled_exception(exception);
            // The cast gives this return the same type as the other, which a lambda without a
            // declared return type needs.
            return static_cast<MonoClass*>(nullptr);
        }
        return klass;
    }();
    return bench;
}

// The method is looked up with no parameters and run without an instance, so it must be static and
// take none. It must also return something: a null result counts as a failure, as an exception
// does.
void RunDecode(benchmark::State& state, const char* method)
{
    MonoClass* bench = Bench();
    MonoMethod* decode = bench ? mono_class_get_method_from_name(bench, method, 0) : nullptr;
    if (!decode)
    {
        state.SkipWithError("the benchmark scripts did not load");
        return;
    }
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        MonoObject* count = mono_runtime_invoke(decode, nullptr, nullptr, &exception);
        if (exception || !count)
        {
            state.SkipWithError("the decode failed");
            return;
        }
        benchmark::DoNotOptimize(count);
    }
}

void BM_KitJsonDecode(benchmark::State& state)
{
    RunDecode(state, "DecodeKit");
}
BENCHMARK(BM_KitJsonDecode)->Unit(benchmark::kMillisecond);

void BM_SystemJsonParse(benchmark::State& state)
{
    RunDecode(state, "DecodeSystemJson");
}
BENCHMARK(BM_SystemJsonParse)->Unit(benchmark::kMillisecond);
} // namespace
