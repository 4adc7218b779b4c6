// The guests of both sets: a visit on the lane timer's report, its dialogue
// with the commentator (the second set's voice player) in either order or
// none without the voice, the second spot it opens, the early exit when its
// lane closes, and the floor it holds against the commentator's other lines.

#include <string>

#include "Tests/scripts/game/CatcherSceneSupport.h"

class GuestTest : public CatcherSceneTest, public ::testing::WithParamInterface<PlaySetId>
{
protected:
    void SetUp() override
    {
        catcherSet = GetParam();
        CatcherSceneTest::SetUp();
    }
    bool First() const { return GetParam() == PlaySetId::First; }
    template <typename T>
    T Per(T first, T second) const
    {
        return First() ? first : second;
    }
    void Play()
    {
        BuildCatchersAndPlay();
        Scene("StopAudio", "voice");
        Catchers("ListenToGuest");
        CallStatic(Per("RoundScene", "SecondScene"), "ListenToLineFinished");
        Frames(1);
        DrainTrace();
    }
    void LaneTimerEnds() const
    {
        if (First())
            Scene("LaneTimerEnds");
        else
            Second("LaneTimerEnds");
    }
    void Report(const char* lanes) { Catchers("ReportLanes", lanes); }
    void Close(int lane) { CallStatic("CatcherScene", "CloseLane", {&lane}); }
    std::string Flags() { return Catchers("GuestFlags"); }
    std::string Spots() { return Read("guest", "firstSpot,secondSpot"); }
};

INSTANTIATE_TEST_SUITE_P(BothSets, GuestTest, ::testing::Values(PlaySetId::First, PlaySetId::Second),
                         [](const ::testing::TestParamInfo<PlaySetId>& info) {
                             return std::string(SetName(info.param));
                         });

TEST_P(GuestTest, AVisitArrivesAtItsSpotTalksOpensTheSecondSpotAndLeaves)
{
    Play();
    EXPECT_EQ(Catchers("GuestInstance"), "guest set");
    // The lane timer reports lanes 0 to 3 open.
    LaneTimerEnds();
    EXPECT_EQ(Flags(), "present");
    const int first = std::stoi(Read("guest", "firstSpot"));
    const int second = std::stoi(Read("guest", "secondSpot"));
    EXPECT_NE(first, second);
    EXPECT_EQ(Catchers("LocalPosition", "guest"), "(" + std::to_string(2 * first) + ",3,0)");
    EXPECT_EQ(Catchers("LocalPosition", "guest effect"), "(" + std::to_string(2 * first) + ",3.5,0)");
    EXPECT_EQ(Burst("guest effect"), "burst");
    EXPECT_EQ(Scene("Audio", "guest effect"), "playing guest effect sound");
    // The marker shows and floats an eighth of the burst (2 game seconds) on.
    Frames(2);
    EXPECT_EQ(Catchers("Renders", "guest marker"), "shown");
    EXPECT_EQ(Catchers("Floating"), "floating");
    // A report while the visit runs is ignored.
    Report("1");
    EXPECT_EQ(Read("guest", "firstSpot"), std::to_string(first));
    // The dialogue, then the second spot and the celebration; the guest
    // leaves once its burst's sound is over.
    const std::string said = Seconds(5.0);
    EXPECT_NE(said.find("opened(" + std::to_string(second) + ")"), std::string::npos) << said;
    EXPECT_EQ(Flags(), "present,dialogueDone,secondSpotOpened");
    EXPECT_EQ(Read("bonusBasket", "active,spotIndex"), "True " + std::to_string(second));
    EXPECT_EQ(Burst("guest effect"), "burst");
    EXPECT_EQ(Catchers("Renders", "guest marker"), "hidden");
    EXPECT_EQ(Catchers("Floating"), "still");
    Seconds(1.0);
    EXPECT_EQ(Flags(), "dialogueDone,secondSpotOpened");
    EXPECT_EQ(Catchers("LocalPosition", "guest"), "(0,1000,0)");
    // While the second spot is open no visit starts; the basket's finish
    // lets the next one come.
    Report("0,1");
    EXPECT_EQ(Flags(), "dialogueDone,secondSpotOpened");
    Close(second);
    EXPECT_EQ(Frames(0), "done");
    Seconds(1.0);
    EXPECT_EQ(Flags(), "dialogueDone");
    Report("0,1");
    EXPECT_EQ(Flags(), "present");
}

TEST_P(GuestTest, LineZeroIsTheCommentatorsToOpenAndTheOthersTheGuests)
{
    Play();
    Write("controller", "voiceOn", "true");
    std::string seen;
    for (int visit = 0; visit < 24 && seen.size() < 4; ++visit)
    {
        // The dialogue begins at the fifth frame.
        Report("0,1");
        Frames(4);
        DrainTrace();
        // The opening waits half a real second, a line lasts 1, a reply 0.75
        // (both sides), the closing waits half a second.
        const std::string said = Seconds(4.25 + 4 * kRealFrame);
        const int line = std::stoi(Read("guest", "lineIndex"));
        const std::string index = std::to_string(line);
        SCOPED_TRACE("line " + index);
        if (seen.find(index) == std::string::npos)
            seen += index;
        const std::string second = Read("guest", "secondSpot");
        if (line == 0)
            EXPECT_EQ(said, "line(0,False) finished(False) guest:Talk guest:GuestIdle guest:GuestClose guest:GuestIdle "
                            "opened(" + second + ")");
        else
            EXPECT_EQ(said, "guest:Talk guest:GuestIdle line(" + index + ",True) finished(True) guest:GuestIdle "
                            "guest:GuestClose guest:GuestIdle opened(" + second + ")");
        // Done: the basket finishes, the guest leaves.
        Close(std::stoi(second));
        Seconds(2.0);
        ASSERT_EQ(Flags(), "dialogueDone");
        DrainTrace();
    }
    EXPECT_EQ(seen.size(), 4u) << seen;
}

