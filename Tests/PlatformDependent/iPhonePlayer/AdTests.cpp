// Ad delegates' errors and pauses, the size kinds by the identifiers the
// system offers, and where the observer puts a banner after a turn.

#include <gtest/gtest.h>

#include <vector>

#include "Platform/Notifications.h"
#include "PlatformDependent/iPhonePlayer/iPhoneAds.h"

namespace
{
std::vector<bool> s_Pauses;
bool s_Active = true;

class AdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Pauses.clear();
        s_Active = true;
        SetAdIdentifierStyle(AdIdentifierStyle::kModern);
        SetAdPlayerHooks({[](bool paused) { s_Pauses.push_back(paused); }, [] { return s_Active; }});
    }
    void TearDown() override
    {
        SetAdPlayerHooks({});
        SetAdIdentifierStyle(AdIdentifierStyle::kModern);
    }
};

TEST_F(AdTest, ErrorsAreReplacedByTheLastAndClearedByALoad)
{
    AdDelegate banner(false);
    banner.DidFail(1, "first", "");
    banner.DidFail(3, "second", "no inventory");
    ASSERT_NE(banner.GetError(), nullptr);
    EXPECT_EQ(banner.GetError()->code, 3);
    EXPECT_EQ(banner.GetError()->description, "second");
    EXPECT_EQ(banner.GetError()->reason, "no inventory");
    banner.DidLoad();
    EXPECT_EQ(banner.GetError(), nullptr);
}

TEST_F(AdTest, BannerActionsPauseUnlessTheyLeaveAndNeverResumeAnInactiveApplication)
{
    AdDelegate banner(false);
    EXPECT_TRUE(banner.ActionShouldBegin(true));
    EXPECT_TRUE(s_Pauses.empty());
    EXPECT_TRUE(banner.ActionShouldBegin(false));
    banner.ActionDidFinish();
    EXPECT_EQ(s_Pauses, (std::vector<bool>{true, false}));

    s_Pauses.clear();
    s_Active = false;
    banner.ActionDidFinish();
    AdDelegate interstitial(true);
    EXPECT_TRUE(interstitial.ActionShouldBegin(false));
    interstitial.DidUnload();
    EXPECT_TRUE(s_Pauses.empty());
    s_Active = true;
    interstitial.ActionDidFinish();
    interstitial.DidUnload();
    EXPECT_EQ(s_Pauses, (std::vector<bool>{false}));
}

TEST_F(AdTest, SizeKindsFollowTheOfferedIdentifiers)
{
    EXPECT_STREQ(ContentSizeIdentifierForKind(1), "ADBannerContentSizeIdentifierPortrait");
    EXPECT_EQ(KindOfContentSizeIdentifier("ADBannerContentSizeIdentifierLandscape"), 2);
    EXPECT_EQ(ContentSizeIdentifierForKind(3), nullptr);
    SetAdIdentifierStyle(AdIdentifierStyle::kLegacy);
    EXPECT_STREQ(ContentSizeIdentifierForKind(2), "ADBannerContentSizeIdentifier480x32");
    EXPECT_EQ(KindOfContentSizeIdentifier("ADBannerContentSizeIdentifierPortrait"), 0);
    EXPECT_EQ(BannerSizeForKind(2), (Platform::Rect{0, 0, 480, 32}));
    SetAdIdentifierStyle(AdIdentifierStyle::kNone);
    EXPECT_EQ(ContentSizeIdentifierForKind(1), nullptr);
    EXPECT_EQ(ContentSizeIdentifierForKind(2), nullptr);
    EXPECT_EQ(BannerSizeForKind(1), Platform::Rect{});

    iPhoneADBannerView view;
    view.autoSize = true;
    view.contentSizeIdentifier = "stale";
    ADBannerViewObserver(view).OrientationDidChange({});
    EXPECT_EQ(view.contentSizeIdentifier, nullptr);
}

