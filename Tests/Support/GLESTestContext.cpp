/*
 * Puts a freshly loaded GL function table in place of the installed one while a test context is
 * current, and reads rendered pixels back through it. Without a context or a library the
 * constructor stops early, m_Valid stays false and the earlier table stays installed, so the
 * destructor has nothing to undo.
 */
#include "GLESTestContext.h"

#include <cstdlib>

GLESTestContext::GLESTestContext(int apiVersion, int width, int height)
    : m_Context(apiVersion, width, height), m_Previous(GetGL()), m_Width(width), m_Height(height)
{
    if (!m_Context.IsValid())
        return;
    GLDispatch table;
    if (!LoadGLDispatch(apiVersion, table))
    {
        HandleMissingGLContext(apiVersion, "the GL library does not load");
        return;
    }
    InstallGLDispatch(table);
    m_Valid = true;
}

GLESTestContext::~GLESTestContext()
{
    if (m_Valid)
    {
        // Pending work is finished through the test's table before that table is replaced. The
        // context is still current here, since m_Context is destroyed after this body.
        GetGL().Finish();
        InstallGLDispatch(m_Previous);
    }
}

PixelRGBA GLESTestContext::ReadPixel(int x, int y) const
{
    uint8_t pixel[4] = {};
    GetGL().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

std::vector<uint8_t> GLESTestContext::ReadAllPixels() const
{
    // The cast makes the whole product a size_t; 32 x 32 pixels take 4096 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(m_Width) * m_Height * 4);
    GetGL().ReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool PixelNear(const PixelRGBA& actual, const PixelRGBA& expected, int tolerance)
{
    for (int i = 0; i < 4; ++i)
    {
        // Channels are ints, so the difference may be negative before abs. With tolerance 2, 253
        // matches 255 and 252 does not.
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return false;
    }
    return true;
}
