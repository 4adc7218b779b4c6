// The vertices of 10,000 billboards on a 4 x 4 sheet with the size limit
// cutting some of them, against a loop written by hand for exactly this case
// that writes the same bytes. Both run on the calling thread alone and are
// timed by its CPU time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/ParticleSystem/ParticleVertexGeneration.h"

namespace
{
constexpr size_t kBillboards = 10000;

// Input shared by both benchmarks. Arrays() hands out raw pointers into the vectors, so they stay
// good only while this object lives and its vectors keep their size.
struct Billboards
{
    Billboards() : colors(kBillboards), sizes(kBillboards), frames(kBillboards), vertices(4 * kBillboards)
    {
        ps.SetParticleCount(kBillboards);
        for (size_t i = 0; i < kBillboards; ++i)
        {
            // Spreads the billboards over a 100 by 100 grid in steps of 0.1 and cycles the depth
            // through 13 values. Billboard 1234 gets x 3.4, y 1.2 and z -13, which the view
            // translation of -2 moves to -15.
            ps.position[i] = Vector3f(float(i % 100) * 0.1f, float(i / 100) * 0.1f, -1.0f - float(i % 13));
            ps.rotation[i] = 0.001f * float(i);
            sizes[i] = 0.2f + float(i % 7);
            frames[i] = float(i % 97) / 97.0f;
            colors[i] = ColorRGBA32{uint8_t(i), uint8_t(i >> 8), 200, 255};
        }
        params.viewMatrix = Matrix4x4f::MakeTranslation(Vector3f(-5, -5, -2));
        params.tilesX = params.tilesY = 4;
        params.farPlaneWidth = 20.0f;
        params.farPlaneDistance = 10.0f;
    }
    ParticleRenderArrays Arrays() { return {colors.data(), sizes.data(), frames.data()}; }

    ParticleSystemParticles ps;
    ParticleDrawParams params;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes, frames;
    std::vector<ParticleVertex> vertices;
};

// Billboards only, the world matrix known to be the identity.
void HandWritten(const Billboards& b, ParticleVertex* out)
{
    const Matrix4x4f& v = b.params.viewMatrix;
    // Negated because points in front of the view have negative z, so limitScale * p.z comes out
    // as a positive largest side that grows with depth. With width 20 and distance 10 it is 2 *
    // maxParticleSize * depth.
    const float limitScale = -(b.params.farPlaneWidth * b.params.maxParticleSize / b.params.farPlaneDistance);
    const float w = 1.0f / 4.0f, h = 1.0f / 4.0f;
    for (size_t i = 0; i < kBillboards; ++i, out += 4)
    {
        const Vector3f p = v.MultiplyPoint3(b.ps.position[i]);
        const float half = 0.5f * std::min(limitScale * p.z, b.sizes[i]);
        // The half side is folded into the cosine and sine, so the corners below need only sums.
        const float c = half * std::cos(b.ps.rotation[i]), s = half * std::sin(b.ps.rotation[i]);
        float r = 16.0f * b.frames[i];
        r = std::min(std::max(r, 0.0f), 16.0f);
        // A frame value of 1 would give r = 16, one past the last tile, so the index is held at
        // 15. For 50/97, r is about 8.25: tile 8 with a blend of 0.25.
        const uint32_t frame = std::min(static_cast<uint32_t>(r), 15u);
        const float blend = r - std::floor(r);
        // Rows count down from the top of the sheet while v grows upward. Tile 8 is column 0, row
        // 2, so left is 0 and bottom is 1 - 0.25 - 0.5 = 0.25.
        const float left = w * float(frame % 4), bottom = 1.0f - h - float(frame / 4) * h;
        const float nextLeft = w * float((frame + 1) % 4), nextBottom = 1.0f - h - float((frame + 1) / 4) * h;
        // Without rotation s is 0 and the corners run top left, top right, bottom right, bottom
        // left. du and dv follow the same order and must change with it.
        const float x[4] = {p.x - c + s, p.x + c + s, p.x + c - s, p.x - c - s};
        const float y[4] = {p.y + c + s, p.y + c - s, p.y - c - s, p.y - c + s};
        const float du[4] = {0, w, w, 0}, dv[4] = {h, h, 0, 0};
        for (int k = 0; k < 4; ++k)
        {
            out[k].position = Vector3f(x[k], y[k], p.z);
            out[k].normal = Vector3f(0, 0, 1);
            out[k].color = b.colors[i];
            out[k].uv = Vector2f(left + du[k], bottom + dv[k]);
            // The tangent carries no direction here: x and y are the next tile's texture
            // coordinates, z the blend towards it.
            out[k].tangent = Vector4f{nextLeft + du[k], nextBottom + dv[k], blend, 0.0f};
        }
    }
}

void BM_GenerateBillboards(benchmark::State& state)
{
    Billboards b;
    const ParticleRenderArrays arrays = b.Arrays();
    for (auto _ : state)
    {
        GenerateQuads(b.params, b.ps, arrays, 0, kBillboards, b.vertices.data());
        benchmark::DoNotOptimize(b.vertices.data());
        benchmark::ClobberMemory();
    }
    // The same bytes as the hand loop, or the comparison means nothing.
    std::vector<ParticleVertex> expected(4 * kBillboards);
    HandWritten(b, expected.data());
    // Compares bits, not values, so a different rounding in the last place, or -0 against 0,
    // already fails the benchmark.
    if (std::memcmp(expected.data(), b.vertices.data(), expected.size() * sizeof(ParticleVertex)) != 0)
        state.SkipWithError("the generated billboards differ from the hand-written ones");
}
BENCHMARK(BM_GenerateBillboards)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenBillboards(benchmark::State& state)
{
    Billboards b;
    for (auto _ : state)
    {
        HandWritten(b, b.vertices.data());
        benchmark::DoNotOptimize(b.vertices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HandWrittenBillboards)->Unit(benchmark::kMicrosecond);
} // namespace
