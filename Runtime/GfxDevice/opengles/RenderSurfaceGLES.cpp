/*
 * Creates the colour and depth surfaces behind render textures, points one shared framebuffer
 * object at a chosen pair, and copies drawn pixels into textures. Creation only allocates storage;
 * SetRenderTargets attaches it and records the active pair and level, which destruction, format
 * queries and the resolving grab read later. The back buffer is whichever framebuffer is bound
 * when SetRenderTargets first makes a switch, so the platform's own must be bound then. The format
 * probe fills the capability table that CreateColorSurface checks, so it has to run before any
 * 16-bit surface is requested. ES 1.1 and ES 2.0 share the code, with hasGLSL choosing between
 * them.
 */
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/GfxDevice/GLShellServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Surfaces are sampled without mipmaps and never wrap.
void SetSurfaceSampling(GLDispatch& gl, GLenum target, GLint filter)
{
    gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    // GL's default minifying filter reads mipmaps, and a texture that has only level 0 would then
    // count as incomplete.
    gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

struct ColorStorage
{
    // Passed to TexImage2D both as the internal format and as the pixel format, which ES requires
    // to match; the type alone tells the 16-bit layouts apart.
    GLenum format;
    GLenum type;
};

// Per render texture format; format 0 means no colour storage (the depth
// formats have none, the others are never flagged renderable here).
constexpr ColorStorage kColorStorage[kRTFormatCount] = {
    {GL_RGBA, GL_UNSIGNED_BYTE},          // 0 ARGB32
    {0, 0},                               // 1 Depth
    {0, 0},                               // 2 ARGBHalf
    {0, 0},                               // 3 ShadowMap
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5},    // 4 RGB565
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}, // 5 ARGB4444
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}, // 6 ARGB1555
    {0, 0},                               // 7 Default
    {0, 0},                               // 8 ARGB2101010
    {0, 0},                               // 9 DefaultHDR
    {0, 0},                               // 10 ARGB64
};

// The 16-bit formats: the probe's candidates, and what the back buffer's
// renderbuffer format or channel depths say about the default format.
constexpr struct
{
    RenderTextureFormat format;
    GLenum renderbufferFormat;
    // Red, green, blue and alpha depths, in the order GetDefaultFormat queries them.
    GLint bits[4];
} kSixteenBitFormats[] = {
    {kRTFormatRGB565, GL_RGB565_OES, {5, 6, 5, 0}},
    {kRTFormatARGB4444, GL_RGBA4_OES, {4, 4, 4, 4}},
    {kRTFormatARGB1555, GL_RGB5_A1_OES, {5, 5, 5, 1}},
};

// A colour surface of such a format has no colour image of its own, even when its texture ID is
// valid, so attaching and copying code must ask this before using the ID.
bool IsDepthColorFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

// Only the ES 2.0 device runs programs; its surfaces have depth textures,
// cube faces and colour buffers behind depth formats.
bool HasES2Surfaces(const GraphicsCaps& caps)
{
    return caps.hasGLSL;
}

// A cube surface is drawn one face at a time, the level naming the face.
GLenum ColorAttachmentTarget(const RenderSurfaceGLES& color, int level)
{
    if (!(color.flags & kSurfaceCreateCubeMap))
        return GL_TEXTURE_2D;
    // The six face enums are consecutive, so level 4 gives positive Z. The clamp turns the level
    // -1, passed where no face is meant, into face 0.
    return GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(std::clamp(level, 0, 5));
}

// A null handle stands for the back buffer and stays null through the cast, so callers test the
// result.
RenderSurfaceGLES* AsSurface(RenderSurfaceHandle handle)
{
    return static_cast<RenderSurfaceGLES*>(handle);
}

// The caller owns the result until DestroySurface. The format is a RenderTextureFormat when
// isColor is set and a DepthBufferFormat otherwise, so it must not be read without knowing which
// kind the surface is.
RenderSurfaceGLES* NewSurface(TextureID texture, int width, int height, bool isColor, int format, uint32_t flags)
{
    auto* surface = new RenderSurfaceGLES();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->isColor = isColor;
    surface->format = format;
    surface->flags = flags;
    return surface;
}

GLint GetInteger(GLenum name)
{
    // GL leaves the output untouched when it rejects a query, so an unknown name reads as 0.
    GLint value = 0;
    GetGL().GetIntegerv(name, &value);
    return value;
}

