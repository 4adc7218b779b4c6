/*
 * Checks the screen manager's deferred requests, orientation flags, cursor switches and global
 * instance. Resolution and full-screen requests are only stored until ApplyRequestedResolution,
 * which passes them to the virtual SetResolutionImmediate. A recording subclass overrides that
 * call and writes down its arguments, so the tests can see how many changes were made and in what
 * order. The orientation flag and the global manager are shared by the whole process, so tests
 * that use them set or clear them explicitly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/ScreenManager.h"

namespace
{
// A platform manager that records the resolution changes it is asked for.
class RecordingScreen : public ScreenManager
{
public:
    // Besides recording, it has to store the new size and mode as a working platform would: a
    // later full-screen request is compared with the mode and reuses the size. A call is recorded
    // as, for example, "480x320 full @30".
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override
    {
        changes.push_back(std::to_string(width) + "x" + std::to_string(height) + (fullscreen ? " full" : " window") +
                          " @" + std::to_string(refreshRate));
        SetCurrentResolutionFields(width, height);
        m_Fullscreen = fullscreen;
        return true;
    }
    void SetLockCursor(bool lock) override { lockCalls.push_back(lock); }

    std::vector<std::string> changes;
    std::vector<bool> lockCalls;
};
} // namespace

TEST(ScreenManagerTest, RequestsAreLatchedToTheEndOfTheFrame)
{
    RecordingScreen screen;
    screen.SetCurrentResolutionFields(320, 480);
    screen.RequestResolution(640, 960, false, 60);
    // Replaces the pending 640 x 960 request; only the last one before the frame's end is applied.
    screen.RequestResolution(480, 320, true, 30);
    EXPECT_TRUE(screen.changes.empty());
    EXPECT_EQ(screen.GetWidth(), 320);

    screen.ApplyRequestedResolution();
    EXPECT_EQ(screen.changes, (std::vector<std::string>{"480x320 full @30"}));
    // Nothing pending: the next frame end changes nothing.
    screen.ApplyRequestedResolution();
    EXPECT_EQ(screen.changes.size(), 1u);

    // The full-screen switch follows the resolution change; one equal to the
    // current state calls nothing.
    screen.RequestResolution(100, 200, true, 60);
    // The screen is full-screen since the first apply, so this is a real switch. It becomes a
    // second call, made with the size just set, 100 x 200, and a refresh rate of 0.
    screen.RequestSetFullscreen(false);
    screen.ApplyRequestedResolution();
    EXPECT_EQ(screen.changes,
              (std::vector<std::string>{"480x320 full @30", "100x200 full @60", "100x200 window @0"}));
    // The screen is already windowed, so the count stays at three.
    screen.RequestSetFullscreen(false);
    screen.ApplyRequestedResolution();
    EXPECT_EQ(screen.changes.size(), 3u);
}

TEST(ScreenManagerTest, TheBaseCannotChangeTheResolution)
{
    ScreenManager screen;
    screen.SetCurrentResolutionFields(320, 480);
    // The base refuses the change, and the deferred route below ends in the same refusal, so the
    // size stays 320 x 480.
    EXPECT_FALSE(screen.SetResolutionImmediate(640, 960, true, 60));
    screen.RequestResolution(640, 960, true, 60);
    screen.ApplyRequestedResolution();
    EXPECT_EQ(screen.GetWidth(), 320);
    EXPECT_EQ(screen.GetHeight(), 480);
    const Resolution current = screen.GetCurrentResolution();
    EXPECT_EQ(current.width, 320);
    EXPECT_EQ(current.refreshRate, 0);
    EXPECT_TRUE(screen.GetResolutions().empty());
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    EXPECT_EQ(screen.GetScreenOrientation(), kPortrait);
    // Unlike a resolution, an orientation takes effect at once, with no apply step.
    screen.RequestOrientation(kLandscapeLeft);
    EXPECT_EQ(screen.GetScreenOrientation(), kLandscapeLeft);
}

TEST(ScreenManagerTest, AllowedOrientationBitsRaiseTheChangedFlag)
{
    ScreenManager screen;
    // The flag is global and may be left over from other code, so it is cleared before the part
    // under test.
    SetOrientationSettingsChanged(false);
    screen.SetAllowedOrientation(kAllowPortrait, true);
    screen.SetAllowedOrientation(kAllowLandscapeRight, true);
    EXPECT_TRUE(GetOrientationSettingsChanged());
    EXPECT_EQ(screen.GetAllowedOrientations(), kAllowPortrait | kAllowLandscapeRight);

    // Clearing a bit that is already clear still raises the flag and leaves
    // the others.
    SetOrientationSettingsChanged(false);
    screen.SetAllowedOrientation(kAllowLandscapeLeft, false);
    EXPECT_TRUE(GetOrientationSettingsChanged());
    EXPECT_EQ(screen.GetAllowedOrientations(), kAllowPortrait | kAllowLandscapeRight);
    screen.SetAllowedOrientation(kAllowPortrait, false);
    EXPECT_EQ(screen.GetAllowedOrientations(), kAllowLandscapeRight);
    // Leaves the shared flag down for whatever runs next.
    SetOrientationSettingsChanged(false);

    // The index is the stored setting. The order is not the obvious one: 2 is landscape right and
    // 3 is landscape left.
    const int expected[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft, kAutoRotation};
    for (int setting = 0; setting < 5; ++setting)
        EXPECT_EQ(ScreenOrientationFromSetting(setting), expected[setting]) << setting;
    // One past each end of the table, 5 and -1, must give the unknown value.
    EXPECT_EQ(ScreenOrientationFromSetting(5), kScreenOrientationUnknown);
    EXPECT_EQ(ScreenOrientationFromSetting(-1), kScreenOrientationUnknown);
}

TEST(ScreenManagerTest, CursorSwitchesAndTheGlobalManager)
{
    RecordingScreen screen;
    // Allowing the lock does not itself lock the cursor, so nothing is recorded; withdrawing
    // permission calls SetLockCursor(false).
    screen.SetAllowCursorLock(true);
    EXPECT_TRUE(screen.lockCalls.empty());
    screen.SetAllowCursorLock(false);
    EXPECT_EQ(screen.lockCalls, (std::vector<bool>{false}));
    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());

    // Without an argument a plain manager is made, whose size starts at 0.
    InitScreenManager();
    ASSERT_TRUE(IsScreenManager());
    EXPECT_EQ(GetScreenManager().GetWidth(), 0);
    // A second call replaces the manager and takes ownership of the one passed in. The height of
    // 20 below proves the swap, since the base class would refuse the change.
    InitScreenManager(std::make_unique<RecordingScreen>());
    GetScreenManager().RequestResolution(10, 20, false, 0);
    GetScreenManager().ApplyRequestedResolution();
    EXPECT_EQ(GetScreenManager().GetHeight(), 20);
    // Ends the global manager's life here, so that it does not carry over into other tests.
    ReleaseScreenManager();
    EXPECT_FALSE(IsScreenManager());
}
