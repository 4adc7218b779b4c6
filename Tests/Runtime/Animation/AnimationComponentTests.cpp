// The Animation component on a three-bone hierarchy with a fixed clock:
// play requests, queued clones, layer-weighted blending, fields found
// through type trees, additive states, bindings that lose their target, and
// the manager's two lists.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationScripting.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "math/MathUtils.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// A behaviour with a float and a bool field for curves to drive; counts the
// post-load calls that tell it its fields changed.
class AnimatedProbe : public Behaviour
{
    ORVEX_DECLARE_OBJECT(AnimatedProbe, Behaviour, 212)
public:
    AnimatedProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    // Each name passed here is the attribute text a curve must carry to reach the field, so
    // renaming a string breaks the tracks built with FieldTrack. Align follows the one-byte bool
    // so that the int after it starts on an aligned offset.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        transfer.Transfer(m_Count, "m_Count");
    }
    // Empty on purpose of isolation: a curve may switch m_Enabled off during a test, and the probe
    // then has no manager list to leave.
    void AddToManager() override {}
    void RemoveFromManager() override {}
    // The base class runs first, then the call is counted. Creating the component can count too,
    // so tests compare against a value read beforehand instead of expecting an absolute number.
    void OnAfterLoad(int mode) override
    {
        Behaviour::OnAfterLoad(mode);
        ++afterLoads;
    }

    float m_Speed = 0.0f;
    bool m_Flag = false;
    // An int, which curves do not bind: the field test aims a track from 0 to 9 at it and expects
    // it to stay 0.
    int m_Count = 0;
    // Left out of Transfer, so it is neither stored nor reachable by a curve.
    int afterLoads = 0;
};

ORVEX_IMPLEMENT_OBJECT(AnimatedProbe)

namespace
{
// Runs during static initialisation, before any test body. The && chain registers from left to
// right, Behaviour ahead of the classes that derive from it, and stops at the first call that
// returns false.
const bool s_Registered = AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
                          AddObjectModelTestClass(&Animation::RegisterClass, &Animation::InitializeClass) &&
                          AddObjectModelTestClass(&AnimationManager::RegisterClass) &&
                          AddObjectModelTestClass(&AnimatedProbe::RegisterClass);

// Moves bone `path` in x from `from` to `to` over [0, length], linearly.
AnimationClip* SlideClip(const char* name, const char* path, float from, float to, float length, int wrapMode)
{
    AnimationClip* clip = NewClip(name);
    // Both keys use the chord's slope as in and out tangent, which makes the cubic between them a
    // straight line: 0 to 2 over 2 s gives slope 1, so x is 1.4 at 1.4 s. length must not be zero.
    const Vector3f slope((to - from) / length, 0, 0);
    clip->GetPositionCurves().push_back(MakeTrack<Vector3Curve>(
        path, {KeyframeTpl<Vector3f>(0.0f, Vector3f(from, 0, 0), slope, slope),
               KeyframeTpl<Vector3f>(length, Vector3f(to, 0, 0), slope, slope)}));
    clip->SetWrapMode(wrapMode);
    // Comes after the curves and the wrap mode are in place. Tests that edit a clip's curves later
    // call it again so that the change takes effect.
    clip->OnAfterLoad(kAfterLoadDefault);
    return clip;
}

// Holds bone `path` at x over [0, 1].
AnimationClip* HoldClip(const char* name, const char* path, float x)
{
    // Equal end values give a slope of zero, so the sample is x at any time and a test can advance
    // the clock without changing the expected pose. Looping keeps the state from running out.
    return SlideClip(name, path, x, x, 1.0f, kWrapModeLoop);
}

// Builds a straight track over [0, 1] for one field of one component class. As the length is 1,
// the slope is simply to - from: a track from 2 to 4 reads 2.5 at 0.25.
FloatCurve FieldTrack(const char* path, int classID, const char* attribute, float from, float to)
{
    FloatCurve track;
    track.path = path;
    track.classID = classID;
    track.attribute = attribute;
    const float slope = to - from;
    // The temporary list lives until the end of this statement, so the pointer from begin() is
    // valid only during the SetKeys call. The count of 2 has to match the number of keys in the
    // list.
    track.curve.SetKeys(std::initializer_list<Keyframe>{Keyframe(0.0f, from, slope, slope), Keyframe(1.0f, to, slope, slope)}
                            .begin(),
                        2);
    return track;
}

class AnimationComponentTest : public ::testing::Test
{
protected:
    // Runs once for the suite and creates a time manager only if none is installed yet, so one
    // left by another suite is reused. The clock therefore carries state between tests, which is
    // why SetUp and TearDown both reset it.
    static void SetUpTestSuite()
    {
        if (!GetGlobalManagerPtr(kTimeManager))
            SetGlobalManager(kTimeManager, CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject));
    }
    void SetUp() override
    {
        // As the class's initialisation installs it; the clip tests put in their own.
        AnimationClip::SetClipChangedCallback(&AnimationState::OnClipChanged);
        GetTimeManager().ResetTime();
        GetTimeManager().SetTime(0.0);
        // Root holds Hip and Hip holds Knee, with the Animation component on Root. Curve paths are
        // relative to that component's object and leave its name out: "Hip" and "Hip/Knee".
        root = NewTestGameObject("Root");
        hip = NewTestGameObject("Hip");
        knee = NewTestGameObject("Knee");
        hip->QueryComponent<Transform>()->SetParent(root->QueryComponent<Transform>(), Transform::kLocalPoseStays);
        knee->QueryComponent<Transform>()->SetParent(hip->QueryComponent<Transform>(), Transform::kLocalPoseStays);
        animation = static_cast<Animation*>(AddTestComponent(*root, Animation::kClassID));
    }
    void TearDown() override
    {
        // root is null here when a test has already destroyed the hierarchy itself, which keeps
        // the same object from being destroyed twice.
        DestroyTestGameObject(root);
        // Other suites enable states at the game time.
        GetTimeManager().ResetTime();
        GetTimeManager().SetTime(0.0);
    }

