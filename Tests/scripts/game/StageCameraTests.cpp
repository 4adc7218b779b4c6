// The third kind's fitted camera: its aspect corrected to the reference
// screen, and its shakes, only with effects on, ending back home.

#include <string>

#include "Tests/scripts/game/StageSceneSupport.h"

class StageCameraTest : public StageSceneTest
{
protected:
    void BuildAndStart(int flags)
    {
        AddStages({PlainStageXml(1)});
        BuildStage(flags);
        // The screen's own shape until the camera starts.
        EXPECT_EQ(Stage("CameraAspect"), "0.5634");
        Frames(1);
    }
};

TEST_F(StageCameraTest, On640By1136TheAspectIsWidenedToTheReferenceScreensShape)
{
    BuildAndStart(kStageSettingsOn);
    // 0.5634 x (320 / 480) / (640 / 1136) = 0.5634 x 1.1833.
    EXPECT_EQ(Stage("CameraAspect"), "0.6667");
    EXPECT_EQ(Read("camera", "referenceWidth,referenceHeight,homePosition"), "320 480 (1,2,-10)");
}

TEST_F(StageCameraTest, BothShakesEndAtHomeAndNoShakeRunsWithEffectsOff)
{
    BuildAndStart(kStageSettingsOn);
    struct Case
    {
        int kind;
        double seconds;
    };
    for (const Case& c : {Case{0, 0.5}, Case{1, 2.5}})
    {
        SCOPED_TRACE(c.kind);
        Call("camera", "Shake", std::to_string(c.kind));
        Frames(2);
        EXPECT_NE(Stage("CameraPosition"), "(1,2,-10)");
        Seconds(c.seconds);
        EXPECT_EQ(Stage("CameraPosition"), "(1,2,-10)");
        EXPECT_EQ(Stage("TweenCount", "camera"), "0");
    }
    Call("camera", "Shake", "2");
    EXPECT_EQ(Stage("TweenCount", "camera"), "0") << "no such kind";
    CallStatic("GameProbe", "ResetStatics");
    BuildAndStart(kStageSettingsOn | kEffectsOff);
    Frames(1);
    Call("camera", "Shake", "0");
    Frames(4);
    EXPECT_EQ(Stage("TweenCount", "camera"), "0");
    EXPECT_EQ(Stage("CameraPosition"), "(1,2,-10)");
}
