// The first set's drifting target: a drift to the mirror place that a
// second drift replaces, the reset home, and a hit's line (only with the
// voice on and lines to say), face, punch and analytics event.

#include <string>

#include "Tests/scripts/game/CatcherSceneSupport.h"

class DriftingTargetTest : public CatcherSceneTest
{
protected:
    void Drift(float x, float y, float z) { CallStatic("ResultsProbe", "Drift", {&x, &y, &z}); }
    static std::string Position() { return Catchers("Pose", "drifter").substr(0, Catchers("Pose", "drifter").find(' ')); }
};

TEST_F(DriftingTargetTest, ADriftEndsAtTheMirroredXInTwentyFiveSecondsAndASecondDriftJumpsToItsStart)
{
    BuildCatchersAndPlay();
    Drift(4.0f, 1.0f, 2.0f);
    EXPECT_EQ(Position(), "(4,1,2)");
    Seconds(12.5);
    const std::string midway = Position();
    EXPECT_LT(std::stof(midway.substr(1)), 4.0f) << midway;
    EXPECT_EQ(midway.substr(midway.find(',')), ",1,2)") << midway;
    Seconds(12.5 + kRealFrame);
    EXPECT_EQ(Position(), "(-4,1,2)") << "only x moves";

    // A second drift drops the first where it is.
    Drift(4.0f, 1.0f, 2.0f);
    Seconds(5.0);
    Drift(-2.0f, 3.0f, 0.0f);
    EXPECT_EQ(Position(), "(-2,3,0)");
    Seconds(25.0 + kRealFrame);
    EXPECT_EQ(Position(), "(2,3,0)");

    // A reset stops a drift at home: where it stood at the start.
    Drift(4.0f, 1.0f, 2.0f);
    Seconds(5.0);
    Call("drifter", "ResetTarget");
    EXPECT_EQ(Position(), "(4,6,0)");
    Seconds(5.0);
    EXPECT_EQ(Position(), "(4,6,0)");
}

TEST_F(DriftingTargetTest, AHitSaysALineOnlyWithTheVoiceAndLinesAndAlwaysPunchesAndLogsItsTag)
{
    struct Case
    {
        bool voice;
        bool lines;
        bool speaks;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.voice ? "voice" : "no voice") + (c.lines ? "" : ", no lines"));
        AddClipResource("voices/drift1", "drift1", 1.0f);
        AddClipResource("voices/drift2", "drift2", 1.0f);
        BuildCatchersAndPlay();
        Write("controller", "voiceOn", c.voice ? "true" : "false");
        if (!c.lines)
            CallStatic("ResultsProbe", "NoDriftLines");
        PluginCalls();
        Call("drifter", "OnHit");
        EXPECT_EQ(PluginCalls(), "_flurryLogEventWithParameters(Drifting Target Hit,{\"Tag\":\"Throwable5\"},0)");
        const std::string audio = Scene("Audio", "drifter");
        if (c.speaks)
        {
            EXPECT_TRUE(audio == "playing drift1" || audio == "playing drift2") << audio;
            EXPECT_EQ(Scene("Played", "drifter face"), "1");
        }
        else
        {
            EXPECT_EQ(audio.rfind("silent", 0), 0u) << audio;
            EXPECT_EQ(Scene("Played", "drifter face"), "");
        }
        // The punch swells it and settles back within a real second.
        Frames(2);
        EXPECT_NE(Catchers("Scale", "drifter"), "(1,1,1)");
        Seconds(1.0);
        EXPECT_EQ(Catchers("Scale", "drifter"), "(1,1,1)");
        // The line over, the face is silent again.
        Scene("StopAudio", "drifter");
        Frames(1);
        EXPECT_EQ(Scene("Played", "drifter face"), c.speaks ? "0" : "");
        EXPECT_EQ(Read("drifter", "talking,voiceClip"), "False null");
        TearDown();
        SetUp();
    }
}
