// Texture work against hand-written or raw-library equivalents on the same
// bytes: PNG and JPEG decoding into a texture, the scaled and padded copies
// of a non-power-of-two upload, and GetPixels.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Runtime/Graphics/ImageFileMaker.h"

namespace
{
// Measures texture work beside a direct version of the same job: PNG and JPEG decoding against
// libpng and libjpeg, the two 1024 x 1024 copies of a 1000 x 600 image, and reading pixels as
// floats. The texture side gets its object from NewTexture, which runs the one-time engine setup
// first, and deletes it after the loop. The direct side works on plain vectors and needs no setup.
// Both decoders of a format read one encoded file, kept in a function static.
constexpr int kSide = 1024;

// Texture2D is registered after Object, and the hierarchy is initialised once both are in.
// NullGfxDevice serves as the device, so these benchmarks create no GL context.
struct Setup
{
    Setup()
    {
        RecordMainThread();
        RegisterMaximumClassID(Texture2D::kClassID + 1);
        Object::RegisterObjectClass();
        Texture2D::RegisterClass();
        Object::InitializeClassHierarchy();
        SetGfxDevice(new NullGfxDevice());
        // A phone's limit: the 1024 x 1024 copies fit, so they are made.
        GetGraphicsCaps().maxTextureSize = 2048;
    }
};

// The static runs the constructor at the first call only, so each benchmark can ask for the setup
// without registering the classes twice.
void EnsureSetup()
{
    static Setup setup;
}

// A picture with detail, so neither codec gets an easy ride.
std::vector<uint8_t> PictureRGB(int width, int height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // The casts keep the low 8 bits. At x = 100, y = 50 the pixel is 86, then 350 stored
            // as 94, then 312 stored as 56.
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(x ^ y);
            p[1] = static_cast<uint8_t>(x * 3 + y);
            p[2] = static_cast<uint8_t>((x * y) >> 4);
        }
    }
    return rgb;
}

// Encoded at the first call and kept for the rest of the program. That first call is slow, so a
// benchmark that makes it inside its loop times the encoder as well.
const std::vector<uint8_t>& PNGFile()
{
    static const std::vector<uint8_t> file = MakePNG(kSide, kSide, {}, PictureRGB(kSide, kSide), kSide * 3);
    return file;
}

const std::vector<uint8_t>& JPEGFile()
{
    static const std::vector<uint8_t> file = MakeJPEG(kSide, kSide, 3, PictureRGB(kSide, kSide), 90);
    return file;
}

// The setup must come first, as it registers the class that CreateObject is asked for. The caller
// owns the texture and ends it with DeleteObject.
Texture2D* NewTexture()
{
    EnsureSetup();
    return CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
}

// The files are made before the timing starts.
void BM_DecodePNG1024(benchmark::State& state)
{
    PNGFile();
    Texture2D* texture = NewTexture();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodePNGIntoTexture(*texture, PNGFile().data(), PNGFile().size()));
    DeleteObject(texture);
}
BENCHMARK(BM_DecodePNG1024)->Unit(benchmark::kMillisecond);

// A read cursor over bytes it doesn't own; RawRead moves position forward.
struct RawReader
{
    const uint8_t* data;
    size_t position;
};

// libpng calls this whenever it wants more of the file. There is no way to return a short count,
// so each call has to fill out completely.
void RawRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<RawReader*>(png_get_io_ptr(png));
    std::memcpy(out, reader->data + reader->position, count);
    reader->position += count;
}

// The same transformations and bottom-up rows, straight into one buffer.
void BM_RawLibpng1024(benchmark::State& state)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    std::vector<png_bytep> rows(kSide);
    // libpng delivers the top row first, and rows[0] points at the last row of the buffer, 1023 *
    // 4096 bytes in. That turns the picture over without a second pass.
    for (int i = 0; i < kSide; ++i)
        rows[i] = &pixels[static_cast<size_t>(kSide - 1 - i) * kSide * 4];
    for (auto _ : state)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // Made anew in each iteration so that reading restarts at byte 0. libpng keeps only its
        // address, so it has to live until the reading is done.
        RawReader reader {PNGFile().data(), 0};
        png_set_read_fn(png, &reader, RawRead);
        png_read_info(png, info);
        png_set_strip_16(png);
        png_set_packing(png);
        png_set_swap_alpha(png);
        // The picture has three bytes a pixel; the filler puts 255 in front of them, giving the
        // four bytes that the rows are sized for.
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        png_set_interlace_handling(png);
        // Applies the transformations requested above to the row layout, so they have to be set
        // before this call.
        png_read_update_info(png, info);
        // Reads all rows, and all passes of an interlaced file, which is why the interlace
        // handling is switched on earlier.
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_RawLibpng1024)->Unit(benchmark::kMillisecond);

