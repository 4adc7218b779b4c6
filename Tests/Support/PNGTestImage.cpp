/*
 * Decodes and encodes test pictures with libpng and compares them pixel by pixel. The public read
 * and write functions own the file and the libpng structs, while DecodeRows and EncodeRows do the
 * work that can fail halfway; the caller frees the structs on both outcomes.
 * CompareWithGoldenImage ties it together: it may write a candidate, reads the golden file and
 * turns the share of matching pixels into a verdict.
 */
#include "Tests/Support/PNGTestImage.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
using FilePointer = std::unique_ptr<FILE, int (*)(FILE*)>;

bool DecodeRows(png_structp png, png_infop info, FILE* file, PNGTestImage& image)
{
    // libpng reports an error by jumping back here, so this must be set before the first call that
    // can fail; without it libpng would abort the program.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    // The transformations from here on bring palette, grey and 16-bit files to four 8-bit
    // channels: a grey pixel of 128 without transparency ends as 128, 128, 128, 255. The buffer
    // size below depends on it.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = image.rgba.data() + static_cast<size_t>(y) * image.width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

bool EncodeRows(png_structp png, png_infop info, FILE* file, const PNGTestImage& image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.Pixel(0, y)));
    png_write_end(png, info);
    return true;
}
} // namespace

bool ReadPNGTestImage(const std::string& path, PNGTestImage& image)
{
    FilePointer file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool decoded = info && DecodeRows(png, info, file.get(), image);
    // Runs after success and failure alike. After a failure the image may already have the new
    // size and some rows, so only a true result makes it usable.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return decoded;
}

bool WritePNGTestImage(const std::string& path, const PNGTestImage& image)
{
    FilePointer file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool encoded = info && EncodeRows(png, info, file.get(), image);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return encoded;
}

PNGTestImage ImageFromBottomUpRows(int width, int height, const std::vector<uint8_t>& rgba)
{
    PNGTestImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // With height 3, row 0 comes from source row 2. Input that is too short copies nothing and
    // leaves the image zeroed.
    for (int y = 0; y < height && rgba.size() >= rowBytes * height; ++y)
        std::memcpy(image.rgba.data() + rowBytes * y, rgba.data() + rowBytes * (height - 1 - y), rowBytes);
    return image;
}

double ShareOfMatchingPixels(const PNGTestImage& a, const PNGTestImage& b, int tolerance)
{
    if (a.width != b.width || a.height != b.height || a.width == 0 || a.height == 0)
        return 0.0;
    size_t matching = 0;
    const size_t pixels = static_cast<size_t>(a.width) * a.height;
    for (size_t i = 0; i < pixels; ++i)
    {
        bool near = true;
        // The bytes widen to int before the subtraction, so 2 against 5 gives -3 and passes a
        // tolerance of 3 instead of wrapping round.
        for (int channel = 0; channel < 4; ++channel)
            near = near && std::abs(a.rgba[i * 4 + channel] - b.rgba[i * 4 + channel]) <= tolerance;
        matching += near ? 1 : 0;
    }
    return static_cast<double>(matching) / static_cast<double>(pixels);
}

std::string CompareWithGoldenImage(const PNGTestImage& picture, const std::string& goldenPath)
{
    constexpr int kTolerance = 3;
    constexpr double kShare = 0.995;
    const char* update = std::getenv("ORVEX_UPDATE_GOLDEN_IMAGES");
    if (update && std::strcmp(update, "1") == 0)
    {
        std::string candidate = goldenPath;
        // Needs a path ending in a four-character extension: ui.png becomes ui.candidate.png, and
        // the golden file stays untouched.
        candidate.replace(candidate.size() - 4, 4, ".candidate.png");
        WritePNGTestImage(candidate, picture);
    }
    PNGTestImage golden;
    if (!ReadPNGTestImage(goldenPath, golden))
        return "no golden picture at " + goldenPath;
    const double share = ShareOfMatchingPixels(picture, golden, kTolerance);
    if (share >= kShare)
        return std::string();
    char text[160];
    std::snprintf(text, sizeof(text), "%.2f %% of the pixels match %s (%d x %d against %d x %d)", share * 100.0,
                  goldenPath.c_str(), picture.width, picture.height, golden.width, golden.height);
    return text;
}
