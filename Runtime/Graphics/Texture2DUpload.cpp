// Texture2D's hand-over to the device: power-of-two textures upload their
// own block; the others upload a scaled copy into the main texture and a
// padded copy (the picture in the lower-left corner, its edges repeated)
// into the padded one, both made for the upload and freed after it.

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// One set of images handed to the device.
struct UploadImages
{
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int format = 0;
    int imageSize = 0;
    // Set only by AllocateUploadImages. A power-of-two upload points data at the texture's own
    // m_ImageData and leaves this false, so the destructor does not free a block the texture still
    // holds.
    bool owned = false;

    ~UploadImages()
    {
        if (owned && data)
            FreeWithLabel(data, kMemTexture);
    }
};

// Fills in the layout and allocates imageCount images back to back, imageSize bytes apart. False
// when the block size overflows or comes out as 0, or when memory runs out; data is then null.
bool AllocateUploadImages(UploadImages& images, int width, int height, int format, bool mipMap, int imageCount)
{
    images.width = width;
    images.height = height;
    images.format = format;
    images.imageSize = mipMap ? CalculateMipMapsSize(width, height, format) : CalculateImageSize(width, height, format);
    const int64_t bytes = ComputeTextureBlockSize(images.imageSize, imageCount, format);
    if (bytes <= 0)
        return false;
    images.data = static_cast<uint8_t*>(AllocateWithLabelAligned(static_cast<size_t>(bytes), 32, kMemTexture,
                                                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                                                 __LINE__));
    images.owned = true;
    return images.data != nullptr;
}

// A view of one level inside the block. For 8 x 4 RGBA32, level 2 is 2 x 1 and starts 128 + 32 =
// 160 bytes into its image. Compressed formats have 0 bytes per pixel and so would get a row size
// of 0, which is why callers use this for uncompressed images only.
ImageReference LevelReference(const UploadImages& images, int image, int level)
{
    const int width = std::max(images.width >> level, 1);
    const int height = std::max(images.height >> level, 1);
    uint8_t* pixels = images.data + static_cast<size_t>(image) * images.imageSize +
                      CalculateMipMapOffset(images.width, images.height, images.format, level);
    return ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, images.format),
                          static_cast<TextureFormat>(images.format), pixels);
}

// The scaled and padded copies of a non-power-of-two texture, every GL level
// of every image; extract reads the texture's best-fitting data level.
bool PrepareScaledAndPadded(const Texture2D& texture, UploadImages& scaled, UploadImages& padded, int glWidth,
                        int glHeight, int glMipCount, const uint8_t* block, int width, int height, int format,
                        int completeImageSize, int imageCount, bool mipMap, int dataMipCount,
                        bool (*extract)(const Texture2D&, ImageReference&, bool, int))
    {
        const bool compressed = IsCompressedTextureFormat(format);
        // Scaling needs single pixels, so the scaled copy of a compressed texture is RGBA32. The
        // padded copy keeps the compressed format because its blocks are copied without decoding.
        if (!AllocateUploadImages(scaled, glWidth, glHeight, compressed ? kTexFormatRGBA32 : format, mipMap,
                                  imageCount) ||
            !AllocateUploadImages(padded, glWidth, glHeight, format, mipMap, imageCount))
            return false;
        for (int image = 0; image < imageCount; ++image)
        {
            for (int level = 0; level < glMipCount; ++level)
            {
                ImageReference scaledLevel = LevelReference(scaled, image, level);
                extract(texture, scaledLevel, true, image);
                if (!compressed)
                {
                    ImageReference paddedLevel = LevelReference(padded, image, level);
                    extract(texture, paddedLevel, false, image);
                    continue;
                }
                const int levelWidth = std::max(glWidth >> level, 1);
                const int levelHeight = std::max(glHeight >> level, 1);
                // The source level is picked by size, since the stored chain and the device chain
                // start at different sizes. The clamp keeps it inside the data: with one stored
                // level, each destination level is filled from level 0.
                const int source =
                    std::min(dataMipCount - 1, GetMipLevelForSize(width, height, levelWidth, levelHeight));
                const uint8_t* sourcePixels = block + static_cast<size_t>(image) * completeImageSize +
                                              CalculateMipMapOffset(width, height, format, source);
                uint8_t* destination = padded.data + static_cast<size_t>(image) * padded.imageSize +
                                       CalculateMipMapOffset(glWidth, glHeight, format, level);
                CopyCompressedImagePadded(static_cast<TextureFormat>(format), sourcePixels,
                                          std::max(width >> source, 1), std::max(height >> source, 1), destination,
                                          levelWidth, levelHeight, true);
            }
        }
        return true;
}
} // namespace

