/*
 * Checks the vector helpers against results worked out by hand: products and lengths, a
 * perpendicular to a given vector, orthonormalising a pair, and normalising input that is zero,
 * tiny or huge. The last three tests walk tables of cases. Their expectations carry on after a
 * failure, so SCOPED_TRACE names the row that a message belongs to.
 */
#include <gtest/gtest.h>

#include "MathTestUtils.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

TEST(Vector3Test, CrossIsRightHandedAndMagnitudeIsEuclidean)
{
    EXPECT_EQ(Cross(Vector3f::xAxis, Vector3f::yAxis), Vector3f::zAxis);
    EXPECT_EQ(Cross(Vector3f::yAxis, Vector3f::zAxis), Vector3f::xAxis);
    EXPECT_EQ(Cross(Vector3f::zAxis, Vector3f::xAxis), Vector3f::yAxis);
    EXPECT_FLOAT_EQ(Magnitude(Vector3f(3.0f, 4.0f, 12.0f)), 13.0f);
    EXPECT_FLOAT_EQ(Magnitude(Vector2f(3.0f, 4.0f)), 5.0f);
    EXPECT_TRUE(std::isinf(Vector3f::infinityVec.x) && Vector3f::infinityVec.x > 0.0f);
}

TEST(Vector3Test, OrthoNormalVectorIsUnitAndPerpendicular)
{
    struct Case
    {
        Vector3f n;
        Vector3f expected;
    };
    const Case cases[] = {
        {Vector3f(0.0f, 0.0f, 1.0f), Vector3f(0.0f, -1.0f, 0.0f)},
        {Vector3f(0.6f, 0.0f, 0.8f), Vector3f(0.0f, -1.0f, 0.0f)}, // |z| above 1/sqrt(2): built from y and z
        {Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)},
        {Vector3f(3.0f, 4.0f, 0.0f), Vector3f(-0.8f, 0.6f, 0.0f)}, // not unit: still a unit result
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "n = (" << c.n.x << ", " << c.n.y << ", " << c.n.z << ")");
        const Vector3f v = OrthoNormalVector(c.n);
        EXPECT_TRUE(Vector3Near(v, c.expected));
        EXPECT_NEAR(Dot(v, c.n), 0.0f, 1e-6f);
    }
}

TEST(Vector3Test, OrthoNormalize)
{
    struct Case
    {
        const char* name;
        Vector3f normal;
        Vector3f tangent;
        Vector3f expectedNormal;
        Vector3f expectedTangent;
    };
    // In the general row the normal shrinks to (0, 0, 1), then the tangent (1, 0, 1) loses its
    // part along it and leaves (1, 0, 0). A tangent along the normal leaves nothing, so a
    // perpendicular takes its place.
    const Case cases[] = {
        {"general", Vector3f(0, 0, 2), Vector3f(1, 0, 1), Vector3f(0, 0, 1), Vector3f(1, 0, 0)},
        {"zero normal becomes the x axis", Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {"tiny normal becomes the x axis", Vector3f(0, 1e-6f, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0),
         Vector3f(0, 1, 0)},
        {"tangent along the normal", Vector3f(0, 0, 1), Vector3f(0, 0, 5), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // OrthoNormalize writes its results into its arguments, so it works on copies of the const
        // row.
        Vector3f normal = c.normal;
        Vector3f tangent = c.tangent;
        OrthoNormalize(normal, tangent);
        EXPECT_TRUE(Vector3Near(normal, c.expectedNormal));
        EXPECT_TRUE(Vector3Near(tangent, c.expectedTangent));
    }
}

TEST(Vector3Test, NormalizeRobust)
{
    struct Case
    {
        const char* name;
        Vector3f v;
        Vector3f expected;
        float expectedInvLength; // 0 for the zero vector
    };
    // The inverse length is 1 / 5 = 0.2 for (0, 3, 4). For 1e30 the square, 1e60, is beyond the
    // range of a float, although the length itself, about 1.41e30, is not.
    const Case cases[] = {
        {"components below 1e-5 are dropped", Vector3f(1e-6f, 3, 4), Vector3f(0, 0.6f, 0.8f), 0.2f},
        {"zero vector", Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {"all components negligible", Vector3f(1e-6f, -1e-6f, 5e-6f), Vector3f(0, 1, 0), 0.0f},
        {"squares would overflow", Vector3f(1e30f, 1e30f, 0), Vector3f(0.70710677f, 0.70710677f, 0),
         7.0710677e-31f},
        {"sign of the largest component kept", Vector3f(-2e20f, 0, 0), Vector3f(-1, 0, 0), 5e-21f},
        {"negative components", Vector3f(0, -3, 4), Vector3f(0, -0.6f, 0.8f), 0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts at a value no row expects, so a call that leaves it unwritten fails.
        float invLength = -1.0f;
        EXPECT_TRUE(Vector3Near(NormalizeRobust(c.v, invLength), c.expected, 1e-6f));
        EXPECT_TRUE(Vector3Near(NormalizeRobust(c.v), c.expected, 1e-6f));
        // Compared as a ratio, because an absolute tolerance of 1e-6 would accept almost anything
        // near 7e-31; zero cannot be a divisor and is compared exactly.
        if (c.expectedInvLength == 0.0f)
            EXPECT_EQ(invLength, 0.0f);
        else
            EXPECT_NEAR(invLength / c.expectedInvLength, 1.0f, 1e-6f);
    }
}
