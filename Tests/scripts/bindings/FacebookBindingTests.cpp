// The Facebook binding and manager over the package's fake: logins by the
// user's answer on the login screen ("email" joining a request for none of
// the basic permissions), the Graph client's session token taken at Init,
// after each login (before game handlers hear of it) and cleared at Logout,
// the manager's payloads, the package's requests, dialogs and composer, and
// a session token no log or call log shows.

#include "Platform/Plugins/PluginEntries.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"
#include "Tests/scripts/bindings/FacebookTestSettings.h"

namespace
{
// Drives the Facebook script probe over the package's fake and compares three records: the calls
// that crossed into the package, the answers handed to the manager, and the trace written by the
// probe's event handlers. A test usually calls Init, then Login, answers the screen through
// AnswerLogin, and reads the trace or the probe's Session text. Trace and call log carry over from
// step to step, so a test empties them before the step it measures. The device configuration is
// shared state: SetUp fills it with settings and routes, and TearDown puts a default one back.
class FacebookBindingTest : public PluginFakeTest
{
protected:
    void SetUp() override
    {
        PluginFakeTest::SetUp();
        // An empty base leaves the "graphBase" setting out altogether, so the Graph client has no
        // address here and the answers come from the routes below.
        Platform::DeviceConfiguration configuration = FacebookTestConfiguration("");
        configuration.facebookRoutes = {
            {false, "GET", "me", R"({"id":"7","name":"Ada"})", false},
            {false, "GET", "me/likes", "true", false},
            {false, "POST", "me/feed", "Duplicate status message", true},
        };
        Platform::SetDeviceConfiguration(configuration);
        m_Manager = &PlaceManager("FacebookManager");
        CallStatic("FacebookProbe", "Subscribe");
        // Throws away whatever was traced while the manager was placed and the probe subscribed,
        // so the first DrainTrace in a test shows that test's own events.
        DrainTrace();
    }
    void TearDown() override
    {
        Platform::SetDeviceConfiguration(Platform::DeviceConfiguration());
        PluginFakeTest::TearDown();
    }

    // The arguments are raw pointers: a string goes in as Text(...), a boolean as the address of a
    // MonoBoolean, which therefore has to live until the call returns.
    static void Call(const char* method, std::vector<void*> arguments = {})
    {
        CallStatic("FacebookProbe", method, std::move(arguments));
    }
    // A null pointer reaches the script as a null reference, not as an empty string; the first row
    // of the login test depends on that.
    static void Login(const char* permissions = nullptr)
    {
        Call("Login", {permissions ? Text(permissions) : nullptr});
    }
    // The user answers the login screen; the answers are delivered.
    static std::string AnswerLogin(const char* choice)
    {
        // The screen is looked for after some turns have run. The second Turns lets the choice
        // take effect, so the pause is over before the answers are delivered.
        Turns();
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns
        // void. After a failure the helper runs on and the caller still gets its text.
        EXPECT_TRUE(Platform::IsPluginScreenShown("facebook.login"));
        EXPECT_TRUE(PlayerPaused());
        Platform::PerformPluginAction("facebook.login", choice);
        Turns();
        EXPECT_FALSE(PlayerPaused());
        // The text has the form manager.method(payload). After a first successful login the
        // payload is the session token, which callers cut out or match by its prefix.
        return DeliverAnswers();
    }
    static std::string Fake(const std::string& key)
    {
        return DescribedValue(Platform::DescribeFacebookFake(), key);
    }