bool IsCube(const RenderSurfaceGLES& surface)
{
    return (surface.flags & kSurfaceCreateCubeMap) != 0;
}

// Copies the rectangle of the bound framebuffer into the surface's texture
// at its origin, a cube surface's into its face.
void CopyIntoSurface(GfxDevice& device, const RenderSurfaceGLES& surface, int x, int y, int width, int height)
{
    GLDispatch& gl = GetGL();
    const bool cube = IsCube(surface);
    // Binding through the device rather than with a raw GL call keeps its cached texture state in
    // step with GL.
    device.SetTexture(0, surface.textureID, cube ? kTexDimCube : kTexDim2D);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The source is whatever framebuffer is bound, so the caller must bind the right one first. A
    // cube surface takes the face stored by its last SetRenderTargets, since a grab names no
    // level.
    gl.CopyTexSubImage2D(ColorAttachmentTarget(surface, surface.face), 0, 0, 0, x, y, width, height);
}
} // namespace

// Returns null when the capabilities, format or size rule the surface out. A surface without
// storage is still a valid result: with an invalid texture ID, the caller gets an object that only
// carries size, format and flags.
RenderSurfaceHandle RenderTargetsGLES::CreateColorSurface(GfxDevice& device, TextureID texture, int width, int height,
                                                          RenderTextureFormat format, uint32_t flags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The range test on the format has to precede the capability lookup, and it also covers the
    // later index into kColorStorage.
    if (!caps.hasRenderToTexture || format < 0 || format >= kRTFormatCount ||
        !caps.supportsRenderTextureFormat[format] || width <= 0 || height <= 0)
        return nullptr;
    RenderSurfaceGLES* surface = NewSurface(texture, width, height, true, format, flags);
    GLDispatch& gl = GetGL();
    const bool es2 = HasES2Surfaces(caps);
    if (IsDepthColorFormat(format))
    {
        // The depth goes to the depth surface's texture; ES 2.0 framebuffers
        // still want a colour attachment to be complete.
        if (es2)
        {
            gl.GenRenderbuffersOES(1, &surface->renderBuffer);
            gl.BindRenderbufferOES(GL_RENDERBUFFER_OES, surface->renderBuffer);
            // ES 2.0 wants attachments of equal size, so this filler takes the full width and
            // height; RGBA4 keeps it to 16 bits per pixel.
            gl.RenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA4, width, height);
        }
        return surface;
    }
    // ES 1.1 has no cube map target to give a cube surface storage on.
    const bool cube = (flags & kSurfaceCreateCubeMap) != 0;
    if (!texture.IsValid() || (cube && !es2))
        return surface;

    const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    device.SetTexture(0, texture, cube ? kTexDimCube : kTexDim2D);
    SetSurfaceSampling(gl, target, GL_NEAREST);
    const ColorStorage& storage = kColorStorage[format];
    if (cube)
    {
        // A cube texture is complete only when all six faces have the same size and format. The
        // null data reserves storage and leaves the contents undefined.
        for (GLenum face = 0; face < 6; ++face)
            gl.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, static_cast<GLint>(storage.format), width,
                          height, 0, storage.format, storage.type, nullptr);
        return surface;
    }
    gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(storage.format), width, height, 0, storage.format,
                  storage.type, nullptr);
    if (flags & kSurfaceCreateMipMaps)
    {
        if (es2)
            std::printf("WARNING: Render target created with mip-map chain - potential performance penalty!\n");
        // Level 0 is still undefined here, so this call serves to allocate the smaller levels.
        // Their real contents come when SetRenderTargets switches away from the surface.
        gl.GenerateMipmapOES(GL_TEXTURE_2D);
    }
    return surface;
}

