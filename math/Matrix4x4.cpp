/*
 * Builds, composes, inverts and applies column-major 4x4 matrices. The builders start from the
 * identity that the default constructor gives and overwrite just the elements that differ. Full
 * products go to the shared kernel, while the affine product and both inverses are plain scalar
 * code here. Where the output may be an input, the routines gather their results in locals, or
 * copy the input first, before they write. The code keeps no state between calls.
 */
#include "math/Matrix4x4.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "math/MathUtils.h"
#include "math/Matrix3x3.h"
#include "math/MatrixKernels.h"
#include "math/Quaternion.h"

Matrix4x4f Matrix4x4f::MakeIdentity()
{
    return Matrix4x4f();
}

Matrix4x4f Matrix4x4f::FromMatrix3x3(const Matrix3x3f& m)
{
    Matrix4x4f result;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = m.Get(row, column);
    return result;
}

Matrix4x4f Matrix4x4f::MakeTranslation(const Vector3f& translation)
{
    Matrix4x4f result;
    result.SetPosition(translation);
    return result;
}

Matrix4x4f Matrix4x4f::MakeScale(const Vector3f& scale)
{
    Matrix4x4f result;
    result.Get(0, 0) = scale.x;
    result.Get(1, 1) = scale.y;
    result.Get(2, 2) = scale.z;
    return result;
}

Matrix4x4f Matrix4x4f::MakeTR(const Vector3f& translation, const Quaternionf& rotation)
{
    Matrix4x4f result;
    QuaternionToMatrix(rotation, result);
    // The translation goes in last, so it stands whatever QuaternionToMatrix does to the fourth
    // column.
    result.SetPosition(translation);
    return result;
}

Matrix4x4f Matrix4x4f::MakeTRS(const Vector3f& translation, const Quaternionf& rotation, const Vector3f& scale)
{
    Matrix4x4f result;
    QuaternionToMatrix(rotation, result);
    // Scaling the columns, not the rows, forms R * S, so a point is scaled along its own axes
    // before it is rotated. With scale (2, 1, 1) the point (1, 0, 0) lands at twice the rotated x
    // axis.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) *= scale[column];
    result.SetPosition(translation);
    return result;
}

Matrix4x4f Matrix4x4f::MakeInverseTR(const Vector3f& translation, const Quaternionf& rotation)
{
    // (T R)^-1 = R^T T^-1: the conjugate rotation, translation -(R^T t).
    Matrix4x4f result;
    QuaternionToMatrix(Conjugate(rotation), result);
    // MultiplyVector3 reads the 3x3 part just written, so the rotation must be in place first.
    // With no rotation, translation (1, 2, 3) gives (-1, -2, -3).
    result.SetPosition(-result.MultiplyVector3(translation));
    return result;
}

Matrix4x4f Matrix4x4f::MakeOrthographic(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f result;
    // Each axis is a scale and an offset that send its two bounds to -1 and 1. Left 0 and right 10
    // give scale 0.2 and offset -1, so x = 10 maps to 1. Each pair of bounds must differ, or the
    // division is by zero.
    result.Get(0, 0) = 2.0f / (right - left);
    result.Get(1, 1) = 2.0f / (top - bottom);
    // The minus sign is there because zNear and zFar are distances along -z. With 1 and 11, z = -1
    // gives 0.2 - 1.2 = -1 and z = -11 gives 2.2 - 1.2 = 1.
    result.Get(2, 2) = -2.0f / (zFar - zNear);
    result.Get(0, 3) = -(right + left) / (right - left);
    result.Get(1, 3) = -(top + bottom) / (top - bottom);
    result.Get(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return result;
}

Matrix4x4f Matrix4x4f::MakePerspective(float fieldOfView, float aspect, float zNear, float zFar)
{
    // Halves the angle and turns degrees into radians: 90 degrees becomes pi / 4, whose cotangent
    // is 1.
    const float halfAngle = fieldOfView * 0.5f / 360.0f * kTwoPI;
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    Matrix4x4f result = MakePerspectiveCotangent(cotangent, zNear, zFar);
    // Just the x scale depends on aspect (width over height); y keeps the plain cotangent, which
    // is what makes the angle vertical.
    result.Get(0, 0) = cotangent / aspect;
    return result;
}

Matrix4x4f Matrix4x4f::MakePerspectiveCotangent(float cotangent, float zNear, float zFar)
{
    Matrix4x4f result;
    result.Get(0, 0) = cotangent;
    result.Get(1, 1) = cotangent;
    // With zNear 1 and zFar 3 this is -2 and the offset below is -3. Then z = -1 gives -1 with w =
    // 1, and z = -3 gives 3 with w = 3, so after the divide they are -1 and 1.
    result.Get(2, 2) = (zFar + zNear) / (zNear - zFar);
    result.Get(3, 2) = -1.0f;
    result.Get(2, 3) = 2.0f * zNear * zFar / (zNear - zFar);
    // Clears the identity's 1, so that w is exactly -z.
    result.Get(3, 3) = 0.0f;
    return result;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& translation)
{
    // The last column becomes M (t, 1).
    for (int row = 0; row < 4; ++row)
    {
        // Reads columns 0 to 2 and writes column 3, so updating in place is sound. Row 3 takes
        // part too, which keeps the result right for projections.
        Get(row, 3) += Get(row, 0) * translation.x + Get(row, 1) * translation.y + Get(row, 2) * translation.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    // All four rows are scaled, since a projection's bottom row belongs to the product as well.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            Get(row, column) *= scale[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other)
{
    Matrix4x4f result;
    MultiplyMatrices4x4(this, &other, &result);
    CopyMatrix(&result, this);
    return *this;
}

bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& p, Vector3f& out) const
{
    const float w = data[3] * p.x + data[7] * p.y + data[11] * p.z + data[15];
    // The test is on the magnitude, so a negative w, as for a point behind a perspective camera,
    // still gives a divided point and true.
    if (std::fabs(w) <= 1e-7f)
    {
        out = Vector3f::zero;
        return false;
    }
    const float invW = 1.0f / w;
    out = MultiplyPoint3(p) * invW;
    return true;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
    {
        // Written as a negated "less than" so that a NaN difference counts as unequal. An epsilon
        // of 0 makes even identical matrices fail.
        if (!(std::fabs(a.data[i] - b.data[i]) < epsilon))
            return false;
    }
    return true;
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4f result;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            result.Get(row, column) =
                a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
        }
    }
    // The bottom row of b is taken as 0, 0, 0, 1, so the translation of a enters the last column
    // alone.
    for (int row = 0; row < 3; ++row)
        result.Get(row, 3) += a.Get(row, 3);
    // The default-constructed bottom row is already 0, 0, 0, 1.
    out = result;
}

