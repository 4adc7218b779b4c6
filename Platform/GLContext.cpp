/*
 * Opens a display, picks a config and creates a context in turn, giving null at the first step
 * that fails. Create does not make its result current, so MakeCurrent must follow before any
 * drawing. A thread-local pointer records our current context; MakeCurrent, ClearCurrent and the
 * destructor keep it in step with EGL.
 */
#include "Platform/GLContext.h"

#include <EGL/egl.h>
#include <cstdlib>
#include <EGL/eglext.h>

#include <string_view>

namespace Platform
{
namespace
{
// Which of ours is current on this thread, as EGL keeps it a thread each.
thread_local GLContext* s_Current = nullptr;
} // namespace

void* OpenSurfacelessDisplay(int apiVersion)
{
    // Set before the display is initialised so that the driver finds it; the final 0 keeps a value
    // the environment already holds.
    if (apiVersion == 2)
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : EGL_NO_DISPLAY;
    // Initialising a display that is already initialised is harmless, so several contexts can open
    // it in turn.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return nullptr;
    eglBindAPI(EGL_OPENGL_ES_API);
    return display;
}

std::unique_ptr<GLContext> GLContext::Create(int apiVersion)
{
    if (apiVersion != 1 && apiVersion != 2)
        return nullptr;
    EGLDisplay display = OpenSurfacelessDisplay(apiVersion);
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    // Pbuffer support is asked for even when no surface will be needed, because the fallback below
    // uses this same config.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       apiVersion == 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
        return nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, apiVersion, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    // Ownership starts before the pbuffer is tried, so the early return there also destroys the
    // context.
    std::unique_ptr<GLContext> result(new GLContext());
    result->m_Display = display;
    result->m_Context = context;
    result->m_API = apiVersion;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    const bool surfaceless = extensions && std::string_view(extensions).find("EGL_KHR_surfaceless_context") !=
                                               std::string_view::npos;
    if (!surfaceless)
    {
        const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
        if (surface == EGL_NO_SURFACE)
            return nullptr;
        result->m_Surface = surface;
    }
    return result;
}

GLContext::~GLContext()
{
    // EGL puts off destroying a context that is still current, and s_Current would be left
    // pointing at a dead object.
    if (s_Current == this)
        ClearCurrent();
    if (m_Context)
        eglDestroyContext(m_Display, m_Context);
    if (m_Surface)
        eglDestroySurface(m_Display, m_Surface);
    // The display stays initialised: other contexts of the process may live on it.
}

bool GLContext::MakeCurrent()
{
    EGLSurface surface = m_Surface ? m_Surface : EGL_NO_SURFACE;
    if (!eglMakeCurrent(m_Display, surface, surface, m_Context))
        return false;
    // Recorded only on success; a failed call leaves the earlier record standing.
    s_Current = this;
    return true;
}

bool GLContext::IsCurrent() const
{
    return s_Current == this;
}

GLContext* GLContext::GetCurrent()
{
    return s_Current;
}

void GLContext::ClearCurrent()
{
    if (s_Current)
        eglMakeCurrent(s_Current->m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    s_Current = nullptr;
}
} // namespace Platform
