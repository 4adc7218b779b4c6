#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Dynamics/DynamicsTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
constexpr float kEpsilon = 0.00001f;
constexpr const char* kIllegal =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";

// A component whose game object's scripts answer the collision messages it is told to.
class MessageMaskProbe : public Component
{
    ORVEX_DECLARE_OBJECT(MessageMaskProbe, Component, 210)
public:
    MessageMaskProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    int GetSupportedMessages() override { return mask; }
    int mask = 0;
};
} // namespace

ORVEX_IMPLEMENT_OBJECT(MessageMaskProbe)

namespace
{
[[maybe_unused]] const bool s_ProbeRegistered = AddObjectModelTestClass(&MessageMaskProbe::RegisterClass);

AABB s_Bounds;
bool s_HasBounds = false;
bool FixedBounds(GameObject&, AABB& bounds)
{
    bounds = s_Bounds;
    return s_HasBounds;
}

} // namespace

class ColliderTest : public PhysicsTest
{
protected:
    PhysicsKit& Kit() { return *GetPhysicsSDK(); }
    KitPose LocalPose(Collider& collider) { return Kit().GetShapeLocalPose(collider.GetShape()); }
};

TEST_F(ColliderTest, BoxAndSphereDimensionsFollowTheLossyScale)
{
    struct BoxCase
    {
        Vector3f size;
        Vector3f scale;
        Vector3f halfExtents;
    };
    const BoxCase boxes[] = {
        {Vector3f(1, 2, 3), Vector3f(2, -1, 0.5f), Vector3f(1, 1, 0.75f)},
        {Vector3f(-2, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 0.5f, 0.5f)},
        // A box may be flat: zero half extents are valid.
        {Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(0, 0, 0)},
    };
    for (const BoxCase& c : boxes)
    {
        GameObject& object = NewObject("Box");
        TransformOf(object).SetLocalScale(c.scale);
        BoxCollider& box = AddBox(object, c.size);
        ASSERT_NE(box.GetShape(), nullptr);
        EXPECT_EQ(Kit().GetBoxDimensions(box.GetShape()), c.halfExtents);
        Destroy(object);
    }

    struct SphereCase
    {
        float radius;
        Vector3f scale;
        float kitRadius;
        float kitRadiusAtTwiceTheScale;
    };
    const SphereCase spheres[] = {
        {0.5f, Vector3f(1, -3, 2), 1.5f, 3.0f},
        {-1.0f, Vector3f(1, 1, 1), 1.0f, 2.0f},
        {0.0f, Vector3f(1, 1, 1), kEpsilon, kEpsilon},
    };
    for (const SphereCase& c : spheres)
    {
        GameObject& object = NewObject("Sphere");
        TransformOf(object).SetLocalScale(c.scale);
        SphereCollider& sphere = Add<SphereCollider>(object);
        sphere.SetRadius(c.radius);
        EXPECT_EQ(Kit().GetShapeRadius(sphere.GetShape()), c.kitRadius);
        // A later scale change re-dimensions the same shape.
        TransformOf(object).SetLocalScale(c.scale * 2.0f);
        EXPECT_EQ(Kit().GetShapeRadius(sphere.GetShape()), c.kitRadiusAtTwiceTheScale);
        Destroy(object);
    }
}

