// The news banner over a server of the test's own: the image and the inset
// chosen by the screen height (none for other heights), the news button
// shown for a PNG that fits and hidden for everything else (a failed
// request, a 200 that is no image, a body over 1 MiB announced or received,
// a header of a huge image) with nothing decoded, one download at a time,
// the replaced texture destroyed, a resume after a failure; the slides to
// and from the banner, the tap's achievement, event and checked link, and
// the buttons back once the banner is hidden.

#include "Tests/scripts/game/MenuSceneSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "Platform/Reachability.h"
#include "Platform/SharedApplication.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Export/WWW.h"
#include "Tests/Support/PNGTestImage.h"
#include "Tests/Support/TestHttpServer.h"

namespace
{
constexpr int kNewsMiB = 1 << 20;
constexpr const char* kNewsRefused = "MenuController: the news image is refused: ";

class MenuNewsTest : public MenuSceneTest
{
protected:
    void SetUp() override
    {
        MenuSceneTest::SetUp();
        s_Folder = m_Folder / "";
        ASSERT_TRUE(server.IsListening());
        for (const auto& [height, size] : {std::pair{480, "260x60"}, std::pair{960, "520x120"},
                                           std::pair{1024, "642x140"}, std::pair{2048, "1284x280"}})
        {
            const std::string png = Png(size);
            server.Route("/news" + std::to_string(height), [png](HttpExchange& e) { e.Respond(200, png); });
        }
        server.Route("/text", [](HttpExchange& e) { e.Respond(200, "<html>no picture here</html>"); });
        server.Route("/slow", [](HttpExchange& e) {
            if (e.WaitAtGate("slow"))
                e.Respond(200, Png("520x120"));
        });
        // Announced as 2 MiB: the menu lets go before the body comes.
        server.Route("/announced", [](HttpExchange& e) {
            if (e.SendHead(200, 2 * kNewsMiB))
                e.WaitForPeerToClose(5.0);
            e.CloseAfterwards();
        });
        // A PNG's first bytes, then more than 1 MiB without a length.
        server.Route("/received", [](HttpExchange& e) {
            std::string body = Png("520x120");
            body.resize(kNewsMiB + 4096, '\0');
            if (e.SendHead(200, -1))
            {
                e.SendChunk(body);
                e.EndChunks();
            }
        });
        // A header that claims 60000 x 60000 pixels over a few bytes.
        server.Route("/huge", [](HttpExchange& e) {
            std::string body = Png("520x120");
            const unsigned char huge[] = {0x00, 0x00, 0xEA, 0x60, 0x00, 0x00, 0xEA, 0x60};
            std::memcpy(&body[16], huge, sizeof(huge));
            e.Respond(200, body);
        });
        // The size of its row, twice over, and a pixel more.
        server.Route("/double", [](HttpExchange& e) { e.Respond(200, Png("1040x240")); });
        server.Route("/wider", [](HttpExchange& e) { e.Respond(200, Png("1041x120")); });
    }

