#pragma once
// Two hand-written 4x4 products the kernel is measured against: the plain
// triple loop over rows and columns, and a column-wise loop the compiler is
// free to vectorise (its file is built at -O3). Out of line, as the kernel is.

#include "math/Matrix4x4.h"

void NaiveProduct(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
void VectorisedProduct(const float* __restrict a, const float* __restrict b, float* __restrict out);
