#include "EGLTestContext.h"

#include <EGL/egl.h>
#include <cstdlib>
#include <EGL/eglext.h>

#include "Platform/GLContext.h"

EGLTestContext::EGLTestContext(int apiVersion, int width, int height)
{
    EGLDisplay display = Platform::OpenSurfacelessDisplay(apiVersion);
    if (display == EGL_NO_DISPLAY)
        return;
    m_Display = display;

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE, apiVersion == 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 16, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
        return;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
        return;
    m_Surface = surface;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, apiVersion, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return;
    if (!eglMakeCurrent(display, surface, surface, context))
    {
        eglDestroyContext(display, context);
        return;
    }
    m_Context = context;
}

EGLTestContext::~EGLTestContext()
{
    if (!m_Display)
        return;
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Context)
        eglDestroyContext(m_Display, m_Context);
    if (m_Surface)
        eglDestroySurface(m_Display, m_Surface);
    // The display stays initialised: other contexts of the process may live on it.
}
