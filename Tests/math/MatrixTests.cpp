/*
 * Checks 3x3 and 4x4 matrices: element layout, order of multiplication, inverses, Euler angles,
 * projections and strided transforms. Most tests walk a table of named cases, and SCOPED_TRACE
 * puts the case name into a failure message. Results worked out by hand are compared directly,
 * while inverses and composed transforms are mostly checked by multiplying back or by building the
 * same matrix another way. The translation, rotation and scale constants are shared by several of
 * the 4x4 tests, which copy them and never change them.
 */
#include <gtest/gtest.h>

#include "MathTestUtils.h"
#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"

namespace
{
// The axis may have any length but zero, since it is normalised here; the angle is in degrees and
// is converted to radians for the quaternion.
Matrix3x3f RotationMatrix(const Vector3f& axis, float degrees)
{
    Matrix3x3f m;
    QuaternionToMatrix(AxisAngleToQuaternion(Normalize(axis), degrees * kDegToRad), m);
    return m;
}

const Vector3f kTranslation(1, -2, 3);
const Quaternionf kRotation = EulerToQuaternion(EulerDegrees(30, -50, 70));
// The scale is uneven and mirrors z. An uneven scale does not commute with a general rotation, so
// a wrong order of the factors changes the matrix, and the negative factor makes the determinant 2
// * 0.5 * -3 = -3.
const Vector3f kScale(2, 0.5f, -3);
} // namespace

