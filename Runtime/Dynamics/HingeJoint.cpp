/*
 * Turns a hinge's settings into a kit revolute joint and keeps the two in step. Most setters store
 * their value and, on an active joint, run Create, which fills a description, lets
 * FinishDescription add actors, break limits and frames, and then updates the kit joint in place
 * or makes a new one. Anchor and axis changes take a shorter path through RefreshFrames, which
 * rewrites just the frames of an existing kit joint.
 */
#include "Runtime/Dynamics/HingeJoint.h"

#include <utility>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

template <class TransferFunction>
void JointSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(spring, "spring", 2048);
    transfer.Transfer(damper, "damper", 2048);
    transfer.Transfer(targetPosition, "targetPosition", 2048);
}

template <class TransferFunction>
void JointMotor::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(targetVelocity, "targetVelocity", 2048);
    transfer.Transfer(force, "force");
    transfer.TransferWithTypeString(freeSpin, "freeSpin", "int", 256);
}

// The two hardness values are not serialized, so loading leaves them as they were.
template <class TransferFunction>
void JointLimits::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(min, "min", 2048);
    transfer.Transfer(max, "max", 2048);
    transfer.Transfer(minBounce, "minBounce", 2048);
    transfer.Transfer(maxBounce, "maxBounce", 2048);
}

void FillRevoluteSettings(KitRevoluteJointDesc& desc, const JointLimits& limits, const JointMotor& motor,
                          const JointSpring& spring, bool useLimits, bool useMotor, bool useSpring)
{
    desc.motor.velTarget = JointDegreesToRadians(motor.targetVelocity);
    desc.motor.maxForce = motor.force;
    desc.motor.freeSpin = motor.freeSpin;
    desc.limit.low = {JointDegreesToRadians(limits.min), limits.minBounce, limits.minHardness};
    desc.limit.high = {JointDegreesToRadians(limits.max), limits.maxBounce, limits.maxHardness};
    // The limits are swapped whole, so bounce and hardness stay with their angle: min 90 and max 0
    // give a low limit of 0 with maxBounce and a high limit of about 1.571 with minBounce.
    if (desc.limit.low.value > desc.limit.high.value)
        std::swap(desc.limit.low, desc.limit.high);
    desc.spring.spring = spring.spring;
    desc.spring.damper = spring.damper;
    desc.spring.targetValue = JointDegreesToRadians(spring.targetPosition);
    // The flags are assigned afresh, which clears whatever a saved description carried. The values
    // above are copied even when their feature is off.
    desc.flags = (useLimits ? uint32_t(kKitRevoluteLimitEnabled) : 0u) |
                 (useMotor ? uint32_t(kKitRevoluteMotorEnabled) : 0u) |
                 (useSpring ? uint32_t(kKitRevoluteSpringEnabled) : 0u);
}

namespace Orvex
{
ORVEX_IMPLEMENT_OBJECT(HingeJoint)

template <class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    // The break limits come after the hinge's own fields, which is why the base class leaves them
    // to this call. Moving it would change the serialized order.
    TransferBreakLimits(transfer);
}

void HingeJoint::Create()
{
    PhysicsKit* kit = GetPhysicsSDK();
    if (!kit)
        return;
    KitRevoluteJointDesc desc;
    // Starting from the simulating joint's own description keeps its frames, which
    // FinishDescription recomputes only when they were never set or no kit joint is left.
    if (m_NxJoint && kit->GetJointState(m_NxJoint) == kKitJointSimulating)
        kit->SaveJointToDesc(m_NxJoint, desc);
    FillRevoluteSettings(desc, m_Limits, m_Motor, m_Spring, m_UseLimits, m_UseMotor, m_UseSpring);
    if (!FinishDescription(desc))
        return;
    // FinishDescription has already released the kit joint if an actor changed, so an in-place
    // update happens only for the same pair of actors. If the kit refuses it, the joint is
    // replaced below.
    if (m_NxJoint && kit->LoadJointFromDesc(m_NxJoint, desc))
        return;
    Cleanup();
    m_NxJoint = kit->CreateRevoluteJoint(GetPhysicsScene(), desc);
}

void HingeJoint::RefreshFrames(int parts)
{
    PhysicsKit* kit = GetPhysicsSDK();
    if (!IsActive() || !m_NxJoint || !kit)
        return;
    // The description is read back first so that the parts not asked for keep their present
    // values. Without a kit joint the new anchor or axis just waits in its field for the next
    // Create.
    KitRevoluteJointDesc desc;
    kit->SaveJointToDesc(m_NxJoint, desc);
    FillLocalFrames(desc, parts);
    kit->LoadJointFromDesc(m_NxJoint, desc);
}

void HingeJoint::SetAnchor(const Vector3f& anchor)
{
    // A non-finite anchor is ignored and the previous one stays in force.
    if (!IsFinite(anchor))
        return;
    m_Anchor = anchor;
    RefreshFrames(kAnchors);
}

void HingeJoint::SetAxis(const Vector3f& axis)
{
    if (!IsFinite(axis))
        return;
    m_Axis = axis;
    RefreshFrames(kAxes);
}

void HingeJoint::Apply()
{
    // On an inactive hinge the new setting is only stored; a later Create reads it from the
    // fields.
    if (IsActive())
        Create();
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    Apply();
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    Apply();
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    Apply();
}

void HingeJoint::SetUseLimits(bool use)
{
    m_UseLimits = use;
    Apply();
}

void HingeJoint::SetUseMotor(bool use)
{
    m_UseMotor = use;
    Apply();
}

void HingeJoint::SetUseSpring(bool use)
{
    m_UseSpring = use;
    Apply();
}
} // namespace Orvex
