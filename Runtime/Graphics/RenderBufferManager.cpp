/*
 * Hands out temporary render textures and takes them back, moving each between a set of taken
 * instance IDs and a list of free entries stamped with a frame count. A request first searches the
 * free list for an exact match and builds a new texture only when none fits. GarbageCollect
 * advances the count the stamps are measured against, so entries age only while it is called.
 */
#include "Runtime/Graphics/RenderBufferManager.h"

#include "Runtime/Camera/RenderingService.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "math/ColorSpace.h"

namespace
{
RenderBufferManager* s_Manager = nullptr;

// Entries older than this many collections are destroyed.
constexpr int kMaxFreeFrames = 15;

// Without a device the fixed formats stand in, so a request can still be resolved and compared.
int DefaultFormat(bool hdr)
{
    if (!IsGfxDevice())
        return hdr ? kRTFormatARGBHalf : kRTFormatARGB32;
    return hdr ? GetGfxDevice().GetDefaultHDRRTFormat() : GetGfxDevice().GetDefaultRTFormat();
}
} // namespace

RenderBufferManager* GetRenderBufferManager()
{
    return s_Manager;
}

void RenderBufferManager::InitializeClass()
{
    if (!s_Manager)
        s_Manager = new RenderBufferManager();
}

void RenderBufferManager::CleanupClass()
{
    delete s_Manager;
    s_Manager = nullptr;
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat,
                                                  bool cubemap, bool discard, int readWrite)
{
    if (colorFormat == kRTFormatDefault)
        colorFormat = DefaultFormat(false);
    if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = DefaultFormat(true);
    bool sRGB = readWrite == kRWsRGB || (readWrite == kRWDefault && GetCurrentColorSpace() == 1);
    // SetSRGBReadWrite stores false for the HDR format as well; without the same rule here an sRGB
    // request for it would never match a pooled texture.
    if (colorFormat == DefaultFormat(true))
        sRGB = false;

    if (width < 1 || height < 1)
    {
        if (cubemap)
            return nullptr;
        Rectf camera;
        if (!GetService<RenderingService>().GetCurrentCameraPixelRect(camera))
            return nullptr;
        // Only a side of exactly -1 is replaced, each on its own, and rounded to the nearest
        // pixel: 799.6 becomes 800.
        if (width == -1)
            width = static_cast<int>(static_cast<unsigned>(camera.width + 0.5f));
        if (height == -1)
            height = static_cast<int>(static_cast<unsigned>(camera.height + 0.5f));
    }
    else if (cubemap && ((width & (width - 1)) != 0 || width != height))
    {
        // A cube map needs equal power-of-two sides: 64 x 64 passes, 64 x 32 and 100 x 100 do not.
        return nullptr;
    }

    for (auto it = m_Free.begin(); it != m_Free.end(); ++it)
    {
        RenderTexture* texture = it->texture;
        // An entry whose texture no longer resolves is passed over here and stays until
        // GarbageCollect ages it out.
        if (!texture || texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != colorFormat ||
            texture->GetIsCubemap() != cubemap || texture->GetSRGBReadWrite() != sRGB ||
            texture->GetWidth() != width || texture->GetHeight() != height)
            continue;
        m_Taken.insert(texture->GetInstanceID());
        m_Free.erase(it);
        TextureSettings& settings = texture->GetSettings();
        // The previous holder may have changed the sampling settings, so a reused texture starts
        // from the defaults with clamping.
        settings.Reset();
        settings.m_WrapMode = kTexWrapClamp;
        texture->SetDiscardOnReuse(discard);
        if (discard)
            texture->DiscardContents();
        return texture;
    }

    ++m_TempBufferCounter;
    auto* texture = static_cast<RenderTexture*>(
        Object::Produce(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (!texture)
        return nullptr;
    texture->ResetDefaults();
    texture->SetObjectFlags(kHideFlagsDontSave);
    texture->SetName(FormatString("TempBuffer %d", m_TempBufferCounter).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetIsCubemap(cubemap);
    // Must follow SetColorFormat, because the stored flag depends on the format.
    texture->SetSRGBReadWrite(sRGB);
    // Puts the texture on the list ReleaseAll walks; its surfaces are made later, on first use.
    texture->OnAfterLoad(kAfterLoadCreatedInCode);
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (!texture)
        return;
    // A second release of the same texture also ends here, since the first one removed its ID.
    if (m_Taken.erase(texture->GetInstanceID()) == 0)
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer",
                          texture->GetInstanceID());
        return;
    }
    m_Free.push_back({m_CurrentFrame, PPtr<RenderTexture>(texture)});
}

void RenderBufferManager::GarbageCollect()
{
    ++m_CurrentFrame;
    for (auto it = m_Free.begin(); it != m_Free.end();)
    {
        // An entry stamped 10 survives the collection that makes the count 25 and goes at 26. A
        // stamp ahead of the count also expires.
        if (m_CurrentFrame - it->releaseFrame > kMaxFreeFrames || m_CurrentFrame < it->releaseFrame)
        {
            if (RenderTexture* texture = it->texture)
                DeleteObject(texture);
            it = m_Free.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void RenderBufferManager::Cleanup()
{
    // The set holds IDs rather than pointers, so a texture destroyed elsewhere is simply skipped.
    for (int id : m_Taken)
    {
        if (Object* texture = PPtr<Object>::FromInstanceID(id).Get())
            DeleteObject(texture);
    }
    m_Taken.clear();
    for (FreeEntry& entry : m_Free)
    {
        if (RenderTexture* texture = entry.texture)
            DeleteObject(texture);
    }
    m_Free.clear();
}
