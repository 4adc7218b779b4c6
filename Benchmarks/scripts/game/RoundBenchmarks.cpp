// A play frame of the first set's round against hand-written scripts:
//
//  - BM_PlayFrame: the game's scene controller reading a moving touch, its
//    round clock counting real seconds and showing them, ten projectiles in
//    flight watching their time-outs (and the special mode in each fixed
//    step), the presenter and the commentator, over one frame at the play
//    speed of 2.
//  - BM_HandWrittenPlayFrame: one hand-written behaviour for each of them,
//    making the same engine calls (touches, time, the clock's text) in the
//    same frame.
//
// and the two swiping sets' shared code against each other, in one run:
//
//  - BM_SecondSetPlayFrame / BM_FirstSetPlayFrame: the same playing round in
//    each set, its controller tracking and measuring the swipes of five
//    fingers and three projectiles in flight, over one frame at the play
//    speed of 2.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/scripts/game/GameBenchmarkSupport.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 1136;

struct RoundBench
{
    GameObject* game = nullptr;
    GameObject* hand = nullptr;
    SceneSides scene;
    PlatformTouch touch;
    int frame = 0;
    bool ready = false;
};

// Digits, the separator and a few letters in 16 x 16 cells of a 256 x 256 page.
std::string BenchFont()
{
    std::string text = "info face=\"Bench\" size=16\ncommon lineHeight=18 base=14 scaleW=256 scaleH=256 pages=1\n"
                       "chars count=95\n";
    for (int id = 32; id < 127; ++id)
    {
        const int cell = id - 32;
        text += "char id=" + std::to_string(id) + " x=" + std::to_string(cell % 16 * 16) +
                " y=" + std::to_string(cell / 16 * 16) + " width=16 height=16 xoffset=0 yoffset=2 xadvance=8\n";
    }
    return text + "kernings count=0\n";
}

