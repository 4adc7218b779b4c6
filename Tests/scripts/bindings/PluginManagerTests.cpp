// Plugin managers from script code: the first form makes its one object on
// first touch, the second makes none; payloads of two fields split at
// "|||"; events raised subscriber by subscriber survive a destroyed or a
// throwing subscriber; the signal and number-pair managers' answers.

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"

namespace
{
using PluginManagerTest = BindingTest;


TEST_F(PluginManagerTest, TheFirstFormMakesOneKeptObjectNamedLikeItsClassAndSplitsTwoFields)
{
    // The touch must come first: it makes the manager and the parent object that the path below is
    // looked up through.
    EXPECT_EQ(Probe("PluginProbe", "TouchFirstForm"), "1 ProbeManager under PluginManagers");
    Transform* manager = FindTransformByPath("PluginManagers/ProbeManager");
    ASSERT_NE(manager, nullptr);
    // The kept set is keyed by instance id. For this form it is the game object's id that is kept,
    // while the signal manager further down is found by its component's id.
    EXPECT_EQ(GetObjectsKeptAcrossLevelLoad().count(manager->GetGameObject().GetInstanceID()), 1u);

    // Two fields raise the pair event even when both are empty, and a payload without the
    // separator goes to the text event whole. Three fields fit neither, so a|||b|||c raises
    // nothing.
    const struct
    {
        const char* payload;
        const char* trace;
    } rows[] = {
        {"a|||b", "pair[a][b]"}, {"|||", "pair[][]"}, {"a|||b|||c", ""}, {"plain", "text[plain]"}, {"", "text[]"},
    };
    for (auto row : rows)
    {
        SCOPED_TRACE(row.payload);
        CallStatic("PluginProbe", "Fields", {Text(row.payload)});
        EXPECT_EQ(DrainTrace(), row.trace);
    }
    // The first form's handlers are dropped before the second form is tried, which leaves no
    // manager object behind, hence the count of 0.
    CallStatic("PluginProbe", "Unsubscribe");
    EXPECT_EQ(Probe("PluginProbe", "SubscribeSecondForm"), "0");
}

// The failing subscriber is the one that subscribed first, so the second is reached only if the
// raise goes on after the error.
TEST_F(PluginManagerTest, ADestroyedOrThrowingSubscriberCostsOneErrorLineAndTheNextStillHears)
{
    // The manager has to exist before anything subscribes, but its own probe handlers would only
    // add to the trace.
    CallStatic("PluginProbe", "TouchFirstForm");
    CallStatic("PluginProbe", "Unsubscribe");
    for (bool destroyFirst : {true, false})
    {
        SCOPED_TRACE(destroyFirst ? "destroyed" : "throwing");
        GameObject& first = NewGameObject("first");
        MonoBehaviour& firstSubscriber = AddScript(first, "ProbeSubscriber");
        GameObject& second = NewGameObject("second");
        MonoBehaviour& secondSubscriber = AddScript(second, "ProbeSubscriber");
        CallOn(firstSubscriber, "Subscribe");
        CallOn(secondSubscriber, "Subscribe");
        if (destroyFirst)
            DestroyObjectImmediate(&first, true);
        else
            CallOn(firstSubscriber, "Fail");
        // Opened after the set-up, so that the single error counted comes from the ping.
        ScriptLogCapture log;
        CallStatic("PluginProbe", "Ping");
        EXPECT_EQ(CountLogErrors(log), 1);
        EXPECT_TRUE(log.Contains(destroyFirst ? "whose object is gone" : "subscriber fails"));
        EXPECT_EQ(DrainTrace(), "ping:second");
        DestroyObjectImmediate(&second, true);
        // In the other case the first object went before the ping, and its reference must not be
        // used again.
        if (!destroyFirst)
            DestroyObjectImmediate(&first, true);
        // Both subscribers' objects are gone by now. Left on the event, they would each cost an
        // error line in the next turn and break its count of one.
        CallStatic("PluginProbe", "ClearPing");
    }
}


TEST_F(PluginManagerTest, EachSignalRaisesItsOwnEventOnceAndNothingWithoutAListener)
{
    GameObject& holder = NewGameObject("placed in the scene");
    MonoBehaviour& manager = AddKitScript(holder, "SignalPluginManager");
    // Adding the manager renames the object it is placed on, since messages from the native side
    // find their receiver by name.
    EXPECT_EQ(holder.GetName(), std::string("SignalPluginManager"));
    EXPECT_EQ(GetObjectsKeptAcrossLevelLoad().count(manager.GetInstanceID()), 1u);
    GameObject& listenerObject = NewGameObject("listener");
    MonoBehaviour& listener = AddKitScript(listenerObject, "SignalPluginEventListener");
    for (const char* signal : {"signalA", "signalB", "signalC", "signalD"})
    {
        ScriptLogCapture log;
        CallOn(manager, signal, {Text("any text")});
        // Comparing the whole list shows both that the right event was raised and that no other
        // was.
        EXPECT_EQ(LogMessages(log), std::vector<std::string>{std::string(signal) + "Event"});
    }
    // Disabling the listener takes its handlers off; the manager then has nobody to call and must
    // stay silent rather than fail.
    listener.SetEnabled(false);
    ScriptLogCapture log;
    CallOn(manager, "signalA", {Text("")});
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PluginManagerTest, ANumberPairIsTwoInvariantNumbersJoinedByOneMinusSign)
{
    GameObject& holder = NewGameObject("numbers");
    MonoBehaviour& manager = AddKitScript(holder, "NumberPairPluginManager");
    EXPECT_EQ(holder.GetName(), std::string("NumberPairPluginManager"));
    GameObject& listenerObject = NewGameObject("listener");
    AddKitScript(listenerObject, "NumberPairPluginEventListener");
    // The text is split at every minus sign, and anything but two parts is ignored without a word:
    // 3 gives one part, -4-5 gives three, so a negative number cannot be sent. Two parts that are
    // not numbers give a warning instead, as with a lone minus, whose parts are both empty. The
    // comma in 2,000 is a group separator and reads as 2000.
    const struct
    {
        const char* text;
        const char* line;
        int type;
    } rows[] = {
        {"3-4", "numberPairReceivedEvent: 3, 4", kLogTypeLog},
        {"120-7", "numberPairReceivedEvent: 120, 7", kLogTypeLog},
        {"1.5-2,000", "numberPairReceivedEvent: 1.5, 2000", kLogTypeLog},
        {"3-4-5", nullptr, 0},
        {"3", nullptr, 0},
        {"-4-5", nullptr, 0},
        {"-", "numberPairReceived: '-' is not two numbers joined by '-'", kLogTypeWarning},
        {"a-b", "numberPairReceived: 'a-b' is not two numbers joined by '-'", kLogTypeWarning},
    };
    for (auto row : rows)
    {
        SCOPED_TRACE(row.text);
        ScriptLogCapture log;
        CallOn(manager, "numberPairReceived", {Text(row.text)});
        // A null line marks a row that must log nothing; its type is never compared.
        if (!row.line)
        {
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, row.line);
        EXPECT_EQ(log.Entries()[0].type, row.type);
    }
    ScriptLogCapture log;
    CallOn(manager, "firstSignal", {Text("x")});
    CallOn(manager, "secondSignal", {Text("x")});
    EXPECT_EQ(LogMessages(log), (std::vector<std::string>{"firstSignalEvent", "secondSignalEvent"}));
}
// The payload holds the two-field separator on purpose: these events hand the text on whole,
// unlike the pair event above.
TEST_F(PluginManagerTest, EachAuxiliaryAnswerRaisesItsOwnEventWithItsText)
{
    GameObject& holder = NewGameObject("auxiliary");
    MonoBehaviour& manager = AddKitScript(holder, "AuxiliaryPluginManager");
    EXPECT_EQ(holder.GetName(), std::string("AuxiliaryPluginManager"));
    GameObject& listenerObject = NewGameObject("listener");
    AddKitScript(listenerObject, "AuxiliaryPluginEventListener");
    for (const char* answer : {"answerOne", "answerTwo", "answerThree", "answerFour", "answerFive", "answerSix",
                               "answerSeven"})
    {
        ScriptLogCapture log;
        CallOn(manager, answer, {Text("a|||b")});
        EXPECT_EQ(LogMessages(log), std::vector<std::string>{std::string(answer) + "Event: a|||b"});
    }
}
} // namespace
