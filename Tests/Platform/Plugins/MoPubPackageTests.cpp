// The MoPub package: one banner at a time, placed by its type and position
// on the screen as it is turned, loads answered a frame later by the ad
// unit's configured outcome, interstitials that show only once loaded and
// pause the player while they show, and location support only where the
// device's location services are on.

#include "Platform/Plugins/MoPubPackage.h"
#include "Platform/SharedApplication.h"
#include "Tests/Platform/Plugins/PackageTestSupport.h"

using namespace Platform;
namespace MoPub = Platform::MoPubPackage;

namespace
{
// Adds to the shared fixture two ad units, one whose loads succeed and one whose loads fail, and
// puts the screen's orientation back afterwards.
class MoPubPackageTest : public PackageTest
{
protected:
    void SetUp() override
    {
        // The shared set-up installs a default configuration, so it has to run before the ad units
        // are set; run later, it would wipe them.
        PackageTest::SetUp();
        DeviceConfiguration configuration;
        // The flag is the outcome of a load: "good" answers with an ad, "empty" with a failure. A
        // unit that isn't listed fails too, as "unlisted" shows further down.
        configuration.moPubAdUnits = {{"good", true}, {"empty", false}};
        SetDeviceConfiguration(configuration);
    }
    void TearDown() override
    {
        // PackageTest makes no orientation call of its own, and the placement test ends on
        // orientation 4, so the upright 1 is put back here.
        SetStatusBarOrientation(1);
        PackageTest::TearDown();
    }
};

// Both banners are created before any frame runs, so the first one's load is still pending when it
// is replaced. Its answer never comes, though its request stays counted among the two.
TEST_F(MoPubPackageTest, ASecondBannerReplacesTheFirstAndOnlyItsLoadAnswers)
{
    MoPub::CreateBanner(0, 6, "good");
    MoPub::CreateBanner(1, 3, "empty");
    EXPECT_EQ(Settle(), std::vector<std::string>{"MoPubManager.adViewDidFailToLoadAd:"});
    const MoPubBanner banner = MoPub::GetBanner();
    EXPECT_EQ(banner.adUnitId, "empty");
    EXPECT_EQ(banner.type, 1);
    EXPECT_FALSE(banner.shown) << "a banner that fails to load stays hidden";
    EXPECT_EQ(MoPub::TakeRequests().size(), 2u);

    MoPub::CreateBanner(0, 1, "good");
    // No frame has run since the call, so the load can't have been answered yet; Settle below runs
    // the frames that bring the ad and show the banner.
    EXPECT_FALSE(MoPub::GetBanner().shown) << "shown once its ad loads";
    EXPECT_EQ(Settle(), std::vector<std::string>{"MoPubManager.adViewDidLoadAd:"});
    EXPECT_TRUE(MoPub::GetBanner().shown);
    EXPECT_TRUE(MoPub::GetBanner().locksOrientation);
    MoPub::DestroyBanner();
    EXPECT_FALSE(MoPub::GetBanner().exists);
}

TEST_F(MoPubPackageTest, HidingAndShowingTheBannerMakesNoNewRequestButARefreshDoes)
{
    MoPub::CreateBanner(0, 5, "good");
    Settle();
    // Drops the request made by creating the banner, so the checks below see just what hiding,
    // showing and refreshing add.
    MoPub::TakeRequests();
    MoPub::ShowBanner(false);
    EXPECT_FALSE(MoPub::GetBanner().shown);
    EXPECT_FALSE(MoPub::GetBanner().refreshing);
    MoPub::ShowBanner(true);
    EXPECT_TRUE(MoPub::GetBanner().shown);
    EXPECT_TRUE(MoPub::GetBanner().refreshing);
    EXPECT_TRUE(Settle().empty());
    EXPECT_TRUE(MoPub::TakeRequests().empty());

    MoPub::RefreshAd("ignored keywords");
    EXPECT_EQ(Settle(), std::vector<std::string>{"MoPubManager.adViewDidLoadAd:"});
    const std::vector<MoPubRequest> requests = MoPub::TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].keywords, "") << "the keywords passed are not applied";

    // With the banner gone, a refresh and a show must both be harmless calls that leave no request
    // behind.
    MoPub::DestroyBanner();
    MoPub::RefreshAd("");
    MoPub::ShowBanner(true);
    EXPECT_TRUE(MoPub::TakeRequests().empty()) << "no banner, no request";
}

TEST_F(MoPubPackageTest, BannersArePlacedByPositionOnTheScreenAsItIsTurned)
{
    // Frames are x, y, width, height on a screen of 320 by 480, or 480 by 320 when turned. Type 1
    // (300 by 250) centred at position 3 gives (320-300)/2 = 10 and (480-250)/2 = 115. Type 0 at
    // the bottom centre in orientation 3 gives (480-320)/2 = 80 and 320-50 = 270. A banner larger
    // than the screen isn't shrunk or clamped: type 2 at the top right gives 480-728 = -248.
    const struct
    {
        int type, position, orientation;
        Rect frame;
    } rows[] = {
        {0, 0, 1, {0, 0, 320, 50}},        {0, 1, 1, {0, 0, 320, 50}},       {1, 2, 1, {20, 0, 300, 250}},
        {1, 3, 1, {10, 115, 300, 250}},    {0, 4, 1, {0, 430, 320, 50}},     {3, 5, 1, {80, -120, 160, 600}},
        {0, 6, 1, {0, 430, 320, 50}},      {0, 5, 3, {80, 270, 320, 50}},    {2, 2, 4, {-248, 0, 728, 90}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.type) + " at " + std::to_string(row.position) + ", orientation " +
                     std::to_string(row.orientation));
        // The turn comes before the creation, because the frame is read straight afterwards with
        // no frame of the shell in between. Creating also replaces the last row's banner, so
        // nothing is destroyed between rows.
        SetStatusBarOrientation(row.orientation);
        MoPub::CreateBanner(row.type, row.position, "good");
        EXPECT_EQ(MoPub::GetBanner().frame, row.frame);
    }
    testing::internal::CaptureStdout();
    MoPub::CreateBanner(4, 0, "good");
    MoPub::CreateBanner(0, 7, "good");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "MoPub: no banner of type 4 at position 0\nMoPub: no banner of type 0 at position 7\n");
    // The last row placed type 2 at position 2; reading 2 here shows that neither an unknown type
    // nor an unknown position touched it.
    EXPECT_EQ(MoPub::GetBanner().position, 2) << "a refused banner leaves the one there is";
}

