// The second set's rolling crosser: crossings asked for by count run one
// after another, only a crossing asked for completes a request, and a new
// start sends a rolling crosser home. Its roll, lanes and hit are the first
// set's (CrosserTests.cpp).

#include <string>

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
