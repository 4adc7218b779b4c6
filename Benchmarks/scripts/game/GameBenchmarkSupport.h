#pragma once
// What the game's benchmarks share: the clock their frames run on, the
// script points of a player frame, the game's and the program's script
// classes, and the calls into the program's static bench classes.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Scripting/TextAsset.h"

// A frame of the player at 30 frames a second, and the game's play speed.
constexpr double kBenchRealFrame = 1.0 / 30.0;
constexpr float kPlaySpeed = 2.0f;

// The seconds of the benchmarks' clock. Only their frames move it on, so
// that a frame's game time is the same on any machine and under any load.
extern double g_BenchmarkClockSeconds;

// The time manager reads the benchmarks' clock.
void UseBenchmarkClock();
// ... and its game time starts again, at the given speed.
void StartBenchmarkClock(float timeScale);

// What every benchmark's run starts with. The program's benchmarks share one
// process and run in any order (the runner interleaves them), and some set
// the time manager for themselves (the front end's level load runs at the
// normal speed): the benchmarks' clock, at the run's speed, its game time
// going on.
void BeginBenchmarkRun(float timeScale);

// The script points of a player frame besides the time, Update and the
// coroutines and delayed calls of the frame's start and after Update.
enum BenchFramePoints : unsigned
{
    kWithFixedSteps = 1u, // the fixed steps, each with its delayed calls
    kWithEndOfFrame = 2u, // the delayed calls at the end of the frame
    kWithInputFrame = 4u, // the input manager's frame closed
    kWithLateUpdate = 8u, // LateUpdate, with the delayed calls after it
};

// One player frame, the clock first moved on by the frame's real seconds.
// Inline, so that a benchmark's frame is the same code it always was.
inline void StepBenchmarkFrame(double realSeconds, unsigned points)
{
    g_BenchmarkClockSeconds += realSeconds;
    TimeManager& time = GetTimeManager();
    time.Update();
    RunDelayedCallsAtFrameStart();
    if (points & kWithFixedSteps)
    {
        while (time.StepFixedTime())
        {
            GetFixedBehaviourManager().Update();
            RunDelayedCallsAfterFixedStep();
        }
    }
    GetBehaviourManager().Update();
    RunDelayedCallsAfterUpdate();
    if (points & kWithLateUpdate)
    {
        GetLateBehaviourManager().Update();
        RunDelayedCallsAfterUpdate();
    }
    if (points & kWithEndOfFrame)
        RunDelayedCallsAtEndOfFrame();
    if (points & kWithInputFrame)
        GetInputManager().NextFrame();
}

// The loaded game assembly (the kits' or the game's own) that holds a class
// of the global namespace; null when none does.
MonoImage* ImageHolding(const char* className);

// A script asset for each of the game's (or the kits') behaviour classes
// named, as a scene file would hold one; false when one is not found.
bool AddGameScripts(std::initializer_list<const char*> classNames);
// The same for classes of the program's own assembly.
void AddBenchScripts(std::initializer_list<const char*> classNames);

// A static class of the program's assembly and its methods.
class BenchClass
{
public:
    explicit BenchClass(const char* name);
    explicit operator bool() const { return m_Class != nullptr; }
    // Null when the class or the method is not there.
    MonoMethod* Method(const char* name, int argumentCount) const;
    // The method taking as many arguments as given, called; null after an
    // exception or when it is not there.
    MonoObject* Call(const char* method, std::vector<void*> arguments = {}) const;

private:
    MonoClass* m_Class = nullptr;
};

// A static method of one flag (a scene's side, a set) called with it.
MonoObject* InvokeWithFlag(MonoMethod* method, bool flag);

// A script's string answer, or the given text when there is none.
std::string ScriptString(MonoObject* text, const char* otherwise);

// A script's boxed number, or the given value when there is none.
template <class T>
T ScriptValue(MonoObject* boxed, T otherwise)
{
    return boxed ? *static_cast<T*>(mono_object_unbox(boxed)) : otherwise;
}

// A text asset held by no file, as a font or a stage file for the scripts;
// kept through the unloading of unused assets that another benchmark's level
// load runs, which may have taken the scene that held it.
TextAsset* NewTextAsset(const std::string& name, const std::string& text);

// False, and the benchmark skipped with the failure, when it is not ready.
bool BenchReady(benchmark::State& state, bool ready, const char* failure);

// A bench scene of two sides: its Run(bool) makes the scene again when
// another benchmark's level load took it, switches every other scene of the
// program off and one side on and the other off, and answers true; a method
// of one unused argument says what the frames did; and Park(), where the
// class has one, leaves nothing of the scene running into other benchmarks.
struct SceneSides
{
    MonoMethod* run = nullptr;
    MonoMethod* shows = nullptr;
    MonoMethod* park = nullptr;
    bool ready = false;
};

// The Run and the showing method of a bench class's scene.
SceneSides SidesOf(const BenchClass& klass, const char* shows);

// The label is what the scene's showing method answers.
void LabelFromScene(benchmark::State& state, const SceneSides& scene);

// A scene of two sides at the play speed, its game time started again: the
// game's and the program's script classes it holds registered, then made by
// its bench class's maker of one unused argument (which answers its roots).
SceneSides MakePlaySpeedScene(std::initializer_list<const char*> gameScripts,
                              std::initializer_list<const char*> benchScripts, const char* benchClass,
                              const char* make, const char* shows);

// The frames of one side of the scene at the play speed: the side switched
// on (the scene made again if it was taken), a few untimed frames for it to
// settle, then a frame an iteration, the label, and the scene parked.
template <class Frame>
void MeasureSideFrames(benchmark::State& state, const SceneSides& scene, bool side, int warmFrames, Frame frame)
{
    BeginBenchmarkRun(kPlaySpeed);
    if (!ScriptValue<MonoBoolean>(InvokeWithFlag(scene.run, side), false))
    {
        state.SkipWithError("the scene could not be made again");
        return;
    }
    for (int warm = 0; warm < warmFrames; ++warm)
        frame();
    const int collectionsBefore = mono_gc_collection_count(0);
    for (auto _ : state)
        frame();
    // A side that allocates every frame brings collections into its time.
    state.counters["collections"] = mono_gc_collection_count(0) - collectionsBefore;
    LabelFromScene(state, scene);
    if (scene.park)
        InvokeBenchmarkMethod(scene.park);
}

// Player frames with their fixed steps on one side of a play-speed scene,
// after three to settle; skipped with the failure when it is not ready.
inline void MeasurePlayFrames(benchmark::State& state, const SceneSides& scene, bool side, const char* failure)
{
    if (BenchReady(state, scene.ready, failure))
        MeasureSideFrames(state, scene, side, 3, [] { StepBenchmarkFrame(kBenchRealFrame, kWithFixedSteps); });
}
