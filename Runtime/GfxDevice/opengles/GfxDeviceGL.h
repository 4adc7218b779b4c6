#pragma once
// What both OpenGL ES devices do alike, between the device interface and
// each back end: the vertex buffers they make (each back end says which
// kind), the render surfaces and targets with their grabs, texture upload
// and read-back, the present, and the part of a lost context that is not
// program state. The back ends keep their own state caches, transforms,
// lighting and immediate mode. Main thread only.

#include <memory>

#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

class GfxDeviceGL : public GfxDevice
{
public:
    ~GfxDeviceGL() override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, RenderTextureFormat format,
                                                 uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, DepthBufferFormat format,
                                                 uint32_t createFlags) override;
    // Then InvalidateState.
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    // A change forgets the blend state: the colour mask depends on whether
    // the new target has colour.
    bool SetRenderTargets(int colorCount, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int level,
                          uint32_t flags) override;
    RenderSurfaceHandle GetActiveColorSurface() const override { return m_RenderTargets.GetActiveColor(); }
    RenderSurfaceHandle GetActiveDepthSurface() const override { return m_RenderTargets.GetActiveDepth(); }
    bool GrabIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                         int height) override;
    RenderTextureFormat GetDefaultRTFormat() const override { return m_RenderTargets.GetDefaultFormat(); }
    RenderTextureFormat GetDefaultHDRRTFormat() const override { return m_RenderTargets.GetDefaultFormat(); }
    // The shell's framebuffer for the screen (its own, or the multisampled
    // one while anti-aliasing is on).
    void SetDefaultFramebuffer(GLuint framebuffer) { m_RenderTargets.SetDefaultFramebuffer(framebuffer); }

    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter,
                          TextureWrapMode wrap, int anisoLevel, bool hasMipMap, int colorSpace) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, TextureFormat format, int mipCount, bool fullUpload, int skipMipLevels,
                         int lightmapFormat, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int colorSpace) override;
    // Refused with an error where the device has no cube maps (ES 1.1).
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, bool fullUpload, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, bool fullUpload) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override;

    void PresentFrame() override;
    void FinishRendering() override;
    // Buffers make their GL objects again, the framebuffer names are
    // forgotten, every texture is uploaded again and every render texture
    // lets its surfaces go; then InvalidateState.
    void OnContextRecreated() override;

protected:
    // The back end's kinds of buffer.
    virtual VBO* NewVBO() = 0;
    virtual std::unique_ptr<DynamicVBO> NewDynamicVBO() = 0;

    void ForgetBlendState() { m_CurrentBlendState = nullptr; }
    bool CurrentTargetHasColor() const { return m_RenderTargets.CurrentTargetHasColor(); }
    bool DrawsThroughDeviceFramebuffer() const { return m_RenderTargets.DrawsThroughDeviceFramebuffer(); }
    DynamicVBO* GetDynamicVBOIfMade() const { return m_DynamicVBO.get(); }

    // The blend state applied last; null when GL's is not known.
    const DeviceBlendState* m_CurrentBlendState = nullptr;
    RenderTargetsGLES m_RenderTargets;

private:
    std::unique_ptr<DynamicVBO> m_DynamicVBO;
};
