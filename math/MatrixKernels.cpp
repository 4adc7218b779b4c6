/*
 * Multiplies, transposes and copies 4x4 matrices, with the same product arithmetic written for
 * one, four and eight lanes. A macro wraps each width in a single, an array and an array-with-base
 * function. On x86-64 with GNU extensions, load-time resolvers bind the public product names to
 * the four- or eight-lane set; elsewhere the public functions forward to the plain set. A change
 * to the order of arithmetic in one width must be made in all of them, or their results stop
 * matching bit for bit.
 */
#include "math/MatrixKernels.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Needs both the x86-64 instruction set and the GNU extensions used below (target attributes,
// ifunc). Where it stays undefined, the later #if tests read it as 0.
#define ORVEX_MATRIX_KERNELS_X86 1
#endif

namespace
{
#if ORVEX_MATRIX_KERNELS_X86
// Four lanes: one result column per register.

// A lane broadcast that leaves its source intact (pshufd), saving the copy
// the destructive float shuffle would need.
template <int Lane>
inline __m128 Splat(__m128 v)
{
    // The casts reinterpret the bits and convert nothing. Splat<1> of (1, 2, 3, 4) gives (2, 2, 2,
    // 2).
    return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), _MM_SHUFFLE(Lane, Lane, Lane, Lane)));
}

// a0 * b0 + a1 * b1, + a2 * b2, + a3 * b3, in that order.
inline __m128 Column(__m128 a0, __m128 a1, __m128 a2, __m128 a3, __m128 b)
{
    // b is one column of the right-hand matrix. The sum must grow strictly from left to right:
    // float addition is not associative, so adding two pair sums instead could round differently
    // from the other forms.
    __m128 r = _mm_mul_ps(a0, Splat<0>(b));
    r = _mm_add_ps(r, _mm_mul_ps(a1, Splat<1>(b)));
    r = _mm_add_ps(r, _mm_mul_ps(a2, Splat<2>(b)));
    return _mm_add_ps(r, _mm_mul_ps(a3, Splat<3>(b)));
}

inline void MultiplySSE(const float* a, const float* b, float* out)
{
    // Unaligned loads, because callers promise no more than float alignment.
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

// Eight lanes: two result columns per register, the same multiplies and
// adds per lane in the same order, so the bits equal the four-lane form's.
__attribute__((target("avx"))) inline __m256 ColumnPair(__m256 a0, __m256 a1, __m256 a2, __m256 a3, __m256 b)
{
    // The constants repeat lane 0, 1, 2 or 3: 0x55 is 01 01 01 01 in binary, which picks lane 1
    // four times. The permute works within each 128-bit half, so each half handles its own column
    // of b.
    __m256 r = _mm256_mul_ps(a0, _mm256_permute_ps(b, 0x00));
    r = _mm256_add_ps(r, _mm256_mul_ps(a1, _mm256_permute_ps(b, 0x55)));
    r = _mm256_add_ps(r, _mm256_mul_ps(a2, _mm256_permute_ps(b, 0xAA)));
    return _mm256_add_ps(r, _mm256_mul_ps(a3, _mm256_permute_ps(b, 0xFF)));
}

__attribute__((target("avx"))) inline void MultiplyAVX(const float* a, const float* b, float* out)
{
    // Each column of a in both halves, so one register meets two columns of b.
    const __m256 a0 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a));
    const __m256 a1 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a + 4));
    const __m256 a2 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a + 8));
    const __m256 a3 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(a + 12));
    // b01 holds columns 0 and 1, b23 columns 2 and 3. As in the four-lane form, everything is
    // loaded before the first store, so out may be a or b.
    const __m256 b01 = _mm256_loadu_ps(b), b23 = _mm256_loadu_ps(b + 8);
    const __m256 r01 = ColumnPair(a0, a1, a2, a3, b01);
    const __m256 r23 = ColumnPair(a0, a1, a2, a3, b23);
    _mm256_storeu_ps(out, r01);
    _mm256_storeu_ps(out + 8, r23);
}

inline void TransposeSSE(const float* source, float* destination)
{
    __m128 c0 = _mm_loadu_ps(source), c1 = _mm_loadu_ps(source + 4), c2 = _mm_loadu_ps(source + 8),
           c3 = _mm_loadu_ps(source + 12);
    // Works on the registers in place. With all four columns already loaded, destination may be
    // the same array as source.
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    _mm_storeu_ps(destination, c0);
    _mm_storeu_ps(destination + 4, c1);
    _mm_storeu_ps(destination + 8, c2);
    _mm_storeu_ps(destination + 12, c3);
}
#endif

inline void MultiplyPlain(const float* a, const float* b, float* out)
{
    // Collected locally because out may be a or b; writing directly would change elements that
    // later columns still read.
    float result[16];
    for (int column = 0; column < 4; ++column)
    {
        const float* bc = b + 4 * column;
        for (int row = 0; row < 4; ++row)
        {
            // Separate statements spell out the same left-to-right order as the vector forms.
            float sum = a[row] * bc[0];
            sum = sum + a[4 + row] * bc[1];
            sum = sum + a[8 + row] * bc[2];
            result[4 * column + row] = sum + a[12 + row] * bc[3];
        }
    }
    std::memcpy(out, result, sizeof(result));
}

