/*
 * Holds the SSE loops that skin packed vertices or transform interleaved ones, and the tables
 * through which callers reach them. Two templates, SkinPacked and TransformPacked, take the
 * channels and copy size as compile-time arguments, so each instance has its branches and offsets
 * fixed. Macros turn the instances into named functions, and the tables arrange those by bone
 * count, channels and copy size. The loops check neither layout nor pointers, so the caller has to
 * pick the table entry that matches its data.
 */
#include "Runtime/Filters/Mesh/MeshSkinningKernels.h"

#include <cstddef>
#include <cstring>

#include <emmintrin.h>

#include "math/Matrix4x4.h"

// Four-lane SSE: a matrix column or a transformed vector is one register.
// Loads are unaligned ones, so no alignment beyond 4 bytes is assumed.

namespace
{
inline __m128 Add(__m128 a, __m128 b)
{
    return _mm_add_ps(a, b);
}
inline __m128 Mul(__m128 a, __m128 b)
{
    return _mm_mul_ps(a, b);
}
// Reads one float through memcpy, which needs no alignment and breaks no aliasing rule, and
// repeats it in all four lanes so that it can scale a whole column.
inline __m128 Splat(const unsigned char* p)
{
    float f;
    std::memcpy(&f, p, 4);
    return _mm_set1_ps(f);
}
inline int32_t ReadIndex(const unsigned char* p)
{
    int32_t i;
    std::memcpy(&i, p, 4);
    return i;
}

// The fourth lane of each column is carried along but is no part of a result: it is masked off,
// overwritten by a later field or not stored.
struct Columns
{
    __m128 c0, c1, c2, c3;
};

inline Columns LoadColumns(const float* m)
{
    return {_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)};
}

// (M.c0 x + M.c1 y) + M.c2 z: a direction, no translation.
inline __m128 Direction(const Columns& m, const unsigned char* v)
{
    // Only 12 bytes are read from v, one float at a time, so nothing after the vector is touched.
    return Add(Add(Mul(m.c0, Splat(v)), Mul(m.c1, Splat(v + 4))), Mul(m.c2, Splat(v + 8)));
}

// The tangent: x, y, z turned like a direction, w taken from the source.
inline __m128 TurnTangent(const Columns& m, const unsigned char* t)
{
    // _mm_set_epi32 takes the highest lane first, so the 0 falls on w and the three -1 values
    // select x, y and z. The andnot below uses the inverse and so keeps only the source's w.
    const __m128 xyzMask = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 turned = Direction(m, t);
    return _mm_or_ps(_mm_and_ps(xyzMask, turned),
                     _mm_andnot_ps(xyzMask, _mm_loadu_ps(reinterpret_cast<const float*>(t))));
}

// Exactly 12 bytes: the last vertex of a packed output may end there.
inline void Store3(unsigned char* out, __m128 v)
{
    // The first store writes x and y as 8 bytes; movehl then brings z down to the lowest lane for
    // the 4-byte store.
    _mm_storel_pi(reinterpret_cast<__m64*>(out), v);
    _mm_store_ss(reinterpret_cast<float*>(out + 8), _mm_movehl_ps(v, v));
}

// ---- Skinning ----

// Blend is forced inline so that the blended columns stay in registers. Left
// to itself GCC calls the four-bone one from its six kernels, and a call
// returns the four columns through a stack slot, stored by way of the hidden
// return pointer and loaded back by way of the stack pointer: a Zen-class CPU
// forwards a store to a load slowly when the two name the address through
// different registers, and those kernels ran about 1.5x slower for it.
template <int Bones> struct Influence;

// The record is just a bone index, so the bone's matrix is used whole and nothing is weighted.
template <> struct Influence<1>
{
    static constexpr size_t kSize = 4;
    [[gnu::always_inline]] static Columns Blend(const Matrix4x4f* palette, const unsigned char* in)
    {
        return LoadColumns(palette[ReadIndex(in)].data);
    }
};

// Weights lie at bytes 0 and 4, bone indices at 8 and 12. kSize is also the step from one vertex's
// record to the next, so it must match the record the mesh supplies.
template <> struct Influence<2>
{
    static constexpr size_t kSize = 16;
    // M.ck = P[i0].ck w0 + P[i1].ck w1
    [[gnu::always_inline]] static Columns Blend(const Matrix4x4f* palette, const unsigned char* in)
    {
        const __m128 w0 = Splat(in), w1 = Splat(in + 4);
        const float* a = palette[ReadIndex(in + 8)].data;
        const float* b = palette[ReadIndex(in + 12)].data;
        const auto column = [&](int k) {
            return Add(Mul(_mm_loadu_ps(a + 4 * k), w0), Mul(_mm_loadu_ps(b + 4 * k), w1));
        };
        return {column(0), column(1), column(2), column(3)};
    }
};

