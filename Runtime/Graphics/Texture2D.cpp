/*
 * Keeps a texture's pixels in one CPU block and moves them between files, code and the device. The
 * block holds m_ImageCount images back to back, each m_CompleteImageSize bytes long, and pixel
 * access computes addresses from the size, format and mip fields, so these must always describe
 * the block. AllocateImage and the reading Transfer create it. Uploads start from OnAfterLoad,
 * from an explicit Apply, or from a mutex-guarded queue that the loading thread fills and
 * UploadPendingTextures drains.
 */
#include "Runtime/Graphics/Texture2D.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageLimits.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(Texture2D)

namespace
{
// Textures the game makes in code (and the engine's own, a font's cache of
// 4096 x 4096 among them); images from files pass the image limit instead.
constexpr int kMaxTextureSide = 10000;
constexpr size_t kImageBlockAlignment = 32;

// Guards the queue and the m_InUploadQueue flag of the textures. The queue holds plain pointers
// and owns nothing, which is why the destructor has to take a waiting texture out.
Mutex s_UploadQueueMutex;
std::vector<Texture2D*> s_UploadQueue;

// The smallest power of two not below the value: 100 gives 128, 64 stays 64, and 0 or a negative
// value gives 1. Stopping at 1 << 30 keeps the shift from overflowing an int.
int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

bool IsPowerOfTwo(int value)
{
    // Clearing the lowest set bit leaves nothing only for a power of two: 64 & 63 is 0, 96 & 95 is
    // 64. Zero would pass that test, hence the first condition.
    return value > 0 && (value & (value - 1)) == 0;
}

// The index of the highest set bit, counted by shifts: 128 gives 7, 1 gives 0, and 0 gives -1.
int HighestBit(int value)
{
    int bit = -1;
    while (value > 0)
    {
        value >>= 1;
        ++bit;
    }
    return bit;
}

// One image's bytes: the whole chain with mip maps, else level 0.
int ImageSizeOf(int width, int height, int format, bool mipMap)
{
    return mipMap ? CalculateMipMapsSize(width, height, format) : CalculateImageSize(width, height, format);
}

// Zeroed, so a texture made in code never shows what the heap held before.
uint8_t* AllocateImageBlock(size_t size)
{
    // Running out of memory gives null here instead of ending the program, so each caller has to
    // handle a null block.
    auto* block = static_cast<uint8_t*>(
        AllocateWithLabelAligned(size, kImageBlockAlignment, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory,
                                 __FILE__, __LINE__));
    if (block)
        std::memset(block, 0, size);
    return block;
}

// Takes the pointer by reference and nulls it, so releasing twice does nothing the second time.
void FreeImageBlock(uint8_t*& block)
{
    if (block)
        FreeWithLabel(block, kMemTexture);
    block = nullptr;
}

// The level of one image of a block: its address and size.
struct LevelView
{
    uint8_t* pixels;
    int width;
    int height;
};

// A side of 0 stays 0 on every level: such a texture has no pixel to touch.
int LevelSide(int side, int level)
{
    // A side of 5 gives 5, 2, 1, 1 on levels 0 to 3; the floor of 1 keeps the short side of an
    // oblong texture from vanishing before the long one is done.
    return side == 0 ? 0 : std::max(side >> level, 1);
}

LevelView LevelOf(uint8_t* block, int imageSize, int width, int height, int format, int imageIndex, int level)
{
    // First skips whole images, then the larger levels inside the image. For 64 x 64 RGBA32
    // without mip maps an image is 16384 bytes, so image 2 starts at 32768. The cast comes before
    // the multiplication so that the product is not computed in int.
    return {block + static_cast<size_t>(imageIndex) * imageSize + CalculateMipMapOffset(width, height, format, level),
            LevelSide(width, level), LevelSide(height, level)};
}
} // namespace

int64_t ComputeTextureBlockSize(int completeImageSize, int imageCount, int format)
{
    // Computed in 64 bits so that a product too large for an int is seen, not wrapped.
    // Uncompressed formats get one extra pixel: one 64 x 64 RGBA32 image takes 16384 + 4 bytes.
    // Six images of 400,000,000 bytes exceed INT_MAX and give -1.
    const int64_t images = static_cast<int64_t>(completeImageSize) * imageCount;
    const int64_t total = images + (IsCompressedTextureFormat(format) ? 0 : GetBytesPerPixel(format));
    return images > INT_MAX || total > INT_MAX ? -1 : total;
}

