// One catch of the second set from the pickup trigger's entry to the
// projectile home, through the game's relay and messages by name, against
// the same steps written by hand with direct calls:
//
//  - BM_CatchChain: PickupTriggerB sends Catch upwards by name to the main
//    basket (MainBasketB), which sticks the ProjectileB on its catch point
//    (StickToB's two tweens), scores and shows the points; the move tween's
//    completion message, by name, sends the projectile home, which tells its
//    holder by name that it left.
//  - BM_HandWrittenCatchChain: a relay that calls the basket it found up its
//    parents, MainBasketCore.Catch's steps calling the projectile's stick,
//    the same tweens without a completion message, and the projectile going
//    home once it reads its move finished after the frame's updates.
//
// An iteration is the entry and the frames to the one in which the
// projectile is home, each frame as long as the time manager lets one be
// (a third of a second at the play speed: the least frames the tweens
// allow); the first, untimed catch finds how many.
//
// Warm: the same objects every iteration, readied again between iterations
// (untimed). Cold (the Cold pair): fresh objects every iteration, made (untimed)
// before it and destroyed before the next: what a new object pays on its
// first catch (its wrappers, the relay's lookup of its receiver, the first
// components added to it) is timed. What happens once in a process (the
// compilation of the methods, the runtime's call wrappers, the message
// tables a script builds as it loads) cannot come again and is paid by the
// untimed first catch of each side.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
// Enough for any clamp of the frame: the tweens last one real second.
constexpr int kMostFrames = 40;

struct ChainBench
{
    MonoMethod* make = nullptr;
    MonoMethod* alive = nullptr;
    MonoMethod* remake = nullptr;
    MonoMethod* run = nullptr;
    MonoMethod* park = nullptr;
    MonoMethod* enter = nullptr;
    MonoMethod* home = nullptr;
    MonoMethod* readyAgain = nullptr;
    MonoMethod* report = nullptr;
    MonoMethod* settle = nullptr;
    MonoMethod* animations = nullptr;
    std::vector<AnimationClip*> clips;
    TextAsset* font = nullptr;
    bool ready = false;
};

// A clip of a second whose one track moves nothing in the scene.
AnimationClip* SilentClip(const char* name)
{
    AnimationClip* clip = CreateObject<AnimationClip>(kAfterLoadCreatedInCode, kMemBaseObject);
    clip->SetName(name);
    Vector3Curve track;
    track.path = "unbound";
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(1.0f, Vector3f(0, 0, 0)));
    clip->GetPositionCurves().push_back(track);
    clip->OnAfterLoad(kAfterLoadDefault);
    // Kept through the unloading of unused assets that another benchmark's
    // level load runs, which may have taken the baskets that held it.
    clip->SetObjectFlags(kHideFlagsDontSave);
    return clip;
}

// The basket's body clips given to the animations a side's making answers.
bool GiveClips(const ChainBench& bench, MonoObject* made)
{
    auto* animations = reinterpret_cast<MonoArray*>(made);
    if (!animations)
        return false;
    for (uintptr_t i = 0; i < mono_array_length(animations); ++i)
    {
        auto* animation = ScriptingObjectToObject<Animation>(mono_array_get(animations, MonoObject*, i));
        if (!animation)
            return false;
        animation->SetPlayAutomatically(false);
        animation->SetClip(bench.clips.front());
        animation->SetClips(bench.clips);
    }
    return true;
}

// The shared part and both sides made (again), the baskets given their clips.
bool MakeScene(const ChainBench& bench)
{
    void* arguments[] = {ObjectToScriptingObject(bench.font)};
    if (!ScriptValue<MonoBoolean>(InvokeBenchmarkMethod(bench.make, arguments), false))
        return false;
    for (bool game : {true, false})
    {
        if (!GiveClips(bench, InvokeWithFlag(bench.remake, game)))
            return false;
    }
    return true;
}

