// The second set's voice player: the gates of each line (the voice switch,
// a line already playing, the guest holding the floor, the controller's
// object-lines flag), the follow-ups that come whether a line is said or
// not, the result tiers of levels counted from 0, the speech part's line
// once, the guest's answers, and a kind already said.

#include <string>

#include "Tests/scripts/game/SecondSceneSupport.h"

class VoicePlayerBTest : public SetSceneTest
{
protected:
    // Play has begun and every line of the start is over. A source plays for
    // its clip's length of wall time, so the tests end lines themselves.
    void Quiet()
    {
        PlaySecond(kSettingsOn | kVoicePlayerB);
        Seconds(1.5);
        Silence();
        DrainTrace();
    }

    void Silence()
    {
        Scene("StopAudio", "voice");
        Frames(1);
        Write("voice", "currentLine", "null");
    }

    static void SetGuest(bool present, bool canSpeak)
    {
        MonoBoolean p = present, c = canSpeak;
        CallStatic("SecondScene", "SetGuest", {&p, &c});
    }

    std::string Voice() { return Scene("Voice"); }
};

TEST_F(VoicePlayerBTest, EachLineHasItsOwnGates)
{
    struct Case
    {
        const char* method;
        const char* arguments;
        // "free", "voice off", "busy" (a long clip plays), "floor" (the guest
        // holds it) or "no object lines".
        const char* gate;
        const char* heard;
    };
    const Case cases[] = {
        // Neither a line playing nor the guest stop these.
        {"SayIndexedLine", "1", "free", "intro1 talking playing intro1"},
        {"SayIndexedLine", "1", "voice off", "null silent quiet"},
        {"SayIndexedLine", "1", "busy", "intro1 talking playing intro1"},
        {"SayIndexedLine", "1", "floor", "intro1 talking playing intro1"},
        {"SayLevelResultLine", "", "busy", "result0 talking playing result0"},
        {"SayLevelResultLine", "", "floor", "result0 talking playing result0"},
        {"SayBestScoreLine", "", "floor", "newBest talking playing newBest"},
        {"SayBestScoreLine", "", "voice off", "null silent quiet"},
        // Not over a line; the guest lets them be chosen but not heard.
        {"SayTargetLine", "", "free", "afterHit talking playing afterHit"},
        {"SayTargetLine", "", "busy", "null silent playing long"},
        {"SayTargetLine", "", "floor", "afterHit silent quiet"},
        {"SayStepLine", "", "free", "step0 talking playing step0"},
        {"SayStepLine", "", "floor", "step0 silent quiet"},
        {"SayStepLine", "", "voice off", "null silent quiet"},
        {"SayCharacterLineA", "", "floor", "bossA silent quiet"},
        {"SayCharacterLineB", "", "free", "bossB talking playing bossB"},
        {"SayCharacterLineB", "", "busy", "null silent playing long"},
        {"SayReactionLine", "tag|false", "free", "catch talking playing catch"},
        {"SayReactionLine", "tag|false", "floor", "catch silent quiet"},
        {"SayObjectLine", "", "floor", "streak silent quiet"},
        {"SayBonusLine", "", "free", "basket talking playing basket"},
        {"SayBonusLine", "", "floor", "basket silent quiet"},
        // Not over a line, whatever the guest.
        {"SayCatchLine", "tag|false", "floor", "basketCatch talking playing basketCatch"},
        {"SayCatchLine", "tag|false", "busy", "null silent playing long"},
        {"SayTappedCharacterLine", "", "floor", "bonusMode talking playing bonusMode"},
        {"SayTappedCharacterLine", "", "busy", "null silent playing long"},
        {"SayControllerLine", "", "floor", "levelUp talking playing levelUp"},
        {"SayControllerLine", "", "busy", "null silent playing long"},
        // A bonus cuts in over a line; only the reaction's waits for the guest.
        {"SayReactionLine", "tag|true", "busy", "bonusCatch talking playing bonusCatch"},
        {"SayReactionLine", "tag|true", "floor", "bonusCatch silent quiet"},
        {"SayReactionLine", "tag|true", "voice off", "null silent quiet"},
        {"SayCatchLine", "tag|true", "floor", "bonusCatch talking playing bonusCatch"},
        // A kind's line once, only for a projectile the pool has reached;
        // a kind said, or of no line (9), plays none for its projectile.
        {"SayKindLineOnce", "3|p1", "free", "kind3 talking playing kind3"},
        {"SayKindLineOnce", "3|p1", "free", "null talking quiet"},
        {"SayKindLineOnce", "4|p1", "no object lines", "null silent quiet"},
        {"SayKindLineOnce", "4|p1", "busy", "null silent playing long"},
        {"SayKindLineOnce", "4|p1", "voice off", "null silent quiet"},
        {"SayKindLineOnce", "4|p1", "free", "kind4 talking playing kind4"},
        {"SayKindLineOnce", "5|p1", "floor", "kind5 silent quiet"},
        {"SayKindLineOnce", "9|p1", "free", "null talking quiet"},
    };
    Quiet();
    for (const Case& c : cases)
    {
        const std::string gate = c.gate;
        SCOPED_TRACE(std::string(c.method) + "(" + c.arguments + ") " + gate);
        Silence();
        Write("controller", "voiceOn", gate == "voice off" ? "false" : "true");
        Write("controller", "lapReached", gate == "no object lines" ? "false" : "true");
        SetGuest(gate == "floor", false);
        if (gate == "busy")
            Second("PlayLong");
        Call("voice", c.method, c.arguments);
        EXPECT_EQ(Voice(), c.heard);
    }
    SetGuest(false, false);
    Silence();
}

