#pragma once
// 3x3 float matrix, column-major: element (row r, column c) at data[3c + r].
// Vectors are columns: M v.

#include "math/Vector3.h"

struct Matrix4x4f;

struct Matrix3x3f
{
    float data[9];

    // The identity.
    constexpr Matrix3x3f() : data{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}

    float& Get(int row, int column) { return data[row + column * 3]; }
    float Get(int row, int column) const { return data[row + column * 3]; }
    float& operator[](int index) { return data[index]; }
    float operator[](int index) const { return data[index]; }

    // The upper-left 3x3.
    static Matrix3x3f FromMatrix4x4(const Matrix4x4f& m);
    static Matrix3x3f MakeScale(const Vector3f& scale);
    static Matrix3x3f FromColumns(const Vector3f& c0, const Vector3f& c1, const Vector3f& c2);

    Matrix3x3f& Transpose();
    // this = this * other
    Matrix3x3f& operator*=(const Matrix3x3f& other);

    // False when singular; the matrix is then all zeros.
    bool Invert();
    bool InvertTranspose();

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(data[0] * v.x + data[3] * v.y + data[6] * v.z,
                        data[1] * v.x + data[4] * v.y + data[7] * v.z,
                        data[2] * v.x + data[5] * v.y + data[8] * v.z);
    }
    // out[i] = M in[i]; in and out may be the same array.
    void MultiplyVector3Array(const Vector3f* in, Vector3f* out, int count) const;

    static const Matrix3x3f identity;
};

inline constexpr Matrix3x3f Matrix3x3f::identity{};

// Euler angles (radians, z applied first, then x, then y) of a rotation, each
// wrapped into 0 to 2 pi. False near gimbal lock (x at +-90 degrees), where z
// is set to 0 and y carries the combined turn.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler);

// The rotation turning unit vector from onto unit vector to (Moeller and
// Hughes, without trigonometry).
void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f& m);

// Columns right, up, view: z looks along view, y as near up as possible.
// False (m untouched) for a zero view or a view parallel to up.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& m);
