/*
 * Moves mesh vertices on the CPU in two ways: by a per-vertex blend of bone matrices, or by one
 * matrix for a whole run of vertices. In both, an entry function tests whether the layout suits a
 * SIMD kernel, picks one from a table by the channels present, and otherwise runs a scalar loop
 * that takes its layout from offsets or channel pointers. For skinning, the bone palette has to be
 * allocated and filled before the job runs and released afterwards; a job without a palette writes
 * nothing.
 */
#include "Runtime/Filters/Mesh/MeshSkinning.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Filters/Mesh/MeshSkinningKernels.h"
#include "math/Matrix4x4.h"

// Only the pointer is set: the matrices are left unfilled and job.boneCount is not touched, so the
// caller sets both. A palette the job already holds is overwritten without being released, so
// FreeBoneMatrices comes first when a job is reused.
Matrix4x4f* SkinJob::AllocateBoneMatrices(SkinJob& job, int boneCount)
{
    job.boneMatrices = nullptr;
    if (boneCount > 0)
        job.boneMatrices = static_cast<Matrix4x4f*>(
            ORVEX_MALLOC_ALIGNED(kMemSkinning, sizeof(Matrix4x4f) * static_cast<size_t>(boneCount), 64));
    return job.boneMatrices;
}

void SkinJob::FreeBoneMatrices(SkinJob& job)
{
    if (job.boneMatrices)
        ORVEX_FREE(kMemSkinning, job.boneMatrices);
    // Clearing the pointer makes a second call do nothing, and makes IsRunnable turn the job away
    // until a new palette is allocated.
    job.boneMatrices = nullptr;
}

namespace
{
// The influence records as the mesh hands them over (see SkinJob).
struct Influence2
{
    float weight[2];
    int32_t boneIndex[2];
};
struct Influence4
{
    float weight[4];
    int32_t boneIndex[4];
};

// The twelve elements of the blended matrix that are used: the x, y and z
// rows of every column.
struct Blended
{
    float m[16];
};

// One bone has no weight, so its matrix is taken whole. The three overloads are told apart by the
// influence pointer's type, which is how SkinVertices picks the right one from its template
// argument.
inline void BlendMatrix(const Matrix4x4f* palette, const int32_t* index, Blended& out)
{
    std::memcpy(out.m, palette[*index].data, sizeof(out.m));
}

// Blends element by element. With weights 0.75 and 0.25 and x translations 4 and 8, m[12] becomes
// 3 + 2 = 5. Elements 3, 7, 11 and 15 are left unset, so nothing may read them.
inline void BlendMatrix(const Matrix4x4f* palette, const Influence2* in, Blended& out)
{
    const float* a = palette[in->boneIndex[0]].data;
    const float* b = palette[in->boneIndex[1]].data;
    for (int c = 0; c < 16; c += 4)
        for (int r = 0; r < 3; ++r)
            out.m[c + r] = a[c + r] * in->weight[0] + b[c + r] * in->weight[1];
}

// All four bones are read even where a weight is 0, so unused entries still need an index inside
// the palette.
inline void BlendMatrix(const Matrix4x4f* palette, const Influence4* in, Blended& out)
{
    const float* a = palette[in->boneIndex[0]].data;
    const float* b = palette[in->boneIndex[1]].data;
    const float* c2 = palette[in->boneIndex[2]].data;
    const float* d = palette[in->boneIndex[3]].data;
    for (int c = 0; c < 16; c += 4)
        for (int r = 0; r < 3; ++r)
            out.m[c + r] = ((a[c + r] * in->weight[0] + b[c + r] * in->weight[1]) + c2[c + r] * in->weight[2]) +
                           d[c + r] * in->weight[3];
}

// The matrix is stored by columns, with the translation in elements 12 to 14. The result is built
// in a local array before it is written, so out may be the same address as v.
inline void TransformPoint(const float* m, const float* v, float* out)
{
    float x, y, z;
    std::memcpy(&x, v, 4);
    std::memcpy(&y, v + 1, 4);
    std::memcpy(&z, v + 2, 4);
    const float r[3] = {((m[0] * x + m[4] * y) + m[8] * z) + m[12], ((m[1] * x + m[5] * y) + m[9] * z) + m[13],
                        ((m[2] * x + m[6] * y) + m[10] * z) + m[14]};
    std::memcpy(out, r, sizeof(r));
}

inline void TransformDirection(const float* m, const float* v, float* out)
{
    float x, y, z;
    std::memcpy(&x, v, 4);
    std::memcpy(&y, v + 1, 4);
    std::memcpy(&z, v + 2, 4);
    const float r[3] = {(m[0] * x + m[4] * y) + m[8] * z, (m[1] * x + m[5] * y) + m[9] * z,
                        (m[2] * x + m[6] * y) + m[10] * z};
    std::memcpy(out, r, sizeof(r));
}

// Walks source, destination and influences in step, one record per vertex. Each vertex gets one
// blended matrix, shared by its position, normal and tangent.
template <class Influence>
void SkinVertices(const SkinJob& job)
{
    const Influence* influence = static_cast<const Influence*>(job.influences);
    const unsigned char* source = static_cast<const unsigned char*>(job.sourceVertices);
    unsigned char* dest = static_cast<unsigned char*>(job.destVertices);
    // Rounds down to whole 4-byte words: a copySize of 10 carries over 8 bytes.
    const size_t copyBytes = static_cast<size_t>(job.copySize / 4) * 4;
    Blended m;
    for (int32_t i = 0; i < job.vertexCount; ++i)
    {
        __builtin_prefetch(source + 256);
        BlendMatrix(job.boneMatrices, influence, m);
        TransformPoint(m.m, reinterpret_cast<const float*>(source), reinterpret_cast<float*>(dest));
        if (job.hasNormals)
            TransformDirection(m.m, reinterpret_cast<const float*>(source + job.normalOffset),
                               reinterpret_cast<float*>(dest + job.normalOffset));
        if (job.hasTangents)
        {
            TransformDirection(m.m, reinterpret_cast<const float*>(source + job.tangentOffset),
                               reinterpret_cast<float*>(dest + job.tangentOffset));
            // The tangent's fourth float is a sign rather than part of the direction, so it is
            // copied and not transformed.
            std::memcpy(dest + job.tangentOffset + 12, source + job.tangentOffset + 12, 4);
        }
        if (copyBytes)
            std::memcpy(dest + job.copyOffset, source + job.copyOffset, copyBytes);
        source += job.sourceStride;
        dest += job.destStride;
        ++influence;
    }
}

// Bone indices are not compared with boneCount here or later; the influences must already stay
// inside the palette.
bool IsRunnable(const SkinJob& job)
{
    return job.vertexCount > 0 && job.sourceVertices && job.destVertices && job.influences && job.boneMatrices;
}
} // namespace

