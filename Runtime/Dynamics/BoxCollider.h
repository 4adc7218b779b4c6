#pragma once
// A box collider: size and center in the object's local units; the kit box
// gets the half extents scaled by the transform's lossy world scale.

#include "Runtime/Dynamics/Collider.h"
#include "math/Vector3.h"

class BoxCollider : public Collider
{
    ORVEX_DECLARE_OBJECT(BoxCollider, Collider, 65)
public:
    BoxCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    void OnAfterLoad(int mode) override;
    void ResetDefaults() override;
    // Fits the box to the object's local bounds, or size 1 at the origin.
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // |scale x size x 0.5| per axis.
    Vector3f GetGlobalExtents() const;

    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& self, Transform& parent, KitPose& out) const override;
    void FetchPoseFromTransform() override;

private:
    Vector3f m_Size = Vector3f::one;
    Vector3f m_Center = Vector3f::zero;
};
