#pragma once
// Pixel views and owned images, the pixels handed between textures,
// decoders, the screenshot writer and the device; conversion between
// formats through the blitter, mip-chain generation, edge padding, padded
// copies of compressed levels, and float colour access to pixel blocks.
//
// Rows run from the bottom of the picture upwards. Everything here is plain
// data processing on the calling thread. Views of compressed or unknown
// formats, without pixels or with a size of 0 or less are empty: blits with
// them do nothing.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/ImageBlitter.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "math/Color.h"

// The blitter's descriptor of a texture format: the table's masks for the
// integer formats, alpha only for Alpha8, a float descriptor for ARGB128F,
// all zero for formats without a layout.
BlitterPixelFormat GetBlitterPixelFormat(int format);

class ImageReference
{
public:
    enum BlitMode
    {
        kBlitCopy = 0,
        kBlitClosest = 1,
        kBlitBilinearScale = 2,
    };

    ImageReference() = default;
    // Keeps the pixels only when they are non-null, both sides are above 0
    // and the format is 1 to 8 or 37.
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels);

    TextureFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int row) const { return m_Image + static_cast<std::ptrdiff_t>(row) * m_RowBytes; }
    bool IsEmpty() const { return m_Image == nullptr; }

    // Converts the source's pixels into this view's format and size.
    void BlitImage(const ImageReference& source, BlitMode mode = kBlitCopy);
    // A view of a sub-rectangle, clamped to this view; empty (0 x 0) when
    // this view has no pixels.
    ImageReference ClipImage(int x, int y, int width, int height) const;

    BlitterBitmap AsBitmap() const;

protected:
    TextureFormat m_Format = kTexFormatRGBA32;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};

// Owns its pixels: width x height x bytes per pixel, 16 spare bytes after
// them, 16-byte aligned. An invalid size or format owns nothing.
class Image : public ImageReference
{
public:
    Image() = default;
    Image(int width, int height, TextureFormat format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Blits the source into a new block of that size and format, then
    // frees the old block and takes the new one over.
    void ReformatImage(const ImageReference& source, int width, int height, TextureFormat format,
                       BlitMode mode = kBlitCopy);
    // ReformatImage from itself, only when size or format differ.
    void ReformatIfNeeded(int width, int height, TextureFormat format, BlitMode mode = kBlitCopy);
};

// The pixels outside the filled lower-left rectangle repeat its edges: to
// the right of each filled row its last pixel, above the filled rows the
// last filled row (and its last pixel beyond it).
void PadImageEdges(ImageReference& image, int filledWidth, int filledHeight);

// Fills the levels after level 0 of a chain stored back to back, each
// filtered down from the one before.
void CreateMipMap(uint8_t* levelZero, int width, int height, int depth, int bytesPerPixel, TextureFormat format);

// Copies a compressed level into a larger block grid: each source block row
// to the start of its destination block row. With zero fill the rest of
// every destination block row and the rows below the source's are zeroed.
void CopyCompressedImagePadded(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                               uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroFill);

// The block checks of GetImagePixelBlock alone, for callers that size a
// buffer by the block before reading: false, logged, for a block that is not
// positive or does not lie inside the level.
bool CheckImagePixelBlock(int levelWidth, int levelHeight, int x, int y, int blockWidth, int blockHeight);

// Float colours of a rectangle of a level (width x height pixels, tightly
// packed), row by row from row y up, left to right. Errors are logged and
// answer false (get) or write nothing (set); colours are clamped to 0..1.
bool GetImagePixelBlock(const uint8_t* levelPixels, int levelWidth, int levelHeight, TextureFormat format, int x,
                        int y, int blockWidth, int blockHeight, ColorRGBAf* colors);
void SetImagePixelBlock(uint8_t* levelPixels, int levelWidth, int levelHeight, TextureFormat format, int x, int y,
                        int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors);
