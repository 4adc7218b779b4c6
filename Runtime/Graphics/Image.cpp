/*
 * Builds pixel views and owned blocks, sends their blits to the blitter, and reads or writes
 * rectangles of raw levels as float colours. A view carries size, row stride and format beside a
 * pointer; a null pointer marks it empty, which BlitImage tests before it calls BlitBitmap. Image
 * derives from the view, sizes its block through OwnedBlockSize and frees it under the label it
 * was allocated with. The pixel block functions bypass the views: they take a level's address and
 * width, validate the rectangle, then either pick byte positions by format or decode the DXT block
 * rows the rectangle touches.
 */
#include "Runtime/Graphics/Image.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Both the image blocks and the DXT decode buffer are allocated and freed under this label, so the
// two ends must change together.
constexpr MemoryLabel kMemImage = kMemGLibImage;
// Decoded strips of compressed reads smaller than this live on the stack.
constexpr size_t kStackDecodeLimit = 2000;

// The first test is a range over enum values, so a format numbered between its two ends becomes a
// view format and needs a valid bytes-per-pixel value.
bool IsViewFormat(int format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatRGB24Alt) || format == kTexFormatBGRA32;
}

// Bytes of an owned block, or 0 when the size or format cannot have one.
size_t OwnedBlockSize(int width, int height, int format, int& rowBytes)
{
    // Set before the checks, so a rejected size reports a stride of 0 along with the 0 result.
    rowBytes = 0;
    if (width <= 0 || height <= 0 || !IsViewFormat(format))
        return 0;
    // The product is taken in 64 bits because width times pixel size can exceed an int; a row that
    // does is refused, since strides are stored as int. Width 3 at 3 bytes per pixel and height 2
    // gives a row of 9 and a block of 18 bytes.
    const int64_t row = static_cast<int64_t>(width) * GetBytesPerPixel(format);
    if (row > INT_MAX)
        return 0;
    rowBytes = static_cast<int>(row);
    return static_cast<size_t>(row) * static_cast<size_t>(height);
}

