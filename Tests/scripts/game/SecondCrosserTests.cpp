// The second set's rolling crosser: crossings asked for by count run one
// after another, only a crossing asked for completes a request, and a new
// start sends a rolling crosser home. Its roll, lanes and hit are the first
// set's (CrosserTests.cpp).

#include <string>

#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/scripts/game/SecondSceneSupport.h"

class SecondCrosserTest : public SetSceneTest
{
protected:
    // Every lane starts at x, at depth 1; a start at or past 12.5 off centre
    // is home at its first rolling frame.
    void StartAt(float x)
    {
        const std::string text = std::to_string(x);
        for (const char* field : {"laneAStartX1", "laneAStartX2", "laneBStartX1", "laneBStartX2"})
            Write("crosser", field, text);
        Write("crosser", "laneAZ", "1");
        Write("crosser", "laneBZ", "1");
    }

    std::string Requests() { return Read("crosser", "queuedCrossings,launchPending"); }
};

TEST_F(SecondCrosserTest, RequestedCrossingsRunOneAfterAnotherEachOnTheFrameAfterTheLastEnded)
{
    BuildSecond();
    Frames(1);
    StartAt(12.5f);
    Call("crosser", "QueueCrossings", "2");
    EXPECT_EQ(Requests(), "2 False");
    // Each launches and is home in the same frame: one request a frame.
    Frames(1);
    EXPECT_EQ(Requests(), "1 False");
    Frames(1);
    EXPECT_EQ(Requests(), "0 False");
    Frames(1);
    EXPECT_EQ(Second("Crosser"), "(0,-20,0) at rest");
    // Ended by hits: the next request rolls the frame after each.
    StartAt(3.0f);
    Call("crosser", "QueueCrossings", "2");
    for (const char* left : {"1 False", "0 False"})
    {
        SCOPED_TRACE(left);
        Frames(1);
        EXPECT_EQ(Second("Crosser").substr(0, 10), "(2.9375,-4");
        EXPECT_EQ(Read("crosser", "rolling,launchPending"), "True True");
        Call("crosser", "Hit", "null");
        EXPECT_EQ(Requests(), left);
        EXPECT_EQ(Second("Crosser"), "(0,-20,0) at rest");
    }
    Frames(2);
    EXPECT_EQ(Read("crosser", "rolling"), "False");
}

TEST_F(SecondCrosserTest, OnlyACrossingAskedForCompletesARequestAndTheCountStaysAboveNone)
{
    BuildSecond();
    Frames(1);
    StartAt(3.0f);
    // A hit at rest still tells the target and goes home, and asks off
    // nothing: the request made after it still rolls.
    Call("crosser", "Hit", "null");
    EXPECT_EQ(Frames(0), "crosserTarget:OnOneShotHit");
    EXPECT_EQ(Requests(), "0 False");
    Call("crosser", "QueueCrossings", "1");
    Frames(1);
    EXPECT_EQ(Read("crosser", "rolling,queuedCrossings"), "True 1");
    Call("crosser", "Hit", "null");
    // A crossing launched by message alone completes none either.
    Call("crosser", "Launch");
    Call("crosser", "Hit", "null");
    Call("crosser", "CompleteCrossings", "3");
    EXPECT_EQ(Requests(), "0 False");
    Call("crosser", "QueueCrossings", "-2");
    EXPECT_EQ(Requests(), "0 False");
}

TEST_F(SecondCrosserTest, ANewStartSendsARollingCrosserHomeAndForgetsTheRequests)
{
    BuildSecond();
    Frames(1);
    StartAt(3.0f);
    Call("crosser", "QueueCrossings", "3");
    Seconds(1.0);
    ASSERT_EQ(Second("Crosser"), "(2,-4.4,1) rolling");
    Call("crosser", "Init");
    EXPECT_EQ(Second("Crosser"), "(0,-20,0) at rest");
    EXPECT_EQ(Read("crosser", "speed") + " " + Requests(), "0 0 False");
    Frames(2);
    EXPECT_EQ(Second("Crosser"), "(0,-20,0) at rest");
}

TEST_F(SecondCrosserTest, TheRoundsBonusBlocksRollTheCrosserAcross)
{
    PlaySecond();
    StartAt(12.5f);
    Call("controller", "AddScore", "50000");
    EXPECT_EQ(Requests(), "2 False");
    Frames(2);
    EXPECT_EQ(Requests(), "0 False");
}

// The second set's flying crosser where it differs from the first's
// (CrosserTests.cpp): one set of start values at every level, and a hit that
// scores the level's rider value as points with a floating text and counts
// an event; and the first's edges, on the second set's controller.
class SecondFlyerTest : public SetSceneTest
{
protected:
    void SetUp() override
    {
        SetSceneTest::SetUp();
        for (const char* probe : {"CatcherRecorder", "EffectWitness"})
            ScriptOf(probe);
    }

    void BuildFlyer()
    {
        PlaySecond();
        ASSERT_EQ(Second("BuildFlyer", {ObjectToScriptingObject(font.asset)}), "built");
        // The grabber's first delivery and its kind line are over.
        Seconds(1.0);
        DrainTrace();
    }

