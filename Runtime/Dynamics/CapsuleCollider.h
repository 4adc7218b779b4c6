#pragma once
// A capsule collider: radius, whole height (caps included), the local axis
// it lies along (0 X, 1 Y, 2 Z) and center, in the object's local units.
// The kit capsule lies along its own Y axis and is turned onto the chosen
// axis; its length is scaled by that axis of the lossy world scale, its
// radius by the larger of the other two.

#include "Runtime/Dynamics/Collider.h"
#include "math/Vector3.h"

class CapsuleCollider : public Collider
{
    ORVEX_DECLARE_OBJECT(CapsuleCollider, Collider, 136)
public:
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    void OnAfterLoad(int mode) override;
    void ResetDefaults() override;
    // Fits the capsule along its axis to the object's local bounds, or
    // radius 0.5, height 1 at the origin; the direction stays.
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);

    // The kit radius and the kit height (between the cap centres), both at
    // least 1e-5.
    void GetGlobalExtents(float& radius, float& height) const;
    KitPose GetWorldPose() const;

    AABB GetBounds() const override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& self, Transform& parent, KitPose& out) const override;
    void FetchPoseFromTransform() override;

protected:
    const char* GetSourceFile() const override { return "Runtime/Dynamics/CapsuleCollider"; }

private:
    // The local axis of the capsule: any value other than 0 and 2 is Y.
    int GetAxis() const;

    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int m_Direction = 1;
    Vector3f m_Center = Vector3f::zero;
};
