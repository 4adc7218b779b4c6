// Twenty pop-up targets of each set through a whole appearance, the second
// set's thin twins against the first set's in the same run:
//
//  - BM_PopUpTargetsB: 20 PopUpTargetBs rise, are hit by their ProjectileBs
//    in the speech part's reaction (voice off, effects on), score, show the
//    set's six SplatBs, and sink in local space: 5 real seconds of frames.
//  - BM_PopUpTargets: the same with 20 PopUpTargets, Projectiles, sidekicks
//    and Splats.
//
// The counter gc_bytes_per_hit is the managed memory one untimed cycle
// leaves, per hit (collections may hide some of it).

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
constexpr double kRealFrame = 1.0 / 30.0;
constexpr int kTargets = 20;

double s_Clock = 0.0;
double ReadClock()
{
    return s_Clock;
}

struct PopUpBench
{
    MonoMethod* run = nullptr;
    MonoMethod* raise = nullptr;
    MonoMethod* hit = nullptr;
    MonoMethod* report = nullptr;
    MonoMethod* memory = nullptr;
    bool ready = false;
};

PopUpBench& Bench()
{
    static PopUpBench bench = [] {
        PopUpBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        GetTimeManager().SetTimeSource(&ReadClock);
        GetTimeManager().ResetTime();
        GetTimeManager().SetTimeScale(2.0f);
        MonoImage* kits = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly);
        for (const char* name : {"Tween", "AnimationPump", "LumoAnimationManager", "SpriteText"})
            CreateScriptForClass(mono_class_from_name(kits, "", name));
        MonoImage* gameImage = nullptr;
        for (int index = MonoManager::kFirstGameAssembly; index < MonoManager::kFirstGameAssembly + 8; ++index)
        {
            MonoImage* candidate = GetMonoManager().GetAssemblyImage(index);
            if (candidate && mono_class_from_name(candidate, "", "PopUpTargetB"))
                gameImage = candidate;
        }
        if (!gameImage)
            return b;
        for (const char* name : {"Splat", "SplatB", "SidekickCharacter", "TargetSpeechB", "Projectile", "ProjectileB"})
            CreateScriptForClass(mono_class_from_name(gameImage, "", name));
        for (const char* name : {"BenchFace", "BenchController", "BenchControllerB", "BenchTargetA", "BenchTargetB"})
            CreateScriptForClass(mono_class_from_name(image, "GameBenchmarks", name));
        MonoClass* klass = mono_class_from_name(image, "GameBenchmarks", "PopUpBench");
        MonoMethod* make = klass ? mono_class_get_method_from_name(klass, "Make", 1) : nullptr;
        auto* font = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        font->SetScriptTextPlain("info face=\"Bench\" size=16\ncommon lineHeight=18 base=14 scaleW=256 scaleH=256 "
                                 "pages=1\nchars count=0\nkernings count=0\n");
        font->SetName("PopUpBench");
        void* arguments[] = {ObjectToScriptingObject(font)};
        MonoObject* made = make ? InvokeBenchmarkMethod(make, arguments) : nullptr;
        if (!made || !*static_cast<MonoBoolean*>(mono_object_unbox(made)))
            return b;
        b.run = mono_class_get_method_from_name(klass, "Run", 1);
        b.raise = mono_class_get_method_from_name(klass, "Raise", 1);
        b.hit = mono_class_get_method_from_name(klass, "Hit", 1);
        b.report = mono_class_get_method_from_name(klass, "Report", 1);
        b.memory = mono_class_get_method_from_name(klass, "Memory", 1);
        b.ready = b.run && b.raise && b.hit && b.report && b.memory;
        return b;
    }();
    return bench;
}

// The script points of a player frame: time, fixed steps, Update, the
// coroutines and delayed calls.
void Frame()
{
    s_Clock += kRealFrame;
    TimeManager& time = GetTimeManager();
    time.Update();
    RunDelayedCallsAtFrameStart();
    while (time.StepFixedTime())
    {
        GetFixedBehaviourManager().Update();
        RunDelayedCallsAfterFixedStep();
    }
    GetBehaviourManager().Update();
    RunDelayedCallsAfterUpdate();
}

void Frames(double realSeconds)
{
    for (int i = 0; i < static_cast<int>(realSeconds / kRealFrame + 0.5); ++i)
        Frame();
}

// One appearance of every target: the rise (a real second), the hits, the
// sidekick's slide (a second), the score and the splats, the finish (0.75 s)
// and the sink (a second); the hits made.
int Cycle(PopUpBench& bench, void** side)
{
    InvokeBenchmarkMethod(bench.raise, side);
    Frames(1.1);
    MonoObject* hits = InvokeBenchmarkMethod(bench.hit, side);
    Frames(1.1 + 0.8 + 1.1);
    return hits ? *static_cast<int*>(mono_object_unbox(hits)) : 0;
}

long long Memory(PopUpBench& bench)
{
    int unused = 0;
    void* arguments[] = {&unused};
    MonoObject* bytes = InvokeBenchmarkMethod(bench.memory, arguments);
    return bytes ? *static_cast<int64_t*>(mono_object_unbox(bytes)) : 0;
}

void RunCycles(benchmark::State& state, bool second)
{
    PopUpBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the targets could not be made");
        return;
    }
    MonoBoolean set = second;
    void* side[] = {&set};
    InvokeBenchmarkMethod(bench.run, side);
    Cycle(bench, side);
    int hits = 0;
    for (auto _ : state)
        hits += Cycle(bench, side);
    if (hits != kTargets * static_cast<int>(state.iterations()))
        state.SkipWithError("a target was not hit in every cycle");
    const long long before = Memory(bench);
    const int measured = Cycle(bench, side);
    const long long after = Memory(bench);
    state.counters["gc_bytes_per_hit"] = measured > 0 ? double(after - before) / measured : -1.0;
    MonoObject* shown = InvokeBenchmarkMethod(bench.report, side);
    state.SetLabel(shown ? MonoStringToCpp(reinterpret_cast<MonoString*>(shown)) : "?");
}

void BM_PopUpTargetsB(benchmark::State& state)
{
    RunCycles(state, true);
}
BENCHMARK(BM_PopUpTargetsB)->Unit(benchmark::kMillisecond);

void BM_PopUpTargets(benchmark::State& state)
{
    RunCycles(state, false);
}
BENCHMARK(BM_PopUpTargets)->Unit(benchmark::kMillisecond);
} // namespace
