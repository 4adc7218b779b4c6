/*
 * Runs script components through a hand-driven player loop and lets tests read back what the
 * scripts traced or logged. The suite set-up installs the managers and points the time manager at
 * s_Clock, which RunFrame advances before it updates them in a fixed order. Markers and scripts
 * write to one managed trace, so the drained text shows how they interleave. Script calls go
 * through Invoke, which turns a managed exception into a test failure. Log captures form a chain
 * through a shared static pointer, so they must end in the reverse order of their creation.
 */
#include "Tests/Runtime/Mono/BehaviourTestSupport.h"

#include <cstdio>
#include <map>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// Registration happens as a side effect of initialising this constant, before main. The && chain
// stops at the first call that returns false, leaving the later classes unregistered.
[[maybe_unused]] const bool s_BehaviourClassesRegistered =
    AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
    AddObjectModelTestClass(&MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass) &&
    AddObjectModelTestClass(&TimeManager::RegisterClass) && AddObjectModelTestClass(&InputManager::RegisterClass) &&
    AddObjectModelTestClass(&DelayedCallManager::RegisterClass) &&
    AddObjectModelTestClass(&ResourceManager::RegisterClass);

// Shared by all tests in the program. SetUp resets the time manager but does not rewind this
// value, so it carries on from where the last test left it.
double s_Clock = 1000.0;

double ReadTestClock()
{
    return s_Clock;
}

// A null method gives null without a failure here, so the lookup has to report it. Null is also
// the normal result of a void method, so it does not by itself mean that the call failed.
MonoObject* Invoke(MonoMethod* method, MonoObject* instance, std::vector<void*>& arguments)
{
    if (!method)
        return nullptr;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, instance, arguments.empty() ? nullptr : arguments.data(),
                                             &exception);
    if (exception)
    {
        ADD_FAILURE() << mono_method_get_name(method) << " threw " << DescribeScriptException(exception);
        return nullptr;
    }
    return result;
}

void TraceMarker(const char* marker)
{
    MonoMethod* add = GetTestMethod("BehaviourTests", "Trace", "Add");
    MonoString* text = CreateScriptingString(marker);
    void* arguments[] = {text};
    mono_runtime_invoke(add, nullptr, arguments, nullptr);
}
} // namespace

double& BehaviourTestClock()
{
    return s_Clock;
}

// The time source is set last because GetTimeManager needs the manager installed first.
void BehaviourTest::SetUpTestSuite()
{
    InstallGlobalManager<TimeManager>(kTimeManager);
    InstallGlobalManager<InputManager>(kInputManager);
    InstallGlobalManager<DelayedCallManager>(kDelayedCallManager);
    InstallGlobalManager<ResourceManager>(kResourceManager);
    GetTimeManager().SetTimeSource(&ReadTestClock);
}

void BehaviourTest::SetUp()
{
    ASSERT_TRUE(ScriptingRuntimeStarted());
    ASSERT_EQ(ScriptingSetupReloadResult(), MonoManager::kReloadSucceeded);
    // Taken before the test body creates anything: TearDown destroys the game objects that are not
    // in this set.
    m_ExistingGameObjects = CollectGameObjectIDs();
    GetDelayedCallManager().ClearAll();
    GetTimeManager().ResetTime();
    GetTimeManager().SetTimeScale(1.0f);
    m_Frame = 0;
    m_FrameTime = kFrameTime;
    DrainTrace();
}

void BehaviourTest::TearDown()
{
    DestroyGameObjectsExcept(m_ExistingGameObjects);
    ProcessQueuedMainThreadReleases();
    // Drained after the destruction, so text that scripts write while being destroyed does not
    // reach the next test.
    DrainTrace();
}

void BehaviourTest::RunFrame(bool markers)
{
    ++m_Frame;
    TimeManager& time = GetTimeManager();
    // The clock has to move before Update, which reads it through ReadTestClock; otherwise the
    // frame would see no time pass.
    s_Clock += m_FrameTime;
    time.Update();
    if (markers)
    {
        char marker[32];
        std::snprintf(marker, sizeof(marker), "F%d@%.2f", m_Frame, time.GetCurTime());
        TraceMarker(marker);
    }
    RunDelayedCallsAtFrameStart();
    // May run several times or not at all in a frame: a frame time of 0.04 with a step of 0.02
    // averages two passes.
    while (time.StepFixedTime())
    {
        GetFixedBehaviourManager().Update();
        if (markers)
            TraceMarker("|fixed");
        RunDelayedCallsAfterFixedStep();
    }
    GetBehaviourManager().Update();
    if (markers)
        TraceMarker("|update");
    RunDelayedCallsAfterUpdate();
    GetLateBehaviourManager().Update();
    if (markers)
        TraceMarker("|late");
    // The same pass as after the Update list, so delayed calls get a second chance in this frame
    // once LateUpdate has run.
    RunDelayedCallsAfterUpdate();
    if (markers)
        TraceMarker("|end");
    RunDelayedCallsAtEndOfFrame();
    ProcessQueuedMainThreadReleases();
}

