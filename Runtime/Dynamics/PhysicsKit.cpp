/*
 * Holds the part of the kit that needs no back end: rigid pose arithmetic and the validity checks
 * on shape and joint descriptions. The checks only answer true or false; they report nothing
 * themselves.
 */
#include "Runtime/Dynamics/PhysicsKit.h"

#include <cmath>

namespace
{
bool IsFiniteAndPositive(float value)
{
    return std::isfinite(value) && value > 0.0f;
}
} // namespace

KitPose operator*(const KitPose& a, const KitPose& b)
{
    KitPose result;
    result.position = a.position + RotateVectorByQuat(a.rotation, b.position);
    result.rotation = a.rotation * b.rotation;
    return result;
}

KitPose InversePose(const KitPose& pose)
{
    KitPose result;
    // The rotation is inverted first because the position needs it. The conjugate is the inverse
    // only for a unit quaternion.
    result.rotation = Conjugate(pose.rotation);
    result.position = RotateVectorByQuat(result.rotation, -pose.position);
    return result;
}

bool IsFinitePose(const KitPose& pose)
{
    const Quaternionf& q = pose.rotation;
    return IsFinite(pose.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w);
}

bool KitShapeDesc::IsValid() const
{
    if (!IsFinitePose(localPose) || group > 31 || materialIndex == 0xFFFF)
        return false;
    // -1 is matched exactly, as the marker for the SDK's value; the negated comparison also
    // refuses NaN.
    if (skinWidth != -1.0f && !(skinWidth >= 0.0f))
        return false;
    switch (type)
    {
    case kKitShapeBox:
        return IsFinite(boxHalfExtents) && boxHalfExtents.x >= 0.0f && boxHalfExtents.y >= 0.0f &&
               boxHalfExtents.z >= 0.0f;
    case kKitShapeSphere:
        return IsFiniteAndPositive(radius);
    case kKitShapeCapsule:
        return IsFiniteAndPositive(radius) && IsFiniteAndPositive(height);
    case kKitShapeConvexMesh:
    case kKitShapeTriangleMesh:
        return mesh != nullptr;
    }
    // Reached when type holds a value outside the listed kinds.
    return false;
}

bool KitRevoluteJointDesc::IsValid() const
{
    // The tolerance applies to the squared length: a length of 1.0004 squares to about 1.0008 and
    // passes, 1.001 gives about 1.002 and fails.
    auto isUnit = [](const Vector3f& v) { return IsFinite(v) && std::fabs(SqrMagnitude(v) - 1.0f) < 1e-3f; };
    for (int i = 0; i < 2; ++i)
    {
        if (!IsFinite(localAnchor[i]) || !isUnit(localAxis[i]) || !isUnit(localNormal[i]))
            return false;
    }
    const float values[] = {limit.low.value, limit.low.restitution, limit.high.value, limit.high.restitution,
                            motor.velTarget, motor.maxForce, spring.spring, spring.damper, spring.targetValue};
    for (float value : values)
    {
        if (!std::isfinite(value))
            return false;
    }
    // Infinite break limits pass and NaN fails; one actor may be null, standing for the world, but
    // not both.
    return maxForce > 0.0f && maxTorque > 0.0f && (actors[0] || actors[1]);
}
