/*
 * Holds the single GL context and the framebuffers the engine renders into, and turns a finished
 * frame into a present. CreateGLContext comes first because it installs the GL function table that
 * the other steps call through; InitSurfaceState then fills in a surface's settings, and
 * CreateSurface sizes it and allocates its buffers. PresentSurface resolves, captures, discards
 * and hands out the frame, and afterwards rebuilds the buffers if the colour depth or sample count
 * settings have moved on. The two extension flags decide which of these steps run, and the
 * graphics device is told its default framebuffer as the buffers are built.
 */
#include "Classes/iPhone_GlesSupport.h"

#include <cmath>
#include <vector>

#include "Classes/ShellEngine.h"
#include "Platform/DeviceConfiguration.h"
#include "Platform/GLContext.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Camera/Screenshot.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Owned here. GetShellGLContext hands out a raw pointer, which dangles once DestroyGLContext has
// run.
std::unique_ptr<Platform::GLContext> s_Context;
GLSurfaceState s_MainSurface;
GLViewLayer s_Layer;
// Both extension flags stay false until ProbeGLExtensions or SetGLExtensionSupport writes them, so
// a surface initialised before that starts with a sample count of 0.
bool s_DiscardSupported = false;
bool s_MultisampleSupported = false;
// Either this flag or the next one stops PresentSurface. They are separate so that ending a
// rotation redraw does not also lift a pause.
bool s_RedrawWithoutPresent = false;
bool s_ApplicationPaused = false;
PresentHook s_PresentHook;
// Counts presents that reached the hand-out step, with or without a hook; suppressed or paused
// presents and those without a colour renderbuffer are left out.
int s_PresentedFrames = 0;

void CheckGLError(const char* file, int line)
{
    // GL can hold several error flags, and each GetError call clears one, so the loop drains them.
    // The bound of 16 keeps it from spinning forever if the driver goes on returning an error.
    for (int guard = 0; guard < 16; ++guard)
    {
        const GLenum error = GetGL().GetError();
        if (error == GL_NO_ERROR)
            return;
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
    }
}
// A macro, so that __LINE__ is the line of the caller and not of CheckGLError.
#define CHECK_GL() CheckGLError("Classes/iPhone_GlesSupport.cpp", __LINE__)

// The framebuffer calls of the context's API: the OES extension under
// OpenGL ES 1.1, the core names under 2.0. The enums are the same.
struct FramebufferCalls
{
    decltype(GLDispatch::GenFramebuffersOES) genFramebuffers;
    decltype(GLDispatch::DeleteFramebuffersOES) deleteFramebuffers;
    decltype(GLDispatch::BindFramebufferOES) bindFramebuffer;
    decltype(GLDispatch::GenRenderbuffersOES) genRenderbuffers;
    decltype(GLDispatch::DeleteRenderbuffersOES) deleteRenderbuffers;
    decltype(GLDispatch::BindRenderbufferOES) bindRenderbuffer;
    decltype(GLDispatch::RenderbufferStorageOES) renderbufferStorage;
    decltype(GLDispatch::FramebufferRenderbufferOES) framebufferRenderbuffer;
};

// The result is a copy of the pointers in the installed table, so fetch it again after the table
// or the context changes. Without a context the OES set is returned.
FramebufferCalls GetFramebufferCalls()
{
    GLDispatch& gl = GetGL();
    if (s_Context && s_Context->GetAPI() == 2)
        return {gl.GenFramebuffers, gl.DeleteFramebuffers, gl.BindFramebuffer, gl.GenRenderbuffers,
                gl.DeleteRenderbuffers, gl.BindRenderbuffer, gl.RenderbufferStorage, gl.FramebufferRenderbuffer};
    return {gl.GenFramebuffersOES, gl.DeleteFramebuffersOES, gl.BindFramebufferOES, gl.GenRenderbuffersOES,
            gl.DeleteRenderbuffersOES, gl.BindRenderbufferOES, gl.RenderbufferStorageOES,
            gl.FramebufferRenderbufferOES};
}

// Does nothing when no device exists yet, as when the first surface is made before the device, or
// when the device is neither of the two GL ones.
void SetDeviceDefaultFramebuffer(GLuint framebuffer)
{
    if (!IsGfxDevice())
        return;
    if (auto* device = dynamic_cast<GfxDeviceGLES*>(&GetGfxDevice()))
        device->SetDefaultFramebuffer(framebuffer);
    else if (auto* device20 = dynamic_cast<GfxDeviceGLES20*>(&GetGfxDevice()))
        device20->SetDefaultFramebuffer(framebuffer);
}