// The block of an owned image; null when the size is invalid or memory
// cannot be had.
uint8_t* AllocateImageBlock(size_t size)
{
    // A size of 0 is how OwnedBlockSize reports an invalid request; without this test the 16 spare
    // bytes alone would be allocated and the image would not count as empty.
    if (size == 0)
        return nullptr;
    return static_cast<uint8_t*>(AllocateWithLabelAligned(size + 16, 16, kMemImage,
                                                          kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

// The caller passes its own __LINE__, so the log points at the check that failed and not at this
// helper.
void LogImageError(const std::string& message, int line)
{
    LogMessage(message.c_str(), 0, __FILE__, line, kLogModeError);
}

std::string Format(const char* format, int a, int b = 0, int c = 0)
{
    // The longest message built here, with three 11-character integers, takes 76 characters;
    // snprintf would cut a longer one instead of overrunning the buffer.
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), format, a, b, c);
    return buffer;
}

// The failure of the rectangle tests, each later one replacing the earlier;
// empty when the rectangle lies inside the level.
std::string RectangleError(int x, int y, int width, int height, int levelWidth, int levelHeight)
{
    // Only the last failing test is reported: with x = -1 and a rectangle that is also too tall,
    // the caller sees the height message. The sign of width and height is not tested, so callers
    // must rule out sizes of 0 or less beforehand.
    std::string message;
    if (x < 0)
        message = Format("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        message = Format("Texture rectangle is out of bounds (%d < 0)", y);
    // The sum is widened because x near INT_MAX plus a positive width would overflow an int and
    // could pass the test.
    if (static_cast<int64_t>(x) + width > levelWidth)
        message = Format("Texture rectangle is out of bounds (%d + %d > %d)", x, width, levelWidth);
    if (static_cast<int64_t>(y) + height > levelHeight)
        message = Format("Texture rectangle is out of bounds (%d + %d > %d)", y, height, levelHeight);
    return message;
}

// Byte positions of R, G, B and A within a pixel, -1 when absent.
struct PixelBytes
{
    int r, g, b, a;
};

// Accepts fewer formats than a view does: the 16-bit and float formats fall to the default, which
// returns false and leaves the positions unset, so callers must test the result before using them.
bool ReadableBytes(int format, PixelBytes& bytes)
{
    switch (format)
    {
    case kTexFormatARGB32:
        bytes = {1, 2, 3, 0};
        return true;
    case kTexFormatRGBA32:
        bytes = {0, 1, 2, 3};
        return true;
    case kTexFormatBGRA32:
        bytes = {2, 1, 0, 3};
        return true;
    case kTexFormatRGB24:
        bytes = {0, 1, 2, -1};
        return true;
    case kTexFormatAlpha8:
        bytes = {-1, -1, -1, 0};
        return true;
    default:
        return false;
    }
}

// BGRA32 can be read but not written, which matches the format lists in the two error messages.
bool WritableBytes(int format, PixelBytes& bytes)
{
    return format != kTexFormatBGRA32 && ReadableBytes(format, bytes);
}

float ByteToFloat(const uint8_t* pixel, int index)
{
    // An absent channel reads as 1, so Alpha8 yields white with its own alpha and RGB24 yields
    // opaque colours.
    return index < 0 ? 1.0f : pixel[index] / 255.0f;
}

uint8_t FloatToByte(float value)
{
    // Adding 0.5 turns the truncating cast into rounding: 0.5 becomes 127.5 + 0.5 = 128, and 1.0
    // becomes 255.5, which still truncates to 255.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Decodes whole block rows covering the rectangle into one buffer, then copies the wanted pixels
// out. The caller must have checked the rectangle, since neither x nor y is tested here. Colours
// are written only after every strip has decoded, so a failure leaves them untouched.
bool ReadDXTBlock(const uint8_t* levelPixels, int levelWidth, TextureFormat format, int x, int y, int width,
                  int height, ColorRGBAf* colors)
{
    // Partial blocks at the right edge count as whole ones: a level 10 pixels wide has 3 blocks
    // per row and decodes to 12 pixels.
    const int blocksPerRow = (levelWidth + 3) / 4;
    const int blockBytes = format == kTexFormatDXT1 ? 8 : 16;
    const int alignedWidth = blocksPerRow * 4;
    const int firstBlockRow = y / 4;
    // Rows y to y + height - 1 decide the span. With y = 5 and height = 6 the last row is 10, so
    // block rows 1 and 2 are decoded, 2 in all.
    const int blockRows = (y + height - 1) / 4 - firstBlockRow + 1;
    const size_t stripBytes = static_cast<size_t>(alignedWidth) * 4 * 4;
    const size_t bufferBytes = stripBytes * blockRows;

    uint8_t stackBuffer[kStackDecodeLimit];
    // One strip takes alignedWidth * 16 bytes, so a single strip stays on the stack up to a width
    // of 124 (1984 bytes), while 128 (2048 bytes) needs the heap.
    uint8_t* buffer = bufferBytes < kStackDecodeLimit
                          ? stackBuffer
                          : static_cast<uint8_t*>(AllocateWithLabelAligned(
                                bufferBytes, 16, kMemImage, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (!buffer)
        return false;
    // Both exits after this point must call this; comparing with the stack buffer tells whether
    // there is a heap block to free.
    auto release = [&] {
        if (buffer != stackBuffer)
            FreeWithLabel(buffer, kMemImage);
    };
    for (int strip = 0; strip < blockRows; ++strip)
    {
        const uint8_t* blocks =
            levelPixels + static_cast<size_t>(firstBlockRow + strip) * blocksPerRow * blockBytes;
        if (!DecompressNativeTextureFormat(format, alignedWidth, 4, blocks,
                                           static_cast<size_t>(blocksPerRow) * blockBytes, alignedWidth, 4,
                                           buffer + stripBytes * strip))
        {
            release();
            return false;
        }
    }
    for (int row = 0; row < height; ++row)
    {
        // The buffer starts at the first decoded block row, not at the level's row 0, so y is made
        // relative to it: y = 5 with first block row 1 starts at buffer row 1. The stride is the
        // block-aligned width.
        const uint8_t* pixel =
            buffer + (static_cast<size_t>(y + row - firstBlockRow * 4) * alignedWidth + x) * 4;
        for (int column = 0; column < width; ++column, pixel += 4)
            *colors++ = ColorRGBAf(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f);
    }
    release();
    return true;
}
} // namespace

// The masks apply to a pixel value assembled with its lowest-addressed byte in the low bits.
// ARGB32 stores alpha first, so its alpha mask is 0x000000FF and red, in byte 1, is 0x0000FF00. A
// format added here also has to pass IsViewFormat before a view will hold its pixels.
BlitterPixelFormat GetBlitterPixelFormat(int format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return {8, 0, 0, 0, 0xFF, false};
    case kTexFormatARGB16:
        return {16, 0x0F00, 0x00F0, 0x000F, 0xF000, false};
    case kTexFormatRGB24:
    case kTexFormatRGB24Alt:
        return {24, 0x0000FF, 0x00FF00, 0xFF0000, 0, false};
    case kTexFormatRGBA32:
        return {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, false};
    case kTexFormatARGB32:
        return {32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, false};
    case kTexFormatARGB128F:
        return {128, 0, 0, 0, 0, true};
    case kTexFormatRGB16:
        return {16, 0xF800, 0x07E0, 0x001F, 0, false};
    case kTexFormatBGRA32:
        return {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, false};
    default:
        return {};
    }
}

// Views and images -----------------------------------------------------------

ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    // Size, stride and format are kept even when the pixels are refused, so IsEmpty and not the
    // width tells whether a view can be used.
    if (pixels && width > 0 && height > 0 && IsViewFormat(format))
        m_Image = static_cast<uint8_t*>(pixels);
}

BlitterBitmap ImageReference::AsBitmap() const
{
    return {m_Width, m_Height, m_RowBytes, GetBlitterPixelFormat(m_Format), m_Image};
}

void ImageReference::BlitImage(const ImageReference& source, BlitMode mode)
{
    if (IsEmpty() || source.IsEmpty())
        return;
    // The mode is cast by number, so BlitMode and BlitterMode must give the same values to the
    // same modes.
    BlitBitmap(AsBitmap(), source.AsBitmap(), static_cast<BlitterMode>(mode));
}

// The result points into this view's pixels and keeps its stride, so it owns nothing and must not
// outlive them.
ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    if (IsEmpty())
        return ImageReference(0, 0, 0, m_Format, nullptr);
    // The origin is clamped before the size is cut, so a negative x moves the rectangle instead of
    // shortening it: x = -5, width 20 on a 100-wide view gives 0 to 20. At x = 90 the same width
    // is cut to 10.
    x = std::clamp(x, 0, m_Width);
    y = std::clamp(y, 0, m_Height);
    const int clippedWidth = static_cast<int>(std::max<int64_t>(std::min<int64_t>(int64_t(x) + width, m_Width) - x, 0));
    const int clippedHeight =
        static_cast<int>(std::max<int64_t>(std::min<int64_t>(int64_t(y) + height, m_Height) - y, 0));
    uint8_t* pixels = m_Image + static_cast<ptrdiff_t>(x) * GetBytesPerPixel(m_Format) +
                      static_cast<ptrdiff_t>(y) * m_RowBytes;
    // If clamping leaves a width or height of 0, the constructor drops the pointer and the result
    // is empty.
    return ImageReference(clippedWidth, clippedHeight, m_RowBytes, m_Format, pixels);
}

Image::Image(int width, int height, TextureFormat format)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = GetRowBytesFromWidthAndFormat(width, format);
    int rowBytes = 0;
    // A refused size or failed allocation leaves a null pointer while the requested size and
    // format stay set, so callers have to test IsEmpty.
    m_Image = AllocateImageBlock(OwnedBlockSize(width, height, format, rowBytes));
}

