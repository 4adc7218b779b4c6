#pragma once
// What a texture environment needs of a texture object, and the default
// texture of each dimension. The texture assets implement BindableTexture
// and register their built-in defaults here; nothing else of them is known
// to the shader language.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/LinkedList.h"

namespace ShaderLang
{
class TexEnv;

// A texture environment's place in the user list of the texture it shows.
struct TexEnvUserNode : LinkedListElement
{
    TexEnv* owner = nullptr;
};

class BindableTexture
{
public:
    BindableTexture() = default;
    BindableTexture(const BindableTexture&) = delete;
    BindableTexture& operator=(const BindableTexture&) = delete;

    virtual TextureID GetTextureID() const = 0;
    // 1 to 5 (2 for 2D textures, 4 for cube maps).
    virtual int GetDimension() const = 0;
    // 1 unless the stored size exceeds the used size.
    virtual float GetUVScaleX() const = 0;
    virtual float GetUVScaleY() const = 0;
    virtual float GetMipBias() const = 0;
    // 1 / data width and height; 1 before the size is known.
    virtual float GetTexelSizeX() const = 0;
    virtual float GetTexelSizeY() const = 0;
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;

    // The texture calls these after its UV scale or mip bias changed; every
    // environment showing it takes the new value.
    void NotifyUVScaleChanged();
    void NotifyMipBiasChanged();
    size_t GetTexEnvUserCount() const { return m_TexEnvUsers.Size(); }

protected:
    // The environments still showing the texture leave its list and forget
    // it, so neither side keeps a dangling node.
    virtual ~BindableTexture();

private:
    friend class TexEnv;
    LinkedList<TexEnvUserNode> m_TexEnvUsers;
};

// The device texture sampled for a texture property of that dimension (1 to
// 5) while it holds no texture; 0 until the texture assets registered one.
TextureID GetDefaultTextureID(int dimension);
void SetDefaultTextureID(int dimension, TextureID texture);
} // namespace ShaderLang