    // The game clock and the component's update agree on the time.
    void Step(double time)
    {
        // The clock is set before the update because play and fade requests made between steps
        // start from the game time. A fade requested after Step(0.1) counts from 0.1.
        GetTimeManager().SetTime(time);
        animation->UpdateAnimation(time);
    }
    void Sample() { animation->SampleInternal(); }

    // Local positions, so moving the hip does not change what KneeX returns and each bone's curve
    // can be checked alone.
    float HipX() { return hip->QueryComponent<Transform>()->GetLocalPosition().x; }
    float KneeX() { return knee->QueryComponent<Transform>()->GetLocalPosition().x; }

    // Plain pointers into the hierarchy built by SetUp. A test that destroys one of these objects
    // early must set its pointer to null or not use it again.
    GameObject* root = nullptr;
    GameObject* hip = nullptr;
    GameObject* knee = nullptr;
    Animation* animation = nullptr;
};

TEST(AnimationBindingTest, KeyHashesNeverTakeTheSetsMarksAndMaterialAttributesParse)
{
    EXPECT_EQ(ElfHash(""), 0u);
    EXPECT_EQ(ElfHash("a"), 97u);
    // Each byte shifts the hash left by four bits and adds itself: 97 * 16 + 98 = 1650.
    EXPECT_EQ(ElfHash("ab"), (97u << 4) + 98u);
    // As a signed char the byte is -1, so the sum is 0xffffffff. The top four bits, shifted down
    // by 24, flip 0xf0 in the low byte to give 0xffffff0f, and clearing them leaves 0x0fffff0f.
    EXPECT_EQ(ElfHash("\xff"), 0x0fffff0fu) << "bytes are signed; the top four bits are folded in and cleared";
    // Empty strings hash to 0, so the XOR of the three parts gives 0 here and 1 on the next line.
    // Both are raised to 2, which keeps 0 and 1 out of the range of real keys. Other results pass
    // through unchanged, as the third key shows.
    EXPECT_EQ(CurveKeyHash("", "", 0), 2u);
    EXPECT_EQ(CurveKeyHash("", "", 1), 2u);
    EXPECT_EQ(CurveKeyHash("Hip", "m_LocalPosition", 4), ElfHash("Hip") ^ ElfHash("m_LocalPosition") ^ 4u);

    // One row for each form of attribute. An optional "[n]." picks the material, and a suffix
    // picks the component. Scale and offset share one group of four, so scale.x is 0, st.y is 1,
    // offset.x is 2 and offset.y is 3. The rejected rows have an index without its dot, an unknown
    // component letter, nothing after the dot, and no text at all.
    struct Case
    {
        const char* attribute;
        bool binds;
        int materialIndex;
        const char* property;
        uint32_t type;
        int component;
    } cases[] = {
        {"_Shininess", true, 0, "_Shininess", kBindMaterialFloat, 0},
        {"_Color.r", true, 0, "_Color", kBindMaterialColor, 0},
        {"_Color.g", true, 0, "_Color", kBindMaterialColor, 1},
        {"_Color.z", true, 0, "_Color", kBindMaterialColor, 2},
        {"[1]._Color.a", true, 1, "_Color", kBindMaterialColor, 3},
        {"_MainTex.scale.x", true, 0, "_MainTex", kBindMaterialScaleOffset, 0},
        {"_MainTex.st.y", true, 0, "_MainTex", kBindMaterialScaleOffset, 1},
        {"_MainTex.offset.x", true, 0, "_MainTex", kBindMaterialScaleOffset, 2},
        {"_MainTex.offset.y", true, 0, "_MainTex", kBindMaterialScaleOffset, 3},
        {"_MainTex.rotation", true, 0, "_MainTex", kBindMaterialTextureRotation, 0},
        {"[2]_NoDot", false, 0, "", kUnbound, 0},
        {"_Color.q", false, 0, "", kUnbound, 0},
        {"_Color.", false, 0, "", kUnbound, 0},
        {"", false, 0, "", kUnbound, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        MaterialAttribute parsed;
        // Asserted, so a wrong verdict ends the test before the fields are compared. For rejected
        // rows only the verdict counts; their other columns are fillers.
        ASSERT_EQ(ParseMaterialAttribute(c.attribute, parsed), c.binds);
        if (!c.binds)
            continue;
        EXPECT_EQ(parsed.materialIndex, c.materialIndex);
        EXPECT_EQ(parsed.property, c.property);
        EXPECT_EQ(parsed.type, c.type);
        EXPECT_EQ(parsed.component, c.component);
    }
}

TEST_F(AnimationComponentTest, ACrossFadeBlendsTheTwoPosesAndEndsOnTheNewClip)
{
    AnimationClip* a = HoldClip("A", "Hip", 1.0f);
    AnimationClip* b = HoldClip("B", "Hip", 5.0f);
    animation->SetClips({a, b});
    animation->PlayByName("A", kStopSameLayer);
    Step(0.1);
    EXPECT_NEAR(HipX(), 1.0f, 1e-4f);

    // The fade starts at 0.1 and lasts 0.5 s. At 0.35 it is half done and both states weigh 0.5,
    // giving 0.5 * 1 + 0.5 * 5 = 3. It is over at 0.6, before the step to 0.7.
    animation->CrossFadeByName("B", 0.5f, kStopSameLayer);
    Step(0.35);
    EXPECT_NEAR(HipX(), 3.0f, 1e-3f) << "halfway through the fade";
    Step(0.7);
    EXPECT_FALSE(animation->IsPlayingByName("A")) << "faded out and stopped";
    EXPECT_NEAR(HipX(), 5.0f, 1e-3f) << "the stopped state's last pose is sampled once, at a trace of weight";
    // One more update drops the stopped state's last trace, so the value can now be compared as an
    // exact float instead of within 1e-3.
    Step(0.8);
    EXPECT_FLOAT_EQ(HipX(), 5.0f);
    EXPECT_TRUE(animation->IsPlayingByName("B"));
    EXPECT_EQ(hip->QueryComponent<Transform>()->GetFlags() & Transform::kAnimatedMask, Transform::kAnimatedByCurve);
    // Two states drove the hip, yet its transform is listed once.
    ASSERT_EQ(animation->GetAffectedTransforms().size(), 1u);
    EXPECT_EQ(animation->GetAffectedTransforms()[0], hip->QueryComponent<Transform>());
}

TEST_F(AnimationComponentTest, AQueuedCloneStartsBehindOnceWhenTimeLeftReachesItsFadeButNeverBehindLoop)
{
    AnimationClip* once = SlideClip("Once", "Hip", 0.0f, 2.0f, 2.0f, kWrapModeOnce);
    AnimationClip* loop = SlideClip("Loop", "Hip", 0.0f, 2.0f, 2.0f, kWrapModeLoop);
    AnimationClip* next = SlideClip("Next", "Hip/Knee", 5.0f, 7.0f, 2.0f, kWrapModeLoop);
    animation->SetClips({once, loop, next});

    animation->PlayByName("Once", kStopSameLayer);
    // The request returns a separate state with its own name, but IsPlayingByName finds it under
    // the original name "Next". Once is 2 s long, so the clone is due when the clock passes 1.5,
    // where the time left equals the 0.5 s fade.
    AnimationState* clone = animation->QueueCrossFadeByName("Next", 0.5f, kWaitForOthers, kStopSameLayer);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetName(), "Next - Queued Clone");
    Step(1.4);
    EXPECT_FALSE(animation->IsPlayingByName("Next")) << "0.6 s left, fade 0.5";
    Step(1.6);
    EXPECT_TRUE(animation->IsPlayingByName("Next")) << "0.4 s left";
    // Once fades out on its own and leaves the last pose of its clip.
    for (double t = 1.7; t < 2.45; t += 0.1)
        Step(t);
    EXPECT_FALSE(animation->IsPlayingByName("Once"));
    // Next drives only the knee, so nothing writes the hip after Once has ended and its final
    // value of 2 remains.
    EXPECT_NEAR(HipX(), 2.0f, 1e-4f);

    // The clone from the first half is still looping at this point. Without the stop, the last
    // expectation would find "Next" playing whatever the new request did.
    animation->StopAll();
    animation->PlayByName("Loop", kStopSameLayer);
    animation->QueueCrossFadeByName("Next", 0.5f, kWaitForOthers, kStopSameLayer);
    // The steps from 3.0 to 8.5 cover several rounds of the 2 s clip. A looping state has no end
    // to approach, so the queued clone keeps waiting.
    for (double t = 3.0; t < 9.0; t += 0.5)
        Step(t);
    EXPECT_FALSE(animation->IsPlayingByName("Next"));
}