    void StartsAt(const char* x)
    {
        Write("flyer", "startXA", x);
        Write("flyer", "startXB", x);
    }
};

TEST_F(SecondFlyerTest, EveryLevelStartsFromTheOneSetOfValuesHeadingForTheOtherSide)
{
    struct Case
    {
        int level;
        const char* x;
        // Its start, the rider's launch value, and where it is one real
        // second (two game seconds, at the level's speed) later.
        const char* start;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        {0, "2", "(2,4,5)", "10", "(0,4,5)"},
        {1, "-2", "(-2,4,5)", "20", "(2,4,5)"},
        {2, "6", "(6,4,5)", "30", "(0,4,5)"},
        // A start at 0 heads towards negative x.
        {0, "0", "(0,4,5)", "10", "(-2,4,5)"},
    };
    BuildFlyer();
    Write("controller", "voiceOn", "false");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + " from " + c.x);
        Write("controller", "level", std::to_string(c.level));
        StartsAt(c.x);
        Call("flyer", "Launch");
        EXPECT_EQ(Frames(0), std::string("rider:OnRiderLaunched(") + c.value + ") rider:OnRiderQuiet");
        EXPECT_EQ(Second("Local", "flyer").substr(0, std::string(c.start).size()), c.start);
        Seconds(1.0);
        EXPECT_EQ(Second("Local", "flyer").substr(0, std::string(c.after).size()), c.after);
        Call("flyer", "ReturnHome");
    }
    // The level's speed again for a flight under way.
    Write("controller", "level", "0");
    StartsAt("2");
    Call("flyer", "Launch");
    Write("controller", "level", "2");
    Call("flyer", "ApplyLevelSpeed");
    EXPECT_EQ(Read("flyer", "speed"), "3");
}

TEST_F(SecondFlyerTest, OffTheScreenTheOneShotMayGoAgainAndAHitScoresTheRiderValueWhereItHappened)
{
    BuildFlyer();
    Write("controller", "voiceOn", "false");
    StartsAt("12.5");
    Write("controller", "oneShotSent", "true");
    Call("flyer", "Launch");
    Frames(1);
    EXPECT_EQ(Read("flyer", "flying,speed") + " " + Read("controller", "oneShotSent"), "False 0 False");

    StartsAt("2");
    Write("controller", "level", "1");
    Write("controller", "oneShotSent", "true");
    const int score = std::stoi(Read("controller", "score"));
    const std::string hits = Read("controller", "hits");
    Call("flyer", "Launch");
    Seconds(0.5);
    DrainTrace();
    Call("flyer", "Hit");
    // Two game seconds a second at level 1: hit at x 0.
    EXPECT_EQ(Frames(0), "rider:OnRiderReleased(20) flyer effect(Clone) at (0,4,5)");
    EXPECT_EQ(Second("Local", "flyer").substr(0, 8), "(0,20,0)");
    EXPECT_EQ(Read("controller", "oneShotSent,eventCount,hits"), "True 1 " + hits);
    EXPECT_EQ(std::stoi(Read("controller", "score")) - score, 20);
    EXPECT_EQ(Read("flyer score", "text"), "20");
    // The text floats where the hit was, then goes back onto the crosser.
    EXPECT_EQ(Second("Local", "flyer score holder"), "(0,5,5) under none");
    EXPECT_EQ(Second("Local", "flyer score"), "(0,-0.27,0) under flyer score holder");
    Seconds(1.5 + 2 * kRealFrame);
    EXPECT_EQ(Read("flyer score", "text"), "");
    EXPECT_EQ(Second("Local", "flyer score holder"), "(0,1,0) under flyer");
    EXPECT_EQ(Second("Local", "flyer score"), "(0,0,0) under flyer score holder");
    // At rest a hit still scores and counts.
    Call("flyer", "Hit");
    EXPECT_EQ(Read("controller", "eventCount"), "2");
    EXPECT_EQ(std::stoi(Read("controller", "score")) - score, 40);
}

TEST_F(SecondFlyerTest, TheRidersLateWordNeverFollowsAHitOrAReturnWithinItsFiveSeconds)
{
    BuildFlyer();
    StartsAt("0");
    for (const char* ending : {"flies on", "hit", "home"})
    {
        SCOPED_TRACE(ending);
        std::string trace;
        for (int tries = 0; tries < 20; ++tries)
        {
            Call("flyer", "Launch");
            trace = Frames(0);
            if (trace.find("OnRiderQuiet") == std::string::npos)
                break;
            Call("flyer", "ReturnHome");
        }
        ASSERT_EQ(trace, "rider:OnRiderLaunched(10)");
        EXPECT_EQ(Seconds(2.5), "");
        if (std::string(ending) == "hit")
            Call("flyer", "Hit");
        else if (std::string(ending) == "home")
            Call("flyer", "ReturnHome");
        DrainTrace();
        EXPECT_EQ(Seconds(2.5 + 2 * kRealFrame), std::string(ending) == "flies on" ? "rider:OnRiderVoice" : "");
        Call("flyer", "ReturnHome");
    }
}
