/*
 * Holds the 4x4 matrix kernels to one exact order of float operations by comparing result bits,
 * not values. ReferenceProduct gives the accepted bits, RandomMatrices supplies inputs from fixed
 * seeds, and BitwiseEqual compares and names the first element that differs. The same check runs
 * over the single product, the array products and each form from GetMatrixProductForms, with
 * separate outputs and with outputs that overwrite an operand. A kernel that reorders or fuses the
 * sum is therefore expected to fail even when its result is numerically close.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "MathTestUtils.h"
#include "math/MatrixKernels.h"

namespace
{
// The documented order of operations, written out element by element. This
// file is compiled without contraction, like the kernels.
Matrix4x4f ReferenceProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int j = 0; j < 4; ++j)
    {
        for (int r = 0; r < 4; ++r)
        {
            // Storage is column-major: row r of column c sits at 4 * c + r, so this is row r of a
            // times column j of b. The four products are added strictly left to right, each step
            // rounded to float. Float addition is not associative, so pairing the terms as (p0 +
            // p1) + (p2 + p3) can change the last bit.
            float sum = a[r] * b[4 * j];
            sum = sum + a[4 + r] * b[4 * j + 1];
            sum = sum + a[8 + r] * b[4 * j + 2];
            sum = sum + a[12 + r] * b[4 * j + 3];
            out[4 * j + r] = sum;
        }
    }
    return out;
}

// Random magnitudes over several decades, so a fused or reordered sum would
// round differently somewhere.
std::vector<Matrix4x4f> RandomMatrices(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-6, 6);
    std::vector<Matrix4x4f> matrices(count);
    // Each element is a mantissa in [-1, 1) times a power of two from 2^-6 to 2^6, so 0.5 with
    // exponent 6 gives 32. The compiler may draw the two arguments in either order; the tests
    // compare against ReferenceProduct on the same matrices, so they do not depend on the exact
    // values.
    for (Matrix4x4f& m : matrices)
        for (float& element : m.data)
            element = std::ldexp(mantissa(generator), exponent(generator));
    return matrices;
}

// Works on the bytes, so 0.0 and -0.0 count as different and identical NaNs count as equal, unlike
// with ==.
testing::AssertionResult BitwiseEqual(const Matrix4x4f& actual, const Matrix4x4f& expected)
{
    if (std::memcmp(actual.data, expected.data, sizeof(actual.data)) == 0)
        return testing::AssertionSuccess();
    for (int i = 0; i < 16; ++i)
    {
        if (std::memcmp(actual.data + i, expected.data + i, sizeof(float)) != 0)
            return testing::AssertionFailure() << "element " << i << ": " << actual[i] << " != " << expected[i];
    }
    // Any difference found over the whole array lies in some element, so the loop has already
    // returned; this line gives every path a result.
    return testing::AssertionFailure();
}
} // namespace

TEST(MatrixKernelTest, ProductIsBitwiseTheReferenceOrderAlsoInPlaceOnEitherOperand)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(200, 1);
    const std::vector<Matrix4x4f> b = RandomMatrices(200, 2);
    for (size_t i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Matrix4x4f expected = ReferenceProduct(a[i], b[i]);
        Matrix4x4f out;
        MultiplyMatrices4x4(&a[i], &b[i], &out);
        EXPECT_TRUE(BitwiseEqual(out, expected));

        // Writing column 0 of the result over the left operand destroys values that the later
        // columns still need, so the kernel must load them first.
        Matrix4x4f left = a[i];
        MultiplyMatrices4x4(&left, &b[i], &left);
        EXPECT_TRUE(BitwiseEqual(left, expected));
        // With the right operand aliased, column j is overwritten while it is still being read, so
        // all four of its elements must be loaded before the first store.
        Matrix4x4f right = b[i];
        MultiplyMatrices4x4(&a[i], &right, &right);
        EXPECT_TRUE(BitwiseEqual(right, expected));

        Matrix4x4f viaOperator = a[i];
        viaOperator *= b[i];
        EXPECT_TRUE(BitwiseEqual(viaOperator, expected));
    }
}

TEST(MatrixKernelTest, IdentityAndTranslations)
{
    const Matrix4x4f m = RandomMatrices(1, 3)[0];
    Matrix4x4f out;
    // Multiplying by the identity only adds zero terms. These keep each value but can turn -0 into
    // +0, so a zero tolerance is used here rather than a bit comparison.
    MultiplyMatrices4x4(&Matrix4x4f::identity, &m, &out);
    EXPECT_TRUE(MatrixNear(out, m, 0.0f));
    MultiplyMatrices4x4(&m, &Matrix4x4f::identity, &out);
    EXPECT_TRUE(MatrixNear(out, m, 0.0f));

    const Matrix4x4f t1 = Matrix4x4f::MakeTranslation(Vector3f(1, 2, 3));
    const Matrix4x4f t2 = Matrix4x4f::MakeTranslation(Vector3f(-0.5f, 4, 10));
    // The offsets add up: 1 - 0.5 = 0.5, 2 + 4 = 6 and 3 + 10 = 13. All are exact in float, so the
    // bits can be compared.
    MultiplyMatrices4x4(&t1, &t2, &out);
    EXPECT_TRUE(BitwiseEqual(out, Matrix4x4f::MakeTranslation(Vector3f(0.5f, 6, 13))));
}

TEST(MatrixKernelTest, TransposeAndCopy)
{
    const Matrix4x4f m = RandomMatrices(1, 4)[0];
    Matrix4x4f t;
    TransposeMatrix4x4(&m, &t);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t[4 * r + c], m[4 * c + r]);

    Matrix4x4f inPlace = m;
    // In place, both elements of a mirrored pair must be read before either is written. A second
    // transpose then has to restore m exactly.
    TransposeMatrix4x4(&inPlace, &inPlace);
    EXPECT_TRUE(BitwiseEqual(inPlace, t));
    TransposeMatrix4x4(&inPlace, &inPlace);
    EXPECT_TRUE(BitwiseEqual(inPlace, m));

    Matrix4x4f copy;
    CopyMatrix(&m, &copy);
    EXPECT_TRUE(BitwiseEqual(copy, m));
}

TEST(MatrixKernelTest, EveryFormOfTheProcessorGivesTheReferenceBits)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(64, 10);
    const std::vector<Matrix4x4f> b = RandomMatrices(64, 11);
    const Matrix4x4f base = RandomMatrices(1, 12)[0];
    for (const MatrixProductForm& form : GetMatrixProductForms())
    {
        SCOPED_TRACE(form.name);
        std::vector<Matrix4x4f> products(a.size());
        std::vector<Matrix4x4f> inPlace = b;
        form.multiplyArray(a.data(), b.data(), products.data(), static_cast<int>(a.size()));
        // The output overwrites b, and the grouping matters: base * (a * b) rounds differently
        // from (base * a) * b, and the check below accepts the first.
        form.multiplyArrayWithBase(&base, a.data(), inPlace.data(), inPlace.data(), static_cast<int>(a.size()));
        for (size_t i = 0; i < a.size(); ++i)
        {
            const Matrix4x4f expected = ReferenceProduct(a[i], b[i]);
            Matrix4x4f single = a[i];
            form.multiply(&single, &b[i], &single);
            EXPECT_TRUE(BitwiseEqual(single, expected)) << i;
            EXPECT_TRUE(BitwiseEqual(products[i], expected)) << i;
            EXPECT_TRUE(BitwiseEqual(inPlace[i], ReferenceProduct(base, expected))) << i;
        }
    }
}

TEST(MatrixKernelTest, ArrayProductsMatchTheSingleProductInPlaceAndWithABase)
{
    // Nine is not a multiple of 2, 4 or 8, so a kernel that took several matrices per step would
    // also have to handle a remainder.
    const std::vector<Matrix4x4f> a = RandomMatrices(9, 5);
    const std::vector<Matrix4x4f> b = RandomMatrices(9, 6);
    const Matrix4x4f base = RandomMatrices(1, 7)[0];
    const int count = static_cast<int>(a.size());

    std::vector<Matrix4x4f> out(count);
    MultiplyMatrixArray4x4(a.data(), b.data(), out.data(), count);
    std::vector<Matrix4x4f> inPlace = a;
    MultiplyMatrixArray4x4(inPlace.data(), b.data(), inPlace.data(), count);
    std::vector<Matrix4x4f> palette = b;
    MultiplyMatrixArrayWithBase4x4(&base, a.data(), palette.data(), palette.data(), count);
    std::vector<Matrix4x4f> identityBase(count);
    MultiplyMatrixArrayWithBase4x4(&Matrix4x4f::identity, a.data(), b.data(), identityBase.data(), count);

    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        const Matrix4x4f expected = ReferenceProduct(a[i], b[i]);
        EXPECT_TRUE(BitwiseEqual(out[i], expected));
        EXPECT_TRUE(BitwiseEqual(inPlace[i], expected));
        EXPECT_TRUE(BitwiseEqual(palette[i], ReferenceProduct(base, expected)));
        EXPECT_TRUE(BitwiseEqual(identityBase[i], expected));
    }
}

TEST(MatrixKernelTest, ArrayKernelsWriteNothingForACountOfZeroOrLess)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(1, 8);
    Matrix4x4f untouched = RandomMatrices(1, 9)[0];
    const Matrix4x4f before = untouched;
    // A count of -1 must end the loop at once; read as an unsigned number it would become a huge
    // count.
    for (int count : {0, -1})
    {
        MultiplyMatrixArray4x4(a.data(), a.data(), &untouched, count);
        MultiplyMatrixArrayWithBase4x4(&a[0], a.data(), a.data(), &untouched, count);
        EXPECT_TRUE(BitwiseEqual(untouched, before));
    }
}