// Follows one ad unit through its states: not loaded, loaded, shown, dismissed, then loaded again
// and expired.
TEST_F(MoPubPackageTest, AnInterstitialShowsOnlyOnceLoadedAndPausesThePlayerUntilItCloses)
{
    testing::internal::CaptureStdout();
    MoPub::ShowInterstitialAd("good");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "interstitial ad is not yet loaded\n");
    EXPECT_TRUE(Settle().empty());
    EXPECT_TRUE(s_Pauses.empty());

    // Several interstitials can be loading at once, each under its own ad unit, unlike banners,
    // where a new one replaces the old. The answers come in the order of the requests.
    MoPub::RequestInterstitialAd("good", "kw");
    MoPub::RequestInterstitialAd("empty", "");
    MoPub::RequestInterstitialAd("unlisted", "");
    EXPECT_EQ(Settle(), (std::vector<std::string>{"MoPubManager.interstitialDidLoadAd:good",
                                                  "MoPubManager.interstitialDidFailToLoadAd:empty",
                                                  "MoPubManager.interstitialDidFailToLoadAd:unlisted"}));
    MoPub::ShowInterstitialAd("good");
    EXPECT_EQ(MoPub::GetShownInterstitial(), "good");
    // The unit counts as shown at once, but the pause is made by the shell, so it needs a turn.
    Frames();
    EXPECT_EQ(s_Pauses, std::vector<bool>{true});
    EXPECT_TRUE(PerformPluginAction("moPub.interstitial", "close"));
    EXPECT_EQ(Settle(), std::vector<std::string>{"MoPubManager.interstitialDidDismiss:good"});
    EXPECT_EQ(s_Pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(MoPub::GetShownInterstitial(), "");

    testing::internal::CaptureStdout();
    // Being shown uses the loaded ad up, so the same unit has to be requested again before it can
    // show a second time.
    MoPub::ShowInterstitialAd("good");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "interstitial ad is not yet loaded\n") << "it showed once";

    MoPub::RequestInterstitialAd("good", "");
    Settle();
    EXPECT_TRUE(PerformPluginAction("moPub.expireInterstitial", "good"));
    // The repeated action is still accepted, since its name is known, but the ad is already gone
    // and no second answer follows.
    EXPECT_TRUE(PerformPluginAction("moPub.expireInterstitial", "good"));
    EXPECT_EQ(Settle(), std::vector<std::string>{"MoPubManager.interstitialDidExpire:good"}) << "it expires once";
}

TEST_F(MoPubPackageTest, ABannersAdScreenPausesAndABannerThatAsksToCloseGoes)
{
    MoPub::CreateBanner(0, 1, "good");
    // The banner exists but its ad hasn't loaded, so there is nothing to open and the player must
    // not be paused.
    PerformPluginAction("moPub.openBannerAd", "");
    Frames();
    EXPECT_TRUE(s_Pauses.empty()) << "nothing shows yet";
    Settle();
    PerformPluginAction("moPub.openBannerAd", "");
    Frames();
    EXPECT_TRUE(MoPub::GetBanner().presentingAd);
    EXPECT_EQ(s_Pauses, std::vector<bool>{true});
    // The application goes inactive meanwhile: closing the ad leaves the
    // player paused for the shell to resume.
    s_ApplicationActive = false;
    PerformPluginAction("moPub.bannerAd", "close");
    Frames();
    EXPECT_EQ(s_Pauses, std::vector<bool>{true});
    EXPECT_FALSE(MoPub::GetBanner().presentingAd);

    // Here the banner itself goes, where closing the ad screen above left it in place.
    PerformPluginAction("moPub.closeBanner", "");
    EXPECT_FALSE(MoPub::GetBanner().exists);
}

TEST_F(MoPubPackageTest, RequestsCarryTheLocationOnlyWhereLocationServicesAreOn)
{
    for (bool servicesOn : {false, true})
    {
        SCOPED_TRACE(servicesOn ? "services on" : "services off");
        // Starts from the current settings, not from defaults, so the ad units given in SetUp stay
        // listed.
        DeviceConfiguration configuration = GetDeviceConfiguration();
        configuration.locationServices = servicesOn;
        SetDeviceConfiguration(configuration);
        // Asking for support isn't enough: with the device's services off it stays off, and both
        // the interstitial's and the banner's requests go out without a location.
        MoPub::EnableLocationSupport(true);
        EXPECT_EQ(MoPub::IsLocationSupportOn(), servicesOn);
        MoPub::RequestInterstitialAd("good", "");
        MoPub::CreateBanner(0, 0, "good");
        for (const MoPubRequest& request : MoPub::TakeRequests())
            EXPECT_EQ(request.withLocation, servicesOn);
        MoPub::EnableLocationSupport(false);
        EXPECT_FALSE(MoPub::IsLocationSupportOn());
    }
}
} // namespace