TEST_F(AnimationComponentTest, LayerWeightsShareOneValueAndALayerAboveHidesThoseBelow)
{
    AnimationClip* a = HoldClip("A", "Hip", 1.0f);
    AnimationClip* b = HoldClip("B", "Hip", 5.0f);
    AnimationClip* top = HoldClip("Top", "Hip", 100.0f);
    // Drives only the knee; sorts between Top and the hip states of layer 0.
    AnimationClip* other = HoldClip("Z", "Hip/Knee", 7.0f);
    animation->SetClips({a, b, top, other});

    // Weights within a layer are scaled to share what the layers above leave over. In the first
    // row 0.3 and 0.1 sum to 0.4 and become 0.75 and 0.25, so x is 0.75 + 1.25 = 2. In the fourth
    // row Top takes 0.5 and A and B get 0.25 each: 50 + 0.25 + 1.25 = 51.5.
    struct Case
    {
        const char* what;
        float a, b, top, z;
        float expected;
    } cases[] = {
        {"0.3 and 0.1 share as 0.75 and 0.25", 0.3f, 0.1f, 0.0f, 0.0f, 0.75f * 1.0f + 0.25f * 5.0f},
        {"a lone 0.3 applies in full", 0.3f, 0.0f, 0.0f, 0.0f, 1.0f},
        {"a layer above at 1 hides the layer below", 0.3f, 0.1f, 1.0f, 0.0f, 100.0f},
        {"a layer above at 0.5 leaves half", 0.5f, 0.5f, 0.5f, 0.0f, 0.5f * 100.0f + 0.25f * 1.0f + 0.25f * 5.0f},
        {"a state that drives other bones does not merge the layers", 1.0f, 0.0f, 1.0f, 1.0f, 100.0f},
    };
    // Set once for the whole table. The other three states stay together on the layer below.
    animation->FindState("Top")->SetLayer(1);
    double t = 0.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::pair<const char*, float> weights[] = {{"A", c.a}, {"B", c.b}, {"Top", c.top}, {"Z", c.z}};
        for (const auto& [name, weight] : weights)
        {
            AnimationState* state = animation->FindState(name);
            // Both enabled flag and weight are set for all four states in each row, so nothing
            // carries over from the row before. A weight of zero also disables the state.
            state->SetEnabled(weight > 0.0f);
            state->SetWeightImmediate(weight, false);
        }
        // The clock moves on for each row, but the clips hold constant values, so only the weights
        // decide the result.
        Step(t += 0.1);
        EXPECT_NEAR(HipX(), c.expected, 1e-3f);
    }
}

