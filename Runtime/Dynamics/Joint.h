#pragma once
// The joint base: connects the Rigidbody of its own game object to a second
// body, or to the world, through a kit joint. It turns the joint-local
// anchor and axis into the two frames the kit needs, fills in the actors
// and break limits, and creates, updates and releases the kit joint. A
// joint whose own game object has no Rigidbody has no kit joint. When the
// kit breaks the joint, the step sends "OnJointBreak" and destroys the
// component (PhysicsReports.cpp).

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsKit.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "math/Vector3.h"

class Rigidbody;
class Transform;

namespace Orvex
{
class Joint : public Component
{
    ORVEX_DECLARE_OBJECT(Joint, Component, 57)
public:
    // Which frame parts FillLocalFrames fills.
    enum FrameParts
    {
        kAxes = 1,
        kAnchors = 2,
    };

    Joint(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Joint() override;

    void OnAfterLoad(int mode) override;
    void Deactivate(int mode) override;
    // A joint never connects a body to itself; non-finite anchor or axis
    // read from a file become the defaults.
    void CheckConsistency() override;
    void ResetDefaults() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    virtual void SetAxis(const Vector3f& axis) = 0;
    virtual void SetAnchor(const Vector3f& anchor) = 0;
    virtual void GetGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    virtual void Create() = 0;
    void Cleanup();

    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    void SetConnectedBody(PPtr<Rigidbody> body);

    KitJoint* GetKitJoint() const { return m_NxJoint; }
    // The kit released the joint (it broke).
    void ForgetKitJoint() { m_NxJoint = nullptr; }

protected:
    void FillLocalFrames(KitRevoluteJointDesc& desc, int parts) const;
    // False, logged, when the game object has no Rigidbody.
    bool FinishDescription(KitRevoluteJointDesc& desc);
    template <class TransferFunction>
    void TransferBreakLimits(TransferFunction& transfer)
    {
        transfer.Transfer(m_BreakForce, "m_BreakForce");
        transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    }
    // The connected body when it is active; null stands for the world.
    Rigidbody* GetActiveConnectedBody() const;

    KitJoint* m_NxJoint = nullptr;
    Vector3f m_Anchor = Vector3f::zero;
    Vector3f m_Axis = Vector3f::xAxis;
    bool m_FramesInitialized = false;
    float m_BreakForce = INFINITY;
    float m_BreakTorque = INFINITY;
    PPtr<Rigidbody> m_ConnectedBody;
};
} // namespace Orvex

// Where a world point lies in the frame the kit places a body's actor in:
// its position and rotation, without its scale.
Vector3f WorldPointToActorFrame(const Transform& transform, const Vector3f& worldPoint);
// Degrees to radians as the joints convert them, in single precision.
float JointDegreesToRadians(float degrees);
