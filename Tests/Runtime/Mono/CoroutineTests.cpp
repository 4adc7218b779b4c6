// Coroutines under the fixed clock of BehaviourTest (frames 0.04 s apart, two
// fixed steps of 0.02 s per frame after the first): one timeline per yield
// kind, nested coroutines, a web request, stopping by name and all at once,
// handles and waiters, a coroutine that outlives its object, and the NaN mend
// of WaitForSeconds.

#include <cstring>
#include <limits>

#include "Runtime/Export/WWW.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Tests/Runtime/Mono/BehaviourTestSupport.h"
#include "Tests/Support/ScriptingTestEnvironment.h"


namespace
{
class TestRequest : public WWW
{
public:
    bool IsDone() const override { return done; }
    std::string GetURL() const override { return "http://example.invalid/"; }
    bool done = false;
};

// A managed WWW handle over the engine request, holding a reference of its
// own as a handle made by script code does.
MonoObject* NewManagedRequest(WWW* native)
{
    MonoClass* wwwClass = GetTestMonoManager().GetCommonClasses().www;
    if (!wwwClass)
        return nullptr;
    MonoObject* managed = mono_object_new(mono_domain_get(), wwwClass);
    native->Retain();
    std::memcpy(reinterpret_cast<char*>(managed) + GetFirstInstanceFieldOffset(wwwClass), &native, sizeof(native));
    return managed;
}

// The handle lets its reference go, as a script's Dispose does.
void DisposeManagedRequest(MonoObject* managed)
{
    MonoMethod* dispose = mono_class_get_method_from_name(mono_object_get_class(managed), "Dispose", 0);
    MonoObject* exception = nullptr;
    mono_runtime_invoke(dispose, managed, nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
}
} // namespace

class CoroutineTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        m_RunningBefore = GetRunningCoroutineCount();
        m_Yielder = &AddScript(NewGameObject("Yielder"), "Yielder");
        RunFrame(false);
        DrainTrace();
    }

    void TearDown() override
    {
        CallOn(*m_Yielder, "DropHandles");
        BehaviourTest::TearDown();
        // Destroying the components stopped every coroutine; only handles the
        // collector has not taken yet keep records.
        EXPECT_EQ(m_RunningBefore, GetRunningCoroutineCount());
    }

    // The collector is conservative: a handle may survive a collection or two.
    static bool CollectUntilLiveRecordsAre(int count)
    {
        for (int attempt = 0; attempt < 5 && GetLiveCoroutineRecordCount() > count; ++attempt)
            CollectGarbage();
        return GetLiveCoroutineRecordCount() <= count;
    }

    void Start(const char* name) { CallOn(*m_Yielder, "StartByName", {Text(name)}); }

    MonoBehaviour* m_Yielder = nullptr;
    int m_RunningBefore = 0;
};

TEST_F(CoroutineTest, YieldNullResumesInTheUpdatePassOfEachNextFrame)
{
    Start("YieldNull");
    RunFrames(3);
    EXPECT_EQ("null0 F2@0.02 fixed |fixed |update null1 |late |end F3@0.06 fixed |fixed fixed |fixed |update null2 "
              "|late |end F4@0.10 fixed |fixed fixed |fixed |update |late |end",
              DrainTrace());
}

TEST_F(CoroutineTest, WaitForSecondsResumesInTheFirstUpdatePassPastTheDelay)
{
    // Started at 0.04 (frame 2 of the clock): due at 0.14, passed in frame 5 (0.16).
    float seconds = 0.1f;
    CallOn(*m_Yielder, "StartByNameWith", {Text("Seconds"), mono_value_box(mono_domain_get(), mono_get_single_class(), &seconds)});
    RunFrames(4);
    EXPECT_EQ("sec0 F2@0.02 fixed |fixed |update |late |end F3@0.06 fixed |fixed fixed |fixed |update |late |end "
              "F4@0.10 fixed |fixed fixed |fixed |update sec1 |late |end F5@0.14 fixed |fixed fixed |fixed |update |late |end",
              DrainTrace());
}

