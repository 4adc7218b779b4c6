// Hinge joints (what reaches the kit, breaking) and character controllers
// (capsule size, slope limit, fitting, the write-back).

#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Tests/Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Support/LogCapture.h"

class HingeJointTest : public PhysicsTest
{
protected:
    // The collider and the body are added before the joint, because a joint on an object without a
    // body gets no kit joint, as RefusedJointsHaveNoKitJoint checks.
    Orvex::HingeJoint& Hinge(GameObject& object)
    {
        AddBox(object);
        AddBody(object);
        return Add<Orvex::HingeJoint>(object);
    }
};

// The normal is perpendicular to the axis: from the anchor's lever, or any
// perpendicular when the anchor lies on the axis line.
TEST_F(HingeJointTest, FramesFromAnchorAndAxis)
{
    struct Case
    {
        Vector3f anchor;
        Vector3f axis;
        Vector3f normal;
    };
    // In the second case the lever is (0, 2, 0), and axis x lever = (1, 0, 0) x (0, 2, 0) = (0, 0,
    // 2), normalized to (0, 0, 1). The first has no lever and takes y as a perpendicular of x. The
    // third has a zero axis, which must still give a usable unit normal and no NaN.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 2, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
    };
    GameObject& object = NewObject("Door", Vector3f(1, 2, 3));
    Orvex::HingeJoint& hinge = Hinge(object);
    for (const Case& c : cases)
    {
        hinge.SetAnchor(c.anchor);
        hinge.SetAxis(c.axis);
        // The same joint is created again on each pass, so Create must also replace a kit joint
        // that is already there.
        hinge.Create();
        Vector3f anchor, axis, normal;
        hinge.GetGlobalFrame(anchor, axis, normal);
        ExpectNear(normal, c.normal, 1e-6f, "normal");
        // Without a connected body the second frame is the world's.
        KitRevoluteJointDesc desc;
        GetPhysicsSDK()->SaveJointToDesc(hinge.GetKitJoint(), desc);
        EXPECT_EQ(desc.actors[1], nullptr);
        // The door is neither rotated nor scaled, so its world anchor is position plus anchor: (1,
        // 4, 3) in the second case.
        ExpectNear(desc.localAnchor[1], Vector3f(1, 2, 3) + c.anchor, 1e-6f, "world anchor");
    }
}

TEST_F(HingeJointTest, SettingsReachTheKitInRadians)
{
    GameObject& object = NewObject("Door");
    Orvex::HingeJoint& hinge = Hinge(object);
    JointLimits limits;
    // The limits are given in the wrong order on purpose, min above max. They reach the kit
    // swapped, and each bounce moves with its angle: low is -30 degrees with 0.2, high is 30
    // degrees with 0.1.
    limits.min = 30;
    limits.minBounce = 0.1f;
    limits.max = -30;
    limits.maxBounce = 0.2f;
    hinge.SetLimits(limits);
    JointSpring spring;
    spring.targetPosition = 90;
    hinge.SetSpring(spring);
    JointMotor motor;
    motor.targetVelocity = 180;
    hinge.SetMotor(motor);
    hinge.SetUseSpring(true);
    const KitRevoluteJointDesc& desc = TestKit()->lastJointDesc;
    // Only the spring is switched on, which is bit 4. The limit and motor values are still filled
    // in below; their flags, the remaining bits of 7, decide whether they are used.
    EXPECT_EQ(desc.flags, 4u);
    EXPECT_EQ(desc.spring.targetValue, 1.5707964f);
    EXPECT_EQ(desc.motor.velTarget, 3.1415927f);
    EXPECT_EQ(desc.limit.low.value, -0.5235988f);
    EXPECT_EQ(desc.limit.low.restitution, 0.2f);
    EXPECT_EQ(desc.limit.high.value, 0.5235988f);
    EXPECT_EQ(desc.limit.high.restitution, 0.1f);
    // No break force was set, and the kit then gets the largest finite float, not an infinity.
    EXPECT_EQ(desc.maxForce, std::numeric_limits<float>::max());
    hinge.SetUseLimits(true);
    hinge.SetUseMotor(true);
    EXPECT_EQ(TestKit()->lastJointDesc.flags, 7u);
}

// Hostile settings: a break force of 0 or NaN, no body: no kit joint, an error.
TEST_F(HingeJointTest, RefusedJointsHaveNoKitJoint)
{
    GameObject& object = NewObject("Door");
    Orvex::HingeJoint& hinge = Hinge(object);
    for (float force : {0.0f, -1.0f, kNaN})
    {
        // A fresh capture for each value, so an error logged for one force cannot satisfy the
        // check for the next.
        LogCapture log;
        // The setter alone must bring the kit joint in line with the new force; no call of Create
        // follows.
        hinge.SetBreakForce(force);
        EXPECT_EQ(hinge.GetKitJoint(), nullptr) << force;
        EXPECT_FALSE(log.Entries().empty()) << force;
    }
    GameObject& bare = NewObject("Bare");
    // Capturing starts before the joint is added, so an error counts whether adding or Create
    // reports it.
    LogCapture log;
    Orvex::HingeJoint& lone = Add<Orvex::HingeJoint>(bare);
    lone.Create();
    EXPECT_EQ(lone.GetKitJoint(), nullptr);
    EXPECT_FALSE(log.Entries().empty());
}

