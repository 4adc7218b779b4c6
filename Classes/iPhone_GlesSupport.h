#pragma once
// The GL side of the shell: the rendering context, the surface the engine
// draws into (a framebuffer with a colour renderbuffer standing for the
// view's layer, a depth buffer, and a multisampled framebuffer where the
// driver offers one), the discard of attachments before present, the
// present, and the rebuild of the buffers when the display settings
// change. Main thread only, with the shell's context current.
//
// Present shows nothing here: it hands the finished frame to the present
// hook with the surface's framebuffer bound, so tests read it back with
// glReadPixels and other tools write it out.

#include <functional>
#include <memory>
#include <string>

#include "Runtime/GfxDevice/GLDispatch.h"

namespace Platform
{
class GLContext;
}

// The GL view's layer, as far as the surface reads it: its bounds in
// points and the drawable properties the surface sets.
struct GLViewLayer
{
    float width = 0.0f;
    float height = 0.0f;
    // "RGBA8" or "RGB565".
    std::string colorFormat;
    bool opaque = false;
    bool retainedBacking = true;
};

struct GLSurfaceState
{
    GLenum colorFormat = GL_RGB565_OES;
    GLenum depthFormat = GL_DEPTH_COMPONENT16_OES;
    GLuint framebuffer = 0;
    // 0 when the surface was destroyed; the next repaint makes it again.
    GLuint colorRenderbuffer = 0;
    GLuint depthRenderbuffer = 0;
    int sampleCount = 0;
    GLuint msaaFramebuffer = 0;
    GLuint msaaColorRenderbuffer = 0;
    GLuint msaaDepthRenderbuffer = 0;
    float width = 0.0f;
    float height = 0.0f;
    GLViewLayer* layer = nullptr;
    bool use32BitColor = false;
};

// The shell's context of that API version, current; the engine's GL table
// is loaded for it. False when there is none.
bool CreateGLContext(int apiVersion);
Platform::GLContext* GetShellGLContext();
void DestroyGLContext();

GLSurfaceState& GetMainSurface();
GLViewLayer& GetGLViewLayer();

void InitSurfaceState(GLSurfaceState& surface, GLViewLayer& layer);
// Sizes the surface from the layer (times the screen scale unless the
// target resolution keeps points) and makes its buffers.
bool CreateSurface(GLSurfaceState& surface);
void DestroySurfaceWithContext(GLSurfaceState& surface);
void PresentSurface(GLSurfaceState& surface);

void ProbeGLExtensions();
bool IsDiscardSupported();
bool IsMultisampleSupported();
// Tests pose as a driver with or without the extensions.
void SetGLExtensionSupport(bool discard, bool multisample);

bool NeedsMultisampleResolve(GLuint framebuffer);
bool ShellResolveMultisampleInto(GLuint framebuffer, GLuint colorTexture, GLuint colorRenderbuffer, GLuint depthTexture,
                            GLuint depthRenderbuffer);

// Set while the shell draws frames that must not be shown (the redraw
// after a rotation).
void SetRedrawWithoutPresent(bool suppress);
bool IsRedrawWithoutPresent();
// Whether the application is inactive: nothing is presented meanwhile.
void SetSurfaceApplicationPaused(bool paused);

// Called once per present with the surface's framebuffer bound.
using PresentHook = std::function<void(const GLSurfaceState&)>;
void SetPresentHook(PresentHook hook);
// Frames presented since the process started.
int GetPresentedFrameCount();
