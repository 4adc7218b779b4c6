// The first set's score: the bar, the levels and what a level brings, the
// half-bar and mid-bar messages, the lanes and their timer, the message
// pop-up and the accuracy.

#include <string>

#include "Tests/scripts/game/RoundSceneSupport.h"

class ScoreTest : public RoundSceneTest
{
protected:
    void Play(int flags = kSettingsOn)
    {
        BuildAndPlay(flags);
        Write("controller", "midBarMark", "0.9");
        PluginCalls();
        DrainTrace();
    }
};

TEST_F(ScoreTest, AFullBarAdvancesTheLevelAndTheRestCountsInTheNext)
{
    Play();
    Call("controller", "AddScore", "600");
    EXPECT_EQ(Read("controller", "level,barPoints,score,hits,streak"), "1 600 600 1 1");
    EXPECT_EQ(Frames(0), "announcer:OnHalfBar");
    Call("controller", "AddScore", "600");
    EXPECT_EQ(Read("controller", "level,barPoints,score,progress,barFull"), "2 200 1200 0.2 False");
    // The level's time, its achievement, its broadcast and a new pool.
    EXPECT_EQ(Read("timer", "addedTime"), "10");
    EXPECT_EQ(PluginCalls(), "_gameCenterReportAchievement(level2.phone,100)");
    EXPECT_EQ(Frames(0), "midBar:OnMidBar stage:EnterLevel(2)");
    int second = 2;
    EXPECT_EQ(Read("controller", "poolIndex"), "0");
    EXPECT_EQ(Scene("Pool", {&second}), "[level2]");
    // The bar runs from empty to the new level's share in 1.5 s.
    Seconds(1.75);
    EXPECT_EQ(Scene("Bar"), "0.2 Level 2");
}

TEST_F(ScoreTest, AThresholdIsSubtractedTruncatedAndTheLastLevelKeepsTheBarFull)
{
    Play();
    CallStatic("RoundScene", "SetThresholds", {Text("999.5,1000,1000,1000,1000,1000,1000")});
    Call("controller", "AddScore", "1000");
    EXPECT_EQ(Read("controller", "level,barPoints"), "2 1");
    Seconds(1.75);
    Write("controller", "level", "7");
    Write("controller", "midBarSent", "true");
    DrainTrace();
    // Each fill of the last level subtracts a threshold, keeps the bar full
    // and shows the half-bar message again.
    for (int fill = 0; fill < 2; ++fill)
    {
        SCOPED_TRACE(fill);
        Call("controller", "AddScore", "1000");
        EXPECT_EQ(Read("controller", "level,barPoints,barFull"), "7 1 True");
        EXPECT_EQ(Frames(0), "announcer:OnHalfBar");
        Seconds(1.75);
        EXPECT_EQ(Scene("Bar").substr(0, 2), "1 ");
    }
}

TEST_F(ScoreTest, TheMidBarMessageComesOnceAtItsMarkAndTheHalfBarOncePerLevel)
{
    Play();
    Write("controller", "midBarMark", "0.25");
    Call("controller", "AddScore", "200");
    EXPECT_EQ(Frames(0), "");
    Call("controller", "AddScore", "100");
    EXPECT_EQ(Frames(0), "midBar:OnMidBar");
    Call("controller", "AddScore", "300");
    EXPECT_EQ(Frames(0), "announcer:OnHalfBar");
    Call("controller", "AddScore", "100");
    EXPECT_EQ(Frames(0), "");
    // Carried over points that reach half of the next level show it in the
    // same call.
    Call("controller", "AddScore", "900");
    EXPECT_EQ(Read("controller", "level,barPoints"), "2 600");
    EXPECT_EQ(Frames(0), "stage:EnterLevel(2) announcer:OnHalfBar");
}

TEST_F(ScoreTest, WithEffectsOffNoPopUpShowsButTheMessagesAreStillSent)
{
    Play(0);
    Call("controller", "AddScore", "600");
    EXPECT_EQ(Frames(0), "announcer:OnHalfBar");
    Frames(2);
    EXPECT_EQ(Scene("Popup"), "hidden 0");
}

