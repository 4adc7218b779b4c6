#pragma once
// JPEG and PNG files made in code for the decoder tests, the fuzz seeds and
// the benchmarks: libjpeg and libpng write them, rows given top row first
// as files store them.

#include <cstdint>
#include <cstring>
#include <vector>

#include <zlib.h>

#include <jpeglib.h>
#include <png.h>

inline std::vector<uint8_t> MakeJPEG(int width, int height, int components, const std::vector<uint8_t>& pixels,
                                     int quality = 100, bool progressive = false)
{
    jpeg_compress_struct compressor {};
    jpeg_error_mgr errors {};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = components;
    compressor.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[compressor.next_scanline * width * components]);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    std::vector<uint8_t> file(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    free(buffer);
    return file;
}

struct PNGOptions
{
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency;
};

inline void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// rowBytes bytes per row, as the colour type and bit depth pack them.
inline std::vector<uint8_t> MakePNG(int width, int height, const PNGOptions& options,
                                    const std::vector<uint8_t>& pixels, int rowBytes)
{
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, AppendToVector, nullptr);
    png_set_IHDR(png, info, width, height, options.bitDepth, options.colorType,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!options.palette.empty())
        png_set_PLTE(png, info, options.palette.data(), static_cast<int>(options.palette.size()));
    if (!options.transparency.empty())
        png_set_tRNS(png, info, options.transparency.data(), static_cast<int>(options.transparency.size()), nullptr);
    png_write_info(png, info);
    // 16-bit samples are big-endian in the rows given.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
    {
        for (int y = 0; y < height; ++y)
            png_write_row(png, &pixels[y * rowBytes]);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

// Files that declare far more than they hold, as a hostile server sends
// them: a few hundred bytes whose headers claim a huge picture.

// A PNG whose header declares the size, colour type and bit depth, its
// checksum mended; the data after it is a 1 x 1 RGB picture's.
inline std::vector<uint8_t> PNGDeclaring(uint32_t width, uint32_t height, int colorType = PNG_COLOR_TYPE_RGB,
                                         int bitDepth = 8)
{
    std::vector<uint8_t> file = MakePNG(1, 1, {}, {1, 2, 3}, 3);
    const uint8_t header[8] = {uint8_t(width >> 24),  uint8_t(width >> 16),  uint8_t(width >> 8),  uint8_t(width),
                               uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height)};
    std::memcpy(&file[16], header, 8);
    file[24] = static_cast<uint8_t>(bitDepth);
    file[25] = static_cast<uint8_t>(colorType);
    const uLong crc = crc32(0, &file[12], 17);
    const uint8_t crcBytes[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    std::memcpy(&file[29], crcBytes, 4);
    return file;
}

// A grey-blue JPEG of 16 x 16 (baseline or progressive) whose frame header
// declares the size.
inline std::vector<uint8_t> JPEGDeclaring(uint16_t width, uint16_t height, bool progressive = false)
{
    std::vector<uint8_t> file = MakeJPEG(16, 16, 3, std::vector<uint8_t>(16 * 16 * 3, 90), 75, progressive);
    for (size_t i = 0; i + 8 < file.size(); ++i)
    {
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2))
        {
            file[i + 5] = static_cast<uint8_t>(height >> 8);
            file[i + 6] = static_cast<uint8_t>(height);
            file[i + 7] = static_cast<uint8_t>(width >> 8);
            file[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return file;
}

// A progressive JPEG of the size whose first scan (its header and coded
// data) follows itself `repeats` times more: libjpeg warns of the bogus
// progression and reads every copy over the whole picture.
inline std::vector<uint8_t> JPEGWithRepeatedScan(int width, int height, int repeats)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
    std::vector<uint8_t> file = MakeJPEG(width, height, 3, pixels, 75, true);
    size_t scan = 0;
    for (size_t i = 0; i + 1 < file.size(); ++i)
    {
        if (file[i] == 0xFF && file[i + 1] == 0xDA)
        {
            scan = i;
            break;
        }
    }
    if (scan == 0)
        return file;
    // The coded data ends at the next marker other than a stuffed zero or a restart.
    size_t end = scan + 2 + ((size_t(file[scan + 2]) << 8) | file[scan + 3]);
    while (end + 1 < file.size() &&
           !(file[end] == 0xFF && file[end + 1] != 0x00 && (file[end + 1] < 0xD0 || file[end + 1] > 0xD7)))
        ++end;
    const std::vector<uint8_t> copy(file.begin() + static_cast<std::ptrdiff_t>(scan),
                                    file.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<uint8_t> result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end));
    for (int i = 0; i < repeats; ++i)
        result.insert(result.end(), copy.begin(), copy.end());
    result.insert(result.end(), file.begin() + static_cast<std::ptrdiff_t>(end), file.end());
    return result;
}