TEST(Matrix3x3Test, StorageIsColumnMajorAndProductAppliesOtherFirst)
{
    const Matrix3x3f m = Matrix3x3f::FromColumns(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    // Get takes the row first, then the column. Column 0 is (1, 2, 3), so row 1 of it is 2, and
    // element (row, column) is stored at 3 * column + row, which makes row 2 of column 1 index 5.
    EXPECT_EQ(m.Get(1, 0), 2.0f);
    EXPECT_EQ(m.Get(0, 1), 4.0f);
    EXPECT_EQ(m.data[5], 6.0f); // row 2, column 1
    EXPECT_TRUE(Vector3Near(m.MultiplyVector3(Vector3f(1, 0, 0)), Vector3f(1, 2, 3)));

    Matrix3x3f t = m;
    t.Transpose();
    EXPECT_EQ(t.Get(0, 1), 2.0f);
    EXPECT_EQ(t.Get(2, 0), 7.0f);

    const Matrix3x3f rz = RotationMatrix(Vector3f::zAxis, 90);
    const Matrix3x3f rx = RotationMatrix(Vector3f::xAxis, 90);
    Matrix3x3f product = rz;
    // The product is rz * rx, so rx acts first. For (1, 2, 3) rx gives (1, -3, 2) and rz then
    // gives (3, 1, 2); the other order would give (-2, -3, 1).
    product *= rx;
    const Vector3f v(1, 2, 3);
    EXPECT_TRUE(Vector3Near(product.MultiplyVector3(v), rz.MultiplyVector3(rx.MultiplyVector3(v))));

    Vector3f vectors[2] = {Vector3f::xAxis, Vector3f::yAxis};
    // Input and output are the same array, so each vector must be read whole before its result is
    // stored.
    rz.MultiplyVector3Array(vectors, vectors, 2);
    EXPECT_TRUE(Vector3Near(vectors[0], Vector3f::yAxis));
    EXPECT_TRUE(Vector3Near(vectors[1], -Vector3f::xAxis));
}

TEST(Matrix3x3Test, InvertAndInvertTranspose)
{
    // A shear: x += 2 y.
    const Matrix3x3f shear = Matrix3x3f::FromColumns(Vector3f(1, 0, 0), Vector3f(2, 1, 0), Vector3f(0, 0, 1));
    // Undoing x += 2 y means x -= 2 y, so only the 2 in column 1 changes sign. The inverse
    // transpose carries that -2 from row 0, column 1 to row 1, column 0.
    Matrix3x3f inverse = shear;
    ASSERT_TRUE(inverse.Invert());
    EXPECT_TRUE(MatrixNear(inverse, Matrix3x3f::FromColumns(Vector3f(1, 0, 0), Vector3f(-2, 1, 0),
                                                            Vector3f(0, 0, 1))));
    Matrix3x3f inverseTranspose = shear;
    ASSERT_TRUE(inverseTranspose.InvertTranspose());
    EXPECT_FLOAT_EQ(inverseTranspose.Get(1, 0), -2.0f);
    EXPECT_FLOAT_EQ(inverseTranspose.Get(0, 1), 0.0f);

    Matrix3x3f general = RotationMatrix(Vector3f(1, 2, 3), 40);
    general *= Matrix3x3f::MakeScale(Vector3f(2, 3, 4));
    // Invert overwrites its matrix, so the original is copied first; the copy times the inverse
    // must then give the identity. Rotation times uneven scale is neither orthogonal nor
    // symmetric, so a plain transpose would not pass as the inverse.
    Matrix3x3f product = general;
    ASSERT_TRUE(general.Invert());
    product *= general;
    EXPECT_TRUE(MatrixNear(product, Matrix3x3f::identity));

    // The zero middle column makes the determinant 0. Failure is reported by the return value, and
    // the matrix is filled with zeros rather than left as it was.
    Matrix3x3f singular = Matrix3x3f::FromColumns(Vector3f(1, 2, 3), Vector3f(0, 0, 0), Vector3f(0, 0, 1));
    EXPECT_FALSE(singular.Invert());
    for (float element : singular.data)
        EXPECT_EQ(element, 0.0f);
}

TEST(Matrix3x3Test, MatrixToEuler)
{
    struct Case
    {
        const char* name;
        Matrix3x3f m;
        Vector3f expected; // radians
        // False does not mean that the angles are unset. With x at +90 or -90 degrees, y and z
        // turn about the same line and cannot be told apart, yet the angles are still written and
        // compared.
        bool success;
    };
    const Case cases[] = {
        {"45 degrees about x", RotationMatrix(Vector3f::xAxis, 45), Vector3f(kPI / 4, 0, 0), true},
        {"+90 degrees about x", RotationMatrix(Vector3f::xAxis, 90), Vector3f(kPI / 2, 0, 0), false},
        {"-90 degrees about x", RotationMatrix(Vector3f::xAxis, -90), Vector3f(3 * kPI / 2, 0, 0), false},
        {"-30 degrees about y wraps", RotationMatrix(Vector3f::yAxis, -30), Vector3f(0, kTwoPI - kPI / 6, 0), true},
        {"90 degrees about z", RotationMatrix(Vector3f::zAxis, 90), Vector3f(0, 0, kPI / 2), true},
        // Within the margin below 0: kept, not turned into almost 2 pi.
        {"-1e-5 radians about y", RotationMatrix(Vector3f::yAxis, -1e-5f / kDegToRad), Vector3f(0, -1e-5f, 0),
         true},
        {"-0.001 radians about y", RotationMatrix(Vector3f::yAxis, -0.001f / kDegToRad),
         Vector3f(0, kTwoPI - 0.001f, 0), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector3f euler;
        EXPECT_EQ(MatrixToEuler(c.m, euler), c.success);
        // The tolerance must stay below 1e-5, or a result of 0 would pass for the -1e-5 radian
        // case. It must also stay above the float spacing just below 2 pi, about 4.8e-7.
        EXPECT_TRUE(Vector3Near(euler, c.expected, 2e-6f));
    }
}

TEST(Matrix3x3Test, FromToRotationOfUnitVectors)
{
    struct Case
    {
        const char* name;
        Vector3f from;
        Vector3f to;
    };
    // For opposite vectors the cross product is zero and gives no axis, and any perpendicular axis
    // is a right answer. The loop therefore checks the properties of a rotation instead of a fixed
    // matrix.
    const Case cases[] = {
        {"quarter turn", Vector3f::xAxis, Vector3f::yAxis},
        {"general", Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-3, 1, 0.5f))},
        {"opposite", Normalize(Vector3f(0, 3, 4)), -Normalize(Vector3f(0, 3, 4))},
        {"opposite along x", Vector3f::xAxis, -Vector3f::xAxis},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix3x3f m;
        FromToRotation(c.from, c.to, m);
        EXPECT_TRUE(Vector3Near(m.MultiplyVector3(c.from), c.to));
        // A rotation: orthonormal columns, right-handed.
        const Vector3f x(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0));
        const Vector3f y(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1));
        const Vector3f z(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
        // A reflection would have the third column at -Cross(x, y), so this comparison also rules
        // out a mirrored result.
        EXPECT_TRUE(Vector3Near(Cross(x, y), z));
        EXPECT_NEAR(SqrMagnitude(x), 1.0f, 1e-5f);
        EXPECT_NEAR(SqrMagnitude(y), 1.0f, 1e-5f);
    }

    Matrix3x3f same;
    // Equal vectors must give the identity exactly, hence the zero tolerance.
    FromToRotation(Vector3f::zAxis, Vector3f::zAxis, same);
    EXPECT_TRUE(MatrixNear(same, Matrix3x3f::identity, 0.0f));
}

