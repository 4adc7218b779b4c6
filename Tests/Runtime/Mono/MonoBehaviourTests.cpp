// Script components: the order of their messages over a few frames (a golden
// trace), enabling and disabling, activation, destruction, Invoke and
// InvokeRepeating through the delayed calls, and the NaN mend of Invoke.

#include <cmath>
#include <limits>

#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptingHost.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/BehaviourTestSupport.h"
#include "Tests/Support/ScriptingTestEnvironment.h"


namespace
{
} // namespace

TEST_F(BehaviourTest, ThreeBehavioursGetTheirMessagesInThePartsOrderWithExecutionOrderFirst)
{
    // B runs before the others in every update list (execution order -10);
    // Awake, OnEnable and Start follow the order the components were added in.
    ScriptOf("B").SetExecutionOrder(-10);
    GameObject& scene = NewGameObject("Scene");
    MonoBehaviour& a = AddScript(scene, "A");
    AddScript(scene, "B");
    MonoBehaviour& c = AddScript(scene, "C");
    EXPECT_EQ("A.Awake A.OnEnable B.Awake B.OnEnable C.Awake C.OnEnable", DrainTrace());
    EXPECT_TRUE(a.DidAwake());
    EXPECT_FALSE(a.DidStart());

    RunFrames(2);
    EXPECT_EQ("F1@0.00 A.Start B.Start C.Start B.FixedUpdate A.FixedUpdate C.FixedUpdate |fixed "
              "B.Update A.Update C.Update |update B.LateUpdate A.LateUpdate C.LateUpdate |late |end "
              "F2@0.02 B.FixedUpdate A.FixedUpdate C.FixedUpdate |fixed "
              "B.Update A.Update C.Update |update B.LateUpdate A.LateUpdate C.LateUpdate |late |end",
              DrainTrace());

    // Disabled: OnDisable at once, then no update of any kind.
    c.SetEnabled(false);
    EXPECT_EQ("C.OnDisable", DrainTrace());
    RunFrame();
    EXPECT_EQ("F3@0.06 B.FixedUpdate A.FixedUpdate |fixed B.FixedUpdate A.FixedUpdate |fixed B.Update A.Update |update "
              "B.LateUpdate A.LateUpdate |late |end",
              DrainTrace());

    // Enabled again: OnEnable (no second Awake or Start); back at the end of its bucket.
    c.SetEnabled(true);
    EXPECT_EQ("C.OnEnable", DrainTrace());
    RunFrame();
    EXPECT_EQ("F4@0.10 B.FixedUpdate A.FixedUpdate C.FixedUpdate |fixed B.FixedUpdate A.FixedUpdate C.FixedUpdate |fixed "
              "B.Update A.Update C.Update |update B.LateUpdate A.LateUpdate C.LateUpdate |late |end",
              DrainTrace());

    // The game object deactivated and activated: OnDisable and OnEnable for each.
    scene.Deactivate(kNormalDeactivate);
    EXPECT_EQ("A.OnDisable B.OnDisable C.OnDisable", DrainTrace());
    RunFrame();
    EXPECT_EQ("F5@0.14 |fixed |fixed |update |late |end", DrainTrace());
    scene.Activate();
    EXPECT_EQ("A.OnEnable B.OnEnable C.OnEnable", DrainTrace());

    // Destroyed: OnDisable for each as its component goes inactive, then OnDestroy for each.
    DestroyObjectImmediate(&scene);
    EXPECT_EQ("A.OnDisable B.OnDisable C.OnDisable A.OnDestroy B.OnDestroy C.OnDestroy", DrainTrace());
    RunFrame();
    EXPECT_EQ("F6@0.18 |fixed |fixed |update |late |end", DrainTrace());
}

TEST_F(BehaviourTest, AComponentOnAnInactiveGameObjectIsAwakenedWhenTheGameObjectIsActivated)
{
    GameObject& holder = NewGameObject("Holder");
    holder.Deactivate(kNormalDeactivate);
    MonoBehaviour& a = AddScript(holder, "A");
    EXPECT_EQ("", DrainTrace());
    EXPECT_FALSE(a.DidAwake());
    holder.Activate();
    EXPECT_EQ("A.Awake A.OnEnable", DrainTrace());
    RunFrame(false);
    EXPECT_EQ("A.Start A.FixedUpdate A.Update A.LateUpdate", DrainTrace());
}

TEST_F(BehaviourTest, OnEnableWithoutAwakeAndDisablingBeforeAwake)
{
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour& enableOnly = AddScript(holder, "EnableOnly");
    EXPECT_EQ("EnableOnly.OnEnable", DrainTrace());
    enableOnly.SetEnabled(false);
    EXPECT_EQ("EnableOnly.OnDisable", DrainTrace());

    // Never awakened (its game object was inactive): disabling calls no OnDisable.
    GameObject& inactive = NewGameObject("Inactive");
    inactive.Deactivate(kNormalDeactivate);
    MonoBehaviour& awakeOnly = AddScript(inactive, "AwakeOnly");
    awakeOnly.SetEnabled(false);
    EXPECT_EQ("", DrainTrace());
    EXPECT_FALSE(awakeOnly.DidAwake());
}

TEST_F(BehaviourTest, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn)
{
    GameObject& holder = NewGameObject("Holder");
    AddScript(holder, "Thrower");
    AddScript(holder, "A");
    DrainTrace();
    ScriptLogCapture log;
    RunFrame(false);
    EXPECT_EQ("A.Start A.FixedUpdate Thrower.Update A.Update A.LateUpdate", DrainTrace());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_NE(std::string::npos, log.Entries()[0].message.find("thrown by Update"));
}