TEST_F(ScoreTest, EachPopUpKindHasItsTweenAndAllButTheRoundsEndHideThemselves)
{
    Play();
    struct Case
    {
        int kind;
        double hiddenAfter;
    };
    for (const Case& c : {Case{0, 1.5}, Case{1, 1.5}, Case{6, 1.5}, Case{5, -1.0}})
    {
        SCOPED_TRACE(c.kind);
        Call("controller", "ShowMessage", std::to_string(c.kind));
        // Shown 0.1 game seconds later.
        Frames(2);
        EXPECT_EQ(Scene("Popup"), "shown 1");
        EXPECT_EQ(Scene("Sprites", "popup"), std::to_string(c.kind));
        Seconds(1.5);
        EXPECT_EQ(Scene("Popup").substr(0, 6), c.hiddenAfter > 0 ? "hidden" : "shown ");
        Call("controller", "HideMessage");
    }
}

TEST_F(ScoreTest, TheLaneTimerReportsTheOpenLanesAndAClosedLaneIsToldTwice)
{
    Play();
    CallStatic("RoundScene", "ListenToLanes");
    struct Case
    {
        const char* closed;
        const char* reported;
    };
    // Lane 2 is open only with both its flags; the timer is set up again for 35 s.
    for (const Case& c : {Case{"", "lanes[0,1,2,3]"}, Case{"lane2OpenA", "lanes[0,1,3]"},
                          Case{"lane1Open", "lanes[0,3]"}, Case{"lane2OpenB", "lanes[0,3]"}})
    {
        SCOPED_TRACE(c.closed);
        if (*c.closed)
            Write("controller", c.closed, "false");
        EXPECT_EQ(Scene("LaneTimerEnds"), "35000 ms 1 35");
        EXPECT_EQ(Frames(0), c.reported);
    }
    Call("controller", "OpenLaneOne");
    Call("controller", "CloseLaneOne");
    EXPECT_EQ(Frames(0), "closed(1)");
    // Again 0.3 real seconds later: 0.6 game seconds.
    EXPECT_EQ(Frames(4), "");
    EXPECT_EQ(Frames(1), "closed(1)");
    EXPECT_EQ(Read("controller", "lane1Open"), "False");
    Call("controller", "EndRound");
    EXPECT_EQ(Frames(0).substr(0, 39), "closed(0) closed(1) closed(2) closed(3)");
}

TEST_F(ScoreTest, PickupsAddTheirTimeToTheClock)
{
    Play();
    // A time pickup adds the level's seconds and pops message 1 up.
    Call("controller", "AddPickupTime");
    EXPECT_EQ(Read("timer", "addedTime"), "3");
    Frames(2);
    EXPECT_EQ(Scene("Sprites", "popup"), "1");
    Seconds(0.75);
    Call("controller", "AddBonusSeconds");
    EXPECT_EQ(Read("timer", "addedTime"), "5");
    EXPECT_EQ(Read("controller", "bonusSecondsCount"), "1");
}

TEST_F(ScoreTest, AccuracyIsTheWholePercentOfScoringThrowsAtMostAHundred)
{
    Play();
    struct Case
    {
        const char* hits;
        const char* throws;
        const char* accuracy;
    };
    // Catches can count hits no throw of the round made.
    for (const Case& c : {Case{"3", "7", "42"}, Case{"53", "100", "53"}, Case{"0", "5", "0"}, Case{"5", "3", "100"},
                          Case{"4", "0", "100"}, Case{"7", "7", "100"}})
    {
        SCOPED_TRACE(std::string(c.hits) + "/" + c.throws);
        Write("controller", "hits", c.hits);
        Write("controller", "throws", c.throws);
        Call("controller", "ComputeAccuracy");
        EXPECT_EQ(Read("controller", "accuracy"), c.accuracy);
    }
}
