#pragma once
// Pushes its game object's Rigidbody every fixed step with a force and a
// torque in world space and a force and a torque in the body's own frame.
// It runs from the fixed-update list (order -1) while enabled and active.

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "math/Vector3.h"

class ConstantForce : public Behaviour
{
    ORVEX_DECLARE_OBJECT(ConstantForce, Behaviour, 75)
public:
    ConstantForce(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_FixedUpdateNode(this) {}
    ~ConstantForce() override;

    void ResetDefaults() override;
    // Non-finite vectors read from a file become zero: they would be refused
    // on every step.
    void CheckConsistency() override;
    // Without a Rigidbody there is nothing to push.
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Vector3f& GetForce() const { return m_Force; }
    void SetForce(const Vector3f& force) { m_Force = force; }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& force) { m_RelativeForce = force; }
    const Vector3f& GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& torque) { m_Torque = torque; }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& torque) { m_RelativeTorque = torque; }

private:
    Vector3f m_Force = Vector3f::zero;
    Vector3f m_RelativeForce = Vector3f::zero;
    Vector3f m_Torque = Vector3f::zero;
    Vector3f m_RelativeTorque = Vector3f::zero;
    BehaviourListNode m_FixedUpdateNode;
};
