// The blitter against hand-written loops on the same pixels: RGB24 into
// RGBA32, and a bilinear stretch of 512 x 512 RGBA32 to 768 x 768 with the
// same 16.16 fixed-point sampling.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Image.h"

namespace
{
// Times two pixel jobs, each done once by ImageReference::BlitImage and once by a plain loop:
// widening RGB24 to RGBA32 at equal size, and a bilinear enlargement. Both sides of a pair start
// from the same generated bytes and write into a buffer allocated before the timing, so only the
// pixel work is measured.
constexpr int kSize = 512;
constexpr int kStretched = 768;

std::vector<uint8_t> Picture(int width, int height, int bytes)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * bytes);
    // The product alone repeats every 256 bytes, which would make all rows of a 512-pixel picture
    // equal. The shifted term breaks that: byte 512 gets 3584 + 1, stored as 1, where byte 0 holds
    // 0.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    return pixels;
}

// Kept out of line, so the compiler can't merge the loop into its caller; the benchmark makes one
// call per row.
__attribute__((noinline)) void HandRGB24ToRGBA32(const uint8_t* src, uint8_t* dst, int count)
{
    for (int i = 0; i < count; ++i, src += 3, dst += 4)
    {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = 255;
    }
}

// Upscale: step (src - 1) / (dst - 1) in 16.16, weights of 8 bits.
__attribute__((noinline)) void HandBilinear(const uint8_t* src, int srcW, int srcH, uint8_t* dst, int dstW, int dstH)
{
    // Maps the first target pixel to the first source pixel and the last to the last, less the
    // division's remainder. For 512 to 768 the step is 43662, so column 767 lands at source 510
    // with weight 255. Both target sides must be at least 2, or this divides by zero.
    const int64_t stepX = (int64_t(srcW) * 65536 - 65536) / (dstW - 1);
    const int64_t stepY = (int64_t(srcH) * 65536 - 65536) / (dstH - 1);
    for (int y = 0; y < dstH; ++y)
    {
        const int64_t py = stepY * y;
        // The second row is held at the last one, so a sample on the bottom edge doesn't read past
        // the source.
        const int y0 = int(py >> 16), y1 = std::min(y0 + 1, srcH - 1);
        const int wy = int((py >> 8) & 0xFF);
        const uint8_t* r0 = src + size_t(y0) * srcW * 4;
        const uint8_t* r1 = src + size_t(y1) * srcW * 4;
        uint8_t* out = dst + size_t(y) * dstW * 4;
        for (int x = 0; x < dstW; ++x, out += 4)
        {
            const int64_t px = stepX * x;
            const int x0 = int(px >> 16), x1 = std::min(x0 + 1, srcW - 1);
            const int wx = int((px >> 8) & 0xFF);
            for (int c = 0; c < 4; ++c)
            {
                const int top = r0[x0 * 4 + c] * (256 - wx) + r0[x1 * 4 + c] * wx;
                const int bottom = r1[x0 * 4 + c] * (256 - wx) + r1[x1 * 4 + c] * wx;
                // Each pair of weights adds up to 256, so the sum is scaled by 65536, and 32768
                // rounds it to nearest. Four samples of 255 give 16744448, which fits an int and
                // shifts back to 255.
                out[c] = uint8_t((top * (256 - wy) + bottom * wy + 32768) >> 16);
            }
        }
    }
}

void BM_BlitRGB24ToRGBA32(benchmark::State& state)
{
    std::vector<uint8_t> source = Picture(kSize, kSize, 3);
    std::vector<uint8_t> destination(kSize * kSize * 4);
    const ImageReference from(kSize, kSize, kSize * 3, kTexFormatRGB24, source.data());
    ImageReference to(kSize, kSize, kSize * 4, kTexFormatRGBA32, destination.data());
    for (auto _ : state)
    {
        to.BlitImage(from);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(destination.size()));
}
BENCHMARK(BM_BlitRGB24ToRGBA32);

void BM_HandRGB24ToRGBA32(benchmark::State& state)
{
    std::vector<uint8_t> source = Picture(kSize, kSize, 3);
    std::vector<uint8_t> destination(kSize * kSize * 4);
    for (auto _ : state)
    {
        for (int y = 0; y < kSize; ++y)
            HandRGB24ToRGBA32(source.data() + y * kSize * 3, destination.data() + y * kSize * 4, kSize);
        // Makes the compiler assume the pixels are read, so it can't drop the writes as dead.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(destination.size()));
}
BENCHMARK(BM_HandRGB24ToRGBA32);

void BM_BilinearStretch(benchmark::State& state)
{
    std::vector<uint8_t> source = Picture(kSize, kSize, 4);
    std::vector<uint8_t> destination(kStretched * kStretched * 4);
    const ImageReference from(kSize, kSize, kSize * 4, kTexFormatRGBA32, source.data());
    ImageReference to(kStretched, kStretched, kStretched * 4, kTexFormatRGBA32, destination.data());
    for (auto _ : state)
    {
        to.BlitImage(from, ImageReference::kBlitBilinearScale);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BilinearStretch);

void BM_HandBilinearStretch(benchmark::State& state)
{
    std::vector<uint8_t> source = Picture(kSize, kSize, 4);
    std::vector<uint8_t> destination(kStretched * kStretched * 4);
    for (auto _ : state)
    {
        HandBilinear(source.data(), kSize, kSize, destination.data(), kStretched, kStretched);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HandBilinearStretch);
} // namespace
