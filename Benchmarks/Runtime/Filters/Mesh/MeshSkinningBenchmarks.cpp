// Skinning 10,000 vertices with four bones each (position, normal, one UV
// set, tangent; 32 bones) through DeformSkinnedMesh, against the same blend
// and transforms written out by hand with SSE intrinsics in one loop.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include <emmintrin.h>

#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "math/Matrix4x4.h"

namespace
{
// Runs the same skinning work through the engine's routine and through a plain SSE loop. Both
// benchmarks build their own Fixture from a fixed seed, so they blend equal matrices, vertices and
// influences. A vertex is 48 bytes, or 12 floats: position at 0, normal at 3, UV at 6, tangent at
// 8 with its fourth component at 11. The byte offsets in the job and the float offsets in the hand
// loop describe this one layout and must change together.
constexpr int kVertices = 10000, kBones = 32, kStride = 48;

struct Influence4
{
    float weight[4];
    int32_t boneIndex[4];
};

// Holds 120,000 floats each for source and destination. The four weights of 0.25 add up to 1, and
// one vertex may draw the same bone more than once.
struct Fixture
{
    Fixture() : palette(kBones), source(kVertices * kStride / 4), dest(kVertices * kStride / 4), influences(kVertices)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        std::uniform_int_distribution<int32_t> bone(0, kBones - 1);
        for (Matrix4x4f& m : palette)
            for (float& f : m.data)
                f = value(random);
        for (float& f : source)
            f = value(random);
        for (Influence4& in : influences)
            for (int k = 0; k < 4; ++k)
            {
                in.weight[k] = 0.25f;
                in.boneIndex[k] = bone(random);
            }
    }
    std::vector<Matrix4x4f> palette;
    std::vector<float> source, dest;
    std::vector<Influence4> influences;
};

void BM_DeformSkinnedMesh4Bones(benchmark::State& state)
{
    Fixture f;
    SkinJob job = {};
    // Must agree with Influence4, which holds four weights and four indices. The job takes raw
    // pointers into the fixture, so f has to outlive it.
    job.bonesPerVertex = 4;
    job.influences = f.influences.data();
    job.boneCount = kBones;
    job.sourceVertices = f.source.data();
    job.destVertices = f.dest.data();
    job.sourceStride = job.destStride = kStride;
    // Offsets are in bytes: 12 is float 3, 24 is float 6 and 32 is float 8. The 8 copied bytes are
    // the two UV floats.
    job.normalOffset = 12;
    job.copyOffset = 24;
    job.copySize = 8;
    job.tangentOffset = 32;
    job.hasNormals = job.hasTangents = true;
    job.vertexCount = kVertices;
    job.boneMatrices = f.palette.data();
    for (auto _ : state)
    {
        DeformSkinnedMesh(job);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_DeformSkinnedMesh4Bones);

void BM_HandWrittenSkinLoop4Bones(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
    {
        const float* src = f.source.data();
        float* out = f.dest.data();
        const float* palette = f.palette.front().data;
        for (int v = 0; v < kVertices; ++v, src += kStride / 4, out += kStride / 4)
        {
            const Influence4& in = f.influences[v];
            // A matrix is 16 floats, so bone 3 begins at float 48. This relies on the matrices
            // lying in the vector without padding.
            const float* b0 = palette + 16 * in.boneIndex[0];
            const float* b1 = palette + 16 * in.boneIndex[1];
            const float* b2 = palette + 16 * in.boneIndex[2];
            const float* b3 = palette + 16 * in.boneIndex[3];
            const __m128 w0 = _mm_set1_ps(in.weight[0]), w1 = _mm_set1_ps(in.weight[1]);
            const __m128 w2 = _mm_set1_ps(in.weight[2]), w3 = _mm_set1_ps(in.weight[3]);
            __m128 c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(b0 + 4 * k), w0),
                                                        _mm_mul_ps(_mm_loadu_ps(b1 + 4 * k), w1)),
                                             _mm_mul_ps(_mm_loadu_ps(b2 + 4 * k), w2)),
                                  _mm_mul_ps(_mm_loadu_ps(b3 + 4 * k), w3));
            const __m128 p = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(c[0], _mm_set1_ps(src[0])), _mm_mul_ps(c[1], _mm_set1_ps(src[1]))),
                           _mm_mul_ps(c[2], _mm_set1_ps(src[2]))),
                c[3]);
            // Leaves out c[3], the translation, because a direction must not move with the bone.
            // The tangent below does the same.
            const __m128 n =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(c[0], _mm_set1_ps(src[3])), _mm_mul_ps(c[1], _mm_set1_ps(src[4]))),
                           _mm_mul_ps(c[2], _mm_set1_ps(src[5])));
            const __m128 t =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(c[0], _mm_set1_ps(src[8])), _mm_mul_ps(c[1], _mm_set1_ps(src[9]))),
                           _mm_mul_ps(c[2], _mm_set1_ps(src[10])));
            // The order of the stores matters. Each one writes four floats, so the position spills
            // into out[3] and the normal into out[6], and the next write covers the spill. The
            // tangent spills into out[11], which is then restored from the source. Nothing goes
            // past the 12 floats of the vertex.
            _mm_storeu_ps(out, p);
            _mm_storeu_ps(out + 3, n);
            std::memcpy(out + 6, src + 6, 8);
            _mm_storeu_ps(out + 8, t);
            out[11] = src[11];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_HandWrittenSkinLoop4Bones);
} // namespace