TEST_F(AnimationComponentTest, ValuesOneStateDrivesAloneTakeItsSampleBetweenValuesTwoStatesBlend)
{
    auto* probe = static_cast<AnimatedProbe*>(AddTestComponent(*hip, AnimatedProbe::kClassID));
    const Quaternionf quarter = AxisAngleToQuaternion(Vector3f(0, 1, 0), kPI / 2.0f);
    // Bound in this order: the hip's rotation, position (both states), scale
    // and field, then the knee's position (the second state alone).
    AnimationClip* pose = NewClip("Pose");
    pose->GetRotationCurves().push_back(
        MakeTrack<QuaternionCurve>("Hip", {QuatKey(0.0f, Quaternionf::identity), QuatKey(1.0f, quarter)}));
    pose->GetPositionCurves().push_back(
        MakeTrack<Vector3Curve>("Hip", {Vec3Key(0.0f, Vector3f(1, 0, 0)), Vec3Key(1.0f, Vector3f(3, 0, 0))}));
    pose->GetScaleCurves().push_back(
        MakeTrack<Vector3Curve>("Hip", {Vec3Key(0.0f, Vector3f(1, 2, 1)), Vec3Key(1.0f, Vector3f(1, 4, 1))}));
    pose->GetFloatCurves().push_back(FieldTrack("Hip", AnimatedProbe::kClassID, "m_Speed", 2.0f, 4.0f));
    // Shares just the hip's position with Pose. The knee track is bound last and belongs to this
    // clip alone, so a single-state value follows one that both states blend.
    AnimationClip* bend = NewClip("Bend");
    bend->GetPositionCurves().push_back(
        MakeTrack<Vector3Curve>("Hip", {Vec3Key(0.0f, Vector3f(5, 0, 0)), Vec3Key(1.0f, Vector3f(7, 0, 0))}));
    bend->GetPositionCurves().push_back(
        MakeTrack<Vector3Curve>("Hip/Knee", {Vec3Key(0.0f, Vector3f(0, 8, 0)), Vec3Key(1.0f, Vector3f(0, 9, 0))}));
    for (AnimationClip* clip : {pose, bend})
    {
        clip->SetWrapMode(kWrapModeLoop);
        clip->OnAfterLoad(kAfterLoadDefault);
    }
    // Copies, whose caches the component's sampling does not share.
    QuaternionCurve rotation = pose->GetRotationCurves()[0];
    Vector3Curve hipA = pose->GetPositionCurves()[0], scale = pose->GetScaleCurves()[0];
    Vector3Curve hipB = bend->GetPositionCurves()[0], kneeCurve = bend->GetPositionCurves()[1];
    FloatCurve speed = pose->GetFloatCurves()[0];
    animation->SetClips({pose, bend});
    // The weights sum to 1, so they apply to the shared hip position as they are: at 0.5 it is 0.3
    // * 2 + 0.7 * 6 = 4.8. Values driven by one state are not scaled by its weight, so m_Speed
    // reads 3 at that time and not 0.9.
    for (const auto& [name, weight] : {std::pair{"Pose", 0.3f}, std::pair{"Bend", 0.7f}})
    {
        AnimationState* state = animation->FindState(name);
        state->SetEnabled(true);
        state->SetWeightImmediate(weight, false);
    }
    // Both times are exact in binary, so the double given to Step and the float given to the
    // copied curves mean the same moment and exact comparisons hold.
    for (const float t : {0.25f, 0.5f})
    {
        SCOPED_TRACE(t);
        Step(t);
        const Transform& hipTransform = *hip->QueryComponent<Transform>();
        // Quaternion keys are interpolated component by component, which shortens the result, so
        // the sample is normalised before it is compared with the transform's rotation.
        const Quaternionf turned = NormalizeOrIdentity(rotation.curve.SampleClamped(t));
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(hipTransform.GetLocalRotation()[i], turned[i]);
        EXPECT_NEAR(HipX(), 0.3f * hipA.curve.SampleClamped(t).x + 0.7f * hipB.curve.SampleClamped(t).x, 1e-4f);
        EXPECT_EQ(hipTransform.GetLocalScale(), scale.curve.SampleClamped(t));
        EXPECT_EQ(hipTransform.GetLocalScaleKind(), kNonUniformScaleTransform) << "the written scale's kind";
        EXPECT_FLOAT_EQ(probe->m_Speed, speed.curve.SampleClamped(t));
        EXPECT_EQ(knee->QueryComponent<Transform>()->GetLocalPosition(), kneeCurve.curve.SampleClamped(t))
            << "the other state's own value, after one both blend";
    }
}

