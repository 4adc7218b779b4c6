/*
 * Reading picks a decoder from the leading bytes, checks the size in the header and only then
 * allocates and decodes into packed RGB rows. The writers take the same layout, so the pixel array
 * they are given must hold width * height * 3 bytes. libpng reports failure by return value, while
 * libjpeg jumps back to a setjmp point in the calling function, which cleans up there.
 */
#include "Platform/ImageFile.h"

#include <png.h>
// libjpeg's header wants the standard types declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <memory>

namespace Platform
{
namespace
{
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The caller's limit is itself held to 1..kMaximumImageFileSide: 0 acts as 1 and 10000 as 8192. At
// the largest size the pixels take 8192 * 8192 * 3 = 201326592 bytes.
bool SizeAllowed(uint32_t width, uint32_t height, int maximumSide, std::string& error)
{
    const uint32_t maximum = static_cast<uint32_t>(std::clamp(maximumSide, 1, kMaximumImageFileSide));
    if (width == 0 || height == 0 || width > maximum || height > maximum)
    {
        error = "the picture's size " + std::to_string(width) + " x " + std::to_string(height) + " is refused";
        return false;
    }
    return true;
}

bool ReadPng(std::FILE* file, RGBImage& image, int maximumSide, std::string& error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&png, file))
        return error = std::string("not a readable PNG: ") + png.message, false;
    if (!SizeAllowed(png.width, png.height, maximumSide, error))
    {
        // Between begin and finish libpng holds memory of its own; stopping here means freeing it
        // by hand.
        png_image_free(&png);
        return false;
    }
    // Asking for plain RGB makes libpng convert grey, palette and 16-bit pictures. With no
    // background given, transparent pixels are blended onto what the buffer holds, which is zeros,
    // so onto black.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr))
        return error = std::string("not a readable PNG: ") + png.message, false;
    return true;
}

// libjpeg reports a fatal error by calling error_exit, which must not return.
struct JpegErrors
{
    // Must stay the first member: libjpeg hands back a pointer to the manager, and LeaveJpeg casts
    // it to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

// The message is formatted before the jump, while the failed call's details are still at hand.
void LeaveJpeg(j_common_ptr info)
{
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->escape, 1);
}

bool ReadJpeg(std::FILE* file, RGBImage& image, int maximumSide, std::string& error)
{
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &LeaveJpeg;
    // Returns 0 when set and 1 when LeaveJpeg jumps back. It has to come before the first libjpeg
    // call that can fail; info starts zeroed, so destroying it is valid even if creation itself
    // failed.
    if (setjmp(errors.escape))
    {
        jpeg_destroy_decompress(&info);
        error = std::string("not a readable JPEG: ") + errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (!SizeAllowed(info.image_width, info.image_height, maximumSide, error))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Reading the header fills in default output settings, so the colour space is set after it and
    // before decompression starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
    while (info.output_scanline < info.output_height)
    {
        // Each call moves output_scanline on by the rows it delivered, which ends the loop. In a
        // picture 100 wide, row 2 starts at byte 2 * 100 * 3 = 600.
        JSAMPROW row = image.rgb.data() + static_cast<size_t>(info.output_scanline) * image.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

bool ReadImageFile(const std::string& path, RGBImage& image, std::string& error, int maximumSide)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return error = "no file at " + path, false;
    unsigned char signature[8] = {};
    const size_t count = std::fread(signature, 1, sizeof(signature), file.get());
    // The decoders read from the current position and expect the signature, so the bytes just
    // looked at are given back.
    std::rewind(file.get());
    image = RGBImage();
    bool read = false;
    // PNG needs all eight signature bytes; a JPEG is known by its first two, FF D8. A file too
    // short for either falls through to the error.
    if (count == sizeof(signature) && png_sig_cmp(signature, 0, sizeof(signature)) == 0)
        read = ReadPng(file.get(), image, maximumSide, error);
    else if (count >= 2 && signature[0] == 0xFF && signature[1] == 0xD8)
        read = ReadJpeg(file.get(), image, maximumSide, error);
    else
        error = "neither a PNG nor a JPEG file: " + path;
    // A picture that failed half-way leaves nothing behind.
    if (!read)
        image = RGBImage();
    return read;
}

bool WriteJpegFile(const std::string& path, const RGBImage& image, float quality, std::string& error)
{
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return error = "cannot write " + path, false;
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &LeaveJpeg;
    if (setjmp(errors.escape))
    {
        jpeg_destroy_compress(&info);
        error = std::string("cannot encode ") + path + ": " + errors.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 0.8 becomes 80; 0 is raised to 1 and 1.5 lowered to 100. The last argument keeps the
    // quantisation tables within baseline JPEG's 8-bit limit.
    jpeg_set_quality(&info, std::clamp(static_cast<int>(std::lround(quality * 100.0f)), 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // libjpeg's row type is not const, though the compressor only reads from it.
        JSAMPROW row = const_cast<uint8_t*>(image.rgb.data()) + static_cast<size_t>(info.next_scanline) * image.width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // A full disk may show only when buffered bytes are written out, and FileCloser drops the
    // result of fclose.
    if (std::fflush(file.get()) != 0)
        return error = "cannot write " + path, false;
    return true;
}

bool WritePngFile(const std::string& path, const RGBImage& image, std::string& error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr))
        return error = "cannot write " + path + ": " + png.message, false;
    return true;
}

// Encodes in two calls: the first, without a buffer, only reports the size needed, and the second
// writes into a buffer of that size.
bool EncodePng(const RGBImage& image, std::vector<uint8_t>& bytes, std::string& error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr))
        return error = std::string("cannot encode a PNG: ") + png.message, false;
    bytes.resize(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr))
        return error = std::string("cannot encode a PNG: ") + png.message, false;
    // The second call stores the count it really wrote in size, so the buffer is cut to it.
    bytes.resize(size);
    return true;
}

