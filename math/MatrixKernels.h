#pragma once
// The engine's one way to compose 4x4 matrices: the product, copy, transpose
// and array products that matrix composition, the transform hierarchy, both
// graphics devices and skinning go through.
//
// The order of operations is fixed so every build gives bitwise the same
// results: column j of a * b is ((a0 * b[4j] + a1 * b[4j+1]) + a2 * b[4j+2])
// + a3 * b[4j+3] with a0..a3 the columns of a, every product rounded before it
// is added. The file is compiled without floating-point contraction, so no
// multiply-add is ever fused.
//
// The kernels keep no state, allocate nothing and may run on any thread.
// Pointers need only float alignment. The widest form the processor runs
// (eight, four or one lane at a time) is chosen when the program loads; all
// forms give the same bits.

#include <vector>

#include "math/Matrix4x4.h"

// out = a * b. Every input is read before out is written, so out may be a or b.
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// The 64 bytes of source into destination.
void CopyMatrix(const Matrix4x4f* source, Matrix4x4f* destination);
// destination[4r + c] = source[4c + r]; source and destination may be the same.
void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination);
// out[i] = a[i] * b[i] for i below count. out may be the same array as a or b.
// A count of 0 or less does nothing.
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
// out[i] = base * (a[i] * b[i]) for i below count: the skin palette from the
// bones' world matrices (a) and the bind poses (b). base must not lie inside
// out; out may be the same array as a or b. A count of 0 or less does nothing.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, int count);

inline void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    MultiplyMatrices4x4(&a, &b, &out);
}

// Every form of the product kernels this processor runs, for tests that
// check they agree bit for bit.
struct MatrixProductForm
{
    const char* name;
    void (*multiply)(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
    void (*multiplyArray)(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
    void (*multiplyArrayWithBase)(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                  int count);
};
std::vector<MatrixProductForm> GetMatrixProductForms();