TEST_F(AnimationComponentTest, MoreStatesThanTheMasksHoldTakeTheGenericPathWithTheSameResult)
{
    std::vector<AnimationClip*> clips;
    for (int i = 0; i < 33; ++i)
    {
        // Numbering from 100 keeps every name at three digits, so text order and number order
        // agree and state i holds the value i under either.
        const std::string name = "S" + std::to_string(100 + i);
        clips.push_back(HoldClip(name.c_str(), "Hip", static_cast<float>(i)));
    }
    animation->SetClips(clips);
    // 32 enabled states and then 33, one on each side of the limit. The expected means, 15.5 and
    // 16, are far enough apart for the 1e-3 tolerance to notice a state left out or counted
    // wrongly.
    for (int count : {32, 33})
    {
        SCOPED_TRACE(count);
        for (int i = 0; i < 33; ++i)
        {
            AnimationState* state = animation->GetStateAtIndex(i);
            state->SetEnabled(i < count);
            // Set for disabled states too. In the first pass the last state has weight 1 but is
            // not enabled, and it must not shift the mean.
            state->SetWeightImmediate(1.0f, false);
        }
        Step(0.1 * count);
        // Equal weights: the mean of the held values.
        EXPECT_NEAR(HipX(), (count - 1) / 2.0f, 1e-3f);
    }
}

TEST_F(AnimationComponentTest, FloatAndBoolFieldsAreFoundThroughTheTypeTree)
{
    auto* probe = static_cast<AnimatedProbe*>(AddTestComponent(*knee, AnimatedProbe::kClassID));
    // Four of the eight tracks can bind: m_Speed, m_Flag, m_Enabled and the hip's position. The
    // unusable ones stand between them, so the remaining curves only reach the right targets if
    // the indices are renumbered after the drop.
    AnimationClip* clip = NewClip("Fields");
    clip->GetFloatCurves().push_back(FieldTrack("Hip/Knee", AnimatedProbe::kClassID, "m_Speed", 2.0f, 4.0f));
    clip->GetFloatCurves().push_back(FieldTrack("Hip/Knee", AnimatedProbe::kClassID, "m_Flag", 1.0f, -1.0f));
    clip->GetFloatCurves().push_back(FieldTrack("Hip/Knee", AnimatedProbe::kClassID, "m_Enabled", 1.0f, 0.0f));
    // Dropped without a word: an int field, a missing field, a missing path, a class no object has.
    clip->GetFloatCurves().push_back(FieldTrack("Hip/Knee", AnimatedProbe::kClassID, "m_Count", 0.0f, 9.0f));
    clip->GetFloatCurves().push_back(FieldTrack("Hip/Knee", AnimatedProbe::kClassID, "m_Nothing", 0.0f, 9.0f));
    clip->GetFloatCurves().push_back(FieldTrack("Hip/Nowhere", AnimatedProbe::kClassID, "m_Speed", 0.0f, 9.0f));
    clip->GetFloatCurves().push_back(FieldTrack("Hip", 123456, "m_Speed", 0.0f, 9.0f));
    clip->GetPositionCurves().push_back(
        MakeTrack<Vector3Curve>("Hip", {Vec3Key(0.0f, Vector3f(3, 0, 0)), Vec3Key(1.0f, Vector3f(4, 0, 0))}));
    clip->SetWrapMode(kWrapModeOnce);
    clip->OnAfterLoad(kAfterLoadDefault);
    animation->SetClips({clip});
    animation->PlayByName("Fields", kStopSameLayer);

    // Recording starts before the first update, so a message about any of the unusable tracks
    // would be caught there.
    LogRecorder log;
    Step(0.25);
    EXPECT_TRUE(log.Get().empty());
    EXPECT_EQ(animation->GetBoundCurves().size(), 4u) << "the others were dropped and the rest renumbered";
    EXPECT_NEAR(probe->m_Speed, 2.5f, 1e-4f);
    // The track runs from 1 to -1, so it reads 0.5 here, 0 at 0.5 and -1 at 1.0. A bool is set by
    // the distance from zero, not by the sign.
    EXPECT_TRUE(probe->m_Flag);
    EXPECT_TRUE(probe->GetEnabled()) << "0.75 is above the bool threshold";
    EXPECT_EQ(probe->m_Count, 0);
    // These keys have zero slope, so a quarter of the way in time covers 3 * 0.0625 - 2 * 0.015625
    // = 0.15625 of the distance from 3 to 4.
    EXPECT_NEAR(HipX(), 3.15625f, 1e-4f) << "flat keys ease in";
    const int afterLoads = probe->afterLoads;
    Step(0.5);
    EXPECT_EQ(probe->afterLoads, afterLoads + 1) << "one call for the three fields of one object";
    EXPECT_FALSE(probe->m_Flag) << "0 is within the threshold";
    Step(1.0);
    EXPECT_TRUE(probe->m_Flag) << "-1 is beyond it";
    EXPECT_FALSE(probe->GetEnabled());
}

