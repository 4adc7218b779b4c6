// The first set's commentator: the gates of its lines (voice, a line
// playing, the guest), the follow-ups that come whether a line is said or
// not, the guest's answers, and a scene without commentator, boss or guest.

#include <string>

#include "Tests/scripts/game/RoundSceneSupport.h"

class CommentatorTest : public RoundSceneTest
{
protected:
    // Play has begun, the countdown's last line and the presenter's kind
    // line (kind 0) are over. A source plays for its clip's length of wall
    // time, so the tests end lines themselves.
    void Quiet(int flags = kSettingsOn)
    {
        BuildAndPlay(flags);
        Scene("StopAudio", "voice");
        Frames(1);
        Seconds(0.75);
        ASSERT_EQ(Scene("Voice"), "kind0 talking playing kind0");
        Scene("StopAudio", "voice");
        Frames(1);
        DrainTrace();
    }
};

TEST_F(CommentatorTest, AGatedLineNeedsTheVoiceAnIdleSourceAndTheGuestsLeave)
{
    struct Case
    {
        bool voice;
        bool busy;
        const char* guest; // "none", "quiet" (leaves the floor) or "talking"
        const char* heard;
    };
    // A line already playing keeps the floor; the guest lets a chosen line
    // be chosen but not heard.
    const Case cases[] = {
        {false, false, "none", "null silent quiet"},
        {true, false, "none", "bossA talking playing bossA"},
        {true, false, "quiet", "bossA talking playing bossA"},
        {true, false, "talking", "bossA silent quiet"},
        {true, true, "quiet", "long talking playing long"},
        {true, true, "talking", "long talking playing long"},
    };
    Quiet();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.voice ? "voice" : "no voice") + (c.busy ? ", busy, " : ", idle, ") + c.guest);
        Write("controller", "voiceOn", c.voice ? "true" : "false");
        MonoBoolean present = std::string(c.guest) != "none", quiet = std::string(c.guest) == "quiet";
        CallStatic("RoundScene", "SetGuest", {&present, &quiet});
        if (c.busy)
        {
            float seconds = 60.0f;
            CallStatic("RoundScene", "SetClip", {Text("voice"), Text("bossLineB"), Text("long"), &seconds});
            Write("controller", "voiceOn", "true");
            MonoBoolean none = false;
            CallStatic("RoundScene", "SetGuest", {&none, &none});
            Call("voice", "PlayBossLineB");
            CallStatic("RoundScene", "SetGuest", {&present, &quiet});
        }
        Call("voice", "PlayBossLineA");
        EXPECT_EQ(Scene("Voice"), c.heard);
        Scene("StopAudio", "voice");
        Frames(1);
        Write("voice", "currentLine", "null");
    }
}

TEST_F(CommentatorTest, TheFollowUpsComeWhetherALineIsSaidOrNot)
{
    struct Case
    {
        bool voice;
        const char* method;
        double realSeconds;
        const char* popup;
        const char* trace;
    };
    // Voice off: one real second after a hit, two before the boss's own
    // line; the message lines after the length of their clip.
    const Case cases[] = {
        {false, "PlayAfterHitLine", 1.0, "2", "afterHitTarget:OnAfterHitLineDone"},
        {true, "PlayAfterHitLine", 1.5, "2", "afterHitTarget:OnAfterHitLineDone"},
        {false, "PlayLevelLine", 2.0, "", "boss:Talk"},
        {true, "PlayLevelLine", 1.25, "", "boss:Talk"},
        {false, "PlayStreakLine", 0.625, "7", ""},
        {false, "PlayBasketLine", 0.375, "8", ""},
        {false, "PlayLevelUpLine", 0.75, "0", ""},
    };
    Quiet();
    CallStatic("RoundScene", "SetBoss");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + (c.voice ? " with voice" : " without"));
        Write("controller", "voiceOn", c.voice ? "true" : "false");
        Call("voice", c.method);
        Scene("StopAudio", "voice");
        Frames(1);
        Scene("Sprites", "popup");
        EXPECT_EQ(Seconds(c.realSeconds - 2 * kRealFrame), "");
        // The pop-up shows 0.1 game seconds after its routine starts.
        EXPECT_EQ(Frames(3), c.trace);
        EXPECT_EQ(Scene("Sprites", "popup"), c.popup);
        Call("controller", "HideMessage");
    }
    // A bonus catch shows message 3 at once, voice or not.
    Write("controller", "voiceOn", "false");
    Call("voice", "CommentCatch", "tag|true");
    Frames(2);
    EXPECT_EQ(Scene("Sprites", "popup"), "3");
}

