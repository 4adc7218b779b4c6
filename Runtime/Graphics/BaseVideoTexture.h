#pragma once
// A texture whose pixels come from outside the asset system, frame by frame
// (the camera texture of the platform layer). The base owns a CPU frame
// buffer in one 32-bit format, a device texture padded to powers of two, the
// play state and the once-a-frame update of every video texture; the derived
// class writes frames into the buffer and asks for them to be uploaded.
// The device texture is larger than the picture, so the base publishes the
// UV scale that keeps sampling inside the picture. Main thread only: a
// source whose frames arrive on another thread hands them over first.
//
// No class registration of its own: it answers the texture class ID, the
// derived class registers.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"

class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    int GetRuntimeMemorySize() const override
    {
        // Sizes that failed to initialise may be past what an int holds.
        const int64_t bytes = int64_t{m_PaddedWidth} * m_PaddedHeight * 4;
        return bytes > INT32_MAX ? INT32_MAX : static_cast<int>(bytes);
    }
    int GetDimension() const override { return kTexDim2D; }
    // False without a frame buffer.
    bool ExtractImage(ImageReference& destination, int imageIndex = 0) const override;
    int GetWidth() const override { return m_VideoWidth; }
    int GetHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    void Reupload() override {}

    // Produces a frame; called once a frame while playing.
    virtual void Update() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual TextureFormat GetBufferTextureFormat() const { return kTexFormatARGB32; }

    // Sizes the frame buffer for a picture of width × height and makes the
    // device texture (every pixel 255: opaque black in ARGB32). A size whose
    // buffer would overflow is reported and leaves no buffer.
    void InitVideoMemory(int width, int height);
    // Refreshes the spare column and row from the picture's last ones and
    // uploads the whole buffer.
    void UploadTextureData();
    // Uploads a frame straight from its source's rows, with the spare column
    // and row repeating its edge, where copying it into the frame buffer
    // first would pass over every pixel twice. The frame must have the
    // picture's size and packed rows (width × 4 bytes apart: the device
    // takes no row pitch); false, and nothing uploaded, otherwise or without
    // a frame buffer. The texture holds the frame, which extraction then
    // reads, until the next upload.
    bool UploadFrame(std::shared_ptr<const uint8_t> pixels, int width, int height, int bytesPerRow);
    void ReleaseVideoMemory();

    // The buffer is one column and one row wider than the picture when the
    // padded size leaves room, so bilinear sampling at the edge repeats it.
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }
    uint32_t* GetFrameBuffer() const { return m_FrameBuffer; }
    bool IsUploadedThisFrame() const { return m_UploadedThisFrame; }

    // The player's steps: once a frame, on a plain level switch, at quit.
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();

private:
    int m_VideoWidth = 16;
    int m_VideoHeight = 16;
    int m_PaddedWidth = 16;
    int m_PaddedHeight = 16;
    int m_BufferWidth = 0;
    int m_BufferHeight = 0;
    uint32_t* m_FrameBuffer = nullptr;
    // The allocation: one spare row in front of the buffer.
    uint32_t* m_Allocation = nullptr;
    // The frame last uploaded straight from its source, and the spare
    // column gathered from it.
    std::shared_ptr<const uint8_t> m_UploadedFrame;
    std::vector<uint32_t> m_EdgeColumn;
    bool m_IsPlaying = false;
    bool m_UploadedThisFrame = false;
};

// The service the player loop reaches video textures through.
void InstallVideoTextureService();
void RemoveVideoTextureService();