Image::~Image()
{
    FreeWithLabel(m_Image, kMemImage);
}

// The source may be this image itself, as ReformatIfNeeded passes it: the blit finishes before the
// old block is freed and before size and format change. If no new block can be had, the blit does
// nothing, the old pixels are still freed, and the image ends up empty with the new size and
// format.
void Image::ReformatImage(const ImageReference& source, int width, int height, TextureFormat format, BlitMode mode)
{
    int rowBytes = 0;
    uint8_t* block = AllocateImageBlock(OwnedBlockSize(width, height, format, rowBytes));
    ImageReference(width, height, rowBytes, format, block).BlitImage(source, mode);
    FreeWithLabel(m_Image, kMemImage);
    m_Image = block;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = rowBytes;
}

void Image::ReformatIfNeeded(int width, int height, TextureFormat format, BlitMode mode)
{
    if (width != m_Width || height != m_Height || format != m_Format)
        ReformatImage(*this, width, height, format, mode);
}

// Padding, mip maps and padded compressed copies ------------------------------

void PadImageEdges(ImageReference& image, int filledWidth, int filledHeight)
{
    const int bytes = GetBytesPerPixel(image.GetFormat());
    if (image.IsEmpty() || filledWidth <= 0 || filledHeight <= 0)
        return;
    const int width = image.GetWidth();
    // Clamping to the image keeps the last filled column and row inside it, as both are read as
    // the source of the padding.
    filledWidth = std::min(filledWidth, width);
    filledHeight = std::min(filledHeight, image.GetHeight());
    for (int y = 0; y < filledHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        const uint8_t* last = row + (filledWidth - 1) * bytes;
        for (int x = filledWidth; x < width; ++x)
            std::memcpy(row + x * bytes, last, bytes);
    }
    // Columns are padded first, so this row is already complete to the right and copying it whole
    // also fills the upper right corner. Bytes of the stride beyond the pixels are not touched.
    const uint8_t* lastRow = image.GetRowPtr(filledHeight - 1);
    for (int y = filledHeight; y < image.GetHeight(); ++y)
        std::memcpy(image.GetRowPtr(y), lastRow, static_cast<size_t>(width) * bytes);
}

