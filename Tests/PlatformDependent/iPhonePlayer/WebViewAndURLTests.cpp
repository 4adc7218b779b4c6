// The small platform services scripts reach: the page viewer, opening a URL
// and the copy buffer.

#include "Platform/SharedApplication.h"
#include "PlatformDependent/iPhonePlayer/CopyBuffer.h"
#include "PlatformDependent/iPhonePlayer/OpenURL.h"
#include "PlatformDependent/iPhonePlayer/WebViewController.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Tests/PlatformDependent/iPhonePlayer/WebRequestTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
[[maybe_unused]] const bool s_BuildSettingsRegistered = AddObjectModelTestClass(&BuildSettings::RegisterClass);

// The pause state answers to SetPlayerPause once the build settings exist.
class WebViewTest : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        if (!GetGlobalManagerPtr(kBuildSettings))
            SetGlobalManager(kBuildSettings, CreateObject<BuildSettings>(kAfterLoadCreatedInCode, kMemBaseObject));
        Platform::SetStatusBarHidden(true);
    }

    void TearDown() override
    {
        ForcePlayerPauseState(kPlayerRunning);
        WebRequestTest::TearDown();
    }
};

TEST_F(WebViewTest, ThePageShowsOverTheGameAndCloseLetsThePlayerRunWithoutTheStatusBar)
{
    m_Server.Route("/page", [](HttpExchange& exchange) { exchange.Respond(200, "<html>the page</html>"); });
    ForcePlayerPauseState(kPlayerPaused);
    {
        WebViewController view;
        view.Load(m_Server.URL("/page"));
        EXPECT_TRUE(view.IsShown());
        EXPECT_FALSE(Platform::IsStatusBarHidden());
        ASSERT_TRUE(PumpUntil([&] { return !view.GetContent().empty(); }));
        EXPECT_EQ(view.GetContent(), "<html>the page</html>");
        view.Close();
        EXPECT_FALSE(view.IsShown());
        EXPECT_TRUE(Platform::IsStatusBarHidden());
        EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    }
    EXPECT_EQ(GetLiveWebRequestCount(), 0) << "the page's request went with the view";
}

TEST_F(WebViewTest, AFailedPageShowsTheErrorAsTextAndCloseStillCloses)
{
    m_Server.Route("/hostile", [](HttpExchange& exchange) {
        exchange.Send("HTTP/1.1 500 <script>alert('x')</script>\r\nContent-Length: 0\r\n\r\n");
    });
    WebViewController view;
    view.Load(m_Server.URL("/hostile"));
    ASSERT_TRUE(PumpUntil([&] { return !view.GetContent().empty(); }));
    EXPECT_EQ(view.GetContent(), "<html><center><font size=+5 color='red'>An error occurred:<br>HTTP/1.1 500 "
                                 "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</font></center></html>");
    view.Close();
    EXPECT_FALSE(view.IsShown());
    EXPECT_TRUE(Platform::IsStatusBarHidden());
}

TEST(OpenURLTest, TheURLGoesToTheSystemAndIntoTheLogWithoutItsCredentials)
{
    struct Row
    {
        const char* url;
        const char* logged;
    };
    const Row rows[] = {
        {"https://orvex.example/store?item=1&b=\xC3\xA9", "OpenURL: https://orvex.example/store?item=1&b=\xC3\xA9"},
        {"https://player:s3cret@orvex.example/?mail=a@b", "OpenURL: https://orvex.example/?mail=a@b"},
    };
    for (const Row& row : rows)
    {
        Platform::ClearOpenedURLs();
        LogCapture log;
        OpenPlatformURL(row.url);
        EXPECT_EQ(log.Messages(), std::vector<std::string>{row.logged});
        EXPECT_EQ(Platform::GetOpenedURLs(), std::vector<std::string>{row.url}) << "the system gets it whole";
    }
}

TEST(CopyBufferTest, HoldsWhatWasLastCopiedAsUTF8)
{
    EXPECT_EQ(GetCopyBuffer(), "") << "empty at start-up";
    const std::string text = "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9D\x84\x9E";
    SetCopyBuffer(text);
    EXPECT_EQ(GetCopyBuffer(), text);
    SetCopyBuffer("");
    EXPECT_EQ(GetCopyBuffer(), "");
}
} // namespace
