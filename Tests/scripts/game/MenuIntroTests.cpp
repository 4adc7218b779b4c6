// How the menu opens, in real seconds at time scales 1 and 2: the intro
// (the curtain's fade and removal, the intro character's line or none, the
// intro object's slide, the pieces and their clips, the hold, the cue and
// the panel of a first run or of the main menu), an intro whose line never
// ends, the quick return path from a play scene, the attract cycle's
// nudges, and the ad edition's idle prompt.

#include "Tests/scripts/game/MenuSceneSupport.h"

#include <algorithm>

namespace
{
// The tests move along absolute times counted from Build: Until(t) runs on to t and returns what
// was traced since the last read. Checks sit just before and just after an expected event, which
// pins its time without depending on the exact frame.
class MenuIntroTest : public MenuSceneTest
{
protected:
    static int Count(const std::string& trace, const std::string& entry)
    {
        int count = 0;
        // Matching is by substring, so a prefix such as "intro:" counts both intro:Speak and
        // intro:Spin.
        for (size_t at = trace.find(entry); at != std::string::npos; at = trace.find(entry, at + 1))
            ++count;
        return count;
    }
};

constexpr const char* kTimeoutWarning =
    "MenuController: the intro character's line has not ended after 10 s; the intro goes on";
// These texts are whole snapshots, compared as strings, so each also states what must not have
// moved yet. A dash stands for something caught between two resting places, as intro goes from 0
// through - to 1.
constexpr const char* kStart = "curtain=on:1 intro=0 pieces=0,0,0 a=1,0 c=1 panel=none done=False armed=False";
constexpr const char* kFaded = "curtain=on:0 intro=0 pieces=0,0,0 a=1,0 c=1 panel=none done=False armed=False";
constexpr const char* kWaiting = "curtain=off:0 intro=0 pieces=0,0,0 a=1,0 c=1 panel=none done=False armed=False";
constexpr const char* kSliding = "curtain=off:0 intro=- pieces=0,0,0 a=1,0 c=1 panel=none done=False armed=False";
// Only a prefix: it stops inside the value of a, which is on its way from 1 to 1.1 and whose
// further digits depend on the frame.
constexpr const char* kPiecesMoving =
    "curtain=off:0 intro=1 pieces=-,-,0 a=1.0";
constexpr const char* kSettled = "curtain=off:0 intro=1 pieces=1,1,1 a=1.1,10 c=1.25 panel=none done=False armed=False";
constexpr const char* kFirstRun =
    "curtain=off:0 intro=0 pieces=3,3,3 a=1.3,30 c=1.3 panel=FirstRunPanel done=True armed=False";
constexpr const char* kMainMenu = "curtain=off:0 intro=0 pieces=2,2,2 a=1.2,20 c=1.2 panel=MainPanel done=True armed=True";
// Differs from kMainMenu only in done: the return path brings up the same menu without having run
// the intro.
constexpr const char* kReturned =
    "curtain=off:0 intro=0 pieces=2,2,2 a=1.2,20 c=1.2 panel=MainPanel done=False armed=True";

TEST_F(MenuIntroTest, TheIntroRunsItsStepsInRealSecondsAndEndsOnThePanelOfTheFirstRunFlag)
{
    // A missing flag shows the first-run panel and is then written as 1, while a stored 0 shows
    // the same panel and stays 0.
    const struct
    {
        int flag; // kFirstRunZero, kFirstRunDone or 0 for none
        const char* panel;
        const char* flagAfter;
    } flags[] = {
        {0, kFirstRun, "return=absent first=1"},
        {kFirstRunZero, kFirstRun, "return=absent first=0"},
        {kFirstRunDone, kMainMenu, "return=absent first=1"},
    };
    // The checkpoints are the same at both scales, so a step that ran on scaled time would come
    // early at scale 2 and fail.
    for (float scale : {1.0f, 2.0f})
    {
        for (bool voice : {false, true})
        {
            for (const auto& flag : flags)
            {
                SCOPED_TRACE("x" + std::to_string(scale) + (voice ? " voice" : " quiet") + " " + flag.flagAfter);
                CallStatic("MenuScene", "ClearPrefs");
                Build(flag.flag | (voice ? kVoiceOn : 0), scale);
                EXPECT_EQ(Scene("Snapshot"), kStart);
                Until(0.5);
                // The trailing point accepts only a fraction, such as on:0.6; a curtain still at 1
                // or already at 0 does not match.
                EXPECT_NE(Scene("Snapshot").find("curtain=on:0."), std::string::npos) << "fading";
                Until(1.65);
                EXPECT_EQ(Scene("Snapshot"), kFaded);
                EXPECT_EQ(Until(1.95), "");
                EXPECT_EQ(Scene("Snapshot"), kFaded);
                Until(2.1);
                EXPECT_EQ(Scene("Snapshot"), kWaiting);
                EXPECT_EQ(Until(2.2), "");
                // A quarter of a second later the character speaks, or the slide begins.
                double slide = 2.25;
                if (voice)
                {
                    EXPECT_EQ(Until(2.35), "intro:Speak");
                    EXPECT_EQ(Until(2.95), "");
                    EXPECT_EQ(Scene("Snapshot"), kWaiting) << "waiting for the line's end";
                    // With a voice the slide starts when the line ends, so the later checkpoints
                    // count from 3.0 instead of 2.25. The sliding check, for example, falls at 3.4
                    // rather than 2.65.
                    slide = 3.0;
                    CallStatic("MenuScene", "EndLine");
                }
                Until(slide + 0.4);
                EXPECT_EQ(Scene("Snapshot"), kSliding);
                EXPECT_EQ(OneShots(), "");
                Until(slide + 0.7);
                EXPECT_EQ(Scene("Snapshot").substr(0, std::string(kPiecesMoving).size()), kPiecesMoving);
                // OneShots keeps the clips already heard, so the list grows from check to check
                // and a clip played twice would show.
                EXPECT_EQ(OneShots(), "introClip1");
                Until(slide + 1.25);
                EXPECT_EQ(OneShots(), "introClip1 introClip2");
                Until(slide + 1.7);
                EXPECT_EQ(Scene("Snapshot"), kSettled);
                // Three seconds' hold after the third piece.
                EXPECT_EQ(Until(slide + 4.0), "");
                EXPECT_EQ(Scene("Snapshot"), kSettled);
                // The spin cue and the panel arrive together, between 4.0 and 4.3 seconds after
                // the slide began.
                EXPECT_EQ(Until(slide + 4.3), "intro:Spin");
                EXPECT_EQ(Scene("Snapshot"), flag.panel);
                EXPECT_EQ(Scene("Flags"), flag.flagAfter);
                // A line that ends late, or again, moves nothing.
                CallStatic("MenuScene", "EndLine");
                Until(slide + 5.0);
                EXPECT_EQ(OneShots(), "introClip1 introClip2");
                EXPECT_EQ(Scene("Snapshot"), flag.panel);
                CallStatic("MenuScene", "DestroyScene");
            }
        }
    }
}

TEST_F(MenuIntroTest, ALineThatNeverEndsHoldsTheIntroForTenSecondsWithOneWarning)
{
    for (bool receiver : {true, false})
    {
        SCOPED_TRACE(receiver ? "a talker that never ends its line" : "no talker");
        CallStatic("MenuScene", "ClearPrefs");
        // The log is not cleared between the two rounds, so the warning is counted from here.
        const int warned = SceneLog().Count(kTimeoutWarning);
        // Scale 2 shows that the ten seconds are real ones: on scaled time the wait would end near
        // 7.25, long before the check at 12.15.
        Build(kVoiceOn | kFirstRunDone, 2.0f);
        if (!receiver)
            CallStatic("MenuScene", "MuteTalker");
        EXPECT_EQ(Until(2.35), receiver ? "intro:Speak" : "");
        // The wait begins at about 2.25 and so runs out at about 12.25. The checks at 12.15 and
        // 12.65 stand on either side of it.
        Until(12.15);
        EXPECT_EQ(Scene("Snapshot"), kWaiting);
        EXPECT_EQ(SceneLog().Count(kTimeoutWarning), warned);
        Until(12.65);
        EXPECT_EQ(Scene("Snapshot"), kSliding);
        EXPECT_EQ(SceneLog().Count(kTimeoutWarning), warned + 1);
        // A slide begun at about 12.25 reaches its panel by about 16.55, so the menu must be
        // complete here.
        Until(17.0);
        EXPECT_EQ(Scene("Snapshot"), kMainMenu);
        EXPECT_EQ(OneShots(), "introClip1 introClip2");
        CallStatic("MenuScene", "DestroyScene");
    }
}

TEST_F(MenuIntroTest, TheGamesIntroCharacterHearsTheVoiceMessageAndItsLineEndSlidesTheIntroIn)
{
    Build(kVoiceOn | kFirstRunDone, 2.0f);
    CallStatic("MenuScene", "UseMenuTalker");
    Until(2.2);
    EXPECT_EQ(Scene("Snapshot"), kWaiting);
    // Its line (none in the resources) is over on the frame after it began.
    Until(2.45);
    EXPECT_EQ(Scene("Snapshot"), kSliding);
    Until(7.0);
    EXPECT_EQ(Scene("Snapshot"), kMainMenu);
    EXPECT_EQ(SceneLog().Count(kTimeoutWarning), 0);
    // Goes past 12.25, when the ten-second limit would have run out, to show that the wait is
    // really over and not merely overtaken.
    Until(13.0);
    EXPECT_EQ(SceneLog().Count(kTimeoutWarning), 0) << "the line's end stopped the wait";
}

TEST_F(MenuIntroTest, TheReturnPathFadesInATenthOfARealSecondAndBringsInTheMainMenuAtOnce)
{
    for (float scale : {1.0f, 2.0f, 0.0f})
    {
        SCOPED_TRACE("x" + std::to_string(scale));
        CallStatic("MenuScene", "ClearPrefs");
        Build(kReturn | kVoiceOn, scale);
        EXPECT_EQ(Scene("ReturnMarker"), "(-1.4,0,0)");
        Until(0.05);
        // The return flag is cleared only after the short fade, so it is still 1 at 0.05 and is 0
        // by 0.2.
        EXPECT_EQ(Scene("Flags"), "return=1 first=absent") << "a run that ends now returns again";
        Until(0.2);
        EXPECT_EQ(Scene("Flags"), "return=0 first=absent");
        EXPECT_EQ(Scene("Snapshot"),
                  "curtain=off:0 intro=0 pieces=2,2,2 a=1.2,20 c=1.2 panel=none done=False armed=False");
        Until(0.45);
        // Scaled time stands still at scale 0: the panel waits for it.
        EXPECT_EQ(Scene("Snapshot"),
                  scale > 0.0f ? kReturned
                               : "curtain=off:0 intro=0 pieces=2,2,2 a=1.2,20 c=1.2 panel=none done=False armed=False");
        const std::string trace = Until(3.0);
        // Voices are on in this test, so the silence comes from the return path and not from the
        // setting.
        EXPECT_EQ(Count(trace, "intro:"), 0) << trace;
        EXPECT_EQ(OneShots(), "");
        // Nobody waits for a line here, so its end must not start the slide.
        CallStatic("MenuScene", "EndLine");
        Until(3.6);
        EXPECT_EQ(OneShots(), "") << "no intro slides in after a return";
        CallStatic("MenuScene", "DestroyScene");
    }
}

TEST_F(MenuIntroTest, TheAttractCycleNudgesASecondOfGameTimeAfterArmingThenEveryFiveRealSeconds)
{
    for (float scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE("x" + std::to_string(scale));
        CallStatic("MenuScene", "ClearPrefs");
        Build(kReturn, scale);
        Until(0.5);
        // Restarts the cycle at a known moment, 0.5; the drain after it removes any nudge from the
        // cycle armed by the menu itself.
        Call("RearmAttract");
        DrainTrace();
        // Only the first delay follows the time scale: it ends at 1.5 at scale 1 and at 1.0 at
        // scale 2. The later nudges are five real seconds apart at both, as at 6.5 and 11.5 for
        // scale 1.
        const double first = 0.5 + 1.0 / scale;
        EXPECT_EQ(Until(first - 0.1), "");
        EXPECT_EQ(Until(first + 0.1), "attract0:Nudge(1,2,3)");
        double at = first;
        // The order wraps after attract2, which shows three targets taken in turn.
        for (const char* next : {"attract1", "attract2", "attract0", "attract1"})
        {
            at += 5.0;
            EXPECT_EQ(Until(at - 0.1), "");
            EXPECT_EQ(Until(at + 0.1), std::string(next) + ":Nudge(1,2,3)");
        }
        CallStatic("MenuScene", "DestroyScene");
    }
}

TEST_F(MenuIntroTest, TheIdlePromptSpeaksEveryFifteenSecondsOnTheMainMenuWithVoicesOn)
{
    // The lines column is the total over both prompt times, so each window below expects half of
    // it: one line for 2, none for 0.
    const struct
    {
        const char* name;
        int flags;
        float timeScale;
        bool otherPanel;
        int lines;
    } rows[] = {
        {"ad edition, voice on, main panel", kAdEdition | kVoiceOn, 1.0f, false, 2},
        {"the same at play speed", kAdEdition | kVoiceOn, 2.0f, false, 2},
        {"voice off", kAdEdition, 1.0f, false, 0},
        {"another panel", kAdEdition | kVoiceOn, 1.0f, true, 0},
        {"full edition", kVoiceOn, 1.0f, false, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        CallStatic("MenuScene", "ClearPrefs");
        // The return path has the main panel up within half a second, well before the first prompt
        // is due.
        Build(row.flags | kReturn, row.timeScale);
        Until(1.0);
        if (row.otherPanel)
            CallStatic("MenuScene", "BringIn", {Text("SecondPanel")});
        EXPECT_EQ(Count(Until(14.9), "idleVoice:Speak"), 0);
        // The prompt falls in the windows 14.9 to 15.3 and 29.9 to 30.3 at either scale, so the
        // fifteen seconds are real time.
        EXPECT_EQ(Count(Until(15.3), "idleVoice:Speak"), row.lines / 2);
        EXPECT_EQ(Count(Until(29.9), "idleVoice:Speak"), 0);
        EXPECT_EQ(Count(Until(30.3), "idleVoice:Speak"), row.lines / 2);
        CallStatic("MenuScene", "DestroyScene");
    }
}
} // namespace
