/*
 * Turns JPEG or PNG bytes in memory into texture pixels, and images into PNG bytes, through
 * libjpeg and libpng. Each public decoder owns the library structs and the refusal text and calls
 * an inner function that holds the setjmp. A library error jumps back there, the inner function
 * returns false, and the outer one frees the structs and logs a refusal if there is one.
 * LoadMemoryBufferIntoTexture tries JPEG, then PNG, then the placeholder, and uploads the result.
 * Files store rows from the top and textures from the bottom, so decoding and encoding both flip
 * them.
 */
#include "Runtime/Graphics/ImageDecoding.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jerror.h>
#include <png.h>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageLimits.h"
#include "Runtime/Graphics/JPEGMemorySource.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// A progressive JPEG is read scan by scan over the whole picture: a file of
// a few kilobytes can repeat a scan thousands of times. Real encoders write
// at most a few dozen; the pictures near the pixel budget may have fewer.
constexpr int kMostJPEGScans = 100;
constexpr int kFewestJPEGScansAllowed = 16;
// Holds scans times pixels to about 32 budgets. With the default budget of 8388608 pixels, a 4096
// x 2048 picture may have 32 scans; a 1000 x 1000 one would get 268 and is cut to 100.
constexpr uint64_t kJPEGScanPixelsPerBudgetPixel = 32;
// Bytes libjpeg may allocate for its own buffers, per pixel of the budget.
constexpr uint64_t kJPEGMemoryPerBudgetPixel = 8;

constexpr uint8_t W[3] = {255, 255, 255};
constexpr uint8_t R[3] = {255, 0, 0};

// Rows bottom first: a red question mark on white, seen with row 7 on top.
const uint8_t* const kPlaceholderRows[8][8] = {
    {W, W, W, R, R, W, W, W}, {W, W, W, R, R, W, W, W}, {W, W, W, W, W, W, W, W}, {W, W, W, R, R, W, W, W},
    {W, W, W, W, R, R, W, W}, {W, R, R, W, W, R, R, W}, {W, R, R, W, W, R, R, W}, {W, W, R, R, R, R, W, W},
};

// Flattens the table of colour pointers into tightly packed RGB24, 24 bytes a row: row 1, column 3
// starts at byte (8 + 3) * 3 = 33.
struct PlaceholderBytes
{
    uint8_t bytes[192];
    PlaceholderBytes()
    {
        for (int row = 0; row < 8; ++row)
        {
            for (int column = 0; column < 8; ++column)
                std::memcpy(bytes + (row * 8 + column) * 3, kPlaceholderRows[row][column], 3);
        }
    }
};

// JPEG ---------------------------------------------------------------------------------------

struct JPEGErrorManager
{
    // Must stay the first member: the callbacks get a pointer to it and cast that back to the
    // whole struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
    // Why the engine refused the picture; empty when the library failed.
    char refusal[200];
};

struct JPEGProgress
{
    // First for the same reason: WatchJPEGScans casts info->progress back to JPEGProgress.
    jpeg_progress_mgr manager;
    int mostScans;
};

void Refuse(JPEGErrorManager& errors, const std::string& reason)
{
    // Longer reasons are cut to 199 characters. A plain array needs no destructor, so the text
    // survives a longjmp.
    std::snprintf(errors.refusal, sizeof(errors.refusal), "%s", reason.c_str());
}

// Called for every row of every scan while the scans are read.
void WatchJPEGScans(j_common_ptr info)
{
    auto* decompressor = reinterpret_cast<j_decompress_ptr>(info);
    const auto* progress = reinterpret_cast<const JPEGProgress*>(info->progress);
    // The scan number is read only once the struct is known to be a decompressor. With a limit of
    // 32, scan 32 still passes and scan 33 stops the decoding.
    if (!info->is_decompressor || decompressor->input_scan_number <= progress->mostScans)
        return;
    auto* errors = reinterpret_cast<JPEGErrorManager*>(info->err);
    Refuse(*errors, "it has more than " + std::to_string(progress->mostScans) + " scans, the most a " +
                        std::to_string(decompressor->image_width) + " x " +
                        std::to_string(decompressor->image_height) + " JPEG may have");
    // The temporary strings of the statement above are already destroyed here; a jump would skip
    // their destructors.
    longjmp(errors->jump, 1);
}

