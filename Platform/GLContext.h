#pragma once
// The rendering context of the shell: an OpenGL ES context of API version 1
// or 2 on Mesa's surfaceless EGL platform, without a window. The shell
// draws into framebuffers of its own, so the context needs no surface;
// where the driver insists on one, a 1×1 pbuffer stands in. Main thread
// only.

#include <memory>

namespace Platform
{
// Mesa's surfaceless EGL display, initialised and with the ES API bound, as
// an EGLDisplay; null when the machine has none. For API version 2 Mesa is
// first told to report ES 2.0: it would otherwise answer with its newest ES
// version, and programs written for 2.0 must meet 2.0's limits and
// extensions. The shell's context and the test contexts both open it so.
void* OpenSurfacelessDisplay(int apiVersion);

class GLContext
{
public:
    // Null when the machine offers no such context.
    static std::unique_ptr<GLContext> Create(int apiVersion);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    int GetAPI() const { return m_API; }
    bool MakeCurrent();
    bool IsCurrent() const;
    // The context current on this thread, if it is one of ours. Kept by
    // MakeCurrent and ClearCurrent rather than asked of EGL: the loader's
    // every EGL call checks for a fork with a system call, and the present
    // asks once a frame. Code that makes a context of its own current
    // straight through EGL calls ClearCurrent first.
    static GLContext* GetCurrent();
    static void ClearCurrent();

private:
    GLContext() = default;

    void* m_Display = nullptr;
    void* m_Surface = nullptr;
    void* m_Context = nullptr;
    int m_API = 0;
};
} // namespace Platform
