// The application services over the utility plug-in's fake, at the play
// scenes' time scale of 2: the wake clears notifications and the badge and,
// half a real second later, sets the push credentials of the family and
// edition and registers; every resume repeats the three; mail-a-friend
// opens an alert or the composer; a second copy removes itself.

#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/scripts/game/ServicesTestSupport.h"

namespace
{
// Fixture for a script that acts partly at its wake and partly after a delay. Tests wake it, run
// counted frames and read the recorded plug-in calls with TakeCalls, which also empties the
// record, so each check sees what came since the one before.
class AppServicesTest : public GameServicesTest
{
protected:
    void SetUp() override
    {
        GameServicesTest::SetUp();
        // Tells real time from game time: a frame is 0.04 real but 0.08 scaled seconds, so a delay
        // of 0.5 counted in game time would end at the 7th frame instead of the 13th.
        GetTimeManager().SetTimeScale(2.0f);
        // Past the clock's first frames, each frame is 0.04 real seconds.
        RunFrames(2, false);
    }
    // The wake runs while the script is being added, so its calls are already recorded on return.
    // The name lets a test tell two copies apart.
    MonoBehaviour& Wake(const char* name = "AppServices")
    {
        GameObject& holder = NewGameObject(name);
        return AddGameScript(holder, "AppServices");
    }
    // The front end's controller of the edition.
    static void PlaceMenu(bool adEdition)
    {
        MonoBoolean ad = adEdition;
        CallStatic("MenuProbe", "PlaceBare", {&ad});
    }
};

// The order matters to the comparisons: notifications are cancelled first, then the badge is
// cleared.
constexpr const char* kWakeCalls = "_sundrioTwoCancelAllLocalNotifications() _sundrioSetBadgeCount(0)";

TEST_F(AppServicesTest, TheCredentialsOfTheFamilyAndEditionComeHalfARealSecondAfterTheWake)
{
    // The advertising edition has its own phone credentials, while the tablet row expects
    // push-tablet although its edition carries ads. The second credential is expected masked in
    // the record.
    const struct
    {
        int width, height;
        const char* model;
        bool ad;
        const char* deviceClass; // posed when set
        const char* push;
    } rows[] = {
        {640, 960, "iPhone", false, nullptr,
         "_sundrioSetUrbanAirshipCredentials(push-phone,********,) _sundrioRegisterForRemoteNotifications(7)"},
        {640, 960, "iPhone", true, nullptr,
         "_sundrioSetUrbanAirshipCredentials(push-phone-ad,********,) _sundrioRegisterForRemoteNotifications(7)"},
        {1024, 768, "Other", true, nullptr,
         "_sundrioSetUrbanAirshipCredentials(push-tablet,********,) _sundrioRegisterForRemoteNotifications(7)"},
        // A device of neither family still registers, without credentials.
        {640, 960, "Other", false, "OtherPlayer", "_sundrioRegisterForRemoteNotifications(7)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.model) + (row.ad ? " ad" : " full"));
        Pose(8, row.width, row.height, row.model);
        LoadSettings();
        if (row.deviceClass)
            CallStatic("GameProbe", "PoseClass", {Text(row.deviceClass)});
        // The menu carries the edition, so it is placed before the services wake.
        PlaceMenu(row.ad);
        ScriptLogCapture log;
        Wake();
        EXPECT_EQ(TakeCalls(), kWakeCalls);
        // 12 frames of 0.04 make 0.48 seconds, just short of the half second; the 13th reaches
        // 0.52.
        RunFrames(12, false); // 0.48 s
        EXPECT_EQ(TakeCalls(), "");
        RunFrames(1, false);
        EXPECT_EQ(TakeCalls(), row.push);
        // Another full second, long enough for a repeating delay to show itself.
        RunFrames(25, false);
        EXPECT_EQ(TakeCalls(), "") << "the credentials are set once";
        ExpectNoSecretIn(log);
        // Without this the next row's services would count as a second copy and remove themselves.
        for (const char* name : {"AppServices", "Menu"})
            if (GameObject* made = FindGameObject(name))
                DestroyObjectImmediate(made);
    }
}

TEST_F(AppServicesTest, EachResumeClearsAndRegistersAgainAndAMissingPairSetsNone)
{
    // With the phone's secret left empty the pair is incomplete: one line is logged and the
    // registration goes ahead without credentials.
    LoadSettings("pushSecretPhone =\n");
    ScriptLogCapture log;
    MonoBehaviour& services = Wake();
    RunFrames(13, false);
    EXPECT_EQ(TakeCalls(), std::string(kWakeCalls) + " _sundrioRegisterForRemoteNotifications(7)");
    EXPECT_EQ(LogMessages(log), std::vector<std::string>{"ServiceSettings: pushSecretPhone is not set; no push credentials"});
    for (int resume = 0; resume < 2; ++resume)
    {
        // Going into the pause calls nothing; the work is done on the way back. Two rounds show
        // that it is not limited to the first resume.
        MonoBoolean paused = true;
        CallOn(services, "OnApplicationPause", {&paused});
        EXPECT_EQ(TakeCalls(), "");
        paused = false;
        CallOn(services, "OnApplicationPause", {&paused});
        // On a resume the registration comes before the clearing, the reverse of the wake.
        EXPECT_EQ(TakeCalls(), "_sundrioRegisterForRemoteNotifications(7) " + std::string(kWakeCalls));
    }
}

TEST_F(AppServicesTest, MailAFriendOpensTheComposerOrWithoutMailAnAlertAndAFinishedMailIsLogged)
{
    PlaceManager("SundrioManager");
    MonoBehaviour& services = Wake();
    CallStatic("AppServicesProbe", "SetMail", {Text("Subject"), Text("<b>Body</b>")});
    // Drops the wake's calls, so the next check holds those of MailAFriend alone.
    TakeCalls();
    Platform::SetPluginResult("_sundrioIsEmailAvailable", "0");
    CallOn(services, "MailAFriend");
    EXPECT_EQ(TakeCalls(), "_sundrioIsEmailAvailable() _sundrioShowAlertWithTitleMessageAndButtons(No Mail Account,"
                           "Set up a mail account in Settings to tell a friend.,[\"OK\"])");

    Platform::SetPluginResult("_sundrioIsEmailAvailable", "1");
    CallOn(services, "MailAFriend");
    EXPECT_EQ(TakeCalls(), "_sundrioIsEmailAvailable() _sundrioShowMailComposer(,Subject,<b>Body</b>,1)");
    Turns(2);
    Platform::PerformPluginAction("sundrio.mail", "Sent");
    Turns(1);
    // Emptied before the delivery, so the logged event below is known to come from the manager's
    // answer and not from the composer.
    TakeCalls();
    EXPECT_EQ(DeliverAnswers(), "SundrioManager.dismissingViewController() SundrioManager.mailComposerFinishedWithResult(Sent)");
    EXPECT_EQ(TakeCalls(), "_flurryLogEvent(Mail composer finished,0)");
}

TEST_F(AppServicesTest, ASecondCopyRemovesItselfAndTheFirstGoesOn)
{
    Wake();
    EXPECT_EQ(TakeCalls(), kWakeCalls);
    Wake("AppServices again");
    // The second copy does not even clear the notifications, so it gives way before doing any of
    // the wake's work.
    EXPECT_EQ(TakeCalls(), "");
    // The removal is looked for after a frame, since a destroyed object may last until the frame
    // ends.
    RunFrame(false);
    EXPECT_EQ(FindGameObject("AppServices again"), nullptr);
    ASSERT_NE(FindGameObject("AppServices"), nullptr);
    // With the frame above this makes 13, or 0.52 seconds since the first wake. A surviving second
    // copy would add a second registration.
    RunFrames(12, false);
    EXPECT_EQ(TakeCalls(),
              "_sundrioSetUrbanAirshipCredentials(push-phone,********,) _sundrioRegisterForRemoteNotifications(7)")
        << "one registration";
    EXPECT_EQ(Probe("AppServicesProbe", "InstanceName"), "AppServices");
}
} // namespace