// libjpeg requires that this handler does not return, and its default one ends the process. The
// message is logged first; refusal stays empty, so a library failure gives a warning and no error.
void JPEGErrorExit(j_common_ptr info)
{
    info->err->output_message(info);
    longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->jump, 1);
}

// The library's messages go to the engine log as warnings.
void JPEGOutputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    WarningString(text);
}

// Only trivially destructible locals are alive across the library's calls,
// which may jump back to the setjmp.
bool DecodeJPEG(Texture2D& texture, const JOCTET* data, size_t size, jpeg_decompress_struct& decompressor,
                JPEGErrorManager& errors, JPEGProgress& progress)
{
    // jpeg_std_error fills in the default handlers, so the two overrides must follow it. The
    // pointer is set before jpeg_create_decompress, which clears the other fields but needs err to
    // report its own failures.
    decompressor.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JPEGErrorExit;
    errors.manager.output_message = JPEGOutputMessage;
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&decompressor);
    const uint64_t budget = GetImageLimitSettings().pixelBudget;
    // The default budget gives 64 MB. The cap at LONG_MAX matters where long has 32 bits and a
    // larger budget would not fit.
    decompressor.mem->max_memory_to_use = static_cast<long>(
        std::min<uint64_t>(budget * kJPEGMemoryPerBudgetPixel, static_cast<uint64_t>(LONG_MAX)));
    SetJPEGMemorySource(&decompressor, data, size);
    jpeg_read_header(&decompressor, TRUE);
    {
        // The string lives in its own block so that it is gone before the next library call that
        // could jump past its destructor.
        const std::string tooLarge =
            CheckImageSize(decompressor.image_width, decompressor.image_height, texture.HasMipMap());
        if (!tooLarge.empty())
        {
            Refuse(errors, tooLarge);
            return false;
        }
    }
    // At least 1, as it is the divisor of the scan limit below.
    const uint64_t pixels = std::max<uint64_t>(uint64_t(decompressor.image_width) * decompressor.image_height, 1);
    progress.manager.progress_monitor = WatchJPEGScans;
    progress.mostScans = static_cast<int>(std::clamp<uint64_t>(budget * kJPEGScanPixelsPerBudgetPixel / pixels,
                                                               kFewestJPEGScansAllowed, kMostJPEGScans));
    // Attached after the header, which gives the size the limit depends on, and before
    // jpeg_start_decompress, which reads through all the scans of a progressive file.
    decompressor.progress = &progress.manager;
    decompressor.out_color_space = decompressor.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&decompressor);
    const int components = decompressor.output_components;
    if (components != 3 && components != 1)
        return false;
    const JDIMENSION width = decompressor.output_width;
    const JDIMENSION height = decompressor.output_height;
    const size_t rowLength = static_cast<size_t>(width) * components;
    // The line buffer belongs to the decompressor's image pool, so no path out of this function
    // has to free it.
    JSAMPARRAY line = decompressor.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&decompressor), JPOOL_IMAGE,
                                                     static_cast<JDIMENSION>(rowLength), 1);
    // A texture that already has the right size and format keeps its block and is overwritten in
    // place.
    if (texture.GetWidth() != static_cast<int>(width) || texture.GetHeight() != static_cast<int>(height) ||
        texture.GetTextureFormat() != kTexFormatRGB24)
    {
        // A refused allocation must not leave the rows to the old, smaller block.
        if (!texture.AllocateImage(static_cast<int>(width), static_cast<int>(height), kTexFormatRGB24,
                                   texture.HasMipMap() ? Texture2D::kMipMapFlag : 0, 1))
            return false;
    }
    ImageReference destination;
    if (!texture.GetWriteImageReference(&destination, 0, 0))
        return false;
    while (decompressor.output_scanline < height)
    {
        const JDIMENSION lineIndex = decompressor.output_scanline;
        jpeg_read_scanlines(&decompressor, line, 1);
        uint8_t* row = destination.GetRowPtr(static_cast<int>(height - 1 - lineIndex));
        if (components == 3)
        {
            std::memcpy(row, line[0], rowLength);
            continue;
        }
        // Grey samples are repeated into all three channels, as the texture is RGB24 either way.
        for (JDIMENSION x = 0; x < width; ++x)
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = line[0][x];
    }
    jpeg_finish_decompress(&decompressor);
    return true;
}

