/*
 * Checks quaternions against rotations that can be worked out by hand: building them from angles,
 * axes, matrices and directions, combining and blending them, and turning them back into angles or
 * matrices. Most tests loop over a table and trace the current case into failure messages. The
 * same rotation is described by q and by -q, so quaternions recovered from a matrix or a view
 * direction are compared with SameRotation, and the others with QuaternionNear. Several cases sit
 * at or near a limit where the method has to change, such as half turns, gimbal lock and vectors
 * of almost no length.
 */
#include <gtest/gtest.h>

#include "MathTestUtils.h"
#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"

namespace
{
// Sine and cosine of 45 degrees. A quaternion holds half the angle, so these are the parts of a
// quarter turn.
constexpr float kHalfSqrt2 = 0.70710678f;

// Takes an axis of any length but zero and an angle in degrees.
Quaternionf RotationAbout(const Vector3f& axis, float degrees)
{
    return AxisAngleToQuaternion(Normalize(axis), degrees * kDegToRad);
}
} // namespace

TEST(QuaternionTest, EulerToQuaternionAppliesZThenXThenY)
{
    struct Case
    {
        Vector3f eulerDegrees;
        Quaternionf expected;
    };
    // Components are in the order x, y, z, w. The single-axis rows fix the sign and layout, and
    // the rows with two angles fix the order. For qy * qx all products have size 0.5, and the
    // cross product of the y and x axes points along -z, hence the -0.5.
    const Case cases[] = {
        {Vector3f(90, 0, 0), Quaternionf(kHalfSqrt2, 0, 0, kHalfSqrt2)},
        {Vector3f(0, 90, 0), Quaternionf(0, kHalfSqrt2, 0, kHalfSqrt2)},
        {Vector3f(0, 0, 90), Quaternionf(0, 0, kHalfSqrt2, kHalfSqrt2)},
        // qy * qx: the other order would give z = +0.5.
        {Vector3f(90, 90, 0), Quaternionf(0.5f, 0.5f, -0.5f, 0.5f)},
        // qx * qz: the other order would give y = +0.5.
        {Vector3f(90, 0, 90), Quaternionf(0.5f, -0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "euler " << c.eulerDegrees.x << ", " << c.eulerDegrees.y << ", "
                                        << c.eulerDegrees.z);
        const Vector3f e = c.eulerDegrees;
        EXPECT_TRUE(QuaternionNear(EulerToQuaternion(EulerDegrees(e.x, e.y, e.z)), c.expected));
    }

    // (0, 1, 0): x turns it onto +z, then y turns +z onto +x.
    EXPECT_TRUE(Vector3Near(RotateVectorByQuat(EulerToQuaternion(EulerDegrees(90, 90, 0)), Vector3f::yAxis),
                            Vector3f::xAxis));
}

TEST(QuaternionTest, VectorRotationAgreesWithRotationMatrices)
{
    struct Case
    {
        Quaternionf q;
        Vector3f v;
        Vector3f expected;
    };
    // A turn of 120 degrees about (1, 1, 1) moves the axes round in a cycle, x to y to z to x, so
    // it exercises all the off-diagonal elements. The half turn about z negates x and y and keeps
    // z.
    const Case cases[] = {
        {RotationAbout(Vector3f::zAxis, 90), Vector3f::xAxis, Vector3f::yAxis},
        {RotationAbout(Vector3f::xAxis, 90), Vector3f::yAxis, Vector3f::zAxis},
        {RotationAbout(Vector3f::yAxis, 90), Vector3f::zAxis, Vector3f::xAxis},
        {RotationAbout(Vector3f(1, 1, 1), 120), Vector3f::xAxis, Vector3f::yAxis},
        {RotationAbout(Vector3f::zAxis, 180), Vector3f(1, 2, 3), Vector3f(-1, -2, 3)},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i);
        const Case& c = cases[i];
        Matrix3x3f m3;
        QuaternionToMatrix(c.q, m3);
        Matrix4x4f m4;
        // A position is set first to show that the conversion overwrites the whole 4x4 matrix. If
        // it wrote only the rotation part, each transformed point would be off by (5, 5, 5).
        m4.SetPosition(Vector3f(5, 5, 5));
        QuaternionToMatrix(c.q, m4);

        EXPECT_TRUE(Vector3Near(RotateVectorByQuat(c.q, c.v), c.expected));
        EXPECT_TRUE(Vector3Near(m3.MultiplyVector3(c.v), c.expected));
        EXPECT_TRUE(Vector3Near(m4.MultiplyPoint3(c.v), c.expected)); // translation cleared
        EXPECT_EQ(m4.Get(3, 3), 1.0f);
    }
}

