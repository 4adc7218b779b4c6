// Touch slots and mouse emulation as traces of events and frame closes, and
// the phone's screen manager.

#include <gtest/gtest.h>

#include <map>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
[[maybe_unused]] const bool s_Registered = AddObjectModelTestClass(&InputManager::RegisterClass);

class ShellInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GetGlobalManagerPtr(kInputManager))
            SetGlobalManager(kInputManager, CreateObject<InputManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        auto screen = std::make_unique<ScreenManagerIPhone>();
        screen->SetCurrentResolutionFields(640, 960);
        InitScreenManager(std::move(screen));
        SetScreenScaleFactor(2.0f);
        ResetInput();
        m_Events.clear();
        SetEmulatedMouseEventSink([this](const EmulatedMouseEvent& e) { m_Events.push_back(e); });
    }
    void TearDown() override { SetEmulatedMouseEventSink(nullptr); }

    std::vector<EmulatedMouseEvent> m_Events;
};

// One step of a trace: an event of one finger (the others stay in the full
// set unless listed as gone), or a frame close.
struct Step
{
    int id; // 0: close the frame
    int phase;
    float x, y;
    double time;
};

struct Trace
{
    const char* name;
    std::vector<Step> steps;
    // What GetTouch shows after the trace: count, first touch's phase and
    // delta, and the active count.
    int touchCount;
    int firstPhase;
    Vector2f firstDelta;
    float firstDeltaTime;
    int activeCount;
};

void Play(const std::vector<Step>& steps)
{
    std::map<int, PlatformTouch> live;
    for (const Step& step : steps)
    {
        if (step.id == 0)
        {
            CloseTouchFrame();
            continue;
        }
        PlatformTouch& touch = live[step.id];
        const Vector2f location(step.x, step.y);
        touch.id = step.id;
        touch.previousLocation = step.phase == kTouchBegan ? location : touch.location;
        touch.location = location;
        touch.phase = step.phase;
        touch.timestamp = step.time;
        std::vector<const PlatformTouch*> all;
        for (auto& [id, t] : live)
            all.push_back(&t);
        ProcessTouches({&touch}, all);
        if (step.phase == kTouchEnded || step.phase == kTouchCancelled)
            live.erase(step.id);
    }
}

TEST_F(ShellInputTest, TouchTraces)
{
    std::vector<Step> seventeen;
    for (int id = 1; id <= 17; ++id)
        seventeen.push_back({id, kTouchBegan, float(id), 10.0f, 0.0});
    seventeen.push_back({0});
    const Trace kTraces[] = {
        {"begin, move, move before a frame",
         {{1, kTouchBegan, 10, 10, 1.0}, {1, kTouchMoved, 15, 10, 1.1}, {1, kTouchMoved, 20, 5, 1.25}, {0}},
         1, kTouchBegan, Vector2f(20.0f, 10.0f), 0.25f, 1},
        {"begin and end before a frame: began first", {{1, kTouchBegan, 10, 10, 0.0}, {1, kTouchEnded, 10, 10, 0.1}, {0}},
         1, kTouchBegan, Vector2f(0, 0), 0.1f, 1},
        {"begin and end before a frame: ended next",
         {{1, kTouchBegan, 10, 10, 0.0}, {1, kTouchEnded, 10, 10, 0.1}, {0}, {0}}, 1, kTouchEnded, Vector2f(0, 0),
         0.1f, 0},
        {"a touch without events is stationary", {{1, kTouchBegan, 10, 10, 0.0}, {0}, {0}}, 1, kTouchStationary,
         Vector2f(0, 0), 0.0f, 1},
        {"the seventeenth touch is ignored", seventeen, 16, kTouchBegan, Vector2f(0, 0), 0.0f, 16},
    };
    for (const Trace& trace : kTraces)
    {
        SCOPED_TRACE(trace.name);
        ResetInput();
        Play(trace.steps);
        EXPECT_EQ(GetTouchCount(), trace.touchCount);
        EXPECT_EQ(GetActiveTouchCount(), trace.activeCount);
        Touch first;
        ASSERT_TRUE(GetTouch(0, first));
        EXPECT_EQ(first.phase, trace.firstPhase);
        EXPECT_FLOAT_EQ(first.deltaPosition.x, trace.firstDelta.x);
        EXPECT_FLOAT_EQ(first.deltaPosition.y, trace.firstDelta.y);
        EXPECT_NEAR(first.deltaTime, trace.firstDeltaTime, 1e-5f);
    }
}