ChainBench& Bench()
{
    static ChainBench bench = [] {
        ChainBench b;
        if (!StartScriptingBenchmarkHost())
            return b;
        StartBenchmarkClock(kPlaySpeed);
        if (!AddGameScripts({"Tween", "SpriteText", "PickupTriggerB", "ProjectileB"}))
            return b;
        AddBenchScripts({"BenchFace", "BenchControllerB", "BenchBasketB", "HandPickupTrigger", "HandBasketB",
                         "HandProjectileB"});
        const BenchClass klass("CatchChainBench");
        const char* fontText = "info face=\"Bench\" size=16\ncommon lineHeight=18 base=14 scaleW=256 scaleH=256 "
                               "pages=1\nchars count=0\nkernings count=0\n";
        b.font = NewTextAsset("CatchChainBench", fontText);
        for (const char* name : {"BasketIdle", "BasketHit", "BasketHold"})
            b.clips.push_back(SilentClip(name));
        b.make = klass.Method("Make", 1);
        b.alive = klass.Method("Alive", 0);
        b.remake = klass.Method("Remake", 1);
        b.run = klass.Method("Run", 1);
        b.park = klass.Method("Park", 0);
        b.enter = klass.Method("Enter", 1);
        b.home = klass.Method("Home", 1);
        b.readyAgain = klass.Method("Ready", 1);
        b.report = klass.Method("Report", 1);
        b.settle = klass.Method("Settle", 0);
        b.ready = b.make && b.alive && b.remake && b.run && b.park && b.enter && b.home && b.readyAgain &&
                  b.report && b.settle && MakeScene(b);
        return b;
    }();
    return bench;
}

void Frame()
{
    StepBenchmarkFrame(GetTimeManager().GetMaximumTimestep(), kWithLateUpdate);
}

bool IsHome(const ChainBench& bench, bool game)
{
    return ScriptValue<MonoBoolean>(InvokeWithFlag(bench.home, game), false);
}

// The side's objects ready for a catch: fresh ones (cold) or the same again.
bool Prepare(const ChainBench& bench, bool game, bool cold)
{
    if (cold)
        return GiveClips(bench, InvokeWithFlag(bench.remake, game));
    InvokeWithFlag(bench.readyAgain, game);
    return true;
}

void RunChain(benchmark::State& state, bool game, bool cold)
{
    ChainBench& bench = Bench();
    if (!BenchReady(state, bench.ready, "the catch could not be made"))
        return;
    BeginBenchmarkRun(kPlaySpeed);
    if (!ScriptValue<MonoBoolean>(InvokeBenchmarkMethod(bench.alive), false) &&
        !BenchReady(state, MakeScene(bench), "the catch could not be made again"))
        return;
    InvokeWithFlag(bench.run, game);
    // The first catch, untimed: the frames the chain takes.
    int frames = 0;
    if (Prepare(bench, game, cold))
    {
        InvokeWithFlag(bench.enter, game);
        while (frames < kMostFrames && !IsHome(bench, game))
        {
            Frame();
            ++frames;
        }
    }
    if (frames == kMostFrames || frames == 0)
    {
        InvokeBenchmarkMethod(bench.park);
        state.SkipWithError("the first catch did not come home");
        return;
    }
    bool first = true;
    int astray = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!first && !IsHome(bench, game))
            ++astray;
        first = false;
        if (!Prepare(bench, game, cold))
            ++astray;
        state.ResumeTiming();
        InvokeWithFlag(bench.enter, game);
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    if (!first && !IsHome(bench, game))
        ++astray;
    InvokeBenchmarkMethod(bench.settle);
    ProcessQueuedMainThreadReleases();
    MonoObject* report = InvokeWithFlag(bench.report, game);
    InvokeBenchmarkMethod(bench.park);
    if (astray > 0)
        state.SkipWithError("a catch did not come home in the frames of the first");
    state.SetLabel(std::to_string(frames) + " frames; " + ScriptString(report, "?"));
}

void BM_CatchChain(benchmark::State& state)
{
    RunChain(state, true, false);
}
BENCHMARK(BM_CatchChain)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenCatchChain(benchmark::State& state)
{
    RunChain(state, false, false);
}
BENCHMARK(BM_HandWrittenCatchChain)->Unit(benchmark::kMicrosecond);

void BM_CatchChainCold(benchmark::State& state)
{
    RunChain(state, true, true);
}
BENCHMARK(BM_CatchChainCold)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenCatchChainCold(benchmark::State& state)
{
    RunChain(state, false, true);
}
BENCHMARK(BM_HandWrittenCatchChainCold)->Unit(benchmark::kMicrosecond);
} // namespace