TEST_F(AdTest, ObserverHidesDuringATurnAndPlacesTheBannerAfter)
{
    struct Case
    {
        int orientation;
        double heightInPixels;
        int layout;
        double y;
    };
    const Case cases[] = {
        {1, 960, 2, 430},
        {3, 640, 2, 288},
        {1, 960, 1, 20},
        {4, 640, 1, 20},
        {1, 960, 0, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation * 10 + c.layout);
        iPhoneADBannerView view;
        view.autoSize = true;
        view.layout = c.layout;
        view.frame = {5, 7, 320, 50};
        ADBannerViewObserver observer(view);
        observer.OrientationWillChange();
        EXPECT_TRUE(view.hidden);
        AdScreen screen{c.orientation, c.heightInPixels, 2.0, {}};
        screen.statusBarFrame = c.orientation >= 3 ? Platform::Rect{0, 0, 20, 480} : Platform::Rect{0, 0, 320, 20};
        observer.OrientationDidChange(screen);
        EXPECT_FALSE(view.hidden);
        EXPECT_EQ(view.frame.y, c.y);
        EXPECT_EQ(KindOfContentSizeIdentifier(view.contentSizeIdentifier), c.orientation >= 3 ? 2 : 1);
    }

    iPhoneADBannerView hidden;
    hidden.hidden = true;
    ADBannerViewObserver observer(hidden);
    observer.OrientationWillChange();
    observer.OrientationDidChange({});
    EXPECT_TRUE(hidden.hidden) << "a banner hidden before the turn stays hidden";
}
} // namespace

namespace
{
AdScreen s_Screen;

Platform::ScriptedEvent AdEvent(const char* ad, const char* name)
{
    Platform::ScriptedEvent event;
    event.kind = Platform::ScriptedEvent::kAd;
    event.ad = ad;
    event.applicationEvent = name;
    return event;
}

class ShellAdTest : public AdTest
{
protected:
    void SetUp() override
    {
        AdTest::SetUp();
        s_Screen = AdScreen{1, 960, 2.0, {}};
        SetAdPlayerHooks({[](bool paused) { s_Pauses.push_back(paused); }, [] { return s_Active; },
                          [] { return s_Screen; }});
        CreateAdBanners({{"main", 1, 2, true}, {"side", 2, 1, false}});
    }
    void TearDown() override
    {
        DestroyAdBanners();
        AdTest::TearDown();
    }
};

TEST_F(ShellAdTest, ConfiguredBannersArePlacedAndFollowTurns)
{
    iPhoneADBannerView* main = FindAdBanner("main");
    iPhoneADBannerView* side = FindAdBanner("side");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(FindAdBanner("interstitial"), nullptr);
    EXPECT_EQ(FindAdBanner("other"), nullptr);
    EXPECT_EQ(main->frame, (Platform::Rect{0, 430, 320, 50}));
    EXPECT_EQ(side->frame, (Platform::Rect{0, 0, 480, 32}));
    EXPECT_FALSE(main->inView);

    s_Screen = AdScreen{3, 640, 2.0, {0, 0, 20, 480}};
    Platform::PostNotification("kOrvexViewWillRotate");
    EXPECT_TRUE(main->hidden);
    Platform::PostNotification("kOrvexViewDidRotate");
    EXPECT_FALSE(main->hidden);
    EXPECT_EQ(main->frame.y, 288);
    EXPECT_EQ(KindOfContentSizeIdentifier(main->contentSizeIdentifier), 2);
    EXPECT_EQ(side->frame.y, 20);

    DestroyAdBanners();
    EXPECT_EQ(FindAdBanner("main"), nullptr);
    Platform::PostNotification("kOrvexViewDidRotate"); // no observer is left behind
}

TEST_F(ShellAdTest, EventsDriveTheDelegates)
{
    Platform::ScriptedEvent fail = AdEvent("main", "fail");
    fail.code = 7;
    fail.text = "No inventory";
    DeliverAdEvent(fail);
    ASSERT_NE(FindAdDelegate("main")->GetError(), nullptr);
    EXPECT_EQ(FindAdDelegate("main")->GetError()->code, 7);
    DeliverAdEvent(AdEvent("main", "load"));
    EXPECT_EQ(FindAdDelegate("main")->GetError(), nullptr);
    EXPECT_TRUE(FindAdBanner("main")->inView);

    Platform::ScriptedEvent leaving = AdEvent("main", "action");
    leaving.leavesApplication = true;
    DeliverAdEvent(leaving);
    DeliverAdEvent(AdEvent("main", "action"));
    DeliverAdEvent(AdEvent("main", "finish"));
    DeliverAdEvent(AdEvent("interstitial", "action"));
    DeliverAdEvent(AdEvent("interstitial", "unload"));
    DeliverAdEvent(AdEvent("nobody", "unload"));
    EXPECT_EQ(s_Pauses, (std::vector<bool>{true, false, false}));
    DeliverAdEvent(fail);
    EXPECT_EQ(FindAdDelegate("interstitial")->GetError(), nullptr);
}
} // namespace
