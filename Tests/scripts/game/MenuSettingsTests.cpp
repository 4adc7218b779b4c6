// The menu's settings and saved progress: what a fresh install writes (and
// the vibration setting only on the phone family), what stored values show
// (a value other than 1 shows off and stays stored), what the toggles write,
// the score panel, the reset, the first-run choices and control, and the
// hidden items' achievement.

#include "Tests/scripts/game/MenuSceneSupport.h"

#include <limits>

namespace
{
// Thin wrappers over the script probes. Settings and Prefs read what is stored, while Toggles and
// Music read what the running scene shows; the tests compare the two because they may differ.
// Integers travel by address, as the argument list is made of pointers.
class MenuSettingsTest : public MenuSceneTest
{
protected:
    static std::string Settings() { return Probe("FrontEndProbe", "Settings"); }
    static std::string Toggles() { return Probe("FrontEndProbe", "Toggles"); }
    // Takes the keys separated by commas and answers key=value for each, with "absent" for a key
    // that was never written.
    static std::string Prefs(const char* keys) { return Probe("FrontEndProbe", "Prefs", {Text(keys)}); }
    static void SetInt(const char* key, int value) { CallStatic("FrontEndProbe", "SetInt", {Text(key), &value}); }
    static void Turn(const char* toggle, int state) { CallStatic("FrontEndProbe", "Turn", {Text(toggle), &state}); }
    static std::string Music() { return Scene("Music"); }
    // The music fades in or out over 1.75 real seconds.
    void Settle() { Until(Elapsed() + 2.0); }
};

TEST_F(MenuSettingsTest, AFreshInstallWritesTheDefaultsAndOnlyThePhoneFamilyHasVibration)
{
    // Vibration tells the families apart in two ways: on the phone family the key is written as 0
    // and the toggle is shown, elsewhere the key is never written and the toggle is hidden. A
    // stored 0 and a missing key are therefore different results.
    const struct
    {
        const char* model;
        int width, height;
        bool adEdition;
        const char* settings;
        const char* toggles;
    } rows[] = {
        {"iPhone", 640, 960, false, "SoundOn=1 MusicOn=1 VoiceOn=1 EffectsOn=1 VibrationOn=0",
         "sound=1 music=1 voice=1 effects=1 vibration=0 volume=1"},
        {"iPhone", 640, 960, true, "SoundOn=1 MusicOn=1 VoiceOn=1 EffectsOn=1 VibrationOn=0",
         "sound=1 music=1 voice=1 effects=1 vibration=0 volume=1"},
        {"iPad", 1024, 768, false, "SoundOn=1 MusicOn=1 VoiceOn=1 EffectsOn=1 VibrationOn=absent",
         "sound=1 music=1 voice=1 effects=1 vibration=hidden volume=1"},
        // The second phone model has a service family of its own.
        {"iPod touch", 640, 960, false, "SoundOn=1 MusicOn=1 VoiceOn=1 EffectsOn=1 VibrationOn=absent",
         "sound=1 music=1 voice=1 effects=1 vibration=hidden volume=1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.model) + (row.adEdition ? " ad" : " full"));
        CallStatic("MenuScene", "ClearPrefs");
        // The device must be posed before Build, since the defaults written at start depend on it.
        Pose(8, row.width, row.height, row.model);
        Build(kFresh | kReturn | (row.adEdition ? kAdEdition : 0));
        // The controller's Start runs in this frame; the stored defaults are looked at only
        // afterwards.
        Frames(1);
        EXPECT_EQ(Settings(), row.settings);
        EXPECT_EQ(Toggles(), row.toggles);
        // The edition's own toggles are the ones used.
        EXPECT_EQ(Scene("Active", "EffectsFull,EffectsAd"), row.adEdition ? "off on" : "on off");
        // The music is still fading in after one frame. Settle runs 60 frames, a quarter of a
        // second more than the fade takes, so the level reads a full 1.
        Settle();
        EXPECT_EQ(Music(), "playing 1 Track1");
        CallStatic("MenuScene", "DestroyScene");
        LoadScene();
    }
}

TEST_F(MenuSettingsTest, AStoredOneShowsOnAndAnyOtherValueShowsOffAndStaysStored)
{
    const struct
    {
        int stored;
        const char* toggles;
        const char* music;
    } rows[] = {
        {1, "sound=1 music=1 voice=1 effects=1 vibration=1 volume=1", "playing 1 Track1"},
        {0, "sound=0 music=0 voice=0 effects=0 vibration=0 volume=0", "silent 1 Track1"},
        // The toggle kit would wrap 3 round to on; the play scenes read it as off.
        {3, "sound=0 music=0 voice=0 effects=0 vibration=0 volume=0", "silent 1 Track1"},
        {-1, "sound=0 music=0 voice=0 effects=0 vibration=0 volume=0", "silent 1 Track1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored);
        CallStatic("MenuScene", "ClearPrefs");
        // Stored before Build so that the scene starts from them. kFresh does not clear
        // preferences; only ClearPrefs above does.
        for (const char* key : {"SoundOn", "MusicOn", "VoiceOn", "EffectsOn", "VibrationOn"})
            SetInt(key, row.stored);
        Build(kFresh | kReturn);
        Frames(1);
        Settle();
        EXPECT_EQ(Toggles(), row.toggles);
        // Music that starts switched off reads "silent 1": the track does not sound, but its level
        // was never faded. That differs from music switched off while playing, which ends as
        // "playing 0".
        EXPECT_EQ(Music(), row.music);
        // The stored number has to come back unchanged: a 3 shows every toggle off and still reads
        // 3, so showing the menu must not write a tidied value back.
        const std::string v = std::to_string(row.stored);
        EXPECT_EQ(Settings(),
                  "SoundOn=" + v + " MusicOn=" + v + " VoiceOn=" + v + " EffectsOn=" + v + " VibrationOn=" + v);
        CallStatic("MenuScene", "DestroyScene");
        LoadScene();
    }
}

TEST_F(MenuSettingsTest, EachToggleWritesItsStateTheMusicFadesAndTheSoundKeepsItsVolumeUntilTheNextLoad)
{
    Build(kFresh | kReturn);
    Frames(1);
    Settle();
    // All five are switched off, vibration included although it is off by default here, so that
    // each key is known to be 0 before two of them are turned on again.
    for (const char* toggle : {"sound", "voice", "effects", "vibration", "music"})
    {
        SCOPED_TRACE(toggle);
        Turn(toggle, 0);
    }
    // Read without running a frame in between: a toggle stores its state at once, while the music
    // takes until the Settle below to follow.
    EXPECT_EQ(Settings(), "SoundOn=0 MusicOn=0 VoiceOn=0 EffectsOn=0 VibrationOn=0");
    EXPECT_EQ(Toggles(), "sound=0 music=0 voice=0 effects=0 vibration=0 volume=1") << "the volume waits";
    Settle();
    EXPECT_EQ(Music(), "playing 0 Track1");
    // Only two of the five go back on, so a toggle that wrote to another one's key would show up
    // in the settings below.
    Turn("music", 1);
    Turn("vibration", 1);
    Settle();
    EXPECT_EQ(Music(), "playing 1 Track1");
    EXPECT_EQ(Settings(), "SoundOn=0 MusicOn=1 VoiceOn=0 EffectsOn=0 VibrationOn=1");

    // The next load of the menu mutes its own sounds.
    CallStatic("MenuScene", "DestroyScene");
    LoadScene();
    // The preferences are deliberately not cleared before this second build; it has to start from
    // what the toggles stored. The volume now follows the sound setting and drops to 0.
    Build(kFresh | kReturn);
    Frames(1);
    EXPECT_EQ(Toggles(), "sound=0 music=1 voice=0 effects=0 vibration=1 volume=0");
}

TEST_F(MenuSettingsTest, TheScorePanelShowsTheBestScoreAndLevelOnlyWhenOneIsStored)
{
    Build(kReturn);
    // Compares the first 17 characters, exactly "panel=off none=on", and leaves out the figures
    // behind them. No frame is needed, as the panel is already set when Build returns.
    EXPECT_EQ(Probe("FrontEndProbe", "Score").substr(0, 17), "panel=off none=on");
    CallStatic("MenuScene", "DestroyScene");
    // Written between the two scenes, because the panel takes its figures while the scene is
    // built.
    SetInt("BestScore", 1250);
    SetInt("BestLevel", 7);
    Build(kReturn);
    // 36 characters reach to the end of "second=7" and cut off the status text that follows.
    EXPECT_EQ(Probe("FrontEndProbe", "Score").substr(0, 36), "panel=on none=off best=1250 second=7");
}

TEST_F(MenuSettingsTest, AResetWipesEverythingWritesTheDefaultsAndTheNextLoadShowsTheFirstRunPanel)
{
    const struct
    {
        bool adEdition;
        bool signedIn;
        const char* gameService;
    } rows[] = {
        {false, true, "_gameCenterResetAchievements()"},
        {false, false, ""},
        // The ad edition leaves the player's achievements alone.
        {true, true, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.adEdition ? "ad" : "full") + (row.signedIn ? " signed in" : ""));
        CallStatic("MenuScene", "ClearPrefs");
        // One key of each kind of progress is filled in, so that "absent" after the reset proves a
        // deletion and not a key that was never there.
        SetInt("BestScore", 900);
        SetInt("BestLevel", 3);
        SetInt("FirstRunDone", 1);
        SetInt("HiddenItem2", 1);
        Build(kFresh | kReturn | kVoiceOn | (row.adEdition ? kAdEdition : 0));
        Frames(2);
        // Moves four settings away from their defaults, so the reset has to write them back. The
        // volume is not affected, since the sound toggle leaves it alone until the next load.
        Turn("sound", 0);
        Turn("music", 0);
        Turn("effects", 0);
        Turn("vibration", 1);
        // Lets the music fade right out first; the level of 1 checked after the reset is then a
        // real fade back in.
        Settle();
        MonoBoolean signedIn = row.signedIn;
        // Poses the sign-in state just before the reset; the calls made until then are dropped, so
        // only the reset's own remain.
        CallStatic("FrontEndProbe", "Helper", {&signedIn, Text("")});
        Calls();

        Call("ResetProgress");
        const std::string calls = Calls();
        // Reduces the calls to whether the achievements were reset, so anything else the reset
        // reports does not matter here.
        EXPECT_EQ(calls.find("_gameCenterReset") == std::string::npos ? "" : "_gameCenterResetAchievements()",
                  std::string(row.gameService));
        // The panel stays up with zeros for the rest of this visit although both keys are gone;
        // only the next load switches it off.
        EXPECT_EQ(Probe("FrontEndProbe", "Score"), "panel=on none=off best=000 second=000 status=Progress reset");
        EXPECT_EQ(Settings(), "SoundOn=1 MusicOn=1 VoiceOn=1 EffectsOn=1 VibrationOn=0");
        EXPECT_EQ(Prefs("BestScore,BestLevel,FirstRunDone,HiddenItem2,ReturnToSelection"),
                  "BestScore=absent BestLevel=absent FirstRunDone=absent HiddenItem2=absent ReturnToSelection=absent");
        EXPECT_EQ(Toggles(), "sound=1 music=1 voice=1 effects=1 vibration=0 volume=1");
        Settle();
        EXPECT_EQ(Music(), "playing 1 Track1");
        // Clears the status line alone: the zeros and the panel stay as they are.
        Call("ClearStatusText");
        EXPECT_EQ(Probe("FrontEndProbe", "Score"), "panel=on none=off best=000 second=000 status=");
        CallStatic("MenuScene", "DestroyScene");
        LoadScene();
    }

    // The intro of the next start ends on the first-run panel, with no score.
    Build(kFresh);
    EXPECT_EQ(Probe("FrontEndProbe", "Score").substr(0, 17), "panel=off none=on");
    Until(3.0);
    CallStatic("MenuScene", "EndLine");
    // Until counts from Build, so this runs to the eighth second, five after the spoken line was
    // ended, and not eight more.
    Until(8.0);
    EXPECT_EQ(Scene("Snapshot"),
              "curtain=off:0 intro=0 pieces=3,3,3 a=1.3,30 c=1.3 panel=FirstRunPanel done=True armed=False");
}

TEST_F(MenuSettingsTest, EachFirstRunChoiceIsLoggedWithItsValueAndOnlyATapOnTheControlEndsTheFirstRun)
{
    Build(kReturn);
    Frames(1);
    const struct
    {
        const char* handler;
        const char* call;
    } choices[] = {
        {"ChooseFirstRunOption1", "_flurryLogEventWithParameters(First Run Choice,{\"Choice\":\"Option 1\"},0)"},
        {"ChooseFirstRunOption2", "_flurryLogEventWithParameters(First Run Choice,{\"Choice\":\"Option 2\"},0)"},
        {"ChooseFirstRunOption3", "_flurryLogEventWithParameters(First Run Choice,{\"Choice\":\"Option 3\"},0)"},
        {"MarkFirstRunDone", ""},
    };
    for (const auto& choice : choices)
    {
        SCOPED_TRACE(choice.handler);
        // Cleared for every handler, so the FirstRunDone found below was written by this one and
        // not by the row before.
        CallStatic("MenuScene", "ClearPrefs");
        Calls();
        Call(choice.handler);
        EXPECT_EQ(Calls(), choice.call);
        EXPECT_EQ(Prefs("FirstRunDone"), "FirstRunDone=1");
    }

    // Of the five action codes only 3 stores the flag. The others leave it absent, so the first
    // run is not ended by every event the control receives.
    const struct
    {
        int action;
        const char* flag;
    } touches[] = {{1, "FirstRunDone=absent"},
                   {2, "FirstRunDone=absent"},
                   {7, "FirstRunDone=absent"},
                   {6, "FirstRunDone=absent"},
                   {3, "FirstRunDone=1"}};
    for (const auto& touch : touches)
    {
        SCOPED_TRACE(touch.action);
        CallStatic("MenuScene", "ClearPrefs");
        // The probe takes a plain pointer and the table is const, so the value is copied first.
        int action = touch.action;
        CallStatic("FrontEndProbe", "Touch", {&action});
        EXPECT_EQ(Prefs("FirstRunDone"), touch.flag);
    }
}

TEST_F(MenuSettingsTest, HiddenItemsCountOnceEachWithVoicesOnAndTheReportStopsAtAHundred)
{
    Build(kReturn | kVoiceOn);
    Frames(1);
    DrainTrace();
    Calls();
    // Voices off: the item neither speaks nor counts.
    int off = 0;
    // The find must stay uncounted while voices are off: had it been stored here, the same item
    // could not report 15 below.
    CallStatic("MenuScene", "SetVoice", {&off});
    Call("OnHiddenItem1");
    EXPECT_EQ(DrainTrace(), "");
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Prefs("HiddenItem1,HiddenItemsProgress"), "HiddenItem1=absent HiddenItemsProgress=absent");

    int on = 1;
    CallStatic("MenuScene", "SetVoice", {&on});
    Call("OnHiddenItem1");
    EXPECT_EQ(DrainTrace(), "hidden1:Speak");
    EXPECT_EQ(Calls(), "_gameCenterReportAchievement(hiddenitems.phone,15)");
    // Found again: it speaks, and nothing counts.
    Call("OnHiddenItem1");
    // The speech and the count are separate: the item still speaks, but its stored key keeps it
    // from adding another 15.
    EXPECT_EQ(DrainTrace(), "hidden1:Speak");
    EXPECT_EQ(Calls(), "");
    std::string reports;
    for (const char* item : {"OnHiddenItem2", "OnHiddenItem3", "OnHiddenItem4", "OnHiddenItem5", "OnHiddenItem6",
                             "OnHiddenItem7"})
    {
        Call(item);
        // The blank is added even when there was no call, so a find that went unreported would
        // leave a gap in the joined text.
        reports += Calls() + " ";
    }
    EXPECT_EQ(reports, "_gameCenterReportAchievement(hiddenitems.phone,30) "
                       "_gameCenterReportAchievement(hiddenitems.phone,45) "
                       "_gameCenterReportAchievement(hiddenitems.phone,60) "
                       "_gameCenterReportAchievement(hiddenitems.phone,75) "
                       "_gameCenterReportAchievement(hiddenitems.phone,90) "
                       "_gameCenterReportAchievement(hiddenitems.phone,100) ");
    // Seven finds of 15 make 105, and that sum is what is stored. Only the reported figure is cut
    // to 100, so the last step goes from 90 to 100.
    EXPECT_EQ(Prefs("HiddenItemsProgress,HiddenItem7"), "HiddenItemsProgress=105 HiddenItem7=1");
    DrainTrace();

    // A tablet reports its own identifier; a device of neither family none,
    // though the find is stored; a stored total that is no count starts at 0.
    const struct
    {
        const char* model;
        int width, height;
        const char* deviceClass;
        float stored;
        const char* call;
        const char* progress;
    } rows[] = {
        {"iPad", 1024, 768, nullptr, 30.0f, "_gameCenterReportAchievement(hiddenitems.tablet,45)", "HiddenItemsProgress=45"},
        {"Other", 1024, 768, "OtherPlayerA", 30.0f, "", "HiddenItemsProgress=45"},
        {"iPhone", 640, 960, nullptr, -1e30f, "_gameCenterReportAchievement(hiddenitems.phone,15)", "HiddenItemsProgress=15"},
        {"iPhone", 640, 960, nullptr, std::numeric_limits<float>::quiet_NaN(),
         "_gameCenterReportAchievement(hiddenitems.phone,15)", "HiddenItemsProgress=15"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.model);
        // The device changes under a scene that is already running, so the identifier has to be
        // chosen at the moment of the report.
        Pose(8, row.width, row.height, row.model);
        if (row.deviceClass)
            CallStatic("GameProbe", "PoseClass", {Text(row.deviceClass)});
        // Item 4 was already found in the loop above; with its key cleared it counts again, which
        // shows that finds are remembered in the preferences and not in the controller. The posed
        // total must come after this, or it would be wiped too.
        CallStatic("MenuScene", "ClearPrefs");
        float stored = row.stored;
        CallStatic("FrontEndProbe", "SetFloat", {Text("HiddenItemsProgress"), &stored});
        Calls();
        Call("OnHiddenItem4");
        EXPECT_EQ(Calls(), row.call);
        EXPECT_EQ(Prefs("HiddenItemsProgress,HiddenItem4"), std::string(row.progress) + " HiddenItem4=1");
    }
    DrainTrace();
}
} // namespace
