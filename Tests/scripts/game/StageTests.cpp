// The music players' tracks, ducking and fading, and the cameras of the
// first set: the background camera's depth, the letterbox viewport, the
// fitted aspect and the shake.

#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Tests/scripts/game/RoundSceneSupport.h"

// Finds cameras by the name of their object and sets the screen size they fit to. A test sets the
// size before it makes the camera, because the fitting happens in the camera's first frame.
class StageTest : public RoundSceneTest
{
protected:
    Camera* CameraOf(const char* name)
    {
        GameObject* go = FindGameObject(name);
        return go ? go->QueryComponent<Camera>() : nullptr;
    }
    std::string Viewport(const char* name)
    {
        Camera* camera = CameraOf(name);
        // A missing object and an object without a camera both end here, so a failed check prints
        // words instead of crashing on null.
        if (!camera)
            return "no camera";
        const Rectf& r = camera->GetNormalizedViewportRect();
        char text[96];
        std::snprintf(text, sizeof(text), "(%.4g,%.4g,%.4g,%.4g)", r.x, r.y, r.width, r.height);
        return text;
    }
    void Screen(int width, int height)
    {
        GetScreenManager().SetCurrentResolutionFields(width, height);
        // The device class is worked out once per run from the screen.
        CallStatic("GameProbe", "ResetStatics");
    }
};

// One word per set and one digit per level from 0: the digit is the track that level starts, 0 for
// none. In 0102030, level 3 starts track 2.
TEST_F(StageTest, EachSetStartsItsTracksAtItsOwnLevels)
{
    // Levels 0 to 6: the first set 1, 3 and 5; the second 0, 1 and 2; the third 0, 2 and 4.
    EXPECT_EQ(Probe("StageProbe", "Tracks"), "0102030 1230000 1020300");
    EXPECT_EQ(Probe("StageProbe", "NewSecondSetMusic"), "registered");
}

TEST_F(StageTest, ALevelWithoutATrackOrMusicOffKeepsWhatPlays)
{
    Build(0);
    Frames(1);
    // A marker rather than a real clip: it tells a field left alone from one set to null.
    Write("music", "currentClip", "before");
    // Music off: nothing changes, whatever the level.
    Call("music", "PlayLevelMusic", "1");
    EXPECT_EQ(Read("music", "currentClip"), "before");
    Write("controller", "musicOn", "true");
    // Level 2 has no track in the first set, so the marker stays even with the music on.
    Call("music", "PlayLevelMusic", "2");
    EXPECT_EQ(Read("music", "currentClip"), "before");
    // Level 3 starts track 2; the test host has no such resource.
    Call("music", "PlayLevelMusic", "3");
    // Null shows that the level did replace the marker, with the result of a load that found
    // nothing.
    EXPECT_EQ(Read("music", "currentClip"), "null");
}

TEST_F(StageTest, DuckingLowersTheMusicAndTheAmbientSoundsAndRestoringEndsAtFullVolume)
{
    Build(0);
    Frames(1);
    // 0.6 is neither the ducked nor the full level, so the 1 read after restoring shows that the
    // volume goes to full and not back to where it was.
    float before = 0.6f;
    CallStatic("RoundScene", "SetMusicVolume", {&before});
    Scene("Ambient");
    Call("music", "DuckMusic");
    EXPECT_EQ(Scene("Ambient"), "ambientA:0.1 ambientB:0.1");
    // The ambient sounds were read at their new level with no frame between; the music fades and
    // is read after 0.75 s.
    Seconds(0.75);
    EXPECT_EQ(Scene("MusicVolume"), "0.3");
    Call("music", "RestoreVolume");
    EXPECT_EQ(Scene("Ambient"), "ambientA:0.5 ambientB:0.5");
    Seconds(0.75);
    EXPECT_EQ(Scene("MusicVolume"), "1");
    Call("music", "FadeOut");
    Seconds(0.75);
    EXPECT_EQ(Scene("MusicVolume"), "0");
}