RGBImage ScaleRGBImage(const RGBImage& image, int width, int height)
{
    RGBImage scaled;
    scaled.width = std::max(width, 1);
    scaled.height = std::max(height, 1);
    scaled.rgb.resize(static_cast<size_t>(scaled.width) * scaled.height * 3);
    // An empty source has no pixel to sample; the result keeps the asked size and is black, as
    // resize filled it with zeros.
    if (image.width <= 0 || image.height <= 0)
        return scaled;
    // Coordinates outside the picture take the nearest edge pixel, so the neighbours at -1 or one
    // past the end can be asked for freely.
    auto sample = [&image](int x, int y, int channel) {
        x = std::clamp(x, 0, image.width - 1);
        y = std::clamp(y, 0, image.height - 1);
        return static_cast<float>(image.rgb[(static_cast<size_t>(y) * image.width + x) * 3 + channel]);
    };
    for (int y = 0; y < scaled.height; ++y)
    {
        // Pixel centres are matched, hence the halves. From 4 rows to 2, row 0 gives 0.5 * 4 / 2 -
        // 0.5 = 0.5, an even mix of rows 0 and 1. From 2 to 4 it gives -0.25; floor makes that row
        // -1 with fraction 0.75, where a plain cast would give row 0 and a negative weight.
        const float sourceY = (y + 0.5f) * image.height / scaled.height - 0.5f;
        const int y0 = static_cast<int>(std::floor(sourceY));
        const float fy = sourceY - y0;
        for (int x = 0; x < scaled.width; ++x)
        {
            const float sourceX = (x + 0.5f) * image.width / scaled.width - 0.5f;
            const int x0 = static_cast<int>(std::floor(sourceX));
            const float fx = sourceX - x0;
            for (int channel = 0; channel < 3; ++channel)
            {
                const float top = sample(x0, y0, channel) * (1 - fx) + sample(x0 + 1, y0, channel) * fx;
                const float bottom = sample(x0, y0 + 1, channel) * (1 - fx) + sample(x0 + 1, y0 + 1, channel) * fx;
                // The weights add up to 1, so the rounded result stays within 0..255.
                scaled.rgb[(static_cast<size_t>(y) * scaled.width + x) * 3 + channel] =
                    static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return scaled;
}
} // namespace Platform