TEST_F(BehaviourTest, ListsCallingAStartedScriptDirectlyFollowItsInstance)
{
    // Once a script has started, the update lists call its methods straight
    // into its instance: a new script and a released instance must show at once.
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour& component = AddScript(holder, "A");
    RunFrames(3, false);
    EXPECT_NE(std::string::npos, DrainTrace().find("A.Update A.LateUpdate A.FixedUpdate A.FixedUpdate A.Update"));

    component.SetScript(PPtr<MonoScript>(&ScriptOf("Thrower")));
    DrainTrace();
    {
        ScriptLogCapture log;
        RunFrames(3, false);
        EXPECT_EQ("Thrower.Update Thrower.Update Thrower.Update", DrainTrace());
        ASSERT_EQ(3u, log.Entries().size());
        for (const ScriptLogCapture::Entry& entry : log.Entries())
            EXPECT_NE(std::string::npos, entry.message.find("thrown by Update"));
    }

    GetMonoScriptingHost().ReleaseScriptInstance(component);
    ScriptLogCapture log;
    RunFrame(false);
    EXPECT_EQ("", DrainTrace());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BehaviourTest, InvokeRunsInTheFirstFixedOrUpdatePassAfterItsTime)
{
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour& invoker = AddScript(holder, "Invoker");
    RunFrame();
    DrainTrace();
    // Queued at 0 for 0.09: frame 4 (0.10) has fixed steps at 0.08 and 0.10;
    // the pass after the second is the first one past the time.
    float time = 0.09f;
    CallOn(invoker, "InvokePing", {&time});
    RunFrames(3);
    EXPECT_EQ("F2@0.02 fixed |fixed |update |late |end F3@0.06 fixed |fixed fixed |fixed |update |late |end "
              "F4@0.10 fixed |fixed fixed |fixed Ping |update |late |end",
              DrainTrace());
    RunFrames(2);
    EXPECT_EQ(std::string::npos, DrainTrace().find("Ping"));
}

TEST_F(BehaviourTest, InvokeRepeatingRepeatsUntilCancelledAndRateZeroCallsOnce)
{
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour& invoker = AddScript(holder, "Invoker");
    RunFrame(false);
    DrainTrace();
    float time = 0.0f;
    float rate = 0.04f;
    CallOn(invoker, "RepeatTick", {&time, &rate});
    RunFrames(2, false);
    const std::string ticks = DrainTrace();
    EXPECT_NE(std::string::npos, ticks.find("Tick1")) << ticks;
    EXPECT_NE(std::string::npos, ticks.find("Tick2")) << ticks;
    CallOn(invoker, "CancelTick");
    RunFrames(2, false);
    EXPECT_EQ(std::string::npos, DrainTrace().find("Tick"));

    rate = 0.0f;
    CallOn(invoker, "RepeatTick", {&time, &rate});
    RunFrames(3, false);
    const std::string once = DrainTrace();
    EXPECT_NE(std::string::npos, once.find("Tick")) << once;
    EXPECT_EQ(once.find("Tick"), once.rfind("Tick")) << once;
}

TEST_F(BehaviourTest, InvokeRepeatingRefusesARateBetweenZeroAndTheMinimum)
{
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour& invoker = AddScript(holder, "Invoker");
    for (float rate : {0.000005f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        SCOPED_TRACE(rate);
        float time = 0.0f;
        MonoMethod* method = mono_class_get_method_from_name(invoker.GetClass(), "RepeatTick", 2);
        void* arguments[] = {&time, &rate};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, invoker.GetInstance(), arguments, &exception);
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ("OrvexException", GetClassName(mono_object_get_class(exception)));
    }
    RunFrames(2, false);
    EXPECT_EQ(std::string::npos, DrainTrace().find("Tick"));
}

// Mend: a NaN or infinite time must not reach the delayed-call queue.
TEST_F(BehaviourTest, InvokeWithATimeThatIsNotANumberIsLoggedAndNothingIsQueued)
{
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour& invoker = AddScript(holder, "Invoker");
    for (float time : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(time);
        ScriptLogCapture log;
        CallOn(invoker, "InvokePing", {&time});
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_NE(std::string::npos, log.Entries()[0].message.find("Invoke of 'Ping' needs a finite time"));
        // The queue's own guard did not have to speak: nothing reached it.
        EXPECT_FALSE(log.Contains("A delayed call needs a finite delay"));
    }
    RunFrames(2, false);
    EXPECT_EQ(std::string::npos, DrainTrace().find("Ping"));
}

TEST_F(BehaviourTest, ScriptComponentsAnswerTheHostsQuestions)
{
    GameObject& holder = NewGameObject("Holder");
    MonoBehaviour& a = AddScript(holder, "A");
    ScriptHost& host = GetService<ScriptHost>();
    EXPECT_EQ(&ScriptOf("A"), host.GetComponentScript(a));
    EXPECT_TRUE(a.IsScriptComponent());
    EXPECT_STREQ("Holder", a.GetName());
    EXPECT_EQ("A", a.GetScriptClassNameOfComponent());
    EXPECT_EQ("BehaviourTests.A", a.GetScriptFullClassNameOfComponent());
    // The component's managed object is its instance, handed to scripts as is.
    EXPECT_EQ(a.GetInstance(), ObjectToScriptingObject(&a));
}