// Weights fill bytes 0 to 15 and indices bytes 16 to 31. With weights 0.5, 0.25, 0.125, 0.125 and
// x translations 8, 4, 0, 16, the blended translation is 4 + 1 + 0 + 2 = 7. Weights are not
// normalised, so a sum other than 1 scales the result.
template <> struct Influence<4>
{
    static constexpr size_t kSize = 32;
    // M.ck = ((P[i0].ck w0 + P[i1].ck w1) + P[i2].ck w2) + P[i3].ck w3
    [[gnu::always_inline]] static Columns Blend(const Matrix4x4f* palette, const unsigned char* in)
    {
        const __m128 w0 = Splat(in), w1 = Splat(in + 4), w2 = Splat(in + 8), w3 = Splat(in + 12);
        const float* a = palette[ReadIndex(in + 16)].data;
        const float* b = palette[ReadIndex(in + 20)].data;
        const float* c = palette[ReadIndex(in + 24)].data;
        const float* d = palette[ReadIndex(in + 28)].data;
        // The sums are grouped as in the scalar four-bone BlendMatrix. Float addition rounds at
        // each step, so regrouping could change the last bits.
        const auto column = [&](int k) {
            return Add(Add(Add(Mul(_mm_loadu_ps(a + 4 * k), w0), Mul(_mm_loadu_ps(b + 4 * k), w1)),
                           Mul(_mm_loadu_ps(c + 4 * k), w2)),
                       Mul(_mm_loadu_ps(d + 4 * k), w3));
        };
        return {column(0), column(1), column(2), column(3)};
    }
};

// How many bytes ahead of the current vertex the source is prefetched, by bone count. It affects
// speed only, and a prefetch beyond the end of the buffer does not fault.
template <int Bones> constexpr size_t kSkinPrefetch = Bones == 1 ? 256 : Bones == 2 ? 64 : 512;

// Source and output must not overlap: the position's 16-byte store reaches into the next field of
// the output before that field has been read from the source. Copy must be at least 4, so that the
// spare lane of the store before it lands inside the same vertex.
template <int Bones, bool Normal, bool Tangent, size_t Copy>
void SkinPacked(const Matrix4x4f* palette, const void* source, const void* sourceEnd, const void* influences,
                void* output)
{
    // With a normal, a tangent and 16 copied bytes, the copy block starts at 24, the tangent at
    // 40, and a vertex takes 56 bytes. With neither and 8 copied bytes, the block starts at 12 and
    // a vertex takes 20.
    constexpr size_t kCopyOffset = Normal ? 24 : 12;
    constexpr size_t kTangentOffset = kCopyOffset + Copy;
    constexpr size_t kVertexSize = kTangentOffset + (Tangent ? 16 : 0);
    const unsigned char* src = static_cast<const unsigned char*>(source);
    const unsigned char* end = static_cast<const unsigned char*>(sourceEnd);
    const unsigned char* in = static_cast<const unsigned char*>(influences);
    unsigned char* out = static_cast<unsigned char*>(output);
    while (src < end)
    {
        __builtin_prefetch(src + kSkinPrefetch<Bones>);
        // Four-bone records are 32 bytes, so this reaches 16 vertices ahead; the smaller records
        // get no prefetch of their own.
        if constexpr (Bones == 4)
            __builtin_prefetch(in + 512);
        const Columns m = Influence<Bones>::Blend(palette, in);
        const __m128 x = Splat(src), y = Splat(src + 4), z = Splat(src + 8);
        __m128 p;
        // This case adds the terms in pairs, (c2 z + c3) + (c0 x + c1 y), where the others add
        // them one after another. The value is the same but for rounding, so its last bits can
        // differ from the generic loop's.
        if constexpr (Bones == 1 && !Normal)
            p = Add(Add(Mul(m.c2, z), m.c3), Add(Mul(m.c0, x), Mul(m.c1, y)));
        else
            p = Add(Add(Add(Mul(m.c0, x), Mul(m.c1, y)), Mul(m.c2, z)), m.c3);
        // 16-byte stores: the fourth lane lands in the next field of the
        // same vertex, which is written after it.
        _mm_storeu_ps(reinterpret_cast<float*>(out), p);
        if constexpr (Normal)
            _mm_storeu_ps(reinterpret_cast<float*>(out + 12), Direction(m, src + 12));
        // Has to follow the stores above, since it overwrites the spare lane that the last of them
        // left in the block's first 4 bytes.
        std::memcpy(out + kCopyOffset, src + kCopyOffset, Copy);
        if constexpr (Tangent)
            _mm_storeu_ps(reinterpret_cast<float*>(out + kTangentOffset), TurnTangent(m, src + kTangentOffset));
        // Both pointers step by the packed size, as no stride is passed in. That is why
        // HasPackedLayout insists on equal strides of exactly this size.
        src += kVertexSize;
        out += kVertexSize;
        in += Influence<Bones>::kSize;
    }
}