bool InvertMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out)
{
    // Augmented rows [M | I], reduced to [I | M^-1].
    float rows[4][8];
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            rows[row][column] = in.Get(row, column);
            rows[row][column + 4] = row == column ? 1.0f : 0.0f;
        }
    }

    // After each pass the left half's columns up to this one match the identity. The same row
    // operations have been applied to the right half.
    for (int column = 0; column < 4; ++column)
    {
        // Taking the largest candidate limits rounding error and finds a usable row when the
        // diagonal element is 0.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
        {
            if (std::fabs(rows[row][column]) > std::fabs(rows[pivot][column]))
                pivot = row;
        }
        // An exact test: a nearly singular matrix still passes and gives very large elements.
        if (rows[pivot][column] == 0.0f)
        {
            for (float& element : out.data)
                element = 0.0f;
            return false;
        }
        if (pivot != column)
            std::swap(rows[pivot], rows[column]);

        const float invPivot = 1.0f / rows[column][column];
        for (float& element : rows[column])
            element *= invPivot;

        for (int row = 0; row < 4; ++row)
        {
            if (row == column)
                continue;
            // Copied first because the loop below changes rows[row][column] itself when k reaches
            // column.
            const float factor = rows[row][column];
            for (int k = 0; k < 8; ++k)
                rows[row][k] -= factor * rows[column][k];
        }
    }

    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.Get(row, column) = rows[row][column + 4];
    return true;
}

bool InvertAffineMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out)
{
    const float m00 = in.Get(0, 0), m01 = in.Get(0, 1), m02 = in.Get(0, 2);
    const float m10 = in.Get(1, 0), m11 = in.Get(1, 1), m12 = in.Get(1, 2);
    const float m20 = in.Get(2, 0), m21 = in.Get(2, 1), m22 = in.Get(2, 2);
    const Vector3f translation = in.GetPosition();

    // Summing the positive and negative terms of the determinant separately
    // limits the cancellation error of near-singular matrices.
    float positive = 0.0f;
    float negative = 0.0f;
    const float terms[6] = {m00 * m11 * m22, m10 * m21 * m02, m20 * m01 * m12,
                            -m20 * m11 * m02, -m10 * m01 * m22, -m00 * m21 * m12};
    for (float term : terms)
    {
        if (term >= 0.0f)
            positive += term;
        else
            negative += term;
    }
    const float determinant = positive + negative;
    // Equivalent to a magnitude below about 3.2e-13. A uniform scale of 1e-4 has determinant 1e-12
    // and passes; 1e-5 has 1e-15 and is rejected.
    if (determinant * determinant < 1e-25f)
    {
        for (float& element : out.data)
            element = 0.0f;
        return false;
    }

    const float invDet = 1.0f / determinant;
    Matrix4x4f result;
    // Transposed cofactors over the determinant give the inverse of the 3x3 part.
    result.Get(0, 0) = (m11 * m22 - m21 * m12) * invDet;
    result.Get(1, 0) = -(m10 * m22 - m20 * m12) * invDet;
    result.Get(2, 0) = (m10 * m21 - m20 * m11) * invDet;
    result.Get(0, 1) = -(m01 * m22 - m21 * m02) * invDet;
    result.Get(1, 1) = (m00 * m22 - m20 * m02) * invDet;
    result.Get(2, 1) = -(m00 * m21 - m20 * m01) * invDet;
    result.Get(0, 2) = (m01 * m12 - m11 * m02) * invDet;
    result.Get(1, 2) = -(m00 * m12 - m10 * m02) * invDet;
    result.Get(2, 2) = (m00 * m11 - m10 * m01) * invDet;
    // Undoing x' = A x + t gives x = A^-1 x' - A^-1 t, so the inverted 3x3 part must be complete
    // here.
    result.SetPosition(-result.MultiplyVector3(translation));
    out = result;
    return true;
}

namespace
{
const Vector3f& VectorAt(const Vector3f* base, size_t stride, int index)
{
    // Steps in bytes: with stride 32, index 2 is 64 bytes past base.
    return *reinterpret_cast<const Vector3f*>(reinterpret_cast<const uint8_t*>(base) + stride * index);
}

Vector3f& VectorAt(Vector3f* base, size_t stride, int index)
{
    return *reinterpret_cast<Vector3f*>(reinterpret_cast<uint8_t*>(base) + stride * index);
}
} // namespace

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                        int count)
{
    for (int i = 0; i < count; ++i)
        VectorAt(out, outStride, i) = m.MultiplyPoint3(VectorAt(in, inStride, i));
}

void TransformDirections3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                            int count)
{
    for (int i = 0; i < count; ++i)
        VectorAt(out, outStride, i) = m.MultiplyVector3(VectorAt(in, inStride, i));
}
