/*
 * Pushes a Rigidbody on the same game object with four stored vectors, a force and a torque each
 * in world and in body axes, whenever the fixed behaviour manager calls FixedUpdate. AddToManager
 * and RemoveFromManager link and unlink the node that brings those calls.
 */
#include "Runtime/Dynamics/ConstantForce.h"

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(ConstantForce)

namespace
{
constexpr int kConstantForceExecutionOrder = -1;
} // namespace

ConstantForce::~ConstantForce()
{
    // Unlinks even if RemoveFromManager never ran, so no list keeps a node inside a destroyed
    // object.
    m_FixedUpdateNode.Unlink();
}

void ConstantForce::ResetDefaults()
{
    m_Force = Vector3f::zero;
    m_RelativeForce = Vector3f::zero;
    m_Torque = Vector3f::zero;
    m_RelativeTorque = Vector3f::zero;
}

void ConstantForce::CheckConsistency()
{
    Super::CheckConsistency();
    for (Vector3f* vector : {&m_Force, &m_RelativeForce, &m_Torque, &m_RelativeTorque})
    {
        // One bad component clears the whole vector: (1, NaN, 0) becomes (0, 0, 0).
        if (!IsFinite(*vector))
            *vector = Vector3f::zero;
    }
}

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}

void ConstantForce::FixedUpdate()
{
    // Looked up on each call, so no pointer to a removed body is kept.
    Rigidbody* body = QueryComponent<Rigidbody>();
    if (!body)
        return;
    body->AddForce(m_Force, kKitForce);
    body->AddRelativeForce(m_RelativeForce, kKitForce);
    body->AddTorque(m_Torque, kKitForce);
    body->AddRelativeTorque(m_RelativeTorque, kKitForce);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, kConstantForceExecutionOrder);
}

void ConstantForce::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}
