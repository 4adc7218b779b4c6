// A 640 × 480 camera frame with padded rows (which the device cannot take
// as they are) copied into a texture's frame buffer by the capture
// controller, against the same rows copied with memcpy alone.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "PlatformDependent/iPhonePlayer/VideoTexture.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFramePitch = kWidth * 4 + 64;
constexpr int kBufferPitch = (kWidth + 1) * 4;

void BM_CaptureCopy(benchmark::State& state)
{
    std::vector<uint8_t> frame(static_cast<size_t>(kFramePitch) * kHeight, 7);
    std::vector<uint32_t> buffer(static_cast<size_t>(kWidth + 1) * (kHeight + 1));
    MyAVController controller;
    controller.SetImageBuffer(buffer.data(), kWidth, kHeight, kBufferPitch);
    int width = 0, height = 0;
    for (auto _ : state)
    {
        controller.CaptureOutput({frame.data(), kWidth, kHeight, kFramePitch});
        controller.TakeNewFrame(width, height);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_CaptureCopy);

void BM_RowMemcpy(benchmark::State& state)
{
    std::vector<uint8_t> frame(static_cast<size_t>(kFramePitch) * kHeight, 7);
    std::vector<uint32_t> buffer(static_cast<size_t>(kWidth + 1) * (kHeight + 1));
    // A row's length the compiler cannot see, as the controller's is: with a
    // constant one it inlines the copy as a string move, which is slower on
    // rows that are not 8-byte aligned than the library's memcpy.
    size_t rowBytes = kWidth * 4;
    benchmark::DoNotOptimize(rowBytes);
    for (auto _ : state)
    {
        for (int row = 0; row < kHeight; ++row)
            std::memcpy(reinterpret_cast<uint8_t*>(buffer.data()) + static_cast<size_t>(row) * kBufferPitch,
                        frame.data() + static_cast<size_t>(row) * kFramePitch, rowBytes);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RowMemcpy);
} // namespace
