// The Twitter binding, manager, listener and demo from script code: off the
// phone nothing is called; the manager decodes for its listeners only, a
// timeline that is no list warns once and raises nothing; the listener logs
// each event once; a login, a request and a post go through the package to
// a service of the test's own that checks every signature, and back to the
// events; and the demo takes a click on every button.

#include <memory>

#include "Platform/DeviceConfiguration.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/TwitterPackage.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Tests/Support/ScriptGUIPass.h"
#include "Tests/Support/TwitterTestService.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"

namespace
{
namespace Secrets = TwitterTestSecrets;

// Fixture that runs the whole path on one machine: a local HTTP server carries the test service,
// the device configuration points the package at it, and a placed manager object turns the answers
// into events that the probe writes to a trace. A test either hands the manager an answer itself
// through Send, or calls the probe and lets Settle bring the service's answers in.
class TwitterBindingTest : public PluginFakeTest
{
protected:
    void SetUp() override
    {
        PluginFakeTest::SetUp();
        Platform::DeviceConfiguration configuration;
        configuration.twitterBaseURL = m_Service.BaseURL();
        configuration.twitterAuthorizeURL = m_Service.AuthorizeURL();
        configuration.twitterCallbackURL = TwitterTestService::kCallback;
        configuration.twitterConsumerKey = Secrets::kConsumerKey;
        configuration.twitterConsumerSecret = Secrets::kConsumerSecret;
        // Set before any script call, so that a login meets the test's own addresses and consumer
        // pair.
        Platform::SetDeviceConfiguration(configuration);
        m_Manager = &PlaceManager("TwitterManager");
        CallStatic("TwitterProbe", "Subscribe");
        // Drops what the set-up left in the trace; a test's first DrainTrace then holds its own
        // events.
        DrainTrace();
    }
    void TearDown() override
    {
        // The configuration is global and would outlive the fixture, naming a server that is
        // destroyed with it.
        Platform::SetDeviceConfiguration(Platform::DeviceConfiguration());
        PluginFakeTest::TearDown();
    }

    // Until the service has answered and the answers have reached the
    // manager; what they raised.
    std::string Settle()
    {
        // Each round waits for the requests, lets the player turn and delivers the queued answers.
        // A request started during one round is awaited in the next; the number of rounds is
        // fixed, so a longer chain of requests would need more.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(Platform::TwitterPackage::WaitForRequests(20.0));
            Turns();
            DeliverAnswers();
        }
        return DrainTrace();
    }

    // Calls the manager's method by name and skips the package and its queue, so the events are in
    // the trace as soon as it returns and no Settle is needed.
    void Send(const char* method, const char* payload)
    {
        CallOn(*m_Manager, method, {Text(payload)});
    }

    // Must stay declared before m_Service, which is built on a reference to it: members are
    // constructed in this order and destroyed in reverse.
    TestHttpServer m_Server{"127.0.0.1"};
    TwitterTestService m_Service{m_Server};
    // Set in SetUp and dereferenced by Send without a check.
    MonoBehaviour* m_Manager = nullptr;
};

TEST_F(TwitterBindingTest, OffThePhoneEveryWrapperGivesItsDefaultAndCallsNothing)
{
    SetReportedPlatform(2);
    EXPECT_EQ(Probe("TwitterProbe", "Defaults"), "False||False|False");
    // The defaults alone would not show this, since a wrapper could call the package and come back
    // with the same value.
    EXPECT_TRUE(Platform::TakePluginCalls().empty());
}