inline void TransposePlain(const float* source, float* destination)
{
    float result[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result[4 * row + column] = source[4 * column + row];
    // The local copy makes an in-place transpose work. Element 4 of the source (row 0, column 1)
    // ends up at index 1.
    std::memcpy(destination, result, sizeof(result));
}

// The forms of each kernel, one per instruction set.
using ProductFunction = void (*)(const Matrix4x4f*, const Matrix4x4f*, Matrix4x4f*);
using ArrayFunction = void (*)(const Matrix4x4f*, const Matrix4x4f*, Matrix4x4f*, int);
using ArrayWithBaseFunction = void (*)(const Matrix4x4f*, const Matrix4x4f*, const Matrix4x4f*, Matrix4x4f*, int);

// Multiply is a macro argument, not a function pointer, so the calls in the loops are direct and
// can be inlined. Attributes has to carry the target the multiply needs, since a function built
// for AVX can't be inlined into one that isn't. In the base variant, a[i] and b[i] are consumed
// into product before out[i] is written, which lets out be a or b. base is read again on every
// pass, so if it were out[0], the second element would use an overwritten base.
#define ORVEX_MATRIX_KERNEL_FORMS(Suffix, Multiply, Attributes)                                                   \
    Attributes void Product##Suffix(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)                   \
    {                                                                                                             \
        Multiply(a->data, b->data, out->data);                                                                    \
    }                                                                                                             \
    Attributes void Array##Suffix(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)          \
    {                                                                                                             \
        for (int i = 0; i < count; ++i)                                                                           \
            Multiply(a[i].data, b[i].data, out[i].data);                                                          \
    }                                                                                                             \
    Attributes void ArrayWithBase##Suffix(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,      \
                                          Matrix4x4f* out, int count)                                             \
    {                                                                                                             \
        for (int i = 0; i < count; ++i)                                                                           \
        {                                                                                                         \
            float product[16];                                                                                    \
            Multiply(a[i].data, b[i].data, product);                                                              \
            Multiply(base->data, product, out[i].data);                                                           \
        }                                                                                                         \
    }

// Built on every target. On x86-64 the public functions don't use this set; it appears in the list
// of forms as a scalar reference.
ORVEX_MATRIX_KERNEL_FORMS(Plain, MultiplyPlain, )
#if ORVEX_MATRIX_KERNELS_X86
ORVEX_MATRIX_KERNEL_FORMS(SSE, MultiplySSE, )
ORVEX_MATRIX_KERNEL_FORMS(AVX, MultiplyAVX, __attribute__((target("avx"))))
#endif
#undef ORVEX_MATRIX_KERNEL_FORMS

// Also runs in the load-time resolvers below, before the sanitizers have
// set themselves up: it must not be instrumented.
#define ORVEX_UNINSTRUMENTED __attribute__((no_sanitize("address", "undefined", "thread")))

ORVEX_UNINSTRUMENTED bool HasAVX()
{
#if ORVEX_MATRIX_KERNELS_X86
    // Resolvers can run before any constructor, so the processor data has to be set up explicitly
    // before it is queried.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}
} // namespace

#if ORVEX_MATRIX_KERNELS_X86
// The widest form the processor runs is bound when the program is loaded,
// so a call costs what a call to any library function does. The resolvers
// have external linkage: clang binds an ifunc to no internal function.
extern "C" {
// The ifunc attributes below name the resolvers by string, so C linkage is needed to keep the
// symbol names unmangled. Renaming one means changing its string too.
ORVEX_UNINSTRUMENTED ProductFunction ResolveMultiplyMatrices4x4()
{
    // The SSE form needs no check of its own, because SSE2 is part of the x86-64 baseline.
    return HasAVX() ? &ProductAVX : &ProductSSE;
}
ORVEX_UNINSTRUMENTED ArrayFunction ResolveMultiplyMatrixArray4x4()
{
    return HasAVX() ? &ArrayAVX : &ArraySSE;
}
ORVEX_UNINSTRUMENTED ArrayWithBaseFunction ResolveMultiplyMatrixArrayWithBase4x4()
{
    return HasAVX() ? &ArrayWithBaseAVX : &ArrayWithBaseSSE;
}
}

// Has no body: the symbol resolves to the address the resolver returns, so this signature must
// agree with ProductFunction. The array versions pair with their own types likewise.
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
    __attribute__((ifunc("ResolveMultiplyMatrices4x4")));
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
    __attribute__((ifunc("ResolveMultiplyMatrixArray4x4")));
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, int count)
    __attribute__((ifunc("ResolveMultiplyMatrixArrayWithBase4x4")));

void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    // One form is enough here, with no resolver: four registers hold the whole matrix, and the
    // instructions are in the baseline.
    TransposeSSE(source->data, destination->data);
}
#else
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    // Without load-time binding this is an ordinary call to the scalar form, which follows the
    // same order of operations.
    ProductPlain(a, b, out);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    ArrayPlain(a, b, out, count);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, int count)
{
    ArrayWithBasePlain(base, a, b, out, count);
}

void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    TransposePlain(source->data, destination->data);
}
#endif

void CopyMatrix(const Matrix4x4f* source, Matrix4x4f* destination)
{
    // memmove allows source and destination to be the same matrix. data is an array member, so
    // sizeof gives all 64 bytes and not the size of a pointer.
    std::memmove(destination->data, source->data, sizeof(source->data));
}

std::vector<MatrixProductForm> GetMatrixProductForms()
{
    // The plain form comes first and is present on every target, so the list is never empty. These
    // pointers lead straight to each form, past the load-time choice.
    std::vector<MatrixProductForm> forms = {{"plain", &ProductPlain, &ArrayPlain, &ArrayWithBasePlain}};
#if ORVEX_MATRIX_KERNELS_X86
    forms.push_back({"sse", &ProductSSE, &ArraySSE, &ArrayWithBaseSSE});
    // Listed just where the processor supports it, since calling the AVX form elsewhere would stop
    // on an illegal instruction.
    if (HasAVX())
        forms.push_back({"avx", &ProductAVX, &ArrayAVX, &ArrayWithBaseAVX});
#endif
    return forms;
}
