// Clip events into C# methods: which events an update fires by wrap mode,
// speed and step, the argument each signature gets, the refused
// signatures, and event functions that turn, pause or destroy what plays
// them. Then the script side of Animation and AnimationState.

#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// The initialiser runs when the program loads, before any test starts. The && keeps the order,
// with Behaviour registered ahead of the other two, and stops at the first registration that
// fails.
const bool s_AnimationRegistered =
    AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
    AddObjectModelTestClass(&MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass) &&
    AddObjectModelTestClass(&Animation::RegisterClass, &Animation::InitializeClass);

// Calls a static C# method of the probe class. Arguments follow Mono's invoke convention: objects
// and strings are passed as their own pointers, numbers as the address of a variable, which is why
// callers write &zero or &time.
MonoObject* CallProbe(const char* method, std::initializer_list<void*> arguments)
{
    MonoMethod* found = GetTestMethod("OrvexTests", "AnimationScriptProbe", method);
    if (!found)
        return nullptr;
    std::vector<void*> args(arguments);
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(found, nullptr, args.empty() ? nullptr : args.data(), &exception);
    // A thrown exception is returned in place of the result, so a caller that expects one checks
    // the class of the returned object. Null can mean that the method was not found or that it
    // returned null or nothing.
    if (exception)
        return exception;
    return result;
}

// Returns the names the receiver recorded since the last call, separated by spaces, so a test that
// asks after each step sees that step's events alone. A missing method or a null result reads as
// an empty string.
std::string TakeCalls()
{
    MonoMethod* take = GetTestMethod("OrvexTests", "EventReceiver", "TakeCalls");
    MonoObject* result = take ? mono_runtime_invoke(take, nullptr, nullptr, nullptr) : nullptr;
    return result ? MonoStringToCpp(reinterpret_cast<MonoString*>(result)) : "";
}

AnimationEvent Event(float time, const char* function)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

// The fixture builds a game object with an Animation and a script that records event calls. Tests
// then call PlayEvents for a clip, Step to advance the clock and TakeCalls to see what fired.
class AnimationEventTest : public BindingScriptTest
{
protected:
    void SetUp() override
    {
        BindingScriptTest::SetUp();
        // The time manager is shared by the whole process, so each test starts by putting the
        // clock back to zero.
        GetTimeManager().ResetTime();
        GetTimeManager().SetTime(0.0);
        gameObject = CreateGameObjectWithComponents("Dancer", "Animation", nullptr);
        animation = gameObject->QueryComponent<Animation>();
        // The script object is created by the first test that gets here and reused by later ones.
        static MonoScript* script = CreateScriptForClass(GetTestClass("OrvexTests", "EventReceiver"));
        std::string error;
        receiver = static_cast<MonoBehaviour*>(
            AddComponentToGameObject(*gameObject, MonoBehaviour::kClassID, script, &error));
        // A fatal failure in SetUp makes the test framework skip the test body, so tests can rely
        // on the receiver being there.
        ASSERT_NE(receiver, nullptr) << error;
        // Calls recorded by an earlier test are discarded here, or they would show up in this
        // test's first result.
        TakeCalls();
    }
    void TearDown() override
    {
        GetTimeManager().ResetTime();
        GetTimeManager().SetTime(0.0);
        BindingScriptTest::TearDown();
    }

    // A clip over [0, 1] named "Events" with these events.
    AnimationState& PlayEvents(std::initializer_list<AnimationEvent> events, int wrapMode)
    {
        AnimationClip* clip = CreateObject<AnimationClip>(kAfterLoadCreatedInCode, kMemBaseObject);
        clip->SetName("Events");
        Vector3Curve track;
        // The two keys at 0 and 1 span the clip's one second. The motion itself is not checked;
        // the events are what these tests look at.
        track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
        track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(1.0f, Vector3f(1, 0, 0)));
        clip->GetPositionCurves().push_back(track);
        for (const AnimationEvent& event : events)
            clip->GetEvents().push_back(event);
        clip->SetWrapMode(wrapMode);
        // Curves, events and wrap mode are written directly into the clip, so this has to follow
        // them in order to see the finished data, and it comes before the clip is handed to the
        // component.
        clip->OnAfterLoad(kAfterLoadDefault);
        animation->SetClips({clip});
        EXPECT_TRUE(animation->PlayByName("Events", kStopSameLayer));
        return *animation->FindState("Events");
    }

    // The time is absolute, not a delta. The clock is set before the update, so an event function
    // that reads it sees the same time the update was given.
    void Step(double time)
    {
        GetTimeManager().SetTime(time);
        animation->UpdateAnimation(time);
    }

    GameObject* gameObject = nullptr;
    Animation* animation = nullptr;
    MonoBehaviour* receiver = nullptr;
};

