/*
 * Keeps a kit capsule in step with the collider's authored fields and its transform.
 * GetGlobalExtents and GetWorldPose turn those fields into world size and pose, and the rest
 * builds on these two. Create passes the size to FinishCreate, ScaleChanged pushes later sizes to
 * the live shape, and GetRelativePose or FetchPoseFromTransform supplies its place. ScaleChanged
 * and FetchPoseFromTransform hand m_Shape straight to the kit, so they need a created shape.
 */
#include "Runtime/Dynamics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(CapsuleCollider)

namespace
{
constexpr float kHalfSqrt2 = 0.70710678f;

// Turns the kit's Y-aligned capsule onto the chosen axis.
Quaternionf DirectionRotation(int direction)
{
    if (direction == 2)
        return Quaternionf(kHalfSqrt2, 0.0f, 0.0f, kHalfSqrt2);
    if (direction == 0)
        return Quaternionf(0.0f, 0.0f, kHalfSqrt2, kHalfSqrt2);
    // Values other than 0 and 2 end here, in agreement with GetAxis. If the two differed, the
    // capsule would be scaled along one axis and turned onto another.
    return Quaternionf(1.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_Height, "m_Height", 2048);
    transfer.TransferWithTypeString(m_Direction, "m_Direction", "int");
    transfer.Transfer(m_Center, "m_Center");
}

// Writes the fields directly and leaves a live kit shape as it is, whereas Reset goes through the
// setters.
void CapsuleCollider::ResetDefaults()
{
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f::zero;
}

// m_Direction is stored unchecked, so this maps it to a valid index into the scale and extents.
int CapsuleCollider::GetAxis() const
{
    return m_Direction == 0 || m_Direction == 2 ? m_Direction : 1;
}

void CapsuleCollider::Reset()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && CalculateColliderLocalBounds(*gameObject, bounds))
    {
        const int axis = GetAxis();
        const Vector3f& e = bounds.m_Extent;
        // The modulo picks the two axes across the capsule. For extents 0.5, 1, 0.25 along Y these
        // are Z and X: the radius is 0.5 and the height 2, since extents are halves.
        SetRadius(std::max(e[(axis + 1) % 3], e[(axis + 2) % 3]));
        SetHeight(e[axis] * 2.0f);
        SetCenter(bounds.m_Center);
        return;
    }
    SetRadius(0.5f);
    SetHeight(1.0f);
    SetCenter(Vector3f::zero);
}

void CapsuleCollider::OnAfterLoad(int mode)
{
    // A shape that exists already was built from the earlier values, so the loaded ones are sent
    // through the setters. SetDirection pushes the size again even if the direction is the same.
    if (m_Shape)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        SetDirection(m_Direction);
    }
    Super::OnAfterLoad(mode);
}

// The length follows the capsule's own axis of the scale, the radius the
// larger of the two others. The height subtracts the unbounded radius
// product, so a zero radius leaves the whole length to the cylinder.
void CapsuleCollider::GetGlobalExtents(float& radius, float& height) const
{
    const Vector3f scale = GetTransform().GetLossyScale();
    const int axis = GetAxis();
    // Radius 0.5 and height 2 along Y under scale (1, 3, 2) give a radius product of 1 and a
    // length of 6, so the kit height is 6 - 2 = 4. When the caps use up the whole length, the
    // height stays at the smallest dimension and the capsule is nearly a sphere.
    const float radiusProduct = m_Radius * LargerAbsolute(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    radius = AtLeastSmallestDimension(radiusProduct);
    height = AtLeastSmallestDimension(AtLeastSmallestDimension(std::fabs(m_Height * scale[axis])) - 2.0f * radiusProduct);
}

KitPose CapsuleCollider::GetWorldPose() const
{
    Transform& transform = GetTransform();
    KitPose pose;
    pose.position = transform.TransformPoint(m_Center);
    pose.rotation = transform.GetRotation() * DirectionRotation(m_Direction);
    return pose;
}

void CapsuleCollider::SetRadius(float radius)
{
    SetDimension(m_Radius, radius, std::isfinite(radius));
}

void CapsuleCollider::SetHeight(float height)
{
    SetDimension(m_Height, height, std::isfinite(height));
}

// The axis decides the scale factors too, so the dimensions follow.
void CapsuleCollider::SetDirection(int direction)
{
    m_Direction = direction;
    if (m_Shape)
        ScaleChanged();
    TransformChanged(kColliderGeometryChanged);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    SetCenterField(m_Center, center);
}

AABB CapsuleCollider::GetBounds() const
{
    if (!m_Shape)
        return Collider::GetBounds();
    float radius;
    float height;
    GetGlobalExtents(radius, height);
    const KitPose pose = GetWorldPose();
    // The kit capsule lies along Y, so half its axis is a Y vector turned by the pose. Boxing both
    // cap centres and growing by the radius gives the bounds: radius 0.5 and height 1, upright at
    // the origin, reach 0.5, 1 and 0.5.
    const Vector3f halfAxis = RotateVectorByQuat(pose.rotation, Vector3f(0.0f, height * 0.5f, 0.0f));
    AABBMinMax box;
    box.Encapsulate(pose.position + halfAxis);
    box.Encapsulate(pose.position - halfAxis);
    box.Expand(radius);
    return AABB::FromMinMax(box);
}

void CapsuleCollider::Create(Rigidbody* ignoreRigidbody)
{
    // A second call replaces the shape rather than adding another.
    if (m_Shape)
        Cleanup();
    KitShapeDesc desc;
    desc.type = kKitShapeCapsule;
    GetGlobalExtents(desc.radius, desc.height);
    FinishCreate(desc, true, ignoreRigidbody);
}

void CapsuleCollider::ScaleChanged()
{
    float radius;
    float height;
    GetGlobalExtents(radius, height);
    // Checked before either setter runs, so the kit shape keeps its old size instead of taking one
    // good and one bad value.
    if (RefuseNonFinite(std::isfinite(radius) && std::isfinite(height)))
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    kit.SetShapeRadius(m_Shape, radius);
    kit.SetCapsuleHeight(m_Shape, height);
}

bool CapsuleCollider::GetRelativePose(Transform& self, Transform& parent, KitPose& out) const
{
    KitPose parentPose;
    parent.GetPositionAndRotation(parentPose.position, parentPose.rotation);
    // The parent's scale stays out of its pose, because the world pose already includes it. The
    // result is written even when false is returned, so callers must test the return value before
    // using it.
    out = InversePose(parentPose) * GetWorldPose();
    return !RefuseNonFinitePose(out);
}

// The own static actor itself is moved, not its shape.
void CapsuleCollider::FetchPoseFromTransform()
{
    const KitPose pose = GetWorldPose();
    // The test comes before both calls, so the actor is not left with a new position and an old
    // rotation.
    if (RefuseNonFinitePose(pose))
        return;
    PhysicsKit& kit = *GetPhysicsSDK();
    KitActor* actor = kit.GetShapeActor(m_Shape);
    kit.SetGlobalPosition(actor, pose.position);
    kit.SetGlobalOrientation(actor, pose.rotation);
}
