// The sorted billboards' depth sort on the emitter's cap of 16,250
// particles handed over in reversed order (the worst case for the adjacent
// swaps the order must match), against std::stable_sort of the particles
// themselves by the same key. Both start every pass from the same reversed
// copy, and both must end in the same order.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"

namespace
{
// Depth falls with the index, so ascending depth reverses the array; pairs
// share a depth so that stability shows.
const ParticleArray& ReversedParticles()
{
    static const ParticleArray particles = [] {
        ParticleArray made(kMaxParticlesPerEmitter);
        for (size_t i = 0; i < made.size(); ++i)
        {
            made[i].position = Vector3f(float(i % 31), float(i % 17), float((made.size() - i) / 2));
            made[i].size = float(i);
        }
        return made;
    }();
    return particles;
}

bool ByDepth(const Particle& a, const Particle& b)
{
    return a.position.z < b.position.z;
}

void BM_LegacySortReversed(benchmark::State& state)
{
    ParticleArray particles;
    for (auto _ : state)
    {
        particles = ReversedParticles();
        SortLegacyParticles(particles, Matrix4x4f::identity);
        benchmark::DoNotOptimize(particles.data());
    }
    ParticleArray expected = ReversedParticles();
    std::stable_sort(expected.begin(), expected.end(), ByDepth);
    if (!std::equal(particles.begin(), particles.end(), expected.begin(),
                    [](const Particle& a, const Particle& b) { return a.size == b.size; }))
        state.SkipWithError("the sort's order differs from std::stable_sort's");
}
BENCHMARK(BM_LegacySortReversed)->Unit(benchmark::kMicrosecond);

void BM_StableSortReversed(benchmark::State& state)
{
    ParticleArray particles;
    for (auto _ : state)
    {
        particles = ReversedParticles();
        std::stable_sort(particles.begin(), particles.end(), ByDepth);
        benchmark::DoNotOptimize(particles.data());
    }
}
BENCHMARK(BM_StableSortReversed)->Unit(benchmark::kMicrosecond);
} // namespace