TEST_F(VoicePlayerBTest, TheFollowUpsComeWhetherALineIsSaidOrNot)
{
    struct Case
    {
        bool voice;
        const char* method;
        const char* arguments;
        double realSeconds;
        const char* popup;
        const char* trace;
    };
    // Voice off: one real second after a hit, two before the boss's own
    // line; the message lines after the length of their clip; a bonus line
    // not asked for at once.
    const Case cases[] = {
        {false, "SayTargetLine", "", 1.0, "2", "afterHitTarget:OnAfterHitLineDone"},
        {true, "SayTargetLine", "", 1.5, "2", "afterHitTarget:OnAfterHitLineDone"},
        {false, "SayStepLine", "", 2.0, "", "boss:Talk"},
        {true, "SayStepLine", "", 1.25, "", "boss:Talk"},
        {false, "SayObjectLine", "", 0.625, "7", ""},
        {false, "SayBonusLine", "", 0.375, "8", ""},
        {true, "SayBonusLine", "false", 0.0, "8", ""},
        {false, "SayControllerLine", "", 0.75, "0", ""},
    };
    Quiet();
    CallStatic("SecondScene", "SetBoss");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + (c.voice ? " with voice" : " without"));
        Write("controller", "voiceOn", c.voice ? "true" : "false");
        Call("voice", c.method, c.arguments);
        Scene("StopAudio", "voice");
        Frames(1);
        Scene("Sprites", "popup");
        if (c.realSeconds > 0.0)
        {
            EXPECT_EQ(Seconds(c.realSeconds - 2 * kRealFrame), "");
        }
        // The pop-up shows 0.1 game seconds after its routine starts.
        EXPECT_EQ(Frames(3), c.trace);
        EXPECT_EQ(Scene("Sprites", "popup"), c.popup);
        Call("controller", "HideMessage");
    }
}

TEST_F(VoicePlayerBTest, TheResultLineTiersCountLevelsFromZero)
{
    Quiet();
    const char* lines[] = {"result0", "result1", "result2", "result2"};
    for (int level = 0; level < 4; ++level)
    {
        SCOPED_TRACE(level);
        Silence();
        Write("controller", "level", std::to_string(level));
        Call("voice", "SayLevelResultLine");
        EXPECT_EQ(Voice(), std::string(lines[level]) + " talking playing " + lines[level]);
    }
}

TEST_F(VoicePlayerBTest, TheSpeechPartsLineIsSaidOnceAndTheGuestsAnswerCutsInWithItsFlag)
{
    Quiet();
    CallStatic("SecondScene", "RevealSpeech");
    EXPECT_EQ(Voice(), "kind9 talking playing kind9");
    Silence();
    CallStatic("SecondScene", "RevealSpeech");
    EXPECT_EQ(Voice(), "null silent quiet");
    CallStatic("SecondScene", "ListenToLineFinished");
    Second("PlayLong");
    for (bool answer : {true, false})
    {
        SCOPED_TRACE(answer);
        int index = 0;
        MonoBoolean flag = answer;
        CallStatic("SecondScene", "RaiseTalkRequest", {&index, &flag});
        EXPECT_EQ(Voice(), "reply0 talking playing reply0");
        // Its clip is 0.75 s long.
        EXPECT_EQ(Seconds(0.75 - 2 * kRealFrame), "");
        EXPECT_EQ(Frames(3), answer ? "finished(True)" : "finished(False)");
    }
}

TEST_F(VoicePlayerBTest, AKindAlreadySaidBringsNoStaleLineChosenWhileTheFloorWasTaken)
{
    Quiet();
    Call("voice", "SayKindLineOnce", "6|p1");
    ASSERT_EQ(Voice(), "kind6 talking playing kind6");
    Silence();
    SetGuest(true, false);
    Call("voice", "SayTargetLine");
    ASSERT_EQ(Voice(), "afterHit silent quiet");
    // The guest gone, nothing holds the floor.
    SetGuest(false, false);
    Write("p1", "phase", "1");
    Write("p1", "randomLineNames", "Voices/p1");
    Scene("Played", "p1");
    Call("voice", "SayKindLineOnce", "6|p1");
    EXPECT_EQ(Voice(), "null talking quiet");
    Frames(1);
    EXPECT_EQ(Voice(), "null silent quiet");
    EXPECT_EQ(Scene("Played", "p1"), "Talk") << "the projectile still says its own";
}