void DeformSkinnedMeshGeneric(const SkinJob& job)
{
    if (!IsRunnable(job))
        return;
    switch (job.bonesPerVertex)
    {
    case 1: SkinVertices<int32_t>(job); break;
    case 2: SkinVertices<Influence2>(job); break;
    case 4: SkinVertices<Influence4>(job); break;
    default: break;
    }
}

namespace
{
// The kernels read no offsets: they hold for the packed layout position,
// [normal], copy block, [tangent] with one stride on both sides. Any other
// job goes to the generic loop rather than being skinned at the wrong bytes.
bool HasPackedLayout(const SkinJob& job)
{
    // With normals, tangents and a copySize of 8, the copy block must start at 24, the tangent at
    // 32, and both strides must be 48. Offsets of absent channels are ignored.
    const int32_t copyOffset = job.hasNormals ? 24 : 12;
    const int32_t tangentOffset = copyOffset + job.copySize;
    const int32_t vertexSize = tangentOffset + (job.hasTangents ? 16 : 0);
    return job.copySize % 4 == 0 && job.sourceStride == vertexSize && job.destStride == vertexSize && job.copyOffset == copyOffset &&
           (!job.hasNormals || job.normalOffset == 12) && (!job.hasTangents || job.tangentOffset == tangentOffset);
}

// Row of the kernel table for a bone count, or -1 where the table has none.
int BonesRow(int32_t bonesPerVertex)
{
    switch (bonesPerVertex)
    {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return -1;
    }
}

void PrefetchRange(const void* start, size_t bytes)
{
    const char* p = static_cast<const char*>(start);
    for (size_t offset = 0; offset < bytes; offset += 32)
        __builtin_prefetch(p + offset);
}
} // namespace

bool DeformSkinnedMeshVector(const SkinJob& job)
{
    // The division drops a remainder, so a copySize of 10 also gives 2 words; the remainder test
    // in HasPackedLayout is what then declines it.
    const int32_t words = job.copySize / 4;
    if (words != 2 && words != 4)
        return false;
    if (job.hasTangents && !job.hasNormals)
        return false;
    if (!HasPackedLayout(job))
        return false;
    const int bones = BonesRow(job.bonesPerVertex);
    // True here means there is nothing left to do, which keeps DeformSkinnedMesh from trying the
    // generic loop. This test also guarantees at least one vertex, so vertexCount - 1 below cannot
    // wrap around.
    if (bones < 0 || !IsRunnable(job))
        return true;
    const size_t stride = static_cast<size_t>(job.sourceStride);
    const size_t vertexCount = static_cast<size_t>(job.vertexCount);
    const unsigned char* source = static_cast<const unsigned char*>(job.sourceVertices);
    // Warms the cache with at most the first 64 matrices (4096 bytes at 64 each), then with up to
    // 512 bytes of source from the second vertex on. These are only hints and do not affect the
    // result.
    PrefetchRange(job.boneMatrices, std::min<size_t>(static_cast<size_t>(job.boneCount > 0 ? job.boneCount : 0) * 64, 4096));
    PrefetchRange(source + stride, std::min<size_t>((vertexCount - 1) * stride, 512));
    const int channels = job.hasNormals ? (job.hasTangents ? 2 : 1) : 0;
    // Indexed by bone row, channel set and copy size: four bones with normals, tangents and 16
    // copied bytes give [2][2][1].
    SkinVerticesKernels[bones][channels][words == 4](job.boneMatrices, source, source + stride * vertexCount,
                                                     job.influences, job.destVertices);
    return true;
}