TEST_F(AnimationComponentTest, AdditiveStatesAddTheirChangeFromTheFirstKey)
{
    AnimationClip* base = HoldClip("Base", "Hip", 1.0f);
    AnimationClip* add = SlideClip("Add", "Hip", 10.0f, 12.0f, 1.0f, kWrapModeLoop);
    AnimationClip* turn = NewClip("Turn");
    const Quaternionf quarter = AxisAngleToQuaternion(Vector3f(0, 1, 0), kPI / 2.0f);
    turn->GetRotationCurves().push_back(MakeTrack<QuaternionCurve>(
        "Hip", {QuatKey(0.0f, Quaternionf::identity), QuatKey(1.0f, quarter)}));
    turn->SetWrapMode(kWrapModeLoop);
    turn->OnAfterLoad(kAfterLoadDefault);
    animation->SetClips({base, add, turn});
    // Played before the other two are enabled, because kStopSameLayer would stop them while they
    // still share its layer.
    animation->PlayByName("Base", kStopSameLayer);
    for (const char* name : {"Add", "Turn"})
    {
        AnimationState* state = animation->FindState(name);
        // An additive state contributes its difference from its first key, times its weight, and
        // takes nothing away from Base. Add reads 11 at 0.5 and starts at 10, so it contributes
        // 0.5 * 1 and the hip ends at 1.5.
        state->SetBlendMode(kBlendModeAdditive);
        state->SetLayer(1);
        state->SetEnabled(true);
        state->SetWeightImmediate(0.5f, false);
    }
    Step(0.5);
    EXPECT_NEAR(HipX(), 1.0f + 0.5f * (11.0f - 10.0f), 1e-3f);
    // The curve is halfway between its keys (component-wise); half of that change is added.
    const Quaternionf rotation = hip->QueryComponent<Transform>()->GetLocalRotation();
    const Quaternionf expected = NormalizeOrIdentity(Quaternionf::identity * 0.75f + quarter * 0.25f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so a
    // value near 1 means the same orientation.
    EXPECT_NEAR(Dot(rotation, expected), 1.0f, 1e-4f);
}

TEST_F(AnimationComponentTest, DestroyingADrivenObjectDropsItsBindingsAndTheRestPlayOn)
{
    animation->SetClips({SlideClip("Both", "Hip", 0.0f, 1.0f, 1.0f, kWrapModeLoop)});
    AnimationClip* clip = animation->FindState("Both")->GetClip();
    // The second track is added through the state's own clip after SetClips, and the OnAfterLoad
    // call below makes the component take it up.
    clip->GetPositionCurves().push_back(
        MakeTrack<Vector3Curve>("Hip/Knee", {Vec3Key(0.0f, Vector3f(3, 0, 0)), Vec3Key(1.0f, Vector3f(4, 0, 0))}));
    clip->OnAfterLoad(kAfterLoadDefault);
    animation->PlayByName("Both", kStopSameLayer);
    Step(0.25);
    EXPECT_EQ(animation->GetBoundCurves().size(), 2u);
    DestroyTestGameObject(knee);
    knee = nullptr;
    // The bindings are gone as soon as the object is destroyed, with no update in between, so no
    // pointer to the dead transform is left to write through.
    EXPECT_TRUE(animation->GetBoundCurves().empty()) << "a destroyed target clears every binding";
    // This update binds again from the clip. The path "Hip/Knee" no longer leads anywhere, so one
    // curve remains and the hip goes on at 0.5.
    Step(0.5);
    EXPECT_EQ(animation->GetBoundCurves().size(), 1u);
    EXPECT_NEAR(HipX(), 0.5f, 1e-4f);
}

TEST_F(AnimationComponentTest, RequestsForMissingStatesLogAndChangeNothing)
{
    animation->SetClips({HoldClip("A", "Hip", 1.0f)});
    LogRecorder log;
    EXPECT_TRUE(animation->PlayByName("Missing", kStopSameLayer)) << "the log says it, not the result";
    animation->BlendByName("Missing", 1.0f, 0.3f);
    // A state that belongs to no component. Passed by reference, it gets past the lookup by name
    // and reaches the check for attachment instead.
    AnimationState stranger;
    animation->CrossFade(stranger, 0.0f, kStopSameLayer, true);
    const std::vector<std::string> texts = LoggedTexts(log);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "The animation state Missing could not be played because it couldn't be found!\nPlease "
                        "attach an animation clip with the name 'Missing' or call this function only for existing "
                        "animations.");
    // PlayByName and BlendByName report a missing state with the same text.
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_NE(texts[2].find("is not attached to the animation component!"), std::string::npos);
    EXPECT_FALSE(animation->IsPlaying());
    // The list holds one state, so 1 is the first index past the end. Indices out of range on
    // either side give null.
    EXPECT_EQ(animation->GetStateAtIndex(1), nullptr);
    EXPECT_EQ(animation->GetStateAtIndex(-1), nullptr);
}

