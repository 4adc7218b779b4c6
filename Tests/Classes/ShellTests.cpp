// The shell on the started player with its GL surface: what a present shows,
// how turning the interface rebuilds the surface, and the shell's tables
// (frame timer intervals, clamped rates, system version flags, orientation
// numbers, splash image names).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Classes/AppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/iPhone_GlesSupport.h"
#include "Classes/iPhone_View.h"
#include "Platform/DeviceConfiguration.h"
#include "Platform/Plugins/PluginEntries.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/Classes/PlayerTestEnvironment.h"
#include "Tests/Support/EGLTestContext.h"
#include "math/Color.h"

namespace
{
// Poses as another phone for the scope of a test.
class ScopedDeviceConfiguration
{
public:
    // Holds a full copy of the configuration, so a test can pose as several phones in turn and
    // still return to the one it started with.
    ScopedDeviceConfiguration() : m_Saved(Platform::GetDeviceConfiguration()) {}
    ~ScopedDeviceConfiguration()
    {
        // The configuration must go back first, because the version flags are computed from
        // whatever configuration is current. In the other order the flags would keep describing
        // the last phone posed as.
        Platform::SetDeviceConfiguration(m_Saved);
        RecordOSVersionFlags();
    }
    void Set(const Platform::DeviceConfiguration& configuration) { Platform::SetDeviceConfiguration(configuration); }
    // Rows build on this copy rather than on the current configuration, so a field changed for one
    // row does not carry over into the next.
    const Platform::DeviceConfiguration& Saved() const { return m_Saved; }

private:
    Platform::DeviceConfiguration m_Saved;
};

// Gives the player its target frame rate back.
class ScopedTargetFrameRate
{
public:
    ScopedTargetFrameRate() : m_Saved(GetTargetFrameRate()) {}
    // Runs on an early return from a failed ASSERT as well, so the rate set by the last row does
    // not reach later tests.
    ~ScopedTargetFrameRate() { SetTargetFrameRate(m_Saved); }

private:
    int m_Saved;
};

// The hook reads locals of the test: it must go when they do, even when an
// assertion ends the test early.
class ScopedPresentHook
{
public:
    explicit ScopedPresentHook(PresentHook hook) { SetPresentHook(std::move(hook)); }
    // Clears the hook instead of putting an earlier one back, so two of these cannot nest: the end
    // of the inner one would leave the outer one without its hook.
    ~ScopedPresentHook() { SetPresentHook(nullptr); }
};

// The pixel at (x, y) of the framebuffer bound, as RGBA bytes.
uint32_t ReadPixelAt(int x, int y)
{
    // Starts at zero, so a read that writes nothing yields 0, which matches none of the colours
    // the tests expect.
    uint8_t rgba[4] = {};
    GetGL().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Red lands in the highest byte and alpha in the lowest: the bytes 255, 0, 255, 255 become
    // 0xFF00FFFF. The casts come before the shifts because a byte promoted to int would overflow
    // into the sign bit when shifted by 24.
    return uint32_t(rgba[0]) << 24 | uint32_t(rgba[1]) << 16 | uint32_t(rgba[2]) << 8 | rgba[3];
}

TEST(ShellSurfaceTest, APresentedFrameReadsBackAsItWasCleared)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    ASSERT_NE(GetShellGLContext(), nullptr);
    // Corners and centre of each presented frame; the colours are exact in
    // the surface's 16-bit format.
    std::vector<std::vector<uint32_t>> presented;
    // The hook writes into the vector by reference. It is declared after the vector and so
    // destroyed before it, which means no present can reach a dead vector.
    const ScopedPresentHook hook([&presented](const GLSurfaceState& surface) {
        // The last readable column is the width minus one. The surface keeps its sides as floats,
        // hence the casts.
        const int right = static_cast<int>(surface.width) - 1;
        const int top = static_cast<int>(surface.height) - 1;
        presented.push_back({ReadPixelAt(0, 0), ReadPixelAt(right, 0), ReadPixelAt(0, top), ReadPixelAt(right, top),
                             ReadPixelAt(right / 2, top / 2)});
    });
    // The middle frame is suppressed and has its own colour, so if it were shown by mistake it
    // could not pass for either neighbour.
    const struct
    {
        ColorRGBAf clear;
        uint32_t rgba;
        bool suppressed;
    } kFrames[] = {
        {ColorRGBAf(1.0f, 0.0f, 1.0f, 1.0f), 0xFF00FFFF, false},
        {ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 0x0000FFFF, true},
        {ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 0x00FF00FF, false},
    };
    for (const auto& frame : kFrames)
    {
        SCOPED_TRACE(testing::Message() << std::hex << frame.rgba);
        // The count is taken before each frame, since the vector keeps growing over the whole
        // loop.
        const size_t before = presented.size();
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.Clear(kGfxClearAll, frame.clear, 1.0f, 0);
        device.EndFrame();
        // The flag is raised only around the present and lowered again before any assertion, so a
        // failing ASSERT cannot leave presents switched off for later tests.
        SetRedrawWithoutPresent(frame.suppressed);
        device.PresentFrame();
        SetRedrawWithoutPresent(false);
        if (frame.suppressed)
        {
            // For a suppressed frame the last entry still belongs to the frame before it, so its
            // pixels are not compared and the loop moves on.
            EXPECT_EQ(presented.size(), before) << "a frame drawn without present is not shown";
            continue;
        }
        // Must be an ASSERT: back() on an empty vector is undefined, which is what the first frame
        // would meet if the hook had not run.
        ASSERT_EQ(presented.size(), before + 1);
        for (uint32_t pixel : presented.back())
            EXPECT_EQ(pixel, frame.rgba);
    }
}

