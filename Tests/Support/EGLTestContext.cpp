/*
 * Builds an offscreen OpenGL ES context in steps, releases it again, and decides what a machine
 * without one means for the test run. The constructor passes a failure to HandleMissingGLContext,
 * which either returns, leaving an invalid object, or ends the process. MakeCurrent stores the
 * display and the surface as soon as it has them, so the destructor can release what an incomplete
 * attempt left behind. Before each change of EGL's current context, the platform layer is told
 * that its own is no longer current.
 */
#include "EGLTestContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/GLContext.h"

namespace
{
bool IsSet(const char* name, const char* value)
{
    // getenv gives null for an unset variable, which must not reach strcmp.
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}
} // namespace

void HandleMissingGLContext(int apiVersion, const char* reason)
{
    // CI counts only with the exact value "true", and the skip variable wins over it.
    if (!IsSet("CI", "true") || IsSet("ORVEX_ALLOW_GL_SKIP", "1"))
        return;
    std::fprintf(stderr,
                 "No OpenGL ES %d context could be made (%s): CI runs every GL pixel test, so a missing EGL/Mesa "
                 "fails the run (ORVEX_ALLOW_GL_SKIP=1 skips them instead)\n",
                 apiVersion == 2 ? 2 : 1, reason);
    // _Exit need not flush streams, so the message is pushed out first. It also runs no atexit
    // handlers and no static destructors.
    std::fflush(stderr);
    std::_Exit(1);
}

EGLTestContext::EGLTestContext(int apiVersion, int width, int height)
{
    if (!MakeCurrent(apiVersion, width, height))
        HandleMissingGLContext(apiVersion, m_Failure);
}

bool EGLTestContext::MakeCurrent(int apiVersion, int width, int height)
{
    // The reason is set before each step is tried, so every early return leaves the text of the
    // step that failed. Success clears it.
    m_Failure = "no EGL display";
    EGLDisplay display = Platform::OpenSurfacelessDisplay(apiVersion);
    if (display == EGL_NO_DISPLAY)
        return false;
    m_Display = display;

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE, apiVersion == 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 16, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    m_Failure = "no EGL configuration";
    // The call can succeed and still match nothing, so the count is checked too.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
        return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    m_Failure = "no pbuffer surface";
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
        return false;
    m_Surface = surface;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, apiVersion, EGL_NONE};
    m_Failure = "no EGL context";
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return false;
    m_Failure = "the context does not become current";
    // The platform's own context stops being current here.
    Platform::GLContext::ClearCurrent();
    if (!eglMakeCurrent(display, surface, surface, context))
    {
        // m_Context is not set yet, so the destructor would not find this context. The display and
        // the surface are already stored and stay for the destructor.
        eglDestroyContext(display, context);
        return false;
    }
    // Stored only now, because IsValid tests this pointer and must mean that the context is
    // current.
    m_Context = context;
    m_Failure = nullptr;
    return true;
}

EGLTestContext::~EGLTestContext()
{
    if (!m_Display)
        return;
    // Nothing is current afterwards, whichever context was: the platform's
    // own included, which the platform must then know.
    Platform::GLContext::ClearCurrent();
    // EGL puts off destroying a context or surface while it is current, so unbinding comes before
    // the two destroy calls.
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Context)
        eglDestroyContext(m_Display, m_Context);
    if (m_Surface)
        eglDestroySurface(m_Display, m_Surface);
    // The display stays initialised: other contexts of the process may live on it.
}