// Depth lives in a texture if the ID is valid, otherwise in a renderbuffer. With neither a texture
// nor a depth format the surface owns no GL object, and attaching it leaves the framebuffer
// without depth.
RenderSurfaceHandle RenderTargetsGLES::CreateDepthSurface(GfxDevice& device, TextureID texture, int width, int height,
                                                          DepthBufferFormat format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || width <= 0 || height <= 0)
        return nullptr;
    RenderSurfaceGLES* surface = NewSurface(texture, width, height, false, format, 0);
    GLDispatch& gl = GetGL();
    const bool es2 = HasES2Surfaces(caps);
    const bool deep = format == kDepthFormat24;
    if (texture.IsValid())
    {
        device.SetTexture(0, texture, kTexDim2D);
        if (!es2)
        {
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16_OES, width, height, 0, GL_DEPTH_COMPONENT16_OES,
                          GL_UNSIGNED_BYTE, nullptr);
            return surface;
        }
        // Depth textures take 32-bit texels (GL refuses bytes) unless the
        // packed depth-stencil form holds the 24 bits.
        const bool packed = deep && caps.hasPackedDepthStencil;
        // A 24-bit request with packed support becomes DEPTH_STENCIL with 24_8 texels. Without
        // that support it gets the same DEPTH_COMPONENT texture as a 16-bit request.
        const GLenum storage = packed ? GL_DEPTH_STENCIL_OES : GL_DEPTH_COMPONENT;
        gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(storage), width, height, 0, storage,
                      packed ? GL_UNSIGNED_INT_24_8_OES : GL_UNSIGNED_INT, nullptr);
        SetSurfaceSampling(gl, GL_TEXTURE_2D, GL_LINEAR);
    }
    else if (format != kDepthFormatNone)
    {
        gl.GenRenderbuffersOES(1, &surface->renderBuffer);
        gl.BindRenderbufferOES(GL_RENDERBUFFER_OES, surface->renderBuffer);
        // 16 bits is the fallback. A 24-bit request takes the packed form first, on ES 2.0 only,
        // because it brings stencil too; on ES 1.1 it becomes DEPTH_COMPONENT24 if the driver has
        // it and otherwise stays at 16 bits.
        GLenum storage = GL_DEPTH_COMPONENT16_OES;
        if (deep && es2 && caps.hasPackedDepthStencil)
            storage = GL_DEPTH24_STENCIL8_OES;
        else if (deep && caps.has24BitDepth)
            storage = GL_DEPTH_COMPONENT24_OES;
        gl.RenderbufferStorageOES(GL_RENDERBUFFER_OES, storage, width, height);
    }
    return surface;
}

// Clears the caller's handle, so a second call with it does nothing. Other copies of the handle
// are left dangling.
void RenderTargetsGLES::DestroySurface(GfxDevice& device, RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES* surface = AsSurface(handle);
    if (!surface)
        return;
    if (surface->textureID.IsValid())
        device.DeleteTexture(surface->textureID);
    if (handle == m_ActiveColor || handle == m_ActiveDepth)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        // Must come before the delete: SetRenderTargets still reads the outgoing colour surface
        // through m_ActiveColor, and afterwards the active handles are null instead of pointing at
        // freed memory.
        SetRenderTargets(device, nullptr, nullptr, -1);
    }
    if (surface->renderBuffer)
        GetGL().DeleteRenderbuffersOES(1, &surface->renderBuffer);
    delete surface;
    handle = nullptr;
}

// Created on first use and shared by all surface pairs, with only the attachments changing.
// Returns 0 without render-to-texture support, which SetRenderTargets takes as a reason to use the
// back buffer.
GLuint RenderTargetsGLES::GetFramebuffer()
{
    if (!m_Framebuffer && GetGraphicsCaps().hasRenderToTexture)
        GetGL().GenFramebuffersOES(1, &m_Framebuffer);
    return m_Framebuffer;
}

// Needs m_DefaultFramebuffer to be known already; SetRenderTargets records it before calling here.
void RenderTargetsGLES::BindBackBuffer()
{
    GLDispatch& gl = GetGL();
    // A failed query falls back to the back buffer's framebuffer; clear
    // what earlier calls left so the check sees only this one.
    ClearGLErrors();
    GLint current = m_DefaultFramebuffer;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &current);
    if (gl.GetError() != GL_NO_ERROR)
        current = m_DefaultFramebuffer;
    // Detaching acts on the bound framebuffer, so it happens before the switch and only when that
    // is not the back buffer, whose own attachments would otherwise be stripped. The framebuffer
    // left behind then holds no reference to a surface's colour or depth.
    if (current != m_DefaultFramebuffer)
    {
        GLint attachment = 0;
        gl.GetFramebufferAttachmentParameterivOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_OES, &attachment);
        // An empty attachment point reports neither a renderbuffer nor a texture and takes the
        // texture branch, where detaching nothing is harmless.
        if (attachment == GL_RENDERBUFFER_OES)
            gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, 0);
        else
            gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
        gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
    }
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(m_DefaultFramebuffer));
}