// Another context made current straight through EGL (a test's own), and
// then none: each present still reads back the shell's frame, because the
// present makes the shell's context current again.
TEST(ShellSurfaceTest, APresentAfterAnotherContextWasCurrentShowsTheShellsFrame)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    ASSERT_NE(GetShellGLContext(), nullptr);
    std::vector<uint32_t> presented;
    const ScopedPresentHook hook([&presented](const GLSurfaceState& surface) {
        presented.push_back(
            ReadPixelAt(static_cast<int>(surface.width) / 2, static_cast<int>(surface.height) / 2));
    });
    GfxDevice& device = GetGfxDevice();
    // The frame is drawn before the other context exists, so both presents below have the same
    // finished picture to show.
    device.BeginFrame();
    device.Clear(kGfxClearAll, ColorRGBAf(1.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    device.EndFrame();
    {
        // The inner scope decides which case each present meets: the first runs while this context
        // is alive, the second after its destructor has run.
        const EGLTestContext other(1);
        ASSERT_TRUE(other.IsValid());
        device.PresentFrame();
    }
    device.PresentFrame();
    // Comparing whole vectors checks the number of presents along with the colours; a present that
    // never reached the hook would leave one entry.
    EXPECT_EQ(presented, (std::vector<uint32_t>{0xFF00FFFF, 0xFF00FFFF}));
}

// A turn between portrait and landscape rebuilds the surface with the sides
// swapped, draws two frames without showing them and then shows one; a turn
// within portrait or within landscape keeps the surface.
TEST(ShellSurfaceTest, OnlyTurnsBetweenPortraitAndLandscapeRebuildTheSurface)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    ASSERT_NE(screen, nullptr);
    ShellViewState& views = GetShellViews();
    // The table of turns only holds when the test starts in portrait, because whether a turn
    // rebuilds depends on the orientation it leaves.
    ASSERT_EQ(views.currentOrientation, 1);
    const int requestedBefore = screen->GetRequestedOrientation();
    const float portraitWidth = GetMainSurface().width;
    const float portraitHeight = GetMainSurface().height;
    // The sides must differ, or a surface whose sides were swapped could not be told from one left
    // alone.
    ASSERT_LT(portraitWidth, portraitHeight);

    std::vector<std::pair<float, float>> presentedSizes;
    const ScopedPresentHook hook([&presentedSizes](const GLSurfaceState& surface) {
        presentedSizes.emplace_back(surface.width, surface.height);
    });
    // The rows form a chain, each starting where the last one ended: 1 to 3 crosses into
    // landscape, 3 to 4 stays there, 4 to 2 crosses back and 2 to 1 stays in portrait. Reordering
    // them changes which ones rebuild.
    const struct
    {
        int to;
        bool rebuilds;
    } kTurns[] = {{3, true}, {4, false}, {2, true}, {1, false}};
    for (const auto& turn : kTurns)
    {
        SCOPED_TRACE(turn.to);
        // The counter runs on across turns, so the test compares the difference made by this turn:
        // 2 for a rebuild and 0 otherwise.
        const int redraws = views.unpresentedRedraws;
        // Emptied for each turn, so the sizes checked below come from this turn alone.
        presentedSizes.clear();
        screen->RequestOrientation(turn.to);
        // No frame loop runs between this call and the checks, so the rebuild, the two hidden
        // redraws and the one present must all be finished when it returns.
        CheckOrientation();

        EXPECT_EQ(views.currentOrientation, turn.to);
        EXPECT_EQ(views.unpresentedRedraws - redraws, turn.rebuilds ? 2 : 0);
        // Stops the test on a wrong count, because the last check of the loop reads the first
        // element.
        ASSERT_EQ(presentedSizes.size(), turn.rebuilds ? 1u : 0u);
        // Orientations 3 and 4 are the landscape ones. For 3 the expected width is the portrait
        // height and the expected height is the portrait width.
        const bool landscape = turn.to >= 3;
        const float width = landscape ? portraitHeight : portraitWidth;
        const float height = landscape ? portraitWidth : portraitHeight;
        EXPECT_EQ(GetMainSurface().width, width);
        EXPECT_EQ(GetMainSurface().height, height);
        // The screen manager reports whole pixels and the surface floats. Both must change
        // together, or scripts and renderer would disagree about the size.
        EXPECT_EQ(screen->GetWidth(), static_cast<int>(width));
        EXPECT_EQ(screen->GetHeight(), static_cast<int>(height));
        if (turn.rebuilds)
            EXPECT_EQ(presentedSizes[0], std::make_pair(width, height)) << "the frame shown has the new size";
    }
    // The last row has already turned the interface back to 1, so only the request itself remains
    // to be restored.
    screen->RequestOrientation(requestedBefore);
}

