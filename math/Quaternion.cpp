/*
 * Builds, blends and applies unit quaternions and converts them to and from axis-angle, Euler and
 * matrix form. Several conversions go through a 3x3 matrix: Euler angles are read out of one, and
 * the from-to and look rotations are built as one and then passed to MatrixToQuaternion. The
 * functions keep no state between calls. The blends rely on q and -q being the same rotation to
 * take the shorter arc.
 */
#include "math/Quaternion.h"

#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"

Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    if (length < 1e-5f)
        return Quaternionf::identity;
    return q / length;
}

Quaternionf Lerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    const Quaternionf target = Dot(a, b) < 0.0f ? -b : b;
    // After the flip, unit inputs are at most 90 degrees apart as 4D vectors, so for t in 0 to 1
    // the blend is at least about 0.707 long and Normalize has no zero length to divide by.
    return Normalize(a + (target - a) * t);
}

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    Quaternionf target = b;
    float d = Dot(a, b);
    if (d < 0.0f)
    {
        target = -b;
        d = -d;
    }
    // Close rotations: sin(angle) tends to zero, so the blend would lose
    // precision; the normalised lerp is indistinguishable there.
    if (d >= 0.95f)
        return Lerp(a, target, t);

    // Here d lies between 0 and 0.95, so sin(angle) is at least about 0.31 and can be divided by.
    const float angle = std::acos(d);
    return (a * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) / std::sin(angle);
}

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    // v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    const Vector3f u(q.x, q.y, q.z);
    const Vector3f t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle)
{
    // Half the angle, because rotating a vector applies the quaternion twice: a quarter turn about
    // z gives (0, 0, 0.707, 0.707).
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    const Quaternionf qx = AxisAngleToQuaternion(Vector3f::xAxis, euler.x);
    const Quaternionf qy = AxisAngleToQuaternion(Vector3f::yAxis, euler.y);
    const Quaternionf qz = AxisAngleToQuaternion(Vector3f::zAxis, euler.z);
    return qy * qx * qz;
}

Vector3f QuaternionToEulerRad(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    Vector3f euler;
    MatrixToEuler(m, euler);
    return euler;
}

namespace
{
// Rotation of a unit quaternion, written into any column-major storage whose
// columns are `stride` floats apart.
void WriteRotation(const Quaternionf& q, float* data, int stride)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;

    float* c0 = data;
    float* c1 = data + stride;
    float* c2 = data + 2 * stride;
    c0[0] = 1.0f - 2.0f * (yy + zz);
    c0[1] = 2.0f * (xy + wz);
    c0[2] = 2.0f * (xz - wy);
    c1[0] = 2.0f * (xy - wz);
    c1[1] = 1.0f - 2.0f * (xx + zz);
    c1[2] = 2.0f * (yz + wx);
    c2[0] = 2.0f * (xz + wy);
    c2[1] = 2.0f * (yz - wx);
    c2[2] = 1.0f - 2.0f * (xx + yy);
}
} // namespace

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m)
{
    WriteRotation(q, m.data, 3);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m)
{
    // Identity comes first: WriteRotation fills only three floats in each of three columns, so the
    // translation and bottom row stay as set here.
    m = Matrix4x4f::identity;
    WriteRotation(q, m.data, 4);
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    Quaternionf q;
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        // For a rotation, trace + 1 is 4w², so s is 2w here and 1 / (4w) below, which turns each
        // off-diagonal difference into a component.
        float s = std::sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        s = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // Start from the largest diagonal element so that s stays away from
        // zero; the other two axes follow cyclically.
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = (i + 1) % 3;
        const int k = (j + 1) % 3;

        // s is twice component i. A half turn about y has the diagonal -1, 1, -1: i = 1 and s = 2,
        // so q.y = 1 and w = 0.
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = s * 0.5f;
        s = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    return Normalize(q);
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    // Tested before the divisions that hand FromToRotation unit vectors.
    if (fromLength < 1e-5f || toLength < 1e-5f)
        return Quaternionf::identity;

    Matrix3x3f m;
    FromToRotation(from / fromLength, to / toLength, m);
    return MatrixToQuaternion(m);
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, m))
        return false;
    out = MatrixToQuaternion(m);
    return true;
}