TEST_F(TwitterBindingTest, TheManagerRaisesEachAnswerAndATimelineThatIsNoListWarnsOnce)
{
    // An empty text, or a request's text that is not JSON, still raises its event with null. A
    // timeline that decodes to a table raises no event, and its empty `raised` marks the row that
    // must log instead.
    const struct
    {
        const char* method;
        const char* payload;
        const char* raised;
    } kRows[] = {
        {"twitterLoginSucceeded", "", "loggedIn"},
        {"twitterLoginDidFail", "cancelled", "loginFailed[cancelled]"},
        {"twitterPostSucceeded", "", "posted"},
        {"twitterPostDidFail", "User is not logged in", "postFailed[User is not logged in]"},
        {"twitterHomeTimelineDidFinish", R"([{"id":1},{"id":2}])", "timeline[Hashtable,Hashtable]"},
        {"twitterHomeTimelineDidFinish", "", "timeline[null]"},
        {"twitterHomeTimelineDidFinish", R"({"errors":[{"code":89}]})", ""},
        {"twitterHomeTimelineDidFail", "Couldn't connect to server", "timelineFailed[Couldn't connect to server]"},
        {"twitterRequestDidFinish", R"({"a":1})", "request[Hashtable]"},
        {"twitterRequestDidFinish", "not json", "request[null]"},
        {"twitterRequestDidFail", "HTTP/1.1 404 Not Found", "requestFailed[HTTP/1.1 404 Not Found]"},
        {"tweetSheetCompleted", "1", "sheet[True]"},
        {"tweetSheetCompleted", "0", "sheet[False]"},
    };
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(std::string(row.method) + " " + row.payload);
        // A fresh capture for each row, so the counts below start from zero.
        ScriptLogCapture log;
        Send(row.method, row.payload);
        EXPECT_EQ(DrainTrace(), row.raised);
        EXPECT_EQ(CountLogErrors(log), 0);
        // The first character decides: "loggedIn" starts with a letter and allows 0 entries, while
        // "" starts with the terminator and demands 1. With the error count at 0, that one entry
        // is not an error.
        EXPECT_EQ(log.Entries().size(), *row.raised ? 0u : 1u) << "a timeline that is no list says so once";
    }
}

TEST_F(TwitterBindingTest, TheListenerLogsEachEventOnce)
{
    AddKitScript(NewGameObject("listener"), "TwitterEventListener");
    ScriptLogCapture log;
    Send("twitterLoginSucceeded", "");
    Send("twitterLoginDidFail", "cancelled");
    Send("twitterPostSucceeded", "");
    Send("twitterPostDidFail", "x");
    Send("twitterHomeTimelineDidFinish", "[{},{}]");
    Send("twitterHomeTimelineDidFail", "y");
    Send("twitterRequestDidFinish", "[]");
    Send("twitterRequestDidFinish", "");
    Send("twitterRequestDidFail", "z");
    Send("tweetSheetCompleted", "1");
    // Comparing the whole list checks order and number too: a listener subscribed twice would show
    // each line twice.
    EXPECT_EQ(LogMessages(log), (std::vector<std::string>{
                                    "twitterLoginSucceededEvent",
                                    "twitterLoginDidFailEvent: cancelled",
                                    "twitterPostSucceededEvent",
                                    "twitterPostDidFailEvent: x",
                                    "twitterHomeTimelineDidFinishEvent: 2 statuses",
                                    "twitterHomeTimelineDidFailEvent: y",
                                    "twitterRequestDidFinishEvent: a ArrayList",
                                    "twitterRequestDidFinishEvent: no JSON in the answer",
                                    "twitterRequestDidFailEvent: z",
                                    "tweetSheetCompletedEvent: True",
                                }));
}

