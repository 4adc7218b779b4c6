#include "Runtime/Graphics/CubemapTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(Cubemap)
ORVEX_IMPLEMENT_OBJECT(Texture3D)

namespace
{
bool IsPowerOfTwoSide(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
} // namespace

bool Cubemap::AllocateImage(int width, int height, int format, unsigned flags, int)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::AllocateImage(width, width, format, flags, 6);
}

void Cubemap::UploadToDevice(bool fullUpload)
{
    if (!GetGraphicsCaps().hasCubeMaps || !IsGfxDevice() || !m_ImageData)
        return;
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != 6)
    {
        // The device reads six faces from the block: fewer would be read past its end.
        ErrorStringObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
        return;
    }
    GetGfxDevice().UploadTextureCube(m_TexID, m_ImageData, 6 * m_CompleteImageSize, m_CompleteImageSize,
                                     GetGLWidth(), static_cast<TextureFormat>(m_TextureFormat), GetGLMipCount(),
                                     fullUpload, GetActiveColorSpaceOfTexture());
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_Uploaded = true;
}

bool Texture3D::AllocateImage(int width, int height, int format, unsigned flags, int depth)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height) || !IsPowerOfTwoSide(depth))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    return Texture2D::AllocateImage(width, height, format, flags, depth);
}

void Texture3D::UploadToDevice(bool fullUpload)
{
    if (!IsGfxDevice() || !m_ImageData)
        return;
    const int mipCount = m_MipMap ? CalculateMipMapCount(GetGLWidth(), GetGLHeight(), m_ImageCount) : 1;
    GetGfxDevice().UploadTexture3D(m_TexID, m_ImageData, m_CompleteImageSize, GetGLWidth(), GetGLHeight(),
                                   m_ImageCount, static_cast<TextureFormat>(m_TextureFormat), mipCount, fullUpload);
    ApplySettings();
    m_Uploaded = true;
}