// Works in place: the buffer at levelZero must already have room for the whole chain, and rows are
// packed without padding. Each level is the source of the next, so they must be built in order.
void CreateMipMap(uint8_t* levelZero, int width, int height, int depth, int bytesPerPixel, TextureFormat format)
{
    uint8_t* current = levelZero;
    const int levels = CalculateMipMapCount(width, height, depth);
    for (int level = 1; level < levels; ++level)
    {
        const int nextWidth = std::max(width / 2, 1);
        const int nextHeight = std::max(height / 2, 1);
        // The next level begins right after the current one. For 8 x 4 at 4 bytes and depth 1,
        // level 1 (4 x 2) starts at byte 128, level 2 (2 x 1) at 160 and level 3 (1 x 1) at 168.
        uint8_t* next = current + static_cast<size_t>(depth) * width * height * bytesPerPixel;
        const ImageReference source(width, height, width * bytesPerPixel, format, current);
        ImageReference(nextWidth, nextHeight, nextWidth * bytesPerPixel, format, next)
            .BlitImage(source, ImageReference::kBlitBilinearScale);
        // Pointer and sizes must advance together, since the next offset is computed from both.
        current = next;
        width = nextWidth;
        height = nextHeight;
    }
}

void CopyCompressedImagePadded(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                               uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroFill)
{
    int blockWidth = 4, blockHeight = 4;
    // Formats outside the aligned range are taken as 4 x 4 blocks of 8 or 16 bytes, with 16 the
    // default, so an 8-byte format has to be listed here.
    int blockBytes = format == kTexFormatDXT1 || format == kTexFormatETC1RGB || format == kTexFormatATCRGB ? 8 : 16;
    if (format >= kTexFormatFirstAlignedBlock && format <= kTexFormatLastAlignedBlock)
    {
        // One alignment unit is one block, with the bytes its bits per pixel
        // give, as in the format's image size.
        const AlignedBlockLayout layout = GetAlignedBlockLayout(format);
        blockWidth = layout.widthAlign;
        blockHeight = layout.heightAlign;
        // A unit of 8 x 4 pixels at 4 bits per pixel, for example, gives 8 * 4 * 4 / 8 = 16 bytes.
        blockBytes = blockWidth * blockHeight * layout.bitsPerPixel / 8;
    }
    // Rounds up to whole blocks and turns negative sizes into 0: 10 pixels in blocks of 4 count as
    // 3.
    const auto blockCount = [](int pixels, int block) { return std::max((pixels + block - 1) / block, 0); };
    const int sourceRowBlocks = blockCount(sourceWidth, blockWidth);
    const int sourceRows = blockCount(sourceHeight, blockHeight);
    const int destinationRowBlocks = blockCount(destinationWidth, blockWidth);
    const int destinationRows = blockCount(destinationHeight, blockHeight);
    const size_t sourceRowBytes = static_cast<size_t>(sourceRowBlocks) * blockBytes;
    const size_t destinationRowBytes = static_cast<size_t>(destinationRowBlocks) * blockBytes;
    // The smaller row wins, so a destination narrower than the source crops it. For 8-byte blocks,
    // a 10-pixel source copies 24 bytes into the 32-byte row of a 16-pixel destination, leaving 8
    // to zero.
    const size_t copyBytes = std::min(sourceRowBytes, destinationRowBytes);

    for (int row = 0; row < destinationRows; ++row)
    {
        uint8_t* out = destination + destinationRowBytes * row;
        if (row < sourceRows)
        {
            std::memcpy(out, source + sourceRowBytes * row, copyBytes);
            if (zeroFill)
                std::memset(out + copyBytes, 0, destinationRowBytes - copyBytes);
        }
        else if (zeroFill)
        {
            std::memset(out, 0, destinationRowBytes);
        }
    }
}