void DeformSkinnedMesh(const SkinJob& job)
{
    if (!DeformSkinnedMeshVector(job))
        DeformSkinnedMeshGeneric(job);
}

// Every channel is read at the same i * stride, while the output pointer moves only past what was
// written. With all six channels an output vertex takes 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes.
// Positions and output are not tested for null here.
void TransformVerticesStridedGeneric(const void* positions, const void* normals, const void* colors,
                                     const void* texCoords0, const void* texCoords1, const void* tangents,
                                     void* output, const Matrix4x4f& matrix, int vertexCount, int stride)
{
    const float* m = matrix.data;
    const unsigned char* channel[6] = {
        static_cast<const unsigned char*>(positions),  static_cast<const unsigned char*>(normals),
        static_cast<const unsigned char*>(colors),     static_cast<const unsigned char*>(texCoords0),
        static_cast<const unsigned char*>(texCoords1), static_cast<const unsigned char*>(tangents)};
    unsigned char* out = static_cast<unsigned char*>(output);
    for (int i = 0; i < vertexCount; ++i)
    {
        const size_t offset = static_cast<size_t>(i) * static_cast<size_t>(stride);
        {
            float x, y, z;
            std::memcpy(&x, channel[0] + offset, 4);
            std::memcpy(&y, channel[0] + offset + 4, 4);
            std::memcpy(&z, channel[0] + offset + 8, 4);
            // The kernels' order: translation first, then the columns.
            const float r[3] = {((m[12] + m[0] * x) + m[4] * y) + m[8] * z,
                                ((m[13] + m[1] * x) + m[5] * y) + m[9] * z,
                                ((m[14] + m[2] * x) + m[6] * y) + m[10] * z};
            std::memcpy(out, r, sizeof(r));
            out += sizeof(r);
        }
        if (channel[1])
        {
            TransformDirection(m, reinterpret_cast<const float*>(channel[1] + offset), reinterpret_cast<float*>(out));
            out += 12;
        }
        // Bytes for colour and the two texture coordinate sets, in output order; copyIndex in
        // TransformVerticesStrided counts the same sizes in 4-byte units.
        static const size_t kCopySizes[3] = {4, 8, 8};
        for (int c = 0; c < 3; ++c)
            if (channel[2 + c])
            {
                std::memcpy(out, channel[2 + c] + offset, kCopySizes[c]);
                out += kCopySizes[c];
            }
        if (channel[5])
        {
            TransformDirection(m, reinterpret_cast<const float*>(channel[5] + offset), reinterpret_cast<float*>(out));
            std::memcpy(out + 12, channel[5] + offset + 12, 4);
            out += 16;
        }
    }
}

void TransformVerticesStrided(const void* positions, const void* normals, const void* colors,
                              const void* texCoords0, const void* texCoords1, const void* tangents, void* output,
                              const Matrix4x4f& matrix, int vertexCount, int stride)
{
    if (vertexCount <= 0 || !positions || !output)
        return;
    const unsigned char* position = static_cast<const unsigned char*>(positions);
    // The first copied channel present is where the kernel's single run starts. It is null when
    // there is none, and copyIndex is then 0, which selects a kernel that does not read it.
    const unsigned char* copySource = static_cast<const unsigned char*>(
        colors ? colors : texCoords0 ? texCoords0 : texCoords1);
    // Counts the copied bytes in 4-byte units, which is the table's column: colour with the first
    // texture coordinates gives 1 + 2 = 3, the 12-byte kernel, and all three give 5, the 20-byte
    // one.
    const int copyIndex = (colors ? 1 : 0) + (texCoords0 ? 2 : 0) + (texCoords1 ? 2 : 0);
    // The kernels read the normal right after the position and the copy
    // channels as one run; other arrangements take the generic loop.
    const bool packedCopy =
        (!colors || !texCoords0 || texCoords0 == static_cast<const unsigned char*>(colors) + 4) &&
        (!texCoords1 || !(colors || texCoords0) ||
         texCoords1 == (texCoords0 ? static_cast<const unsigned char*>(texCoords0) + 8
                                   : static_cast<const unsigned char*>(colors) + 4));
    const bool kernelFits = !(colors && texCoords1 && !texCoords0) && !(tangents && !normals) &&
                            (!normals || normals == position + 12) && packedCopy;
    if (!kernelFits)
    {
        TransformVerticesStridedGeneric(positions, normals, colors, texCoords0, texCoords1, tangents, output,
                                        matrix, vertexCount, stride);
        return;
    }
    // Tangents without normals were sent to the generic loop above, so row 0 cannot lose a
    // tangent.
    const int row = normals ? (tangents ? 2 : 1) : 0;
    TransformVerticesKernels[row][copyIndex](position, position + static_cast<size_t>(vertexCount) * stride,
                                             copySource, matrix, output, stride, tangents);
}