// Name 0 means "no buffer" throughout the surface state. Clearing the name here makes a second
// call harmless.
void DeleteRenderbuffer(const FramebufferCalls& fb, GLuint& name)
{
    if (name)
        fb.deleteRenderbuffers(1, &name);
    name = 0;
}

void DestroyAuxBuffers(GLSurfaceState& surface)
{
    const FramebufferCalls fb = GetFramebufferCalls();
    DeleteRenderbuffer(fb, surface.depthRenderbuffer);
    DeleteRenderbuffer(fb, surface.msaaDepthRenderbuffer);
    DeleteRenderbuffer(fb, surface.msaaColorRenderbuffer);
    if (surface.msaaFramebuffer)
        fb.deleteFramebuffers(1, &surface.msaaFramebuffer);
    surface.msaaFramebuffer = 0;
    CHECK_GL();
}

// Rebuilds only the depth and multisample buffers; the colour renderbuffer, framebuffer, size and
// formats must already be set. It leaves bound, and set as the device's default, the framebuffer
// the next frame draws into: the surface's own for a single sample, the multisampled one
// otherwise.
void CreateAuxBuffers(GLSurfaceState& surface)
{
    const FramebufferCalls fb = GetFramebufferCalls();
    GLDispatch& gl = GetGL();
    const auto width = static_cast<GLsizei>(surface.width);
    const auto height = static_cast<GLsizei>(surface.height);
    fb.bindRenderbuffer(GL_RENDERBUFFER_OES, surface.colorRenderbuffer);
    fb.bindFramebuffer(GL_FRAMEBUFFER_OES, surface.framebuffer);
    // The device is moved off the multisample framebuffer before that is deleted, so it does not
    // keep a dead name as its default.
    SetDeviceDefaultFramebuffer(surface.framebuffer);
    DestroyAuxBuffers(surface);
    // Deleting a bound object resets that binding to 0, so both are bound again after the destroy.
    fb.bindRenderbuffer(GL_RENDERBUFFER_OES, surface.colorRenderbuffer);
    fb.bindFramebuffer(GL_FRAMEBUFFER_OES, surface.framebuffer);
    // Single sample: depth is attached straight to the framebuffer that is presented. With a
    // depthFormat of 0 there is no depth buffer at all.
    if (surface.sampleCount < 2)
    {
        if (surface.depthFormat)
        {
            fb.genRenderbuffers(1, &surface.depthRenderbuffer);
            fb.bindRenderbuffer(GL_RENDERBUFFER_OES, surface.depthRenderbuffer);
            fb.renderbufferStorage(GL_RENDERBUFFER_OES, surface.depthFormat, width, height);
            fb.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                       surface.depthRenderbuffer);
        }
    }
    else
    {
        // The engine draws into this second framebuffer, for example with 4 samples per pixel, and
        // PresentSurface resolves it into the surface's single-sample one. Its storage has to
        // match the surface in format and size for the resolve to work.
        fb.genRenderbuffers(1, &surface.msaaColorRenderbuffer);
        fb.genFramebuffers(1, &surface.msaaFramebuffer);
        fb.bindFramebuffer(GL_FRAMEBUFFER_OES, surface.msaaFramebuffer);
        SetDeviceDefaultFramebuffer(surface.msaaFramebuffer);
        fb.bindRenderbuffer(GL_RENDERBUFFER_OES, surface.msaaColorRenderbuffer);
        gl.RenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER_OES, surface.sampleCount, surface.colorFormat, width,
                                               height);
        fb.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                   surface.msaaColorRenderbuffer);
        if (surface.depthFormat)
        {
            fb.genRenderbuffers(1, &surface.msaaDepthRenderbuffer);
            fb.bindRenderbuffer(GL_RENDERBUFFER_OES, surface.msaaDepthRenderbuffer);
            gl.RenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER_OES, surface.sampleCount,
                                                   GL_DEPTH_COMPONENT16_OES, width, height);
            fb.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                       surface.msaaDepthRenderbuffer);
        }
    }
    CHECK_GL();
}

// Deletes the GL objects but keeps size, formats, sample count and layer, so CreateSurfaceGLES can
// build the same surface again. The context that made the objects must be current.
void DestroySurfaceGLES(GLSurfaceState& surface)
{
    const FramebufferCalls fb = GetFramebufferCalls();
    if (surface.colorRenderbuffer)
    {
        // The layer's storage goes with the renderbuffer.
        fb.bindRenderbuffer(GL_RENDERBUFFER_OES, 0);
        DeleteRenderbuffer(fb, surface.colorRenderbuffer);
    }
    if (surface.framebuffer)
        fb.deleteFramebuffers(1, &surface.framebuffer);
    surface.framebuffer = 0;
    DestroyAuxBuffers(surface);
}