TEST_F(TwitterBindingTest, ALoginARequestAndAPostGoThroughTheSignedServiceToTheEvents)
{
    // Answers with a JSON list holding the target that was asked for, which is why both requests
    // below arrive as an ArrayList.
    m_Service.RouteSigned("/api/1/search.json",
                          [](HttpExchange& exchange) { exchange.Respond(200, "[\"" + exchange.Request().target + "\"]"); });
    Probe("TwitterProbe", "Post", {Text("too early")});
    EXPECT_EQ(Settle(), "postFailed[User is not logged in]");
    // The early post failed without reaching the server, so the refusal comes from the phone's
    // side and still travels as an ordinary failure event.
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);

    Probe("TwitterProbe", "Login", {Text(TwitterTestService::kUser), Text(Secrets::kPassword)});
    EXPECT_EQ(Settle(), "loggedIn");
    EXPECT_EQ(Probe("TwitterProbe", "Who"), std::string("True ") + TwitterTestService::kUser);

    // Clears the calls made by the login and by Who, leaving the two requests for the next
    // TakeCalls.
    TakeCalls();
    Probe("TwitterProbe", "Request", {Text("/1/search.json"), nullptr});
    Probe("TwitterProbe", "Request", {Text("/1/search.json"), Text("a b")});
    // Calls are recorded when made, so they can be read before Settle. The null query gives an
    // empty third argument, and "a b" becomes a JSON object with its space unchanged.
    EXPECT_EQ(TakeCalls(), "_twitterPerformRequest(get,/1/search.json,) "
                           "_twitterPerformRequest(get,/1/search.json,{\"q\":\"a b\"})")
        << "no parameters, no parameter text";
    EXPECT_EQ(Settle(), "request[ArrayList] request[ArrayList]");
    Probe("TwitterProbe", "Post", {Text("hello")});
    EXPECT_EQ(Settle(), "posted");
    // One entry per exchange, in order: the login, two searches and one post. The refused post is
    // absent.
    EXPECT_EQ(m_Service.TakeSeen(),
              (std::vector<std::string>{"POST /api/oauth/access_token", "GET /api/1/search.json",
                                        "GET /api/1/search.json", "POST /api/1/statuses/update.json"}));
}

// Takes its resolution from the test, so that the demo's buttons lie at known coordinates.
class DemoScreenSize : public ScreenManager
{
public:
    DemoScreenSize(int width, int height) { SetCurrentResolutionFields(width, height); }
};

// Every button of the demo, clicked once by queued GUI events, calls through
// without an exception, whatever the package answers.
TEST_F(TwitterBindingTest, TheDemoTakesAClickOnEveryButton)
{
    ScriptGUIPass passes;
    SetGfxDevice(new NullGfxDevice());
    InitScreenManager(std::make_unique<DemoScreenSize>(320, 480));
    // Answers the availability question with yes; the composer call is among those expected below.
    Platform::SetPluginResult("_twitterCanUserTweet", "1");
    MonoBehaviour& demo = AddKitScript(NewGameObject("TwitterDemo"), "TwitterDemoGUI");
    ScriptLogCapture log;
    CallOn(demo, "Start");
    // 160 by 30 buttons, 10 apart, from (5, 5) on the left and from 155 on the right.
    const Vector2f kButtons[] = {{20, 20}, {20, 60}, {20, 100}, {20, 140}, {20, 180},
                                 {300, 20}, {300, 60}, {300, 100}, {300, 140}};
    // Buttons repeat every 40 (30 high plus a gap of 10), so y = 20 falls in 5 to 35 and y = 60 in
    // 45 to 75. The columns overlap between x = 155 and 165, which is why the clicks use 20 and
    // 300, each inside one column.
    for (const Vector2f& at : kButtons)
    {
        passes.RunEvent(demo, InputEvent::kMouseDown, at);
        // A click needs the press and the release over the same control; the repaint then draws
        // the demo in the state the click left.
        passes.RunEvent(demo, InputEvent::kMouseUp, at);
        passes.RunEvent(demo, InputEvent::kRepaint);
    }
    // Brings in the answers to the clicks before the log is read, so an exception in an event
    // handler is caught as well. The events themselves are not compared.
    Settle();
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.type, kLogTypeException) << entry.message;
    const std::string calls = TakeCalls();
    // Entries ending in an open parenthesis match whatever the arguments are. Neither order nor
    // number of calls is checked.
    for (const char* entry : {"_twitterInit()", "_twitterLoggedInUsername()", "_twitterShowOauthLoginDialog()",
                              "_twitterLogout()", "_twitterPostStatusUpdate(", "_twitterShowTweetComposer(",
                              "_twitterPostStatusUpdateWithImage(", "_twitterPerformRequest(get,/1/users/show.json,"})
        EXPECT_NE(calls.find(entry), std::string::npos) << entry << " in " << calls;
    // Reached even when a check above fails, as EXPECT does not leave the test.
    ReleaseScreenManager();
}
} // namespace
