// The front end's controller as it wakes and starts: the edition chosen by
// the marker object (the ad edition's video ads, banner, layout, idle timer
// and objects; the full edition's), the optional object that takes the ad
// edition's third hidden place, one social helper and one of each service
// object for the whole run however often the menu is entered, the device
// families, the frame rate and listener, the pause and resume events, and
// the check a front-end scene must pass.

#include "Tests/scripts/game/MenuSceneSupport.h"

#include "Runtime/Audio/AudioManager.h"

namespace
{
class MenuControllerTest : public MenuSceneTest
{
};

bool Has(const std::string& calls, const std::string& call)
{
    return calls.find(call) != std::string::npos;
}

constexpr const char* kEditionObjects = "MenuGroupFull,NewsButtonFull,EffectsFull,VibrationFull,MenuGroupAd,"
                                        "NewsButtonAd,EffectsAd,VibrationAd,AdOnly,MenuGroupAd2,FullHidden0,"
                                        "FullHidden1,AdHidden0,AdHidden1,AdHidden2,BannerLayout,NoBannerLayout";

TEST_F(MenuControllerTest, TheFullEditionStartsNoVideoAdsOrIdleTimerAndHidesTheAdEditionsObjects)
{
    Build(kReturn);
    Frames(3);
    const std::string calls = Calls();
    EXPECT_FALSE(Has(calls, "_vungle")) << calls;
    EXPECT_FALSE(Has(calls, "_moPub")) << calls;
    EXPECT_EQ(Scene("Active", kEditionObjects), "on on on on off off off off off off off off on on on on off");
    EXPECT_EQ(Scene("IdleTimer"), "running=False duration=0");
    EXPECT_EQ(Scene("LayoutShifts"), "(0,0,0) (0,0,0) (0,0,0)");
    EXPECT_EQ(Scene("Kept"), "helpers=1 services=0,0,0 found=False");
}

TEST_F(MenuControllerTest, TheAdEditionStartsVideoAdsClosesTheBannerAndShowsItsObjectsInTheNoBannerLayout)
{
    Build(kAdEdition | kReturn);
    Frames(3);
    const std::string calls = Calls();
    EXPECT_TRUE(Has(calls, "_vungleStartWithAppId(ad-store-1) _vungleSetCacheSize(12)")) << calls;
    EXPECT_TRUE(Has(calls, "_moPubDestroyBanner()")) << calls;
    EXPECT_EQ(Scene("Active", kEditionObjects), "off off off off on on on on on on on on off off off off on");
    EXPECT_EQ(Scene("LayoutShifts"), "(0,-1,0) (0,-2,0) (0,-3,0)");
    EXPECT_EQ(Scene("IdleTimer"), "running=True duration=15000");
    EXPECT_EQ(Scene("Kept"), "helpers=1 services=1,1,1 found=True");

    // Without its app id the video ad client does not start, and says why.
    CallStatic("MenuScene", "DestroyScene");
    LoadSettings("adStoreIdentifier =\n");
    Build(kAdEdition | kReturn);
    Frames(2);
    EXPECT_FALSE(Has(Calls(), "_vungle"));
    EXPECT_EQ(SceneLog().Count("ServiceSettings: adStoreIdentifier is not set; no video ad client"), 1);
}

TEST_F(MenuControllerTest, TheFirstOptionalObjectPresentTakesTheAdEditionsThirdHiddenPlace)
{
    const struct
    {
        int flags;
        const char* entry;
        const char* active; // AdOptionalObject1, AdOptionalObject2, AdHidden2
    } rows[] = {
        {kOptional1 | kOptional2, "AdOptionalObject1", "off on on"},
        {kOptional2, "AdOptionalObject2", "none off on"},
        {kOptional1, "AdOptionalObject1", "off none on"},
        {0, "AdHidden2", "none none off"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.entry);
        Build(kAdEdition | kReturn | row.flags);
        Frames(1);
        int third = 2;
        EXPECT_EQ(Scene("HiddenEntry", {&third}), row.entry);
        EXPECT_EQ(Scene("Active", "AdOptionalObject1,AdOptionalObject2,AdHidden2"), row.active);
        CallStatic("MenuScene", "DestroyScene");
    }
}

TEST_F(MenuControllerTest, EnteredAgainAndAgainTheMenuKeepsOneHelperAndOneOfEachServiceObject)
{
    Build(kAdEdition);
    Frames(2);
    EXPECT_EQ(Scene("Kept"), "helpers=1 services=1,1,1 found=True");
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        LoadScene();
        // The play scene finds the service object by its name.
        EXPECT_EQ(Scene("Kept"), "helpers=1 services=1,1,1 found=True");
        LoadScene();
        Build(kAdEdition | kReturn);
        Frames(10);
        EXPECT_EQ(Scene("Kept"), "helpers=1 services=1,1,1 found=True");
        EXPECT_EQ(Scene("Snapshot"),
                  "curtain=off:0 intro=0 pieces=2,2,2 a=1.2,20 c=1.2 panel=MainPanel done=False armed=True");
    }
}