TEST(Matrix4x4Test, ProjectionElements)
{
    struct Case
    {
        const char* name;
        Matrix4x4f m;
        float expected[16];
    };
    // The expected elements are listed column by column. For the first case the cotangent of 45
    // degrees is 1, so x gets 1 / 2 = 0.5 and y gets 1; the depth terms are -(3 + 1) / (3 - 1) =
    // -2 and -2 * 3 * 1 / (3 - 1) = -3. The orthographic x terms are 2 / (3 + 1) = 0.5 and -(3 -
    // 1) / 4 = -0.5.
    const Case cases[] = {
        {"perspective, 90 degrees, aspect 2, near 1, far 3", Matrix4x4f::MakePerspective(90, 2, 1, 3),
         {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}},
        {"perspective from cotangent 2", Matrix4x4f::MakePerspectiveCotangent(2, 1, 3),
         {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}},
        {"orthographic", Matrix4x4f::MakeOrthographic(-1, 3, 0, 2, 1, 5),
         {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.5f, 0, -0.5f, -1, -1.5f, 1}},
        {"translation", Matrix4x4f::MakeTranslation(Vector3f(1, 2, 3)),
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {"scale", Matrix4x4f::MakeScale(Vector3f(1, 2, 3)), {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(MatrixNear(c.m, MatrixFromElements(c.expected), 1e-6f));
    }
}

TEST(Matrix4x4Test, PerspectiveMultiplyPoint3)
{
    const Matrix4x4f projection = Matrix4x4f::MakePerspective(90, 1, 1, 3);
    Vector3f out;
    // The view looks down -z. At z = -1 the clip depth is 2 - 3 = -1 and w is 1, giving -1; at z =
    // -3 it is 6 - 3 = 3 and w is 3, giving 1.
    EXPECT_TRUE(projection.PerspectiveMultiplyPoint3(Vector3f(0.5f, 0, -1), out));
    EXPECT_TRUE(Vector3Near(out, Vector3f(0.5f, 0, -1))); // on the near plane
    EXPECT_TRUE(projection.PerspectiveMultiplyPoint3(Vector3f(3, -3, -3), out));
    EXPECT_TRUE(Vector3Near(out, Vector3f(1, -1, 1))); // far corner

    // w = -z: zero in the eye plane, and 5e-8 still counts as zero.
    for (float z : {0.0f, -5e-8f})
    {
        // Filled with 7 beforehand, so the zeros below prove that a failed call writes its output.
        out = Vector3f(7, 7, 7);
        EXPECT_FALSE(projection.PerspectiveMultiplyPoint3(Vector3f(1, 1, z), out)) << "z = " << z;
        EXPECT_EQ(out, Vector3f::zero);
    }
}

TEST(Matrix4x4Test, TRSComposesTranslationRotationScale)
{
    const Matrix4x4f trs = Matrix4x4f::MakeTRS(kTranslation, kRotation, kScale);
    Matrix4x4f composed = Matrix4x4f::MakeTranslation(kTranslation);
    Matrix3x3f rotation;
    QuaternionToMatrix(kRotation, rotation);
    composed *= Matrix4x4f::FromMatrix3x3(rotation);
    composed *= Matrix4x4f::MakeScale(kScale);
    EXPECT_TRUE(MatrixNear(trs, composed));

    const Vector3f p(1, 2, 3);
    // Points are scaled, then rotated, then moved: (1, 2, 3) is scaled to (2, 1, -9) before the
    // rotation. MultiplyVector3 leaves out the last step.
    EXPECT_TRUE(Vector3Near(trs.MultiplyPoint3(p), RotateVectorByQuat(kRotation, Scale(kScale, p)) + kTranslation));
    EXPECT_TRUE(Vector3Near(trs.MultiplyVector3(p), RotateVectorByQuat(kRotation, Scale(kScale, p))));
    EXPECT_EQ(trs.GetPosition(), kTranslation);

    Matrix4x4f tr = Matrix4x4f::MakeTR(kTranslation, kRotation);
    // MakeInverseTR takes the same translation and rotation as MakeTR, not negated ones.
    tr *= Matrix4x4f::MakeInverseTR(kTranslation, kRotation);
    EXPECT_TRUE(MatrixNear(tr, Matrix4x4f::identity));
}

TEST(Matrix4x4Test, TranslateAndScalePostMultiply)
{
    const Vector3f offset(4, -5, 6);
    struct Case
    {
        const char* name;
        Matrix4x4f m;
    };
    // The projection has a non-trivial bottom row, which Translate must carry.
    const Case cases[] = {
        {"TRS", Matrix4x4f::MakeTRS(kTranslation, kRotation, kScale)},
        {"perspective", Matrix4x4f::MakePerspective(60, 1.5f, 0.3f, 100)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f translated = c.m;
        // Translate means m * translation, so only the last column changes. For the perspective
        // matrix, whose bottom row is (0, 0, -1, 0), the offset z = 6 must put -6 into the bottom
        // of that column; code that assumed an affine matrix would leave 0 there.
        translated.Translate(offset);
        Matrix4x4f expected = c.m;
        expected *= Matrix4x4f::MakeTranslation(offset);
        EXPECT_TRUE(MatrixNear(translated, expected, 1e-4f));

        Matrix4x4f scaled = c.m;
        scaled.Scale(kScale);
        // The previous product changed expected, so it starts again from the case matrix.
        expected = c.m;
        expected *= Matrix4x4f::MakeScale(kScale);
        EXPECT_TRUE(MatrixNear(scaled, expected));
    }
}

TEST(Matrix4x4Test, AffineProductForcesTheBottomRow)
{
    const Matrix4x4f a = Matrix4x4f::MakeTRS(kTranslation, kRotation, kScale);
    const Matrix4x4f b = Matrix4x4f::MakeTRS(Vector3f(-7, 0, 2), Conjugate(kRotation), Vector3f(1, 2, 3));
    Matrix4x4f expected = a;
    expected *= b;
    Matrix4x4f out = a;
    // The output is also the left operand, so its old rows must be read before they are replaced.
    MultiplyMatrices3x4(out, b, out);
    EXPECT_TRUE(MatrixNear(out, expected, 1e-5f));

    // The bottom row of a is (0, 0, 0, 1), so a full product would take over the projection's (0,
    // 0, -1, 0). The affine product writes (0, 0, 0, 1) whatever the operands hold.
    MultiplyMatrices3x4(a, Matrix4x4f::MakePerspective(60, 1, 1, 10), out);
    EXPECT_EQ(out.Get(3, 0), 0.0f);
    EXPECT_EQ(out.Get(3, 2), 0.0f);
    EXPECT_EQ(out.Get(3, 3), 1.0f);
}

TEST(Matrix4x4Test, CompareApproximatelyIsStrict)
{
    Matrix4x4f m;
    // The test relies on a default-constructed matrix being the identity. Element 7 is row 3,
    // column 1, normally 0, so the difference is exactly 0.5, and a difference equal to the
    // tolerance must be refused.
    m[7] = 0.5f;
    EXPECT_FALSE(CompareApproximately(m, Matrix4x4f::identity, 0.5f));
    EXPECT_TRUE(CompareApproximately(m, Matrix4x4f::identity, 0.5001f));
}

TEST(Matrix4x4Test, InvertRegularMatrices)
{
    // The first column starts with 0, so elimination must swap rows.
    const float swapXY[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case
    {
        const char* name;
        Matrix4x4f m;
    };
    const Case cases[] = {
        {"TRS", Matrix4x4f::MakeTRS(kTranslation, kRotation, kScale)},
        {"perspective", Matrix4x4f::MakePerspective(60, 1.5f, 0.3f, 100)},
        {"needs pivoting", MatrixFromElements(swapXY)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f inverse;
        ASSERT_TRUE(InvertMatrix4x4(c.m, inverse));
        Matrix4x4f product = c.m;
        product *= inverse;
        EXPECT_TRUE(MatrixNear(product, Matrix4x4f::identity, 1e-5f));

        Matrix4x4f inPlace = c.m;
        // Inverting in place must give the same values as inverting into a separate matrix, so no
        // tolerance is allowed.
        ASSERT_TRUE(InvertMatrix4x4(inPlace, inPlace));
        EXPECT_TRUE(MatrixNear(inPlace, inverse, 0.0f));
    }

    // The affine form agrees with the general one.
    const Matrix4x4f trs = Matrix4x4f::MakeTRS(kTranslation, kRotation, kScale);
    Matrix4x4f general, affine;
    ASSERT_TRUE(InvertMatrix4x4(trs, general));
    ASSERT_TRUE(InvertAffineMatrix4x4(trs, affine));
    EXPECT_TRUE(MatrixNear(affine, general, 1e-5f));
    // Inverting the inverse in place must lead back to the original, which also covers aliased
    // arguments for the affine version.
    ASSERT_TRUE(InvertAffineMatrix4x4(affine, affine));
    EXPECT_TRUE(MatrixNear(affine, trs, 1e-5f));
}

TEST(Matrix4x4Test, InvertSingularMatricesFailsWithZeros)
{
    const float zeroColumn[16] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    // Column 1 is twice column 0. Eliminating one of the first two rows with the other gives
    // exactly 0, for example 4 - 2 * 2, so no usable pivot remains in that column.
    const float dependentColumns[16] = {1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float allZero[16] = {};
    struct Case
    {
        const char* name;
        const float* elements;
    };
    const Case cases[] = {{"zero column", zeroColumn}, {"dependent columns", dependentColumns}, {"zero", allZero}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f m;
        for (int i = 0; i < 16; ++i)
            m[i] = c.elements[i];
        Matrix4x4f out;
        EXPECT_FALSE(InvertMatrix4x4(m, out));
        EXPECT_TRUE(MatrixNear(out, MatrixFromElements(allZero), 0.0f));
    }
}

TEST(Matrix4x4Test, InvertAffineRejectsNearSingularScale)
{
    Matrix4x4f out;
    // The determinant is 1e-21 and its square 1e-42, far below the limit, so the call fails and
    // clears the output.
    EXPECT_FALSE(InvertAffineMatrix4x4(Matrix4x4f::MakeScale(Vector3f(1e-7f, 1e-7f, 1e-7f)), out));
    const float allZero[16] = {};
    EXPECT_TRUE(MatrixNear(out, MatrixFromElements(allZero), 0.0f));

    // Determinant 1e-12: its square is above the 1e-25 limit.
    Matrix4x4f small = Matrix4x4f::MakeScale(Vector3f(1e-4f, 1e-4f, 1e-4f));
    // The inverse scales by 1e4 and moves by -1e-4 * 1e4 = -1. A tolerance of 1 on 1e4 is one part
    // in ten thousand.
    small.SetPosition(Vector3f(1e-4f, 0, 0));
    ASSERT_TRUE(InvertAffineMatrix4x4(small, out));
    EXPECT_NEAR(out.Get(0, 0), 1e4f, 1.0f);
    EXPECT_NEAR(out.Get(0, 3), -1.0f, 1e-4f);
    EXPECT_EQ(out.Get(3, 3), 1.0f);
}

TEST(Matrix4x4Test, TransformArraysWithByteStrides)
{
    struct Vertex
    {
        Vector3f position;
        float u;
    };
    const Vertex vertices[2] = {{Vector3f(1, 0, 0), 9}, {Vector3f(0, 1, 0), 9}};
    const Matrix4x4f m = Matrix4x4f::MakeTRS(Vector3f(10, 20, 30), Quaternionf::identity, Vector3f(2, 3, 4));

    Vector3f points[2];
    // Strides are in bytes and may differ between input and output. Scaling by (2, 3, 4) and
    // adding (10, 20, 30) sends (1, 0, 0) to (12, 20, 30); stepping by the size of a Vector3f in
    // the input would read u as part of the second point.
    TransformPoints3x4(m, &vertices[0].position, sizeof(Vertex), points, sizeof(Vector3f), 2);
    EXPECT_EQ(points[0], Vector3f(12, 20, 30));
    EXPECT_EQ(points[1], Vector3f(10, 23, 30));

    Vertex out[2] = {{Vector3f(), 7}, {Vector3f(), 7}};
    // Directions get the scale and rotation but not the translation. The outputs start with u at 7
    // while the inputs hold 9, so copying whole vertices would show.
    TransformDirections3x3(m, &vertices[0].position, sizeof(Vertex), &out[0].position, sizeof(Vertex), 2);
    EXPECT_EQ(out[0].position, Vector3f(2, 0, 0));
    EXPECT_EQ(out[1].position, Vector3f(0, 3, 0));
    EXPECT_EQ(out[1].u, 7.0f); // untouched between the strided elements
}
