// The relays of the third kind and of the second set: what each tells whom,
// a notice nobody receives, the hit that only a thrown object makes and
// only once, and the pickup that passes on once every two seconds, and
// again as soon as it is switched on after what it told switched it off.

#include <string>

#include "Tests/scripts/game/StageSceneSupport.h"

class StageRelayTest : public StageSceneTest
{
protected:
    static void Make(const char* relayClass, bool visitorReceives)
    {
        MonoBoolean receives = visitorReceives;
        CallStatic("RelayProbe", "Make", {Text(relayClass), &receives});
    }
    static std::string Enter(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            CallStatic("RelayProbe", "Enter");
        return DrainTrace();
    }
};

TEST_F(StageRelayTest, TheForwarderPassesTheVisitorUpAndTheNoticeTellsTheVisitorIfItListens)
{
    Make("TriggerForwarderC", false);
    EXPECT_EQ(Enter(), "parent:OnObjectEntered(visitor)");
    Make("TriggerNoticeC", true);
    EXPECT_EQ(Enter(), "visitor:RestartTimeout");
    // A visitor without a receiver of the notice: nothing, and no error.
    Make("TriggerNoticeC", false);
    EXPECT_EQ(Enter(), "");
}

TEST_F(StageRelayTest, TheHitReporterNamesItsTargetOnceAndOnlyForAThrownObject)
{
    AddStages({PlainStageXml(1)});
    BuildStage();
    Frames(1);
    DrainTrace();
    struct Case
    {
        const char* what;
        bool withTarget;
        bool thrown;
        const char* trace;
    };
    for (const Case& c : {Case{"thrown, two colliders in one step", true, true, "parent:OnHit(balloon)"},
                          Case{"not a thrown object", true, false, ""}, Case{"no target", false, true, ""}})
    {
        SCOPED_TRACE(c.what);
        MonoBoolean withTarget = c.withTarget, thrown = c.thrown;
        CallStatic("RelayProbe", "MakeReporter", {&withTarget, &thrown});
        EXPECT_EQ(Enter(2), c.trace);
        EXPECT_EQ(Enter(), "") << "later";
    }
}

TEST_F(StageRelayTest, ThePickupPassesTheVisitorUpOnceEveryTwoRealSeconds)
{
    Make("PickupTriggerB", false);
    EXPECT_EQ(Enter(3), "parent:Catch(visitor)");
    Seconds(2.0 - kRealFrame);
    EXPECT_EQ(Enter(), "");
    Frames(1);
    EXPECT_EQ(Enter(2), "parent:Catch(visitor)");
}

// A catch zone closes on its catch: the pickup, switched off by what it
// told, starts no rearming (an object switched off runs no coroutine) and is
// armed as soon as the zone opens again.
TEST_F(StageRelayTest, ThePickupSwitchedOffByItsCatchIsArmedWhenSwitchedOnAgain)
{
    CallStatic("RelayProbe", "MakeClosing", {Text("PickupTriggerB")});
    const size_t logged = LogMessages(SceneLog()).size();
    EXPECT_EQ(Enter(), "parent:Catch(visitor)");
    EXPECT_EQ(LogMessages(SceneLog()).size(), logged) << "a coroutine started on an object switched off";
    CallStatic("RelayProbe", "Reopen");
    EXPECT_EQ(Enter(), "parent:Catch(visitor)");
}