// A body hanging from the world on a joint of break force 5: its weight
// breaks the joint, the report comes once and the component goes.
TEST_F(HingeJointTest, AJointBreaksUnderLoadAndIsDestroyed)
{
    GameObject& object = NewObject("Weight");
    Orvex::HingeJoint& hinge = Hinge(object);
    // The component is destroyed when the joint breaks and the reference is then dangling, so the
    // ID is kept to ask whether it still exists.
    const int id = hinge.GetInstanceID();
    // At a gravity of 9.81 a mass of 10 weighs about 98, far above the break force of 5 and far
    // below the 1e6 of the strong joint.
    object.QueryComponent<Rigidbody>()->SetMass(10.0f);
    hinge.SetBreakForce(5.0f);
    // The joint has to exist first, or its absence after the steps would prove nothing about
    // breaking.
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    // The break need not come in the first step: up to ten are allowed, and the loop ends as soon
    // as the component is gone.
    for (int i = 0; i < 10 && Object::InstanceIDToLoadedObject(id); ++i)
        Step(1);
    EXPECT_EQ(Object::InstanceIDToLoadedObject(id), nullptr);
    EXPECT_EQ(object.QueryComponent<Orvex::HingeJoint>(), nullptr);
    // A strong joint holds the same weight.
    GameObject& held = NewObject("Held", Vector3f(5, 0, 0));
    Orvex::HingeJoint& strong = Hinge(held);
    held.QueryComponent<Rigidbody>()->SetMass(10.0f);
    strong.SetBreakForce(1e6f);
    Step(20);
    EXPECT_NE(held.QueryComponent<Orvex::HingeJoint>(), nullptr);
    // The component could survive while the body falls, so the height is checked as well, with a
    // little room for the solver.
    EXPECT_NEAR(TransformOf(held).GetPosition().y, 0.0f, 0.02f);
}

class CharacterControllerTest : public PhysicsTest
{
};

TEST_F(CharacterControllerTest, CapsuleSizeFromTheScale)
{
    GameObject& object = NewObject("Hero");
    TransformOf(object).SetLocalScale(Vector3f(2, 1, 3));
    CharacterController& controller = Add<CharacterController>(object);
    controller.SetRadius(0.5f);
    controller.SetHeight(2.0f);
    float radius, height;
    // The radius takes the larger of the x and z scales: 0.5 * 3 = 1.5. The height is the part
    // between the two caps: 2 * 1 - 2 * 1.5 = -1, which is raised to 1e-5 so that the capsule
    // never gets a negative height.
    controller.GetGlobalExtents(radius, height);
    EXPECT_EQ(radius, 1.5f);
    EXPECT_EQ(height, 1e-5f);
    ASSERT_NE(controller.GetShape(), nullptr);
    EXPECT_EQ(GetPhysicsSDK()->GetShapeRadius(controller.GetShape()), 1.5f);
    // The user data leads from the kit's shape back to the component.
    EXPECT_EQ(GetPhysicsSDK()->GetShapeUserData(controller.GetShape()), &controller);
}

TEST_F(CharacterControllerTest, SlopeLimits)
{
    GameObject& object = NewObject("Hero");
    CharacterController& controller = Add<CharacterController>(object);
    // The kit takes the cosine of the angle. Past 90 degrees the cosine is negative, so 100 is
    // held at 0 like 90. The comparison is exact: 90 must give 0 itself, not the tiny remainder of
    // a float cosine.
    const std::pair<float, float> cases[] = {{45, 0.70710677f}, {90, 0.0f}, {100, 0.0f}, {0, 1.0f}};
    for (auto [degrees, cosine] : cases)
    {
        controller.SetSlopeLimit(degrees);
        EXPECT_EQ(controller.GetKitSlopeLimit(), cosine) << degrees;
    }
}

TEST_F(CharacterControllerTest, FitsToLocalBoundsAndWritesBackTheCenter)
{
    // Reset fits the capsule to whatever this hook reports, so a fixed box stands in for the
    // bounds of real geometry.
    SetColliderLocalBoundsQuery([](GameObject&, AABB& bounds) {
        bounds = AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 1, 0.5f));
        return true;
    });
    GameObject& object = NewObject("Hero", Vector3f(1, 0, 0));
    CharacterController& controller = Add<CharacterController>(object);
    controller.SetCenter(Vector3f(0, 1, 0));
    controller.Reset();
    // The hook is global and would otherwise go on giving these bounds to later tests.
    SetColliderLocalBoundsQuery(nullptr);
    EXPECT_EQ(controller.GetRadius(), 0.5f);
    EXPECT_EQ(controller.GetHeight(), 4.0f);
    ExpectNear(controller.GetCenter(), Vector3f(0, 1, 0), 0.0f);

    // The controller follows the transform and the write-back puts the
    // transform where its center lands on the controller.
    controller.Create(nullptr);
    TransformOf(object).SetPosition(Vector3f(2, 3, 4));
    // The controller sits at position plus center: (2, 3, 4) + (0, 1, 0) = (2, 4, 4).
    ExpectNear(GetPhysicsSDK()->GetGlobalPose(controller.GetControllerActor()).position, Vector3f(2, 4, 4), 1e-6f);
    // The write-back must take the center off again, (2, 4, 4) - (0, 1, 0). Otherwise the object
    // would climb by 1 with every update.
    manager->AfterUpdateHook();
    ExpectNear(TransformOf(object).GetPosition(), Vector3f(2, 3, 4), 1e-6f);
}

// Destroyed without being deactivated first, it leaves no actor behind.
TEST_F(CharacterControllerTest, DestroyReleasesTheController)
{
    GameObject& object = NewObject("Hero");
    Add<CharacterController>(object);
    // Counted after the controller was added, so its actor is included and exactly one must go.
    const int before = GetPhysicsSDK()->GetActorCount(GetPhysicsScene());
    DestroyObjectImmediate(object.QueryComponent<CharacterController>());
    EXPECT_EQ(GetPhysicsSDK()->GetActorCount(GetPhysicsScene()), before - 1);
}