// PNG ----------------------------------------------------------------------------------------

struct PNGReader
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

// libpng expects exactly count bytes or an error. position never passes size, so the subtraction
// cannot wrap; on a short read png_error jumps to DecodePNG's setjmp and does not return.
void ReadPNGBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<PNGReader*>(png_get_io_ptr(png));
    const size_t available = reader->size - reader->position;
    const size_t taken = count < available ? count : available;
    std::memcpy(out, reader->data + reader->position, taken);
    reader->position += taken;
    if (taken < count)
        png_error(png, "read past the end of the data");
}

// Keeps libpng from printing its warnings to stderr, its default.
void IgnorePNGWarning(png_structp, png_const_charp) {}

// Only trivially destructible locals are alive across the library's calls,
// which may jump back to the setjmp; the row table is freed by the caller.
bool DecodePNG(Texture2D& texture, png_structp png, png_infop info, PNGReader& reader, png_bytep*& rows,
               char* refusal, size_t refusalSize)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &reader, ReadPNGBytes);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlaceType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlaceType, nullptr, nullptr);
    {
        const std::string tooLarge = CheckImageSize(width, height, texture.HasMipMap());
        if (!tooLarge.empty())
        {
            std::snprintf(refusal, refusalSize, "%s", tooLarge.c_str());
            return false;
        }
    }
    // These transforms bring every colour type and depth to four bytes per pixel, alpha first, as
    // ARGB32 needs. Without a gAMA chunk, a 2-bit grey pixel of value 2 expands to 170 and comes
    // out as 255, 170, 170, 170.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_swap_alpha(png);
    // Adds an opaque alpha byte in front of pixels that have no alpha; those with a real or tRNS
    // alpha are left to the swap above.
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    // Samples are corrected for a screen gamma of 2.0 when the file states its own; a file gamma
    // of 0.5 multiplies to 1 and changes nothing. Otherwise they stay as stored.
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    png_set_interlace_handling(png);
    // Must come after the last transform is requested, because it fixes the row layout that
    // png_read_image writes.
    png_read_update_info(png, info);

    if (texture.GetWidth() != static_cast<int>(width) || texture.GetHeight() != static_cast<int>(height) ||
        texture.GetTextureFormat() != kTexFormatARGB32)
    {
        if (!texture.AllocateImage(static_cast<int>(width), static_cast<int>(height), kTexFormatARGB32,
                                   texture.HasMipMap() ? Texture2D::kMipMapFlag : 0, 1))
            return false;
    }
    ImageReference destination;
    if (!texture.GetWriteImageReference(&destination, 0, 0))
        return false;
    // Stored through the reference before any row is read, so the caller has the pointer even if
    // the read jumps. An interlaced file passes over the picture several times, hence a table of
    // all rows, which point straight into the texture.
    rows = static_cast<png_bytep*>(std::calloc(height, sizeof(png_bytep)));
    if (!rows)
        return false;
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = destination.GetRowPtr(static_cast<int>(height - 1 - i));
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its pixel data still counts as failed.
    png_read_end(png, nullptr);
    return true;
}

// PNG encoding ---------------------------------------------------------------------------------

void AppendPNGBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // Appends, so bytes already in the vector stay in front of the PNG.
    out->insert(out->end(), data, data + length);
}

// A null flush function would make libpng use its default, which treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

bool EncodePNG(png_structp png, png_infop info, const ImageReference& pixels, int colorType,
               std::vector<uint8_t>& buffer)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &buffer, AppendPNGBytes, FlushNothing);
    // Level 1 is zlib's fastest, at the price of larger output.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.GetWidth()), static_cast<png_uint_32>(pixels.GetHeight()),
                 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = pixels.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, pixels.GetRowPtr(row));
    png_write_end(png, info);
    return true;
}
} // namespace