TEST_F(AnimationComponentTest, TheManagerUpdatesPhysicsAnimationsOncePerFixedStep)
{
    auto* manager = CreateObject<AnimationManager>(kAfterLoadCreatedInCode, kMemBaseObject);
    SetGlobalManager(kAnimationManager, manager);
    auto* probe = static_cast<AnimatedProbe*>(AddTestComponent(*hip, AnimatedProbe::kClassID));
    AnimationClip* clip = NewClip("Speed");
    clip->GetFloatCurves().push_back(FieldTrack("Hip", AnimatedProbe::kClassID, "m_Speed", 0.0f, 1.0f));
    clip->SetWrapMode(kWrapModeLoop);
    clip->OnAfterLoad(kAfterLoadDefault);
    // Moves the component to the list that is updated in fixed steps. Each update that writes
    // m_Speed raises the probe's afterLoads, so that counter stands for the number of updates.
    animation->SetAnimatePhysics(true);
    animation->SetClips({clip});
    animation->PlayByName("Speed", kStopSameLayer);

    TimeManager& time = GetTimeManager();
    ASSERT_NEAR(time.GetFixedDeltaTime(), 0.02f, 1e-6f);
    // The first fixed step after the reset runs at 0; then frames every
    // 0.03 s, off the 0.02 s grid, see one and two steps in turn.
    time.SetTime(0.005);
    while (time.StepFixedTime())
        manager->Update();
    // Frame 1 ends at 0.035 and holds the fixed step at 0.02; frame 2 ends at 0.065 and holds 0.04
    // and 0.06; frame 3 holds 0.08; frame 4 ends at 0.125 and holds 0.10 and 0.12.
    std::vector<int> perFrame;
    for (int frame = 1; frame <= 4; ++frame)
    {
        const int before = probe->afterLoads;
        time.SetTime(0.005 + 0.03 * frame);
        // The guard ends the loop after ten steps, so a clock that never catches up fails the
        // count instead of hanging the test.
        for (int guard = 0; guard < 10 && time.StepFixedTime(); ++guard)
            manager->Update();
        // The frame's own update, outside the fixed steps. It must add nothing for a physics
        // animation, or each count would be one higher.
        manager->Update();
        perFrame.push_back(probe->afterLoads - before);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{1, 2, 1, 2}));

    animation->SetAnimatePhysics(false);
    const int before = probe->afterLoads;
    // Between 0.125 and 0.15 lies one fixed step, at 0.14, and then comes the frame's update. A
    // component present in both lists would be updated twice.
    time.SetTime(0.15);
    ASSERT_TRUE(animation->IsPlaying());
    while (time.StepFixedTime())
        manager->Update();
    manager->Update();
    EXPECT_EQ(probe->afterLoads - before, 1) << "back in the frame list";
    // The slot is cleared before the manager is deleted, so that TearDown does not destroy the
    // component while a dangling manager is installed.
    SetGlobalManager(kAnimationManager, nullptr);
    DeleteObject(manager);
}
} // namespace

namespace
{
// Stands in for the script host: records each event's function and runs
// what the test gives for it.
class RecordingScripting final : public AnimationScripting
{
public:
    // This and BindScriptField report that nothing was found or bound, so in these tests the host
    // only matters for events.
    Orvex::Component* FindScriptBehaviour(Orvex::GameObject&, Object*) override { return nullptr; }
    bool BindScriptField(Orvex::Component&, const std::string&, BoundAttribute&) override { return false; }
    bool FireAnimationEvent(AnimationEvent& event, AnimationState& state, Animation&) override
    {
        // The name is recorded before the action runs, so an action that destroys the component
        // still leaves its trace. Names are joined with single spaces in firing order.
        calls += (calls.empty() ? "" : " ") + event.functionName;
        auto action = actions.find(event.functionName);
        if (action != actions.end())
            action->second(state);
        return true;
    }
    // Returns the record and empties it, so each check sees only the events fired since the one
    // before.
    std::string Take()
    {
        std::string taken;
        taken.swap(calls);
        return taken;
    }

    std::string calls;
    std::map<std::string, std::function<void(AnimationState&)>> actions;
};

TEST_F(AnimationComponentTest, AnEventThatRetimesTheStateStopsTheFiringAndTheNextUpdateSearchesAgain)
{
    RecordingScripting scripting;
    // Installs the recorder for the length of this scope. It is declared after scripting and so
    // goes away first, before the object it refers to.
    const ScopedService<AnimationScripting> installed(scripting);
    scripting.actions["Retime"] = [](AnimationState& state) { state.SetTime(0.8f); };
    AnimationClip* clip = SlideClip("Events", "Hip", 0.0f, 1.0f, 1.0f, kWrapModeLoop);
    for (auto [time, name] : {std::pair<float, const char*>{0.2f, "Retime"}, {0.4f, "B"}, {0.9f, "C"}})
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = name;
        clip->GetEvents().push_back(event);
    }
    clip->OnAfterLoad(kAfterLoadDefault);
    animation->SetClips({clip});
    animation->PlayByName("Events", kStopSameLayer);
    // The step from 0 to 0.5 passes the events at 0.2 and 0.4. The first one moves the state to
    // 0.8, which makes the rest of the pending range meaningless, so firing stops there.
    Step(0.5);
    EXPECT_EQ(scripting.Take(), "Retime") << "B is not fired after the state was moved";
    EXPECT_NEAR(animation->FindState("Events")->GetWrappedTime(), 0.8f, 1e-5f);
    // The state goes on from 0.8, not from 0.5. Another 0.1 s brings it to C at 0.9, while B now
    // lies behind it.
    Step(0.6);
    EXPECT_EQ(scripting.Take(), "C");
}

TEST_F(AnimationComponentTest, AnEventThatClearsTheClipListDuringItsCallLeavesTheUpdateCleanly)
{
    RecordingScripting scripting;
    const ScopedService<AnimationScripting> installed(scripting);
    AnimationClip* clip = SlideClip("Events", "Hip", 0.0f, 1.0f, 1.0f, kWrapModeOnce);
    AnimationEvent event;
    event.time = 0.1f;
    event.functionName = "Destroy";
    // Both events sit at 0.1 and fall due in the same update, in the order they were added. After
    // follows directly on the one that destroys everything.
    clip->GetEvents().push_back(event);
    event.functionName = "After";
    clip->GetEvents().push_back(event);
    clip->OnAfterLoad(kAfterLoadDefault);
    animation->SetClips({clip});
    animation->PlayByName("Events", kStopSameLayer);
    GameObject* doomed = root;
    // Destroys the whole hierarchy, including the component that is in the middle of its update.
    // Clearing root keeps TearDown from destroying it again; hip, knee and animation are stale
    // from here on and must not be read.
    scripting.actions["Destroy"] = [&](AnimationState&) {
        DestroyTestGameObject(doomed);
        root = nullptr;
    };
    GetTimeManager().SetTime(0.5);
    animation->UpdateAnimation(0.5);
    // Asks only the recorder, which outlives the component.
    EXPECT_EQ(scripting.Take(), "Destroy") << "nothing of the destroyed component runs on";
}
} // namespace

