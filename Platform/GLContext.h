#pragma once
// The rendering context of the shell: an OpenGL ES context of API version 1
// or 2 on Mesa's surfaceless EGL platform, without a window. The shell
// draws into framebuffers of its own, so the context needs no surface;
// where the driver insists on one, a 1×1 pbuffer stands in. Main thread
// only.

#include <memory>

namespace Platform
{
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
    // The context current on this thread, if it is one of ours.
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
