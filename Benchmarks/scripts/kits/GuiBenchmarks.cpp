// The GUI kit's manager against a hand-written pointer loop:
//
//  - BM_UIManagerUpdate: one frame's Update list with the UI manager alone,
//    200 box controls on the screen (the two control bases in turn) and 5
//    touches moving over them (polling, hit tests through the camera,
//    dispatch to the control under each).
//  - BM_HandWrittenPointerLoop: one script whose Update ray-tests the same
//    touches against the same colliders and calls the control it hits.
//
// Both read the touches from the shell's slots and hit-test in the Bullet
// scene.

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr int kTouches = 5;
constexpr float kWidth = 320.0f;
constexpr float kHeight = 480.0f;

double s_Clock = 0.0;
double ReadClock()
{
    return s_Clock;
}

struct GuiBench
{
    GameObject* manager = nullptr;
    GameObject* hand = nullptr;
    // The camera's and the controls' objects.
    std::vector<GameObject*> shared;
    MonoMethod* takeReceived = nullptr;
    std::map<int, PlatformTouch> touches;
    int frame = 0;
    bool ready = false;
};

GuiBench& Bench()
{
    static GuiBench bench = [] {
        GuiBench b;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image)
            return b;
        GetTimeManager().SetTimeSource(&ReadClock);
        GetTimeManager().ResetTime();
        // The touch frame's close feeds the mouse emulation of the input manager.
        if (!GetGlobalManagerPtr(kInputManager))
            SetGlobalManager(kInputManager, CreateObject<InputManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        if (!GetGlobalManagerPtr(kPhysicsManager))
        {
            auto* physics = CreateObject<PhysicsManager>(kAfterLoadCreatedInCode, kMemBaseObject);
            SetGlobalManager(kPhysicsManager, physics);
            physics->OnAfterLoad(kAfterLoadDefault);
        }
        if (!GetGlobalManagerPtr(kRenderManager))
            SetGlobalManager(kRenderManager, CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        auto screen = std::make_unique<ScreenManager>();
        screen->SetCurrentResolutionFields(static_cast<int>(kWidth), static_cast<int>(kHeight));
        InitScreenManager(std::move(screen));
        ResetInput();
        MonoImage* kits = GetMonoManager().GetAssemblyImage(MonoManager::kFirstGameAssembly);
        CreateScriptForClass(mono_class_from_name(kits, "", "UIManager"));
        for (const char* name : {"BenchSpriteControl", "BenchObjectControl", "HandPointerLoop"})
            CreateScriptForClass(mono_class_from_name(image, "KitBenchmarks", name));
        MonoClass* gui = mono_class_from_name(image, "KitBenchmarks", "GuiBench");
        MonoMethod* make = gui ? mono_class_get_method_from_name(gui, "MakeScene", 1) : nullptr;
        int unused = 0;
        void* arguments[] = {&unused};
        MonoObject* exception = nullptr;
        auto* made = make ? reinterpret_cast<MonoArray*>(mono_runtime_invoke(make, nullptr, arguments, &exception))
                          : nullptr;
        if (!made || exception)
            return b;
        b.takeReceived = mono_class_get_method_from_name(gui, "TakeReceived", 1);
        b.manager = ScriptingObjectToObject<GameObject>(mono_array_get(made, MonoObject*, 0));
        b.hand = ScriptingObjectToObject<GameObject>(mono_array_get(made, MonoObject*, 1));
        for (uintptr_t i = 2; i < mono_array_length(made); ++i)
            b.shared.push_back(ScriptingObjectToObject<GameObject>(mono_array_get(made, MonoObject*, i)));
        b.ready = b.manager && b.hand;
        return b;
    }();
    return bench;
}

// Five fingers sweeping across the grid, each on its own row band; every
// frame moves each finger by 7 points.
void MoveTouches(GuiBench& bench)
{
    std::vector<const PlatformTouch*> changed, all;
    for (int finger = 1; finger <= kTouches; ++finger)
    {
        PlatformTouch& touch = bench.touches[finger];
        const bool began = touch.id == 0;
        touch.id = finger;
        touch.phase = began ? kTouchBegan : kTouchMoved;
        touch.previousLocation = touch.location;
        const float x = static_cast<float>((bench.frame * 7 + finger * 50) % static_cast<int>(kWidth));
        touch.location = Vector2f(x, 40.0f + 80.0f * finger);
        if (began)
            touch.previousLocation = touch.location;
        changed.push_back(&touch);
    }
    for (const PlatformTouch* touch : changed)
        all.push_back(touch);
    ProcessTouches(changed, all);
    CloseTouchFrame();
    ++bench.frame;
}

void RunFrames(benchmark::State& state, bool manager)
{
    GuiBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("the GUI scene could not be made");
        return;
    }
    // The program's other benchmarks run their frames on clocks, screens
    // and scenes of their own: the GUI's are set again, and every other
    // scene is switched off for the run (and on again after it).
    GetTimeManager().SetTimeSource(&ReadClock);
    GetScreenManager().SetCurrentResolutionFields(static_cast<int>(kWidth), static_cast<int>(kHeight));
    const Rectf window = GetRenderManager().GetWindowRect();
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
    std::vector<GameObject*> kept = bench.shared;
    kept.push_back(bench.manager);
    kept.push_back(bench.hand);
    const OtherScenesOff othersOff(kept);
    for (GameObject* shared : bench.shared)
        shared->SetActiveRecursively(true);
    GameObject* on = manager ? bench.manager : bench.hand;
    GameObject* off = manager ? bench.hand : bench.manager;
    off->Deactivate(kNormalDeactivate);
    on->Activate();
    // The fingers come down again: the manager follows a touch from its
    // beginning, and the other side's run left them moving.
    ResetInput();
    bench.touches.clear();
    for (int warm = 0; warm < 3; ++warm)
    {
        MoveTouches(bench);
        s_Clock += 0.02;
        GetTimeManager().Update();
        GetBehaviourManager().Update();
    }
    int unused = 0;
    void* arguments[] = {&unused};
    mono_runtime_invoke(bench.takeReceived, nullptr, arguments, nullptr);
    for (auto _ : state)
    {
        MoveTouches(bench);
        s_Clock += 0.02;
        GetTimeManager().Update();
        GetBehaviourManager().Update();
    }
    state.SetItemsProcessed(state.iterations() * kTouches);
    // What reached the controls, so that both sides are seen to do the work.
    MonoObject* received = mono_runtime_invoke(bench.takeReceived, nullptr, arguments, nullptr);
    state.counters["controlCalls"] = benchmark::Counter(
        received ? *static_cast<int*>(mono_object_unbox(received)) : 0, benchmark::Counter::kAvgIterations);
    // Nothing of the side is left reading the touches in others' frames,
    // and the sprites' camera draws into its window again.
    on->Deactivate(kNormalDeactivate);
    GetRenderManager().SetWindowRect(window);
}

void BM_UIManagerUpdate(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_UIManagerUpdate)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenPointerLoop(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_HandWrittenPointerLoop)->Unit(benchmark::kMicrosecond);
} // namespace
