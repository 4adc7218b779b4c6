#pragma once
// Render surfaces of the OpenGL ES devices: the record behind a render
// texture's colour or depth surface, and the device-wide target state. Every
// render texture is drawn through the device's one framebuffer object; the
// back buffer's own framebuffer is read from GL at the first switch.
// Main thread only.

#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
struct GfxDeviceStats;
struct GraphicsCaps;

struct RenderSurfaceGLES : RenderSurfaceBase
{
    // 0 when the surface has no texture.
    TextureID textureID;
    int width = 0;
    int height = 0;
    bool isColor = false;
    GLuint renderBuffer = 0;
    // Colour surfaces: a render texture format; depth surfaces: a depth format.
    int format = 0;
    // Colour surfaces: 1 cube map, 2 mip maps, 4 sRGB.
    uint32_t flags = 0;
    // Cube colour surfaces: the face last bound as the target (0 +X to
    // 5 -Z), which grabs fill too.
    int face = 0;
};

enum RenderSurfaceFlags
{
    kSurfaceCreateCubeMap = 1,
    kSurfaceCreateMipMaps = 2,
    kSurfaceCreateSRGB = 4,
};

enum RenderTargetSwitch
{
    kTargetsUnchanged,
    kTargetsChanged,
    // The framebuffer was incomplete: the back buffer is bound instead.
    kTargetsRefused,
};

class RenderTargetsGLES
{
public:
    // Null when render textures or the format are not supported.
    RenderSurfaceHandle CreateColorSurface(GfxDevice& device, TextureID texture, int width, int height,
                                           RenderTextureFormat format, uint32_t flags);
    RenderSurfaceHandle CreateDepthSurface(GfxDevice& device, TextureID texture, int width, int height,
                                           DepthBufferFormat format);
    // Deletes the surface's texture through the device; the active surface
    // is switched away from first. The caller invalidates the device state.
    void DestroySurface(GfxDevice& device, RenderSurfaceHandle& surface);
    // Only a colour surface with a depth surface is bound as a render
    // texture; anything else returns to the back buffer. A framebuffer GL
    // finds incomplete is refused: the error is logged and the back buffer
    // is bound.
    RenderTargetSwitch SetRenderTargets(GfxDevice& device, RenderSurfaceHandle color, RenderSurfaceHandle depth, int level);
    // Copies a rectangle of the current target into the colour surface's
    // texture at its origin (a cube surface's face last bound as the
    // target); false for a null colour surface and for one without storage.
    // A multisampled back buffer is resolved first: on ES 2.0 straight into
    // the surface for a whole-screen grab, else into screen-sized temporary
    // surfaces the rectangle is copied from.
    bool GrabIntoTexture(GfxDevice& device, RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                         int width, int height);

    RenderSurfaceHandle GetActiveColor() const { return m_ActiveColor; }
    RenderSurfaceHandle GetActiveDepth() const { return m_ActiveDepth; }
    // False only while the active colour surface has a depth format.
    bool CurrentTargetHasColor() const;
    // A render texture is drawn into: the device's framebuffer is bound,
    // not the back buffer's.
    bool DrawsThroughDeviceFramebuffer() const { return m_ActiveColor != nullptr; }
    // The active colour surface's format, else the back buffer's; 0 unless
    // that format is renderable.
    RenderTextureFormat GetDefaultFormat() const;
    // After a lost context: the framebuffer names are gone.
    void ForgetGLObjects();
    // The framebuffer the back buffer is drawn through; the shell names it
    // when it makes or rebuilds its surface.
    void SetDefaultFramebuffer(GLuint framebuffer) { m_DefaultFramebuffer = static_cast<GLint>(framebuffer); }

private:
    GLuint GetFramebuffer();
    void BindBackBuffer();
    bool GrabThroughResolvedCopy(GfxDevice& device, RenderSurfaceGLES& color, const RenderSurfaceGLES* depth, int x,
                                 int y, int width, int height);

    GLuint m_Framebuffer = 0;
    GLint m_DefaultFramebuffer = -1;
    RenderSurfaceHandle m_ActiveColor = nullptr;
    RenderSurfaceHandle m_ActiveDepth = nullptr;
    int m_ActiveLevel = 0;
};

// OpenGL ES 1.1 creation, before the device exists: which of the 16-bit
// colour formats (4 RGB 5:6:5, 5 RGBA 4:4:4:4, 6 RGBA 5:5:5:1) make a
// complete framebuffer with a 16-bit depth buffer. The probe's texture name
// is an engine texture ID, so it never collides with a texture's.
void ProbeRenderTextureFormatsGLES(GraphicsCaps& caps);
