/*
 * Builds each output column as the sum of a's four columns weighted by that column of b, over
 * column-major arrays of 16 floats.
 */
#include "ProductBaselines.h"

void VectorisedProduct(const float* __restrict a, const float* __restrict b, float* __restrict out)
{
    for (int column = 0; column < 4; ++column)
    {
        float sum[4];
        for (int row = 0; row < 4; ++row)
            sum[row] = a[row] * b[4 * column];
        for (int k = 1; k < 4; ++k)
            for (int row = 0; row < 4; ++row)
                sum[row] += a[4 * k + row] * b[4 * column + k];
        for (int row = 0; row < 4; ++row)
            out[4 * column + row] = sum[row];
    }
}