// Float pixel blocks -----------------------------------------------------------

// Four-byte pixels with every channel present, channel positions fixed at
// compile time: the common case of scripts reading whole textures.
template <int R, int G, int B, int A>
void ReadFourByteBlock(const uint8_t* levelPixels, int levelWidth, int x, int y, int blockWidth, int blockHeight,
                       ColorRGBAf* colors)
{
    for (int row = 0; row < blockHeight; ++row)
    {
        // Rows are levelWidth pixels apart with no padding; the cast to size_t keeps the offset of
        // a large level from overflowing an int.
        const uint8_t* pixel = levelPixels + (static_cast<size_t>(y + row) * levelWidth + x) * 4;
        for (int column = 0; column < blockWidth; ++column, pixel += 4)
            *colors++ = ColorRGBAf(pixel[R] / 255.0f, pixel[G] / 255.0f, pixel[B] / 255.0f, pixel[A] / 255.0f);
    }
}

bool CheckImagePixelBlock(int levelWidth, int levelHeight, int x, int y, int blockWidth, int blockHeight)
{
    // This has to precede the rectangle test, which would accept a negative size: x = 5 with width
    // -3 ends at 2, inside the level.
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        LogImageError("Width and height must be positive", __LINE__);
        return false;
    }
    const std::string rectangleError = RectangleError(x, y, blockWidth, blockHeight, levelWidth, levelHeight);
    if (!rectangleError.empty())
    {
        LogImageError(rectangleError, __LINE__);
        return false;
    }
    return true;
}