    // A PNG of "WxH" pixels, written by libpng.
    static std::string Png(const std::string& size)
    {
        PNGTestImage image;
        image.width = std::stoi(size);
        image.height = std::stoi(size.substr(size.find('x') + 1));
        image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0x7f);
        const std::string path = s_Folder + "/news.png";
        EXPECT_TRUE(WritePNGTestImage(path, image));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The menu of a return on a screen of that size, its news image (for
    // every row) at the route.
    void Enter(int width, int height, const std::string& route, int flags = 0, bool await = true)
    {
        Pose(8, width, height, height >= 1024 && height != 1136 ? "iPad" : "iPhone");
        std::string lines;
        for (int row : {480, 960, 1024, 2048})
            lines += "newsImage" + std::to_string(row) + " = " + server.URL(route) + "\n";
        LoadSettings(lines);
        Build(kReturn | flags);
        Frames(1);
        if (await)
            AwaitDownloads();
        Until(0.5);
    }

    static std::string News() { return Probe("FrontEndProbe", "News"); }
    static std::string NewsTexture() { return Probe("FrontEndProbe", "NewsTexture"); }
    static int Textures()
    {
        return *static_cast<int*>(mono_object_unbox(CallStatic("FrontEndProbe", "TextureCount")));
    }

    static std::string Inset()
    {
        GameObject* news = FindGameObject("NewsImage");
        const Rectf& r = news->QueryComponent<GUITexture>()->GetPixelInset();
        return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + "," + std::to_string(int(r.width)) + "," +
               std::to_string(int(r.height));
    }

    // Whether newsImage shows the texture the menu keeps.
    static bool ShowsKeptTexture()
    {
        GameObject* news = FindGameObject("NewsImage");
        const std::string kept = NewsTexture();
        const int shown = news->QueryComponent<GUITexture>()->GetTexture().GetInstanceID();
        return kept != "none" && kept.substr(kept.find("id=") + 3) == std::to_string(shown);
    }

    void Resume()
    {
        MonoBoolean paused = false;
        CallStatic("MenuScene", "Pause", {&paused});
    }

    TestHttpServer server;
    static inline std::string s_Folder;
};

TEST_F(MenuNewsTest, TheScreenHeightChoosesTheInsetAndImageAndAFittingPngShowsTheNewsButton)
{
    const struct
    {
        int width, height;
        int flags;
        const char* inset;
        const char* texture;
        const char* buttons; // NewsButtonFull, NewsButtonAd
    } rows[] = {
        {320, 480, 0, "60,-60,260,60", "260x60", "on off"},
        {640, 960, kAdEdition, "120,-120,520,120", "520x120", "off on"},
        {768, 1024, 0, "126,-140,642,140", "642x140", "on off"},
        {1536, 2048, kAdEdition, "252,-280,1284,280", "1284x280", "off on"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.height);
        CallStatic("MenuScene", "ClearPrefs");
        server.ClearRequests();
        Enter(row.width, row.height, "/news" + std::to_string(row.height), row.flags);
        ASSERT_EQ(server.GetRequestCount(), 1u);
        EXPECT_EQ(server.GetRequests()[0].Path(), "/news" + std::to_string(row.height));
        EXPECT_EQ(Inset(), row.inset);
        EXPECT_EQ(NewsTexture().substr(0, NewsTexture().find(' ')), row.texture);
        EXPECT_TRUE(ShowsKeptTexture());
        EXPECT_EQ(News().substr(0, 24), "loaded=True shown=False ");
        EXPECT_EQ(Scene("Active", "NewsButtonFull,NewsButtonAd"), row.buttons);
        CallStatic("MenuScene", "DestroyScene");
        LoadScene();
    }

    // Another height asks for nothing; the button keeps the scene's state.
    server.ClearRequests();
    Enter(640, 1136, "/news960");
    EXPECT_EQ(server.GetRequestCount(), 0u);
    EXPECT_EQ(News().substr(0, 25), "loaded=False shown=False ");
    EXPECT_EQ(Scene("Active", "NewsButtonFull"), "on");
}

TEST_F(MenuNewsTest, AnythingButAFittingPngHidesTheButtonDecodesNothingAndAResumeTriesAgain)
{
    const struct
    {
        const char* route;
        const char* warning; // null: a failed request, said by the request
        bool fits;
    } rows[] = {
        {"/missing", nullptr, false},
        {"/text", "not a PNG image", false},
        {"/announced", "larger than 1 MiB", false},
        {"/received", "larger than 1 MiB", false},
        {"/huge", "its size is outside twice its place on the screen", false},
        {"/wider", "its size is outside twice its place on the screen", false},
        {"/double", nullptr, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.route);
        CallStatic("MenuScene", "ClearPrefs");
        Pose(8, 640, 960, "iPhone");
        LoadSettings("newsImage960 = " + server.URL(row.route) + "\n");
        const int warned = SceneLog().Count(kNewsRefused);
        const int warnedSo = row.warning ? SceneLog().Count(std::string(kNewsRefused) + row.warning) : 0;
        Build(kReturn);
        const int textures = Textures();
        Frames(1);
        AwaitDownloads();
        Frames(2);
        EXPECT_EQ(SceneLog().Count(kNewsRefused), warned + (row.warning ? 1 : 0));
        if (row.warning)
        {
            EXPECT_EQ(SceneLog().Count(std::string(kNewsRefused) + row.warning), warnedSo + 1);
        }
        EXPECT_EQ(Scene("Active", "NewsButtonFull"), row.fits ? "on" : "off");
        if (!row.fits)
        {
            EXPECT_EQ(Textures(), textures) << "nothing decoded";
            EXPECT_EQ(NewsTexture(), "none");
            EXPECT_EQ(News().substr(0, 12), "loaded=False");
        }

        // The next resume asks again, and a fitting image shows the button.
        LoadSettings("newsImage960 = " + server.URL("/news960") + "\n");
        Resume();
        AwaitDownloads();
        Frames(2);
        EXPECT_EQ(Scene("Active", "NewsButtonFull"), "on");
        EXPECT_EQ(NewsTexture().substr(0, 7), "520x120");
        EXPECT_TRUE(ShowsKeptTexture());
        CallStatic("MenuScene", "DestroyScene");
        LoadScene();
    }
}

TEST_F(MenuNewsTest, OneDownloadRunsAtATimeAndANewImageReplacesAndDestroysTheOld)
{
    Enter(640, 960, "/slow", 0, false);
    ASSERT_TRUE(server.WaitForRequests(1, 5.0));
    // A resume while the slow download runs asks for nothing more.
    Resume();
    Frames(3);
    EXPECT_FALSE(server.WaitForRequests(2, 0.2));
    server.OpenGate("slow");
    AwaitDownloads();
    Frames(2);
    EXPECT_EQ(Scene("Active", "NewsButtonFull"), "on");
    const std::string first = NewsTexture();
    const int textures = Textures();

    Resume();
    AwaitDownloads();
    Frames(2);
    EXPECT_EQ(server.GetRequestCount(), 2u);
    EXPECT_NE(NewsTexture(), first);
    EXPECT_TRUE(ShowsKeptTexture());
    EXPECT_EQ(Textures(), textures) << "the replaced texture is gone";

    // Offline nothing is asked for.
    Platform::SetReachabilityFlagsForZeroAddress(0u);
    Resume();
    Frames(3);
    EXPECT_EQ(server.GetRequestCount(), 2u);
    Platform::SetReachabilityFlagsForZeroAddress(Platform::kReachabilityReachable);
}

TEST_F(MenuNewsTest, TheBannerSlidesInByHeightAndOutOnLeavingTheMainMenuAndTheButtonsComeBack)
{
    const struct
    {
        int width, height;
        int flags;
        bool signedIn;
        const char* shown;
        const char* event;
        const char* hidden;
        const char* buttonsBack;
    } rows[] = {
        {320, 480, 0, true, "a=0.13 b=-0.88 c=0,-0.88", "_flurryLogEventWithParameters(News Shown,{\"Device\":\"iPhone\"},0)",
         "a=0 b=-1.15 c=0,-1.16", "on on on"},
        {640, 960, 0, false, "a=0.13 b=-0.88 c=0,-0.88",
         "_flurryLogEventWithParameters(News Shown,{\"Device\":\"iPhone\"},0)", "a=0 b=-1.15 c=0,-1.16", "on on off"},
        // A tablet's third object also moves across, and keeps its x after the hide.
        {768, 1024, 0, true, "a=0.14 b=-0.88 c=-0.62,-0.88",
         "_flurryLogEventWithParameters(News Shown,{\"Device\":\"iPad\"},0)", "a=0 b=-1.15 c=-0.62,-1.16", "on on on"},
        {1536, 2048, kAdEdition, false, "a=0.14 b=-0.88 c=-0.62,-0.88",
         "_flurryLogEventWithParameters(News Shown,{\"Device\":\"iPad\"},0)", "a=0 b=-1.15 c=-0.62,-1.16", "on on on"},
        // Another height slides nothing and logs nothing, but the hide still runs.
        {640, 1136, 0, true, "a=0 b=0 c=0,0", "", "a=0 b=-1.15 c=0,-1.16", "on on on"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.height);
        CallStatic("MenuScene", "ClearPrefs");
        Enter(row.width, row.height, "/missing", row.flags);
        const bool ad = (row.flags & kAdEdition) != 0;
        const char* group = ad ? "NewsButtonAd,MenuGroupAd,MenuGroupAd2" : "NewsButtonFull,MenuGroupFull,AchievementsButton";
        Calls();
        // Not loaded: the button does nothing.
        Call("ShowNews");
        EXPECT_EQ(News(), "loaded=False shown=False a=0 b=0 c=0,0");
        CallStatic("FrontEndProbe", "MarkNewsLoaded");
        MonoBoolean signedIn = row.signedIn;
        CallStatic("FrontEndProbe", "Helper", {&signedIn, Text("")});
        Call("ShowNews");
        EXPECT_EQ(Calls(), row.event);
        EXPECT_EQ(Scene("Active", group), "off off off");
        Until(Elapsed() + 0.6);
        EXPECT_EQ(News(), std::string("loaded=True shown=True ") + row.shown);
        Call("OpenQuietPanel");
        Until(Elapsed() + 0.45);
        EXPECT_EQ(Scene("Active", group), "off off off") << "until the slide is done";
        Until(Elapsed() + 0.2);
        EXPECT_EQ(News(), std::string("loaded=True shown=False ") + row.hidden);
        // The ad edition's buttons all come back; the full edition's
        // achievements button only for a signed-in player.
        EXPECT_EQ(Scene("Active", group), ad ? "on on on" : row.buttonsBack);
        CallStatic("MenuScene", "DestroyScene");
        LoadScene();
    }
}

TEST_F(MenuNewsTest, ATapReportsTheAchievementLogsTheDeviceAndOpensTheNewsLinkOnlyWhenItIsSafe)
{
    const struct
    {
        int width, height;
        const char* model;
        const char* deviceClass;
        const char* link;
        const char* calls;
        bool opens;
    } rows[] = {
        {640, 960, "iPhone", nullptr, "https://games.example.com/news",
         "_gameCenterReportAchievement(news.phone,100) "
         "_flurryLogEventWithParameters(News Tapped,{\"Device\":\"iPhone\"},0)",
         true},
        {1536, 2048, "iPad", nullptr, "https://games.example.com/news",
         "_gameCenterReportAchievement(news.tablet,100) "
         "_flurryLogEventWithParameters(News Tapped,{\"Device\":\"iPad\"},0)",
         true},
        // A device of neither family reports nothing; the height still names one.
        {640, 960, "Other", "OtherPlayerA", "https://games.example.com/news",
         "_flurryLogEventWithParameters(News Tapped,{\"Device\":\"iPhone\"},0)", true},
        // Another height: the achievement only.
        {640, 1136, "iPhone", nullptr, "https://games.example.com/news", "_gameCenterReportAchievement(news.phone,100)",
         false},
        {640, 960, "iPhone", nullptr, "http://games.example.com/news",
         "_gameCenterReportAchievement(news.phone,100) "
         "_flurryLogEventWithParameters(News Tapped,{\"Device\":\"iPhone\"},0)",
         false},
        {640, 960, "iPhone", nullptr, "javascript:alert(1)",
         "_gameCenterReportAchievement(news.phone,100) "
         "_flurryLogEventWithParameters(News Tapped,{\"Device\":\"iPhone\"},0)",
         false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.model) + " " + std::to_string(row.height) + " " + row.link);
        CallStatic("MenuScene", "ClearPrefs");
        Enter(row.width, row.height, "/missing");
        if (row.deviceClass)
        {
            CallStatic("GameProbe", "PoseModel", {Text(row.model)});
            CallStatic("GameProbe", "PoseClass", {Text(row.deviceClass)});
        }
        MonoBoolean signedIn = true;
        CallStatic("FrontEndProbe", "Helper", {&signedIn, Text(row.link)});
        Platform::ClearOpenedURLs();
        Calls();
        const int warned = SceneLog().Count("MenuController: the news link is not a link the game opens");
        Call("OnNewsTapped");
        EXPECT_EQ(Calls(), row.calls);
        EXPECT_EQ(Platform::GetOpenedURLs(), row.opens ? std::vector<std::string>{row.link} : std::vector<std::string>{});
        const bool checked = std::string(row.calls).find("News Tapped") != std::string::npos;
        EXPECT_EQ(SceneLog().Count("MenuController: the news link is not a link the game opens"),
                  warned + (checked && !row.opens ? 1 : 0));
        CallStatic("MenuScene", "DestroyScene");
        LoadScene();
    }
    Platform::ClearOpenedURLs();
}
} // namespace