// The colour storage the layer would give: a renderbuffer of the layer's
// format at the surface's size.
bool AllocateLayerStorage(GLSurfaceState& surface)
{
    // Older errors are cleared first, so that the check below reports this allocation alone. The
    // colour renderbuffer must be bound by the caller.
    ClearGLErrors();
    GetFramebufferCalls().renderbufferStorage(GL_RENDERBUFFER_OES, surface.colorFormat,
                                              static_cast<GLsizei>(surface.width),
                                              static_cast<GLsizei>(surface.height));
    return GetGL().GetError() == GL_NO_ERROR;
}

// Destroys whatever the surface held, then builds colour storage, framebuffer and the auxiliary
// buffers from its current fields. If the storage fails, colorRenderbuffer and framebuffer both
// stay 0, which PresentSurface later reports instead of presenting.
void CreateSurfaceGLES(GLSurfaceState& surface)
{
    const FramebufferCalls fb = GetFramebufferCalls();
    GLint previous = 0;
    GetGL().GetIntegerv(GL_RENDERBUFFER_BINDING_OES, &previous);
    DestroySurfaceGLES(surface);
    surface.colorFormat = surface.use32BitColor ? GL_RGBA8_OES : GL_RGB565_OES;
    if (surface.layer)
    {
        surface.layer->opaque = true;
        surface.layer->retainedBacking = false;
        surface.layer->colorFormat = surface.use32BitColor ? "RGBA8" : "RGB565";
    }
    fb.genRenderbuffers(1, &surface.colorRenderbuffer);
    fb.bindRenderbuffer(GL_RENDERBUFFER_OES, surface.colorRenderbuffer);
    if (!AllocateLayerStorage(surface))
    {
        DeleteRenderbuffer(fb, surface.colorRenderbuffer);
        fb.bindRenderbuffer(GL_RENDERBUFFER_OES, static_cast<GLuint>(previous));
        PrintConsole("FAILED allocating render buffer storage from gles context\n");
        return;
    }
    fb.genFramebuffers(1, &surface.framebuffer);
    fb.bindFramebuffer(GL_FRAMEBUFFER_OES, surface.framebuffer);
    SetDeviceDefaultFramebuffer(surface.framebuffer);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                               surface.colorRenderbuffer);
    CHECK_GL();
    CreateAuxBuffers(surface);
}

// Both conditions count: a sample count of 4 means nothing on a driver without the extension.
bool IsMultisampled(const GLSurfaceState& surface)
{
    return surface.sampleCount >= 2 && s_MultisampleSupported;
}

// What the present leaves out of memory: the resolved multisample colour,
// depth and stencil.
void DiscardAttachments(const GLSurfaceState& surface)
{
    // With multisampling the colour may go because the resolve has already copied it to the
    // surface's framebuffer. Without it the colour attachment is the picture about to be presented
    // and must stay off the list.
    std::vector<GLenum> attachments;
    if (IsMultisampled(surface))
        attachments.push_back(GL_COLOR_ATTACHMENT0_OES);
    if (surface.depthFormat)
        attachments.push_back(GL_DEPTH_ATTACHMENT_OES);
    attachments.push_back(GL_STENCIL_ATTACHMENT_OES);
    const GLenum target = IsMultisampled(surface) ? GL_READ_FRAMEBUFFER_APPLE : GL_FRAMEBUFFER_OES;
    GetGL().DiscardFramebufferEXT(target, static_cast<GLsizei>(attachments.size()), attachments.data());
    CHECK_GL();
}
} // namespace

// apiVersion matters only when there is no context yet; an existing one is kept and made current
// again.
bool CreateGLContext(int apiVersion)
{
    if (!s_Context)
    {
        if (!IsGLESAPISupported(apiVersion))
            return false;
        s_Context = Platform::GLContext::Create(apiVersion);
        if (!s_Context)
            return false;
    }
    // The functions are loaded into a local table and installed only on success, so a failed load
    // leaves the installed table untouched while the context is dropped.
    GLDispatch table;
    if (!s_Context->MakeCurrent() || !LoadGLDispatch(s_Context->GetAPI(), table))
    {
        s_Context.reset();
        return false;
    }
    InstallGLDispatch(table);
    return true;
}

Platform::GLContext* GetShellGLContext()
{
    return s_Context.get();
}

