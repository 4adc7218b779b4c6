#pragma once
// Rotations as quaternions: four floats x, y, z, w (16 bytes, the script
// layout). Rotations are unit quaternions; q and -q are the same rotation.
// Angles are in radians. Euler angles apply z first, then x, then y.

#include "math/Vector3.h"

struct Matrix3x3f;
struct Matrix4x4f;

struct Quaternionf
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternionf() = default;
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternionf& q) const { return !(*this == q); }

    static const Quaternionf identity;
};

inline constexpr Quaternionf Quaternionf::identity(0.0f, 0.0f, 0.0f, 1.0f);

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Quaternionf operator-(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, -q.w); }
inline Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternionf operator*(float s, const Quaternionf& q) { return q * s; }
inline Quaternionf operator/(const Quaternionf& q, float s) { return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s); }

// Composition: (a * b) rotates by b first, then by a.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                       a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float SqrMagnitude(const Quaternionf& q) { return Dot(q, q); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(SqrMagnitude(q)); }
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
inline Quaternionf Inverse(const Quaternionf& q) { return Conjugate(q) / SqrMagnitude(q); }

// No guard against zero length.
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
// Unit length, or the identity when the length is below 1e-5.
Quaternionf NormalizeOrIdentity(const Quaternionf& q);

// Normalised linear blend along the shorter arc.
Quaternionf Lerp(const Quaternionf& a, const Quaternionf& b, float t);
// Spherical blend along the shorter arc; nearly equal rotations use Lerp.
Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t);

// Rotates v by the unit quaternion q.
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);

// axis must be unit length.
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle);
Quaternionf EulerToQuaternion(const Vector3f& euler);
// Each angle in 0 to 2 pi.
Vector3f QuaternionToEulerRad(const Quaternionf& q);

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m);
// Zero translation, bottom row 0, 0, 0, 1.
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m);
// m must be a rotation.
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);

// The shortest rotation turning the direction of from into that of to; either
// shorter than 1e-5 gives the identity.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);
// The rotation whose z axis looks along view with y as near up as possible;
// false (out untouched) for a zero view or a view parallel to up.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out);
