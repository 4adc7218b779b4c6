#pragma once
// The SIMD kernels behind DeformSkinnedMesh and TransformVerticesStrided
// (MeshSkinning.h), for callers that pick one themselves (tests, benchmarks).
// They check nothing: the caller guarantees the layout, room for the output
// and valid bone indices. Every product is rounded before it is added, in
// the order written at each kernel family, so a build never fuses them.

#include <cstdint>

struct Matrix4x4f;

// Skinning one packed vertex stream: position, [normal], copy block of 8 or
// 16 bytes, [tangent]; source and output share that layout. Runs while
// source < sourceEnd, so an empty range writes nothing.
using SkinVerticesKernel = void (*)(const Matrix4x4f* palette, const void* source, const void* sourceEnd,
                                    const void* influences, void* output);

void SkinVertices1BonePosNormalCopy8(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices1BonePosNormalCopy16(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices1BonePosCopy8(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices1BonePosCopy16(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices1BonePosNormalTangentCopy8(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices1BonePosNormalTangentCopy16(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices2BonesPosNormalCopy8(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices2BonesPosNormalCopy16(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices2BonesPosCopy8(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices2BonesPosCopy16(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices2BonesPosNormalTangentCopy8(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices2BonesPosNormalTangentCopy16(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices4BonesPosNormalCopy8(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices4BonesPosNormalCopy16(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices4BonesPosCopy8(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices4BonesPosCopy16(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices4BonesPosNormalTangentCopy8(const Matrix4x4f*, const void*, const void*, const void*, void*);
void SkinVertices4BonesPosNormalTangentCopy16(const Matrix4x4f*, const void*, const void*, const void*, void*);

// [bones: 1, 2, 4][channels: position, + normal, + normal and tangent][copy block: 8, 16 bytes]
extern const SkinVerticesKernel SkinVerticesKernels[3][3][2];

// Transforming one interleaved stream into packed output: position, [normal
// read at position + 12], copy block of 0 to 20 bytes read from copySource,
// [tangent read from tangents]; every source pointer advances by stride.
// Runs while positions < positionsEnd. The kernels without tangents ignore
// the last argument (one signature keeps them in one table).
using TransformVerticesKernel = void (*)(const void* positions, const void* positionsEnd, const void* copySource,
                                         const Matrix4x4f& matrix, void* output, int stride, const void* tangents);

#define ORVEX_TRANSFORM_KERNEL_ARGS \
    const void*, const void*, const void*, const Matrix4x4f&, void*, int, const void*
void TransformVerticesPos(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosCopy4(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosCopy8(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosCopy12(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosCopy16(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosCopy20(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormal(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalCopy4(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalCopy8(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalCopy12(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalCopy16(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalCopy20(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalTangent(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalTangentCopy4(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalTangentCopy8(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalTangentCopy12(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalTangentCopy16(ORVEX_TRANSFORM_KERNEL_ARGS);
void TransformVerticesPosNormalTangentCopy20(ORVEX_TRANSFORM_KERNEL_ARGS);
#undef ORVEX_TRANSFORM_KERNEL_ARGS

// [row: position, + normal, + normal and tangent][copy index: 0, 4, 8, 12, 16, 20 bytes]
extern const TransformVerticesKernel TransformVerticesKernels[3][6];