void DestroyGLContext()
{
    // The surface's objects are deleted while the context is current and the function table still
    // installed; resetting either first would leave nothing to delete them with.
    if (s_Context && s_Context->MakeCurrent())
        DestroySurfaceGLES(s_MainSurface);
    s_Context.reset();
    ResetGLDispatch();
}

GLSurfaceState& GetMainSurface()
{
    return s_MainSurface;
}

GLViewLayer& GetGLViewLayer()
{
    return s_Layer;
}

// Overwrites the whole state without deleting GL objects, so an old surface must be destroyed
// beforehand. Size and buffers stay 0 until CreateSurface.
void InitSurfaceState(GLSurfaceState& surface, GLViewLayer& layer)
{
    surface = GLSurfaceState();
    surface.use32BitColor = GetUse32BitDisplayBuffer();
    surface.colorFormat = surface.use32BitColor ? GL_RGBA8_OES : GL_RGB565_OES;
    surface.depthFormat = GL_DEPTH_COMPONENT16_OES;
    surface.sampleCount = s_MultisampleSupported ? GetMSAASampleCount(0) : 0;
    surface.layer = &layer;
}

bool CreateSurface(GLSurfaceState& surface)
{
    float width = std::round(surface.layer->width);
    float height = std::round(surface.layer->height);
    const int targetResolution = GetTargetResolution();
    // With 0 or 2 the surface is in pixels: a 320 by 480 layer at scale 2 gives 640 by 960. With
    // other values it keeps the layer's points, 320 by 480, and the screen scale factor is not set
    // here.
    if (targetResolution == 0 || targetResolution == 2)
    {
        const float scale = Platform::GetDeviceConfiguration().scale;
        width = std::round(width * scale);
        height = std::round(height * scale);
        SetScreenScaleFactor(scale);
    }
    surface.width = width;
    surface.height = height;
    CreateSurfaceGLES(surface);
    GetFramebufferCalls().bindRenderbuffer(GL_RENDERBUFFER_OES, surface.colorRenderbuffer);
    return true;
}

// Switches to the shell's context if another is current, because object names belong to a context,
// and switches back at the end. Rendering is finished before the buffers it uses are deleted.
void DestroySurfaceWithContext(GLSurfaceState& surface)
{
    Platform::GLContext* previous = Platform::GLContext::GetCurrent();
    if (s_Context && previous != s_Context.get())
        s_Context->MakeCurrent();
    ShellFinishRendering();
    DestroySurfaceGLES(surface);
    if (previous && previous != s_Context.get())
        previous->MakeCurrent();
}

void PresentSurface(GLSurfaceState& surface)
{
    // A skipped present also skips the settings checks at the end, so changed display settings
    // wait for the next real present.
    if (s_RedrawWithoutPresent || s_ApplicationPaused || !s_Context)
        return;
    Platform::GLContext* previous = Platform::GLContext::GetCurrent();
    if (previous != s_Context.get())
        s_Context->MakeCurrent();
    const FramebufferCalls fb = GetFramebufferCalls();
    GLDispatch& gl = GetGL();
    // Copies the multisampled picture, as the read framebuffer, into the surface's own
    // framebuffer, the only one that is presented.
    if (surface.sampleCount != 0 && s_MultisampleSupported)
    {
        fb.bindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, surface.msaaFramebuffer);
        fb.bindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, surface.framebuffer);
        gl.ResolveMultisampleFramebufferAPPLE();
        CHECK_GL();
    }
    // The capture sits after the resolve, when the surface's framebuffer holds the finished
    // picture, and before the discard, after which attachments may be undefined. The earlier
    // binding is put back afterwards.
    if (IsScreenshotRequested())
    {
        GLint bound = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
        fb.bindFramebuffer(GL_FRAMEBUFFER_OES, surface.framebuffer);
        CaptureScreenshotNow();
        fb.bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(bound));
    }
    if (s_DiscardSupported)
        DiscardAttachments(surface);

    fb.bindRenderbuffer(GL_RENDERBUFFER_OES, surface.colorRenderbuffer);
    if (surface.colorRenderbuffer == 0)
    {
        PrintConsole("failed to present renderbuffer (%s:%i)\n", "Classes/iPhone_GlesSupport.cpp", __LINE__);
    }
    else
    {
        fb.bindFramebuffer(GL_FRAMEBUFFER_OES, surface.framebuffer);
        ++s_PresentedFrames;
        if (s_PresentHook)
            s_PresentHook(surface);
    }

    // Settings are compared only after the frame has gone out, since a rebuild throws its picture
    // away. CreateSurfaceGLES also remakes the auxiliary buffers.
    if (surface.use32BitColor != GetUse32BitDisplayBuffer())
    {
        surface.use32BitColor = GetUse32BitDisplayBuffer();
        CreateSurfaceGLES(surface);
        fb.bindRenderbuffer(GL_RENDERBUFFER_OES, surface.colorRenderbuffer);
    }
    // A changed sample count needs only the auxiliary buffers. Going from 0 to 4 adds the
    // multisample framebuffer; going from 4 to 0 removes it and puts depth back on the surface's
    // own framebuffer.
    if (s_MultisampleSupported && GetMSAASampleCount(0) != surface.sampleCount)
    {
        surface.sampleCount = GetMSAASampleCount(0);
        CreateAuxBuffers(surface);
        fb.bindRenderbuffer(GL_RENDERBUFFER_OES, surface.colorRenderbuffer);
    }
    // The hand-out bound the surface's framebuffer, so the multisampled one is bound again for the
    // next frame to draw into.
    if (surface.sampleCount >= 2)
    {
        fb.bindFramebuffer(GL_FRAMEBUFFER_OES, surface.msaaFramebuffer);
        SetDeviceDefaultFramebuffer(surface.msaaFramebuffer);
    }
    if (previous && previous != s_Context.get())
        previous->MakeCurrent();
}