// ---- Vertex transforms ----

template <bool Normal, bool Tangent, size_t Copy>
void TransformPacked(const void* positions, const void* positionsEnd, const void* copySource, const Matrix4x4f& matrix,
                     void* output, int stride, const void* tangents)
{
    // One matrix serves the whole run, so its columns are loaded once. The inputs step by stride,
    // while the output moves on by the bytes written, which packs it.
    const Columns m = LoadColumns(matrix.data);
    const unsigned char* src = static_cast<const unsigned char*>(positions);
    const unsigned char* end = static_cast<const unsigned char*>(positionsEnd);
    const unsigned char* copy = static_cast<const unsigned char*>(copySource);
    const unsigned char* tangent = static_cast<const unsigned char*>(tangents);
    unsigned char* out = static_cast<unsigned char*>(output);
    while (src < end)
    {
        __builtin_prefetch(src + 512);
        // ((c3 + c0 x) + c1 y) + c2 z
        Store3(out, Add(Add(Add(m.c3, Mul(m.c0, Splat(src))), Mul(m.c1, Splat(src + 4))), Mul(m.c2, Splat(src + 8))));
        out += 12;
        if constexpr (Normal)
        {
            // The normal is taken from right behind the position; TransformVerticesStrided sends
            // any other placement to the generic loop.
            Store3(out, Direction(m, src + 12));
            out += 12;
        }
        // With no copied bytes the block is left out, and copySource, which may then be null, is
        // not used.
        if constexpr (Copy > 0)
        {
            std::memcpy(out, copy, Copy);
            out += Copy;
            copy += stride;
        }
        if constexpr (Tangent)
        {
            // All 16 bytes belong to the tangent, so a full store stays within the vertex and
            // Store3 is not needed. The tangent has its own pointer because it need not follow the
            // copied channels in the source.
            _mm_storeu_ps(reinterpret_cast<float*>(out), TurnTangent(m, tangent));
            out += 16;
            tangent += stride;
        }
        src += stride;
    }
}
} // namespace

// Wraps one SkinPacked instance in an ordinary function, so that the table can hold its address.
#define ORVEX_SKIN_KERNEL(name, bones, normal, tangent, copy)                                                          \
    void name(const Matrix4x4f* palette, const void* source, const void* sourceEnd, const void* influences,            \
              void* output)                                                                                            \
    {                                                                                                                  \
        SkinPacked<bones, normal, tangent, copy>(palette, source, sourceEnd, influences, output);                      \
    }
// Three bone counts, three channel sets and two copy sizes make 18 kernels. Tangents without
// normals have none, which is why DeformSkinnedMeshVector declines them.
ORVEX_SKIN_KERNEL(SkinVertices1BonePosNormalCopy8, 1, true, false, 8)
ORVEX_SKIN_KERNEL(SkinVertices1BonePosNormalCopy16, 1, true, false, 16)
ORVEX_SKIN_KERNEL(SkinVertices1BonePosCopy8, 1, false, false, 8)
ORVEX_SKIN_KERNEL(SkinVertices1BonePosCopy16, 1, false, false, 16)
ORVEX_SKIN_KERNEL(SkinVertices1BonePosNormalTangentCopy8, 1, true, true, 8)
ORVEX_SKIN_KERNEL(SkinVertices1BonePosNormalTangentCopy16, 1, true, true, 16)
ORVEX_SKIN_KERNEL(SkinVertices2BonesPosNormalCopy8, 2, true, false, 8)
ORVEX_SKIN_KERNEL(SkinVertices2BonesPosNormalCopy16, 2, true, false, 16)
ORVEX_SKIN_KERNEL(SkinVertices2BonesPosCopy8, 2, false, false, 8)
ORVEX_SKIN_KERNEL(SkinVertices2BonesPosCopy16, 2, false, false, 16)
ORVEX_SKIN_KERNEL(SkinVertices2BonesPosNormalTangentCopy8, 2, true, true, 8)
ORVEX_SKIN_KERNEL(SkinVertices2BonesPosNormalTangentCopy16, 2, true, true, 16)
ORVEX_SKIN_KERNEL(SkinVertices4BonesPosNormalCopy8, 4, true, false, 8)
ORVEX_SKIN_KERNEL(SkinVertices4BonesPosNormalCopy16, 4, true, false, 16)
ORVEX_SKIN_KERNEL(SkinVertices4BonesPosCopy8, 4, false, false, 8)
ORVEX_SKIN_KERNEL(SkinVertices4BonesPosCopy16, 4, false, false, 16)
ORVEX_SKIN_KERNEL(SkinVertices4BonesPosNormalTangentCopy8, 4, true, true, 8)
ORVEX_SKIN_KERNEL(SkinVertices4BonesPosNormalTangentCopy16, 4, true, true, 16)
#undef ORVEX_SKIN_KERNEL