TEST(QuaternionTest, RotationMatrixIsColumnMajor)
{
    Matrix3x3f m;
    QuaternionToMatrix(RotationAbout(Vector3f::zAxis, 90), m);
    // Columns are the images of the axes: x -> y, y -> -x, z -> z.
    const float expected[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    // The raw storage is read here, since a transposed matrix is still a valid rotation, by -90
    // degrees. It would have elements 1 and 3 as -1 and 1, the reverse of what is expected.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m.data[i], expected[i], 1e-6f) << "element " << i;
}

TEST(QuaternionTest, ProductComposesRightToLeftAndInverseUndoes)
{
    const Quaternionf a = RotationAbout(Vector3f::xAxis, 90);
    const Quaternionf b = RotationAbout(Vector3f::zAxis, 90);
    const Vector3f v(1, 2, 3);
    // The right factor acts first. For (1, 2, 3) b gives (-2, 1, 3) and a then gives (-2, -3, 1).
    EXPECT_TRUE(Vector3Near(RotateVectorByQuat(a * b, v), RotateVectorByQuat(a, RotateVectorByQuat(b, v))));
    // The conjugate undoes a rotation only because a has unit length.
    EXPECT_TRUE(Vector3Near(RotateVectorByQuat(Conjugate(a), RotateVectorByQuat(a, v)), v));

    // With length 2, the quaternion times its conjugate has w = 4, not 1. Inverse must also divide
    // by the squared length, which a unit quaternion would not reveal.
    const Quaternionf scaled = RotationAbout(Vector3f(1, 2, 3), 40) * 2.0f;
    EXPECT_TRUE(QuaternionNear(scaled * Inverse(scaled), Quaternionf::identity));
}

TEST(QuaternionTest, NormalizeOrIdentity)
{
    struct Case
    {
        Quaternionf q;
        Quaternionf expected;
    };
    // The cutoff lies between lengths 9e-6 and 2e-5. The row with 9e-6 in x is the telling one:
    // normalised it would be (1, 0, 0, 0), not the identity. Above the cutoff the signs are kept,
    // so w = -2 becomes -1, and (1, 1, 1, 1) has length 2 and becomes four halves.
    const Case cases[] = {
        {Quaternionf(0, 0, 0, 0.000001f), Quaternionf::identity},
        {Quaternionf(0, 0, 0, 0), Quaternionf::identity},
        {Quaternionf(9e-6f, 0, 0, 0), Quaternionf::identity},
        {Quaternionf(2e-5f, 0, 0, 0), Quaternionf(1, 0, 0, 0)},
        {Quaternionf(0, 0, 0, 2), Quaternionf(0, 0, 0, 1)},
        {Quaternionf(0, 0, 0, -2), Quaternionf(0, 0, 0, -1)},
        {Quaternionf(1, 1, 1, 1), Quaternionf(0.5f, 0.5f, 0.5f, 0.5f)},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_TRUE(QuaternionNear(NormalizeOrIdentity(cases[i].q), cases[i].expected));
    }
}

TEST(QuaternionTest, LerpAndSlerpTakeTheShorterArc)
{
    const Quaternionf q = EulerToQuaternion(EulerDegrees(30, 40, 50));
    const Quaternionf z90 = RotationAbout(Vector3f::zAxis, 90);
    // 270 degrees about z: as a quaternion on the far side of the identity.
    const Quaternionf z270 = RotationAbout(Vector3f::zAxis, 270);
    const Quaternionf x120 = RotationAbout(Vector3f::xAxis, 120);
    const Quaternionf z36 = RotationAbout(Vector3f::zAxis, 36);
    const Quaternionf z40 = RotationAbout(Vector3f::zAxis, 40);

    struct Case
    {
        const char* name;
        // Lerp and Slerp share this signature, so one table can hold the cases for both.
        Quaternionf (*blend)(const Quaternionf&, const Quaternionf&, float);
        Quaternionf a;
        Quaternionf b;
        float t;
        Quaternionf expected;
    };
    // When the dot product of the ends is negative, one end must be negated first. The 270 degree
    // turn has w = cos 135 = -0.707, so the short way is -90 degrees and halfway is -45. Between q
    // and -q the unflipped sum at 0.5 would be zero and could not be normalised. At the threshold,
    // cos 18 = 0.951 selects the lerp, which gives about 8.94 degrees instead of 9, while cos 20 =
    // 0.940 selects the true slerp, giving 10 instead of about 9.92.
    const Case cases[] = {
        {"slerp to the negated self", Slerp, q, -q, 0.5f, q},
        {"slerp halfway", Slerp, Quaternionf::identity, z90, 0.5f, RotationAbout(Vector3f::zAxis, 45)},
        {"slerp at 0", Slerp, Quaternionf::identity, z90, 0.0f, Quaternionf::identity},
        {"slerp at 1", Slerp, Quaternionf::identity, z90, 1.0f, z90},
        // A normalised lerp would land near 26 degrees here.
        {"slerp a quarter of a wide arc", Slerp, Quaternionf::identity, x120, 0.25f,
         RotationAbout(Vector3f::xAxis, 30)},
        // Either side of the 0.95 dot product threshold: half angles 18 and 20 degrees.
        {"slerp of close rotations is the normalised lerp", Slerp, Quaternionf::identity, z36, 0.25f,
         Normalize(Quaternionf(0, 0, 0.25f * std::sin(18 * kDegToRad), 0.75f + 0.25f * std::cos(18 * kDegToRad)))},
        {"slerp just below the threshold", Slerp, Quaternionf::identity, z40, 0.25f,
         RotationAbout(Vector3f::zAxis, 10)},
        {"slerp the short way round", Slerp, Quaternionf::identity, z270, 0.5f, RotationAbout(Vector3f::zAxis, -45)},
        {"lerp halfway", Lerp, Quaternionf::identity, z90, 0.5f, RotationAbout(Vector3f::zAxis, 45)},
        {"lerp the short way round", Lerp, Quaternionf::identity, z270, 0.5f, RotationAbout(Vector3f::zAxis, -45)},
        {"lerp to the negated self", Lerp, q, -q, 0.5f, q},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(QuaternionNear(c.blend(c.a, c.b, c.t), c.expected));
    }
}

TEST(QuaternionTest, QuaternionToEulerRadWrapsIntoOneTurn)
{
    struct Case
    {
        Vector3f inDegrees;
        Vector3f expectedDegrees;
    };
    // Negative angles come back with 360 added, so -30 becomes 330. With x at 90 degrees only y -
    // z is fixed, and 30 - 20 gives y = 10 with z = 0; with x at -90 only y + z is fixed, and 30 +
    // 20 gives 50.
    const Case cases[] = {
        {Vector3f(30, 60, 45), Vector3f(30, 60, 45)},
        {Vector3f(-30, 0, 0), Vector3f(330, 0, 0)},
        {Vector3f(0, -90, 0), Vector3f(0, 270, 0)},
        {Vector3f(10, 200, 300), Vector3f(10, 200, 300)},
        // Gimbal lock: z folds into y.
        {Vector3f(90, 30, 20), Vector3f(90, 10, 0)},
        {Vector3f(-90, 30, 20), Vector3f(270, 50, 0)},
    };
    for (const Case& c : cases)
    {
        const Vector3f& in = c.inDegrees;
        SCOPED_TRACE(testing::Message() << "euler " << in.x << ", " << in.y << ", " << in.z);
        const Vector3f& e = c.expectedDegrees;
        const Vector3f result = QuaternionToEulerRad(EulerToQuaternion(EulerDegrees(in.x, in.y, in.z)));
        // Both sides are in radians, so the tolerance is about 0.06 degrees.
        EXPECT_TRUE(Vector3Near(result, EulerDegrees(e.x, e.y, e.z), 1e-3f));
    }
}

TEST(QuaternionTest, MatrixToQuaternionCoversEveryBranch)
{
    struct Case
    {
        const char* name;
        Quaternionf q;
    };
    // The trace of a rotation matrix is 1 + 2 cos(angle): about 2.73 at 30 degrees, but about
    // -0.97 at 170, where w is only cos 85 = 0.087. Dividing by so small a w would lose accuracy,
    // so the largest diagonal element must lead instead. The half turn about (1, 1, 1) makes w
    // zero and all three diagonal elements -1/3, so rounding may decide which one leads.
    const Case cases[] = {
        {"identity", Quaternionf::identity},
        {"positive trace", RotationAbout(Vector3f(1, 2, 3), 30)},
        {"largest diagonal x", RotationAbout(Vector3f(1, 0.1f, 0.2f), 170)},
        {"largest diagonal y", RotationAbout(Vector3f(0.1f, 1, 0.2f), 170)},
        {"largest diagonal z", RotationAbout(Vector3f(0.2f, 0.1f, 1), 170)},
        {"equal diagonal", RotationAbout(Vector3f(1, 1, 1), 180)},
        {"half turn about z", RotationAbout(Vector3f::zAxis, 180)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix3x3f m;
        QuaternionToMatrix(c.q, m);
        const Quaternionf result = MatrixToQuaternion(m);
        EXPECT_NEAR(Magnitude(result), 1.0f, 1e-6f);
        EXPECT_TRUE(SameRotation(result, c.q));
    }
}

TEST(QuaternionTest, FromToQuaternion)
{
    struct Case
    {
        const char* name;
        Vector3f from;
        Vector3f to;
    };
    // Opposite vectors have a zero cross product, so another perpendicular axis has to be found.
    // One case per coordinate axis catches a fallback that crosses from with a fixed axis, because
    // that fails when the two are parallel.
    const Case turning[] = {
        {"quarter turn", Vector3f::xAxis, Vector3f::yAxis},
        {"unnormalised input", Vector3f(2, 0, 0), Vector3f(0, 0, 5)},
        {"general", Vector3f(1, 2, 3), Vector3f(-2, 0.5f, 1)},
        {"opposite along x", Vector3f::xAxis, -Vector3f::xAxis},
        {"opposite along y", Vector3f::yAxis, -Vector3f::yAxis},
        {"opposite along z", Vector3f::zAxis, -Vector3f::zAxis},
        {"opposite, general", Vector3f(1, 1, 0), Vector3f(-1, -1, 0)},
    };
    for (const Case& c : turning)
    {
        SCOPED_TRACE(c.name);
        const Quaternionf q = FromToQuaternion(c.from, c.to);
        EXPECT_NEAR(Magnitude(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Vector3Near(RotateVectorByQuat(q, Normalize(c.from)), Normalize(c.to)));
        // Picks out the opposite pairs: a negative dot product and a cross product of exactly
        // zero. The general case has a dot product of 2 and does not enter.
        if (Dot(c.from, c.to) < 0.0f && Magnitude(Cross(c.from, c.to)) == 0.0f)
        {
            // A half turn about an axis perpendicular to from.
            EXPECT_NEAR(q.w, 0.0f, 1e-6f);
            // Which perpendicular axis is chosen stays open; only the right angle to from is
            // required.
            EXPECT_NEAR(Dot(Vector3f(q.x, q.y, q.z), c.from), 0.0f, 1e-6f);
        }
    }

    // The shortest rotation: about from x to.
    EXPECT_TRUE(QuaternionNear(FromToQuaternion(Vector3f::xAxis, Vector3f::yAxis),
                               Quaternionf(0, 0, kHalfSqrt2, kHalfSqrt2)));

    // A zero or tiny vector has no usable direction, so the answer is no rotation rather than a
    // division by a length near zero.
    const Case still[] = {
        {"onto itself", Vector3f(1, 2, 3), Vector3f(1, 2, 3)},
        {"zero from", Vector3f(0, 0, 0), Vector3f::yAxis},
        {"tiny to", Vector3f::xAxis, Vector3f(0, 1e-6f, 0)},
    };
    for (const Case& c : still)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(QuaternionNear(FromToQuaternion(c.from, c.to), Quaternionf::identity));
    }
}

TEST(QuaternionTest, LookRotation)
{
    struct Case
    {
        const char* name;
        Vector3f view;
        Vector3f up;
        bool ok;
        Quaternionf expected;
    };
    // Not a unit quaternion, so no successful call could return it. Finding it unchanged proves
    // that a failed call leaves the output alone.
    const Quaternionf sentinel(1, 2, 3, 4);
    // The rotation takes +z onto view and +y as near to up as it can. Only the part of up at right
    // angles to view counts, so (0, 1, 1) with view +z acts like (0, 1, 0). With up along +x, y
    // must turn onto x, which is -90 degrees about z. A zero view, or a view along up, leaves no
    // such part and must fail.
    const Case cases[] = {
        {"forward", Vector3f::zAxis, Vector3f::yAxis, true, Quaternionf::identity},
        {"right", Vector3f::xAxis, Vector3f::yAxis, true, RotationAbout(Vector3f::yAxis, 90)},
        {"backward", -Vector3f::zAxis, Vector3f::yAxis, true, RotationAbout(Vector3f::yAxis, 180)},
        {"unnormalised input", Vector3f(0, 0, 5), Vector3f(0, 2, 0), true, Quaternionf::identity},
        {"up not perpendicular", Vector3f::zAxis, Vector3f(0, 1, 1), true, Quaternionf::identity},
        {"up rolls about view", Vector3f::zAxis, Vector3f::xAxis, true, RotationAbout(Vector3f::zAxis, -90)},
        {"zero view", Vector3f(0, 0, 0), Vector3f::yAxis, false, sentinel},
        {"view along up", Vector3f(0, 3, 0), Vector3f::yAxis, false, sentinel},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set again for each case, so a result from an earlier row cannot hide a write or a
        // missing one.
        Quaternionf q = sentinel;
        EXPECT_EQ(LookRotationToQuaternion(c.view, c.up, q), c.ok);
        if (c.ok)
            EXPECT_TRUE(SameRotation(q, c.expected));
        else
            EXPECT_EQ(q, sentinel);
    }
}
