/*
 * Represents a character as an upright capsule on a kinematic kit actor of its own. Create builds
 * the actor from the transform, PushExtents sends later size changes, and TransformChanged sends
 * moves. In the other direction, UpdateControllers copies actor positions back to the transforms.
 * A controller is in the shared list s_Controllers exactly while it holds an actor: Create links
 * it after success and Cleanup unlinks it.
 */
#include "Runtime/Dynamics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(CharacterController)

namespace
{
// Lower bound for world sizes, so that a zero scale or radius still gives the capsule some extent.
constexpr float kSmallestExtent = 0.00001f;

// UpdateControllers uses m_Controller of each entry without a test, so nothing without an actor
// may stay linked.
LinkedList<CharacterControllerNode> s_Controllers;
} // namespace

CharacterController::~CharacterController()
{
    Cleanup();
    // Cleanup returns early when there is no actor, so the node is unlinked here as well.
    m_Node.Unlink();
}

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    // Calls Component directly and passes over Collider's own Transfer, so Collider's fields are
    // not transferred here.
    Orvex::Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", 2048);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 2048);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 2048);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 2048);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}

// Sets the fields only; a live capsule keeps its size until the next push.
void CharacterController::ResetDefaults()
{
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_SkinWidth = 0.08f;
    m_MinMoveDistance = 0.0f;
    m_Center = Vector3f::zero;
}

void CharacterController::Reset()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && CalculateColliderLocalBounds(*gameObject, bounds))
    {
        const Vector3f& c = bounds.m_Center;
        const Vector3f& e = bounds.m_Extent;
        // The sizes are measured from the object's origin to the upper corner of the bounds, and
        // m_Center is left alone. A center of (0, 1, 0) with extents (0.5, 1, 0.25) gives radius
        // 0.5 and height 4.
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight(2.0f * (c.y + e.y));
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

void CharacterController::OnAfterLoad(int mode)
{
    // Create drops an earlier actor first, so loading over a live controller replaces it.
    if (IsActive())
        Create(nullptr);
    Super::OnAfterLoad(mode);
}

void CharacterController::GetGlobalExtents(float& radius, float& height) const
{
    const Vector3f s = GetTransform().GetLossyScale();
    const float horizontal = LargerAbsolute(s.x, s.z);
    const float scaledRadius = m_Radius * horizontal;
    const float scaledHeight = std::max(std::fabs(m_Height * s.y), kSmallestExtent);
    // The authored height includes the caps, the kit's does not: height 2 and radius 0.3 at scale
    // 1 leave 1.4. A capsule shorter than its two caps ends at the smallest extent.
    height = std::max(scaledHeight - 2.0f * scaledRadius, kSmallestExtent);
    radius = std::max(scaledRadius, kSmallestExtent);
}

Vector3f CharacterController::GetWorldCenter() const
{
    return GetTransform().TransformPoint(m_Center);
}

float CharacterController::GetKitSlopeLimit() const
{
    // Degrees become radians, then a cosine: 45 gives about 0.707. Steeper limits give smaller
    // values, and beyond 90 degrees the result stays 0.
    const float radians = m_SlopeLimit / 360.0f * 2.0f * 3.1415927f;
    return std::max(std::cos(radians), 0.0f);
}

void CharacterController::Create(Rigidbody*)
{
    PhysicsKit* kit = GetPhysicsSDK();
    if (!kit)
        return;
    // Without this a second call would leave the first actor behind in the scene.
    Cleanup();
    float radius, height;
    GetGlobalExtents(radius, height);
    KitBodyDesc body;
    // Kinematic and free of gravity, the actor moves by the positions it is given, not by forces.
    body.flags = kKitBodyKinematic | kKitBodyDisableGravity;
    KitShapeDesc shape;
    shape.type = kKitShapeCapsule;
    shape.radius = radius;
    shape.height = height;
    shape.skinWidth = m_SkinWidth >= 0.0f ? m_SkinWidth : -1.0f;
    shape.group = static_cast<uint16_t>(GetGameObject().GetLayer());
    shape.userData = this;
    KitActorDesc actor;
    actor.body = &body;
    // Only the position is filled in. The object's rotation is not passed on, which keeps the
    // capsule upright.
    actor.globalPose.position = GetWorldCenter();
    actor.shapes.push_back(shape);
    // A description the kit refuses (a non-finite size or place) leaves the
    // component without a controller.
    m_Controller = kit->CreateActor(GetPhysicsScene(), actor);
    if (!m_Controller)
        return;
    m_Shape = kit->GetShape(m_Controller, 0);
    s_Controllers.PushBack(m_Node);
}

void CharacterController::Cleanup()
{
    if (!m_Controller)
        return;
    // If the kit is already gone there is nothing to release, but the handles are still cleared
    // and the node unlinked.
    if (PhysicsKit* kit = GetPhysicsSDK())
        kit->ReleaseActor(m_Controller);
    m_Controller = nullptr;
    m_Shape = nullptr;
    m_Node.Unlink();
}

void CharacterController::PushExtents()
{
    // Without an actor the fields alone are enough, since Create reads them afresh.
    if (!m_Controller)
        return;
    float radius, height;
    GetGlobalExtents(radius, height);
    PhysicsKit& kit = *GetPhysicsSDK();
    kit.SetShapeRadius(m_Shape, radius);
    kit.SetCapsuleHeight(m_Shape, height);
}

void CharacterController::ScaleChanged()
{
    PushExtents();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    PushExtents();
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    PushExtents();
}

// A rotation alone changes nothing: the capsule stays upright.
void CharacterController::TransformChanged(int mask)
{
    if ((mask & Transform::kParentingChanged) && m_Controller)
        Create(nullptr);
    // Tested again because the Create above can fail and leave no controller.
    if (!m_Controller)
        return;
    if (mask & Transform::kScaleChanged)
        PushExtents();
    if (mask & Transform::kPositionChanged)
    {
        const Vector3f center = GetWorldCenter();
        // A center that is not finite is skipped, and the actor keeps its last place.
        if (IsFinite(center))
            GetPhysicsSDK()->SetGlobalPosition(m_Controller, center);
    }
}

AABB CharacterController::GetBounds() const
{
    if (!m_Shape)
        return Collider::GetBounds();
    const float largest = LargestAbsolute(GetTransform().GetLossyScale());
    const float r = std::max(std::fabs(largest * m_Radius), kSmallestExtent);
    return AABB(GetWorldCenter(), Vector3f(r, r, r));
}

void CharacterController::UpdateControllers()
{
    PhysicsKit* kit = GetPhysicsSDK();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!kit || !manager || s_Controllers.empty())
        return;
    // With messages on, each position written below could come back through TransformChanged and
    // be set on the actor again. The early return stands before this line, so the switch back on
    // after the loop is always reached.
    manager->SetTransformMessagesEnabled(false);
    for (CharacterControllerNode& node : s_Controllers)
    {
        CharacterController& controller = *node.controller;
        const Vector3f p = kit->GetGlobalPose(controller.m_Controller).position;
        // The actor sits at the capsule's center, so the local center is taken off again, the
        // reverse of GetWorldCenter. With a center of (0, 1, 0) and no scale or rotation, an actor
        // at y = 5 puts the object at y = 4.
        controller.GetTransform().SetPositionWithLocalOffset(p, -controller.m_Center);
    }
    manager->SetTransformMessagesEnabled(true);
}
