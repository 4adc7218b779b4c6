#pragma once
// An OpenGL ES context of API version 1 or 2 on a small pbuffer of Mesa's
// surfaceless platform (llvmpipe), current on the creating thread while the
// object lives. IsValid is false where the machine offers no such context;
// tests then skip, on a developer's machine. Under CI (CI=true) a context
// that cannot be made ends the test program at once with one line, so that
// a host without a working Mesa cannot pass with no pixel checked;
// ORVEX_ALLOW_GL_SKIP=1 lets such a host skip all the same.

// What a test program does about a GL context it needs and cannot have:
// nothing (the caller skips), or, under CI, the one line and exit status 1.
void HandleMissingGLContext(int apiVersion, const char* reason);

class EGLTestContext
{
public:
    EGLTestContext(int apiVersion, int width = 16, int height = 16);
    ~EGLTestContext();
    EGLTestContext(const EGLTestContext&) = delete;
    EGLTestContext& operator=(const EGLTestContext&) = delete;

    bool IsValid() const { return m_Context != nullptr; }

private:
    bool MakeCurrent(int apiVersion, int width, int height);

    const char* m_Failure = nullptr;
    void* m_Display = nullptr;
    void* m_Surface = nullptr;
    void* m_Context = nullptr;
};