// At start-up the interval is 60 over the clamped target rate; set while
// running, a rate below 1 means every refresh.
TEST(ShellTableTest, DisplayLinkFrameIntervals)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    ScopedTargetFrameRate restore;
    // The division drops the remainder: 25 gives 60 / 25 = 2 and 7 gives 60 / 7 = 8. A rate of 100
    // while running would divide to 0, yet the interval stays at 1.
    const struct
    {
        int targetFrameRate;
        bool atStartUp;
        int interval;
    } kRows[] = {
        {-1, true, 2}, {0, true, 2}, {100, true, 1}, {60, true, 1}, {45, true, 1}, {25, true, 2}, {1, true, 60},
        {20, false, 3}, {0, false, 1}, {-1, false, 1}, {1, false, 60}, {45, false, 1}, {100, false, 1}, {7, false, 8},
    };
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(testing::Message() << row.targetFrameRate << (row.atStartUp ? " at start-up" : " while running"));
        // The two paths take their rate from different places: start-up reads the stored target
        // and clamps it, the other is handed the rate. That is why 0 gives 2 at start-up, from a
        // clamped rate of 30, but 1 while running.
        if (row.atStartUp)
        {
            SetTargetFrameRate(row.targetFrameRate);
            EXPECT_EQ(InitialDisplayLinkFrameInterval(), row.interval);
        }
        else
        {
            EXPECT_EQ(DisplayLinkFrameInterval(row.targetFrameRate), row.interval);
        }
    }
}

TEST(ShellTableTest, ClampedTargetFrameRates)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    ScopedTargetFrameRate restore;
    // Rates below 1 become 30, not 1, and rates above 60 become 60; 1 to 60 pass unchanged. The
    // rows 0 and 1, and 60 and 61, sit on either side of the two limits.
    const struct
    {
        int target;
        int clamped;
    } kRows[] = {{-1, 30}, {0, 30}, {-500, 30}, {1, 1}, {45, 45}, {60, 60}, {61, 60}, {120, 60}};
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(row.target);
        SetTargetFrameRate(row.target);
        EXPECT_EQ(GetClampedTargetFrameRate(), row.clamped);
    }
}