    // Not owned here: the address of the component PlaceManager returned, set anew by SetUp.
    MonoBehaviour* m_Manager = nullptr;
};

TEST_F(FacebookBindingTest, ALoginAsksForEmailWhenNoBasicPermissionIsAskedAndOpensOnTheUsersAllow)
{
    Call("Init", {Text(kTestFacebookAppId)});
    // The parts are: session open, its token, the Graph client's token compared with it, and the
    // permissions. After Init without a kept session both tokens are null, hence "same".
    EXPECT_EQ(Probe("FacebookProbe", "Session"), "False/null/same/null");
    // "a b" is split at the space and crosses as a,b, with a comma after each name; neither is a
    // basic permission, so the fake is asked for a,b,email. "user_location x" already holds a
    // basic one and gains nothing. Null crosses as an empty list and asks for email alone.
    const struct
    {
        const char* permissions;
        const char* crossed;
        const char* asked;
    } rows[] = {
        {nullptr, "_facebookLoginWithRequestedPermissions()", "email"},
        {"a b", "_facebookLoginWithRequestedPermissions(a,b,)", "a,b,email"},
        {"user_location x", "_facebookLoginWithRequestedPermissions(user_location,x,)", "user_location,x"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.crossed);
        // Drops the calls of Init or of the row before, so the comparison after Login sees one
        // call.
        TakeCalls();
        Login(row.permissions);
        EXPECT_EQ(TakeCalls(), row.crossed);
        EXPECT_EQ(Fake("login"), row.asked);
        // Cancelling keeps the session closed for the next row. An allowed login would leave it
        // open, and the next Login would then show no screen for AnswerLogin to answer.
        EXPECT_EQ(AnswerLogin("cancel"), "FacebookManager.facebookLoginDidFail(The user cancelled the login)");
        EXPECT_EQ(DrainTrace(), "failed:The user cancelled the login");
    }

    Login("a b");
    const std::string answered = AnswerLogin("allow");
    // rfind from position 0 is a starts-with test: the payload must begin with FB, while the rest
    // of the token is left open.
    EXPECT_EQ(answered.rfind("FacebookManager.facebookLoginSucceeded(FB", 0), 0u) << answered;
    // The order counts: the internal event runs first and hands the token to the Graph client, so
    // a game handler that sends a request at once already uses the new one.
    EXPECT_EQ(DrainTrace(), "internal public:current") << "the public handler sees the new token";
    EXPECT_EQ(Probe("FacebookProbe", "Session"), "True/token/same/a,b,email");

    Call("Logout");
    EXPECT_EQ(DeliverAnswers(), "FacebookManager.facebookDidLogout()");
    EXPECT_EQ(DrainTrace(), "logout");
    // "empty" in the third part: Logout writes an empty string to the Graph client while the
    // session's own token is null, so the two differ until the next Init.
    EXPECT_EQ(Probe("FacebookProbe", "Session"), "False/null/empty/null");
    Call("Init", {Text(kTestFacebookAppId)});
    EXPECT_EQ(Probe("FacebookProbe", "Session"), "False/null/same/null") << "a logged-out session is not reopened";
}

TEST_F(FacebookBindingTest, ALoginWhileOpenRaisesBothEventsOnceAndInitReopensTheSessionKept)
{
    Call("Init", {Text(kTestFacebookAppId)});
    Login();
    AnswerLogin("allow");
    // Removes the first login's events; otherwise the trace below could not show that the second
    // login raises the pair once.
    DrainTrace();
    Login();
    EXPECT_EQ(Platform::GetPluginScreenCount(), 0u) << "no login screen for an open session";
    // The answer for an open session has no payload, yet the public handler still finds the
    // current token. Handlers cannot rely on the payload to learn it.
    EXPECT_EQ(DeliverAnswers(), "FacebookManager.facebookLoginSucceeded()");
    EXPECT_EQ(DrainTrace(), "internal public:current");

    // A second Init with the same id gives back the open session with its token and permissions,
    // in contrast to the Init after a Logout in the test above.
    Call("Init", {Text(kTestFacebookAppId)});
    EXPECT_EQ(Probe("FacebookProbe", "Session"), "True/token/same/email");
    Call("Init", {Text("")});
    EXPECT_EQ(Probe("FacebookProbe", "Session"), "False/null/same/null") << "an empty id forgets the session";
    EXPECT_EQ(Fake("appId"), "");
}

TEST_F(FacebookBindingTest, OffThePhoneNothingIsCalledAndTheDefaultsAreEmptyNotNull)
{
    // Switched before the first Init, so the single TakeCalls at the end covers Init, Login,
    // Request and Logout together.
    SetReportedPlatform(2);
    Call("Init", {Text(kTestFacebookAppId)});
    Login("a b");
    MonoBoolean with = true;
    Call("Request", {Text("me"), &with});
    // On the phone a closed session reads null for token and permissions; here both are empty
    // strings, and they stay so after Logout.
    EXPECT_EQ(Probe("FacebookProbe", "Session"), "False/empty/same/");
    Call("Logout");
    EXPECT_EQ(Probe("FacebookProbe", "Session"), "False/empty/same/");
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(FacebookBindingTest, ThePayloadsOfDatesComposersAndRequestsBecomeTheirValues)
{
    // German number format reads the point as a group separator, so a parse bound to the culture
    // would turn "1.5" into 15 seconds instead of one and a half.
    MonoBoolean german = true;
    CallStatic("FacebookProbe", "UseGerman", {&german});
    // Dates are seconds from the start of 1970 in UTC: 86400 is one day later, -86400 one day
    // earlier. "1e300" is a number but lies far outside the range of a .NET DateTime, so it ends
    // like "soon", with no event. For the composer "1" means True, while "0" and "yes" both give
    // False.
    const struct
    {
        const char* method;
        const char* payload;
        const char* trace;
    } rows[] = {
        {"facebookExtraDate", "86400", "date:1970-01-02 00:00:00.000/Utc"},
        {"facebookExtraDate", "1.5", "date:1970-01-01 00:00:01.500/Utc"},
        {"facebookExtraDate", "-86400", "date:1969-12-31 00:00:00.000/Utc"},
        {"facebookExtraDate", "soon", ""},
        {"facebookExtraDate", "1e300", ""},
        {"facebookComposerCompleted", "1", "composer:True"},
        {"facebookComposerCompleted", "0", "composer:False"},
        {"facebookComposerCompleted", "yes", "composer:False"},
        {"facebookDidReceiveCustomRequest", "", "result:null"},
        {"facebookDidReceiveCustomRequest", R"({"a":[1]})", "result:H{a=A[1d]}"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.method) + " " + row.payload);
        // Made anew for each row, so the count below covers that row's entries alone.
        ScriptLogCapture log;
        CallOn(*m_Manager, row.method, {Text(row.payload)});
        EXPECT_EQ(DrainTrace(), row.trace);
        // The empty expected trace doubles as the mark of a bad row: no event, but one log entry.
        const bool bad = *row.trace == '\0';
        EXPECT_EQ(static_cast<int>(log.Entries().size()), bad ? 1 : 0) << "a bad date is one warning";
    }
    // Puts the culture back for the tests that follow. Failed EXPECTs do not leave the loop early,
    // so this part is still reached.
    german = false;
    CallStatic("FacebookProbe", "UseGerman", {&german});
}

TEST_F(FacebookBindingTest, ThePackagesRequestsAnswerFromTheRoutesAndNeedParametersAndASession)
{
    Call("Init", {Text(kTestFacebookAppId)});
    MonoBoolean with = true, without = false;
    Call("Request", {Text("me"), &with});
    // A request without an open session is not dropped: the manager hears a failure, so a waiting
    // game gets its answer.
    EXPECT_EQ(DeliverAnswers(), "FacebookManager.facebookCustomRequestDidFail(The session is not open)");
    Login();
    AnswerLogin("allow");
    DrainTrace();
    // A bare JSON true is no table or list and reaches the handler as null, as the me/likes row
    // shows. me/friends has no route, so the failure names the method and path that found no
    // answer.
    const struct
    {
        const char* path;
        MonoBoolean* parameters;
        const char* trace;
    } rows[] = {
        {"me", &with, R"(result:H{id="7",name="Ada"})"},
        {"me", &without, ""}, // null parameters: no request, no answer
        {"me/likes", &with, "result:null"},
        {"me/friends", &with, "requestFailed:The service has no answer for GET me/friends"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path);
        Call("Request", {Text(row.path), row.parameters});
        // Also run for the row with null parameters, so that its empty trace proves no answer came
        // later either.
        DeliverAnswers();
        EXPECT_EQ(DrainTrace(), row.trace);
    }
}

TEST_F(FacebookBindingTest, DialogsCarryTheAppIdAndTheComposerShowsOnlyWithAnAccount)
{
    Call("Init", {Text(kTestFacebookAppId)});
    Call("ShowDialog");
    // No login has taken place, so a dialog needs no session. The caller's link and the app id, as
    // api_key, travel in the same JSON object.
    EXPECT_EQ(Fake("dialog"), R"(feed {"link":"http://example.com","api_key":"test-app-1"})");
    Turns();
    Platform::PerformPluginAction("facebook.dialog", "complete");
    Turns();
    DeliverAnswers();
    EXPECT_EQ(DrainTrace(), "dialogDone dialogUrl:fbconnect://success");

    Call("Compose");
    Turns();
    EXPECT_EQ(Platform::GetPluginScreenCount(), 0u) << "no account is set up";
    // Fakes the package's own answer to whether an account exists. From here on Compose brings up
    // a screen; before it, the same call showed none.
    Platform::SetPluginResult("_facebookCanUserUseFacebookComposer", "1");
    for (const char* choice : {"post", "cancel"})
    {
        Call("Compose");
        Turns();
        EXPECT_TRUE(PlayerPaused());
        Platform::PerformPluginAction("facebook.composer", choice);
        Turns();
        EXPECT_FALSE(PlayerPaused());
        DeliverAnswers();
        // The expected word is derived from the choice: 'p' for "post" gives True, and "cancel"
        // gives False.
        EXPECT_EQ(DrainTrace(), std::string("composer:") + (*choice == 'p' ? "True" : "False"));
    }

    Call("ReauthorizeToPublish");
    EXPECT_EQ(DeliverAnswers(),
              "FacebookManager.facebookReauthorizationWithPublishPermissionsFailed(The session is not open)");
    Login();
    AnswerLogin("allow");
    Call("ReauthorizeToPublish");
    Turns();
    Platform::PerformPluginAction("facebook.reauthorize", "allow");
    Turns();
    DeliverAnswers();
    // The publish permission is added to the one from the login, "email", and does not replace it.
    EXPECT_EQ(Fake("permissions"), "email,publish_actions");
    EXPECT_EQ(Fake("audience"), "10");
}

TEST_F(FacebookBindingTest, NoLogNorTheCallLogShowsTheSessionToken)
{
    ScriptLogCapture log;
    // Placed before Init, so it hears the login and the logout and logs them while the capture is
    // running.
    AddKitScript(NewGameObject("Listener"), "FacebookEventListener");
    Call("Init", {Text(kTestFacebookAppId)});
    Login();
    Platform::SetPluginResult("_facebookCanUserUseFacebookComposer", std::nullopt);
    const std::string answered = AnswerLogin("allow");
    // Cuts the payload out of manager.method(payload). For "M.f(FBx)" the size is 8 and the
    // bracket sits at 3, so 8 - 3 - 2 = 3 characters are taken from position 4: FBx.
    const std::string token = answered.substr(answered.find('(') + 1, answered.size() - answered.find('(') - 2);
    // Stops the test if the cut gave something short. Searching the logs for a wrong or empty text
    // would say nothing about the token.
    ASSERT_GT(token.size(), 40u);
    Probe("FacebookProbe", "Session");
    Call("Logout");
    DeliverAnswers();
    // Nothing took the calls earlier in this test, so the search covers them from Init through
    // Logout.
    EXPECT_EQ(TakeCalls().find(token), std::string::npos);
    EXPECT_FALSE(log.Contains(token));
    // Shows that the listener did hear the login; without it, a missing token in the log could
    // just mean that nothing was logged.
    EXPECT_TRUE(log.Contains("facebookLoginSucceededEvent"));
}

TEST_F(FacebookBindingTest, TheListenerLogsEachEventItHearsOnce)
{
    ScriptLogCapture log;
    MonoBehaviour& listener = AddKitScript(NewGameObject("Listener"), "FacebookEventListener");
    (void)listener;
    // The login row's payload does not appear in its line, since it is a session token. The dialog
    // address loses everything after its path, because the query or fragment may carry an access
    // token, as in the row's own #access_token=t.
    const struct
    {
        const char* method;
        const char* payload;
        const char* line; // null: the listener does not hear it
    } rows[] = {
        {"facebookLoginSucceeded", "token", "facebookLoginSucceededEvent"},
        {"facebookLoginDidFail", "no", "facebookLoginDidFailEvent: no"},
        {"facebookDidLogout", "", "facebookDidLogoutEvent"},
        {"facebookExtraDate", "0", "facebookExtraDateEvent: 1970-01-01 00:00:00Z"},
        {"facebookExtraSignalOne", "", nullptr},
        {"facebookExtraSignalTwo", "", "facebookExtraSignalTwoEvent"},
        {"facebookDialogDidComplete", "", "facebookDialogDidCompleteEvent"},
        {"facebookDialogDidFailWithError", "bad", "facebookErrorEvent: bad"},
        {"facebookDialogDidNotComplete", "", "facebookDialogDidNotCompleteEvent"},
        {"facebookDialogDidCompleteWithUrl", "fbconnect://success?post_id=1#access_token=t",
         "facebookDialogDidCompleteWithUrlEvent: fbconnect://success (query hidden)"},
        {"facebookDidReceiveCustomRequest", "[]", "facebookDidReceiveCustomRequestEvent"},
        {"facebookCustomRequestDidFail", "x", "facebookCustomRequestDidFailEvent: x"},
        {"facebookComposerCompleted", "1", "facebookComposerCompletedEvent: True"},
        {"facebookReauthorizationWithReadPermissionsFailed", "r", "facebookReauthorizationWithReadPermissionsFailedEvent: r"},
        {"facebookReauthorizationWithReadPermissionsSucceeded", "", "facebookReauthorizationWithReadPermissionsSucceededEvent"},
        {"facebookReauthorizationWithPublishPermissionsFailed", "p",
         "facebookReauthorizationWithPublishPermissionsFailedEvent: p"},
        {"facebookReauthorizationWithPublishPermissionsSucceeded", "",
         "facebookReauthorizationWithPublishPermissionsSucceededEvent"},
    };
    std::vector<std::string> expected;
    for (const auto& row : rows)
    {
        CallOn(*m_Manager, row.method, {Text(row.payload)});
        if (row.line)
            expected.push_back(row.line);
    }
    // One comparison of the whole list after the loop catches a missing line, a line logged twice
    // and a wrong order alike.
    EXPECT_EQ(LogMessages(log), expected);
    // The probe subscribed in SetUp heard these events too; its trace is emptied here because
    // nothing above reads it.
    DrainTrace();
}
} // namespace
