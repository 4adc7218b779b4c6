#pragma once
// An OpenGL ES context of API version 1 or 2 on a small pbuffer of Mesa's
// surfaceless platform (llvmpipe), current on the creating thread while the
// object lives. IsValid is false where the machine offers no such context;
// tests then skip.

class EGLTestContext
{
public:
    EGLTestContext(int apiVersion, int width = 16, int height = 16);
    ~EGLTestContext();
    EGLTestContext(const EGLTestContext&) = delete;
    EGLTestContext& operator=(const EGLTestContext&) = delete;

    bool IsValid() const { return m_Context != nullptr; }

private:
    void* m_Display = nullptr;
    void* m_Surface = nullptr;
    void* m_Context = nullptr;
};
