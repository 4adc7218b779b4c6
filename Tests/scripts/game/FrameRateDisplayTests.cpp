// The frame-rate display: the rate at the play speed, a pause, and a
// display without its screen text; and the scene's material manager.

#include <string>

#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/scripts/game/TargetSceneSupport.h"

class FrameRateDisplayTest : public TargetSceneTest
{
protected:
    static std::string Shown()
    {
        auto* text = ScriptingObjectToObject<GUIText>(CallStatic("TargetScene", "FrameRateText"));
        return text ? text->GetText() : "no text";
    }
    static bool Enabled()
    {
        return *static_cast<MonoBoolean*>(mono_object_unbox(CallStatic("TargetScene", "FrameRateEnabled")));
    }
};

TEST_F(FrameRateDisplayTest, ItShowsTheRealFrameRateEveryHalfSecondAndZeroWhilePaused)
{
    BuildTargetsAndPlay();
    MonoBoolean withText = true;
    CallStatic("TargetScene", "MakeFrameRate", {&withText});
    SetFrameTime(1.0 / 30.0);
    Frames(1);
    Frames(15);
    EXPECT_EQ(Shown(), "30.0");
    // Paused, no game time passes, yet the display goes on: every frame
    // adds a rate of 0.
    GetTimeManager().SetTimeScale(0.0f);
    Frames(15);
    EXPECT_EQ(Shown(), "0.0");
    Frames(15);
    EXPECT_EQ(Shown(), "0.0");
    GetTimeManager().SetTimeScale(2.0f);
    Frames(15);
    EXPECT_EQ(Shown(), "30.0");
}

TEST_F(FrameRateDisplayTest, WithoutItsScreenTextItSaysSoOnceAndStaysOff)
{
    BuildTargetsAndPlay();
    ScriptLogCapture log;
    MonoBoolean withText = false;
    CallStatic("TargetScene", "MakeFrameRate", {&withText});
    Frames(20);
    EXPECT_EQ(log.Count("FrameRateDisplay needs a GUIText"), 1);
    EXPECT_FALSE(Enabled());
}

TEST_F(FrameRateDisplayTest, TheScenesMaterialManagerIsTheKitsInstance)
{
    BuildTargetsAndPlay();
    EXPECT_EQ(Targets("Materials"), "scene's");
}
