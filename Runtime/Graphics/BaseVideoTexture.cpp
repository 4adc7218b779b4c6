/*
 * Keeps video frames in power-of-two textures and drives the live video textures as a group.
 * InitVideoMemory must succeed before a frame can be shown; after it a frame arrives either
 * through the texture's own buffer and UploadTextureData or straight from its source through
 * UploadFrame. Both repeat the picture's last column and row just outside it, and m_UploadedFrame
 * records which of the two ExtractImage should read. The constructor and destructor keep the list
 * of live textures that the update, pause and stop walks use, and the service object forwards to
 * those walks.
 */
#include "Runtime/Graphics/BaseVideoTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/VideoTextureService.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Every live video texture, in creation order.
std::vector<BaseVideoTexture*>& VideoTextures()
{
    // Built on first use, so it exists even for a texture constructed during static
    // initialization.
    static std::vector<BaseVideoTexture*> s_Textures;
    return s_Textures;
}

constexpr uint32_t kBlackPixel = 255;

int NextPowerOfTwo(int value)
{
    // 640 gives 1024, 512 stays 512, and anything below 2 gives 1. The cap at 2^30 keeps the shift
    // inside an int; a larger size gets a result smaller than itself, which InitVideoMemory then
    // rejects by its pixel count.
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

// The walk over the list survives a texture leaving it during the walk.
template <class Step>
void ForEachVideoTexture(Step step)
{
    // The walk goes over a copy, because a step may change the real list. A texture created during
    // the walk is not visited in it.
    const std::vector<BaseVideoTexture*> textures = VideoTextures();
    for (BaseVideoTexture* texture : textures)
    {
        const auto& live = VideoTextures();
        // Looked up again before each step: an earlier step may have destroyed this texture, and
        // its pointer may be compared but not followed.
        if (std::find(live.begin(), live.end(), texture) != live.end())
            step(*texture);
    }
}

class VideoTextureServiceImpl final : public VideoTextureService
{
public:
    void UpdateVideoTextures() override { BaseVideoTexture::UpdateVideoTextures(); }
    void PauseVideoTextures() override { BaseVideoTexture::PauseVideoTextures(); }
    void StopVideoTextures() override { BaseVideoTexture::StopVideoTextures(); }
};
VideoTextureServiceImpl s_VideoTextureService;
} // namespace

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    ReleaseVideoMemory();
    auto& textures = VideoTextures();
    textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
    // The device may already be gone when the texture is destroyed.
    if (IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
}

void BaseVideoTexture::ReleaseVideoMemory()
{
    // Gives up the shared hold on the source's frame, which keeps those pixels alive.
    m_UploadedFrame.reset();
    if (m_Allocation)
        FreeWithLabel(m_Allocation, kMemTexture);
    m_Allocation = nullptr;
    m_FrameBuffer = nullptr;
}