#define ORVEX_TRANSFORM_KERNEL(name, normal, tangent, copy)                                                            \
    void name(const void* positions, const void* positionsEnd, const void* copySource, const Matrix4x4f& matrix,       \
              void* output, int stride, const void* tangents)                                                          \
    {                                                                                                                  \
        TransformPacked<normal, tangent, copy>(positions, positionsEnd, copySource, matrix, output, stride, tangents); \
    }
ORVEX_TRANSFORM_KERNEL(TransformVerticesPos, false, false, 0)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosCopy4, false, false, 4)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosCopy8, false, false, 8)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosCopy12, false, false, 12)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosCopy16, false, false, 16)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosCopy20, false, false, 20)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormal, true, false, 0)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalCopy4, true, false, 4)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalCopy8, true, false, 8)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalCopy12, true, false, 12)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalCopy16, true, false, 16)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalCopy20, true, false, 20)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalTangent, true, true, 0)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalTangentCopy4, true, true, 4)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalTangentCopy8, true, true, 8)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalTangentCopy12, true, true, 12)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalTangentCopy16, true, true, 16)
ORVEX_TRANSFORM_KERNEL(TransformVerticesPosNormalTangentCopy20, true, true, 20)
#undef ORVEX_TRANSFORM_KERNEL

const SkinVerticesKernel SkinVerticesKernels[3][3][2] = {
    {{SkinVertices1BonePosCopy8, SkinVertices1BonePosCopy16},
     {SkinVertices1BonePosNormalCopy8, SkinVertices1BonePosNormalCopy16},
     {SkinVertices1BonePosNormalTangentCopy8, SkinVertices1BonePosNormalTangentCopy16}},
    {{SkinVertices2BonesPosCopy8, SkinVertices2BonesPosCopy16},
     {SkinVertices2BonesPosNormalCopy8, SkinVertices2BonesPosNormalCopy16},
     {SkinVertices2BonesPosNormalTangentCopy8, SkinVertices2BonesPosNormalTangentCopy16}},
    {{SkinVertices4BonesPosCopy8, SkinVertices4BonesPosCopy16},
     {SkinVertices4BonesPosNormalCopy8, SkinVertices4BonesPosNormalCopy16},
     {SkinVertices4BonesPosNormalTangentCopy8, SkinVertices4BonesPosNormalTangentCopy16}},
};

// Rows are position only, with normal, and with normal and tangent. The column is the copied size
// divided by 4, from 0 to 20 bytes, so the order of entries must stay in line with how
// TransformVerticesStrided computes row and copyIndex.
const TransformVerticesKernel TransformVerticesKernels[3][6] = {
    {TransformVerticesPos, TransformVerticesPosCopy4, TransformVerticesPosCopy8, TransformVerticesPosCopy12,
     TransformVerticesPosCopy16, TransformVerticesPosCopy20},
    {TransformVerticesPosNormal, TransformVerticesPosNormalCopy4, TransformVerticesPosNormalCopy8,
     TransformVerticesPosNormalCopy12, TransformVerticesPosNormalCopy16, TransformVerticesPosNormalCopy20},
    {TransformVerticesPosNormalTangent, TransformVerticesPosNormalTangentCopy4, TransformVerticesPosNormalTangentCopy8,
     TransformVerticesPosNormalTangentCopy12, TransformVerticesPosNormalTangentCopy16,
     TransformVerticesPosNormalTangentCopy20},
};