// The system version compares numerically, component by component.
TEST(ShellTableTest, OSVersionFlags)
{
    ScopedDeviceConfiguration device;
    // "10.2" is the row a plain text comparison would fail, since "1" sorts before "3". "6" shows
    // that an absent minor number counts as 0, and "3.1.3" that a third component does not spoil
    // the match.
    const struct
    {
        const char* version;
        bool atLeast3_0, atLeast3_1, atLeast5_0, atLeast6_0;
    } kRows[] = {
        {"2.2.1", false, false, false, false}, {"3.0", true, false, false, false}, {"3.1", true, true, false, false},
        {"3.1.3", true, true, false, false},   {"4.3", true, true, false, false},  {"5.0", true, true, true, false},
        {"5.1", true, true, true, false},      {"6.0", true, true, true, true},    {"6", true, true, true, true},
        {"10.2", true, true, true, true},
    };
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(row.version);
        Platform::DeviceConfiguration configuration = device.Saved();
        configuration.systemVersion = row.version;
        device.Set(configuration);
        // The flags are a stored record, not worked out on reading, so they have to be recorded
        // again after each change of version.
        RecordOSVersionFlags();
        const ShellFlags& flags = GetShellFlags();
        EXPECT_EQ(flags.osVersionAtLeast3_0, row.atLeast3_0);
        EXPECT_EQ(flags.osVersionAtLeast3_1, row.atLeast3_1);
        EXPECT_EQ(flags.osVersionAtLeast5_0, row.atLeast5_0);
        EXPECT_EQ(flags.osVersionAtLeast6_0, row.atLeast6_0);
    }
}

// The platform's numbers as the shell's, their autorotation bits, and the
// mask the system is told from the permitted bits.
TEST(ShellTableTest, OrientationConversionsAndMasks)
{
    // Numbers outside 1 to 4 fall back to portrait, here 0, 5 and -1. The mask bit is 1 shifted
    // left by the converted number minus one, so 3 gives 4 and 4 gives 8.
    const struct
    {
        int platform;
        int converted;
        int maskBit;
    } kOrientations[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 3, 4}, {4, 4, 8}, {5, 1, 1}, {-1, 1, 1}};
    for (const auto& row : kOrientations)
    {
        SCOPED_TRACE(row.platform);
        EXPECT_EQ(ConvertOrientation(row.platform), row.converted);
        EXPECT_EQ(AutorotationMaskBit(row.platform), row.maskBit);
    }

    // The left and right names are easy to swap: LandscapeLeft is 4 and LandscapeRight is 3.
    // Matching is by exact case, and an unknown or empty name gives 0, which is no orientation.
    const struct
    {
        const char* name;
        int orientation;
    } kPlistNames[] = {
        {"UIInterfaceOrientationPortrait", 1},      {"UIInterfaceOrientationPortraitUpsideDown", 2},
        {"UIInterfaceOrientationLandscapeLeft", 4}, {"UIInterfaceOrientationLandscapeRight", 3},
        {"UIInterfaceOrientationportrait", 0},      {"", 0},
    };
    for (const auto& row : kPlistNames)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OrientationFromPlistName(row.name), row.orientation);
    }

    ASSERT_TRUE(PlayerTestEngineStarted());
    ScreenManager& screen = GetScreenManager();
    // The screen manager is shared with the rest of the player, so its permitted bits are
    // collected here and written back at the end.
    int allowedBefore = 0;
    for (int bit : {1, 2, 4, 8})
        allowedBefore |= screen.IsOrientationAllowed(bit) ? bit : 0;
    // The system's mask has its bits one place higher than the shell's, since it uses 1 shifted by
    // the orientation number itself. Permitting both portraits, 1 | 2 = 3, therefore becomes 6,
    // and 8 alone becomes 16.
    const struct
    {
        int allowed;
        int supported;
    } kMasks[] = {{1 | 2, 6}, {4 | 8, 24}, {1 | 2 | 4 | 8, 30}, {8, 16}, {0, 0}};
    for (const auto& row : kMasks)
    {
        SCOPED_TRACE(row.allowed);
        // Each of the four bits is written, whether set or cleared, so nothing permitted by the
        // previous row remains.
        for (int bit : {1, 2, 4, 8})
            screen.SetAllowedOrientation(bit, (row.allowed & bit) != 0);
        EXPECT_EQ(SupportedInterfaceOrientations(), row.supported);
    }
    for (int bit : {1, 2, 4, 8})
        screen.SetAllowedOrientation(bit, (allowedBefore & bit) != 0);
}

