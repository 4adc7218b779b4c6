// The utility plug-in's companion and the analytics client from script code
// over their stand-ins: the short notification overload, notifications
// firing on the shell's clock, mirroring while a display is plugged in, a
// movie that pauses the player for its length, the do-not-back-up mark on
// files of the application only; sessions and events as the client keeps
// them, and ad spaces that answer as configured, a full-screen ad paused
// over the game.

#include <filesystem>
#include <fstream>

#include "Platform/DeviceConfiguration.h"
#include "Platform/ExternalScreen.h"
#include "Platform/MovieFile.h"
#include "Platform/Plugins/PluginEntries.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"

extern "C" {
// C linkage carries no parameter types, so the linker does not notice a declaration here that
// differs from its definition; keep the two in step by hand.
void _sundrioTwoStartListeningForExternalScreens(int32_t);
void _sundrioTwoStopScreenMirroring();
void _sundrioTwoPlayMovie(const char*, int32_t, int32_t, int32_t);
int32_t _sundrioTwoAddSkipBackupAttribute(const char*);
void _flurryAdsInitialize(int32_t);
void _flurryAdsSetUserCookies(const char*);
void _flurryFetchAdForSpace(const char*, int32_t);
void _flurryDisplayAdForSpace(const char*, int32_t);
void _flurryLogEvent(const char*, int32_t);
}

namespace
{
class CompanionTest : public PluginFakeTest
{
protected:
    void SetUp() override
    {
        PluginFakeTest::SetUp();
        // DeliverAnswers fails on an answer whose target object does not exist, so the managers
        // are placed before a test triggers any.
        PlaceManager("SundrioTwoManager");
        PlaceManager("FlurryManager");
        CallStatic("FakeProbe", "Subscribe");
        // Throws away whatever the setup wrote, so that the first trace a test drains holds its
        // own events only.
        DrainTrace();
    }

