/*
 * Walks a texture's list of environments to pass on a changed UV scale or mip bias, or to detach
 * them when the texture is destroyed, and keeps one default texture ID per dimension.
 */
#include "External/shaderlang/Library/bindabletexture.h"

#include "External/shaderlang/Library/texenv.h"

namespace ShaderLang
{
namespace
{
constexpr int kDefaultTextureDimensions = 6;
TextureID s_DefaultTextures[kDefaultTextureDimensions];
} // namespace

void BindableTexture::NotifyUVScaleChanged()
{
    for (auto it = m_TexEnvUsers.begin(); it != m_TexEnvUsers.end();)
    {
        // The iterator steps on before the call, so the walk survives a callback that takes this
        // user's node off the list.
        TexEnv* user = it->owner;
        ++it;
        user->OnTextureUVScaleChanged(GetUVScaleX(), GetUVScaleY());
    }
}

void BindableTexture::NotifyMipBiasChanged()
{
    for (auto it = m_TexEnvUsers.begin(); it != m_TexEnvUsers.end();)
    {
        TexEnv* user = it->owner;
        ++it;
        user->OnTextureMipBiasChanged(GetMipBias());
    }
}

BindableTexture::~BindableTexture()
{
    for (TexEnvUserNode& user : m_TexEnvUsers)
        user.owner->m_Texture = nullptr;
    m_TexEnvUsers.Clear();
}

TextureID GetDefaultTextureID(int dimension)
{
    // Dimension 0 is refused too: valid indices are 1 to 5.
    if (dimension < 1 || dimension >= kDefaultTextureDimensions)
        return TextureID();
    return s_DefaultTextures[dimension];
}

void SetDefaultTextureID(int dimension, TextureID texture)
{
    if (dimension >= 1 && dimension < kDefaultTextureDimensions)
        s_DefaultTextures[dimension] = texture;
}
} // namespace ShaderLang
