/*
 * Gives the math tests comparisons that allow a small error per component and print both values on
 * failure. They return an AssertionResult, so they are meant to be wrapped in EXPECT_TRUE or
 * ASSERT_TRUE. The tolerance is absolute, so expected values in the thousands may need a larger
 * epsilon than the default.
 */
#pragma once
// Tolerant comparisons shared by the math tests.

#include <gtest/gtest.h>

#include <cmath>

#include "math/MathUtils.h"
#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

inline constexpr float kDegToRad = kPI / 180.0f;

// Only converts the three angles to radians; it does not build a rotation itself.
inline Vector3f EulerDegrees(float x, float y, float z)
{
    return Vector3f(x * kDegToRad, y * kDegToRad, z * kDegToRad);
}

inline testing::AssertionResult Vector3Near(const Vector3f& actual, const Vector3f& expected, float epsilon = 1e-5f)
{
    for (int i = 0; i < 3; ++i)
    {
        // Written as a negated <= so that a NaN counts as a failure; a plain > would be false for
        // NaN and let it pass.
        if (!(std::fabs(actual[i] - expected[i]) <= epsilon))
        {
            return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                               << ") != (" << expected.x << ", " << expected.y << ", " << expected.z
                                               << ")";
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult QuaternionNear(const Quaternionf& actual, const Quaternionf& expected,
                                               float epsilon = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
    {
        if (!(std::fabs(actual[i] - expected[i]) <= epsilon))
        {
            return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                               << actual.w << ") != (" << expected.x << ", " << expected.y << ", "
                                               << expected.z << ", " << expected.w << ")";
        }
    }
    return testing::AssertionSuccess();
}

// q and -q are the same rotation.
inline testing::AssertionResult SameRotation(const Quaternionf& actual, const Quaternionf& expected,
                                             float epsilon = 1e-5f)
{
    // A negative dot product means the two lie on opposite sides, so one is negated before
    // comparing. For example (0, 0, 0, -1) matches (0, 0, 0, 1).
    if (Dot(actual, expected) < 0.0f)
        return QuaternionNear(-actual, expected, epsilon);
    return QuaternionNear(actual, expected, epsilon);
}

inline testing::AssertionResult MatrixNear(const Matrix4x4f& actual, const Matrix4x4f& expected,
                                           float epsilon = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
    {
        if (!(std::fabs(actual[i] - expected[i]) <= epsilon))
        {
            // Elements are stored column by column: element 12 is row 0, column 3.
            return testing::AssertionFailure() << "element " << i << " (row " << i % 4 << ", column " << i / 4
                                               << "): " << actual[i] << " != " << expected[i];
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult MatrixNear(const Matrix3x3f& actual, const Matrix3x3f& expected,
                                           float epsilon = 1e-5f)
{
    // Both sides are widened the same way, so the index in a failure message is that of the 4x4
    // matrix.
    return MatrixNear(Matrix4x4f::FromMatrix3x3(actual), Matrix4x4f::FromMatrix3x3(expected), epsilon);
}

// Takes a reference to an array of exactly 16, so another length does not compile. The elements
// are given column by column, which looks transposed when written out as four rows.
inline Matrix4x4f MatrixFromElements(const float (&elements)[16])
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = elements[i];
    return m;
}
