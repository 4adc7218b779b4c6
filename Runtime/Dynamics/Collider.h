#pragma once
// The abstract component that gives a game object a collision shape. The
// shape sits on the kit actor of the nearest active Rigidbody on the game
// object or up its parents, or else on a static actor of the collider's
// own. It exists only while the component is enabled and its game object
// active, and follows the transform, the layer, the scripts' collision
// messages, the material and the trigger flag. The concrete colliders give
// the shape's kind, dimensions and pose. Main thread only.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsKit.h"
#include "math/AABB.h"

class PhysicMaterial;
class Rigidbody;
class Transform;

// Added to the "OnTransformChanged" mask by colliders whose own geometry
// moved (center, capsule direction): it forces a mass update.
constexpr int kColliderGeometryChanged = static_cast<int>(0x80000000u);

class Collider : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(Collider, Component, 56)
public:
    Collider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Collider() override;

    // Registers the message handlers; the concrete classes inherit them.
    static void InitializeClass();

    void OnAfterLoad(int mode) override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(int mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Toggling releases the shape first.
    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    virtual AABB GetBounds() const;
    // Builds the shape (releasing an existing one), skipping a body being given up.
    virtual void Create(Rigidbody* ignoreRigidbody) = 0;
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    virtual void ReCreate();
    // The collider's pose relative to parent's rigid frame; false, logged,
    // when it is not finite.
    virtual bool GetRelativePose(Transform& self, Transform& parent, KitPose& out) const;
    virtual void TransformChanged(int mask);
    virtual void FetchPoseFromTransform();

    Rigidbody* GetAttachedRigidbody() const;
    void CreateIfNeeded();
    void RecreateIgnoring(Rigidbody* ignoreRigidbody);
    void UpdateRigidbodyMass();

    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    void SetMaterial(PPtr<PhysicMaterial> material);
    // The material's kit index; 0 (the default material) without one.
    uint16_t GetMaterialIndex() const;
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    KitShape* GetShape() const { return m_Shape; }

protected:
    // Completes a shape description of the concrete kind and makes the shape.
    void FinishCreate(KitShapeDesc& desc, bool applyMaterial, Rigidbody* ignoreRigidbody);
    Rigidbody* FindNewAttachedRigidbody(Rigidbody* ignoreRigidbody) const;
    // The relative pose of the transformed center with the transform's rotation.
    bool GetRelativePoseWithCenter(Transform& self, Transform& parent, const Vector3f& center, KitPose& out) const;
    void SetGlobalPoseWithCenter(const Vector3f& center);
    Transform& GetTransform() const;
    // Where this collider's refusals of non-finite values are logged from.
    virtual const char* GetSourceFile() const { return "Runtime/Dynamics/Collider"; }
    // Logs the refusal of a non-finite value and answers true for one; a
    // pose's refusal names no object.
    bool RefuseNonFinite(bool finite) const;
    bool RefuseNonFinitePose(const KitPose& pose) const;
    // A dimension setter: stores the value and re-dimensions the shape, with
    // the body's mass shared out again.
    template <class T>
    void SetDimension(T& field, const T& value, bool finite)
    {
        if (RefuseNonFinite(finite))
            return;
        field = value;
        if (!m_Shape)
            return;
        ScaleChanged();
        UpdateRigidbodyMass();
    }
    // Stores the center and re-poses the shape; the geometry moved, so the
    // mass is shared out again even when the value is the same.
    void SetCenterField(Vector3f& field, const Vector3f& center);

    KitShape* m_Shape = nullptr;

private:
    void OnLayersChanged();
    void OnForceRecreate();

    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
};

// Sphere and capsule dimensions stay above 1e-5 for finite input; a NaN
// stays NaN so that the shape description refuses it.
float AtLeastSmallestDimension(float value);
// max(|a|, |b|) and max(|x|, |y|, |z|), NaN when any is NaN.
float LargerAbsolute(float a, float b);
float LargestAbsolute(const Vector3f& v);

// Colliders fit themselves to their game object's local bounds (from its
// renderer or mesh). Until the mesh subsystem installs the query, no object
// has bounds and the colliders take their default sizes.
using LocalBoundsQuery = bool (*)(GameObject& gameObject, AABB& bounds);
void SetColliderLocalBoundsQuery(LocalBoundsQuery query);
bool CalculateColliderLocalBounds(GameObject& gameObject, AABB& bounds);
