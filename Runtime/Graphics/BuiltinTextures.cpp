#include "Runtime/Graphics/BuiltinTextures.h"

#include <algorithm>
#include <cmath>

#include "External/shaderlang/Library/bindabletexture.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "math/Random.h"

namespace
{
// Hidden engine-made objects.
constexpr int kBuiltinObjectFlags = 13;

bool s_Initialized = false;
PPtr<Texture2D> s_WhiteTexture;
PPtr<Texture2D> s_BlackTexture;
PPtr<Texture2D> s_HaloFalloffTexture;
PPtr<Texture2D> s_LightAttenuationTexture;
PPtr<Texture3D> s_DitherMaskTexture;
TextureID s_DefaultTextureIDs[6];

XorshiftRandom& RotationRandom()
{
    static XorshiftRandom random(0);
    return random;
}

template <class T>
T* NewBuiltinTexture(int width, int height, TextureFormat format, unsigned flags, int images)
{
    T* texture = CreateObject<T>(kAfterLoadCreatedInCode, kMemTexture);
    if (!texture)
        return nullptr;
    texture->SetObjectFlags(kBuiltinObjectFlags);
    if (!texture->AllocateImage(width, height, format, flags, images))
    {
        DeleteObject(texture);
        return nullptr;
    }
    texture->GetSettings().m_Aniso = 0;
    return texture;
}

template <uint8_t R, uint8_t G, uint8_t B, uint8_t A>
void FillColor(Texture2D&, uint8_t* pixel, int, int, int, int)
{
    pixel[0] = R;
    pixel[1] = G;
    pixel[2] = B;
    pixel[3] = A;
}

uint8_t UnitToByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void FillRandomRotation(Texture2D&, uint8_t* pixel, int, int, int, int)
{
    const float angle = static_cast<float>(RotationRandom().Next() & 0x7FFFFF) * 1.1920930e-7f * 6.2831855f;
    const float c = std::cos(angle) / 2.0f;
    const float s = std::sin(angle) / 2.0f;
    pixel[0] = UnitToByte(c + 0.5f);
    pixel[1] = UnitToByte(0.5f - s);
    pixel[2] = UnitToByte(s + 0.5f);
    pixel[3] = UnitToByte(c + 0.5f);
}

void FillGrayscaleRamp(Texture2D&, uint8_t* pixel, int x, int, int, int)
{
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = static_cast<uint8_t>(x);
}

void FillHaloFalloff(Texture2D&, uint8_t* pixel, int x, int y, int, int)
{
    const float dx = (x - 32) / 32.0f;
    const float dy = (y - 32) / 32.0f;
    const float d = dx * dx + dy * dy;
    pixel[0] = d > 1.0f ? 0 : static_cast<uint8_t>((1.0f - d) * 255.0f + 0.5f);
}

void FillAttenuation8(Texture2D&, uint8_t* pixel, int x, int, int, int)
{
    pixel[0] = static_cast<uint8_t>(LightAttenuateNormalized(x / 1024.0f) * 255.0f + 0.5f);
}

void FillAttenuation16(Texture2D&, uint16_t* pixel, int x, int, int, int)
{
    pixel[0] = static_cast<uint16_t>(LightAttenuateNormalized(x / 1024.0f) * 65535.0f + 0.5f);
}

void FillDefault3D(Texture3D&, uint8_t* pixel, int, int, int, int, int, int)
{
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 128;
}

constexpr int kDitherPattern[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};

void FillDitherMask(Texture3D&, uint8_t* pixel, int x, int y, int z, int, int, int)
{
    const int j = y * 4 + x;
    const int slice = z < 8 ? z : 15 - z;
    const uint8_t value = slice > kDitherPattern[j] ? 255 : 0;
    pixel[0] = z < 8 ? value : static_cast<uint8_t>(~value);
}

void RegisterBuiltinSlot(int slot, Texture2D* texture, int vector)
{
    if (!texture || !IsGfxDevice())
        return;
    BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParamValues();
    params.SetTextureParam(slot, {texture->GetTextureID(), static_cast<TextureDimension>(texture->GetDimension())});
    params.SetVectorParam(vector, Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                           static_cast<float>(texture->GetGLWidth()),
                                           static_cast<float>(texture->GetGLHeight())));
}