int GetMipLevelForSize(int width, int height, int wantedWidth, int wantedHeight)
{
    // Each axis counts the halvings from its size, rounded up to a power of two, down to the
    // wanted one: 256 to 100 is 8 - 7 = 1. The larger count wins, so 256 x 256 for a wanted 256 x
    // 32 gives level 3, narrower than asked. Enlarging gives negative counts, which become level
    // 0.
    const int levelX = HighestBit(NextPowerOfTwo(width)) - HighestBit(NextPowerOfTwo(wantedWidth));
    const int levelY = HighestBit(NextPowerOfTwo(height)) - HighestBit(NextPowerOfTwo(wantedHeight));
    return std::max({0, levelX, levelY});
}

// Takes a second device ID for the padded copy, next to the one the base class holds.
Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode), m_PaddedTexID(CreateEngineTextureID())
{
}

Texture2D::~Texture2D()
{
    {
        // A texture destroyed while it waits for its upload leaves the queue first.
        Mutex::AutoLock lock(s_UploadQueueMutex);
        // The flag is read under the lock, so a texture that is not queued skips the search.
        if (m_InUploadQueue)
            s_UploadQueue.erase(std::remove(s_UploadQueue.begin(), s_UploadQueue.end(), this), s_UploadQueue.end());
    }
    // Must come before the IDs are given back: the padded one is freed just below, and m_TexID by
    // the base destructor afterwards.
    ReleaseImageAndDeviceCopies();
    if (IsGfxDevice())
        GetGfxDevice().FreeTextureID(m_PaddedTexID);
}

void Texture2D::ResetDefaults()
{
    Super::ResetDefaults();
    m_TextureSettings.Reset();
}

int Texture2D::GetDataMipCount() const
{
    return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1;
}

int Texture2D::GetGLMipCount() const
{
    // Counts from the power-of-two size, so for other sizes the result can differ from
    // GetDataMipCount, which describes the CPU block.
    return m_MipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight, 1) : 1;
}

void Texture2D::UpdateGLSizeAndTexelSize()
{
    // The texel size follows the rounded size, not the stored one: a width of 100 gives 128 and
    // 1/128. A side of 0 rounds to 1, so an empty texture does not divide by zero.
    m_GLWidth = NextPowerOfTwo(m_Width);
    m_GLHeight = NextPowerOfTwo(m_Height);
    m_PowerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    SetTexelSize(1.0f / m_GLWidth, 1.0f / m_GLHeight);
}

// Allocation ------------------------------------------------------------------------------

