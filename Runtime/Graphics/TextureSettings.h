#pragma once
// How a texture is sampled ("GLTextureSettings"): filter, anisotropy, mip
// bias and wrap, and the engine-wide anisotropy limits the quality level
// sets. Apply hands the numbers to the device, which turns them into GL.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct TextureSettings
{
    ORVEX_DECLARE_SERIALIZE(GLTextureSettings)

    int m_FilterMode = kTexFilterBilinear;
    int m_Aniso = 1;
    float m_MipBias = 0.0f;
    int m_WrapMode = kTexWrapRepeat;

    void Reset() { *this = TextureSettings(); }
    // A file's out-of-range filter or wrap number never reaches the device.
    void CheckConsistency();
    // 1 without anisotropy or with point sampling; otherwise the request
    // inside the engine-wide limits.
    int GetEffectiveAniso() const;
    void Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const;

    // The values are kept even when they are reported as out of range.
    static void SetAnisoLimits(int minimum, int maximum);
    static void GetAnisoLimits(int& minimum, int& maximum);
};

template <class TransferFunction>
void TextureSettings::Transfer(TransferFunction& transfer)
{
    transfer.TransferWithTypeString(m_FilterMode, "m_FilterMode", "int");
    transfer.TransferWithTypeString(m_Aniso, "m_Aniso", "int");
    transfer.Transfer(m_MipBias, "m_MipBias");
    transfer.TransferWithTypeString(m_WrapMode, "m_WrapMode", "int");
}