void ProbeGLExtensions()
{
    s_DiscardSupported = QueryGLExtension("GL_EXT_discard_framebuffer");
    s_MultisampleSupported = QueryGLExtension("GL_APPLE_framebuffer_multisample");
}

bool IsDiscardSupported()
{
    return s_DiscardSupported;
}

bool IsMultisampleSupported()
{
    return s_MultisampleSupported;
}

void SetGLExtensionSupport(bool discard, bool multisample)
{
    s_DiscardSupported = discard;
    s_MultisampleSupported = multisample;
}

// True only for a target outside the main surface. If the surface uses framebuffer 1 and
// multisample framebuffer 2, a target of 3 needs a resolve, while 1 and 2 do not.
bool NeedsMultisampleResolve(GLuint framebuffer)
{
    return s_MainSurface.sampleCount != 0 && s_MultisampleSupported && framebuffer != s_MainSurface.msaaFramebuffer &&
           framebuffer != s_MainSurface.framebuffer;
}

// Resolves the main surface's multisampled picture into another framebuffer. False means that
// nothing was bound or changed.
bool ShellResolveMultisampleInto(GLuint framebuffer, GLuint colorTexture, GLuint colorRenderbuffer, GLuint depthTexture,
                            GLuint depthRenderbuffer)
{
    if (!NeedsMultisampleResolve(framebuffer))
        return false;
    GLDispatch& gl = GetGL();
    const FramebufferCalls fb = GetFramebufferCalls();
    GLint bound = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    fb.bindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, framebuffer);
    // For colour and for depth alike, a texture wins over a renderbuffer, and when both are 0 the
    // framebuffer keeps the attachment it has.
    if (colorTexture)
        gl.FramebufferTexture2DOES(GL_DRAW_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, colorTexture, 0);
    else if (colorRenderbuffer)
        fb.framebufferRenderbuffer(GL_DRAW_FRAMEBUFFER_APPLE, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                   colorRenderbuffer);
    if (depthTexture)
        gl.FramebufferTexture2DOES(GL_DRAW_FRAMEBUFFER_APPLE, GL_DEPTH_ATTACHMENT_OES, GL_TEXTURE_2D, depthTexture, 0);
    else if (depthRenderbuffer)
        fb.framebufferRenderbuffer(GL_DRAW_FRAMEBUFFER_APPLE, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                   depthRenderbuffer);
    fb.bindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, s_MainSurface.msaaFramebuffer);
    gl.ResolveMultisampleFramebufferAPPLE();
    // Binding GL_FRAMEBUFFER_OES sets the read and draw targets together, which undoes the split
    // made for the resolve.
    fb.bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(bound));
    CHECK_GL();
    return true;
}

void SetRedrawWithoutPresent(bool suppress)
{
    s_RedrawWithoutPresent = suppress;
}

bool IsRedrawWithoutPresent()
{
    return s_RedrawWithoutPresent;
}

void SetSurfaceApplicationPaused(bool paused)
{
    s_ApplicationPaused = paused;
}

// Replaces the earlier hook; an empty one switches the hand-out off while frames are still
// counted.
void SetPresentHook(PresentHook hook)
{
    s_PresentHook = std::move(hook);
}

int GetPresentedFrameCount()
{
    return s_PresentedFrames;
}