TEST_F(AnimationEventTest, UpdatesFireTheEventsTheyPassByWrapModeSpeedAndStep)
{
    struct Case
    {
        const char* what;
        int wrapMode;
        float speed;
        // Each time is one step of the clock, and the string at the same position in expected
        // lists what that step fired, in order.
        std::vector<double> times;
        std::vector<std::string> expected;
    } cases[] = {
        {"time 0 of a loop fires once per loop", kWrapModeLoop, 1.0f, {0.25, 0.75, 1.25, 2.25},
         {"A", "B", "C A", "B C A"}},
        {"once fires up to the unclamped time", kWrapModeOnce, 1.0f, {0.6, 2.0}, {"A B", "C"}},
        {"a ping-pong turn fires the event on it once", kWrapModePingPong, 1.0f, {0.75, 1.25, 2.25},
         {"A B", "C", "B A"}},
        {"backwards, in descending time", kWrapModeLoop, -1.0f, {0.25, 0.75}, {"A C", "B"}},
        {"speed 0 fires nothing", kWrapModeLoop, 0.0f, {0.5, 1.5}, {"", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case starts from clock zero with a newly built clip, so the state's time and the
        // clock agree while the speed is 1.
        GetTimeManager().SetTime(0.0);
        // In the loop case, the step from 0.75 to 1.25 passes C at 1 and then A at the start of
        // the next round. Backwards, the first step leaves 0, firing A, and enters from the end,
        // firing C, before reaching 0.75.
        AnimationState& state = PlayEvents({Event(0.0f, "A"), Event(0.5f, "B"), Event(1.0f, "C")}, c.wrapMode);
        state.SetSpeed(c.speed);
        std::vector<std::string> calls;
        for (double time : c.times)
        {
            Step(time);
            calls.push_back(TakeCalls());
        }
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(AnimationEventTest, EachSignatureGetsItsArgumentAndOthersAreRefusedByName)
{
    AnimationEvent withInt = Event(0.1f, "OnInt");
    withInt.intParameter = 7;
    AnimationEvent withFloat = Event(0.1f, "OnFloat");
    withFloat.floatParameter = 2.5f;
    AnimationEvent withString = Event(0.1f, "OnString");
    withString.data = "hello";
    AnimationEvent withEnum = Event(0.1f, "OnEnum");
    withEnum.intParameter = 2;
    AnimationEvent withObject = Event(0.1f, "OnObject");
    withObject.objectReferenceParameter = PPtr<Object>(gameObject);
    LogCapture log;
    // Events at the same time fire in the order they were added. The functions at 0.2 that run
    // come after the refused ones, so a refusal or a missing function must not stop the rest, and
    // Routine after Throws shows the same for an exception.
    PlayEvents({withInt, withFloat, withString, withEnum, withObject, Event(0.1f, "OnEvent"), Event(0.1f, "Missing"),
                Event(0.2f, "OnBool"), Event(0.2f, "OnTwo"), Event(0.2f, "Throws"), Event(0.2f, "Routine")},
               kWrapModeOnce);
    Step(0.5);
    EXPECT_EQ(TakeCalls(), "int:7 float:2.5 string:hello enum:Loop object:Dancer event:True throws routine");
    const std::string refused = "The function must have either 0 or 1 parameters and the parameter can only be: "
                                "string, float, int, enum, Object and AnimationEvent.";
    EXPECT_TRUE(log.Contains("Failed to call AnimationEvent OnBool of class EventReceiver.\n" + refused));
    EXPECT_TRUE(log.Contains("Failed to call AnimationEvent OnTwo of class EventReceiver.\n" + refused));
    EXPECT_TRUE(log.Contains("from an event"));
    // A name without a matching method is skipped silently, unlike a method with an unsuitable
    // signature, which is logged.
    EXPECT_FALSE(log.Contains("Missing"));
}

TEST_F(AnimationEventTest, FunctionsThatTurnOrPauseTheStateNeverFireTheirEventTwice)
{
    // Turned at B: back through A, never B again.
    AnimationState& state = PlayEvents({Event(0.0f, "A"), Event(0.5f, "Reverse"), Event(0.9f, "C")}, kWrapModeOnce);
    // The step reaches 0.6 but the function at 0.5 turns the state, so the update ends there. The
    // 0.1 s beyond the event is not played backwards in the same step.
    Step(0.6);
    EXPECT_EQ(TakeCalls(), "A reverse");
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.5f) << "the state stands on the event";
    Step(0.7);
    EXPECT_EQ(TakeCalls(), "");
    // From 0.5, going backwards, 0.6 s have passed since the turn at clock 0.6, which carries the
    // state past 0 and over A. C at 0.9 is never reached.
    Step(1.2);
    EXPECT_EQ(TakeCalls(), "A");

    // Paused at B; a speed again goes on with the next event.
    AnimationState& paused = PlayEvents({Event(0.5f, "Pause"), Event(0.9f, "C")}, kWrapModeOnce);
    // The clip was started with the clock at 1.2. Setting it to 1.0 and switching the state off
    // and on makes playback count from there, so 1.6 is 0.6 s into the clip, past the pause at
    // 0.5.
    GetTimeManager().SetTime(1.0);
    paused.SetEnabled(false);
    paused.SetEnabled(true);
    Step(1.6);
    EXPECT_EQ(TakeCalls(), "pause");
    Step(2.0);
    EXPECT_EQ(TakeCalls(), "");
    // The state still stands at 0.5, as the paused step added nothing. The next 0.5 s take it to
    // 1.0 and over C at 0.9.
    paused.SetSpeed(1.0f);
    Step(2.5);
    EXPECT_EQ(TakeCalls(), "C");
}

TEST_F(AnimationEventTest, AFunctionThatDestroysWhatPlaysItLeavesTheUpdateCleanly)
{
    PlayEvents({Event(0.1f, "DestroyAnimation"), Event(0.2f, "C")}, kWrapModeOnce);
    // The ID is taken beforehand because the pointer must not be used once the event function has
    // destroyed the component. Looking the ID up afterwards shows whether the object is gone.
    const int animationID = animation->GetInstanceID();
    Step(0.5);
    // C at 0.2 lies within the same step but does not fire, so the update has to stop going
    // through its events once its component is destroyed.
    EXPECT_EQ(TakeCalls(), "destroy");
    EXPECT_EQ(Object::InstanceIDToLoadedObject(animationID), nullptr);

    GameObject* second = CreateGameObjectWithComponents("Second", "Animation", nullptr);
    // The first component no longer exists, so the fixture's pointer is moved to the new one;
    // PlayEvents and Step work through it.
    animation = second->QueryComponent<Animation>();
    static MonoScript* script = CreateScriptForClass(GetTestClass("OrvexTests", "EventReceiver"));
    std::string error;
    ASSERT_NE(AddComponentToGameObject(*second, MonoBehaviour::kClassID, script, &error), nullptr) << error;
    GetTimeManager().SetTime(0.0);
    PlayEvents({Event(0.1f, "DestroyObject"), Event(0.2f, "C")}, kWrapModeOnce);
    const int objectID = second->GetInstanceID();
    Step(0.5);
    EXPECT_EQ(TakeCalls(), "destroy");
    EXPECT_EQ(Object::InstanceIDToLoadedObject(objectID), nullptr);
}

TEST_F(AnimationEventTest, ScriptsWalkStatesAndMissingIndexesRaise)
{
    MonoObject* scripted = ObjectToScriptingObject(animation);
    EXPECT_EQ(UnboxInt(CallProbe("CountStates", {scripted})), 0);
    int zero = 0;
    // No clip has been set yet, so index 0 is already out of range. CallProbe hands back the
    // exception, whose class is checked next.
    MonoObject* raised = CallProbe("StateAt", {scripted, &zero});
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(GetClassName(mono_object_get_class(raised)), "OrvexException");

    PlayEvents({}, kWrapModeLoop);
    EXPECT_EQ(UnboxInt(CallProbe("CountStates", {scripted})), 1);
    EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(CallProbe("SameWrapperTwice", {scripted, CreateScriptingString("Events")}))));
    EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(CallProbe("MissingIsNull", {scripted}))));
    // Comparing pointers shows that the script gets the very wrapper made at the top, not a second
    // one for the same component.
    EXPECT_EQ(CallProbe("AnimationOf", {ObjectToScriptingObject(gameObject)}), scripted);

    AnimationState& state = *animation->FindState("Events");
    // Everything is stopped first, so that finding the state enabled afterwards can be credited to
    // the blend call.
    animation->StopAll();
    CallProbe("BlendShort", {scripted, CreateScriptingString("Events")});
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_FLOAT_EQ(state.GetFadeOutLength(), 0.3f) << "Blend (name) fades over 0.3 s";
    float nan = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    // The inner call fetches the state's wrapper, which the outer one receives as its first
    // argument. The speed stays at the 1 it had before.
    CallProbe("SetSpeed", {CallProbe("StateAt", {scripted, &zero}), &nan});
    EXPECT_EQ(state.GetSpeed(), 1.0f) << "a speed that is not a number is refused";
    EXPECT_TRUE(log.Contains("the speed must be a finite number"));
}

