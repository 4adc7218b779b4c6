#include "math/MatrixKernels.h"

#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace
{
#if defined(__SSE__)
template <int Lane>
inline __m128 Splat(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
}

// One result column: a0 * b0 + a1 * b1, + a2 * b2, + a3 * b3, in that order.
inline __m128 Column(__m128 a0, __m128 a1, __m128 a2, __m128 a3, __m128 b)
{
    __m128 r = _mm_mul_ps(a0, Splat<0>(b));
    r = _mm_add_ps(r, _mm_mul_ps(a1, Splat<1>(b)));
    r = _mm_add_ps(r, _mm_mul_ps(a2, Splat<2>(b)));
    return _mm_add_ps(r, _mm_mul_ps(a3, Splat<3>(b)));
}

inline void Multiply(const float* a, const float* b, float* out)
{
    const __m128 a0 = _mm_loadu_ps(a), a1 = _mm_loadu_ps(a + 4), a2 = _mm_loadu_ps(a + 8), a3 = _mm_loadu_ps(a + 12);
    const __m128 b0 = _mm_loadu_ps(b), b1 = _mm_loadu_ps(b + 4), b2 = _mm_loadu_ps(b + 8), b3 = _mm_loadu_ps(b + 12);
    // All 32 inputs are in registers before the first store: out may alias a or b.
    const __m128 r0 = Column(a0, a1, a2, a3, b0);
    const __m128 r1 = Column(a0, a1, a2, a3, b1);
    const __m128 r2 = Column(a0, a1, a2, a3, b2);
    const __m128 r3 = Column(a0, a1, a2, a3, b3);
    _mm_storeu_ps(out, r0);
    _mm_storeu_ps(out + 4, r1);
    _mm_storeu_ps(out + 8, r2);
    _mm_storeu_ps(out + 12, r3);
}

inline void Transpose(const float* source, float* destination)
{
    __m128 c0 = _mm_loadu_ps(source), c1 = _mm_loadu_ps(source + 4), c2 = _mm_loadu_ps(source + 8),
           c3 = _mm_loadu_ps(source + 12);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    _mm_storeu_ps(destination, c0);
    _mm_storeu_ps(destination + 4, c1);
    _mm_storeu_ps(destination + 8, c2);
    _mm_storeu_ps(destination + 12, c3);
}
#else
inline void Multiply(const float* a, const float* b, float* out)
{
    float result[16];
    for (int column = 0; column < 4; ++column)
    {
        const float* bc = b + 4 * column;
        for (int row = 0; row < 4; ++row)
        {
            float sum = a[row] * bc[0];
            sum = sum + a[4 + row] * bc[1];
            sum = sum + a[8 + row] * bc[2];
            result[4 * column + row] = sum + a[12 + row] * bc[3];
        }
    }
    std::memcpy(out, result, sizeof(result));
}

inline void Transpose(const float* source, float* destination)
{
    float result[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result[4 * row + column] = source[4 * column + row];
    std::memcpy(destination, result, sizeof(result));
}
#endif
} // namespace

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    Multiply(a->data, b->data, out->data);
}

void CopyMatrix(const Matrix4x4f* source, Matrix4x4f* destination)
{
    std::memmove(destination->data, source->data, sizeof(source->data));
}

void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    Transpose(source->data, destination->data);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
        Multiply(a[i].data, b[i].data, out[i].data);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
    {
        float product[16];
        Multiply(a[i].data, b[i].data, product);
        Multiply(base->data, product, out[i].data);
    }
}
