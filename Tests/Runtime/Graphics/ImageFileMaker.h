#pragma once
// JPEG and PNG files made in code for the decoder tests, the fuzz seeds and
// the benchmarks: libjpeg and libpng write them, rows given top row first
// as files store them.

#include <cstdint>
#include <vector>

#include <jpeglib.h>
#include <png.h>

inline std::vector<uint8_t> MakeJPEG(int width, int height, int components, const std::vector<uint8_t>& pixels,
                                     int quality = 100)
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