TEST_F(CommentatorTest, TheGuestsAnswerIsNeverGatedAndItsEndCarriesTheGuestsFlag)
{
    Quiet();
    CallStatic("RoundScene", "ListenToLineFinished");
    float seconds = 60.0f;
    CallStatic("RoundScene", "SetClip", {Text("voice"), Text("bossLineA"), Text("long"), &seconds});
    Call("voice", "PlayBossLineA");
    for (bool next : {true, false})
    {
        SCOPED_TRACE(next);
        int index = 0;
        MonoBoolean flag = next;
        CallStatic("RoundScene", "RaiseGuestLine", {&index, &flag});
        EXPECT_EQ(Scene("Voice"), "reply0 talking playing reply0");
        // Its clip is 0.75 s long.
        EXPECT_EQ(Seconds(0.75 - 2 * kRealFrame), "");
        EXPECT_EQ(Frames(3), next ? "finished(True)" : "finished(False)");
    }
}

TEST_F(CommentatorTest, AKindAlreadyIntroducedBringsNoStaleLineButTheProjectileStillSpeaks)
{
    Quiet();
    // A line chosen while the guest held the floor, never heard.
    MonoBoolean present = true, leaves = false;
    CallStatic("RoundScene", "SetGuest", {&present, &leaves});
    Call("voice", "PlayAfterHitLine");
    ASSERT_EQ(Scene("Voice"), "afterHit silent quiet");
    present = false;
    CallStatic("RoundScene", "SetGuest", {&present, &leaves});
    // p1 of kind 1 is armed with a line of its own; kind 0 was introduced.
    Write("p1", "phase", "1");
    Write("p1", "randomLineNames", "Voices/p1");
    Scene("Played", "p1");
    Call("voice", "PlayKindLine", "0|p1");
    EXPECT_EQ(Scene("Voice"), "null talking quiet");
    Frames(1);
    EXPECT_EQ(Scene("Voice"), "null silent quiet");
    EXPECT_EQ(Scene("Played", "p1"), "Talk");
}

TEST_F(CommentatorTest, ASceneWithoutCommentatorBossOrGuestSaysSoOnceAndPlaysOn)
{
    ScriptLogCapture log;
    BuildAndPlay(kSettingsOn | kNoCommentator);
    Seconds(0.75);
    // The countdown's three lines and the presenter's kind line found none.
    EXPECT_EQ(log.Count("no commentator"), 1);
    EXPECT_EQ(Read("controller", "throwArmed"), "1");
    Call("controller", "NextLevel");
    Call("controller", "NextLevel");
    EXPECT_EQ(log.Count("no boss"), 1);
    EXPECT_EQ(Read("controller", "level"), "3");
}

TEST_F(CommentatorTest, WithoutAGuestNothingHoldsTheFloor)
{
    ScriptLogCapture log;
    Quiet();
    Call("voice", "PlayBossLineA");
    EXPECT_EQ(Scene("Voice"), "bossA talking playing bossA");
    Scene("StopAudio", "voice");
    Frames(1);
    Call("voice", "PlayBossLineB");
    EXPECT_EQ(log.Count("no guest"), 1);
}
