/*
 * Keeps a box's size and centre in local space and derives the physics shape from them. The size,
 * scaled by the transform, becomes the shape's half extents in Create and ScaleChanged, while the
 * centre only enters through the pose functions. Edits go through SetSize and SetCenter, which
 * hand the fields to shared collider helpers.
 */
#include "Runtime/Dynamics/BoxCollider.h"

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(BoxCollider)

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Size, "m_Size", 2048);
    transfer.Transfer(m_Center, "m_Center");
}

void BoxCollider::ResetDefaults()
{
    // Writes the fields directly, without the setters that Reset uses.
    m_Size = Vector3f::one;
    m_Center = Vector3f::zero;
}

void BoxCollider::Reset()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && CalculateColliderLocalBounds(*gameObject, bounds))
    {
        // Bounds store half sizes, so an extent of 0.5 gives a size of 1.
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
        return;
    }
    SetSize(Vector3f::one);
    SetCenter(Vector3f::zero);
}

void BoxCollider::OnAfterLoad(int mode)
{
    // With a shape already present, the freshly loaded values are passed through the setters
    // before the base class continues.
    if (m_Shape)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::OnAfterLoad(mode);
}

Vector3f BoxCollider::GetGlobalExtents() const
{
    // Abs keeps mirrored objects valid: size (1, 1, 1) under scale (2, 1, -1) gives half extents
    // (1, 0.5, 0.5).
    return Abs(Scale(GetTransform().GetLossyScale(), m_Size * 0.5f));
}

void BoxCollider::SetSize(const Vector3f& size)
{
    SetDimension(m_Size, size, IsFinite(size));
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    SetCenterField(m_Center, center);
}

void BoxCollider::Create(Rigidbody* ignoreRigidbody)
{
    // An existing shape is released first, so calling Create again replaces it.
    if (m_Shape)
        Cleanup();
    KitShapeDesc desc;
    desc.type = kKitShapeBox;
    desc.boxHalfExtents = GetGlobalExtents();
    FinishCreate(desc, true, ignoreRigidbody);
}

void BoxCollider::ScaleChanged()
{
    const Vector3f extents = GetGlobalExtents();
    // Resizes the existing shape in place, unless scaling produced a non-finite extent; then the
    // shape keeps its previous dimensions.
    if (RefuseNonFinite(IsFinite(extents)))
        return;
    GetPhysicsSDK()->SetBoxDimensions(m_Shape, extents);
}

bool BoxCollider::GetRelativePose(Transform& self, Transform& parent, KitPose& out) const
{
    return GetRelativePoseWithCenter(self, parent, m_Center, out);
}

void BoxCollider::FetchPoseFromTransform()
{
    SetGlobalPoseWithCenter(m_Center);
}