bool Texture2D::AllocateImage(int width, int height, int format, unsigned flags, int imageCount)
{
    // As unsigned, a negative side becomes a huge number, so one comparison covers both ends:
    // 10000 and 0 pass, 10001 and -1 fail.
    if (static_cast<unsigned>(width) > kMaxTextureSide || static_cast<unsigned>(height) > kMaxTextureSide)
    {
        ErrorStringObject("Texture has out of range widht / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const bool mipMap = (flags & kMipMapFlag) != 0;
    const int imageSize = ImageSizeOf(width, height, format, mipMap);
    // A negative image count is raised to 0 only for this calculation and is refused on the next
    // check. That check returns false without logging, unlike the two above.
    const int64_t blockSize = ComputeTextureBlockSize(imageSize, std::max(imageCount, 0), format);
    if (imageSize == INT_MAX || imageCount < 0 || blockSize < 0)
        return false;
    // The new block is obtained before the old one is released, so a failed allocation leaves the
    // texture as it was.
    uint8_t* block = AllocateImageBlock(static_cast<size_t>(blockSize));
    if (!block)
        return false;
    // The old pixels go in both cases. With kKeepPreviousImageFlag it is the device copies and
    // their uploaded flags that stay.
    if ((flags & kKeepPreviousImageFlag) == 0)
        ReleaseImageAndDeviceCopies();
    else
        FreeImageBlock(m_ImageData);
    SetImageFields(width, height, format, imageSize, block, mipMap, imageCount);
    return true;
}

// Takes over data as the texture's block without freeing the previous one, so the caller releases
// that first. The derived sizes are updated last because they are computed from the new width and
// height.
void Texture2D::SetImageFields(int width, int height, int format, int imageSize, uint8_t* data, bool mipMap,
                               int imageCount)
{
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = imageSize;
    m_ImageData = data;
    m_MipMap = mipMap;
    m_ImageCount = imageCount;
    UpdateGLSizeAndTexelSize();
}

void Texture2D::ReleaseImageAndDeviceCopies()
{
    FreeImageBlock(m_ImageData);
    if (!IsGfxDevice())
    {
        // With no device there is nothing to delete, but the flags must still stop claiming that
        // copies exist.
        m_Uploaded = m_PaddedUploaded = false;
        return;
    }
    if (m_Uploaded)
        GetGfxDevice().DeleteTexture(m_TexID);
    if (m_PaddedUploaded)
        GetGfxDevice().DeleteTexture(m_PaddedTexID);
    // Only the textures are deleted; the two IDs stay with the object, so a later upload can use
    // them again.
    m_Uploaded = m_PaddedUploaded = false;
}

// Brings all size fields to a state that agrees with having no block, for a read that failed. With
// zero images every image index is refused, and both OnAfterLoad in mode 0 and the upload queue
// pass such a texture over.
void Texture2D::BecomeEmpty()
{
    ReleaseImageAndDeviceCopies();
    m_Width = m_Height = 0;
    m_CompleteImageSize = 0;
    m_ImageCount = 0;
    m_MipMap = false;
    m_TextureFormat = kTexFormatARGB32;
    UpdateGLSizeAndTexelSize();
}

bool Texture2D::GetWriteImageReference(ImageReference* destination, int imageIndex, int level)
{
    // The reference points straight into the block, so it is valid only until the block is
    // released, and what is written through it reaches the device only with a later upload.
    // Compressed formats are refused because they have no rows of single pixels.
    if (!m_ImageData || IsCompressedTextureFormat(m_TextureFormat) || imageIndex < 0 || imageIndex >= m_ImageCount ||
        level < 0 || level >= GetDataMipCount())
        return false;
    const LevelView view =
        LevelOf(m_ImageData, m_CompleteImageSize, m_Width, m_Height, m_TextureFormat, imageIndex, level);
    *destination = ImageReference(view.width, view.height, GetRowBytesFromWidthAndFormat(view.width, m_TextureFormat),
                                  static_cast<TextureFormat>(m_TextureFormat), view.pixels);
    return true;
}

void Texture2D::RebuildMipMaps()
{
    if (!m_ImageData || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // Every image has its own chain, built from its own level 0, at a multiple of
    // m_CompleteImageSize.
    for (int image = 0; image < m_ImageCount; ++image)
        CreateMipMap(m_ImageData + static_cast<size_t>(image) * m_CompleteImageSize, m_Width, m_Height, 1,
                     GetBytesPerPixel(m_TextureFormat), static_cast<TextureFormat>(m_TextureFormat));
}

// Serialization ---------------------------------------------------------------------------

const char* Texture2D::CheckReadData(int dataSize) const
{
    // Returns null for consistent data, else the reason for the log. Sides and format are checked
    // first because the size calculation further down uses them.
    if (m_Width < 0 || m_Height < 0)
        return "its width or height is out of range";
    if (!IsValidTextureFormat(m_TextureFormat))
        return "its texture format is invalid";
    if (m_ImageCount < 0)
        return "its image count is negative";
    if (m_CompleteImageSize != ImageSizeOf(m_Width, m_Height, m_TextureFormat, m_MipMap))
        return "its image size does not match its width, height, format and mip maps";
    // Multiplied in 64 bits so that a large image count cannot wrap round to a matching size.
    if (static_cast<int64_t>(m_CompleteImageSize) * m_ImageCount != dataSize)
        return "its image data does not hold its images";
    // The dimension is checked only when there are pixels, so a texture without data may carry
    // another value.
    if (dataSize > 0 && m_TextureDimension != kTexDim2D)
        return "its texture dimension is not 2";
    return nullptr;
}

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        return;
    // The order of these calls is the order in the file. Width, height, format and mip flag have
    // to precede the pixels because the read below needs them to judge and size the block.
    transfer.TransferWithTypeString(m_Width, "m_Width", "int");
    transfer.TransferWithTypeString(m_Height, "m_Height", "int");
    transfer.TransferWithTypeString(m_CompleteImageSize, "m_CompleteImageSize", "int");
    transfer.TransferWithTypeString(m_TextureFormat, "m_TextureFormat", "int");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed");
    // Pads after the three bools so that the integers that follow start on an aligned position.
    transfer.Align();
    transfer.TransferWithTypeString(m_ImageCount, "m_ImageCount", "int");
    transfer.TransferWithTypeString(m_TextureDimension, "m_TextureDimension", "int");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.TransferWithTypeString(m_LightmapFormat, "m_LightmapFormat", "int");
    transfer.TransferWithTypeString(m_ColorSpace, "m_ColorSpace", "int");

    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
    {
        const SInt32 length = transfer.BeginTypelessData();
        // The same object can be read again through Reupload, so the old block and device copies
        // are dropped before m_ImageData is assigned anew.
        ReleaseImageAndDeviceCopies();
        // The limit is asked before the pixels get a block: a packed file
        // holds a huge picture of one colour in a few bytes.
        const std::string tooLarge =
            length > 0 && m_Width >= 0 && m_Height >= 0 ? CheckImageSize(m_Width, m_Height, m_MipMap) : std::string();
        // As in AllocateImage, the block gets a pixel's worth of bytes beyond the data itself.
        if (length > 0 && tooLarge.empty())
            m_ImageData = AllocateImageBlock(static_cast<size_t>(length) + GetBytesPerPixel(m_TextureFormat));
        transfer.ReadTypelessData(length, m_ImageData);
        transfer.EndTypelessData();
        // No block although the file has data means that it was refused or could not be allocated.
        // With length 0 a missing block is normal, and the fields are still checked.
        const char* problem = m_ImageData || length == 0 ? CheckReadData(length) : "its image data is too large";
        // Tested first, since a refused size also sets problem and would otherwise be reported as
        // corruption.
        if (!tooLarge.empty())
        {
            const std::string message =
                FormatString("The texture \"%s\" is too large (%s); it was loaded empty.", GetName(), tooLarge.c_str());
            ErrorStringObject(message.c_str(), GetInstanceID());
            BecomeEmpty();
        }
        else if (problem)
        {
            const std::string message =
                FormatString("The texture \"%s\" is corrupted (%s); it was loaded empty.", GetName(), problem);
            ErrorStringObject(message.c_str(), GetInstanceID());
            BecomeEmpty();
        }
        else
        {
            // These sizes are not in the file and have to be derived after each successful read.
            UpdateGLSizeAndTexelSize();
        }
    }
    else if constexpr (std::is_same_v<TransferFunction, WriteTransfer>)
    {
        const SInt32 length = m_ImageData ? m_CompleteImageSize * m_ImageCount : 0;
        transfer.BeginTypelessData(length);
        transfer.WriteTypelessData(length, m_ImageData);
        transfer.EndTypelessData();
    }
    else
    {
        // The remaining transfer kinds see the pixel field as an empty array, without the bytes.
        dynamic_array<UInt8> none;
        transfer.TransferTypeless(none, "image data", 1);
    }
}

// Loading ---------------------------------------------------------------------------------

void Texture2D::OnAfterLoad(int mode)
{
    // In these two modes a texture without pixels has nothing to upload; other modes go on even
    // without a block.
    if ((mode == 0 || mode == kAfterLoadCreatedInCode) && !m_ImageData)
        return;
    // With the bit of value 2 set in the mode, a copy already on the device is kept; without it
    // the texture is uploaded again.
    if ((mode & 2) != 0 && m_Uploaded)
        return;
    UploadToDevice(false);
}

void Texture2D::OnAfterLoadThreaded(int)
{
    {
        // Push and flag change under one lock, so the destructor cannot find a queued texture
        // whose flag is still false.
        Mutex::AutoLock lock(s_UploadQueueMutex);
        s_UploadQueue.push_back(this);
        m_InUploadQueue = true;
    }
    // Sleeps after the lock is released, which gives the draining thread a chance to take it.
    Thread::SleepSeconds(0.001);
}

void Texture2D::UploadPendingTextures()
{
    // Locked by hand because the point of release depends on the size of the batch.
    s_UploadQueueMutex.Lock();
    std::vector<Texture2D*> batch;
    // Takes the whole queue in one step, so textures queued during an unlocked upload wait for the
    // next call.
    batch.swap(s_UploadQueue);
    int64_t bytes = 0;
    for (Texture2D* texture : batch)
    {
        // Once this is cleared the destructor no longer looks for the texture, and batch still
        // points to it. No texture of the batch may be destroyed before the upload loop has passed
        // it.
        texture->m_InUploadQueue = false;
        bytes += texture->m_CompleteImageSize;
    }
    // A large batch keeps the loading thread from queueing more until it is on the device.
    const bool holdLock = bytes > kUploadQueueLockThreshold;
    if (!holdLock)
        s_UploadQueueMutex.Unlock();
    for (Texture2D* texture : batch)
    {
        // A texture whose read ended in BecomeEmpty is still in the queue but has no pixels.
        if (texture->m_ImageData)
            texture->UploadToDevice(false);
    }
    if (holdLock)
        s_UploadQueueMutex.Unlock();
}

int Texture2D::GetPendingUploadCount()
{
    Mutex::AutoLock lock(s_UploadQueueMutex);
    // A batch already taken by UploadPendingTextures is no longer counted, even while it is being
    // uploaded.
    return static_cast<int>(s_UploadQueue.size());
}

// Settings and re-uploads -------------------------------------------------------------------

void Texture2D::ApplySettings()
{
    if (IsGfxDevice())
    {
        const int colorSpace = GetActiveColorSpaceOfTexture();
        m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
        // The padded copy has its own device ID and so its own sampling state; it must follow the
        // main one or the two would be sampled differently.
        if (m_PaddedUploaded)
            m_TextureSettings.Apply(m_PaddedTexID, GetDimension(), HasMipMap(), colorSpace);
    }
    NotifyMipBiasChanged();
}

void Texture2D::Reupload()
{
    // Set by Apply when it gives up the readable pixels. Such a texture keeps the device copy it
    // has.
    if (m_IsUnreloadable)
        return;
    // With pixels in memory, or a texture marked readable, the upload starts from the object
    // itself; otherwise the pixels have to come from the file again.
    if (m_ImageData || m_IsReadable)
    {
        if (IsGfxDevice())
        {
            if (m_Uploaded)
                GetGfxDevice().DeleteTexture(m_TexID);
            if (m_PaddedUploaded)
                GetGfxDevice().DeleteTexture(m_PaddedTexID);
        }
        UploadToDevice(true);
        return;
    }
    // The reread overwrites the settings with those in the file, so filter or wrap modes changed
    // since loading are saved here and put back before being applied.
    const TextureSettings kept = m_TextureSettings;
    if (GetPersistentManagerPtr() && IsPersistent())
        GetPersistentManager().RereadObjectFromFile(this);
    m_TextureSettings = kept;
    ApplySettings();
}

void Texture2D::RebuildMipMapsAndUpload()
{
    RebuildMipMaps();
    UploadToDevice(false);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    // The flags change before the upload so that it already runs under them. From then on Reupload
    // leaves this texture alone.
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    // Compressed formats take the other path because RebuildMipMaps would only log an error for
    // them. A texture without mip maps may take this one: the rebuild does nothing and the upload
    // still happens.
    if (updateMipmaps && !IsCompressedTextureFormat(m_TextureFormat))
        RebuildMipMapsAndUpload();
    else
        UploadKeepingMipMaps();
}

// Pixel access ---------------------------------------------------------------------------

const char* Texture2D::CheckReadable() const
{
    // Returns null when the pixels can be used, else a format string with one %s that the caller
    // fills with the texture's name.
    if (m_ImageData)
        return nullptr;
    return m_IsReadable ? "Texture '%s' has no data"
                        : "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                          "can make the texture readable in the Texture Import Settings.";
}

bool Texture2D::CheckPixelBlock(int x, int y, int blockWidth, int blockHeight, int level, int imageIndex) const
{
    // A wrong image index is reported with the same message as a wrong level.
    if (level < 0 || level >= GetDataMipCount() || imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    // The block is measured against the sides of the chosen level: at level 2 of a 64 x 64 texture
    // it has to fit 16 x 16.
    return CheckImagePixelBlock(LevelSide(m_Width, level), LevelSide(m_Height, level), x, y, blockWidth, blockHeight);
}

bool Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight, int level, ColorRGBAf* colors,
                          int imageIndex) const
{
    // An empty block succeeds before the other checks, so it logs nothing even for an unreadable
    // texture.
    if (blockWidth == 0 || blockHeight == 0)
        return true;
    if (const char* problem = CheckReadable())
    {
        ErrorStringObject(FormatString(problem, GetName()).c_str(), GetInstanceID());
        return false;
    }
    if (!CheckPixelBlock(x, y, blockWidth, blockHeight, level, imageIndex))
        return false;
    const LevelView view = LevelOf(const_cast<uint8_t*>(m_ImageData), m_CompleteImageSize, m_Width, m_Height,
                                   m_TextureFormat, imageIndex, level);
    return GetImagePixelBlock(view.pixels, view.width, view.height, static_cast<TextureFormat>(m_TextureFormat), x, y,
                              blockWidth, blockHeight, colors);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors,
                          int level, int imageIndex)
{
    if (blockWidth == 0 || blockHeight == 0)
        return;
    if (const char* problem = CheckReadable())
    {
        ErrorStringObject(FormatString(problem, GetName()).c_str(), GetInstanceID());
        return;
    }
    // Only level and image are checked here; the rectangle and the colour count go on to
    // SetImagePixelBlock.
    if (level < 0 || level >= GetDataMipCount() || imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    const LevelView view =
        LevelOf(m_ImageData, m_CompleteImageSize, m_Width, m_Height, m_TextureFormat, imageIndex, level);
    // Changes this one level in CPU memory. The other levels and the device copy stay as they are
    // until Apply is called.
    SetImagePixelBlock(view.pixels, view.width, view.height, static_cast<TextureFormat>(m_TextureFormat), x, y,
                       blockWidth, blockHeight, colorCount, colors);
}

bool Texture2D::ExtractImage(ImageReference& destination, int imageIndex) const
{
    return ExtractImageInternal(destination, true, imageIndex);
}

bool Texture2D::ExtractImageInternal(ImageReference& destination, bool scale, int imageIndex) const
{
    if (!m_ImageData || imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    // Starts from the level nearest in size to the destination, so 256 x 256 into 64 x 64 reads
    // level 2. The limit is the last stored level, which is 0 without mip maps.
    const int level = std::min(GetDataMipCount() - 1,
                               GetMipLevelForSize(m_Width, m_Height, destination.GetWidth(), destination.GetHeight()));
    const LevelView view = LevelOf(const_cast<uint8_t*>(m_ImageData), m_CompleteImageSize, m_Width, m_Height,
                                   m_TextureFormat, imageIndex, level);
    auto blitLevel = [&](const ImageReference& source) {
        if (scale)
        {
            destination.BlitImage(source, ImageReference::kBlitBilinearScale);
            return;
        }
        // Without scaling the level is copied at its own size, and the destination's area beyond
        // it is then filled by PadImageEdges.
        destination.BlitImage(source, ImageReference::kBlitCopy);
        PadImageEdges(destination, view.width, view.height);
    };
    if (!IsCompressedTextureFormat(m_TextureFormat))
    {
        blitLevel(ImageReference(view.width, view.height, GetRowBytesFromWidthAndFormat(view.width, m_TextureFormat),
                                 static_cast<TextureFormat>(m_TextureFormat), view.pixels));
        return true;
    }
    // Rounds up to a multiple of 4, so 5 becomes 8 and 8 stays 8, because the decoder's output
    // covers whole 4 x 4 blocks.
    const int decodedWidth = (view.width + 3) & ~3;
    const int decodedHeight = (view.height + 3) & ~3;
    Image decoded(decodedWidth, decodedHeight, kTexFormatRGBA32);
    const size_t levelBytes = static_cast<size_t>(CalculateImageSize(view.width, view.height, m_TextureFormat));
    // A failed allocation or decode returns before anything is drawn, so the destination keeps its
    // content.
    if (decoded.IsEmpty() ||
        !DecompressNativeTextureFormat(static_cast<TextureFormat>(m_TextureFormat), view.width, view.height,
                                       view.pixels, levelBytes, decodedWidth, decodedHeight, decoded.GetImageData()))
        return false;
    // Cuts off what the rounding added: a level 10 wide is decoded at 12, and the two extra
    // columns must not enter the scaling or the padding.
    blitLevel(decoded.ClipImage(0, 0, view.width, view.height));
    return true;
}
