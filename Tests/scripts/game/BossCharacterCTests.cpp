// The third kind's boss: its clips ready at their speeds and layers, a
// material it lacks only logged, and its two voice lines, one at a time and
// none with the sounds off.

#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/scripts/game/StageSceneSupport.h"

namespace
{
// The classes are registered while this constant is initialised, before any test body runs. The &&
// registers AnimationClip only if registering Animation returned true.
[[maybe_unused]] const bool s_AnimationClasses =
    AddObjectModelTestClass(&Animation::RegisterClass, &Animation::InitializeClass) &&
    AddObjectModelTestClass(&AnimationClip::RegisterClass, &AnimationClip::InitializeClass);
} // namespace

class BossCharacterCTest : public StageSceneTest
{
protected:
    // The base tears down first, so the clips handed to the boss's Animation still exist while it
    // does. The fixture then deletes them itself.
    void TearDown() override
    {
        StageSceneTest::TearDown();
        for (AnimationClip* clip : m_Clips)
            DeleteObject(clip);
    }
    // The boss with every clip but the closing one, in a scene in play.
    Animation& MakeBoss()
    {
        AddStages({PlainStageXml(1)});
        BuildStage(kStageSettingsOn | kFull);
        Frames(1);
        // BossClose is left out on purpose: the first test counts the log line about that missing
        // clip.
        for (const char* name : {"BossIdle", "BossEnterB", "BossLeaveB", "BossArriveB", "BossEnterA", "BossLeaveA", "BossArriveA", "BossOpen"})
        {
            AnimationClip* clip = CreateObject<AnimationClip>(kAfterLoadCreatedInCode, kMemBaseObject);
            clip->SetName(name);
            m_Clips.push_back(clip);
        }
        GameObject& go = NewGameObject("Boss");
        auto& animation = *static_cast<Animation*>(AddTestComponent(go, Animation::kClassID));
        // The clips are on the component before the script's MakeBoss call receives the object, so
        // its setup can find them.
        animation.SetClips(m_Clips);
        EXPECT_EQ(Probe("StageScene", "MakeBoss", {ObjectToScriptingObject(&go)}), "none");
        Frames(1);
        return animation;
    }
    std::vector<AnimationClip*> m_Clips;
};

TEST_F(BossCharacterCTest, ItsClipsPlayAtTheirSpeedsTheOpeningOnLayerOneAndALackingPartIsOnlyLogged)
{
    Animation& animation = MakeBoss();
    struct Case
    {
        const char* clip;
        float speed;
        int layer;
    };
    // The speeds 0.5, 1 and 1.5 are exact as floats, so they can be compared with EXPECT_EQ,
    // without a tolerance.
    for (const Case& c : {Case{"BossIdle", 1.0f, 0}, Case{"BossEnterB", 0.5f, 0}, Case{"BossLeaveB", 1.5f, 0},
                          Case{"BossArriveB", 0.5f, 0}, Case{"BossEnterA", 0.5f, 0}, Case{"BossLeaveA", 1.5f, 0},
                          Case{"BossArriveA", 0.5f, 0}, Case{"BossOpen", 0.5f, 1}})
    {
        SCOPED_TRACE(c.clip);
        AnimationState* state = animation.FindState(c.clip);
        // A missing state ends the test here, before the null pointer is used below.
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->GetSpeed(), c.speed);
        EXPECT_EQ(state->GetLayer(), c.layer);
    }
    EXPECT_EQ(SceneLog().Count("BossCharacterC: no animation clip BossClose; its speed is left"), 1);
    EXPECT_EQ(SceneLog().Count("The boss has no body material: its colours stay as they are"), 1);
    EXPECT_EQ(Read("boss", "state"), "1");
}

TEST_F(BossCharacterCTest, ASecondLineWaitsForNoneAndWithSoundsOffNothingIsLoaded)
{
    AddClip("voices/bossline1", 5.0f);
    AddClip("voices/bossline2", 5.0f);
    MakeBoss();
    Call("boss", "SayBossLine1");
    // No frame passes between the two calls, so the five-second first line is still playing and
    // the second call must leave it in place.
    Call("boss", "SayBossLine2");
    EXPECT_EQ(Stage("Audio", "boss"), "playing bossline1");
    EXPECT_EQ(Read("boss", "currentClip"), "bossline1");
    // With the first line stopped, a busy voice can no longer be what refuses the second. Only the
    // sound setting is left, and currentClip staying at bossline1 shows that nothing replaced it.
    CallStatic("StageScene", "StopAudio", {Text("boss")});
    Write("controller", "soundOn", "false");
    Call("boss", "SayBossLine2");
    EXPECT_EQ(Read("boss", "currentClip"), "bossline1");
    EXPECT_EQ(Stage("Audio", "boss"), "silent bossline1");
}

TEST_F(BossCharacterCTest, ALineThatIsNotThereIsAWarningAndSilence)
{
    // No voice clip is added in this test, so the source ends with null rather than a silent clip.
    MakeBoss();
    Call("boss", "SayBossLine2");
    EXPECT_EQ(SceneLog().Count("BossCharacterC: no voice line at Voices/BossLine2; nothing said"), 1);
    EXPECT_EQ(Stage("Audio", "boss"), "silent null");
}
