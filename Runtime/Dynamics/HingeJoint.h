#pragma once
// A revolute joint with an optional spring, motor and angular limits, all
// in degrees; the kit gets radians.

#include <cstdint>

#include "Runtime/Dynamics/Joint.h"

struct JointSpring
{
    ORVEX_DECLARE_SERIALIZE(JointSpring)
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

struct JointMotor
{
    ORVEX_DECLARE_SERIALIZE(JointMotor)
    float targetVelocity = 0.0f;
    float force = 0.0f;
    int32_t freeSpin = 0;
};

struct JointLimits
{
    ORVEX_DECLARE_SERIALIZE(JointLimits)
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;
};

namespace Orvex
{
class HingeJoint : public Joint
{
    ORVEX_DECLARE_OBJECT(HingeJoint, Joint, 59)
public:
    HingeJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    void Create() override;

    const JointLimits& GetLimits() const { return m_Limits; }
    void SetLimits(const JointLimits& limits);
    const JointSpring& GetSpring() const { return m_Spring; }
    void SetSpring(const JointSpring& spring);
    const JointMotor& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor& motor);
    void SetUseLimits(bool use);
    void SetUseMotor(bool use);
    void SetUseSpring(bool use);

private:
    void RefreshFrames(int parts);
    void Apply();

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;
};
} // namespace Orvex

// The revolute description's limits, motor, spring and flags from a hinge's
// settings (degrees to radians, limits in order).
void FillRevoluteSettings(KitRevoluteJointDesc& desc, const JointLimits& limits, const JointMotor& motor,
                          const JointSpring& spring, bool useLimits, bool useMotor, bool useSpring);
