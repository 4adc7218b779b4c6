// The GUI kit's scrolling list against a hand-written script:
//
//  - BM_ScrollingListGlide: one frame of a 1,000-item vertical list gliding
//    at half a unit a frame (its update: the glide, the content holder
//    moved, the clipping pass showing, clipping and hiding the items that
//    meet the window or leave it).
//  - BM_HandWrittenListGlide: a script moving a holder of the same 1,000
//    items by the same amount, finding the items in the window by
//    arithmetic over their known pitch, and showing, clipping and hiding
//    them with the same calls.
//
// Each reports the items it touched (shown or hidden) per frame. Most of a
// frame on either side is the engine moving the holder's 1,000 children
// with it.

#include <benchmark/benchmark.h>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
constexpr int kItems = 1000;

struct ListBenchState
{
    MonoMethod* listFrame = nullptr;
    MonoMethod* handFrame = nullptr;
    MonoMethod* takeTouched = nullptr;
    bool ready = false;
};

MonoObject* InvokeListBench(MonoMethod* method, int argument)
{
    void* arguments[] = {&argument};
    return InvokeBenchmarkMethod(method, arguments);
}

ListBenchState& ListBenchHost()
{
    static ListBenchState bench = [] {
        ListBenchState b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        MonoClass* fixture = mono_class_from_name(image, "KitBenchmarks", "ListBench");
        if (!fixture)
            return b;
        MonoImage* kits = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly);
        CreateScriptForClass(mono_class_from_name(kits, "", "UIScrollingList"));
        for (const char* name : {"BenchList", "BenchListItem", "HandListLoop"})
            CreateScriptForClass(mono_class_from_name(image, "KitBenchmarks", name));
        b.listFrame = mono_class_get_method_from_name(fixture, "ListFrame", 1);
        b.handFrame = mono_class_get_method_from_name(fixture, "HandFrame", 1);
        b.takeTouched = mono_class_get_method_from_name(fixture, "TakeTouched", 1);
        MonoObject* made = InvokeListBench(mono_class_get_method_from_name(fixture, "Make", 1), kItems);
        b.ready = made && *static_cast<MonoBoolean*>(mono_object_unbox(made));
        return b;
    }();
    return bench;
}

void RunListFrames(benchmark::State& state, MonoMethod* ListBenchState::*frame)
{
    ListBenchState& bench = ListBenchHost();
    if (!bench.ready)
    {
        state.SkipWithError("the list could not be set up");
        return;
    }
    for (int warm = 0; warm < 3; ++warm)
        InvokeListBench(bench.*frame, 0);
    InvokeListBench(bench.takeTouched, 0);
    for (auto _ : state)
        InvokeListBench(bench.*frame, 0);
    MonoObject* touched = InvokeListBench(bench.takeTouched, 0);
    state.counters["itemsTouched"] = benchmark::Counter(
        touched ? *static_cast<int*>(mono_object_unbox(touched)) : 0, benchmark::Counter::kAvgIterations);
}

void BM_ScrollingListGlide(benchmark::State& state)
{
    RunListFrames(state, &ListBenchState::listFrame);
}
BENCHMARK(BM_ScrollingListGlide)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenListGlide(benchmark::State& state)
{
    RunListFrames(state, &ListBenchState::handFrame);
}
BENCHMARK(BM_HandWrittenListGlide)->Unit(benchmark::kMicrosecond);
} // namespace