// Drawing off screen takes both handles; if either is null the back buffer is bound.
// kTargetsRefused means the pair was incomplete and the back buffer is bound in its place, so the
// caller must not assume its surfaces are being drawn to.
RenderTargetSwitch RenderTargetsGLES::SetRenderTargets(GfxDevice& device, RenderSurfaceHandle colorHandle,
                                                       RenderSurfaceHandle depthHandle, int level)
{
    // The level is part of the comparison because a cube keeps the same pair while moving between
    // faces: going from level 2 to 3 has to attach another image.
    if (colorHandle == m_ActiveColor && depthHandle == m_ActiveDepth && level == m_ActiveLevel)
        return kTargetsUnchanged;
    GLDispatch& gl = GetGL();
    // The value -1 means not yet recorded. This has to be read before the first bind below, and
    // the name need not be 0.
    if (m_DefaultFramebuffer == -1)
        m_DefaultFramebuffer = GetInteger(GL_FRAMEBUFFER_BINDING_OES);
    device.GetFrameStats().renderTargetChanges += 1;

    bool complete = true;
    RenderSurfaceGLES* color = AsSurface(colorHandle);
    RenderSurfaceGLES* depth = AsSurface(depthHandle);
    if (color && depth && GetFramebuffer())
    {
        if (IsCube(*color))
            color->face = std::clamp(level, 0, 5);
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, m_Framebuffer);
        // The format is tested as well as the ID because a depth format's texture holds no colour.
        // Such a surface attaches its RGBA4 filler on ES 2.0 and nothing on ES 1.1.
        if (color->textureID.IsValid() && !IsDepthColorFormat(color->format))
            gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, ColorAttachmentTarget(*color, level),
                                       color->textureID.m_ID, 0);
        else if (color->renderBuffer)
            gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                          color->renderBuffer);
        else
            // Without storage of its own the previous target's colour would stay attached.
            gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
        // A depth surface with no storage passes renderbuffer 0, which also removes the depth left
        // attached by the previous pair.
        if (depth->textureID.IsValid())
            gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_TEXTURE_2D,
                                       depth->textureID.m_ID, 0);
        else
            gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                          depth->renderBuffer);
        // Completeness depends on the two attachments together, so it can be checked only once
        // both are in place.
        const GLenum status = gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
        if (status != GL_FRAMEBUFFER_COMPLETE_OES)
        {
            char message[128];
            std::snprintf(message, sizeof(message),
                          "RenderTexture error: framebuffer incomplete (status 0x%04X). Switching to main context.",
                          status);
            ErrorString(message);
            complete = false;
            BindBackBuffer();
        }
    }
    else
    {
        BindBackBuffer();
    }

    // m_ActiveColor still names the outgoing surface until the assignments below. Its smaller mip
    // levels are out of date once level 0 has been drawn to, so they are rebuilt here, when
    // drawing to that pair has ended.
    RenderSurfaceGLES* previous = AsSurface(m_ActiveColor);
    if (previous && (previous->flags & kSurfaceCreateMipMaps) && previous->textureID.IsValid())
    {
        device.SetTexture(0, previous->textureID, kTexDim2D);
        gl.GenerateMipmapOES(GL_TEXTURE_2D);
    }
    // A refused pair is recorded as the back buffer, so requesting it again makes a fresh attempt
    // instead of returning kTargetsUnchanged.
    m_ActiveColor = complete ? colorHandle : nullptr;
    m_ActiveDepth = complete ? depthHandle : nullptr;
    m_ActiveLevel = complete ? level : 0;
    return complete ? kTargetsChanged : kTargetsRefused;
}

