#pragma once
// 4x4 float matrix, column-major: element (row r, column c) at data[4c + r],
// translation in data[12], data[13], data[14]. 64 bytes, the script layout.
// Vectors are columns: M v; a product A * B applies B first.

#include <cstddef>

#include "math/Vector3.h"

struct Matrix3x3f;
struct Quaternionf;

struct Matrix4x4f
{
    float data[16];

    // The identity.
    constexpr Matrix4x4f()
        : data{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}
    {
    }

    float& Get(int row, int column) { return data[row + column * 4]; }
    float Get(int row, int column) const { return data[row + column * 4]; }
    float& operator[](int index) { return data[index]; }
    float operator[](int index) const { return data[index]; }
    float* GetPtr() { return data; }
    const float* GetPtr() const { return data; }

    Vector3f GetPosition() const { return Vector3f(data[12], data[13], data[14]); }
    void SetPosition(const Vector3f& position)
    {
        data[12] = position.x;
        data[13] = position.y;
        data[14] = position.z;
    }

    static Matrix4x4f MakeIdentity();
    // Zero translation, bottom row 0, 0, 0, 1.
    static Matrix4x4f FromMatrix3x3(const Matrix3x3f& m);
    static Matrix4x4f MakeTranslation(const Vector3f& translation);
    static Matrix4x4f MakeScale(const Vector3f& scale);
    static Matrix4x4f MakeTR(const Vector3f& translation, const Quaternionf& rotation);
    static Matrix4x4f MakeTRS(const Vector3f& translation, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of MakeTR, built directly (rotation must be unit length).
    static Matrix4x4f MakeInverseTR(const Vector3f& translation, const Quaternionf& rotation);
    // OpenGL clip conventions: view space looks down -z, clip z from -1 to 1.
    static Matrix4x4f MakeOrthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // fieldOfView is the vertical angle in degrees.
    static Matrix4x4f MakePerspective(float fieldOfView, float aspect, float zNear, float zFar);
    // The same projection from cot(fov / 2) directly, with aspect 1.
    static Matrix4x4f MakePerspectiveCotangent(float cotangent, float zNear, float zFar);

    // Post-multiplications: this = this * T(translation), this = this * S(scale).
    Matrix4x4f& Translate(const Vector3f& translation);
    Matrix4x4f& Scale(const Vector3f& scale);
    // this = this * other
    Matrix4x4f& operator*=(const Matrix4x4f& other);

    // The 3x4 part applied to (p, 1).
    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(data[0] * p.x + data[4] * p.y + data[8] * p.z + data[12],
                        data[1] * p.x + data[5] * p.y + data[9] * p.z + data[13],
                        data[2] * p.x + data[6] * p.y + data[10] * p.z + data[14]);
    }
    // The 3x3 part applied to v.
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(data[0] * v.x + data[4] * v.y + data[8] * v.z,
                        data[1] * v.x + data[5] * v.y + data[9] * v.z,
                        data[2] * v.x + data[6] * v.y + data[10] * v.z);
    }
    // The full matrix applied to (p, 1), divided by w. When |w| <= 1e-7 out is
    // (0, 0, 0) and the result false.
    bool PerspectiveMultiplyPoint3(const Vector3f& p, Vector3f& out) const;

    static const Matrix4x4f identity;
};

inline constexpr Matrix4x4f Matrix4x4f::identity{};

// True when every element differs by less than epsilon.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon);

// out = a * b for affine matrices: the upper 3x4 parts are multiplied and the
// bottom row is set to 0, 0, 0, 1. out may alias a or b.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

// General inverse by Gauss-Jordan elimination with partial pivoting. False
// when singular, with out all zeros. in and out may be the same matrix.
bool InvertMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out);
// Inverse of an affine matrix (bottom row 0, 0, 0, 1). False when nearly
// singular (determinant squared below 1e-25), with out all zeros. in and out
// may be the same matrix.
bool InvertAffineMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out);

// Strides are in bytes, so positions can be read from and written into
// interleaved vertex data. Points go through the 3x4 part, directions through
// the 3x3 part.
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                        int count);
void TransformDirections3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                            int count);