TEST_F(CoroutineTest, WaitForFixedUpdateResumesAfterTheNextFixedStepWhichCanBeInTheSameFrame)
{
    Start("Fixed");
    RunFrames(2);
    EXPECT_EQ("fix0 F2@0.02 fixed |fixed fix1 |update |late |end F3@0.06 fixed |fixed fix2 fixed |fixed fix3 |update "
              "|late |end",
              DrainTrace());
}

TEST_F(CoroutineTest, WaitForEndOfFrameResumesAfterTheFrameWasDrawn)
{
    Start("EndOfFrame");
    RunFrame();
    EXPECT_EQ("eof0 F2@0.02 fixed |fixed |update |late |end eof1",
              DrainTrace());
}

TEST_F(CoroutineTest, ANestedCoroutineResumesItsWaiterTheMomentItFinishes)
{
    Start("Outer");
    RunFrames(3);
    EXPECT_EQ("outer0 inner0 F2@0.02 fixed |fixed |update inner1 |late |end F3@0.06 fixed |fixed fixed |fixed |update "
              "inner2 outer1 |late |end F4@0.10 fixed |fixed fixed |fixed |update |late |end",
              DrainTrace());
}

// Without direct calls each step goes through the runtime's invoke: the
// yielded value still decides the resumption, and a throwing step still ends
// the coroutine with the exception logged.
TEST_F(CoroutineTest, StepsRunTheSameWithAndWithoutDirectCalls)
{
    for (bool direct : {false, true})
    {
        SCOPED_TRACE(direct);
        SetDirectCallsEnabled(direct);
        Start("EndOfFrameThenThrow");
        SetDirectCallsEnabled(false);
        ScriptLogCapture log;
        RunFrames(2);
        const std::string trace = DrainTrace();
        EXPECT_EQ(0u, trace.find("throw0 F"));
        EXPECT_NE(std::string::npos, trace.find("|update |late |end throw1 F"));
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_NE(std::string::npos, log.Entries()[0].message.find("step refused"));
        EXPECT_EQ(m_RunningBefore, GetRunningCoroutineCount());
    }
}

TEST_F(CoroutineTest, AWebRequestResumesItsCoroutineInTheFirstUpdatePassAfterItIsDone)
{
    auto* request = new TestRequest();
    MonoObject* managed = NewManagedRequest(request);
    ASSERT_NE(managed, nullptr);
    CallOn(*m_Yielder, "StartByNameWith", {Text("Web"), managed});
    EXPECT_EQ(3, request->GetRefCount()) << "the test's, the handle's and the wait's";
    RunFrame();
    request->done = true;
    RunFrames(2);
    EXPECT_EQ("www0 F2@0.02 fixed |fixed |update |late |end F3@0.06 fixed |fixed fixed |fixed |update www1 |late "
              "|end F4@0.10 fixed |fixed fixed |fixed |update |late |end",
              DrainTrace());
    // The wait released its reference.
    EXPECT_EQ(2, request->GetRefCount());
    DisposeManagedRequest(managed);
    request->Release();
}

TEST_F(CoroutineTest, DestroyingTheComponentOfAWaitingCoroutineReleasesTheRequestWithoutResuming)
{
    auto* request = new TestRequest();
    MonoObject* managed = NewManagedRequest(request);
    CallOn(*m_Yielder, "StartByNameWith", {Text("Web"), managed});
    DestroyObjectImmediate(&m_Yielder->GetGameObject());
    m_Yielder = &AddScript(NewGameObject("Yielder"), "Yielder");
    EXPECT_EQ(2, request->GetRefCount()) << "the wait's went with the coroutine";
    request->done = true;
    RunFrames(2, false);
    EXPECT_EQ(std::string::npos, DrainTrace().find("www1"));
    DisposeManagedRequest(managed);
    request->Release();
}