TEST_F(StageTest, TheLetterboxKeepsTheReferenceShapeWithBarsAboveAndBelowOrAtTheSides)
{
    struct Case
    {
        float referenceWidth, referenceHeight, width, height;
        const char* viewport;
    };
    // For 640 x 1136 the height is (640 / 1136) / (320 / 480) = 0.8451, and half the rest, 0.0775,
    // lies below. For 1136 x 640 the width is 0.6667 / 1.775 = 0.3756, with 0.3122 at each side.
    const Case cases[] = {
        {320, 480, 640, 1136, "(0,0.0775,1,0.8451)"}, // narrower: bars above and below
        {320, 480, 320, 480, "(0,0,1,1)"},            // the same shape takes the first branch
        {320, 480, 640, 960, "(0,0,1,1)"},
        {768, 1024, 768, 1024, "(0,0,1,1)"},
        {768, 1024, 1536, 2048, "(0,0,1,1)"},
        {320, 480, 1136, 640, "(0.3122,0,0.3756,1)"}, // wider: bars at the sides
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(int(c.width)) + " x " + std::to_string(int(c.height)));
        // The arguments are passed as void*, which a pointer into the const case does not convert
        // to, hence the copies.
        float rw = c.referenceWidth, rh = c.referenceHeight, w = c.width, h = c.height;
        EXPECT_EQ(Probe("StageProbe", "Viewport", {&rw, &rh, &w, &h}), c.viewport);
    }
}

TEST_F(StageTest, TheCamerasFitTheirScreenAtStart)
{
    MonoBoolean with = true, without = false;
    // The first offset is the 0.0775 of the letterbox cases; Viewport prints four significant
    // digits, which makes it 0.07746.
    for (auto [width, height, viewport] : {std::tuple{640, 1136, "(0,0.07746,1,0.8451)"},
                                          std::tuple{768, 1024, "(0,0,1,1)"}, std::tuple{1536, 2048, "(0,0,1,1)"}})
    {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Screen(width, height);
        // The cameras of earlier rounds are still in the scene, so each needs its own name for the
        // lookup to find the right one.
        const std::string name = "Letterbox" + std::to_string(width);
        CallStatic("StageProbe", "NewCamera", {Text(name.c_str()), Text("LetterboxCamera"), &with});
        Frames(1);
        EXPECT_EQ(Viewport(name.c_str()), viewport);
    }
    // Without a camera it says which object, and stops.
    ScriptLogCapture log;
    CallStatic("StageProbe", "NewCamera", {Text("Bare"), Text("LetterboxCamera"), &without});
    Frames(1);
    EXPECT_EQ(log.Count("The object Bare has no camera to fit"), 1);
    expectedErrors = 1;
}

TEST_F(StageTest, TheFittedCameraCorrectsItsAspectToTheReferenceScreen)
{
    Screen(640, 1136);
    MonoBoolean with = true;
    CallStatic("StageProbe", "NewCamera", {Text("Fitted"), Text("CameraFitA"), &with});
    // Taken before the frame in which the camera corrects itself, so it holds the uncorrected
    // aspect, 640 / 1136 = 0.5634.
    const std::string before = DrainTrace();
    Frames(1);
    // (320 / 480) / (640 / 1136) = 1.1833 times its own aspect.
    EXPECT_EQ(before, "aspect 0.5634");
    EXPECT_EQ(Probe("StageProbe", "Aspect", {Text("Fitted")}), "0.6667");
}

TEST_F(StageTest, TheBackgroundCameraDrawsJustBeforeTheMainOne)
{
    Build();
    // The main camera's depth is set before the other is made and starts. The expected 2 is 3 - 1,
    // so a fixed depth in the background camera would have to be 2 by chance to pass.
    float depth = 3.0f;
    CallStatic("StageProbe", "SetDepth", {Text("Main Camera"), &depth});
    MonoBoolean with = true;
    CallStatic("StageProbe", "NewCamera", {Text("Back"), Text("BackgroundCamera"), &with});
    Frames(1);
    EXPECT_EQ(Probe("StageProbe", "Depth", {Text("Back")}), "2");
}

TEST_F(StageTest, TheCameraShakesOnlyWithEffectsOnAndStopsBackHome)
{
    Build(0);
    Frames(1);
    for (const char* kind : {"0", "1"})
        Call("camera", "Shake", kind);
    EXPECT_EQ(Scene("TweenCount", "camera"), "0");
    // Kinds 0 and 1 shake; any other does nothing.
    Write("controller", "effectsOn", "true");
    // Three calls leave two tweens, because kind 2 adds none.
    for (const char* kind : {"0", "1", "2"})
        Call("camera", "Shake", kind);
    EXPECT_EQ(Scene("TweenCount", "camera"), "2");
    Frames(2);
    Call("camera", "StopShake");
    // Read with no frame since StopShake, so the camera must be home at once. Seven characters are
    // just "(0,0,0)"; the rest of the pose is not compared.
    EXPECT_EQ(Scene("Pose", "camera").substr(0, 7), "(0,0,0)");
    Frames(1);
    EXPECT_EQ(Scene("TweenCount", "camera"), "0");
    // Checked again a frame later: a tween that outlived the stop would have moved the camera
    // away.
    EXPECT_EQ(Scene("Pose", "camera").substr(0, 7), "(0,0,0)");
}
