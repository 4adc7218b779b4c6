/*
 * Runs whole fixed steps and frames of the physics manager and compares the transforms of game
 * objects with the poses of their kit actors. A typical test builds objects with bodies, advances
 * them with Step (plain fixed steps) or Frame (a moment of game time), then reads TransformOf on
 * one side and ActorPose on the other. Between the two lies the write-back, whose order, messages,
 * blending and handling of sleeping bodies are pinned down here. Tests that count kit calls clear
 * the counters after their set-up, so that just the calls under test remain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Dynamics/DynamicsTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Counts the "OnTransformChanged" messages its game object receives.
class MoveListener : public Component
{
    ORVEX_DECLARE_OBJECT(MoveListener, Component, 211)
public:
    MoveListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    // Hands over the base data alone: heard is not serialized and starts at 0 in a new listener.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    static void InitializeClass()
    {
        // Binds the message to the handler; the int parameter it carries is ignored by
        // OnTransformChanged, which only counts.
        ORVEX_REGISTER_MESSAGE(MoveListener, kOnTransformChanged, OnTransformChanged, kMessageParameterInt);
    }
    void OnTransformChanged(MessageData&) { ++heard; }
    int heard = 0;
};
} // namespace

ORVEX_IMPLEMENT_OBJECT(MoveListener)

namespace
{
// The bool is never read. Its initializer runs during static initialisation, before main, and that
// call is what makes the class known to the test environment.
[[maybe_unused]] const bool s_ListenerRegistered =
    AddObjectModelTestClass(&MoveListener::RegisterClass, &MoveListener::InitializeClass);
} // namespace

class PhysicsStepTest : public PhysicsTest
{
protected:
    PhysicsKit& Kit() { return *GetPhysicsSDK(); }

    // With gravity and angular drag off, a velocity set here stays as it is, so expected positions
    // are simply velocity times steps times kFixedStep.
    Rigidbody& WeightlessBody(GameObject& object, const Vector3f& velocity = Vector3f::zero)
    {
        Rigidbody& body = AddBody(object);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        body.SetVelocity(velocity);
        return body;
    }

    // Reads the pose from the kit, not from the transform, so a test can tell a moved actor from a
    // written transform.
    KitPose ActorPose(Rigidbody& body) { return Kit().GetGlobalPose(body.GetActor()); }
};

TEST_F(PhysicsStepTest, ABoxDroppedTwoMetresComesToRestOnAStaticBox)
{
    // The floor is 1 thick and centred at -0.5, so its top is y = 0. A unit box therefore rests
    // with its centre at 0.5, two metres below its start at 2.5.
    GameObject& floor = NewObject("Floor", Vector3f(0, -0.5f, 0));
    AddBox(floor, Vector3f(4, 1, 4));
    GameObject& box = NewObject("Box", Vector3f(0, 2.5f, 0));
    AddBox(box);
    Rigidbody& body = AddBody(box, 1.0f);
    // Free fall, step by step: after n steps of dt the box fell g dt^2 n (n + 1) / 2.
    Step(25);
    // With a step of 0.02 the fall is 9.81 * 0.0004 * 325 = 1.275, which leaves the box at about
    // 1.225, still clear of the floor.
    EXPECT_NEAR(TransformOf(box).GetPosition().y, 2.5f - 9.81f * kFixedStep * kFixedStep * 25 * 26 / 2, 1e-4f);
    Step(75);
    ExpectNear(TransformOf(box).GetPosition(), Vector3f(0, 0.5f, 0), 0.02f, "at rest on the floor");
    EXPECT_LT(Magnitude(body.GetVelocity()), 0.05f);
    // Exact equality: the transform must hold the very pose of the actor, not a recomputed one.
    EXPECT_EQ(TransformOf(box).GetPosition(), ActorPose(body).position);
}

// A body's game object that nobody else listens on is written without its
// components being asked; one that gains a listener, on itself or on a
// child, is asked again from the next step on.
TEST_F(PhysicsStepTest, ListenersGainedByAMovingBodyHearItsWriteBack)
{
    GameObject& box = NewObject("Box");
    AddBox(box);
    Rigidbody& body = WeightlessBody(box, Vector3f(1, 0, 0));
    Step(2);
    // The world matrix asked for between steps follows the next write.
    EXPECT_EQ(TransformOf(box).GetLocalToWorldMatrix().GetPosition(), ActorPose(body).position);
    Step();
    EXPECT_EQ(TransformOf(box).GetLocalToWorldMatrix().GetPosition(), ActorPose(body).position);

    MoveListener& own = Add<MoveListener>(box);
    Step(2);
    // One message for each of the two steps; the steps before the listener was added are not
    // counted.
    EXPECT_EQ(own.heard, 2);

    GameObject& child = NewObject("Child", Vector3f::zero, &box);
    // Moves the child onto the box before its listener exists, so this change is not heard and the
    // last check can compare the child with the box's actor directly.
    TransformOf(child).SetLocalPosition(Vector3f::zero);
    MoveListener& below = Add<MoveListener>(child);
    // With the box's own listener gone, the message can now only be wanted by the child.
    DestroyObjectImmediate(&own);
    Step();
    EXPECT_EQ(below.heard, 1);
    ExpectNear(TransformOf(child).GetPosition(), ActorPose(body).position, 1e-5f, "child");
}

TEST_F(PhysicsStepTest, ParentsAreWrittenBeforeTheirChildren)
{
    GameObject& parent = NewObject("Parent", Vector3f(0, 5, 0));
    GameObject& child = NewObject("Child", Vector3f(0, 6, 0), &parent);
    // The child's body joins first: the order of writing must come from depth.
    Rigidbody& childBody = WeightlessBody(child, Vector3f(0, 0, 1));
    WeightlessBody(parent, Vector3f(2, 0, 0));
    Step(10);
    // 2 m/s over 10 steps of 0.02 s gives 0.4. A child written before its parent would afterwards
    // be dragged along by the parent's 0.04 of that step.
    ExpectNear(TransformOf(parent).GetPosition(), Vector3f(0.4f, 5, 0), 1e-4f, "parent");
    ExpectNear(TransformOf(child).GetPosition(), ActorPose(childBody).position, 1e-5f, "child");
    ExpectNear(TransformOf(child).GetPosition(), Vector3f(0, 6, 0.2f), 1e-4f, "child");
}

TEST_F(PhysicsStepTest, ASleepingChildFollowsItsParentAndStaysAsleep)
{
    GameObject& parent = NewObject("Parent");
    GameObject& child = NewObject("Child", Vector3f(0, 2, 0), &parent);
    Rigidbody& parentBody = WeightlessBody(parent);
    Rigidbody& childBody = WeightlessBody(child);
    // The limit of 400 steps keeps the loop finite if the body never falls asleep; the assertion
    // after it then stops the test.
    for (int i = 0; i < 400 && !Kit().IsSleeping(childBody.GetActor()); ++i)
        Step();
    ASSERT_TRUE(Kit().IsSleeping(childBody.GetActor()));

    parentBody.SetVelocity(Vector3f(1, 0, 0));
    Step(10);
    EXPECT_TRUE(Kit().IsSleeping(childBody.GetActor()));
    ExpectNear(TransformOf(parent).GetPosition(), Vector3f(0.2f, 0, 0), 1e-4f, "parent");
    // The child's own body has no velocity, so its actor can only have reached x = 0.2 by
    // following the parent's transform.
    ExpectNear(ActorPose(childBody).position, Vector3f(0.2f, 2, 0), 1e-4f, "the child's actor");
}

TEST_F(PhysicsStepTest, InterpolatedBodiesShowTheBlendOfTheirLastTwoSteps)
{
    GameObject& object = NewObject("Smooth");
    Rigidbody& body = WeightlessBody(object, Vector3f(1, 0, 0));
    body.SetInterpolation(Rigidbody::kInterpolate);

    // Until a fixed step has stored a previous pose the transform stays put.
    Kit().SetGlobalPosition(body.GetActor(), Vector3f(7, 0, 0));
    manager->AfterFixedStepsHook();
    EXPECT_EQ(TransformOf(object).GetPosition(), Vector3f::zero);
    // Puts the actor back, so the frames below start from the place the transform still shows.
    Kit().SetGlobalPosition(body.GetActor(), Vector3f::zero);

    int blended = 0;
    for (int frame = 0; frame < 20; ++frame)
    {
        // Frames are 0.013 apart and fixed steps 0.02, so the two drift against each other and
        // frames land at varying distances past a step.
        Frame(frame * 0.013);
        const float d = static_cast<float>(time->GetCurTime()) - static_cast<float>(time->GetFixedTime().curFrameTime);
        // A frame 0.005 past the last step gives t = 0.25: at 1 m/s the transform is then shown
        // 0.75 * 0.02 = 0.015 behind the actor.
        const float t = std::clamp(d / kFixedStep, 0.0f, 1.0f);
        const float actorX = ActorPose(body).position.x;
        if (frame < 3)
            continue;
        // One step behind, blended by how far the frame is past the step.
        EXPECT_NEAR(TransformOf(object).GetPosition().x, actorX - (1.0f - t) * kFixedStep, 1e-4f) << frame;
        // Counts frames clearly between two steps. Without enough of them the check above would
        // hold at the end points alone and prove no blending.
        blended += t > 0.05f && t < 0.95f ? 1 : 0;
    }
    EXPECT_GT(blended, 3);
}

TEST_F(PhysicsStepTest, ExtrapolatedBodiesShowThePoseAheadByTheirVelocities)
{
    GameObject& object = NewObject("Ahead");
    Rigidbody& body = WeightlessBody(object, Vector3f(1, 0, 0));
    body.SetInterpolation(Rigidbody::kExtrapolate);
    for (int frame = 0; frame < 10; ++frame)
        Frame(frame * 0.013);
    const float d = static_cast<float>(time->GetCurTime()) - static_cast<float>(time->GetFixedTime().curFrameTime);
    // At d = 0 the extrapolated pose equals the actor's pose and the comparison below would show
    // nothing.
    ASSERT_GT(d, 0.0f);
    ExpectNear(TransformOf(object).GetPosition(), ActorPose(body).position + Vector3f(d, 0, 0), 1e-5f, "p + v d");
    EXPECT_EQ(TransformOf(object).GetRotation(), ActorPose(body).rotation);

    // With a spin the shown rotation turns ahead too.
    body.SetAngularVelocity(Vector3f(0, 2, 0));
    Frame(10 * 0.013);
    const float ahead = static_cast<float>(time->GetCurTime()) - static_cast<float>(time->GetFixedTime().curFrameTime);
    // The spin is 2 rad/s about y, so the shown rotation leads the actor's by an angle of 2 *
    // ahead.
    const Quaternionf expected = AxisAngleToQuaternion(Vector3f::yAxis, 2.0f * ahead) * ActorPose(body).rotation;
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(Dot(TransformOf(object).GetRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(PhysicsStepTest, WithTimeStandingStillOnlyCollisionsAreDetected)
{
    GameObject& object = NewObject("Box", Vector3f(0, 3, 0));
    AddBox(object);
    AddBody(object);
    time->SetTimeScale(0.0f);
    // The first frame after a reset still runs its one fixed step.
    Frame(0.0);
    // Taken after the first frame, because that frame's fixed step already lets the box fall a
    // little.
    const Vector3f stopped = TransformOf(object).GetPosition();
    TestKit()->Clear();
    for (int frame = 1; frame < 5; ++frame)
        Frame(frame * 0.02);
    EXPECT_EQ(TestKit()->Count("Simulate"), 0);
    // One detection for each of frames 1 to 4, while the simulation itself is not run.
    EXPECT_EQ(TestKit()->Count("DetectCollisions"), 4);
    EXPECT_EQ(TransformOf(object).GetPosition(), stopped);
}

TEST_F(PhysicsStepTest, AnEmptiedSceneIsRebuiltWithItsMaterialsAndSettings)
{
    manager->SetGravity(Vector3f(0, -5, 0));
    PhysicMaterial* ice = CreateObject<PhysicMaterial>(kAfterLoadCreatedInCode, kMemBaseObject);
    ice->dynamicFriction = 0.02f;
    ice->OnAfterLoad(kAfterLoadDefault);

    // A body kept across the load keeps the scene as it is.
    GameObject& survivor = NewObject("Survivor");
    AddBody(survivor);
    TestKit()->Clear();
    // The hook releases the scene only when no body is left in it, which is why the same call is
    // made again after the survivor is destroyed.
    manager->LevelClearedHook();
    EXPECT_EQ(TestKit()->Count("ReleaseScene"), 0);
    Destroy(survivor);

    manager->LevelClearedHook();
    EXPECT_EQ(TestKit()->Count("ReleaseScene"), 1);
    EXPECT_EQ(Kit().GetGravity(GetPhysicsScene()), Vector3f(0, -5, 0));
    KitMaterialDesc desc;
    // The index is asked of the material after the rebuild, so the check follows the material to
    // wherever it lives in the new scene.
    ASSERT_TRUE(Kit().SaveMaterial(GetPhysicsScene(), ice->GetMaterialIndex(), desc));
    EXPECT_EQ(desc.dynamicFriction, 0.02f);
    EXPECT_EQ(Kit().GetActorGroupPairFlags(GetPhysicsScene(), 1, 2), 14u);
    DeleteObject(ice);
}

TEST_F(PhysicsStepTest, ConstantForcesPushInWorldOrBodyAxesAndNeedABody)
{
    GameObject& object = NewObject("Balloon");
    // A quarter turn about z makes body axes and world axes differ; otherwise both kinds of force
    // would give the same result.
    TransformOf(object).SetRotation(AxisAngleToQuaternion(Vector3f::zAxis, 1.5707964f));
    Rigidbody& body = WeightlessBody(object);
    ConstantForce& push = Add<ConstantForce>(object);
    push.SetForce(Vector3f(0, 10, 0));
    // The behaviour update hands the force to the body and the step turns it into velocity, so
    // they must run in this order: 10 * 0.02 = 0.2 m/s.
    GetFixedBehaviourManager().Update();
    Step();
    ExpectNear(body.GetVelocity(), Vector3f(0, 10 * kFixedStep, 0), 1e-5f, "world force");

    body.SetVelocity(Vector3f::zero);
    push.SetForce(Vector3f::zero);
    push.SetRelativeForce(Vector3f(0, 10, 0));
    GetFixedBehaviourManager().Update();
    Step();
    // The body's up axis points along world -x.
    ExpectNear(body.GetVelocity(), Vector3f(-10 * kFixedStep, 0, 0), 1e-5f, "relative force");

    body.SetVelocity(Vector3f::zero);
    push.SetEnabled(false);
    GetFixedBehaviourManager().Update();
    Step();
    // Exactly zero also shows that no force from the earlier rounds is carried over into this
    // step.
    EXPECT_EQ(body.GetVelocity(), Vector3f::zero);

    // Without a body a constant force has nothing to push.
    GameObject& bare = NewObject("Bare");
    Add<ConstantForce>(bare).SetForce(Vector3f(1, 1, 1));
    GetFixedBehaviourManager().Update();
}

TEST_F(PhysicsStepTest, TooDeepHierarchiesShareTheLastDepthList)
{
    // Must exist before the body is added, since the warning is logged at that moment.
    LogRecorder log;
    GameObject* parent = &NewObject("Level 0");
    // Makes 63 nested levels under the root; parent ends up at the deepest one, which gets the
    // body.
    for (int depth = 1; depth < 64; ++depth)
        parent = &NewObject("Level", Vector3f::zero, parent);
    Rigidbody& body = WeightlessBody(*parent, Vector3f(1, 0, 0));
    EXPECT_EQ(log.Count("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"),
              1);
    Step();
    // Sharing a list costs only the ordering among deep bodies: this one is still written back.
    EXPECT_EQ(TransformOf(*parent).GetPosition(), ActorPose(body).position);
    EXPECT_GT(TransformOf(*parent).GetPosition().x, 0.0f);
}
