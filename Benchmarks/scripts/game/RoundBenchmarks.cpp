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

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr double kRealFrame = 1.0 / 30.0;

double s_Clock = 0.0;
double ReadClock()
{
    return s_Clock;
}

struct RoundBench
{
    GameObject* game = nullptr;
    GameObject* hand = nullptr;
    MonoMethod* clocks = nullptr;
    MonoMethod* run = nullptr;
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

MonoImage* GameImage()
{
    MonoImage* gameImage = nullptr;
    for (int index = MonoManager::kFirstGameAssembly; index < MonoManager::kFirstGameAssembly + 8; ++index)
    {
        MonoImage* candidate = GetMonoManager().GetAssemblyImage(index);
        if (candidate && mono_class_from_name(candidate, "", "PlaySceneControllerA"))
            gameImage = candidate;
    }
    return gameImage;
}

RoundBench& Bench()
{
    static RoundBench bench = [] {
        RoundBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        GetTimeManager().SetTimeSource(&ReadClock);
        GetTimeManager().ResetTime();
        GetTimeManager().SetTimeScale(2.0f);
        if (!GetGlobalManagerPtr(kInputManager))
            SetGlobalManager(kInputManager, CreateObject<InputManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        auto screen = std::make_unique<ScreenManager>();
        screen->SetCurrentResolutionFields(kWidth, kHeight);
        InitScreenManager(std::move(screen));
        ResetInput();
        MonoImage* kits = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly);
        CreateScriptForClass(mono_class_from_name(kits, "", "SpriteText"));
        MonoImage* gameImage = GameImage();
        if (!gameImage)
            return b;
        for (const char* name : {"Projectile", "ProjectilePresenter", "Commentator"})
            CreateScriptForClass(mono_class_from_name(gameImage, "", name));
        for (const char* name : {"BenchController", "BenchClock", "HandRound", "HandClock", "HandThrown", "HandVoice"})
            CreateScriptForClass(mono_class_from_name(image, "GameBenchmarks", name));
        MonoClass* klass = mono_class_from_name(image, "GameBenchmarks", "RoundBench");
        MonoMethod* make = klass ? mono_class_get_method_from_name(klass, "MakeScene", 1) : nullptr;
        auto* font = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        font->SetScriptTextPlain(BenchFont());
        font->SetName("Bench");
        void* arguments[] = {ObjectToScriptingObject(font)};
        auto* made = make ? reinterpret_cast<MonoArray*>(InvokeBenchmarkMethod(make, arguments)) : nullptr;
        if (!made)
            return b;
        b.clocks = mono_class_get_method_from_name(klass, "Clocks", 1);
        b.run = mono_class_get_method_from_name(klass, "Run", 1);
        b.game = ScriptingObjectToObject<GameObject>(mono_array_get(made, MonoObject*, 0));
        b.hand = ScriptingObjectToObject<GameObject>(mono_array_get(made, MonoObject*, 1));
        b.ready = b.game && b.hand && b.clocks && b.run;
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

// The script points of a player frame: time, fixed steps, Update, the
// coroutines and delayed calls.
void PlayFrame(RoundBench& bench)
{
    MoveTouch(bench);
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
    GetInputManager().NextFrame();
}

void RunPlayFrames(benchmark::State& state, bool game)
{
    RoundBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the round could not be made");
        return;
    }
    MonoBoolean gameSide = game;
    void* side[] = {&gameSide};
    InvokeBenchmarkMethod(bench.run, side);
    for (int warm = 0; warm < 3; ++warm)
        PlayFrame(bench);
    for (auto _ : state)
        PlayFrame(bench);
    int unused = 0;
    void* arguments[] = {&unused};
    MonoObject* shown = InvokeBenchmarkMethod(bench.clocks, arguments);
    state.SetLabel(shown ? MonoStringToCpp(reinterpret_cast<MonoString*>(shown)) : "?");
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
    MonoMethod* run = nullptr;
    MonoMethod* powers = nullptr;
    PlatformTouch touches[5];
    int frame = 0;
    bool ready = false;
};

SecondSetBench& SecondBench()
{
    static SecondSetBench bench = [] {
        SecondSetBench b;
        // The first-set round's host start: the time, the screen and the input.
        if (!Bench().ready)
            return b;
        MonoImage* image = StartScriptingBenchmarkHost();
        MonoImage* gameImage = GameImage();
        CreateScriptForClass(mono_class_from_name(gameImage, "", "ProjectileB"));
        CreateScriptForClass(mono_class_from_name(image, "GameBenchmarks", "BenchControllerB"));
        MonoClass* klass = mono_class_from_name(image, "GameBenchmarks", "SecondSetBench");
        MonoMethod* make = klass ? mono_class_get_method_from_name(klass, "MakeScene", 1) : nullptr;
        int unused = 0;
        void* arguments[] = {&unused};
        if (!make)
            return b;
        InvokeBenchmarkMethod(make, arguments);
        b.run = mono_class_get_method_from_name(klass, "Run", 1);
        b.powers = mono_class_get_method_from_name(klass, "Powers", 1);
        b.ready = b.run && b.powers;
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
    GetInputManager().NextFrame();
}

void RunSetFrames(benchmark::State& state, bool second)
{
    SecondSetBench& bench = SecondBench();
    if (!bench.ready)
    {
        state.SkipWithError("the sets' rounds could not be made");
        return;
    }
    MonoBoolean secondSide = second;
    void* side[] = {&secondSide};
    InvokeBenchmarkMethod(bench.run, side);
    for (int warm = 0; warm < 240; ++warm)
        SetPlayFrame(bench);
    for (auto _ : state)
        SetPlayFrame(bench);
    int unused = 0;
    void* arguments[] = {&unused};
    MonoObject* shown = InvokeBenchmarkMethod(bench.powers, arguments);
    state.SetLabel(shown ? MonoStringToCpp(reinterpret_cast<MonoString*>(shown)) : "?");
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
