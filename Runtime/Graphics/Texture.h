#pragma once
// The base of every texture asset (class 27): the device texture ID, the
// sampling settings, the colour-space and lightmap words, the texel size and
// UV scale shaders read, and the material texture slots showing it (kept by
// ShaderLang::BindableTexture, which unlinks them when the texture dies).
// Also the engine-wide switches the quality level drives: the anisotropic
// filtering mode and the texture quality (top mip levels skipped at upload).
//
// Main thread, except construction, which the loading thread may run.

#include "External/shaderlang/Library/bindabletexture.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Graphics/TextureSettings.h"

class ImageReference;

// Textures are also made on the loading thread, before or without a device:
// the ID counter is the device's, and atomic.
TextureID CreateEngineTextureID();

class Texture : public NamedObject, public ShaderLang::BindableTexture
{
    ORVEX_DECLARE_OBJECT(Texture, NamedObject, 27)
public:
    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void ResetDefaults() override;
    // The collector of unused assets marks textures without scanning them.
    bool ShouldSkipReferenceWalk() const override { return true; }

    // The texture interface ---------------------------------------------------------
    int GetDimension() const override = 0;
    virtual bool ExtractImage(ImageReference& destination, int imageIndex = 0) const = 0;
    virtual TextureID GetPaddedTextureID() const { return m_TexID; }
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetGLWidth() const { return GetWidth(); }
    virtual int GetGLHeight() const { return GetHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual void ApplySettings();
    // Makes the device copy again (after a context rebuild or a quality change).
    virtual void Reupload() = 0;

    // What material slots read (ShaderLang::BindableTexture).
    TextureID GetTextureID() const override { return m_TexID; }
    float GetUVScaleX() const override { return m_UVScaleX; }
    float GetUVScaleY() const override { return m_UVScaleY; }
    float GetMipBias() const override { return m_TextureSettings.m_MipBias; }
    float GetTexelSizeX() const override { return m_TexelSizeX; }
    float GetTexelSizeY() const override { return m_TexelSizeY; }
    int GetDataWidth() const override { return GetWidth(); }
    int GetDataHeight() const override { return GetHeight(); }

    TextureSettings& GetSettings() { return m_TextureSettings; }
    const TextureSettings& GetSettings() const { return m_TextureSettings; }
    // An equal value does nothing; a new one is applied at once.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetStoredColorSpace(int colorSpace);
    // Stored without applying (render textures, before their surfaces exist).
    void StoreColorSpace(int colorSpace) { m_ColorSpace = colorSpace; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    int GetLightmapFormat() const { return m_LightmapFormat; }
    void SetUVScale(float x, float y);
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }
    // The stored colour space when the engine renders in linear space, else 0.
    int GetActiveColorSpaceOfTexture() const;

    // Engine-wide switches ------------------------------------------------------------
    // 0 off, 1 per texture, 2 forced on; a change re-applies every texture.
    static void SetAnisotropicFiltering(int mode);
    static int GetAnisotropicFiltering();
    static int GetTextureQuality();
    // With reupload, every loaded texture makes its device copy again.
    static void SetTextureQuality(int limit, bool reupload);
    // After the GL context was rebuilt.
    static void ReuploadAll();

protected:
    TextureSettings m_TextureSettings;
    TextureID m_TexID;
    int m_LightmapFormat = 0;
    int m_ColorSpace = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
};

template <class TransferFunction>
void Texture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
