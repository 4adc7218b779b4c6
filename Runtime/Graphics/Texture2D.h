#pragma once
// The texture asset whose pixels live in memory in one of the engine's
// texture formats (class 28), and the base of cube maps and 3D textures.
//
// The image block holds m_ImageCount images one after the other, each level
// 0 and, with m_MipMap, every smaller level down to 1 x 1; rows run from the
// bottom of the picture up. A texture whose sides are not powers of two is
// uploaded twice: a scaled copy into the main texture and a padded copy
// (edges repeated) into a second one.
//
// What a file says about the block is hostile: sizes, format, mip flag and
// image count are checked against the bytes it carries, and a texture that
// does not add up is reported and loaded empty.
//
// Main thread, except the read transfer and the threaded after-load hook,
// which the loading thread runs; its uploads wait in a queue for the main
// thread (UploadPendingTextures).

#include <cstdint>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "math/Color.h"

class Texture2D : public Texture
{
    ORVEX_DECLARE_OBJECT(Texture2D, Texture, 28)
public:
    // AllocateImage flags.
    enum
    {
        kMipMapFlag = 1,
        kKeepPreviousImageFlag = 4,
    };

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded(int mode) override;
    void ResetDefaults() override;
    int GetRuntimeMemorySize() const override { return static_cast<int>(sizeof(Texture2D)); }

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(ImageReference& destination, int imageIndex = 0) const override;
    TextureID GetPaddedTextureID() const override { return m_PaddedUploaded ? m_PaddedTexID : m_TexID; }
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    void ApplySettings() override;
    void Reupload() override;

    virtual void UploadToDevice(bool fullUpload);
    // False, keeping the previous image, for a size outside 0..10000, an
    // invalid format (both logged) or a size that overflows (silently). The
    // new block is zeroed.
    virtual bool AllocateImage(int width, int height, int format, unsigned flags, int imageCount);
    void RebuildMipMapsAndUpload();
    void UploadKeepingMipMaps() { UploadToDevice(false); }

    int GetDataMipCount() const;
    int GetGLMipCount() const;
    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    uint8_t* GetImageData() { return m_ImageData; }
    const uint8_t* GetImageData() const { return m_ImageData; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsPaddedUploaded() const { return m_PaddedUploaded; }
    TextureID GetPaddedTextureIDAlways() const { return m_PaddedTexID; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    // Stored and written back only; a download scripts may not read clears it.
    bool IsReadAllowed() const { return m_ReadAllowed; }
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }

    // A writable view of one level of an uncompressed image; false otherwise.
    bool GetWriteImageReference(ImageReference* destination, int imageIndex, int level);
    void RebuildMipMaps();
    void ReleaseImageAndDeviceCopies();

    // Float colours of a block of one level, rows from y up; a block of 0
    // does nothing. Errors are logged (not readable, no data, bad level or
    // rectangle) and GetPixels answers false.
    bool GetPixels(int x, int y, int blockWidth, int blockHeight, int level, ColorRGBAf* colors,
                   int imageIndex = 0) const;
    void SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors,
                   int level = 0, int imageIndex = 0);
    // The level and block checks of GetPixels and SetPixels, for callers that
    // size a buffer by the block first: false, logged, when the level does
    // not exist or the block is not positive or not inside the level.
    bool CheckPixelBlock(int x, int y, int blockWidth, int blockHeight, int level, int imageIndex = 0) const;
    // The script's Apply: only for readable textures (the caller raises the
    // not-readable exception otherwise).
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // The messages of a texture without pixels; null when pixels are there.
    const char* CheckReadable() const;

    // The loading thread's queue, uploaded on the main thread. Batches over
    // this many bytes keep the queue locked until they are on the device.
    static constexpr int kUploadQueueLockThreshold = 524288;
    static void UploadPendingTextures();
    static int GetPendingUploadCount();

protected:
    // The data level the blitter reads for a destination of that size.
    bool ExtractImageInternal(ImageReference& destination, bool scale, int imageIndex) const;
    // Null when the texture is consistent, else what is wrong.
    const char* CheckReadData(int dataSize) const;
    void BecomeEmpty();
    void SetImageFields(int width, int height, int format, int imageSize, uint8_t* data, bool mipMap, int imageCount);
    void UpdateGLSizeAndTexelSize();

    uint8_t* m_ImageData = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = kTexFormatARGB32;
    int m_CompleteImageSize = 0;
    TextureID m_PaddedTexID;
    int m_ImageCount = 0;
    int m_TextureDimension = 0;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_PaddedUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    bool m_InUploadQueue = false;
};

// The data level to read for a wanted size: how many times the larger side
// of the stored size must halve to reach the wanted one, at least 0.
int GetMipLevelForSize(int width, int height, int wantedWidth, int wantedHeight);
// Bytes of the image block for these fields; -1 when they overflow.
int64_t ComputeTextureBlockSize(int completeImageSize, int imageCount, int format);