void BM_DecodeJPEG1024(benchmark::State& state)
{
    JPEGFile();
    Texture2D* texture = NewTexture();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeJPEGIntoTexture(*texture, JPEGFile().data(), JPEGFile().size()));
    DeleteObject(texture);
}
BENCHMARK(BM_DecodeJPEG1024)->Unit(benchmark::kMillisecond);

void BM_RawLibjpeg1024(benchmark::State& state)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 3);
    for (auto _ : state)
    {
        jpeg_decompress_struct decompressor {};
        jpeg_error_mgr errors {};
        // The error handler goes in before jpeg_create_decompress, which already reports its own
        // failures through it.
        decompressor.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decompressor);
        jpeg_mem_src(&decompressor, JPEGFile().data(), static_cast<unsigned long>(JPEGFile().size()));
        jpeg_read_header(&decompressor, TRUE);
        jpeg_start_decompress(&decompressor);
        while (decompressor.output_scanline < decompressor.output_height)
        {
            // output_scanline counts the rows already delivered, so it picks the target: 0 goes to
            // buffer row 1023, and 1023 to row 0. It is worked out again for each row because the
            // read below advances it.
            JSAMPROW row = &pixels[static_cast<size_t>(kSide - 1 - decompressor.output_scanline) * kSide * 3];
            jpeg_read_scanlines(&decompressor, &row, 1);
        }
        // libjpeg accepts this only after every scanline has been read; the loop above makes sure
        // of that.
        jpeg_finish_decompress(&decompressor);
        jpeg_destroy_decompress(&decompressor);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_RawLibjpeg1024)->Unit(benchmark::kMillisecond);

// Non-power-of-two upload: 1000 x 600 RGBA32 into 1024 x 1024 twice.
constexpr int kNPOTWidth = 1000;
constexpr int kNPOTHeight = 600;

void FillPicture(uint8_t* pixels, int width, int height)
{
    // The index runs over bytes, not pixels. For 1000 x 600 the largest product is about 31
    // million, so the int doesn't overflow before the cast.
    for (int i = 0; i < width * height * 4; ++i)
        pixels[i] = static_cast<uint8_t>(i * 13);
}

void BM_NPOTUploadCopies1000x600(benchmark::State& state)
{
    Texture2D* texture = NewTexture();
    texture->AllocateImage(kNPOTWidth, kNPOTHeight, kTexFormatRGBA32, 0, 1);
    FillPicture(texture->GetImageData(), kNPOTWidth, kNPOTHeight);
    for (auto _ : state)
        texture->UploadKeepingMipMaps();
    DeleteObject(texture);
}
BENCHMARK(BM_NPOTUploadCopies1000x600)->Unit(benchmark::kMillisecond);