void BehaviourTest::RunFrames(int count, bool markers)
{
    for (int i = 0; i < count; ++i)
        RunFrame(markers);
}

MonoScript& BehaviourTest::ScriptOf(const char* className)
{
    static std::map<std::string, MonoScript*> s_Scripts;
    // A reference into the map: a first request inserts null, and the assignment below fills that
    // same slot for later requests.
    MonoScript*& script = s_Scripts[className];
    if (!script)
        script = CreateScriptForClass(GetTestClass("BehaviourTests", className));
    return *script;
}

GameObject& BehaviourTest::NewGameObject(const char* name)
{
    return *NewTestGameObject(name);
}

MonoBehaviour& BehaviourTest::AddScript(GameObject& gameObject, const char* className)
{
    std::string error;
    // The cast below relies on the class ID passed here, which asks for a MonoBehaviour.
    Component* component = AddComponentToGameObject(gameObject, MonoBehaviour::kClassID, &ScriptOf(className), &error);
    EXPECT_NE(component, nullptr) << error;
    return *static_cast<MonoBehaviour*>(component);
}

std::string BehaviourTest::DrainTrace()
{
    MonoObject* text = CallStaticMonoMethod(GetTestMethod("BehaviourTests", "Trace", "Drain"), nullptr);
    return MonoStringToCpp(reinterpret_cast<MonoString*>(text));
}

MonoObject* BehaviourTest::CallOn(MonoBehaviour& behaviour, const char* method, std::vector<void*> arguments)
{
    MonoObject* instance = behaviour.GetInstance();
    if (!instance)
    {
        ADD_FAILURE() << "the component has no instance";
        return nullptr;
    }
    MonoMethod* found = nullptr;
    // The search starts at the object's own class and moves to its parents, so a method redeclared
    // in a derived class is found before the inherited one. The argument count selects the
    // overload: two arguments match only a method with two parameters.
    for (MonoClass* klass = mono_object_get_class(instance); klass && !found; klass = mono_class_get_parent(klass))
        found = mono_class_get_method_from_name(klass, method, static_cast<int>(arguments.size()));
    if (!found)
        ADD_FAILURE() << "no method " << method;
    return Invoke(found, instance, arguments);
}

MonoObject* BehaviourTest::CallStatic(const char* className, const char* method, std::vector<void*> arguments)
{
    return Invoke(GetTestMethod("BehaviourTests", className, method), nullptr, arguments);
}

namespace
{
// The innermost living capture, or null when there is none; the others are reached through
// m_Outer.
ScriptLogCapture* s_Capture = nullptr;
}

ScriptLogCapture::ScriptLogCapture() : m_Outer(s_Capture)
{
    s_Capture = this;
    SetLogCallback(&ScriptLogCapture::Record, false);
}

ScriptLogCapture::~ScriptLogCapture()
{
    s_Capture = m_Outer;
    // The callback stays installed while an outer capture still needs it, and goes with the
    // outermost one.
    if (!m_Outer)
        SetLogCallback(nullptr, false);
}

void ScriptLogCapture::Record(const char* message, const char*, LogType type)
{
    for (ScriptLogCapture* capture = s_Capture; capture; capture = capture->m_Outer)
        capture->m_Entries.push_back({message, static_cast<int>(type)});
}

bool ScriptLogCapture::Contains(const std::string& text) const
{
    return Count(text) > 0;
}

// Counts entries, not occurrences: "ab" in the single message "abab" counts once. An empty text
// matches every entry.
int ScriptLogCapture::Count(const std::string& text) const
{
    int count = 0;
    for (const Entry& entry : m_Entries)
        count += entry.message.find(text) != std::string::npos;
    return count;
}

MonoString* Text(const char* text)
{
    return CreateScriptingString(text);
}

void CollectGarbage()
{
    CallStaticMonoMethod(GetTestMethod("BehaviourTests", "Trace", "Collect"), nullptr);
    // The collection fills this queue, so it is emptied afterwards; in the other order the
    // releases would wait for a later frame or TearDown.
    ProcessQueuedMainThreadReleases();
}