// Scripts learn of a missing state from the log alone; the game object's
// old play and stop calls only say which call replaced them.
TEST_F(AnimationEventTest, PlayAnswersTrueForAnyNameAndTheGameObjectsOldCallsPointToTheComponent)
{
    PlayEvents({}, kWrapModeLoop);
    MonoObject* scripted = ObjectToScriptingObject(animation);
    LogCapture log;
    // The same answer is expected for the existing and the missing name, so a script cannot use it
    // to test whether a state exists.
    for (const char* name : {"Events", "Missing"})
    {
        SCOPED_TRACE(name);
        MonoObject* answer = CallProbe("PlayAnswer", {scripted, CreateScriptingString(name)});
        // The pointer is checked before unboxing, since a probe that was not found gives null.
        ASSERT_NE(answer, nullptr);
        EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(answer)));
    }
    EXPECT_TRUE(log.Contains("The animation state Missing could not be played because it couldn't be found!"));
    CallProbe("OldGameObjectCalls", {ObjectToScriptingObject(gameObject)});
    EXPECT_TRUE(log.Contains("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();"));
    EXPECT_TRUE(log.Contains("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();"));
}
} // namespace

namespace
{
TEST_F(AnimationEventTest, SampleAnimationWritesOneClipAtOneTimeWithoutAComponent)
{
    GameObject* target = NewTestGameObject("Target");
    GameObject* arm = NewTestGameObject("Arm");
    // The clip's path is relative to the sampled object, so Arm has to be its child for the track
    // to find it.
    arm->GetComponent<Transform>().SetParent(&target->GetComponent<Transform>(), Transform::kLocalPoseStays);
    AnimationClip* clip = CreateObject<AnimationClip>(kAfterLoadCreatedInCode, kMemBaseObject);
    clip->SetName("Reach");
    Vector3Curve track;
    track.path = "Arm";
    // A slope of 2 at both ends matches the rise from 0 to 2 over one second and makes the curve a
    // straight line. At 0.25 it gives 0.5, where zero slopes would give 0.3125.
    const Vector3f slope(2, 0, 0);
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0), slope, slope));
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(1.0f, Vector3f(2, 0, 0), slope, slope));
    clip->GetPositionCurves().push_back(track);
    // The first track was copied into the clip, so the variable can be reused. The second path
    // matches no child, and sampling has to pass over it and still move the arm.
    track.path = "Nowhere";
    clip->GetPositionCurves().push_back(track);
    clip->SetWrapMode(kWrapModeLoop);
    clip->OnAfterLoad(kAfterLoadDefault);

    float time = 1.25f;
    CallProbe("Sample", {ObjectToScriptingObject(target), ObjectToScriptingObject(clip), &time});
    EXPECT_NEAR(arm->GetComponent<Transform>().GetLocalPosition().x, 0.5f, 1e-5f) << "1.25 wraps to 0.25 in a loop";
    float nan = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    CallProbe("Sample", {ObjectToScriptingObject(target), ObjectToScriptingObject(clip), &nan});
    // The arm stands where the valid sample left it, so the refused time wrote nothing, not even a
    // pose for time 0.
    EXPECT_NEAR(arm->GetComponent<Transform>().GetLocalPosition().x, 0.5f, 1e-5f);
    EXPECT_TRUE(log.Contains("SampleAnimation: the time must be a finite number."));
    // The clip was not given to any component here, so the test deletes it itself.
    DeleteObject(clip);
}
} // namespace
