/*
 * Multiplies two 4x4 matrices as row-by-column sums, gathered in a local result so that out may be
 * a or b itself.
 */
#include "ProductBaselines.h"

void NaiveProduct(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4f result;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            result.Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) +
                                      a.Get(row, 2) * b.Get(2, column) + a.Get(row, 3) * b.Get(3, column);
    out = result;
}