// The same two copies by hand: a bilinear stretch in 16.16 fixed point and
// a padded copy with repeated edges, into freshly allocated blocks.
void BM_HandNPOTCopies1000x600(benchmark::State& state)
{
    std::vector<uint8_t> source(static_cast<size_t>(kNPOTWidth) * kNPOTHeight * 4);
    FillPicture(source.data(), kNPOTWidth, kNPOTHeight);
    constexpr int kGL = 1024;
    for (auto _ : state)
    {
        // Allocating and zeroing these two blocks of 4 MiB is part of the measured time.
        std::vector<uint8_t> scaled(static_cast<size_t>(kGL) * kGL * 4);
        std::vector<uint8_t> padded(static_cast<size_t>(kGL) * kGL * 4);
        // The steps come to 63998 and 38373. The largest position, 1023 * 63998, is about 65
        // million, so plain int is enough.
        const int stepX = ((kNPOTWidth - 1) << 16) / (kGL - 1);
        const int stepY = ((kNPOTHeight - 1) << 16) / (kGL - 1);
        for (int y = 0; y < kGL; ++y)
        {
            const int fy = y * stepY;
            // The high bits give the source row and the next 8 the weight of the row below. For y
            // = 512, fy is 19646976, so y0 = 299 and wy = 202.
            const int y0 = fy >> 16;
            const int y1 = std::min(y0 + 1, kNPOTHeight - 1);
            const int wy = (fy >> 8) & 0xFF;
            for (int x = 0; x < kGL; ++x)
            {
                const int fx = x * stepX;
                const int x0 = fx >> 16;
                const int x1 = std::min(x0 + 1, kNPOTWidth - 1);
                const int wx = (fx >> 8) & 0xFF;
                const uint8_t* a = &source[(static_cast<size_t>(y0) * kNPOTWidth + x0) * 4];
                const uint8_t* b = &source[(static_cast<size_t>(y0) * kNPOTWidth + x1) * 4];
                const uint8_t* c = &source[(static_cast<size_t>(y1) * kNPOTWidth + x0) * 4];
                const uint8_t* d = &source[(static_cast<size_t>(y1) * kNPOTWidth + x1) * 4];
                uint8_t* out = &scaled[(static_cast<size_t>(y) * kGL + x) * 4];
                for (int k = 0; k < 4; ++k)
                {
                    const int top = a[k] * (256 - wx) + b[k] * wx;
                    const int bottom = c[k] * (256 - wx) + d[k] * wx;
                    // The weights multiply up to 65536, which the shift removes; the fraction is
                    // cut off, not rounded.
                    out[k] = static_cast<uint8_t>((top * (256 - wy) + bottom * wy) >> 16);
                }
            }
        }
        for (int y = 0; y < kGL; ++y)
        {
            // Rows 600 to 1023 all repeat source row 599.
            const int sy = std::min(y, kNPOTHeight - 1);
            uint8_t* row = &padded[static_cast<size_t>(y) * kGL * 4];
            std::memcpy(row, &source[static_cast<size_t>(sy) * kNPOTWidth * 4], kNPOTWidth * 4);
            // Fills the last 24 pixels with pixel 999 of this row, which the copy above has just
            // written.
            for (int x = kNPOTWidth; x < kGL; ++x)
                std::memcpy(row + x * 4, row + (kNPOTWidth - 1) * 4, 4);
        }
        benchmark::DoNotOptimize(scaled.data());
        benchmark::DoNotOptimize(padded.data());
    }
}
BENCHMARK(BM_HandNPOTCopies1000x600)->Unit(benchmark::kMillisecond);

constexpr int kPixelsSide = 512;

void BM_GetPixels512(benchmark::State& state)
{
    Texture2D* texture = NewTexture();
    texture->AllocateImage(kPixelsSide, kPixelsSide, kTexFormatRGBA32, 0, 1);
    FillPicture(texture->GetImageData(), kPixelsSide, kPixelsSide);
    // Sized once for all 262,144 pixels, so no allocation falls inside the loop.
    std::vector<ColorRGBAf> colors(kPixelsSide * kPixelsSide);
    for (auto _ : state)
    {
        texture->GetPixels(0, 0, kPixelsSide, kPixelsSide, 0, colors.data());
        benchmark::DoNotOptimize(colors.data());
    }
    DeleteObject(texture);
}
BENCHMARK(BM_GetPixels512)->Unit(benchmark::kMicrosecond);

void BM_HandGetPixels512(benchmark::State& state)
{
    std::vector<uint8_t> pixels(kPixelsSide * kPixelsSide * 4);
    FillPicture(pixels.data(), kPixelsSide, kPixelsSide);
    std::vector<ColorRGBAf> colors(kPixelsSide * kPixelsSide);
    for (auto _ : state)
    {
        for (size_t i = 0; i < colors.size(); ++i)
        {
            const uint8_t* p = &pixels[i * 4];
            // Dividing by 255 maps the full byte range to 0 to 1: 51 becomes 0.2 and 255 exactly
            // 1.
            colors[i] = ColorRGBAf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
        }
        benchmark::DoNotOptimize(colors.data());
    }
}
BENCHMARK(BM_HandGetPixels512)->Unit(benchmark::kMicrosecond);
} // namespace