TEST_P(GuestTest, WithoutTheVoiceTheGuestWaitsFiveSecondsAndATenthAndAnUnlistedLineIsItsToOpen)
{
    Play();
    Write("controller", "voiceOn", "false");
    Report("3");
    EXPECT_EQ(Spots(), "3 3") << "one open lane is both spots";
    // The dialogue would begin 0.3 real seconds in (0.3 of the burst's sound).
    Seconds(0.3 + kRealFrame);
    EXPECT_EQ(Seconds(5.1 - 2 * kRealFrame), "");
    EXPECT_EQ(Frames(3), "guest:GuestIdle opened(3)");
    EXPECT_EQ(Flags(), "present,dialogueDone,secondSpotOpened");
    // The lane closed now ends the visit early and the second spot at once.
    Close(3);
    EXPECT_EQ(Frames(0), "done");
    EXPECT_EQ(Flags(), "leavingEarly,dialogueDone,secondSpotOpened,secondSpotDone");
    EXPECT_EQ(Seconds(1.0 + kRealFrame), "finished");
    EXPECT_EQ(Flags(), "dialogueDone");

    // A line the table does not list is the guest's to open.
    Write("controller", "voiceOn", "true");
    Catchers("ClearCommentatorOpens");
    Report("1,2");
    Frames(5);
    EXPECT_EQ(Seconds(0.5 + kRealFrame), "guest:Talk");
}

TEST_P(GuestTest, AClosedLaneMidDialogueStopsTheChainOnceAndOpensNoSecondSpot)
{
    Play();
    Report("0,2");
    const int first = std::stoi(Read("guest", "firstSpot"));
    Seconds(0.5);
    DrainTrace();
    Burst("guest effect");
    Close(first);
    EXPECT_EQ(Flags(), "leavingEarly");
    EXPECT_EQ(Burst("guest effect"), "burst");
    EXPECT_EQ(Catchers("Floating"), "still");
    EXPECT_EQ(Catchers("LocalPosition", "guest effect"), "(" + std::to_string(2 * first) + ",3.5,0)");
    // Told twice (the controller repeats it), it acts once.
    Frames(1);
    Close(first);
    EXPECT_EQ(Burst("guest effect"), "");
    Frames(2);
    EXPECT_EQ(Catchers("Renders", "guest marker"), "hidden");
    Seconds(1.0);
    EXPECT_EQ(Flags(), "idle");
    EXPECT_EQ(Catchers("LocalPosition", "guest"), "(0,1000,0)");
    // Nothing more of that visit: no line, no second spot.
    const std::string after = Seconds(8.0);
    EXPECT_EQ(after.find("opened"), std::string::npos) << after;
    EXPECT_EQ(after.find("guest:"), std::string::npos) << after;
    EXPECT_EQ(Read("bonusBasket", "active"), "False");
}

TEST_P(GuestTest, AnEmptyReportOnlyQuietsTheIdleGuest)
{
    Play();
    Report("");
    EXPECT_EQ(Flags(), "idle");
    EXPECT_EQ(Burst("guest effect"), "");
    EXPECT_EQ(Seconds(1.0), "");
}

TEST_P(GuestTest, TheGuestHoldsTheFloorFromItsArrivalUntilItsDialogueIsOver)
{
    Play();
    Write("controller", "voiceOn", "false");
    struct Step
    {
        const char* when;
        double realSeconds;
        const char* canSpeak;
    };
    // Voice off for the guest's timing, on for the commentator's line.
    const Step steps[] = {
        {"idle", 0.0, "True"},
        {"arrived", 0.0, "False"},
        {"waiting", 5.0, "False"},
        {"dialogue over", 0.5, "True"},
        {"gone, second spot open", 1.5, "True"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.when);
        if (std::string(step.when) == "arrived")
            Report("0,1");
        Seconds(step.realSeconds);
        EXPECT_EQ(Catchers("CanSpeak"), step.canSpeak);
        // The commentator's gated line is heard only when the guest allows.
        Write("controller", "voiceOn", "true");
        Scene("StopAudio", "voice");
        Call("voice", Per("PlayBossLineA", "SayCharacterLineA"));
        EXPECT_EQ(Scene("Voice"), std::string(step.canSpeak) == "True" ? "bossA talking playing bossA"
                                                                     : "bossA silent quiet");
        Scene("StopAudio", "voice");
        Frames(1);
        Write("voice", "currentLine", "null");
        Write("controller", "voiceOn", "false");
    }
}

TEST_P(GuestTest, AnAnswerTheSceneCannotGiveIsSilenceAndTheDialogueGoesOn)
{
    for (const char* lacking : {"replies", "commentator"})
    {
        SCOPED_TRACE(lacking);
        Play();
        Write("controller", "voiceOn", "true");
        Catchers(std::string(lacking) == "replies" ? "NoReplies" : "NoCommentator");
        Frames(1);
        Report("0,1");
        const std::string said = Seconds(4.0);
        EXPECT_NE(said.find("opened("), std::string::npos) << said;
        EXPECT_EQ(Flags(), "present,dialogueDone,secondSpotOpened");
        TearDown();
        SetUp();
    }
}