// Fills the colour surface from the bound framebuffer in one of three ways: through resolved
// temporaries, by a direct multisample resolve, or by a plain copy. False means that nothing was
// copied.
bool RenderTargetsGLES::GrabIntoTexture(GfxDevice& device, RenderSurfaceHandle colorHandle,
                                        RenderSurfaceHandle depthHandle, int x, int y, int width, int height)
{
    RenderSurfaceGLES* color = AsSurface(colorHandle);
    if (!color)
        return false;
    const RenderSurfaceGLES* depth = AsSurface(depthHandle);
    const bool es2 = HasES2Surfaces(GetGraphicsCaps());
    // ES 1.1 gives cube surfaces no storage to copy into.
    if (IsCube(*color) && !es2)
        return false;
    if (es2 && IsMultisampleResolveNeeded(GetFramebuffer()))
    {
        // The resolve fills whole 2D attachments: a part of the screen, or a
        // cube face, goes through screen-sized temporaries.
        const bool wholeScreen = IsScreenManager() && x == 0 && y == 0 &&
                                 width == GetScreenManager().GetWidth() && height == GetScreenManager().GetHeight();
        // On a 1280x720 screen, a grab of 0, 0, 1280, 720 into a 2D surface resolves straight into
        // it, while a width of 640 or a cube surface goes through the temporaries.
        if (!wholeScreen || IsCube(*color))
            return GrabThroughResolvedCopy(device, *color, depth, x, y, width, height);
    }
    // A depth format passes texture 0, so its ID is not taken for a colour destination; its filler
    // renderbuffer is passed instead.
    const GLuint colorTexture = IsDepthColorFormat(color->format) ? 0 : color->textureID.m_ID;
    if (ResolveMultisampleInto(GetFramebuffer(), colorTexture, color->renderBuffer,
                               depth ? depth->textureID.m_ID : 0, depth ? depth->renderBuffer : 0))
        return true;
    if (!color->textureID.IsValid() || IsDepthColorFormat(color->format))
        return false;
    CopyIntoSurface(device, *color, x, y, width, height);
    return true;
}

// Resolves the full screen into a temporary pair, makes that pair the target so it can be read,
// and copies the wanted rectangle out of it. The earlier targets are restored whether or not the
// copy took place.
bool RenderTargetsGLES::GrabThroughResolvedCopy(GfxDevice& device, RenderSurfaceGLES& color,
                                                const RenderSurfaceGLES* depth, int x, int y, int width, int height)
{
    if (!color.textureID.IsValid() || IsDepthColorFormat(color.format))
        return false;
    // Without a screen manager, the temporary is just large enough to hold the rectangle: x 100
    // and width 200 give 300.
    const int screenWidth = IsScreenManager() ? GetScreenManager().GetWidth() : x + width;
    const int screenHeight = IsScreenManager() ? GetScreenManager().GetHeight() : y + height;
    // The temporary's texture is an engine ID, so it cannot take a name a
    // texture already has. Its depth is a render buffer: only colour is copied.
    RenderSurfaceHandle tempColor = CreateColorSurface(device, device.CreateTextureID(), screenWidth, screenHeight,
                                                       static_cast<RenderTextureFormat>(color.format), 0);
    RenderSurfaceHandle tempDepth = CreateDepthSurface(device, TextureID(), screenWidth, screenHeight,
                                                       static_cast<DepthBufferFormat>(depth ? depth->format : 0));
    bool copied = false;
    if (tempColor && tempDepth)
    {
        const RenderSurfaceGLES& resolved = *AsSurface(tempColor);
        ResolveMultisampleInto(GetFramebuffer(), resolved.textureID.m_ID, resolved.renderBuffer, 0,
                               AsSurface(tempDepth)->renderBuffer);
        const GLint previousFramebuffer = GetInteger(GL_FRAMEBUFFER_BINDING_OES);
        const RenderSurfaceHandle savedColor = m_ActiveColor, savedDepth = m_ActiveDepth;
        const int savedLevel = m_ActiveLevel;
        // After a refusal the back buffer would be bound, and the copy would read from it instead
        // of the resolved pixels.
        if (SetRenderTargets(device, tempColor, tempDepth, -1) == kTargetsChanged)
        {
            // The temporary starts at the screen's origin, so x and y apply to it unchanged.
            CopyIntoSurface(device, color, x, y, width, height);
            copied = true;
        }
        SetRenderTargets(device, savedColor, savedDepth, savedLevel);
        // SetRenderTargets restores only the tracked targets, and returns early if they are
        // already active, so the framebuffer bound before the switch is put back by name.
        GetGL().BindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previousFramebuffer));
    }
    // Reached on failure too, as DestroySurface accepts null. With the saved targets already
    // restored, neither temporary is active and no warning is raised.
    DestroySurface(device, tempColor);
    DestroySurface(device, tempDepth);
    return copied;
}

bool RenderTargetsGLES::CurrentTargetHasColor() const
{
    // No active colour surface means the back buffer, which counts as having colour.
    const RenderSurfaceGLES* color = AsSurface(m_ActiveColor);
    return !color || !IsDepthColorFormat(color->format);
}

