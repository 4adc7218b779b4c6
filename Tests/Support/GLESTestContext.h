#pragma once
// A current OpenGL ES context of API version 1 or 2 on a pbuffer (Mesa's
// llvmpipe, EGLTestContext.h) with the engine's GL table loaded from the
// system library and installed while the object lives; the table before it
// comes back afterwards. Rendering tests and benchmarks draw through the
// device into it and read the pixels back. IsValid is false where the
// machine offers no such context: callers skip.

#include <array>
#include <cstdint>
#include <vector>

#include "EGLTestContext.h"
#include "Runtime/GfxDevice/GLDispatch.h"

using PixelRGBA = std::array<int, 4>;

class GLESTestContext
{
public:
    explicit GLESTestContext(int apiVersion, int width = 32, int height = 32);
    ~GLESTestContext();
    GLESTestContext(const GLESTestContext&) = delete;
    GLESTestContext& operator=(const GLESTestContext&) = delete;

    bool IsValid() const { return m_Valid; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    // One pixel of the current target as RGBA bytes, row 0 at the bottom.
    PixelRGBA ReadPixel(int x, int y) const;
    // The whole surface, rows from the bottom.
    std::vector<uint8_t> ReadAllPixels() const;

private:
    EGLTestContext m_Context;
    GLDispatch m_Previous;
    int m_Width;
    int m_Height;
    bool m_Valid = false;
};

// Each channel within tolerance (in 1/255 steps).
bool PixelNear(const PixelRGBA& actual, const PixelRGBA& expected, int tolerance = 2);