// The colour buffer has no length parameter, so the caller must provide blockWidth * blockHeight
// entries. DXT formats branch off before the byte positions are looked up, because ReadableBytes
// would reject them.
bool GetImagePixelBlock(const uint8_t* levelPixels, int levelWidth, int levelHeight, TextureFormat format, int x,
                        int y, int blockWidth, int blockHeight, ColorRGBAf* colors)
{
    if (!CheckImagePixelBlock(levelWidth, levelHeight, x, y, blockWidth, blockHeight))
        return false;
    if (format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5)
        return ReadDXTBlock(levelPixels, levelWidth, format, x, y, blockWidth, blockHeight, colors);

    PixelBytes bytes;
    if (!ReadableBytes(format, bytes))
    {
        LogImageError("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT",
                      __LINE__);
        return false;
    }
    const int bytesPerPixel = GetBytesPerPixel(format);
    if (bytesPerPixel == 4)
    {
        // Each 4-byte format that ReadableBytes accepts matches one of these three layouts; RGB24
        // and Alpha8 take the general loop below. The reader returns void, so the comma expression
        // supplies the true result.
        const auto layout = std::make_tuple(bytes.r, bytes.g, bytes.b, bytes.a);
        if (layout == std::make_tuple(0, 1, 2, 3))
            return ReadFourByteBlock<0, 1, 2, 3>(levelPixels, levelWidth, x, y, blockWidth, blockHeight, colors), true;
        if (layout == std::make_tuple(1, 2, 3, 0))
            return ReadFourByteBlock<1, 2, 3, 0>(levelPixels, levelWidth, x, y, blockWidth, blockHeight, colors), true;
        if (layout == std::make_tuple(2, 1, 0, 3))
            return ReadFourByteBlock<2, 1, 0, 3>(levelPixels, levelWidth, x, y, blockWidth, blockHeight, colors), true;
    }
    for (int row = 0; row < blockHeight; ++row)
    {
        const uint8_t* pixel = levelPixels + (static_cast<size_t>(y + row) * levelWidth + x) * bytesPerPixel;
        for (int column = 0; column < blockWidth; ++column, pixel += bytesPerPixel)
        {
            *colors++ = ColorRGBAf(ByteToFloat(pixel, bytes.r), ByteToFloat(pixel, bytes.g),
                                   ByteToFloat(pixel, bytes.b), bytes.a < 0 ? 1.0f : pixel[bytes.a] / 255.0f);
        }
    }
    return true;
}

// All checks run before the first write, so a rejected call leaves the level unchanged. The
// colours are consumed in sequence, and entries beyond width * height are ignored.
void SetImagePixelBlock(uint8_t* levelPixels, int levelWidth, int levelHeight, TextureFormat format, int x, int y,
                        int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors)
{
    const char* unsupported = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
    if (IsCompressedTextureFormat(format))
    {
        LogImageError(unsupported, __LINE__);
        return;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        LogImageError("Width and height must be positive", __LINE__);
        return;
    }
    // In 32 bits a 65536 x 65536 block would wrap to 0 and pass the array size test.
    const int64_t pixelCount = static_cast<int64_t>(blockWidth) * blockHeight;
    if (pixelCount > INT_MAX || colorCount < pixelCount)
    {
        LogImageError("Array size must be at least width*height", __LINE__);
        return;
    }
    if (!RectangleError(x, y, blockWidth, blockHeight, levelWidth, levelHeight).empty())
    {
        LogImageError("Texture rectangle is out of bounds", __LINE__);
        return;
    }
    PixelBytes bytes;
    if (!WritableBytes(format, bytes))
    {
        LogImageError(unsupported, __LINE__);
        return;
    }
    const int bytesPerPixel = GetBytesPerPixel(format);
    for (int row = 0; row < blockHeight; ++row)
    {
        uint8_t* pixel = levelPixels + (static_cast<size_t>(y + row) * levelWidth + x) * bytesPerPixel;
        for (int column = 0; column < blockWidth; ++column, pixel += bytesPerPixel, ++colors)
        {
            const float channels[4] = {colors->r, colors->g, colors->b, colors->a};
            const int positions[4] = {bytes.r, bytes.g, bytes.b, bytes.a};
            for (int c = 0; c < 4; ++c)
            {
                // Channels the format lacks are skipped, so writing to Alpha8 stores the alpha and
                // drops the colour.
                if (positions[c] >= 0)
                    pixel[positions[c]] = FloatToByte(channels[c]);
            }
        }
    }
}