void SetDefaultID(int dimension, TextureID id)
{
    s_DefaultTextureIDs[dimension] = id;
    ShaderLang::SetDefaultTextureID(dimension, id);
}

void ClampAndApply(Texture2D* texture)
{
    if (!texture)
        return;
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->ApplySettings();
}
} // namespace

float LightAttenuateNormalized(float t)
{
    // 0.8² in single precision is 0.64000005, one step above 0.64f.
    constexpr float kFadeStart = 0.8f * 0.8f;
    const float value = 1.0f / (1.0f + 25.0f * t);
    if (t < kFadeStart)
        return value;
    if (t > 1.0f)
        return 0.0f;
    return value * (1.0f - (t - kFadeStart) / (1.0f - kFadeStart));
}

Texture2D* CreateBuiltinTexture2D(int width, int height, TextureFormat format, BuiltinTextureFill fill, bool mipMaps)
{
    Texture2D* texture = NewBuiltinTexture<Texture2D>(width, height, format, mipMaps ? Texture2D::kMipMapFlag : 0, 1);
    if (!texture)
        return nullptr;
    const int bytesPerPixel = GetBytesPerPixel(format);
    uint8_t* pixel = texture->GetImageData();
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x, pixel += bytesPerPixel)
            fill(*texture, pixel, x, y, texture->GetGLWidth(), texture->GetGLHeight());
    }
    if (mipMaps)
        texture->RebuildMipMapsAndUpload();
    else
        texture->UploadKeepingMipMaps();
    return texture;
}

Texture2D* CreateBuiltinTexture2D16(int width, int height, TextureFormat format, BuiltinTextureFill16 fill)
{
    Texture2D* texture = NewBuiltinTexture<Texture2D>(width, height, format, 0, 1);
    if (!texture)
        return nullptr;
    const int step = GetBytesPerPixel(format) / 2;
    auto* pixel = reinterpret_cast<uint16_t*>(texture->GetImageData());
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x, pixel += step)
            fill(*texture, pixel, x, y, texture->GetGLWidth(), texture->GetGLHeight());
    }
    texture->UploadKeepingMipMaps();
    return texture;
}

Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, TextureFormat format, BuiltinTextureFill3D fill)
{
    Texture3D* texture = NewBuiltinTexture<Texture3D>(width, height, format, 0, depth);
    if (!texture)
        return nullptr;
    const int bytesPerPixel = GetBytesPerPixel(format);
    for (int z = 0; z < depth; ++z)
    {
        uint8_t* pixel = texture->GetImageData() + static_cast<size_t>(z) * texture->GetCompleteImageSize();
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x, pixel += bytesPerPixel)
                fill(*texture, pixel, x, y, z, width, height, depth);
        }
    }
    texture->UploadKeepingMipMaps();
    return texture;
}

namespace
{
Cubemap* CreateDefaultCubemap()
{
    Cubemap* cubemap = NewBuiltinTexture<Cubemap>(1, 1, kTexFormatRGBA32, 0, 6);
    if (!cubemap)
        return nullptr;
    std::fill(cubemap->GetImageData(), cubemap->GetImageData() + 6 * cubemap->GetCompleteImageSize(), 128);
    cubemap->UploadKeepingMipMaps();
    return cubemap;
}
} // namespace