// The resumed step destroys the object whose delayed call resumed it.
TEST_F(CoroutineTest, ACoroutineResumedByARequestMayDestroyItsOwnObject)
{
    auto* request = new TestRequest();
    MonoObject* managed = NewManagedRequest(request);
    CallOn(*m_Yielder, "StartByNameWith", {Text("WebThenDestroy"), managed});
    const int yielderID = m_Yielder->GetInstanceID();
    request->done = true;
    RunFrames(2, false);
    EXPECT_NE(std::string::npos, DrainTrace().find("destroying"));
    EXPECT_EQ(nullptr, Object::InstanceIDToLoadedObject(yielderID));
    m_Yielder = &AddScript(NewGameObject("Yielder"), "Yielder");
    EXPECT_EQ(2, request->GetRefCount());
    DisposeManagedRequest(managed);
    request->Release();
}

TEST_F(CoroutineTest, StopCoroutineStopsTheCoroutinesStartedUnderThatNameOnly)
{
    Start("Forever");
    CallOn(*m_Yielder, "StartForeverFromEnumerator");
    RunFrame(false);
    EXPECT_EQ("forever0 forever0 fixed forever1 forever1", DrainTrace());
    CallOn(*m_Yielder, "StopByName", {Text("Forever")});
    RunFrame(false);
    // The one started from an enumerator has no start method: never matched by name.
    EXPECT_EQ("fixed fixed forever2", DrainTrace());
    CallOn(*m_Yielder, "StopAll");
    RunFrame(false);
    EXPECT_EQ("fixed fixed", DrainTrace());
}

TEST_F(CoroutineTest, StopAllCoroutinesStopsEveryKindOfWait)
{
    Start("YieldNull");
    Start("Fixed");
    Start("EndOfFrame");
    float seconds = 0.05f;
    CallOn(*m_Yielder, "StartByNameWith", {Text("Seconds"), mono_value_box(mono_domain_get(), mono_get_single_class(), &seconds)});
    Start("Outer");
    EXPECT_EQ("null0 fix0 eof0 sec0 outer0 inner0", DrainTrace());
    CallOn(*m_Yielder, "StopAll");
    RunFrames(3, false);
    EXPECT_EQ("fixed fixed fixed fixed fixed", DrainTrace());
}

TEST_F(CoroutineTest, ACoroutineStartHandleIsNullWhenItNeverYields)
{
    Start("NeverYields");
    EXPECT_EQ("never", DrainTrace());
    EXPECT_TRUE(Unbox(CallOn(*m_Yielder, "LastHandleIsNull")));
    Start("YieldNull");
    EXPECT_FALSE(Unbox(CallOn(*m_Yielder, "LastHandleIsNull")));
}

TEST_F(CoroutineTest, YieldingAHandleWaitsForThatCoroutineAndASecondWaiterIsRefused)
{
    Start("Inner");
    CallOn(*m_Yielder, "ShareLastHandle");
    CallOn(*m_Yielder, "WaitOnShared");
    ScriptLogCapture log;
    CallOn(*m_Yielder, "WaitOnShared");
    EXPECT_TRUE(log.Contains("Another coroutine is already waiting for this coroutine!"));
    RunFrames(2, false);
    EXPECT_EQ("inner0 waitOn0 waitOn0 fixed inner1 fixed fixed inner2 waitOn1", DrainTrace());
    // Yielding a finished coroutine continues at once.
    CallOn(*m_Yielder, "WaitOnShared");
    EXPECT_EQ("waitOn0 waitOn1", DrainTrace());
}