TEST(ShellTableTest, SplashImageNames)
{
    ScopedDeviceConfiguration device;
    const std::vector<std::string> kBoth = {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeLeft"};
    const std::vector<std::string> kPortraits = {"UIInterfaceOrientationPortraitUpsideDown"};
    const std::vector<std::string> kLandscapes = {"UIInterfaceOrientationLandscapeRight"};
    // Phone names ignore the orientation and the list: they add "-568h" for a height of 568 and
    // "@2x" for a scale of 2. Pad names follow the orientation when the list has both kinds,
    // otherwise the list decides, so upside-down portrait alone gives "-Portrait" even for
    // orientation 4. A pad gets no "-568h", as the last row shows.
    const struct
    {
        int idiom;
        float screenHeight;
        float scale;
        // Points to one of the lists above, which must outlive the table. Null stands for an empty
        // list.
        const std::vector<std::string>* supported;
        int orientation;
        const char* name;
    } kRows[] = {
        {Platform::kIdiomPhone, 568.0f, 2.0f, &kBoth, 1, "Default-568h@2x"},
        {Platform::kIdiomPhone, 568.0f, 1.0f, &kBoth, 3, "Default-568h"},
        {Platform::kIdiomPhone, 480.0f, 2.0f, &kBoth, 1, "Default@2x"},
        {Platform::kIdiomPhone, 480.0f, 1.0f, &kLandscapes, 4, "Default"},
        {Platform::kIdiomPad, 1024.0f, 1.0f, &kBoth, 1, "Default-Portrait"},
        {Platform::kIdiomPad, 1024.0f, 2.0f, &kBoth, 3, "Default-Landscape@2x"},
        {Platform::kIdiomPad, 1024.0f, 1.0f, &kPortraits, 4, "Default-Portrait"},
        {Platform::kIdiomPad, 1024.0f, 1.0f, &kLandscapes, 1, "Default-Landscape"},
        // Portrait images need a portrait in the list, whatever the orientation.
        {Platform::kIdiomPad, 568.0f, 1.0f, nullptr, 2, "Default-Landscape"},
    };
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(row.name);
        Platform::DeviceConfiguration configuration = device.Saved();
        configuration.idiom = row.idiom;
        configuration.screenHeight = row.screenHeight;
        configuration.scale = row.scale;
        configuration.supportedInterfaceOrientations = row.supported ? *row.supported : std::vector<std::string>();
        device.Set(configuration);
        EXPECT_EQ(SplashImageName(row.orientation), row.name);
    }
}
} // namespace

// Registration finds each native plug-in entry among the player's exported
// symbols; the first one missing is named and stops the start.
TEST(ShellTableTest, AMissingNativePluginEntryIsNamedAndFailsRegistration)
{
    size_t count = 0;
    const Platform::PluginEntry* entries = Platform::GetPluginEntries(count);
    // The capture has to begin before registration and ends when the text is fetched. Success is
    // expected to print nothing at all.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(RegisterNativePluginEntries(entries, count));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Works on a copy, so the player's own table keeps its names.
    std::vector<Platform::PluginEntry> broken(entries, entries + count);
    // Two neighbouring entries are spoiled so the test can tell stopping at the first from
    // reporting each one; the exact text expected below has no room for the second name. The table
    // must hold at least 42 entries for these indices.
    broken[40].name = "_flurryNoSuchEntry";
    broken[41].name = "_flurryNorThisOne";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(RegisterNativePluginEntries(broken.data(), broken.size()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "   native plug-in entry _flurryNoSuchEntry is not exported\n");
}
