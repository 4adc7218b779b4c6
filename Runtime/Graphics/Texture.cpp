/*
 * Common behaviour of textures: each holds a device texture ID for its whole life, and setters
 * store a value and then push it through the virtual ApplySettings. The engine-wide switches live
 * in file-level variables, and a change to one is carried to the textures already loaded by a walk
 * over their instance IDs.
 */
#include "Runtime/Graphics/Texture.h"

#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/ColorSpace.h"

ORVEX_IMPLEMENT_ABSTRACT_OBJECT(Texture)

namespace
{
int s_AnisotropicMode = 1;
int s_TextureQuality = 0;

template <class Action>
void ForEachLoadedTexture(Action action)
{
    // IDs are collected first and each is resolved only at its turn, so a texture that an earlier
    // action destroyed is skipped instead of being reached through a stale pointer.
    std::vector<int> ids;
    Object::FindInstanceIDsDerivedFrom(Texture::kClassID, &ids, false);
    for (int id : ids)
    {
        if (Texture* texture = static_cast<Texture*>(PPtr<Object>::FromInstanceID(id).Get()))
            action(*texture);
    }
}
} // namespace

TextureID CreateEngineTextureID()
{
    return IsGfxDevice() ? GetGfxDevice().CreateTextureID() : AllocateTextureID();
}

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_TexID(CreateEngineTextureID())
{
}

Texture::~Texture()
{
    if (IsGfxDevice())
        GetGfxDevice().FreeTextureID(m_TexID);
}

void Texture::ResetDefaults()
{
    Super::ResetDefaults();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int Texture::GetActiveColorSpaceOfTexture() const
{
    return GetCurrentColorSpace() == 1 ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    // Without a device the settings just stay stored, but the mip bias notification still goes
    // out.
    if (IsGfxDevice())
        m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveColorSpaceOfTexture());
    NotifyMipBiasChanged();
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

void Texture::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
    NotifyUVScaleChanged();
}

void Texture::SetAnisotropicFiltering(int mode)
{
    if (mode == s_AnisotropicMode)
        return;
    s_AnisotropicMode = mode;
    // The limits are set before the loop so that every texture is re-applied under the new ones.
    // Modes other than 0 and 2 get the range 1 to 16.
    if (mode == 0)
        TextureSettings::SetAnisoLimits(1, 1);
    else if (mode == 2)
        TextureSettings::SetAnisoLimits(9, 16);
    else
        TextureSettings::SetAnisoLimits(1, 16);
    ForEachLoadedTexture([](Texture& texture) { texture.ApplySettings(); });
}

int Texture::GetAnisotropicFiltering()
{
    return s_AnisotropicMode;
}

int Texture::GetTextureQuality()
{
    return s_TextureQuality;
}

void Texture::SetTextureQuality(int limit, bool reupload)
{
    // Comes before the reupload test, so passing the current limit never re-uploads; ReuploadAll
    // does that unconditionally.
    if (limit == s_TextureQuality)
        return;
    s_TextureQuality = limit;
    if (reupload)
        ReuploadAll();
}

void Texture::ReuploadAll()
{
    ForEachLoadedTexture([](Texture& texture) { texture.Reupload(); });
}