void Texture2D::UploadToDevice(bool fullUpload)
{
    // Also reached when a texture that is not readable is uploaded again without new data, because
    // the first upload frees its block at the end of this function.
    if (!m_ImageData)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    // Must come before the texel size below, which divides by both sides.
    if (m_Width == 0 || m_Height == 0 || !IsGfxDevice())
        return;

    UploadImages scaled;
    UploadImages padded;
    int mipCount = GetGLMipCount();
    int skipMipLevels = GetTextureQuality();
    if (m_PowerOfTwo)
    {
        // Both sets share the texture's block without owning it. Only scaled is handed to the
        // device in this case.
        for (UploadImages* images : {&scaled, &padded})
        {
            images->data = m_ImageData;
            images->width = m_Width;
            images->height = m_Height;
            images->format = m_TextureFormat;
            images->imageSize = m_CompleteImageSize;
        }
        SetTexelSize(1.0f / m_Width, 1.0f / m_Height);
    }
    else
    {
        // The device leaves out levels over its maximum size, so their copies
        // are not made: the chain starts at the first level that fits, and
        // the quality skips only what it skips beyond them. A hostile header
        // of 10000 x 10000 would otherwise cost two 16384 x 16384 chains.
        const int tooLarge = CountLevelsOverSize(m_GLWidth, m_GLHeight, mipCount, GetGraphicsCaps().maxTextureSize);
        // No level fits the device, for example a single level of 8192 with a maximum of 4096. The
        // upload ends here with m_Uploaded unchanged and the pixels kept.
        if (tooLarge == mipCount)
            return;
        mipCount -= tooLarge;
        // Levels dropped for size count towards the quality skip. With 8192 x 8192 and a maximum
        // of 2048, two of 14 levels go and 12 remain; a quality skip of 3 then becomes 1, and a
        // skip of 1 becomes 0.
        skipMipLevels = std::max(skipMipLevels - tooLarge, 0);
        if (!PrepareScaledAndPadded(*this, scaled, padded, std::max(m_GLWidth >> tooLarge, 1),
                                    std::max(m_GLHeight >> tooLarge, 1), mipCount, m_ImageData, m_Width, m_Height,
                                    m_TextureFormat, m_CompleteImageSize, m_ImageCount, m_MipMap, GetDataMipCount(),
                                    [](const Texture2D& texture, ImageReference& level, bool scale, int image) {
                                        // ExtractImageInternal is protected, so the free function
                                        // above cannot call it. A lambda written inside this
                                        // member can, and without captures it converts to the
                                        // plain function pointer expected there.
                                        return texture.ExtractImageInternal(level, scale, image);
                                    }))
            return;
    }

    GfxDevice& device = GetGfxDevice();
    const int colorSpace = GetActiveColorSpaceOfTexture();
    // Size and format come from scaled, not from the members, as the copy may be smaller or
    // RGBA32. The first upload is always a full one, whatever the caller asked for.
    device.UploadTexture2D(m_TexID, static_cast<TextureDimension>(GetDimension()), scaled.data, scaled.imageSize,
                           scaled.width, scaled.height, static_cast<TextureFormat>(scaled.format), mipCount,
                           fullUpload || !m_Uploaded, skipMipLevels, m_LightmapFormat, colorSpace);
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    m_Uploaded = true;

    if (!m_PowerOfTwo)
    {
        // Read before the flag is set, and kept apart from m_Uploaded: a texture first uploaded
        // with power-of-two sides has a main texture on the device but no padded one yet.
        const bool firstPaddedUpload = !m_PaddedUploaded;
        m_PaddedUploaded = true;
        device.UploadTexture2D(m_PaddedTexID, static_cast<TextureDimension>(GetDimension()), padded.data,
                               padded.imageSize, padded.width, padded.height,
                               static_cast<TextureFormat>(padded.format), mipCount, fullUpload || firstPaddedUpload,
                               skipMipLevels, m_LightmapFormat, colorSpace);
        m_TextureSettings.Apply(m_PaddedTexID, GetDimension(), HasMipMap(), colorSpace);
    }

    // Has to stay after the uploads, since scaled.data may be this very block. Width, height and
    // format survive, but the pixels are gone. The early returns above skip this and keep the
    // block.
    if (!m_IsReadable)
    {
        FreeWithLabel(m_ImageData, kMemTexture);
        m_ImageData = nullptr;
        m_CompleteImageSize = 0;
    }
}
