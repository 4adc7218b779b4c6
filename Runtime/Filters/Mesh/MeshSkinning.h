#pragma once
// CPU deformation of vertices: skinning a mesh by its bone palette, and
// transforming interleaved vertices by one matrix for dynamic batching.
// Both first try a four-lane SIMD kernel for the common layouts
// (MeshSkinningKernels.h) and fall back to a generic loop for the rest.
//
// This library sits below the graphics device (which runs the jobs) and the
// mesh asset (which supplies the influences), so it depends on math and the
// allocator only.

#include <cstdint>

struct Matrix4x4f;
class VertexData;

// One renderer's skinning work for one frame. Source and destination share
// one vertex layout: position at byte 0, the normal at normalOffset, the
// tangent (x, y, z, handedness w) at tangentOffset, and copySize bytes at
// copyOffset carried over unchanged (colour and texture coordinates).
//
// Influences, one record per vertex, by bonesPerVertex:
//   1: int32_t bone index
//   2: float weight0, weight1; int32_t boneIndex0, boneIndex1 (16 bytes)
//   4: float weight[4]; int32_t boneIndex[4] (32 bytes, the mesh's own records)
// Weights are used as they are: nothing renormalises them.
struct SkinJob
{
    int32_t bonesPerVertex;
    const void* influences;
    int32_t boneCount;
    const void* sourceVertices;
    void* destVertices;
    int32_t sourceStride;
    int32_t destStride;
    int32_t copyOffset;
    int32_t copySize;
    int32_t normalOffset;
    int32_t tangentOffset;
    bool hasNormals;
    bool hasTangents;
    int32_t vertexCount;
    const VertexData* vertexData;
    Matrix4x4f* boneMatrices;

    // boneCount matrices, 64-byte aligned, under the Skinning label, stored in
    // boneMatrices and returned (null when the count is not positive or the
    // memory is not there). The job owns them until FreeBoneMatrices.
    static Matrix4x4f* AllocateBoneMatrices(SkinJob& job, int boneCount);
    // Releases the bone matrices; nothing happens when there are none.
    static void FreeBoneMatrices(SkinJob& job);
};

// Deforms vertexCount vertices from sourceVertices into destVertices:
// DeformSkinnedMeshVector first, DeformSkinnedMeshGeneric when it declines.
// A vertex count of 0 or less writes nothing.
void DeformSkinnedMesh(const SkinJob& job);

// True when a SIMD kernel took the job (also for a bones-per-vertex value
// other than 1, 2 or 4, which writes nothing). Declines (false) unless the
// copied block is 8 or 16 bytes, and for tangents without normals. The
// kernels take the packed layout position, [normal], copy block, [tangent]
// for granted, with equal source and destination strides.
bool DeformSkinnedMeshVector(const SkinJob& job);

// Any layout: free offsets and strides, copied blocks of any multiple of 4
// bytes. Bones per vertex other than 1, 2 or 4 write nothing.
void DeformSkinnedMeshGeneric(const SkinJob& job);

// Transforms vertexCount vertices of one interleaved stream (one pointer per
// channel, null when absent, all advancing by stride) by matrix: positions
// as points, normals and tangent x, y, z as directions (not renormalised),
// tangent w, colour and texture coordinates copied. Writes them packed, in
// the order position, normal, colour, first and second texture coordinates,
// tangent. The common layouts go to a SIMD kernel; colour with the second
// texture coordinates but not the first, or tangents without normals, go to
// the generic loop. A vertex count of 0 or less writes nothing.
void TransformVerticesStrided(const void* positions, const void* normals, const void* colors,
                              const void* texCoords0, const void* texCoords1, const void* tangents, void* output,
                              const Matrix4x4f& matrix, int vertexCount, int stride);

// The same for every layout, one channel at a time.
void TransformVerticesStridedGeneric(const void* positions, const void* normals, const void* colors,
                                     const void* texCoords0, const void* texCoords1, const void* tangents,
                                     void* output, const Matrix4x4f& matrix, int vertexCount, int stride);