// Sets up the buffer and a black texture for a video size, replacing whatever was there. On
// failure m_FrameBuffer stays null, which makes UploadTextureData, UploadFrame and ExtractImage do
// nothing.
void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    ReleaseVideoMemory();
    m_VideoWidth = width;
    m_VideoHeight = height;
    m_PaddedWidth = NextPowerOfTwo(width);
    m_PaddedHeight = NextPowerOfTwo(height);
    // In 64 bits: one more than the largest int must not wrap.
    m_BufferWidth = static_cast<int>(std::min<int64_t>(int64_t{width} + 1, m_PaddedWidth));
    m_BufferHeight = static_cast<int>(std::min<int64_t>(int64_t{height} + 1, m_PaddedHeight));

    // The buffer and its spare row, in pixels; four bytes each must fit too.
    // A size below 1 would divide the overflow test by zero: it fails it.
    const uint64_t pixels = static_cast<uint64_t>(m_BufferWidth) * (static_cast<uint64_t>(m_BufferHeight) + 1);
    const uint64_t paddedPixels = static_cast<uint64_t>(m_PaddedWidth) * m_PaddedHeight + 1;
    if (width <= 0 || height <= 0 || pixels > (UINT64_C(1) << 30) || paddedPixels > (UINT64_C(1) << 30))
    {
        ErrorString("integer overflow in multiplication");
        return;
    }
    m_Allocation = static_cast<uint32_t*>(AllocateWithLabelAligned(
        pixels * 4, 16, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (!m_Allocation)
    {
        ErrorString("integer overflow in multiplication");
        return;
    }
    // The spare row lies in front of the picture, so m_FrameBuffer points one row into the block.
    // Only m_Allocation may be passed to the free.
    m_FrameBuffer = m_Allocation + m_BufferWidth;
    std::fill(m_FrameBuffer, m_FrameBuffer + static_cast<size_t>(m_BufferWidth) * m_BufferHeight, kBlackPixel);

    const std::vector<uint32_t> black(paddedPixels, kBlackPixel);
    const int colorSpace = GetActiveColorSpaceOfTexture();
    GfxDevice& device = GetGfxDevice();
    // The whole padded texture is created here, because later frames replace only part of it. The
    // size passed leaves out the one extra pixel of the vector.
    device.UploadTexture2D(m_TexID, kTexDim2D, reinterpret_cast<const uint8_t*>(black.data()),
                           static_cast<int>((paddedPixels - 1) * 4), m_PaddedWidth, m_PaddedHeight,
                           GetBufferTextureFormat(), 1, true, 0, 0, colorSpace);
    m_UploadedThisFrame = true;
    device.SetTextureParams(m_TexID, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, colorSpace);
    // Limits sampling to the picture: 640x360 in 1024x512 gives 0.625 and 0.703125.
    SetUVScale(static_cast<float>(m_VideoWidth) / m_PaddedWidth, static_cast<float>(m_VideoHeight) / m_PaddedHeight);
}

// Sends the texture's own buffer to the device after filling the spare edge. Without that edge,
// bilinear filtering at the picture's border would blend in stale or black pixels.
void BaseVideoTexture::UploadTextureData()
{
    if (!m_FrameBuffer)
        return;
    // Repeats the last picture row, for 360 rows row 359 into row 360. It comes before the
    // columns, so that the loop below also fills the corner.
    if (m_VideoHeight < m_BufferHeight && m_BufferHeight > 1)
        std::copy_n(m_FrameBuffer + static_cast<size_t>(m_VideoHeight - 1) * m_BufferWidth, m_BufferWidth,
                    m_FrameBuffer + static_cast<size_t>(m_VideoHeight) * m_BufferWidth);
    if (m_VideoWidth < m_BufferWidth && m_BufferWidth > 1)
    {
        for (int row = 0; row < m_BufferHeight; ++row)
        {
            uint32_t* pixels = m_FrameBuffer + static_cast<size_t>(row) * m_BufferWidth;
            pixels[m_VideoWidth] = pixels[m_VideoWidth - 1];
        }
    }
    GetGfxDevice().UploadTextureSubData2D(m_TexID, reinterpret_cast<const uint8_t*>(m_FrameBuffer),
                                          m_BufferWidth * m_BufferHeight * 4, 0, 0, 0, m_BufferWidth,
                                          m_BufferHeight, GetBufferTextureFormat(), GetActiveColorSpaceOfTexture());
    // The buffer is the picture shown again, so ExtractImage must stop reading an earlier source
    // frame.
    m_UploadedFrame.reset();
    m_UploadedThisFrame = true;
}

// Uploads a frame from its source without copying it into m_FrameBuffer. It returns false, with
// nothing uploaded, unless the frame has the exact video size and tightly packed rows, such as
// 2560 bytes for 640 pixels.
bool BaseVideoTexture::UploadFrame(std::shared_ptr<const uint8_t> pixels, int width, int height, int bytesPerRow)
{
    // The device counts the frame's bytes in an int.
    if (!m_FrameBuffer || !pixels || width != m_VideoWidth || height != m_VideoHeight ||
        int64_t{bytesPerRow} != int64_t{width} * 4 || int64_t{bytesPerRow} * height > INT32_MAX)
        return false;
    GfxDevice& device = GetGfxDevice();
    const TextureFormat format = GetBufferTextureFormat();
    const int colorSpace = GetActiveColorSpaceOfTexture();
    device.UploadTextureSubData2D(m_TexID, pixels.get(), bytesPerRow * m_VideoHeight, 0, 0, 0, m_VideoWidth,
                                  m_VideoHeight, format, colorSpace);
    // The spare column spans the spare row too, so it covers the corner.
    if (m_BufferWidth > m_VideoWidth)
    {
        m_EdgeColumn.resize(m_BufferHeight);
        // Takes the last pixel of each row, at byte 2556 of a 2560-byte row. The copy goes by
        // bytes, since the source need not be aligned for 32-bit reads.
        for (int row = 0; row < m_VideoHeight; ++row)
            std::memcpy(&m_EdgeColumn[row], pixels.get() + static_cast<size_t>(row) * bytesPerRow + bytesPerRow - 4,
                        4);
        if (m_BufferHeight > m_VideoHeight)
            m_EdgeColumn[m_VideoHeight] = m_EdgeColumn[m_VideoHeight - 1];
        device.UploadTextureSubData2D(m_TexID, reinterpret_cast<const uint8_t*>(m_EdgeColumn.data()),
                                      m_BufferHeight * 4, 0, m_VideoWidth, 0, 1, m_BufferHeight, format,
                                      colorSpace);
    }
    // The source's last row is sent once more, one row below the picture.
    if (m_BufferHeight > m_VideoHeight)
        device.UploadTextureSubData2D(m_TexID, pixels.get() + static_cast<size_t>(m_VideoHeight - 1) * bytesPerRow,
                                      bytesPerRow, 0, 0, m_VideoHeight, m_VideoWidth, 1, format, colorSpace);
    // Held until the next upload or release, so ExtractImage can still read the pixels. The move
    // comes last because the uploads above use the pointer.
    m_UploadedFrame = std::move(pixels);
    m_UploadedThisFrame = true;
    return true;
}

bool BaseVideoTexture::ExtractImage(ImageReference& destination, int) const
{
    if (!m_FrameBuffer)
        return false;
    // A frame uploaded straight from its source is the picture shown.
    void* pixels = m_UploadedFrame ? const_cast<uint8_t*>(m_UploadedFrame.get())
                                   : static_cast<void*>(m_FrameBuffer);
    // The two sources differ in row length: at 640 pixels a source frame has 2560 bytes per row,
    // the own buffer 2564 with its spare column. The picture is given the video size, which leaves
    // the spare edge out.
    const int rowBytes = m_UploadedFrame ? m_VideoWidth * 4 : m_BufferWidth * 4;
    const ImageReference picture(m_VideoWidth, m_VideoHeight, rowBytes, GetBufferTextureFormat(), pixels);
    destination.BlitImage(picture, ImageReference::kBlitCopy);
    return true;
}

void BaseVideoTexture::UpdateVideoTextures()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) {
        // Cleared for paused textures too, and before Update, so that an upload made during Update
        // sets it again.
        texture.m_UploadedThisFrame = false;
        if (texture.IsPlaying())
            texture.Update();
    });
}

void BaseVideoTexture::PauseVideoTextures()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) { texture.Pause(); });
}

void BaseVideoTexture::StopVideoTextures()
{
    ForEachVideoTexture([](BaseVideoTexture& texture) { texture.Stop(); });
}

void InstallVideoTextureService()
{
    InstallService<VideoTextureService>(&s_VideoTextureService);
}

void RemoveVideoTextureService()
{
    // Unregisters the service; the object itself is static and is not destroyed here.
    InstallService<VideoTextureService>(nullptr);
}
