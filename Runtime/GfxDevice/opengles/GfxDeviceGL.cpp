/*
 * The part of the device that the GL back ends share: it passes calls on to the render target
 * object, the texture functions and the vertex buffers, and keeps the cached GL state honest
 * around them. Back ends supply the buffer classes through NewVBO and NewDynamicVBO. Work that
 * changes GL behind the state cache is followed by InvalidateState or ForgetBlendState, and
 * OnContextRecreated rebuilds everything in a fixed order after a lost context.
 */
#include "Runtime/GfxDevice/opengles/GfxDeviceGL.h"

#include "Runtime/GfxDevice/GLShellServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Graphics/TextureService.h"
#include "Runtime/Logging/LogAssert.h"

// Meshes own their vertex buffers; the base lets go of the ones still listed.
GfxDeviceGL::~GfxDeviceGL() = default;

// Vertex buffers ---------------------------------------------------------------------

VBO* GfxDeviceGL::CreateVBO()
{
    VBO* vbo = NewVBO();
    // Registering puts the buffer in the list that OnContextRecreated walks; without it the buffer
    // would keep names from the old context.
    RegisterVBO(*vbo);
    return vbo;
}

void GfxDeviceGL::DeleteVBO(VBO* vbo)
{
    // Null is allowed, since delete ignores it.
    delete vbo;
}

DynamicVBO& GfxDeviceGL::GetDynamicVBO()
{
    // Made on first use and then kept, so all callers share one buffer and one chunk at a time.
    if (!m_DynamicVBO)
        m_DynamicVBO = NewDynamicVBO();
    return *m_DynamicVBO;
}

// Render surfaces ---------------------------------------------------------------------

RenderSurfaceHandle GfxDeviceGL::CreateRenderColorSurface(TextureID texture, int width, int height,
                                                          RenderTextureFormat format, uint32_t createFlags)
{
    return m_RenderTargets.CreateColorSurface(*this, texture, width, height, format, createFlags);
}

RenderSurfaceHandle GfxDeviceGL::CreateRenderDepthSurface(TextureID texture, int width, int height,
                                                          DepthBufferFormat format, uint32_t createFlags)
{
    return m_RenderTargets.CreateDepthSurface(*this, texture, width, height, format);
}

void GfxDeviceGL::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    // An empty handle returns before InvalidateState, so it does not cost a full state reset.
    if (!surface)
        return;
    m_RenderTargets.DestroySurface(*this, surface);
    // GL resets a binding to 0 when the bound object is deleted, so cached bindings may no longer
    // be true.
    InvalidateState();
}

bool GfxDeviceGL::SetRenderTargets(int colorCount, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int level,
                                   uint32_t flags)
{
    // Only the first colour surface is used; a count of 0 or a null array gives a null colour
    // surface.
    RenderSurfaceHandle color = colorCount > 0 && colors ? colors[0] : nullptr;
    const RenderTargetSwitch result = m_RenderTargets.SetRenderTargets(*this, color, depth, level);
    // The two tests differ on purpose of their results: blend state is forgotten for anything but
    // kTargetsUnchanged, while the return value is true for kTargetsChanged alone.
    if (result != kTargetsUnchanged)
        ForgetBlendState();
    return result == kTargetsChanged;
}

bool GfxDeviceGL::GrabIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                                  int height)
{
    return m_RenderTargets.GrabIntoTexture(*this, color, depth, x, y, width, height);
}

// Textures -------------------------------------------------------------------------------

void GfxDeviceGL::SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter,
                                   TextureWrapMode wrap, int anisoLevel, bool hasMipMap, int colorSpace)
{
    SetTextureParamsGLES(*this, texture, dimension, filter, wrap, anisoLevel, hasMipMap);
}

void GfxDeviceGL::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize,
                                  int width, int height, TextureFormat format, int mipCount, bool fullUpload,
                                  int skipMipLevels, int lightmapFormat, int colorSpace)
{
    UploadTexture2DGLES(*this, texture, dimension, data, dataSize, width, height, format, mipCount, skipMipLevels);
}

void GfxDeviceGL::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                         int y, int width, int height, TextureFormat format, int colorSpace)
{
    UploadTextureSubData2DGLES(*this, texture, data, dataSize, mipLevel, x, y, width, height, format);
}

void GfxDeviceGL::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                    TextureFormat format, int mipCount, bool fullUpload, int colorSpace)
{
    // InitGLESCaps turns hasCubeMaps off, so with those caps the call ends here with an error; the
    // upload is reached only under caps that allow cube maps.
    if (!GetGraphicsCaps().hasCubeMaps)
    {
        ErrorString("Cube textures are not supported by OpenGLES!");
        return;
    }
    UploadTextureCubeGLES(*this, texture, data, dataSize, faceDataSize, size, format, mipCount);
}

void GfxDeviceGL::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                  int depth, TextureFormat format, int mipCount, bool fullUpload)
{
    // Nothing is uploaded and the texture is left as it was, in line with has3DTextures being
    // false in InitGLESCaps.
    ErrorString("3D textures are not supported by OpenGLES!");
}

bool GfxDeviceGL::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                int destY)
{
    return ReadbackImageGLES(image, left, bottom, width, height, destX, destY);
}

bool GfxDeviceGL::ReadPixels(int x, int y, int width, int height, uint8_t* rgba)
{
    // The buffer must hold width x height x 4 bytes: 10 x 2 pixels need 80. Rows are multiples of
    // 4 bytes, so GL's default pack alignment adds no padding.
    if (!rgba || width <= 0 || height <= 0)
        return false;
    GetGL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

// Frames and the context ---------------------------------------------------------------

void GfxDeviceGL::PresentFrame()
{
    PresentFrameToScreen();
}

void GfxDeviceGL::FinishRendering()
{
    // Blocks until GL has completed all commands issued so far, which makes it costly inside a
    // frame.
    GetGL().Finish();
}

void GfxDeviceGL::OnContextRecreated()
{
    // The new context has none of the old one's array state, whatever
    // buffer names it hands out again.
    InvalidateVertexArrayState();
    // Covers the buffers made by CreateVBO that still exist; the dynamic buffer is held separately
    // and is handled next.
    for (VBO& vbo : GetVBOList())
        vbo.Recreate();
    // Tested directly instead of through GetDynamicVBO, which would create a buffer just to
    // rebuild it.
    if (m_DynamicVBO)
        m_DynamicVBO->Recreate();
    // The framebuffer names are forgotten first: render textures letting go
    // of their surfaces would otherwise bind the old context's names.
    m_RenderTargets.ForgetGLObjects();
    GetService<TextureService>().RecreateDeviceTextures();
    // Comes last so that any state cached while buffers and textures were being rebuilt is dropped
    // as well.
    InvalidateState();
}
