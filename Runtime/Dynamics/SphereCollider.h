#pragma once
// A sphere collider: radius and center in the object's local units; the
// kit radius is scaled by the largest axis of the lossy world scale.

#include "Runtime/Dynamics/Collider.h"
#include "math/Vector3.h"

class SphereCollider : public Collider
{
    ORVEX_DECLARE_OBJECT(SphereCollider, Collider, 135)
public:
    SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    void OnAfterLoad(int mode) override;
    void ResetDefaults() override;
    // Fits the sphere to the object's local bounds, or radius 0.5 at the origin.
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // At least 1e-5.
    float GetScaledRadius() const;

    AABB GetBounds() const override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& self, Transform& parent, KitPose& out) const override;
    void FetchPoseFromTransform() override;

private:
    float m_Radius = 0.5f;
    Vector3f m_Center = Vector3f::zero;
};