RoundBench& Bench()
{
    static RoundBench bench = [] {
        RoundBench b;
        if (!StartScriptingBenchmarkHost())
            return b;
        StartBenchmarkClock(kPlaySpeed);
        if (!GetGlobalManagerPtr(kInputManager))
            SetGlobalManager(kInputManager, CreateObject<InputManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        auto screen = std::make_unique<ScreenManager>();
        screen->SetCurrentResolutionFields(kWidth, kHeight);
        InitScreenManager(std::move(screen));
        ResetInput();
        if (!AddGameScripts({"SpriteText", "Projectile", "ProjectilePresenter", "Commentator"}))
            return b;
        AddBenchScripts({"BenchController", "BenchClock", "HandRound", "HandClock", "HandThrown", "HandVoice"});
        const BenchClass klass("RoundBench");
        TextAsset* font = NewTextAsset("Bench", BenchFont());
        auto* made = reinterpret_cast<MonoArray*>(klass.Call("MakeScene", {ObjectToScriptingObject(font)}));
        if (!made)
            return b;
        b.scene = SidesOf(klass, "Clocks");
        b.game = ScriptingObjectToObject<GameObject>(mono_array_get(made, MonoObject*, 0));
        b.hand = ScriptingObjectToObject<GameObject>(mono_array_get(made, MonoObject*, 1));
        b.ready = b.game && b.hand && b.scene.ready;
        return b;
    }();
    return bench;
}

// One finger sliding up the screen, as during a swipe: every frame reads it.
void MoveTouch(RoundBench& bench)
{
    PlatformTouch& touch = bench.touch;
    const bool began = touch.id == 0;
    touch.id = 1;
    touch.phase = began ? kTouchBegan : kTouchMoved;
    touch.previousLocation = touch.location;
    touch.location = Vector2f(320.0f, static_cast<float>(kHeight - 100 - bench.frame % 800));
    if (began)
        touch.previousLocation = touch.location;
    std::vector<const PlatformTouch*> changed{&touch}, all{&touch};
    ProcessTouches(changed, all);
    CloseTouchFrame();
    ++bench.frame;
}

// A player frame of the round: the touch, then the script points with the
// fixed steps and the input's frame closed.
void PlayFrame(RoundBench& bench)
{
    MoveTouch(bench);
    StepBenchmarkFrame(kBenchRealFrame, kWithFixedSteps | kWithInputFrame);
}

void RunPlayFrames(benchmark::State& state, bool game)
{
    RoundBench& bench = Bench();
    if (!BenchReady(state, bench.ready, "the round could not be made"))
        return;
    // The program's other benchmarks set screens of their own.
    GetScreenManager().SetCurrentResolutionFields(kWidth, kHeight);
    MeasureSideFrames(state, bench.scene, game, 3, [&bench] { PlayFrame(bench); });
}

void BM_PlayFrame(benchmark::State& state)
{
    RunPlayFrames(state, true);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenPlayFrame(benchmark::State& state)
{
    RunPlayFrames(state, false);
}
BENCHMARK(BM_HandWrittenPlayFrame)->Unit(benchmark::kMicrosecond);

struct SecondSetBench
{
    SceneSides scene;
    PlatformTouch touches[5];
    int frame = 0;
};

SecondSetBench& SecondBench()
{
    static SecondSetBench bench = [] {
        SecondSetBench b;
        // The first-set round's host start: the time, the screen and the input.
        if (!Bench().ready || !AddGameScripts({"ProjectileB"}))
            return b;
        AddBenchScripts({"BenchControllerB"});
        const BenchClass klass("SecondSetBench");
        if (!klass.Method("MakeScene", 1))
            return b;
        int unused = 0;
        klass.Call("MakeScene", {&unused});
        b.scene = SidesOf(klass, "Powers");
        return b;
    }();
    return bench;
}

// Five fingers, each down for 24 frames sliding up the screen and then
// lifted, a fifth of a life apart: some frame of every few begins or ends a
// swipe, which the controller tracks and measures.
void MoveTouches(SecondSetBench& bench)
{
    constexpr int kLife = 24;
    std::vector<const PlatformTouch*> touches;
    for (int finger = 0; finger < 5; ++finger)
    {
        PlatformTouch& touch = bench.touches[finger];
        const int age = (bench.frame + finger * kLife / 5) % kLife;
        touch.id = finger + 1;
        touch.phase = age == 0 ? kTouchBegan : age == kLife - 1 ? kTouchEnded : kTouchMoved;
        touch.previousLocation = touch.location;
        touch.location = Vector2f(100.0f + finger * 100.0f, static_cast<float>(kHeight - 100 - age * 20));
        if (age == 0)
            touch.previousLocation = touch.location;
        touches.push_back(&touch);
    }
    ProcessTouches(touches, touches);
    CloseTouchFrame();
    ++bench.frame;
}

void SetPlayFrame(SecondSetBench& bench)
{
    MoveTouches(bench);
    StepBenchmarkFrame(kBenchRealFrame, kWithFixedSteps | kWithInputFrame);
}

void RunSetFrames(benchmark::State& state, bool second)
{
    SecondSetBench& bench = SecondBench();
    if (!BenchReady(state, bench.scene.ready, "the sets' rounds could not be made"))
        return;
    // The fingers are placed on the round's portrait screen (see RunPlayFrames).
    GetScreenManager().SetCurrentResolutionFields(kWidth, kHeight);
    MeasureSideFrames(state, bench.scene, second, 240, [&bench] { SetPlayFrame(bench); });
}

void BM_FirstSetPlayFrame(benchmark::State& state)
{
    RunSetFrames(state, false);
}
BENCHMARK(BM_FirstSetPlayFrame)->Unit(benchmark::kMicrosecond);

void BM_SecondSetPlayFrame(benchmark::State& state)
{
    RunSetFrames(state, true);
}
BENCHMARK(BM_SecondSetPlayFrame)->Unit(benchmark::kMicrosecond);
} // namespace
