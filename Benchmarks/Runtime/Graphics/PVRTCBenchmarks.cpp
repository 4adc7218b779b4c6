// The software PVRTC decoder on a 512 x 512 image of varied blocks, at 4 and
// 2 bits per pixel; bytes processed are the RGBA bytes written.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/PVRTCDecompression.h"

namespace
{
constexpr int kSize = 512;

void BM_DecompressPVRTC(benchmark::State& state)
{
    const bool twoBit = state.range(0) == 2;
    std::vector<uint8_t> data(GetPVRTCDataSize(kSize, kSize, twoBit));
    // Every block different, with both modulation modes and both colour kinds.
    uint32_t seed = 12345;
    for (uint8_t& byte : data)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(DecompressPVRTC(data.data(), data.size(), kSize, kSize, twoBit, pixels.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pixels.size()));
}
BENCHMARK(BM_DecompressPVRTC)->Arg(4)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace
