/*
 * Checks boxes, spheres, planes and frustum corners against results that can be worked out on
 * paper. Boxes are held as a centre and a half-size extent, and planes as an inward normal with a
 * distance, a point being inside where dot(normal, point) + distance is not negative. The edge
 * rule differs by kind of test: shapes that merely touch each other do not intersect, but a shape
 * touching a plane from outside still counts as in. TurnAbout supplies the rotations and
 * kCubeVolume stands in for a frustum.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtils.h"
#include "math/AABB.h"
#include "math/Geometry.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"

namespace
{
// Normalizes the axis first, so a skew one such as (1, 2, 3) can be passed as it is; a zero axis
// has no direction and must not be used.
Quaternionf TurnAbout(const Vector3f& axis, float degrees)
{
    return AxisAngleToQuaternion(Normalize(axis), degrees * kDegToRad);
}

// The box |x|, |y|, |z| <= 10 as six inward-facing planes.
const Plane kCubeVolume[6] = {
    {Vector3f(1, 0, 0), 10}, {Vector3f(-1, 0, 0), 10}, {Vector3f(0, 1, 0), 10},
    {Vector3f(0, -1, 0), 10}, {Vector3f(0, 0, 1), 10}, {Vector3f(0, 0, -1), 10},
};
} // namespace

TEST(BoundsTest, TransformBoundsUsesTheAbsoluteMatrix)
{
    const AABB box(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    const AABB moved =
        TransformBounds(box, Matrix4x4f::MakeTRS(Vector3f(10, 0, 0), TurnAbout(Vector3f::zAxis, 90), Vector3f(2, 2, 2)));
    // The centre (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0), then moved to (10, 2, 0).
    // The extent is scaled to (2, 4, 6) and the turn swaps x and y. With the signed matrix the x
    // extent would come out as -4.
    EXPECT_TRUE(Vector3Near(moved.m_Center, Vector3f(10, 2, 0)));
    EXPECT_TRUE(Vector3Near(moved.m_Extent, Vector3f(4, 2, 6)));

    // 45 degrees: the tight box around the turned square.
    const AABB turned = TransformBoundsByRotation(AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 0)), Vector3f(0, 0, 5),
                                                  TurnAbout(Vector3f::zAxis, 45));
    // The centre turns to cos 45 on both axes, and the position adds only to it. Each turned
    // extent is 1 * 0.7071 + 1 * 0.7071 = 1.4142, and the flat z stays 0.
    EXPECT_TRUE(Vector3Near(turned.m_Center, Vector3f(0.70710678f, 0.70710678f, 5)));
    EXPECT_TRUE(Vector3Near(turned.m_Extent, Vector3f(1.41421356f, 1.41421356f, 0)));
}

TEST(BoundsTest, InverseTransformByRotationUndoesTheCentre)
{
    struct Case
    {
        const char* name;
        Quaternionf rotation;
        bool quarterTurns; // the extent survives the round trip only then
    };
    const Case cases[] = {
        {"90 about z", TurnAbout(Vector3f::zAxis, 90), true},
        {"euler 90, 0, 90", EulerToQuaternion(EulerDegrees(90, 0, 90)), true},
        {"45 about z", TurnAbout(Vector3f::zAxis, 45), false},
        {"30 about a skew axis", TurnAbout(Vector3f(1, 2, 3), 30), false},
    };
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 2, 0.5f));
    const Vector3f position(-4, 5, 6);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const AABB world = TransformBoundsByRotation(box, position, c.rotation);
        // Must take the same position and rotation as the call before it, or even the centre would
        // not come back.
        const AABB local = InverseTransformBoundsByRotation(world, position, c.rotation);
        EXPECT_TRUE(Vector3Near(local.m_Center, box.m_Center));
        if (c.quarterTurns)
        {
            EXPECT_TRUE(Vector3Near(local.m_Extent, box.m_Extent));
        }
        else
        {
            // Never shrinks; grows on the turned axes.
            for (int i = 0; i < 3; ++i)
                EXPECT_GE(local.m_Extent[i], box.m_Extent[i] - 1e-6f) << "axis " << i;
            // Both steps fit a new box around a turned one, so slack adds up. At 45 degrees the
            // extents 1 and 2 become 2.1213 each in the world and 3 each on return. A turn about z
            // leaves the z extent at 0.5, which is why only x and y must strictly grow.
            EXPECT_GT(local.m_Extent.x, box.m_Extent.x);
            EXPECT_GT(local.m_Extent.y, box.m_Extent.y);
        }
    }
}

TEST(BoundsTest, DistanceAndClosestPoint)
{
    // Spans (0, -1, -2) to (2, 3, 4); the closest points below are the query points clamped to
    // that range.
    const AABB box(Vector3f(1, 1, 1), Vector3f(1, 2, 3));
    struct Case
    {
        const char* name;
        Vector3f point;
        float sqrDistance;
        Vector3f closest;
    };
    const Case cases[] = {
        {"inside", Vector3f(1.5f, 1, 1), 0, Vector3f(1.5f, 1, 1)},
        {"on a face", Vector3f(2, 1, 1), 0, Vector3f(2, 1, 1)},
        {"beyond the low x face", Vector3f(-2, 1, 1), 4, Vector3f(0, 1, 1)},
        {"beyond the high y face", Vector3f(1, 5, 1), 4, Vector3f(1, 3, 1)},
        {"beyond a corner", Vector3f(3, 4, 5), 3, Vector3f(2, 3, 4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(SqrDistancePointAABB(c.point, box), c.sqrDistance);
        Vector3f closest;
        // Starts at an impossible value, so the rows that expect 0 cannot pass if the call leaves
        // it unwritten.
        float sqrDistance = -1;
        ClosestPointOnAABB(c.point, box, closest, sqrDistance);
        EXPECT_EQ(closest, c.closest);
        EXPECT_FLOAT_EQ(sqrDistance, c.sqrDistance);
    }
}

TEST(BoundsTest, MinMaxValidityAndGrowth)
{
    AABBMinMax empty;
    EXPECT_FALSE(empty.IsValid());
    // One infinite corner is enough to make the box invalid, even with the other corner finite.
    EXPECT_FALSE(AABBMinMax(Vector3f(0, 0, 0), -Vector3f::infinityVec).IsValid());
    EXPECT_FALSE(AABBMinMax(Vector3f::infinityVec, Vector3f(0, 0, 0)).IsValid());

    AABBMinMax grown;
    // The first point becomes both corners, so nothing of the empty state may leak into the
    // result. A box of a single point is valid.
    grown.Encapsulate(Vector3f(1, 2, 3));
    EXPECT_TRUE(grown.IsValid());
    EXPECT_EQ(grown.min, Vector3f(1, 2, 3));
    EXPECT_EQ(grown.max, Vector3f(1, 2, 3));

    // Adds the span -1 to 1 on each axis to the point (1, 2, 3), giving corners (-1, -1, -1) and
    // (1, 2, 3).
    grown.EncapsulateAABB(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    const AABB combined = AABB::FromMinMax(grown);
    EXPECT_EQ(combined.m_Center, Vector3f(0, 0.5f, 1));
    EXPECT_EQ(combined.m_Extent, Vector3f(1, 1.5f, 2));

    // Init brings back the empty state, so the object can gather a new set of points.
    grown.Init();
    EXPECT_FALSE(grown.IsValid());

    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    box.Encapsulate(Vector3f(0.5f, 0, 0)); // inside: unchanged
    EXPECT_EQ(box, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    // On x the span grows from -1..1 to -1..3, so the centre moves to 1 and the extent becomes 2.
    box.Encapsulate(Vector3f(3, 0, 0));
    EXPECT_EQ(box, AABB(Vector3f(1, 0, 0), Vector3f(2, 1, 1)));
}

TEST(IntersectionTest, TouchingShapesDoNotIntersect)
{
    const AABB unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    struct SphereCase
    {
        const char* name;
        Sphere sphere;
        bool expected;
    };
    // The squared distance to the box must be less than the squared radius: touching gives 4
    // against 4. Beyond the edge the nearest point is (1, 1, 0), so it is 2 against 1.96, although
    // each axis alone is only 1 away.
    const SphereCase spheres[] = {
        {"touching a face", {Vector3f(3, 0, 0), 2}, false},
        {"just reaching in", {Vector3f(3, 0, 0), 2.001f}, true},
        {"centre inside", {Vector3f(0.5f, 0, 0), 0.1f}, true},
        {"beyond an edge", {Vector3f(2, 2, 0), 1.4f}, false},
    };
    for (const SphereCase& c : spheres)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntersectAABBSphere(unit, c.sphere), c.expected);
    }

    struct BoxCase
    {
        const char* name;
        AABB other;
        bool expected;
    };
    // Boxes meet when the centre distance is below the sum of the extents on all three axes; face
    // to face is 2 against 1 + 1.
    const BoxCase boxes[] = {
        {"face to face", AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)), false},
        {"overlapping", AABB(Vector3f(1.5f, 0.5f, 0), Vector3f(1, 1, 1)), true},
        {"apart on z only", AABB(Vector3f(0, 0, 3), Vector3f(1, 1, 1)), false},
        {"contained", AABB(Vector3f(0.2f, 0, 0), Vector3f(0.1f, 0.1f, 0.1f)), true},
    };
    for (const BoxCase& c : boxes)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntersectAABBAABB(unit, c.other), c.expected);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(IntersectAABBAABB(c.other, unit), c.expected);
    }
    // Even a box without size does not meet itself, since 0 is not less than 0.
    EXPECT_FALSE(IntersectAABBAABB(AABB::zero, AABB::zero));
}

TEST(IntersectionTest, BoxAgainstPlanes)
{
    struct Case
    {
        const char* name;
        Plane plane;
        AABB box;
        bool expected;
    };
    const Plane floor = {Vector3f(0, 1, 0), 0};
    // The normal's negative x must count through its absolute value.
    const Plane tilted = {Vector3f(-0.6f, 0.8f, 0), 0};
    // A box passes when its centre's signed distance plus its reach along the normal is at least
    // 0. For the tilted rows the distance is -0.8. The first reaches 0.6 * 1 + 0.8 * 0.5 = 1.0 and
    // passes, the second 0.3 + 0.4 = 0.7 and fails.
    const Case cases[] = {
        {"zero extent on the plane", floor, AABB(Vector3f(3, 0, 4), Vector3f(0, 0, 0)), true},
        {"touching from outside", floor, AABB(Vector3f(0, -1, 0), Vector3f(1, 1, 1)), true},
        {"wholly outside", floor, AABB(Vector3f(0, -1.5f, 0), Vector3f(1, 1, 1)), false},
        {"tilted, corner reaches in", tilted, AABB(Vector3f(0, -1, 0), Vector3f(1, 0.5f, 1)), true},
        {"tilted, wholly outside", tilted, AABB(Vector3f(0, -1, 0), Vector3f(0.5f, 0.5f, 1)), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntersectAABBPlanes(c.box, &c.plane, 1), c.expected);
    }

    EXPECT_TRUE(IntersectAABBFrustum(AABB(Vector3f(0, 0, 9), Vector3f(1, 1, 1)), kCubeVolume));
    // Rejected only by the last plane.
    EXPECT_FALSE(IntersectAABBFrustum(AABB(Vector3f(0, 0, 12), Vector3f(1, 1, 1)), kCubeVolume));
    // The same box passes with a count of 5, which leaves out the plane that rejects it. This
    // shows that the count is respected and that the frustum call above tests all six.
    EXPECT_TRUE(IntersectAABBPlanes(AABB(Vector3f(0, 0, 12), Vector3f(1, 1, 1)), kCubeVolume, 5));
}

TEST(IntersectionTest, SphereAgainstPlanes)
{
    EXPECT_TRUE(IntersectSphereFrustum(Vector3f(0, 0, 0), 1, kCubeVolume));
    // The centre is 10 - 12 = -2 from the high x plane and the radius 2 brings that to exactly 0,
    // which still counts; a radius of 1.5 leaves -0.5.
    EXPECT_TRUE(IntersectSphereFrustum(Vector3f(12, 0, 0), 2, kCubeVolume)); // touching
    EXPECT_FALSE(IntersectSphereFrustum(Vector3f(12, 0, 0), 1.5f, kCubeVolume));
    EXPECT_FALSE(IntersectSphereFrustum(Vector3f(0, 0, 12), 1.5f, kCubeVolume));
    EXPECT_TRUE(IntersectSpherePlanes(Vector3f(0, 0, 12), 1.5f, kCubeVolume, 5));
}

TEST(GeometryTest, FrustumCorners)
{
    Vector3f corners[8];
    GetFrustumCorners(Matrix4x4f::identity, corners);
    // The corner order is part of what is checked: the four at z -1 first, going round from low x
    // and low y, then the four at z 1 in the same round.
    const Vector3f clip[8] = {Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(1, 1, -1), Vector3f(-1, 1, -1),
                              Vector3f(-1, -1, 1),  Vector3f(1, -1, 1),  Vector3f(1, 1, 1),  Vector3f(-1, 1, 1)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], clip[i]) << "corner " << i;

    Matrix4x4f clipToView;
    // An assertion that ends the test, because corners taken from a failed inverse would mean
    // nothing.
    ASSERT_TRUE(InvertMatrix4x4(Matrix4x4f::MakePerspective(90, 1, 1, 3), clipToView));
    GetFrustumCorners(clipToView, corners);
    // With a 90 degree field of view and aspect 1, the half width equals the distance. The view
    // looks down negative z, so the near corners lie at 1 and the far ones at 3.
    const Vector3f view[8] = {Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(1, 1, -1), Vector3f(-1, 1, -1),
                              Vector3f(-3, -3, -3), Vector3f(3, -3, -3), Vector3f(3, 3, -3), Vector3f(-3, 3, -3)};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Vector3Near(corners[i], view[i], 1e-5f)) << "corner " << i;

    // A bottom row of zeros gives w = 0 for every corner.
    Matrix4x4f flat;
    // Corners with w = 0 must come out as zero, not as the infinities or NaNs a plain division
    // would give.
    flat.Get(3, 3) = 0;
    GetFrustumCorners(flat, corners);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], Vector3f::zero) << "corner " << i;
}

TEST(GeometryTest, TriangleArea)
{
    EXPECT_FLOAT_EQ(TriangleArea(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 3, 0)), 3.0f);
    // An equilateral triangle with sides of sqrt(2), tilted against all three axes, so every
    // component of the cross product counts.
    EXPECT_FLOAT_EQ(TriangleArea(Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)), std::sqrt(3.0f) / 2);
    // Points on one line must give exactly 0, hence no tolerance.
    EXPECT_EQ(TriangleArea(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(2, 2, 2)), 0.0f);
}

TEST(GeometryTest, RoundUpToPowerOfTwo)
{
    // Powers of two stay as they are and 0 stays 0. Above 0x80000000 the next power is 2^32, which
    // does not fit in 32 bits, so the result is 0.
    const struct
    {
        uint32_t n;
        uint32_t expected;
    } cases[] = {{0, 0},   {1, 1},   {2, 2},   {3, 4}, {5, 8}, {64, 64}, {65, 128}, {0x80000000u, 0x80000000u},
                 {0x80000001u, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundUpToPowerOfTwo(c.n), c.expected) << "n = " << c.n;
}