TEST_F(ShellInputTest, PositionsArePixelsFromTheBottomLeft)
{
    Play({{1, kTouchBegan, 10, 40, 0.0}, {0}});
    Touch touch;
    ASSERT_TRUE(GetTouch(0, touch));
    EXPECT_FLOAT_EQ(touch.position.x, 20.0f);
    EXPECT_FLOAT_EQ(touch.position.y, 960.0f - 80.0f);
}

TEST_F(ShellInputTest, ATouchMissingFromTheFullSetIsCancelledAsStale)
{
    PlatformTouch a{1, kTouchBegan}, b{2, kTouchBegan};
    ProcessTouches({&a, &b}, {&a, &b});
    CloseTouchFrame();
    LogCapture log;
    a.phase = kTouchMoved;
    ProcessTouches({&a}, {&a});
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "Stale touch detected!");
    EXPECT_EQ(GetActiveTouchCount(), 1);
}

TEST_F(ShellInputTest, TwoTouchesEmulateTwoButtonsAtTheirMean)
{
    // (100, 200) and (300, 400) in pixels: points at half, y from the top.
    Play({{1, kTouchBegan, 50, (960 - 200) / 2.0f, 0.0}, {2, kTouchBegan, 150, (960 - 400) / 2.0f, 0.0}, {0}});
    InputManager& input = GetInputManager();
    EXPECT_FLOAT_EQ(input.GetMousePosition().x, 200.0f);
    EXPECT_FLOAT_EQ(input.GetMousePosition().y, 300.0f);
    EXPECT_TRUE(input.GetKey(kMouseButton0KeyCode));
    EXPECT_TRUE(input.GetKey(kMouseButton0KeyCode + 1));
    m_Events.clear();
    Play({{1, kTouchEnded, 50, 380, 0.1}, {2, kTouchEnded, 150, 280, 0.1}, {0}});
    int ups = 0;
    for (const EmulatedMouseEvent& e : m_Events)
        ups += e.type == EmulatedMouseEvent::kMouseUp;
    EXPECT_EQ(ups, 2);
}

TEST_F(ShellInputTest, TheLastAccelerometerSampleHolds)
{
    AddAccelerometerSample(0.1f, -0.9f, 0.2f, 1.0);
    CloseTouchFrame();
    EXPECT_EQ(GetAcceleration(), Vector3f(0.1f, -0.9f, 0.2f));
}

TEST_F(ShellInputTest, SetResolutionFollowsTheOrientationShown)
{
    const struct
    {
        int orientation;
        int width, height;
    } kCases[] = {{kPortrait, 320, 480}, {kPortraitUpsideDown, 320, 480}, {kLandscapeLeft, 480, 320},
                  {kLandscapeRight, 480, 320}, {kAutoRotation, 7, 9}};
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.orientation);
        ScreenManagerIPhone screen;
        screen.SetCurrentResolutionFields(7, 9);
        screen.SetScreenOrientation(row.orientation);
        EXPECT_TRUE(screen.SetResolutionImmediate(480, 320, true, 60));
        EXPECT_EQ(screen.GetWidth(), row.width);
        EXPECT_EQ(screen.GetHeight(), row.height);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Screenmanager Resolution Width", 0), 7);
}

TEST_F(ShellInputTest, SleepTimeoutIsTheIdleTimer)
{
    ScreenManagerIPhone screen;
    screen.SetSleepTimeout(-1);
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    screen.SetSleepTimeout(30);
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
    EXPECT_EQ(screen.GetCurrentResolution().refreshRate, 60);
}
} // namespace