namespace
{
TEST_F(AnimationComponentTest, TheStoredFieldsComeInTheirOrderAndOldNamesAreKnown)
{
    TypeTree tree;
    GenerateTypeTree(*animation, tree);
    std::vector<std::string> fields;
    // Lists direct children only, as type and name, with " 2048" added where that bit is set in
    // the meta flag. The order is part of what is compared, so moving a field in the component's
    // Transfer fails the test.
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(child.m_Type + " " + child.m_Name + (child.m_MetaFlag & 2048 ? " 2048" : ""));
    const std::vector<std::string> expected = {
        "PPtr<GameObject> m_GameObject", "UInt8 m_Enabled",   "PPtr<AnimationClip> m_Animation 2048",
        "vector m_Animations 2048",      "int m_WrapMode",    "bool m_PlayAutomatically 2048",
        "bool m_AnimatePhysics",         "int m_CullingType", "AABB m_UserAABB",
    };
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(tree.m_Version, 3);
    const FieldRenameRegistry& renames = GetFieldRenames();
    // The registry is keyed by class and field name, and each entry holds the older names under
    // which the field may appear in stored data.
    const auto physics = renames.find({"Animation", "m_AnimatePhysics"});
    ASSERT_NE(physics, renames.end());
    EXPECT_EQ(physics->second.count("m_PlayFixedFrameRate"), 1u);
    EXPECT_TRUE(renames.count({"Animation", "m_AnimateOnlyIfVisible"}));
}
} // namespace

namespace
{
TEST_F(AnimationComponentTest, LoadedComponentsPlayTheirDefaultClipAndStatesTakeTheComponentsWrapMode)
{
    AnimationClip* spin = SlideClip("Spin", "Hip", 0.0f, 1.0f, 1.0f, kWrapModeDefault);
    AnimationClip* once = SlideClip("Once", "Hip", 0.0f, 1.0f, 1.0f, kWrapModeOnce);
    // The component's mode reaches only clips whose own mode is Default. Spin therefore loops,
    // while Once keeps the mode it was given.
    animation->SetWrapMode(kWrapModeLoop);
    animation->SetClip(spin);
    animation->SetClips({spin, once});
    animation->OnAfterLoad(kAfterLoadDefault);
    EXPECT_FALSE(animation->IsPlaying()) << "mode 0 is not a load that plays";
    animation->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_TRUE(animation->IsPlayingByName("Spin"));
    EXPECT_EQ(animation->FindState("Spin")->GetWrapMode(), kWrapModeLoop) << "a Default clip takes the component's";
    EXPECT_EQ(animation->FindState("Once")->GetWrapMode(), kWrapModeOnce);

    // With automatic play off, the same kind of load that started Spin above must leave the
    // component idle. StopAll comes first because Spin is still playing.
    animation->SetPlayAutomatically(false);
    animation->StopAll();
    animation->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_FALSE(animation->IsPlaying());

    // A default clip that is not in the list.
    AnimationClip* stray = SlideClip("Stray", "Hip", 0.0f, 1.0f, 1.0f, kWrapModeLoop);
    animation->SetClip(stray);
    LogRecorder log;
    // Setting the default clip does not attach it to the list, so there is no state to play.
    // Unlike PlayByName with a missing name, this returns false as well as logging.
    EXPECT_FALSE(animation->PlayDefault(kStopAll));
    EXPECT_EQ(LoggedTexts(log), std::vector<std::string>{"Default clip could not be found in attached animations list."});
}

TEST_F(AnimationComponentTest, AReloadedClipMovesTheStopTimeAndIsBoundAgain)
{
    AnimationClip* clip = SlideClip("Grow", "Hip", 0.0f, 1.0f, 1.0f, kWrapModeOnce);
    animation->SetClips({clip});
    animation->PlayByName("Grow", kStopSameLayer);
    Step(0.5);
    EXPECT_EQ(animation->GetBoundCurves().size(), 1u);
    // The new track ends at 4 s and so stretches the clip from 1 s to 4 s while its state is
    // playing.
    clip->GetPositionCurves().push_back(
        MakeTrack<Vector3Curve>("Hip/Knee", {Vec3Key(0.0f, Vector3f(3, 0, 0)), Vec3Key(4.0f, Vector3f(3, 0, 0))}));
    // The reload is announced through the callback that SetUp installs. The state takes the new
    // stop time at once, before any further update.
    clip->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_FLOAT_EQ(animation->FindState("Grow")->GetStopTime(), 4.0f);
    // At 2.0 the old 1 s clip would have run out and stopped. The same update binds the knee
    // track, which holds 3 throughout.
    Step(2.0);
    EXPECT_TRUE(animation->IsPlaying()) << "plays on to the new end";
    EXPECT_EQ(animation->GetBoundCurves().size(), 2u);
    EXPECT_FLOAT_EQ(KneeX(), 3.0f);
}
} // namespace