TEST_F(ColliderTest, CapsuleLengthFollowsItsOwnAxisAndTheRadiusTheOtherTwo)
{
    struct Case
    {
        const char* what;
        float radius;
        float height;
        int direction;
        Vector3f scale;
        float kitRadius;
        float kitHeight;
    };
    const Case cases[] = {
        {"upright", 0.5f, 3.0f, 1, Vector3f(1, 1, 1), 0.5f, 2.0f},
        {"shorter than its caps", 0.5f, 0.5f, 1, Vector3f(1, 1, 1), 0.5f, kEpsilon},
        {"zero radius keeps the whole length", 0.0f, 3.0f, 1, Vector3f(1, 1, 1), kEpsilon, 3.0f},
        {"along x on a wide object", 0.5f, 3.0f, 0, Vector3f(2, 1, 1), 0.5f, 5.0f},
        {"upright on a wide object", 0.5f, 3.0f, 1, Vector3f(2, 1, 1), 1.0f, 1.0f},
        {"along z, mirrored", 0.5f, 2.0f, 2, Vector3f(1, -3, -2), 1.5f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject& object = NewObject("Capsule");
        TransformOf(object).SetLocalScale(c.scale);
        CapsuleCollider& capsule = Add<CapsuleCollider>(object);
        capsule.SetDirection(c.direction);
        capsule.SetHeight(c.height);
        capsule.SetRadius(c.radius);
        ASSERT_NE(capsule.GetShape(), nullptr);
        EXPECT_FLOAT_EQ(Kit().GetShapeRadius(capsule.GetShape()), c.kitRadius);
        EXPECT_FLOAT_EQ(Kit().GetCapsuleHeight(capsule.GetShape()), c.kitHeight);
        Destroy(object);
    }
}

TEST_F(ColliderTest, ShapesSitOnTheNearestActiveBodyUpTheHierarchy)
{
    GameObject& top = NewObject("Top");
    Rigidbody& topBody = AddBody(top);
    GameObject& middle = NewObject("Middle", Vector3f(0, 1, 0), &top);
    Rigidbody& middleBody = AddBody(middle);
    GameObject& leaf = NewObject("Leaf", Vector3f(1, 1, 0), &middle);
    BoxCollider& box = AddBox(leaf);
    EXPECT_EQ(box.GetAttachedRigidbody(), &middleBody);
    ExpectNear(LocalPose(box).position, Vector3f(1, 0, 0), 1e-6f, "relative to the middle body");

    // An inactive body is skipped: the grandparent's takes the shape.
    middle.Deactivate(kNormalDeactivate);
    leaf.Activate();
    EXPECT_EQ(box.GetAttachedRigidbody(), &topBody);
    ExpectNear(LocalPose(box).position, Vector3f(1, 1, 0), 1e-6f, "relative to the top body");
    EXPECT_FALSE(middleBody.IsInMainScene());

    // Removing the last body leaves the shape on a static actor of its own.
    Destroy(top);
}

TEST_F(ColliderTest, ShapesOnAnotherObjectsBodyMoveWithTheirTransformAndShareTheMass)
{
    GameObject& body = NewObject("Body");
    TransformOf(body).SetLocalScale(Vector3f(2, 2, 2));
    Rigidbody& rigidbody = AddBody(body, 4.0f);
    BoxCollider& own = AddBox(body);
    own.SetCenter(Vector3f(0, 1, 0));
    // The own box's pose is its centre scaled by the object's scale.
    ExpectNear(LocalPose(own).position, Vector3f(0, 2, 0), 1e-6f, "own box");

    TestKit()->Clear();
    TransformOf(body).SetPosition(Vector3f(3, 0, 0));
    ExpectNear(LocalPose(own).position, Vector3f(0, 2, 0), 1e-6f, "after a move");
    EXPECT_EQ(TestKit()->Count("UpdateMassFromShapes"), 0);

    GameObject& child = NewObject("Child", Vector3f(3, 0, 1), &body);
    BoxCollider& childBox = AddBox(child);
    ASSERT_EQ(childBox.GetAttachedRigidbody(), &rigidbody);
    // The parent's scale is not in the rigid frame the child is placed in.
    ExpectNear(LocalPose(childBox).position, Vector3f(0, 0, 1), 1e-6f, "child box");
    TestKit()->Clear();
    TransformOf(child).SetLocalPosition(Vector3f(0, 0, 1));
    ExpectNear(LocalPose(childBox).position, Vector3f(0, 0, 2), 1e-6f, "child box moved");
    EXPECT_EQ(TestKit()->Count("UpdateMassFromShapes"), 1);
    EXPECT_EQ(Kit().GetMass(rigidbody.GetActor()), 4.0f);

    // A centre set to its current value still re-poses and shares the mass again.
    TestKit()->Clear();
    own.SetCenter(own.GetCenter());
    EXPECT_EQ(TestKit()->Count("SetShapeLocalPose"), 1);
    EXPECT_EQ(TestKit()->Count("UpdateMassFromShapes"), 1);
}

TEST_F(ColliderTest, TriggersCarryTheirFlagsAndLeaveTheMassAlone)
{
    manager->SetRaycastsHitTriggers(false);
    GameObject& object = NewObject("Sensor");
    Rigidbody& body = AddBody(object, 3.0f);
    SphereCollider& sphere = Add<SphereCollider>(object);
    sphere.SetCenter(Vector3f(0, 2, 0));
    sphere.SetIsTrigger(true);
    PhysicsKit& kit = Kit();
    EXPECT_TRUE(kit.GetShapeFlag(sphere.GetShape(), kKitShapeTrigger));
    EXPECT_TRUE(kit.GetShapeFlag(sphere.GetShape(), kKitShapeDisableRaycasting));

    // With only a trigger the body keeps its own mass, unit inertia and a
    // centre of mass at its origin.
    EXPECT_EQ(kit.GetMass(body.GetActor()), 3.0f);
    EXPECT_EQ(kit.GetMassSpaceInertiaTensor(body.GetActor()), Vector3f::one);
    EXPECT_EQ(kit.GetCMassLocalPose(body.GetActor()).position, Vector3f::zero);

    sphere.SetIsTrigger(false);
    EXPECT_FALSE(kit.GetShapeFlag(sphere.GetShape(), kKitShapeTrigger));
    EXPECT_FALSE(kit.GetShapeFlag(sphere.GetShape(), kKitShapeDisableRaycasting));
    ExpectNear(kit.GetCMassLocalPose(body.GetActor()).position, Vector3f(0, 2, 0), 1e-6f, "solid sphere's centre");
}

TEST_F(ColliderTest, StaticActorsReportByTheirScriptsCollisionMessages)
{
    const std::pair<int, int> cases[] = {{0, 0}, {kHasCollisionEnterExit, 1}, {kHasCollisionStay, 2},
                                         {kHasCollisionStay | kHasCollisionEnterExit, 2}};
    for (const auto& [mask, group] : cases)
    {
        SCOPED_TRACE(mask);
        GameObject& object = NewObject("Static");
        Add<MessageMaskProbe>(object).mask = mask;
        BoxCollider& box = AddBox(object);
        EXPECT_EQ(Kit().GetActorGroup(Kit().GetShapeActor(box.GetShape())), group);
        Destroy(object);
    }
}

TEST_F(ColliderTest, NonFiniteSizesAndScalesAreRefused)
{
    LogRecorder log;
    GameObject& object = NewObject("Box");
    TransformOf(object).SetLocalScale(Vector3f(kNaN, 1, 1));
    BoxCollider& box = AddBox(object);
    EXPECT_EQ(log.Count(kIllegal), 1);
    EXPECT_EQ(box.GetShape(), nullptr);

    TransformOf(object).SetLocalScale(Vector3f(1, 1, 1));
    box.SetEnabled(false);
    box.SetEnabled(true);
    ASSERT_NE(box.GetShape(), nullptr);
    log.Clear();
    box.SetSize(Vector3f(1, kNaN, 1));
    EXPECT_EQ(box.GetSize(), Vector3f::one);
    TransformOf(object).SetLocalScale(Vector3f(std::numeric_limits<float>::infinity(), 1, 1));
    EXPECT_EQ(Kit().GetBoxDimensions(box.GetShape()), Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_GE(log.Count(kNonFiniteMessage), 2);
    EXPECT_EQ(log.Count(kIllegal), 0);
}

TEST_F(ColliderTest, EnablingTwiceAndRecreatingDisabledCollidersBuildNothing)
{
    GameObject& object = NewObject("Box");
    BoxCollider& box = AddBox(object);
    TestKit()->Clear();
    box.SetEnabled(true);
    EXPECT_EQ(TestKit()->Count("ReleaseActor"), 0);
    EXPECT_EQ(TestKit()->Count("CreateActor"), 0);

    // A body activated on the parent makes its hierarchy rebuild: a
    // disabled collider and one on an inactive object must stay shapeless.
    GameObject& disabledChild = NewObject("Disabled", Vector3f::zero, &object);
    BoxCollider& disabled = AddBox(disabledChild);
    disabled.SetEnabled(false);
    GameObject& inactiveChild = NewObject("Inactive", Vector3f::zero, &object);
    BoxCollider& inactive = AddBox(inactiveChild);
    inactiveChild.Deactivate(kNormalDeactivate);
    object.Deactivate(kNormalDeactivate);
    AddBody(object);
    object.Activate();
    EXPECT_EQ(disabled.GetShape(), nullptr);
    EXPECT_EQ(inactive.GetShape(), nullptr);
    EXPECT_NE(box.GetShape(), nullptr);
}

TEST_F(ColliderTest, MaterialsGiveTheirIndexAndMissingOnesTheDefault)
{
    GameObject& object = NewObject("Box");
    BoxCollider& box = AddBox(object);
    EXPECT_EQ(Kit().GetShapeMaterial(box.GetShape()), 0);

    PhysicMaterial* rubber = CreateObject<PhysicMaterial>(kAfterLoadCreatedInCode, kMemBaseObject);
    rubber->OnAfterLoad(kAfterLoadDefault);
    ASSERT_GT(rubber->GetMaterialIndex(), 0);
    box.SetMaterial(rubber);
    EXPECT_EQ(Kit().GetShapeMaterial(box.GetShape()), rubber->GetMaterialIndex());

    box.SetMaterial(PPtr<PhysicMaterial>::FromInstanceID(-123456));
    EXPECT_EQ(Kit().GetShapeMaterial(box.GetShape()), 0);
    DeleteObject(rubber);
}

TEST_F(ColliderTest, BoundsWithoutAShapeAreThePositionAndOtherwiseTheShapes)
{
    GameObject& object = NewObject("Capsule", Vector3f(1, 2, 3));
    CapsuleCollider& capsule = Add<CapsuleCollider>(object);
    capsule.SetHeight(4.0f);
    capsule.SetDirection(0);
    const AABB lying = capsule.GetBounds();
    ExpectNear(lying.m_Center, Vector3f(1, 2, 3), 1e-5f, "capsule centre");
    ExpectNear(lying.m_Extent, Vector3f(2.0f, 0.5f, 0.5f), 1e-5f, "capsule along x");

    SphereCollider& sphere = Add<SphereCollider>(NewObject("Sphere", Vector3f(0, 5, 0)));
    sphere.SetCenter(Vector3f(0, 1, 0));
    EXPECT_EQ(sphere.GetBounds(), AABB(Vector3f(0, 6, 0), Vector3f(0.5f, 0.5f, 0.5f)));

    capsule.SetEnabled(false);
    EXPECT_EQ(capsule.GetBounds(), AABB(Vector3f(1, 2, 3), Vector3f::zero));
}

TEST_F(ColliderTest, ResetFitsTheLocalBoundsOrFallsBackToTheDefaults)
{
    SetColliderLocalBoundsQuery(&FixedBounds);
    s_Bounds = AABB(Vector3f(0, 1, 0), Vector3f(2, 0.5f, 1));
    s_HasBounds = true;
    GameObject& object = NewObject("Fitted");
    BoxCollider& box = AddBox(object);
    box.Reset();
    EXPECT_EQ(box.GetSize(), Vector3f(4, 1, 2));
    EXPECT_EQ(box.GetCenter(), Vector3f(0, 1, 0));
    SphereCollider& sphere = Add<SphereCollider>(object);
    sphere.Reset();
    EXPECT_EQ(sphere.GetRadius(), 2.0f);
    CapsuleCollider& capsule = Add<CapsuleCollider>(object);
    capsule.SetDirection(0);
    capsule.Reset();
    EXPECT_EQ(capsule.GetHeight(), 4.0f);
    EXPECT_EQ(capsule.GetRadius(), 1.0f);
    EXPECT_EQ(capsule.GetDirection(), 0);

    s_HasBounds = false;
    box.Reset();
    sphere.Reset();
    capsule.Reset();
    EXPECT_EQ(box.GetSize(), Vector3f::one);
    EXPECT_EQ(box.GetCenter(), Vector3f::zero);
    EXPECT_EQ(sphere.GetRadius(), 0.5f);
    EXPECT_EQ(capsule.GetHeight(), 1.0f);
    EXPECT_EQ(capsule.GetRadius(), 0.5f);
    SetColliderLocalBoundsQuery(nullptr);
}

TEST_F(ColliderTest, PrimitivesGetTheirCollidersShapes)
{
    const std::pair<int, KitShapeType> cases[] = {{kPrimitiveCube, kKitShapeBox},
                                                  {kPrimitiveSphere, kKitShapeSphere},
                                                  {kPrimitiveCapsule, kKitShapeCapsule},
                                                  {kPrimitiveCylinder, kKitShapeCapsule}};
    for (const auto& [type, shape] : cases)
    {
        SCOPED_TRACE(type);
        GameObject* primitive = CreatePrimitive(type);
        ASSERT_NE(primitive, nullptr);
        auto* collider = static_cast<Collider*>(primitive->FindComponentDerived(Collider::kClassID));
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(collider->GetShape(), nullptr);
        EXPECT_EQ(Kit().GetShapeType(collider->GetShape()), shape);
        DestroyTestGameObject(primitive);
    }
}

TEST_F(ColliderTest, ColliderFieldsRoundTripInTheirStoredOrder)
{
    GameObject& object = NewObject("Capsule");
    CapsuleCollider& capsule = Add<CapsuleCollider>(object);
    capsule.SetRadius(0.25f);
    capsule.SetHeight(3.0f);
    capsule.SetDirection(2);
    capsule.SetCenter(Vector3f(1, 2, 3));
    capsule.SetIsTrigger(true);
    const std::vector<uint8_t> bytes = WriteBytes(capsule);

    CapsuleCollider* copy = CreateObject<CapsuleCollider>(kAfterLoadDefault, kMemBaseObject);
    ReadObjectFromBytes(*copy, bytes);
    EXPECT_EQ(copy->GetRadius(), 0.25f);
    EXPECT_EQ(copy->GetHeight(), 3.0f);
    EXPECT_EQ(copy->GetDirection(), 2);
    EXPECT_EQ(copy->GetCenter(), Vector3f(1, 2, 3));
    EXPECT_TRUE(copy->GetIsTrigger());
    DeleteObject(copy);

    TypeTree box;
    GenerateTypeTree(AddBox(object), box);
    EXPECT_EQ(box.m_Version, 2);
    EXPECT_EQ(FindTypeTreeChild(box, "m_Material")->m_Type, "PPtr<PhysicMaterial>");
    EXPECT_EQ(FindTypeTreeChild(box, "m_Enabled")->m_MetaFlag, 257 | kAlignBytesFlag);
}
