// The talking characters: a line cuts the one before and the end comes
// once, a missing line ends at once, the sidekick's end brings the music
// back and sends its target away, and the front end's talker speaks its
// family's line.

#include <string>

#include "Tests/scripts/game/TargetSceneSupport.h"

class TalkingCharacterTest : public TargetSceneTest
{
protected:
    void Ready()
    {
        BuildTargetsAndPlay();
        CallStatic("TargetScene", "MakeTalkers");
        Frames(1);
        Write("target", "reaction", "1");
        Write("target", "state", "8");
    }
};

TEST_F(TalkingCharacterTest, ANewLineCutsTheOldAndTheSidekicksEndComesOnceAfterTheLast)
{
    Ready();
    Scene("Ambient");
    Call("sidekick", "Speak", "true");
    // The music ducks, its ambient sounds with it.
    EXPECT_EQ(Scene("Ambient"), "ambientA:0.1 ambientB:0.1");
    Frames(2);
    Call("sidekick", "Speak", "false");
    EXPECT_EQ(Scene("Played", "sidekick face"), "TalkLeft,TalkRight");
    EXPECT_EQ(Scene("Audio", "sidekick"), "playing sidekick line");
    Scene("Ambient");
    Frames(2);
    EXPECT_EQ(Read("target", "state"), "8");
    Scene("StopAudio", "sidekick");
    Frames(1);
    // Back to idle, the music restored, its target sinking.
    EXPECT_EQ(Scene("Played", "sidekick face"), "Idle,React");
    EXPECT_EQ(Scene("Ambient"), "ambientA:0.5 ambientB:0.5");
    EXPECT_EQ(Read("sidekick", "talking,currentLine"), "False null");
    EXPECT_EQ(Read("target", "state"), "1");
    Frames(3);
    EXPECT_EQ(Scene("Played", "sidekick face"), "") << "once";
}

TEST_F(TalkingCharacterTest, AMissingLineEndsOnTheNextFrameAndNoLinesSendTheTargetAwayAtOnce)
{
    Ready();
    CallStatic("TargetScene", "SetSidekickLines", {Text("null")});
    Call("sidekick", "Speak", "true");
    EXPECT_EQ(Read("target", "state"), "8");
    Frames(1);
    EXPECT_EQ(Scene("Played", "sidekick face"), "TalkLeft,Idle,React");
    EXPECT_EQ(Read("target", "state"), "1");
    // Without lines it would wait for an end that never comes.
    Write("target", "state", "8");
    CallStatic("TargetScene", "SetSidekickLines", {Text("")});
    Call("sidekick", "Speak", "false");
    EXPECT_EQ(Read("target", "state"), "1");
    EXPECT_EQ(Scene("Played", "sidekick face"), "React");
    // The face talkers: a line the resources lack ends on the next frame.
    for (const char* talker : {"talker", "idler"})
    {
        SCOPED_TRACE(talker);
        Call(talker, "Speak");
        EXPECT_EQ(Scene("Played", (std::string(talker) + " face").c_str()), "1");
        Frames(1);
        EXPECT_EQ(Scene("Played", (std::string(talker) + " face").c_str()), "0");
        EXPECT_EQ(Read(talker, "talking"), "False");
    }
}

TEST_F(TalkingCharacterTest, TheFaceTalkersSayTheirLineUntilItEnds)
{
    Ready();
    AddClipResource("Voices/Idle", 5.0f);
    for (int family = 0; family < 4; ++family)
        AddClipResource(("Voices/Family" + std::to_string(family)).c_str(), 5.0f);
    // The talker's line is its service family's; the idle voice's its first.
    for (int family : {0, 3})
    {
        SCOPED_TRACE(family);
        CallStatic("TargetScene", "SetFamily", {&family});
        Call("talker", "Speak");
        EXPECT_EQ(Scene("Audio", "talker"), "playing Voices/Family" + std::to_string(family));
    }
    Call("idler", "Speak");
    EXPECT_EQ(Scene("Audio", "idler"), "playing Voices/Idle");
    Frames(3);
    EXPECT_EQ(Scene("Played", "talker face") + "|" + Scene("Played", "idler face"), "1,1|1");
    Scene("StopAudio", "talker");
    Scene("StopAudio", "idler");
    Frames(1);
    EXPECT_EQ(Scene("Played", "talker face") + "|" + Scene("Played", "idler face"), "0|0");
    EXPECT_EQ(Read("talker", "voiceClip,talking"), "null False");
}