const uint8_t* GetPlaceholderImageBytes()
{
    // Built on the first call; C++ makes that initialisation happen once even with several
    // threads.
    static const PlaceholderBytes placeholder;
    return placeholder.bytes;
}

bool DecodeJPEGIntoTexture(Texture2D& texture, const void* data, size_t size)
{
    if (!data || size == 0)
        return false;
    // Zeroed so that jpeg_destroy_decompress finds a null memory manager and does nothing if
    // creation itself fails.
    jpeg_decompress_struct decompressor {};
    JPEGErrorManager errors {};
    JPEGProgress progress {};
    const bool decoded = DecodeJPEG(texture, static_cast<const JOCTET*>(data), size, decompressor, errors, progress);
    jpeg_destroy_decompress(&decompressor);
    if (errors.refusal[0])
        ErrorString(std::string("The JPEG image was refused: ") + errors.refusal);
    // On false the texture may already have its new size and some of its rows.
    return decoded;
}

bool DecodePNGIntoTexture(Texture2D& texture, const void* data, size_t size)
{
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return false;
    // libpng here is 1.6: its own version string is the one it accepts.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePNGWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // Starts at 0 although the signature was just checked, because png_read_info reads those eight
    // bytes itself.
    PNGReader reader {static_cast<const uint8_t*>(data), size, 0};
    png_bytep* rows = nullptr;
    char refusal[200] = {};
    const bool decoded = info && DecodePNG(texture, png, info, reader, rows, refusal, sizeof(refusal));
    std::free(rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (refusal[0])
        ErrorString(std::string("The PNG image was refused: ") + refusal);
    return decoded;
}

bool LoadMemoryBufferIntoTexture(Texture2D& texture, const void* data, size_t size, bool markNonReadable)
{
    // PNG data fails in libjpeg first, which logs a warning. A refused JPEG goes on to the PNG
    // decoder, which turns it away at the signature without a second error.
    if (!DecodeJPEGIntoTexture(texture, data, size) && !DecodePNGIntoTexture(texture, data, size))
    {
        if (texture.AllocateImage(8, 8, kTexFormatRGB24, 0, 1))
            std::memcpy(texture.GetImageData(), GetPlaceholderImageBytes(), 192);
    }
    // Both flags are set after the last write to the pixels and before the upload.
    if (markNonReadable)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.RebuildMipMapsAndUpload();
    return true;
}

bool ConvertImageToPNGBuffer(const ImageReference& image, std::vector<uint8_t>& buffer)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const bool rgb = image.GetFormat() == kTexFormatRGB24 || image.GetFormat() == kTexFormatRGB16;
    const TextureFormat encodedFormat = rgb ? kTexFormatRGB24 : kTexFormatRGBA32;
    // Only a first guess at a quarter of the raw size; the vector still grows if the PNG is
    // larger. The cast keeps the product out of int range limits.
    buffer.reserve(4096 + static_cast<size_t>(GetRowBytesFromWidthAndFormat(image.GetWidth(), encodedFormat)) *
                              image.GetHeight() / 4);
    // Rows already in the encoded layout go to libpng as they are; others
    // are converted into a copy first.
    const bool asIs = image.GetFormat() == encodedFormat &&
                      image.GetRowBytes() == GetRowBytesFromWidthAndFormat(image.GetWidth(), encodedFormat);
    Image converted;
    if (!asIs)
        converted.ReformatImage(image, image.GetWidth(), image.GetHeight(), encodedFormat);
    const ImageReference& pixels = asIs ? image : converted;
    // An empty image, or a conversion that left nothing, skips libpng and returns false.
    const bool encoded = !pixels.IsEmpty() &&
                         EncodePNG(png, info, pixels, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, buffer);
    png_destroy_write_struct(&png, &info);
    return encoded && !buffer.empty();
}

bool ConvertImageToPNGString(const ImageReference& image, std::string& result)
{
    std::vector<uint8_t> buffer;
    if (!ConvertImageToPNGBuffer(image, buffer))
        return false;
    // The string holds binary data with zero bytes, so its length must come from size(). On
    // failure result is left untouched.
    result.assign(buffer.begin(), buffer.end());
    return true;
}