TEST_F(MenuControllerTest, AMissingServicePrefabIsOneErrorAndTheOthersAreStillMade)
{
    RemoveResource("adeditionservices2");
    expectedErrors = 1;
    Build(kAdEdition | kReturn);
    Frames(10);
    EXPECT_EQ(SceneLog().Count("MenuController: no prefab AdEditionServices2 in the resources"), 1);
    EXPECT_EQ(Scene("Kept"), "helpers=1 services=1,0,1 found=True");
    EXPECT_EQ(Scene("Snapshot"),
              "curtain=off:0 intro=0 pieces=2,2,2 a=1.2,20 c=1.2 panel=MainPanel done=False armed=True");
}

TEST_F(MenuControllerTest, TheDeviceTestsTakePhoneFirstThenTabletAndADeviceOfNeitherGetsNeither)
{
    const struct
    {
        const char* model;
        const char* deviceClass; // posed when set
        const char* family;
    } rows[] = {
        // The screen of 1024 x 768 is a tablet's.
        {"iPhone", nullptr, "phone"},       {"iPod touch", nullptr, "phone"},   {"iPad", nullptr, "tablet"},
        {"Other", "Phone", "phone"},        {"Other", "TallPhone", "phone"},    {"Other", "RetinaPhone", "phone"},
        {"Other", "Tablet", "tablet"},      {"Other", "RetinaTablet", "tablet"}, {"Other", "OtherPlayerA", "neither"},
        // The phone test comes first: a tablet model of a phone's class is a phone.
        {"iPad", "RetinaPhone", "phone"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.model) + " " + (row.deviceClass ? row.deviceClass : "-"));
        Pose(8, 1024, 768, row.model);
        if (row.deviceClass)
            CallStatic("GameProbe", "PoseClass", {Text(row.deviceClass)});
        EXPECT_EQ(Scene("Family"), row.family);
    }
}

TEST_F(MenuControllerTest, ItWakesAtThirtyFramesAndFullVolumeAndLogsPauseAndResume)
{
    int frameRate = 60;
    float volume = 0.25f;
    CallStatic("MenuScene", "PoseOutput", {&frameRate, &volume});
    Build(kReturn);
    EXPECT_EQ(Scene("FrameRate"), "30");
    EXPECT_EQ(GetAudioManager().GetVolume(), 1.0f);
    Frames(1);
    Calls();
    MonoBoolean paused = true;
    CallStatic("MenuScene", "Pause", {&paused});
    EXPECT_EQ(Calls(), "_flurryLogEvent(Menu Paused,0)");
    paused = false;
    CallStatic("MenuScene", "Pause", {&paused});
    EXPECT_EQ(Calls(), "_flurryLogEvent(Menu Resumed,0)");
}

TEST_F(MenuControllerTest, TheSceneCheckFindsEveryKindOfGapAndNoneInAWholeScene)
{
    Build(kReturn);
    EXPECT_EQ(Scene("Faults"), "");
    CallStatic("MenuScene", "Break");
    EXPECT_EQ(Scene("Faults"), "curtain hiddenItem3 introAnchors<2 menuPieceAnchorsB<4 adEditionHiddenControls<3 "
                               "attractTargets<1");
}
} // namespace