void InitializeBuiltinTextures()
{
    if (s_Initialized)
        return;
    s_Initialized = true;
    const GraphicsCaps& caps = GetGraphicsCaps();

    RegisterBuiltinSlot(kShaderTexBump, CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillColor<127, 127, 255, 127>,
                                                               false),
                        kShaderVecBuiltinTexelSizeFirst + 7);
    Texture2D* white = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillColor<255, 255, 255, 255>, false);
    s_WhiteTexture = white;
    RegisterBuiltinSlot(kShaderTexWhite, white, kShaderVecBuiltinTexelSizeFirst + 0);
    Texture2D* black = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillColor<0, 0, 0, 0>, false);
    s_BlackTexture = black;
    RegisterBuiltinSlot(kShaderTexBlack, black, kShaderVecBuiltinTexelSizeFirst + 1);
    for (int slot = kShaderTexLightmap; slot <= kShaderTexOrvexLightmapThird; ++slot)
        RegisterBuiltinSlot(slot, black, kShaderVecBuiltinTexelSizeFirst + slot);
    RegisterBuiltinSlot(kShaderTexRandomRotation16,
                        CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, FillRandomRotation, false),
                        kShaderVecBuiltinTexelSizeFirst + 15);
    RegisterBuiltinSlot(kShaderTexRed, CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillColor<255, 0, 0, 0>, true),
                        kShaderVecBuiltinTexelSizeFirst + 2);
    Texture2D* gray = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillColor<127, 127, 127, 127>, false);
    RegisterBuiltinSlot(kShaderTexGray, gray, kShaderVecBuiltinTexelSizeFirst + 3);
    RegisterBuiltinSlot(kShaderTexGrey, gray, kShaderVecBuiltinTexelSizeFirst + 4);
    Texture2D* ramp = CreateBuiltinTexture2D(256, 2, kTexFormatRGBA32, FillGrayscaleRamp, false);
    ClampAndApply(ramp);
    RegisterBuiltinSlot(kShaderTexGrayscaleRamp, ramp, kShaderVecBuiltinTexelSizeFirst + 5);
    RegisterBuiltinSlot(kShaderTexGreyscaleRamp, ramp, kShaderVecBuiltinTexelSizeFirst + 6);

    Texture2D* halo = CreateBuiltinTexture2D(64, 64, kTexFormatAlpha8, FillHaloFalloff, false);
    ClampAndApply(halo);
    s_HaloFalloffTexture = halo;
    Texture2D* attenuation = caps.supportsTextureFormat[kTexFormatSingle16]
                                 ? CreateBuiltinTexture2D16(1024, 1, kTexFormatSingle16, FillAttenuation16)
                                 : CreateBuiltinTexture2D(1024, 1, kTexFormatAlpha8, FillAttenuation8, false);
    ClampAndApply(attenuation);
    s_LightAttenuationTexture = attenuation;

    Texture2D* defaultTexture = CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, FillColor<128, 128, 128, 128>, false);
    const TextureID defaultID = defaultTexture ? defaultTexture->GetTextureID() : TextureID();
    SetDefaultID(kTexDim2D, defaultID);
    SetDefaultID(5, defaultID);
    if (caps.has3DTextures)
    {
        Texture3D* default3D = CreateBuiltinTexture3D(1, 1, 1, kTexFormatRGBA32, FillDefault3D);
        SetDefaultID(kTexDim3D, default3D ? default3D->GetTextureID() : TextureID());
    }
    if (caps.hasCubeMaps)
    {
        Cubemap* cube = CreateDefaultCubemap();
        ClampAndApply(cube);
        SetDefaultID(kTexDimCube, cube ? cube->GetTextureID() : TextureID());
    }
    if (caps.has3DTextures)
    {
        Texture3D* dither = CreateBuiltinTexture3D(4, 4, 16, kTexFormatAlpha8, FillDitherMask);
        if (dither)
        {
            dither->GetSettings().m_FilterMode = kTexFilterNearest;
            dither->GetSettings().m_Aniso = 0;
            dither->ApplySettings();
            RegisterBuiltinSlot(kShaderTexDitherMaskLOD, dither, kShaderVecBuiltinTexelSizeFirst + 14);
        }
        s_DitherMaskTexture = dither;
    }
}

void ForgetBuiltinTextures()
{
    s_Initialized = false;
    s_WhiteTexture = s_BlackTexture = s_HaloFalloffTexture = s_LightAttenuationTexture = PPtr<Texture2D>();
    s_DitherMaskTexture = PPtr<Texture3D>();
    for (int dimension = 1; dimension < 6; ++dimension)
        SetDefaultID(dimension, TextureID());
}

Texture2D* GetWhiteTexture()
{
    return s_WhiteTexture;
}

TextureID GetBlackTextureID()
{
    Texture2D* black = s_BlackTexture;
    return black ? black->GetTextureID() : TextureID();
}

Texture2D* GetHaloFalloffTexture()
{
    return s_HaloFalloffTexture;
}

Texture2D* GetLightAttenuationTexture()
{
    return s_LightAttenuationTexture;
}

Texture3D* GetDitherMaskTexture()
{
    return s_DitherMaskTexture;
}

TextureID GetDefaultTextureID(int dimension)
{
    return dimension >= 2 && dimension <= 5 ? s_DefaultTextureIDs[dimension] : TextureID();
}