// Asks the active surface first, then the bound renderbuffer, and only then the channel depths of
// the bound framebuffer. Whatever matches no 16-bit row stays ARGB32.
RenderTextureFormat RenderTargetsGLES::GetDefaultFormat() const
{
    RenderTextureFormat format = kRTFormatARGB32;
    if (const RenderSurfaceGLES* color = AsSurface(m_ActiveColor))
    {
        format = static_cast<RenderTextureFormat>(color->format);
    }
    else if (GetInteger(GL_RENDERBUFFER_BINDING_OES) != 0)
    {
        GLint internalFormat = 0;
        GetGL().GetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_INTERNAL_FORMAT_OES,
                                              &internalFormat);
        for (const auto& candidate : kSixteenBitFormats)
        {
            if (static_cast<GLenum>(internalFormat) == candidate.renderbufferFormat)
                format = candidate.format;
        }
    }
    else
    {
        const GLint bits[4] = {GetInteger(GL_RED_BITS), GetInteger(GL_GREEN_BITS), GetInteger(GL_BLUE_BITS),
                               GetInteger(GL_ALPHA_BITS)};
        for (const auto& candidate : kSixteenBitFormats)
        {
            // All four depths must agree: 5, 6, 5, 0 gives RGB565, while 8, 8, 8, 8 matches no
            // row.
            if (std::equal(bits, bits + 4, candidate.bits))
                format = candidate.format;
        }
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A back buffer found to be RGB565 is still reported as ARGB32 if the probe turned RGB565
    // down.
    return format >= 0 && format < kRTFormatCount && caps.supportsRenderTextureFormat[format] ? format
                                                                                             : kRTFormatARGB32;
}

// Makes no GL calls: the names are dropped, not deleted, as suits a context that is already gone.
// The next switch records the back buffer again and creates a new framebuffer on demand. Surfaces
// are not freed and remain with their owners.
void RenderTargetsGLES::ForgetGLObjects()
{
    m_Framebuffer = 0;
    m_DefaultFramebuffer = -1;
    m_ActiveColor = nullptr;
    m_ActiveDepth = nullptr;
    m_ActiveLevel = 0;
}

// Tries each 16-bit format as an 8x8 texture beside a 16-bit depth buffer and stores whether the
// framebuffer is complete. It needs a current context and hasGLSL already set. Its binds bypass
// the device's caches, so a device that already exists would not know of them.
void ProbeRenderTextureFormatsGLES(GraphicsCaps& caps)
{
    GLDispatch& gl = GetGL();
    const GLint framebuffer = GetInteger(GL_FRAMEBUFFER_BINDING_OES);
    const GLint renderbuffer = GetInteger(GL_RENDERBUFFER_BINDING_OES);
    GLuint probeFramebuffer = 0, probeDepth = 0;
    gl.GenFramebuffersOES(1, &probeFramebuffer);
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, probeFramebuffer);
    gl.GenRenderbuffersOES(1, &probeDepth);
    gl.BindRenderbufferOES(GL_RENDERBUFFER_OES, probeDepth);
    gl.RenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, 8, 8);
    // Taken from the engine's allocator because engine IDs double as GL names; a name generated by
    // GL could clash with one the engine hands out.
    const GLuint texture = AllocateTextureID().m_ID;

    for (const auto& candidate : kSixteenBitFormats)
    {
        const ColorStorage& storage = kColorStorage[candidate.format];
        // Texturing is a switch of the fixed-function pipeline only.
        if (!caps.hasGLSL)
            gl.Enable(GL_TEXTURE_2D);
        gl.BindTexture(GL_TEXTURE_2D, texture);
        SetSurfaceSampling(gl, GL_TEXTURE_2D, GL_NEAREST);
        // One texture serves all candidates, since each call replaces the storage of the one
        // before.
        gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(storage.format), 8, 8, 0, storage.format, storage.type,
                      nullptr);
        gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
        gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, probeDepth);
        caps.supportsRenderTextureFormat[candidate.format] =
            gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
        gl.BindTexture(GL_TEXTURE_2D, 0);
    }

    gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
    // The caller's framebuffer is rebound before the probe's is deleted, because deleting a bound
    // framebuffer makes GL fall back to 0, which need not be the one the caller had.
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer));
    gl.DeleteFramebuffersOES(1, &probeFramebuffer);
    gl.BindRenderbufferOES(GL_RENDERBUFFER_OES, static_cast<GLuint>(renderbuffer));
    gl.DeleteRenderbuffersOES(1, &probeDepth);
    gl.DeleteTextures(1, &texture);
}
