#pragma once
// A collider whose shape is an upright capsule on a kinematic actor of its
// own, the character's controller. It follows its transform's position and
// scale (a rotation leaves it upright); once per frame the controllers'
// positions are written back into their transforms. No operation moves a
// controller through the physics, so nothing ever hits with it.

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Utilities/LinkedList.h"

class CharacterController;

struct CharacterControllerNode : public LinkedListElement
{
    explicit CharacterControllerNode(CharacterController* owner) : controller(owner) {}
    CharacterController* controller;
};

class CharacterController : public Collider
{
    ORVEX_DECLARE_OBJECT(CharacterController, Collider, 143)
public:
    CharacterController(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Node(this) {}
    // Releases the controller even when the component was not deactivated.
    ~CharacterController() override;

    void OnAfterLoad(int mode) override;
    void ResetDefaults() override;
    // Fits radius and height to the object's local bounds.
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Create(Rigidbody* ignoreRigidbody) override;
    void Cleanup() override;
    void TransformChanged(int mask) override;
    void ScaleChanged() override;
    AABB GetBounds() const override;

    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    void SetStepOffset(float offset) { m_StepOffset = offset; }
    void SetSkinWidth(float width) { m_SkinWidth = width; }

    // The capsule's radius and the distance between its caps' centres in
    // world units, each at least 1e-5.
    void GetGlobalExtents(float& radius, float& height) const;
    Vector3f GetWorldCenter() const;
    // What the controller climbs: the cosine of the slope limit, 0 for
    // slopes of 90 degrees and more.
    float GetKitSlopeLimit() const;
    KitActor* GetControllerActor() const { return m_Controller; }

    // The per-frame write-back of every controller's position.
    static void UpdateControllers();

private:
    void PushExtents();

    float m_Height = 2.0f;
    float m_Radius = 0.3f;
    float m_SlopeLimit = 45.0f;
    float m_StepOffset = 0.3f;
    float m_SkinWidth = 0.08f;
    float m_MinMoveDistance = 0.0f;
    Vector3f m_Center = Vector3f::zero;
    KitActor* m_Controller = nullptr;
    CharacterControllerNode m_Node;
};
