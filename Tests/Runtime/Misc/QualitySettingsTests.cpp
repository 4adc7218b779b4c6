/*
 * Checks how quality levels are loaded, clamped, selected and applied. Tests build a
 * QualitySettingsRecord, serialise it and load a QualitySettings object from the bytes, which lets
 * them store values that loading has to correct. Loading also applies the current level, and the
 * recording services and screen manager write what they receive into the shared s_Applied. The
 * fixture resets that state and installs the recorders before each test, so it has to be in place
 * before a settings object is loaded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/PreferencesStore.h"
#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "Runtime/Camera/NullRenderingService.h"
#include "Runtime/Graphics/NullTextureService.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Tests/Runtime/Misc/SettingsTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
[[maybe_unused]] const bool s_QualitySettingsRegistered = AddObjectModelTestClass(&QualitySettings::RegisterClass);

// Stands in for the settings object on the writing side, with its fields open to the tests. Its
// stream must match that of QualitySettings field for field, which the read and write test
// confirms by comparing bytes.
struct QualitySettingsRecord
{
    ORVEX_DECLARE_SERIALIZE(QualitySettingsRecord)
    int currentQuality = 0;
    std::vector<QualitySetting> levels;
    int strippedMaximumLODLevel = 0;
};

template <class TransferFunction>
void QualitySettingsRecord::Transfer(TransferFunction& transfer)
{
    // The order of these three calls is the stream order, so moving one would make the loaded
    // object read the wrong bytes.
    transfer.Transfer(currentQuality, "m_CurrentQuality");
    transfer.Transfer(levels, "m_QualitySettings");
    transfer.Transfer(strippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

// The index is stored as given, without a range check, so that tests can pass -3 or 40 and watch
// loading correct it.
QualitySettingsRecord SixDefaultLevels(int currentQuality)
{
    QualitySettingsRecord record;
    record.currentQuality = currentQuality;
    for (int level = 0; level < kDefaultQualityLevelCount; ++level)
        record.levels.push_back(GetDefaultQualitySetting(level));
    return record;
}

// Takes the record by value, so a test can go on changing its own copy and load it a second time.
// The caller owns the returned object and wraps it in a ScopedObject.
QualitySettings* LoadQualitySettings(QualitySettingsRecord record)
{
    return LoadSettingsFromBytes<QualitySettings>(WriteField(record));
}

// Compares field by field so that a failure names the field, while the trace adds the level.
// Floats are compared exactly, because they are stored and read back without arithmetic.
void ExpectSameLevel(const QualitySetting& actual, const QualitySetting& expected)
{
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.pixelLightCount, expected.pixelLightCount);
    EXPECT_EQ(actual.shadows, expected.shadows);
    EXPECT_EQ(actual.shadowResolution, expected.shadowResolution);
    EXPECT_EQ(actual.shadowProjection, expected.shadowProjection);
    EXPECT_EQ(actual.shadowCascades, expected.shadowCascades);
    EXPECT_EQ(actual.shadowDistance, expected.shadowDistance);
    EXPECT_EQ(actual.blendWeights, expected.blendWeights);
    EXPECT_EQ(actual.textureQuality, expected.textureQuality);
    EXPECT_EQ(actual.anisotropicTextures, expected.anisotropicTextures);
    EXPECT_EQ(actual.antiAliasing, expected.antiAliasing);
    EXPECT_EQ(actual.vSyncCount, expected.vSyncCount);
    EXPECT_EQ(actual.softParticles, expected.softParticles);
    EXPECT_EQ(actual.softVegetation, expected.softVegetation);
    EXPECT_EQ(actual.lodBias, expected.lodBias);
    EXPECT_EQ(actual.maximumLODLevel, expected.maximumLODLevel);
}

// What the current level pushed into its owners.
struct AppliedValues
{
    // The -1 values lie outside what a loaded level can hold, so they show that a setter was never
    // called, which 0 could not.
    int anisotropicTextures = -1;
    int textureQuality = -1;
    bool reloadTextures = false;
    float lodBias = -1.0f;
    int maximumLODLevel = -1;
    int surfaceRebuilds = 0;
};
// Shared by the three recorders below and reset in SetUp, because it would otherwise carry values
// from one test to the next.
AppliedValues s_Applied;

// The owners of a level's values, each recording what it was given.
class RecordingTextures : public NullTextureService
{
public:
    void SetAnisotropicFiltering(int value) override { s_Applied.anisotropicTextures = value; }
    void SetMasterTextureLimit(int value, bool reload) override
    {
        s_Applied.textureQuality = value;
        s_Applied.reloadTextures = reload;
    }
};

class RecordingRendering : public NullRenderingService
{
public:
    void SetLODBias(float value) override { s_Applied.lodBias = value; }
    void SetMaximumLODLevel(int value) override { s_Applied.maximumLODLevel = value; }
};

// Every change of resolution rebuilds the display surface.
class RecordingScreen : public ScreenManager
{
public:
    // Counts the request and reports success without touching a display; the requested size and
    // mode are ignored.
    bool SetResolutionImmediate(int, int, bool, int) override
    {
        ++s_Applied.surfaceRebuilds;
        return true;
    }
};

} // namespace

// Every test reads the saved quality preference from a folder of its own.
class QualitySettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before a settings object is loaded, since loading reads the saved preference
        // and would otherwise look in another folder.
        Platform::SetPreferencesFolder(m_Folder.Path());
        s_Applied = AppliedValues();
        // Ownership of the recorder passes to the screen manager slot, and TearDown releases it
        // there.
        InitScreenManager(std::make_unique<RecordingScreen>());
    }
    // Runs before the fixture's members are destroyed, so the preferences are moved off the
    // scratch folder while m_Folder still exists.
    void TearDown() override
    {
        ReleaseScreenManager();
        Platform::SetPreferencesFolder("");
    }

    ScratchFolder m_Folder;
    RecordingTextures m_Textures;
    RecordingRendering m_Rendering;
    // Members are destroyed in reverse order, so both installations end before the recorders they
    // refer to. The optional lets a test uninstall a service halfway through with reset(), and
    // std::in_place builds the scope directly inside it, with no copy or move.
    std::optional<ScopedService<TextureService>> m_InstalledTextures{std::in_place, m_Textures};
    std::optional<ScopedService<RenderingService>> m_InstalledRendering{std::in_place, m_Rendering};
};

// The rows are filled in by position, in the order of the struct's members. There vsync comes
// before the two soft flags, while the serialised order puts it after them, so the two sequences
// must not be mixed up.
TEST_F(QualitySettingsTest, DefaultLevels)
{
    // name, pixel lights, shadows, resolution, projection, cascades, distance, blend weights,
    // texture quality, anisotropic, anti-aliasing, vsync, soft particles, soft vegetation, LOD bias, max LOD
    const QualitySetting expected[] = {
        {"Fastest", 0, 0, 0, 1, 1, 15.0f, 1, 1, 0, 0, 0, false, false, 0.3f, 0},
        {"Fast", 0, 0, 0, 1, 1, 20.0f, 2, 0, 0, 0, 0, false, false, 0.4f, 0},
        {"Simple", 1, 1, 0, 1, 1, 20.0f, 2, 0, 1, 0, 0, false, false, 0.7f, 0},
        {"Good", 2, 2, 1, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, 1.0f, 0},
        {"Beautiful", 3, 2, 2, 1, 2, 70.0f, 4, 0, 2, 2, 1, true, true, 1.5f, 0},
        {"Fantastic", 4, 2, 2, 1, 4, 150.0f, 4, 0, 2, 2, 1, true, true, 2.0f, 0},
    };
    ScopedObject<QualitySettings> settings(CreateObject<QualitySettings>(kAfterLoadCreatedInCode, kMemBaseObject));
    // Fatal, because the loop below indexes the loaded list by the expected count.
    ASSERT_EQ(settings->GetQualityLevels().size(), std::size(expected));
    for (size_t level = 0; level < std::size(expected); ++level)
        ExpectSameLevel(settings->GetQualityLevels()[level], expected[level]);
    EXPECT_EQ(settings->GetCurrentIndex(), 3);
    EXPECT_EQ(settings->GetCurrent().name, "Good");
}

TEST_F(QualitySettingsTest, LevelValuesAreClampedOnLoad)
{
    struct IntCase
    {
        // A pointer to member lets one loop write and read a different field in each case.
        int QualitySetting::*field;
        const char* what;
        int stored;
        int loaded;
    };
    // Three fields accept only certain steps and round down to the nearest: anti-aliasing to 0, 2,
    // 4 or 8, so 6 becomes 4, and cascades and blend weights to 1, 2 or 4, so 3 becomes 2. Values
    // below the first step rise to it, as cascades 0 becomes 1. The others are clamped to a range,
    // though the pixel light count shows only a lower bound, with 40 kept.
    const IntCase intCases[] = {
        {&QualitySetting::antiAliasing, "antiAliasing", 3, 2},    {&QualitySetting::antiAliasing, "antiAliasing", 6, 4},
        {&QualitySetting::antiAliasing, "antiAliasing", 100, 8},  {&QualitySetting::antiAliasing, "antiAliasing", 1, 0},
        {&QualitySetting::antiAliasing, "antiAliasing", -4, 0},   {&QualitySetting::antiAliasing, "antiAliasing", 4, 4},
        {&QualitySetting::shadowCascades, "shadowCascades", 3, 2}, {&QualitySetting::shadowCascades, "shadowCascades", 0, 1},
        {&QualitySetting::shadowCascades, "shadowCascades", 9, 4}, {&QualitySetting::shadowCascades, "shadowCascades", 4, 4},
        {&QualitySetting::blendWeights, "blendWeights", 3, 2},    {&QualitySetting::blendWeights, "blendWeights", -1, 1},
        {&QualitySetting::blendWeights, "blendWeights", 5, 4},    {&QualitySetting::blendWeights, "blendWeights", 2, 2},
        {&QualitySetting::pixelLightCount, "pixelLightCount", -3, 0},
        {&QualitySetting::pixelLightCount, "pixelLightCount", 40, 40},
        {&QualitySetting::shadows, "shadows", 5, 2},              {&QualitySetting::shadows, "shadows", -1, 0},
        {&QualitySetting::shadowResolution, "shadowResolution", 7, 3},
        {&QualitySetting::shadowProjection, "shadowProjection", 2, 1},
        {&QualitySetting::textureQuality, "textureQuality", 9, 3},
        {&QualitySetting::anisotropicTextures, "anisotropicTextures", -1, 0},
        {&QualitySetting::vSyncCount, "vSyncCount", 3, 2},        {&QualitySetting::vSyncCount, "vSyncCount", -2, 0},
        {&QualitySetting::maximumLODLevel, "maximumLODLevel", 8, 7},
        {&QualitySetting::maximumLODLevel, "maximumLODLevel", -1, 0},
    };
    for (const IntCase& c : intCases)
    {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.stored));
        // A fresh record for each case, so just one field differs from the defaults.
        QualitySettingsRecord record = SixDefaultLevels(0);
        // Member access binds tighter than .*, so this reads as (record.levels[0]).*(c.field).
        record.levels[0].*c.field = c.stored;
        ScopedObject<QualitySettings> settings(LoadQualitySettings(record));
        EXPECT_EQ(settings->GetQualityLevels()[0].*c.field, c.loaded);
    }

    struct FloatCase
    {
        float QualitySetting::*field;
        const char* what;
        float stored;
        float loaded;
    };
    // Both fields stop at 0 from below, and 0 itself is a valid LOD bias. Positive fractions pass
    // unchanged, so nothing is rounded.
    const FloatCase floatCases[] = {
        {&QualitySetting::shadowDistance, "shadowDistance", -1.0f, 0.0f},
        {&QualitySetting::shadowDistance, "shadowDistance", 12.5f, 12.5f},
        {&QualitySetting::lodBias, "lodBias", 0.0f, 0.0f},
        {&QualitySetting::lodBias, "lodBias", -2.0f, 0.0f},
        {&QualitySetting::lodBias, "lodBias", 0.25f, 0.25f},
    };
    for (const FloatCase& c : floatCases)
    {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.stored));
        QualitySettingsRecord record = SixDefaultLevels(0);
        record.levels[0].*c.field = c.stored;
        ScopedObject<QualitySettings> settings(LoadQualitySettings(record));
        EXPECT_EQ(settings->GetQualityLevels()[0].*c.field, c.loaded);
    }
}

// Loading never leaves the list empty, so GetCurrent has a level to return. The stored index 4 is
// then clamped to 0, the only entry. kDefaultQualityLevel indexes the default table, where "Good"
// is entry 3, and not the loaded list.
TEST_F(QualitySettingsTest, AnEmptyLevelListLoadsAsTheGoodLevel)
{
    QualitySettingsRecord record;
    record.currentQuality = 4;
    ScopedObject<QualitySettings> settings(LoadQualitySettings(record));
    ASSERT_EQ(settings->GetQualityLevels().size(), 1u);
    EXPECT_EQ(settings->GetCurrentIndex(), 0);
    ExpectSameLevel(settings->GetCurrent(), GetDefaultQualitySetting(kDefaultQualityLevel));
}

TEST_F(QualitySettingsTest, CurrentIndexIsClampedToTheList)
{
    // With six levels, 6 is the first index past the end; it and 40 both become 5, and -3 becomes
    // 0. No preference is saved here, as one would take the place of the stored index.
    for (int stored : {-3, 6, 40})
    {
        ScopedObject<QualitySettings> settings(LoadQualitySettings(SixDefaultLevels(stored)));
        EXPECT_EQ(settings->GetCurrentIndex(), stored < 0 ? 0 : 5) << stored;
    }
}

TEST_F(QualitySettingsTest, SavedPreferenceOverridesTheLevel)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*save)();
        int current;
    };
    // The record always stores level 2, so a result of 2 means the preference was not used. An
    // integer preference is clamped like a stored index, 9 to 5 and -2 to 0, while a float or a
    // string under the same key is not converted.
    const Case cases[] = {
        {"no preference", [] {}, 2},
        {"9", [] { PlayerPrefs::SetInt("OrvexGraphicsQuality", 9); }, 5},
        {"-2", [] { PlayerPrefs::SetInt("OrvexGraphicsQuality", -2); }, 0},
        {"4", [] { PlayerPrefs::SetInt("OrvexGraphicsQuality", 4); }, 4},
        {"a float", [] { PlayerPrefs::SetFloat("OrvexGraphicsQuality", 4.0f); }, 2},
        {"a string", [] { PlayerPrefs::SetString("OrvexGraphicsQuality", "4"); }, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears the key left by the previous case; the new one must then be saved before loading,
        // which is when it is read.
        PlayerPrefs::DeleteAll();
        c.save();
        ScopedObject<QualitySettings> settings(LoadQualitySettings(SixDefaultLevels(2)));
        EXPECT_EQ(settings->GetCurrentIndex(), c.current);
        // The level applied is the one chosen by the preference, not the stored one: for 9 that is
        // "Fantastic" with 2, where the stored "Simple" has 1.
        EXPECT_EQ(s_Applied.anisotropicTextures, settings->GetCurrent().anisotropicTextures) << "applied after load";
    }
    PlayerPrefs::DeleteAll();
    ScopedObject<QualitySettings> settings(LoadQualitySettings(SixDefaultLevels(2)));
    EXPECT_FALSE(PlayerPrefs::HasKey("OrvexGraphicsQuality")) << "loading only reads the preference";
}

TEST_F(QualitySettingsTest, ApplyPushesTheLevelIntoItsOwners)
{
    QualitySettingsRecord record = SixDefaultLevels(4);
    // These values differ from the defaults of "Beautiful", 0 and 1.5, so a match shows that the
    // loaded record was applied.
    record.levels[4].textureQuality = 2;
    record.levels[4].lodBias = 1.25f;
    record.strippedMaximumLODLevel = 2;
    ScopedObject<QualitySettings> settings(LoadQualitySettings(record));
    EXPECT_EQ(s_Applied.anisotropicTextures, 2);
    EXPECT_EQ(s_Applied.textureQuality, 2);
    EXPECT_TRUE(s_Applied.reloadTextures);
    EXPECT_EQ(s_Applied.lodBias, 1.25f);
    // The larger of the two limits wins: the level asks for 0 and the build was stripped to 2, so
    // 2 is pushed. Below, a level asking for 5 stays at 5.
    EXPECT_EQ(s_Applied.maximumLODLevel, 2) << "a stripped build cannot show finer levels";

    record.levels[4].maximumLODLevel = 5;
    ScopedObject<QualitySettings> coarser(LoadQualitySettings(record));
    EXPECT_EQ(s_Applied.maximumLODLevel, 5);
    EXPECT_EQ(s_Applied.surfaceRebuilds, 0) << "loading applies no expensive changes";

    // Without a LOD group manager or textures nothing is pushed, and nothing breaks.
    m_InstalledTextures.reset();
    m_InstalledRendering.reset();
    s_Applied = AppliedValues();
    coarser->ApplySettings(0, true);
    EXPECT_EQ(s_Applied.maximumLODLevel, -1);
}

TEST_F(QualitySettingsTest, ExpensiveChangesRebuildTheSurfaceOnlyWhenAntiAliasingOrVSyncDiffer)
{
    QualitySettingsRecord record = SixDefaultLevels(3);
    // Makes level 2 share vsync 1 and anti-aliasing 0 with the current level 3, so that applying
    // with 2 as the previous level needs no rebuild.
    record.levels[2].vSyncCount = 1; // "Simple" then differs from "Good" only in other values
    record.levels[2].antiAliasing = 0;
    ScopedObject<QualitySettings> settings(LoadQualitySettings(record));
    // The expected rebuilds are worked out against level 3 as the current one, so another index
    // would make the table meaningless.
    ASSERT_EQ(settings->GetCurrentIndex(), 3);

    struct Case
    {
        int previous;
        bool expensive;
        int rebuilds;
    };
    const Case cases[] = {
        {3, true, 0},  // the same level again
        {2, true, 0},  // same anti-aliasing and vsync
        {4, true, 1},  // "Beautiful" has anti-aliasing 2
        {1, true, 1},  // "Fast" has vsync 0
        {4, false, 0}, // cheap application only
        {-1, true, 0}, // no previous level
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.previous);
        s_Applied.surfaceRebuilds = 0;
        // The first argument is the level to compare with, not the one to switch to; the current
        // index stays 3 throughout. From 4, anti-aliasing goes from 2 to 0 and the surface is
        // rebuilt once, provided expensive changes are allowed.
        settings->ApplySettings(c.previous, c.expensive);
        EXPECT_EQ(s_Applied.surfaceRebuilds, c.rebuilds);
    }
}

TEST_F(QualitySettingsTest, RecordSurvivesAReadAndWrite)
{
    // The changes below are within range, so loading keeps them and the object must write back
    // identical bytes.
    QualitySettingsRecord record = SixDefaultLevels(1);
    record.levels[5].name = "Custom";
    record.levels[5].maximumLODLevel = 3;
    record.levels[0].softVegetation = true;
    record.strippedMaximumLODLevel = 1;
    const std::vector<uint8_t> bytes = WriteField(record);
    ScopedObject<QualitySettings> settings(LoadSettingsFromBytes<QualitySettings>(bytes));
    ASSERT_EQ(settings->GetQualityLevels().size(), 6u);
    ExpectSameLevel(settings->GetQualityLevels()[5], record.levels[5]);
    EXPECT_EQ(settings->GetStrippedMaximumLODLevel(), 1);
    EXPECT_EQ(ObjectBytes(*settings), bytes);

    // One level's stream: the name, ten numbers, the two flags padded, three numbers.
    QualitySettingsRecord single;
    single.levels = {GetDefaultQualitySetting(0)}; // "Fastest": 7 characters, padded to 8
    // In order: the current index, the level count, one level of 4 + 8 + 40 + 4 + 12 = 68 bytes,
    // and the stripped LOD level, which makes 80 in total.
    EXPECT_EQ(WriteField(single).size(), 4u + 4u + (4u + 8u + 10u * 4u + 4u + 3u * 4u) + 4u);
}

TEST_F(QualitySettingsTest, TypeTreeNamesAndFlags)
{
    ScopedObject<QualitySettings> settings(CreateObject<QualitySettings>(kAfterLoadCreatedInCode, kMemBaseObject));
    TypeTree root;
    GenerateTypeTree(*settings, root);
    EXPECT_EQ(root.m_Version, 5);
    EXPECT_EQ(ChildNames(root),
              (std::vector<std::string>{"m_CurrentQuality", "m_QualitySettings", "m_StrippedMaximumLODLevel"}));
    EXPECT_EQ(FindTypeTreeChild(root, "m_CurrentQuality")->m_MetaFlag, 0x800);
    EXPECT_EQ(FindTypeTreeChild(root, "m_StrippedMaximumLODLevel")->m_MetaFlag, 0);

    // The dotted path goes through the array node to its element, whose children describe one
    // level.
    const TypeTree* level = FindTypeTreeChild(root, "m_QualitySettings.Array.data");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_Type, "QualitySetting");
    const std::vector<std::string> expected = {
        "name",         "pixelLightCount", "shadows",       "shadowResolution",    "shadowProjection",
        "shadowCascades", "shadowDistance", "blendWeights", "textureQuality",      "anisotropicTextures",
        "antiAliasing", "softParticles",   "softVegetation", "vSyncCount",         "lodBias",
        "maximumLODLevel",
    };
    EXPECT_EQ(ChildNames(*level), expected);
    // The mask keeps the low twelve bits, so higher flag bits are left out of the comparison. In
    // those bits softVegetation differs from its siblings by one extra bit, 0x801 against 0x800.
    for (const TypeTree& field : level->m_Children)
        EXPECT_EQ(field.m_MetaFlag & 0xfff, field.m_Name == "softVegetation" ? 0x801 : 0x800) << field.m_Name;
}
