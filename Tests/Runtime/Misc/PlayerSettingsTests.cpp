/*
 * Checks the player settings object against its serialised form, a 152-byte record that is read
 * and patched at fixed offsets. Several tests take the bytes of a default object, overwrite single
 * fields, load a new object from the result and compare what its getters report, which puts the
 * clamping done for stored data under test. The colour space capability and the pause state are
 * global, so the tests that change them put a value back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Tests/Runtime/Misc/SettingsTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// The initialiser runs during static initialisation, before main, so the class has been handed to
// the test environment before a test asks Object::Produce for it.
[[maybe_unused]] const bool s_PlayerSettingsRegistered = AddObjectModelTestClass(&PlayerSettings::RegisterClass);

// Stream offsets of the record, from the field order and its alignments.
constexpr size_t kDefaultOrientationOffset = 4;
constexpr size_t kAccelerometerFrequencyOffset = 20;
// The company and product names are stored between 24 and 32, each taking only its four-byte
// length in the default record. A longer default name would shift this offset and the ones below
// it.
constexpr size_t kRenderingPathOffset = 48;
constexpr size_t kActiveColorSpaceOffset = 52;
constexpr size_t kActivityIndicatorOffset = 60;
constexpr size_t kAutorotateToPortraitOffset = 72;
// Bools take one byte each within a run, and the run is padded to four bytes: the first covers 72
// to 78 with padding at 79, so the next starts at 80 and this field is its second byte.
constexpr size_t kRunInBackgroundOffset = 81;
constexpr size_t kOverrideIPodMusicOffset = 83;
constexpr size_t kDebugUnloadModeOffset = 148;
constexpr size_t kRecordSize = 152;

// Gives the tests real defaults to patch instead of hand-written bytes. The object is destroyed on
// return, and the caller owns the vector.
std::vector<uint8_t> DefaultRecord()
{
    ScopedObject<PlayerSettings> settings(
        static_cast<PlayerSettings*>(Object::Produce(PlayerSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    return ObjectBytes(*settings);
}

// The device's capability of the selectable colour space, for the scope.
class ScopedColorSpaceSupport
{
public:
    // m_Before is initialised before the body calls Set, so it holds the earlier value. The
    // destructor writes it back even when an ASSERT leaves the test early.
    explicit ScopedColorSpaceSupport(bool supported) : m_Before(GetGraphicsCaps().hasSRGBReadWrite)
    {
        Set(supported);
    }
    ~ScopedColorSpaceSupport() { Set(m_Before); }
    void Set(bool supported) { GetGraphicsCaps().hasSRGBReadWrite = supported; }

private:
    bool m_Before;
};
} // namespace

TEST(PlayerSettingsTest, DefaultRecordLayout)
{
    const std::vector<uint8_t> bytes = DefaultRecord();
    // Fatal, because the reads below index up to the last four bytes of the record.
    ASSERT_EQ(bytes.size(), kRecordSize);
    struct Case
    {
        size_t offset;
        int value;
        const char* field;
    };
    const Case ints[] = {
        {kDefaultOrientationOffset, 0, "defaultScreenOrientation"},
        {8, 2, "targetDevice"},
        {12, 1, "targetPlatform"},
        {kAccelerometerFrequencyOffset, 60, "accelerometerFrequency"},
        {32, 1024, "defaultScreenWidth"},
        {36, 768, "defaultScreenHeight"},
        {40, 960, "defaultScreenWidthWeb"},
        {44, 600, "defaultScreenHeightWeb"},
        {kRenderingPathOffset, 1, "m_RenderingPath"},
        {kActiveColorSpaceOffset, 0, "m_ActiveColorSpace"},
        {kActivityIndicatorOffset, -1, "iosShowActivityIndicatorOnLoading"},
        {64, -1, "androidShowActivityIndicatorOnLoading"},
        {68, 1, "displayResolutionDialog"},
        {92, -1, "wiiHio2Usage"},
        {116, 1000, "wiiLoadingScreenPeriod"},
        {kDebugUnloadModeOffset, 0, "debugUnloadMode"},
    };
    for (const Case& c : ints)
        EXPECT_EQ(PeekStreamValue<int>(bytes, c.offset), c.value) << c.field;

    // The bool runs: autorotation .. 24-bit depth, full screen .. speech, the aspect ratios.
    const std::vector<uint8_t> flags(bytes.begin() + 72, bytes.begin() + 79);
    // The four allowed rotations and useOSAutorotation start on, the two display buffer flags
    // start off.
    EXPECT_EQ(flags, (std::vector<uint8_t>{1, 1, 1, 1, 1, 0, 0}));
    const std::vector<uint8_t> moreFlags(bytes.begin() + 80, bytes.begin() + 90);
    // The two ones are bytes 84 and 85, usePlayerLog and xboxSkinOnGPU.
    EXPECT_EQ(moreFlags, (std::vector<uint8_t>{0, 0, 0, 0, 1, 1, 0, 0, 0, 0}));
    const std::vector<uint8_t> ratios(bytes.begin() + 140, bytes.begin() + 145);
    EXPECT_EQ(ratios, (std::vector<uint8_t>{1, 1, 1, 1, 1}));
    // The colour fills four floats, 100 to 115, which is why the loading screen period is expected
    // at 116.
    EXPECT_EQ(PeekStreamValue<float>(bytes, 100), 1.0f) << "loading screen background red";
}

TEST(PlayerSettingsTest, TypeTreeNamesTheFields)
{
    ScopedObject<PlayerSettings> settings(LoadSettingsFromBytes<PlayerSettings>(DefaultRecord()));
    TypeTree root;
    GenerateTypeTree(*settings, root);
    EXPECT_EQ(root.m_Version, 2);
    // Order counts as much as spelling here, since the fixed offsets at the top follow from this
    // sequence.
    const std::vector<std::string> expected = {
        "AndroidProfiler", "defaultScreenOrientation", "targetDevice", "targetPlatform", "targetResolution",
        "accelerometerFrequency", "companyName", "productName", "defaultScreenWidth", "defaultScreenHeight",
        "defaultScreenWidthWeb", "defaultScreenHeightWeb", "m_RenderingPath", "m_ActiveColorSpace", "m_MTRendering",
        "iosShowActivityIndicatorOnLoading", "androidShowActivityIndicatorOnLoading", "displayResolutionDialog",
        "allowedAutorotateToPortrait", "allowedAutorotateToPortraitUpsideDown", "allowedAutorotateToLandscapeRight",
        "allowedAutorotateToLandscapeLeft", "useOSAutorotation", "use32BitDisplayBuffer", "use24BitDepthBuffer",
        "defaultIsFullScreen", "runInBackground", "captureSingleScreen", "Override IPod Music", "usePlayerLog",
        "xboxSkinOnGPU", "xboxEnableAvatar", "xboxEnableKinect", "xboxEnableKinectAutoTracking", "xboxEnableSpeech",
        "wiiHio2Usage", "wiiLoadingScreenRectPlacement", "wiiLoadingScreenBackground", "wiiLoadingScreenPeriod",
        "wiiLoadingScreenFileName", "wiiLoadingScreenRect", "m_SupportedAspectRatios", "debugUnloadMode",
    };
    EXPECT_EQ(ChildNames(root), expected);
    const TypeTree* ratios = FindTypeTreeChild(root, "m_SupportedAspectRatios");
    ASSERT_NE(ratios, nullptr);
    EXPECT_EQ(ratios->m_Type, "AspectRatios");
    EXPECT_EQ(ChildNames(*ratios), (std::vector<std::string>{"4:3", "5:4", "16:10", "16:9", "Others"}));
    EXPECT_EQ(FindTypeTreeChild(root, "targetDevice")->m_Type, "int");
}

TEST(PlayerSettingsTest, RenderingPathAndColorSpaceAreClampedOnLoad)
{
    struct Case
    {
        int renderingPath;
        int colorSpace;
        int expectedPath;
        int expectedColorSpace;
    };
    // The path is held to 0..2 and the colour space to 0..1, so 7 and 5 load as 2 and 1, and -3
    // and -1 both load as 0. The last two cases are in range and must come through unchanged.
    const Case cases[] = {{7, 5, 2, 1}, {-3, -1, 0, 0}, {0, 1, 0, 1}, {2, 0, 2, 0}};
    // Without support the getter reports 0 whatever is stored, which would hide the clamped colour
    // space.
    ScopedColorSpaceSupport support(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.renderingPath);
        std::vector<uint8_t> bytes = DefaultRecord();
        PokeStreamValue(bytes, kRenderingPathOffset, c.renderingPath);
        PokeStreamValue(bytes, kActiveColorSpaceOffset, c.colorSpace);
        ScopedObject<PlayerSettings> settings(LoadSettingsFromBytes<PlayerSettings>(bytes));
        EXPECT_EQ(settings->GetRenderingPath(), c.expectedPath);
        EXPECT_EQ(settings->GetActiveColorSpace(), c.expectedColorSpace);
    }
}

TEST(PlayerSettingsTest, ColorSpaceNeedsDeviceSupport)
{
    std::vector<uint8_t> bytes = DefaultRecord();
    PokeStreamValue(bytes, kActiveColorSpaceOffset, 1);
    ScopedObject<PlayerSettings> settings(LoadSettingsFromBytes<PlayerSettings>(bytes));
    // Support changes after loading, on one object: the getter consults the capability on each
    // call, and the stored 1 is kept while support is off.
    ScopedColorSpaceSupport support(false);
    EXPECT_EQ(settings->GetActiveColorSpace(), 0);
    support.Set(true);
    EXPECT_EQ(settings->GetActiveColorSpace(), 1);
}

TEST(PlayerSettingsTest, AutoRotationFlagsByOrientationIndex)
{
    for (int cleared = 0; cleared < 4; ++cleared)
    {
        SCOPED_TRACE(cleared);
        std::vector<uint8_t> bytes = DefaultRecord();
        // Orientation n is the byte at 72 + n, so cleared = 2 turns off landscape right alone. The
        // explicit uint8_t keeps the write to one byte; an int would spill over the flags after
        // it.
        PokeStreamValue<uint8_t>(bytes, kAutorotateToPortraitOffset + cleared, 0);
        ScopedObject<PlayerSettings> settings(LoadSettingsFromBytes<PlayerSettings>(bytes));
        for (int orientation = 0; orientation < 4; ++orientation)
            EXPECT_EQ(settings->GetAutoRotationAllowed(orientation), orientation != cleared) << orientation;
    }

    ScopedObject<PlayerSettings> settings(LoadSettingsFromBytes<PlayerSettings>(DefaultRecord()));
    for (int orientation : {4, -1})
    {
        // A new recorder for each index, so the expected count of one message applies to that call
        // alone.
        LogRecorder log;
        EXPECT_FALSE(settings->GetAutoRotationAllowed(orientation));
        ASSERT_EQ(log.Get().size(), 1u);
        EXPECT_EQ(log.Get()[0].text, "orientation out of range");
        EXPECT_EQ(LogTypeFromMode(log.Get()[0].mode), kLogTypeError);
    }
}

TEST(PlayerSettingsTest, StoredValuesSurviveAReadAndWrite)
{
    // The values poked below are ones that loading accepts as they are. A value that gets clamped
    // would be written back changed and break the byte comparison at the end.
    std::vector<uint8_t> bytes = DefaultRecord();
    PokeStreamValue(bytes, kDefaultOrientationOffset, 3);
    PokeStreamValue(bytes, kAccelerometerFrequencyOffset, 30);
    PokeStreamValue(bytes, kRenderingPathOffset, 2);
    PokeStreamValue(bytes, kActivityIndicatorOffset, 1);
    PokeStreamValue<uint8_t>(bytes, kRunInBackgroundOffset, 1);
    PokeStreamValue<uint8_t>(bytes, kOverrideIPodMusicOffset, 1);
    PokeStreamValue(bytes, kDebugUnloadModeOffset, 2);
    PokeStreamValue<uint8_t>(bytes, 140, 0); // 4:3 not supported

    ScopedObject<PlayerSettings> settings(LoadSettingsFromBytes<PlayerSettings>(bytes));
    EXPECT_EQ(settings->GetDefaultScreenOrientation(), 3);
    EXPECT_EQ(settings->GetAccelerometerFrequency(), 30);
    EXPECT_EQ(settings->GetRenderingPath(), 2);
    EXPECT_EQ(settings->GetIOSShowActivityIndicatorOnLoading(), 1);
    EXPECT_TRUE(settings->GetRunInBackground());
    EXPECT_TRUE(settings->GetOverrideIPodMusic());
    EXPECT_EQ(settings->GetDebugUnloadMode(), 2);
    // Also covers what no getter above reads, such as the 4:3 flag at 140.
    EXPECT_EQ(ObjectBytes(*settings), bytes);
}

TEST(PlayerSettingsTest, RunInBackgroundResumesAPausedPlayerOnlyWhenTurnedOn)
{
    ScopedObject<PlayerSettings> settings(LoadSettingsFromBytes<PlayerSettings>(DefaultRecord()));
    // The pause state changes only once the engine has its build settings.
    ScopedObject<BuildSettings> build(
        static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    SetGlobalManager(kBuildSettings, build.Get());
    ForcePlayerPauseState(kPlayerPaused);
    // The default record has the flag off, so this goes from off to off and must not resume. The
    // calls after it go off to on, on to on, and on to off.
    settings->SetRunInBackground(false);
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused) << "unchanged";
    settings->SetRunInBackground(true);
    EXPECT_TRUE(settings->GetRunInBackground());
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    // The previous step left the player running, and the on-to-on call needs a paused player to
    // show that it does nothing.
    ForcePlayerPauseState(kPlayerPaused);
    settings->SetRunInBackground(true);
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused) << "unchanged";
    settings->SetRunInBackground(false);
    EXPECT_FALSE(settings->GetRunInBackground());
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    // The pause state outlives this test, so the player is left running for the ones that follow.
    ForcePlayerPauseState(kPlayerRunning);
}
