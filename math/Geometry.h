#pragma once
// Bounding-box transforms, point-to-box distances, view-volume corners and
// the plane tests used by culling.

#include <cstdint>

#include "math/AABB.h"
#include "math/Vector3.h"

struct Matrix4x4f;
struct Quaternionf;

// A point p is on the inner side when Dot(normal, p) + d >= 0. Four floats.
struct Plane
{
    Vector3f normal;
    float d = 0.0f;
};

struct Sphere
{
    Vector3f center;
    float radius = 0.0f;
};

// The boxes are never rotated corner by corner: the extent goes through the
// absolute value of each matrix element, which gives the tightest
// axis-aligned box around the transformed box.
AABB TransformBounds(const AABB& box, const Matrix4x4f& m);
AABB TransformBoundsByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
// Into the space whose origin is position and orientation rotation.
AABB InverseTransformBoundsByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);

// 0 for a point inside or on the box.
float SqrDistancePointAABB(const Vector3f& point, const AABB& box);
// A point inside the box is its own closest point, at distance 0.
void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& closest, float& sqrDistance);

// The eight corners of the clip cube (-1 to 1 on each axis) carried into
// world space by clipToWorld, the inverse of a view-projection matrix; near
// face first, each face counter-clockwise from (-1, -1). A corner whose w is
// within 1e-7 of zero becomes (0, 0, 0).
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8]);

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// The intersection tests are strict: shapes that only touch do not intersect.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
bool IntersectAABBAABB(const AABB& a, const AABB& b);

// False as soon as the shape lies wholly on the outer side of one plane; a
// shape that touches a plane from inside passes.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int planeCount);
bool IntersectSpherePlanes(const Vector3f& center, float radius, const Plane* planes, int planeCount);
// The view-volume forms, over the 6 planes of a frustum.
inline bool IntersectAABBFrustum(const AABB& box, const Plane* planes)
{
    return IntersectAABBPlanes(box, planes, 6);
}
inline bool IntersectSphereFrustum(const Vector3f& center, float radius, const Plane* planes)
{
    return IntersectSpherePlanes(center, radius, planes, 6);
}

// The smallest power of two not below n; 0 gives 0, as does any n above 2^31.
uint32_t RoundUpToPowerOfTwo(uint32_t n);
