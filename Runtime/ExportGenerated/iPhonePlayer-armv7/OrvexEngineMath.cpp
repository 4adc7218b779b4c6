// OrvexEngine.Quaternion and OrvexEngine.Matrix4x4: the operations of the
// math value types that need trigonometry or a matrix inversion. Everything
// else about those types runs in script code. Every operand arrives by
// address; results are returned by value. Angles are radians, except the
// degrees of AngleAxis.

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"

namespace
{
// Pi as the float 3.1415927.
constexpr float kMathBindingPi = 3.14159265358979323846f;
// Vectors not above this long count as zero for the rotation builders.
constexpr float kMathBindingMinimumLength = 0.00001f;
// Axes not above this long give the identity in AngleAxis.
constexpr float kAngleAxisMinimumLength = 0.000001f;

// The inverse of a unit quaternion: the sign bits of x, y and z flipped, no
// division by the squared length.
Quaternionf Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation)
{
    return Quaternionf(-rotation->x, -rotation->y, -rotation->z, rotation->w);
}

// qy * qx * qz: z first, then x, then y.
Quaternionf Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

Vector3f Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation)
{
    return QuaternionToEulerRad(NormalizeOrIdentity(*rotation));
}

// The angle in degrees.
Quaternionf Quaternion_INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis)
{
    const float radians = angle * 2.0f * kMathBindingPi / 360.0f;
    const float length = Magnitude(*axis);
    if (length > kAngleAxisMinimumLength)
        return AxisAngleToQuaternion(*axis / length, radians);
    return Quaternionf::identity;
}

// FromToQuaternion normalises both and gives the identity below 0.00001.
Quaternionf Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f* fromDirection, const Vector3f* toDirection)
{
    return FromToQuaternion(*fromDirection, *toDirection);
}

Quaternionf Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards)
{
    Quaternionf rotation;
    if (LookRotationToQuaternion(*forward, *upwards, rotation))
        return rotation;
    const float length = Magnitude(*forward);
    if (length > kMathBindingMinimumLength)
        return FromToQuaternion(Vector3f::zAxis, *forward / length);
    LogString("Look rotation viewing vector is zero");
    return Quaternionf::identity;
}

// t is clamped to 0..1 here, not in script code. The comparisons are written so that a NaN t
// falls to 0 instead of reaching Slerp and poisoning every component of the result.
Quaternionf Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    const float clamped = t > 1.0f ? 1.0f : (t > 0.0f ? t : 0.0f);
    return Slerp(*from, *to, clamped);
}

// A singular matrix gives all zeros.
Matrix4x4f Matrix4x4_INTERNAL_CALL_Inverse(const Matrix4x4f* matrix)
{
    Matrix4x4f inverse;
    InvertMatrix4x4(*matrix, inverse);
    return inverse;
}

Matrix4x4f Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* translation, const Quaternionf* rotation,
                                       const Vector3f* scale)
{
    return Matrix4x4f::MakeTRS(*translation, *rotation, *scale);
}

const InternalCallEntry kMathInternalCalls[] = {
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Quaternion::INTERNAL_CALL_AngleAxis", Quaternion_INTERNAL_CALL_AngleAxis),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Quaternion::INTERNAL_CALL_FromToRotation",
                        Quaternion_INTERNAL_CALL_FromToRotation),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Quaternion::INTERNAL_CALL_LookRotation", Quaternion_INTERNAL_CALL_LookRotation),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Quaternion::INTERNAL_CALL_Slerp", Quaternion_INTERNAL_CALL_Slerp),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Quaternion::INTERNAL_CALL_Inverse", Quaternion_INTERNAL_CALL_Inverse),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
                        Quaternion_INTERNAL_CALL_Internal_ToEulerRad),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
                        Quaternion_INTERNAL_CALL_Internal_FromEulerRad),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Matrix4x4::INTERNAL_CALL_Inverse", Matrix4x4_INTERNAL_CALL_Inverse),
    ORVEX_ANY_THREAD_INTERNAL_CALL("OrvexEngine.Matrix4x4::INTERNAL_CALL_TRS", Matrix4x4_INTERNAL_CALL_TRS),
};
} // namespace

InternalCallTable GetMathInternalCalls()
{
    return MakeInternalCallTable(kMathInternalCalls);
}
