/*
 * Keeps a sphere's local radius and center in step with its shape in the physics kit. Create
 * builds the shape from the scaled radius, and ScaleChanged sends a new radius to the existing
 * one. The center is not in the shape description: GetRelativePose and FetchPoseFromTransform hand
 * it to the base class, which works out the pose.
 */
#include "Runtime/Dynamics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(SphereCollider)


template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_Center, "m_Center");
}

void SphereCollider::ResetDefaults()
{
    // Written straight to the fields, whereas Reset goes through the setters.
    m_Radius = 0.5f;
    m_Center = Vector3f::zero;
}

void SphereCollider::Reset()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && CalculateColliderLocalBounds(*gameObject, bounds))
    {
        // The largest half-size is taken, so the sphere reaches the farthest faces while box
        // corners may stick out: extents (1, 2, 0.5) give radius 2.
        SetRadius(std::max({bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z}));
        SetCenter(bounds.m_Center);
        return;
    }
    SetRadius(0.5f);
    SetCenter(Vector3f::zero);
}

void SphereCollider::OnAfterLoad(int mode)
{
    // Transfer writes the fields directly, so when a shape already exists the loaded values go
    // through the setters again.
    if (m_Shape)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::OnAfterLoad(mode);
}

float SphereCollider::GetScaledRadius() const
{
    // The absolute value keeps mirrored scales and negative radii positive: radius 0.5 under scale
    // (1, -3, 2) gives 1.5.
    return AtLeastSmallestDimension(std::fabs(m_Radius * LargestAbsolute(GetTransform().GetLossyScale())));
}

void SphereCollider::SetRadius(float radius)
{
    SetDimension(m_Radius, radius, std::isfinite(radius));
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    SetCenterField(m_Center, center);
}

AABB SphereCollider::GetBounds() const
{
    if (!m_Shape)
        return Collider::GetBounds();
    const float radius = GetScaledRadius();
    return AABB(GetTransform().TransformPoint(m_Center), Vector3f(radius, radius, radius));
}

void SphereCollider::Create(Rigidbody* ignoreRigidbody)
{
    // An existing shape is cleaned up first, so calling Create again replaces it.
    if (m_Shape)
        Cleanup();
    KitShapeDesc desc;
    desc.type = kKitShapeSphere;
    desc.radius = GetScaledRadius();
    FinishCreate(desc, true, ignoreRigidbody);
}

void SphereCollider::ScaleChanged()
{
    const float radius = GetScaledRadius();
    // A finite radius can still overflow once multiplied by the scale, so the product is tested
    // too; the shape then keeps its previous radius.
    if (RefuseNonFinite(std::isfinite(radius)))
        return;
    GetPhysicsSDK()->SetShapeRadius(m_Shape, radius);
}

bool SphereCollider::GetRelativePose(Transform& self, Transform& parent, KitPose& out) const
{
    return GetRelativePoseWithCenter(self, parent, m_Center, out);
}

void SphereCollider::FetchPoseFromTransform()
{
    SetGlobalPoseWithCenter(m_Center);
}
