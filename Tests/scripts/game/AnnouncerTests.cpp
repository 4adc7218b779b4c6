// The third kind's announcer: the round's verdict by hit ratio, each kind
// introduced once and only into silence, its object's own line after it,
// nothing while voices are off, and a line it lacks said as nothing with a
// warning.

#include <string>

#include "Tests/scripts/game/StageSceneSupport.h"

class AnnouncerTest : public StageSceneTest
{
protected:
    void Play(int flags = kStageSettingsOn | kFull)
    {
        AddStages({PlainStageXml(1)});
        BuildStage(flags);
        Frames(1);
        ASSERT_GT(FramesUntilState("2", 5.0), 0);
        Quiet();
    }
    // Whatever plays is ended and its end seen.
    void Quiet()
    {
        CallStatic("StageScene", "StopAudio", {Text("announcer")});
        Frames(1);
        Stage("Voice");
        Stage("Played", "p2face");
        DrainTrace();
    }
};

TEST_F(AnnouncerTest, TheVerdictIsPoorBelowHalfMiddlingBelowFourInFiveAndGoodFromThere)
{
    Play();
    struct Case
    {
        const char* ratio;
        const char* line;
    };
    for (const Case& c : {Case{"0.49", "poor"}, Case{"0.5", "middle"}, Case{"0.79", "middle"}, Case{"0.8", "good"},
                          Case{"NaN", "poor"}})
    {
        SCOPED_TRACE(c.ratio);
        Write("results", "hitRatio", c.ratio);
        Call("announcer", "SayRoundVerdict");
        EXPECT_EQ(Stage("Voice"), std::string(c.line) + " speaking said[] 1");
        // A verdict does not wait for silence: the next one replaces it.
    }
    Quiet();
    EXPECT_EQ(Read("announcer", "speaking,currentClip"), "False null");
}

TEST_F(AnnouncerTest, EachKindIsIntroducedOnceIntoSilenceAndItsObjectAnswers)
{
    Play();
    Call("announcer", "SayKindLine", "1|p2");
    EXPECT_EQ(Stage("Voice"), "kind1 speaking said[1] pending 1");
    // Not over a line that plays, and a kind said already stays said.
    Call("announcer", "SayKindLine", "2|p2");
    EXPECT_EQ(Stage("Voice"), "kind1 speaking said[1] pending ");
    CallStatic("StageScene", "StopAudio", {Text("announcer")});
    Frames(1);
    EXPECT_EQ(Stage("Voice"), "null silent said[1] 0");
    // The object whose kind was introduced says a line of its own.
    EXPECT_EQ(Stage("Played", "p2face"), "Talk");
    EXPECT_EQ(Read("p2", "voicePlaying"), "True");
    Call("announcer", "SayKindLine", "1|p2");
    EXPECT_EQ(Stage("Voice"), "null silent said[1] ");
    // Outside the nine kinds: nothing. An object without a voice: the line, and nothing after it.
    Call("announcer", "SayKindLine", "9|p2");
    Call("announcer", "SayKindLine", "-1|p2");
    Call("announcer", "SayKindLine", "4|presenter");
    EXPECT_EQ(Stage("Voice"), "kind4 speaking said[1,4] pending 1");
    Quiet();
    EXPECT_EQ(Read("announcer", "speakerPending,speaker"), "False null");
}

TEST_F(AnnouncerTest, WithVoicesOffNothingIsSaidAndTheKindsStayToBeIntroduced)
{
    Play();
    Write("controller", "voiceOn", "false");
    Call("announcer", "SayKindLine", "3|p1");
    Call("announcer", "SayCountdown", "2");
    Call("announcer", "SayNewBest");
    Call("announcer", "SayRoundVerdict");
    EXPECT_EQ(Stage("Voice"), "null silent said[] ");
    EXPECT_EQ(Stage("Audio", "announcer").substr(0, 7), "silent ");
    Write("controller", "voiceOn", "true");
    Call("announcer", "SayKindLine", "3|p1");
    EXPECT_EQ(Stage("Voice"), "kind3 speaking said[3] pending 1");
}

TEST_F(AnnouncerTest, ALineItLacksIsAWarningAndNothingSaid)
{
    Play();
    ScriptLogCapture log;
    // The countdown's line 0 has no clip; there is no stage line 5; and no comments.
    Call("announcer", "SayCountdown", "0");
    Call("announcer", "SayStage", "5");
    Write("announcer", "comments", "");
    for (int hit = 0; hit < 30; ++hit)
        Call("announcer", "SayRandomComment");
    EXPECT_EQ(log.Count("Announcer: no countdown line 0 (no clip); nothing said"), 1);
    EXPECT_EQ(log.Count("Announcer: no stage line 5 (outside its lines); nothing said"), 1);
    // One hit in five draws a comment: each such draw is a warning.
    EXPECT_GT(log.Count("Announcer: no comment line 0 (outside its lines); nothing said"), 0);
    EXPECT_EQ(Stage("Voice"), "null silent said[] ");
}

TEST_F(AnnouncerTest, TheCountdownGoesOnWithoutItsLines)
{
    AddStages({PlainStageXml(1), PlainStageXml(1)});
    BuildStage(kStageSettingsOn | kFull);
    Write("announcer", "countdownLines", "");
    Write("announcer", "stageLines", "");
    Frames(1);
    ASSERT_GT(FramesUntilState("2", 5.0), 0);
    EXPECT_EQ(SceneLog().Count("Announcer: no stage line 0 (outside its lines)"), 1);
    EXPECT_EQ(SceneLog().Count("Announcer: no countdown line 2 (outside its lines)"), 1);
}