TEST_F(CoroutineTest, ACoroutineOutlivesItsObjectOnlyAsAHandle)
{
    // A coroutine of another component waits on the yielder's coroutine; the
    // yielder's game object is destroyed: nothing of it resumes, the waiter
    // ends with it, and the record lives on behind the shared handle until
    // the handle is collected.
    Start("Forever");
    CallOn(*m_Yielder, "ShareLastHandle");
    MonoBehaviour& waiter = AddScript(NewGameObject("Waiter"), "Yielder");
    CallOn(waiter, "WaitOnShared");
    EXPECT_EQ("forever0 waitOn0", DrainTrace());
    const int liveWithBoth = GetLiveCoroutineRecordCount();
    const int runningWithBoth = GetRunningCoroutineCount();
    DestroyObjectImmediate(&m_Yielder->GetGameObject());
    m_Yielder = &waiter;
    RunFrames(2, false);
    EXPECT_EQ("fixed fixed fixed", DrainTrace());
    // Both ended with the destruction (the waiter with the coroutine it
    // waited for); both records wait for their handles.
    EXPECT_EQ(runningWithBoth - 2, GetRunningCoroutineCount());
    EXPECT_EQ(liveWithBoth, GetLiveCoroutineRecordCount());
    CallOn(waiter, "DropHandles");
    EXPECT_TRUE(CollectUntilLiveRecordsAre(liveWithBoth - 2)) << GetLiveCoroutineRecordCount();
}

TEST_F(CoroutineTest, StartAsACoroutineRunsAndStopCoroutineStartStopsIt)
{
    MonoBehaviour& starter = AddScript(NewGameObject("Starter"), "CoroutineStart");
    // Start runs in the frame-start pass; its yield null waits for the next frame.
    RunFrames(3);
    EXPECT_EQ("F2@0.02 start0 fixed |fixed |update |late |end F3@0.06 fixed |fixed fixed |fixed |update start1 "
              "|late |end F4@0.10 fixed |fixed fixed |fixed |update start2 |late |end",
              DrainTrace());
    EXPECT_TRUE(starter.DidStart());

    MonoBehaviour& stopped = AddScript(NewGameObject("Stopped"), "CoroutineStart");
    RunFrame(false);
    EXPECT_EQ("start0 fixed fixed", DrainTrace());
    CallOn(stopped, "StopStart");
    RunFrames(2, false);
    EXPECT_EQ("fixed fixed fixed fixed", DrainTrace());
}

TEST_F(CoroutineTest, DeactivatingTheGameObjectStopsItsCoroutines)
{
    Start("Forever");
    m_Yielder->GetGameObject().Deactivate(kNormalDeactivate);
    m_Yielder->GetGameObject().Activate();
    RunFrame(false);
    EXPECT_EQ("forever0 fixed", DrainTrace());
}

TEST_F(CoroutineTest, AnInactiveComponentCannotStartACoroutine)
{
    m_Yielder->GetGameObject().Deactivate(kNormalDeactivate);
    ScriptLogCapture log;
    Start("YieldNull");
    EXPECT_TRUE(log.Contains("Coroutine 'YieldNull' couldn't be started because the the game object 'Yielder' is "
                             "inactive!"));
    CallOn(*m_Yielder, "StartFromEnumerator");
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the the game object 'Yielder' is inactive!"));
    EXPECT_EQ("", DrainTrace());
}

// Mend: a NaN delay from WaitForSeconds must not reach the delayed-call queue.
TEST_F(CoroutineTest, WaitForSecondsWithADelayThatIsNotANumberEndsTheCoroutineWithAnError)
{
    for (float seconds : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(seconds);
        ScriptLogCapture log;
        CallOn(*m_Yielder, "StartByNameWith",
               {Text("Seconds"), mono_value_box(mono_domain_get(), mono_get_single_class(), &seconds)});
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_NE(std::string::npos, log.Entries()[0].message.find("WaitForSeconds needs a finite delay"));
        EXPECT_FALSE(log.Contains("A delayed call needs a finite delay"));
        EXPECT_TRUE(Unbox(CallOn(*m_Yielder, "LastHandleIsNull")));
        RunFrames(3, false);
        EXPECT_EQ(std::string::npos, DrainTrace().find("sec1"));
    }
}
