/*
 * Turns picture bytes into a PNG file on disk. WritePhotoAsPNG picks the route by the leading
 * bytes: a PNG goes straight to WriteWhole, while a JPEG passes through DecodeJPEG into an
 * RGBImage and through EncodePNG back into bytes. Both picture libraries report errors by longjmp,
 * which lands in the setjmp of the function that called them and becomes a false return.
 * WriteWhole runs last, so a picture that fails to convert leaves the disk untouched.
 */
#include "Platform/Plugins/PhotoFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace Platform
{
namespace
{
constexpr unsigned char kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct JPEGErrors
{
    // Must stay the first member: libjpeg hands back only a pointer to the manager, and JPEGFailed
    // casts it to the whole struct to reach jump and message.
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return, and its default ends the process. The message is
// formatted before the jump, for DecodeJPEG to report.
void JPEGFailed(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JPEGErrors*>(info->err);
    info->err->format_message(info, errors->message);
    longjmp(errors->jump, 1);
}

// Drops libjpeg's warnings and trace messages, so recoverable damage in the data does not stop the
// decoding.
void JPEGWarning(j_common_ptr, int)
{
}

struct RGBImage
{
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> pixels;
};

// Only trivially destructible locals live between setjmp and the jumps; the
// image is the caller's.
bool DecodeJPEG(const std::string& bytes, RGBImage& image, jpeg_decompress_struct& decompressor, JPEGErrors& errors,
                std::string& error)
{
    decompressor.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JPEGFailed;
    errors.manager.emit_message = JPEGWarning;
    if (setjmp(errors.jump))
        return error = std::string("The photo's JPEG data do not decode: ") + errors.message, false;
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decompressor, TRUE);
    // Checked once the header is read but before the pixels are allocated, which bounds the buffer
    // at 2048 * 2048 * 3 = 12,582,912 bytes.
    if (decompressor.image_width > kMaximumPhotoSide || decompressor.image_height > kMaximumPhotoSide)
        return error = "The photo is larger than the packages take.", false;
    decompressor.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decompressor);
    image.width = decompressor.output_width;
    image.height = decompressor.output_height;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    while (decompressor.output_scanline < image.height)
    {
        JSAMPROW row = &image.pixels[static_cast<size_t>(decompressor.output_scanline) * image.width * 3];
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    jpeg_finish_decompress(&decompressor);
    return true;
}

void AppendPNG(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void FlushPNG(png_structp)
{
}

bool EncodePNG(const RGBImage& image, std::string& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // png and info are set before setjmp and not changed after it, so they still hold their values
    // when an error jumps back here. The destroy call also accepts the null pointers of a failed
    // creation.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendPNG, FlushPNG);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (unsigned y = 0; y < image.height; ++y)
        png_write_row(png, &image.pixels[static_cast<size_t>(y) * image.width * 3]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WriteWhole(const std::string& bytes, const std::string& path, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failure);
    const std::string temporary = path + ".tmp";
    {
        // The block closes the stream before the rename. A folder that could not be made or a file
        // that did not open also shows up in the flush test below.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush())
        {
            std::filesystem::remove(temporary, failure);
            return error = "The photo could not be written.", false;
        }
    }
    std::filesystem::rename(temporary, path, failure);
    if (failure)
        return std::filesystem::remove(temporary, failure), error = "The photo could not be written.", false;
    return true;
}
} // namespace

bool WritePhotoAsPNG(const std::string& bytes, const std::string& path, std::string& error)
{
    if (bytes.size() >= sizeof(kPNGSignature) && std::memcmp(bytes.data(), kPNGSignature, sizeof(kPNGSignature)) == 0)
        return WriteWhole(bytes, path, error);
    const bool jpeg = bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff &&
                      static_cast<unsigned char>(bytes[1]) == 0xd8;
    if (!jpeg)
        return error = "The photo is neither a PNG nor a JPEG picture.", false;
    RGBImage image;
    // Zeroed so that jpeg_destroy_decompress can run on every outcome, even if decoding fails
    // before the decompressor is set up.
    jpeg_decompress_struct decompressor{};
    JPEGErrors errors{};
    const bool decoded = DecodeJPEG(bytes, image, decompressor, errors, error);
    jpeg_destroy_decompress(&decompressor);
    if (!decoded)
        return false;
    std::string png;
    if (!EncodePNG(image, png))
        return error = "The photo could not be written as PNG.", false;
    return WriteWhole(png, path, error);
}
} // namespace Platform
