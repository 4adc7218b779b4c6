/*
 * Builds, combines and inverts 3x3 matrices, and converts rotations to and from Euler angles and
 * direction vectors. Matrices act on column vectors, and elements are reached through Get(row,
 * column), so nothing here depends on the storage order. Inversion goes through the 4x4 routine.
 * MatrixToEuler and LookRotationToMatrix report degenerate input by returning false, whereas
 * FromToRotation handles its special cases itself.
 */
#include "math/Matrix3x3.h"

#include <cmath>

#include "math/MathUtils.h"
#include "math/Matrix4x4.h"

Matrix3x3f Matrix3x3f::FromMatrix4x4(const Matrix4x4f& m)
{
    Matrix3x3f result;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = m.Get(row, column);
    return result;
}

Matrix3x3f Matrix3x3f::MakeScale(const Vector3f& scale)
{
    Matrix3x3f result;
    result.Get(0, 0) = scale.x;
    result.Get(1, 1) = scale.y;
    result.Get(2, 2) = scale.z;
    return result;
}

Matrix3x3f Matrix3x3f::FromColumns(const Vector3f& c0, const Vector3f& c1, const Vector3f& c2)
{
    Matrix3x3f result;
    for (int row = 0; row < 3; ++row)
    {
        result.Get(row, 0) = c0[row];
        result.Get(row, 1) = c1[row];
        result.Get(row, 2) = c2[row];
    }
    return result;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    for (int row = 0; row < 3; ++row)
    {
        // Starts right of the diagonal so that each pair is swapped once; a second visit would
        // undo the swap.
        for (int column = row + 1; column < 3; ++column)
        {
            const float t = Get(row, column);
            Get(row, column) = Get(column, row);
            Get(column, row) = t;
        }
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other)
{
    // The product needs the old elements until the end, so it is built apart. This also allows
    // other to be this same matrix.
    Matrix3x3f result;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            result.Get(row, column) = Get(row, 0) * other.Get(0, column) + Get(row, 1) * other.Get(1, column) +
                                      Get(row, 2) * other.Get(2, column);
        }
    }
    *this = result;
    return *this;
}

bool Matrix3x3f::Invert()
{
    // One inversion routine for the whole library: embed, invert, copy back.
    Matrix4x4f m = Matrix4x4f::FromMatrix3x3(*this);
    // The result is copied back even on failure, so the old contents are lost and the return value
    // must be checked.
    const bool success = InvertMatrix4x4(m, m);
    *this = FromMatrix4x4(m);
    return success;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool success = Invert();
    Transpose();
    return success;
}

void Matrix3x3f::MultiplyVector3Array(const Vector3f* in, Vector3f* out, int count) const
{
    for (int i = 0; i < count; ++i)
        out[i] = MultiplyVector3(in[i]);
}

namespace
{
// One turn is enough, since asin and atan2 stay within -pi to pi: -pi/2 becomes about 4.712.
float WrapEulerAngle(float angle)
{
    // The small margins keep angles that are numerically 0 (or 2 pi) at 0
    // instead of flipping them to the other end of the range.
    if (angle < -0.0001f)
        return angle + kTwoPI;
    if (angle > 6.2830853f)
        return angle - kTwoPI;
    return angle;
}
} // namespace

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler)
{
    const float m12 = m.Get(1, 2);
    bool success;
    // m12 is minus the sine of x. Near -1 or 1 the cosine of x almost vanishes, and with it the
    // elements that y and z are read from, so the other branches take over within about 2.6
    // degrees of a quarter turn.
    if (m12 < 0.999f && m12 > -0.999f)
    {
        euler.x = std::asin(-m12);
        euler.y = std::atan2(m.Get(0, 2), m.Get(2, 2));
        euler.z = std::atan2(m.Get(1, 0), m.Get(1, 1));
        success = true;
    }
    else if (m12 <= -0.999f)
    {
        // At this pitch y and z turn about the same axis and only their difference can be
        // recovered. It all goes into y, with z set to 0. False marks the split as arbitrary, but
        // the angles are still usable.
        euler.x = kPI * 0.5f;
        euler.y = std::atan2(m.Get(0, 1), m.Get(0, 0));
        euler.z = 0.0f;
        success = false;
    }
    else
    {
        euler.x = -kPI * 0.5f;
        // Here the sum of y and z is what remains, and m01 holds minus its sine, hence the changed
        // sign.
        euler.y = std::atan2(-m.Get(0, 1), m.Get(0, 0));
        euler.z = 0.0f;
        success = false;
    }

    for (int i = 0; i < 3; ++i)
        euler[i] = WrapEulerAngle(euler[i]);
    return success;
}

void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f& m)
{
    // Taken as the cosine of the angle, so both vectors must have unit length.
    const float e = Dot(from, to);
    if (e > 0.999999f)
    {
        m = Matrix3x3f::identity;
        return;
    }

    if (e < -0.999999f)
    {
        // Opposite directions: a half turn about any axis perpendicular to
        // from, which is 2 a a^T - I for a unit axis a.
        Vector3f axis = Cross(from, Vector3f::xAxis);
        // The cross product with the x axis vanishes when from lies along x, so the y axis is used
        // instead.
        if (from.y * from.y + from.z * from.z < 1e-6f)
            axis = Cross(from, Vector3f::yAxis);
        axis = Normalize(axis);
        // For from = (0, 0, 1) the axis is (0, 1, 0) and the diagonal becomes -1, 1, -1, which
        // sends from to its opposite.
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
                m.Get(row, column) = 2.0f * axis[row] * axis[column] - (row == column ? 1.0f : 0.0f);
        }
        return;
    }

    const Vector3f v = Cross(from, to);
    // The length of v is the sine, so h equals 1 / (1 + e) and no angle is ever computed. The
    // nearly parallel cases had to leave earlier, as v would be close to zero. Turning x onto y
    // gives e = 0, v = (0, 0, 1) and h = 1: a quarter turn about z.
    const float h = (1.0f - e) / Dot(v, v);
    const float hvx = h * v.x;
    const float hvz = h * v.z;
    const float hvxy = hvx * v.y;
    const float hvxz = hvx * v.z;
    const float hvyz = hvz * v.y;
    m.Get(0, 0) = e + hvx * v.x;
    m.Get(0, 1) = hvxy - v.z;
    m.Get(0, 2) = hvxz + v.y;
    m.Get(1, 0) = hvxy + v.z;
    m.Get(1, 1) = e + h * v.y * v.y;
    m.Get(1, 2) = hvyz - v.x;
    m.Get(2, 0) = hvxz - v.y;
    m.Get(2, 1) = hvyz + v.x;
    m.Get(2, 2) = e + hvz * v.z;
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& m)
{
    const float viewLength = Magnitude(view);
    // Every failing return comes before m is written, so the caller's matrix keeps its old value.
    if (viewLength < 1e-5f)
        return false;
    const Vector3f z = view / viewLength;

    Vector3f x = Cross(up, z);
    const float xLength = Magnitude(x);
    // Reached when up is zero, very short or parallel to view. Otherwise up need not be
    // perpendicular to view or have unit length.
    if (xLength < 1e-5f)
        return false;
    x /= xLength;

    const Vector3f y = Cross(z, x);
    // z and x are perpendicular unit vectors, so y should already have length 1; this rejects
    // results that rounding has pulled away from it.
    if (std::fabs(Dot(y, y) - 1.0f) >= 1e-6f)
        return false;

    m = Matrix3x3f::FromColumns(x, y, z);
    return true;
}