    // Returns the whole "key=value" line, unlike DescribedValue, and an empty text if the key is
    // absent. It takes the first place where the key and an equals sign occur, even within a
    // longer key.
    static std::string Line(const std::string& description, const std::string& key)
    {
        const size_t at = description.find(key + "=");
        return at == std::string::npos ? "" : description.substr(at, description.find('\n', at) - at);
    }
};

TEST_F(CompanionTest, TheShortNotificationOverloadFillsInNothingAndTwentySecondsFireOnTime)
{
    Probe("FakeProbe", "Defaults");
    const std::string calls = TakeCalls();
    EXPECT_NE(calls.find("_sundrioTwoScheduleLocalNotification(20,t,a,0,,)"), std::string::npos) << calls;

    // Scheduled at clock 0 with a delay of 20, so one turn just before the due time must fire
    // nothing and one exactly on it must fire.
    SetClock(19.9);
    Turns(1);
    EXPECT_TRUE(GetLocalNotifications().empty());
    SetClock(20.0);
    Turns(1);
    ASSERT_EQ(GetLocalNotifications().size(), 1u);
    EXPECT_EQ(GetLocalNotifications().front().alertBody, "t");
    // Cancelled ones never fire.
    CallStatic("FakeProbe", "Defaults");
    // The second notification was scheduled at 20 and would be due at 40. At 60 the list still
    // holds one entry, the one that fired earlier.
    CallStatic("CompanionProbe", "CancelAll");
    SetClock(60.0);
    Turns(1);
    EXPECT_EQ(GetLocalNotifications().size(), 1u);
}

TEST_F(CompanionTest, MirroringStartsWhileADisplayIsPluggedInAndStopsWithIt)
{
    // The argument is the frame rate: with the display connected at clock 0, two seconds at 10
    // frames each give the 20 mirrored frames expected below.
    _sundrioTwoStartListeningForExternalScreens(10);
    EXPECT_EQ(DeliverAnswers(), "") << "no display yet";
    Platform::PerformPluginAction("sundrioTwo.externalScreen", "connect 1280x720");
    SetClock(2.0);
    EXPECT_EQ(Line(Platform::DescribeSundrioTwoFake(), "mirroredFrames"), "mirroredFrames=20");
    Platform::PerformPluginAction("sundrioTwo.externalScreen", "disconnect");
    Platform::PerformPluginAction("sundrioTwo.externalScreen", "connect 1280x720");
    // Mirroring is stopped by hand while the display is still connected, and the disconnect after
    // it adds no second event. The trace therefore ends with a single mirroringStopped.
    _sundrioTwoStopScreenMirroring();
    Platform::PerformPluginAction("sundrioTwo.externalScreen", "disconnect");
    DeliverAnswers();
    EXPECT_EQ(DrainTrace(), "mirroring mirroringStopped mirroring mirroringStopped");
}

TEST_F(CompanionTest, AMoviePausesThePlayerForItsLengthAndAnUnreadableOneEndsAtOnce)
{
    const std::string movie = DocumentsFolder() + "/intro.mp4";
    std::filesystem::create_directories(DocumentsFolder());
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the movie is opened.
    std::ofstream(movie, std::ios::binary) << Platform::MakeMovieFile(3.0);
    _sundrioTwoPlayMovie(("file://" + movie).c_str(), 1, 1, 0);
    Turns(1);
    EXPECT_TRUE(PlayerPaused());
    // The movie lasts 3.0 seconds from clock 0, so the player is still paused at 2.9 and resumes
    // at 3.0, on the turn that follows the clock change.
    SetClock(2.9);
    Turns(1);
    EXPECT_TRUE(PlayerPaused());
    SetClock(3.0);
    Turns(1);
    EXPECT_FALSE(PlayerPaused());

    // Neither a web address nor a path outside the application's folders plays. Two turns give a
    // screen time to appear and close, after which no pause and no screen may remain.
    for (const std::string url : {"http://example.com/intro.mp4", "/etc/passwd"})
    {
        SCOPED_TRACE(url);
        _sundrioTwoPlayMovie(url.c_str(), 0, 1, 1);
        Turns(2);
        EXPECT_FALSE(PlayerPaused());
        EXPECT_EQ(Platform::GetPluginScreenCount(), 0u);
    }
}

TEST_F(CompanionTest, OnlyAFileOfTheApplicationIsMarkedToStayOutOfBackups)
{
    const std::string file = DocumentsFolder() + "/save.dat";
    std::filesystem::create_directories(DocumentsFolder());
    std::ofstream(file) << "progress";
    EXPECT_EQ(_sundrioTwoAddSkipBackupAttribute(file.c_str()), 1);
    EXPECT_EQ(_sundrioTwoAddSkipBackupAttribute((DocumentsFolder() + "/missing.dat").c_str()), 0);
    // This path begins with the text of the documents folder but climbs out of it, so comparing
    // prefixes alone would accept it.
    EXPECT_EQ(_sundrioTwoAddSkipBackupAttribute((DocumentsFolder() + "/../../../etc/hostname").c_str()), 0);
    EXPECT_EQ(_sundrioTwoAddSkipBackupAttribute(nullptr), 0);
    EXPECT_EQ(Line(Platform::DescribeSundrioTwoFake(), "skipBackup"), "skipBackup=" + file);
}

TEST_F(CompanionTest, AnalyticsKeepSessionsAndEventsWithTheirParametersAsJson)
{
    // A null name and value mean no parameters, yet the call still goes through the entry with
    // parameters and carries an empty JSON object.
    CallStatic("FakeProbe", "LogFlurryEvent", {Text("caf\xc3\xa9"), nullptr, nullptr});
    CallStatic("FakeProbe", "LogFlurryEvent", {Text("level"), Text("name"), Text("one \"two\"")});
    _flurryLogEvent("timed", 1);
    CallStatic("FakeProbe", "EndFlurryEvent", {Text("timed")});
    // The recorded calls show what crossed from script code, while the fake's description shows
    // what the client kept; the two are checked separately.
    const std::string calls = TakeCalls();
    EXPECT_NE(calls.find("_flurryLogEventWithParameters(caf\xc3\xa9,{},0)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("_flurryEndTimedEvent(timed,{})"), std::string::npos) << calls;
    const std::string kept = Platform::DescribeFlurryFake();
    EXPECT_NE(kept.find("event=caf\xc3\xa9 {}\n"), std::string::npos) << kept;
    // The quotes within the value must be escaped in the JSON, so one "two" is kept as one
    // \"two\".
    EXPECT_NE(kept.find("event=level {\"name\":\"one \\\"two\\\"\"}\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("event=timed {} timed ended\n"), std::string::npos) << kept;
}

TEST_F(CompanionTest, AdSpacesAnswerAsConfiguredAndAFullScreenAdPausesUntilDismissed)
{
    Platform::DeviceConfiguration configuration = Platform::GetDeviceConfiguration();
    configuration.flurryAdSpaces = {"splash"};
    Platform::SetDeviceConfiguration(configuration);
    // Even a configured space is refused before initialisation, which gives the first
    // notReceived[splash]; the same fetch succeeds afterwards. The banner space is not configured,
    // so both its fetch and its display fail.
    _flurryFetchAdForSpace("splash", 3); // before the ads are initialised
    _flurryAdsInitialize(1);
    _flurryAdsSetUserCookies("{\"player\":\"7\"}");
    _flurryFetchAdForSpace("splash", 3);
    _flurryFetchAdForSpace("banner", 1);
    _flurryDisplayAdForSpace("banner", 1);
    DeliverAnswers();
    EXPECT_EQ(DrainTrace(), "notReceived[splash] received[splash] notReceived[banner] notRendered[banner]");

    _flurryDisplayAdForSpace("splash", 3);
    Turns(1);
    EXPECT_TRUE(PlayerPaused());
    // The reward carries the user cookies set earlier, hence player=7 beside the ad space, and its
    // event comes before the dismissal that lets the player resume.
    Platform::PerformPluginAction("flurry.ad", "reward");
    Turns(1);
    EXPECT_FALSE(PlayerPaused());
    DeliverAnswers();
    EXPECT_EQ(DrainTrace(), "reward{adSpace=splash,player=7} dismissed[splash]");
    // The device configuration is not reset by the fixture, so the space is removed here to keep
    // it from later tests.
    configuration.flurryAdSpaces.clear();
    Platform::SetDeviceConfiguration(configuration);
}
} // namespace
