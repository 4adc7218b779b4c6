/*
 * Works on boxes as a centre and a half size, so most tests handle each axis separately relative
 * to the centre. The bounds transforms move the centre as a point and send the half size through
 * AbsTransformExtent. Distances stay squared to avoid a square root, and the sphere test builds on
 * them. Half sizes are expected to be non-negative.
 */
#include "math/Geometry.h"

#include <cmath>

#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"

namespace
{
// |m| e for the 3x3 part of any matrix read through Get(row, column).
template <typename MatrixT>
Vector3f AbsTransformExtent(const MatrixT& m, const Vector3f& e)
{
    Vector3f result;
    for (int row = 0; row < 3; ++row)
    {
        // Without the absolute values a rotation could give a negative size. A quarter turn about
        // z has the first row (0, -1, 0), so the half size (1, 2, 3) becomes (2, 1, 3).
        result[row] = std::fabs(m.Get(row, 0)) * e.x + std::fabs(m.Get(row, 1)) * e.y + std::fabs(m.Get(row, 2)) * e.z;
    }
    return result;
}
} // namespace

AABB TransformBounds(const AABB& box, const Matrix4x4f& m)
{
    return AABB(m.MultiplyPoint3(box.m_Center), AbsTransformExtent(m, box.m_Extent));
}

AABB TransformBoundsByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f r;
    QuaternionToMatrix(rotation, r);
    return AABB(r.MultiplyVector3(box.m_Center) + position, AbsTransformExtent(r, box.m_Extent));
}

AABB InverseTransformBoundsByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f r;
    // The conjugate undoes the rotation only for a unit quaternion. The position is subtracted
    // before rotating, the reverse order of TransformBoundsByRotation.
    QuaternionToMatrix(Conjugate(rotation), r);
    return AABB(r.MultiplyVector3(box.m_Center - position), AbsTransformExtent(r, box.m_Extent));
}

float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    const Vector3f d = point - box.m_Center;
    float sqrDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float e = box.m_Extent[i];
        // Only the overshoot beyond the half size counts. With half sizes of 1 and d = (3, 0.5,
        // -2), the overshoots are 2, 0 and -1, so the result is 5.
        if (d[i] < -e)
        {
            const float outside = d[i] + e;
            sqrDistance += outside * outside;
        }
        else if (d[i] > e)
        {
            const float outside = d[i] - e;
            sqrDistance += outside * outside;
        }
    }
    return sqrDistance;
}

void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& closest, float& sqrDistance)
{
    const Vector3f d = point - box.m_Center;
    Vector3f clamped = d;
    sqrDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float e = box.m_Extent[i];
        if (d[i] < -e)
            clamped[i] = -e;
        else if (d[i] > e)
            clamped[i] = e;
        // Zero on an axis that was not clamped, so the sum matches SqrDistancePointAABB.
        const float outside = d[i] - clamped[i];
        sqrDistance += outside * outside;
    }
    closest = box.m_Center + clamped;
}

void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8])
{
    static const Vector3f kClipCorners[8] = {
        Vector3f(-1.0f, -1.0f, -1.0f), Vector3f(1.0f, -1.0f, -1.0f), Vector3f(1.0f, 1.0f, -1.0f),
        Vector3f(-1.0f, 1.0f, -1.0f),  Vector3f(-1.0f, -1.0f, 1.0f), Vector3f(1.0f, -1.0f, 1.0f),
        Vector3f(1.0f, 1.0f, 1.0f),    Vector3f(-1.0f, 1.0f, 1.0f),
    };
    for (int i = 0; i < 8; ++i)
        clipToWorld.PerspectiveMultiplyPoint3(kClipCorners[i], corners[i]);
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // The cross product's length is the parallelogram's area, twice that of the triangle.
    return Magnitude(Cross(b - a, c - a)) * 0.5f;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    // A sphere of radius 0 never intersects, even inside the box, because 0 < 0 is false.
    return SqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
    {
        // One separated axis is enough to rule out overlap. The negated comparison also makes NaN
        // count as no overlap.
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    }
    return true;
}

bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int planeCount)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    for (int i = 0; i < planeCount; ++i)
    {
        const Vector3f& n = planes[i].normal;
        // The distance of the box corner furthest along the normal.
        const float distance = Dot(n, c) + planes[i].d + std::fabs(n.x) * e.x + std::fabs(n.y) * e.y +
                               std::fabs(n.z) * e.z;
        // If even this corner is behind the plane, the whole box is. Passing every plane only
        // means the box was not ruled out: near an edge of the volume it can pass and still lie
        // outside.
        if (distance < 0.0f)
            return false;
    }
    return true;
}

bool IntersectSpherePlanes(const Vector3f& center, float radius, const Plane* planes, int planeCount)
{
    for (int i = 0; i < planeCount; ++i)
    {
        // The radius is compared with a real distance, so plane normals must have unit length
        // here; the box test needs only the sign.
        if (Dot(planes[i].normal, center) + planes[i].d + radius < 0.0f)
            return false;
    }
    return true;
}

uint32_t RoundUpToPowerOfTwo(uint32_t n)
{
    // Smear the highest set bit of n - 1 into every lower bit; 0 wraps round
    // to all ones and back to 0.
    --n;
    // Starting from n - 1 keeps exact powers unchanged: 8 becomes 7 and returns to 8, while 5
    // becomes 4, is smeared to 7 and gives 8.
    n |= n >> 1;
    n |= n >> 2;
    n |= n >> 4;
    n |= n >> 8;
    n |= n >> 16;
    return n + 1;
}
