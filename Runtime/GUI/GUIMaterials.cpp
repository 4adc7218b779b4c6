#include "Runtime/GUI/GUIMaterials.h"

#include "External/shaderlang/Library/properties.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
constexpr int kClipTextureSize = 16;
constexpr int kRuntimeObjectFlags = 13;

Texture2D* s_ClipTexture = nullptr;

struct GUIMaterial
{
    const char* shaderName;
    Orvex::Material* material = nullptr;
    bool hasBuiltinShader = false;
};
GUIMaterial s_Materials[] = {
    {"Internal-GUITextureClip.shader"},
    {"Internal-GUITextureBlit.shader"},
    {"Internal-GUITextureClipText.shader"},
};
enum
{
    kClip,
    kBlit,
    kText
};

void FillClipTexel(Texture2D&, uint8_t* pixel, int x, int y, int, int)
{
    const bool border = x == 0 || y == 0 || x == kClipTextureSize - 1 || y == kClipTextureSize - 1;
    *pixel = border ? 0 : 255;
}

// Until the built-in shader is there (programs without the resources file)
// the material draws with the default shader and the lookup repeats.
Orvex::Material* GetMaterial(GUIMaterial& entry)
{
    InitializeGUIClipTexture();
    if (!entry.hasBuiltinShader)
    {
        Shader* shader = GetBuiltinResource<Shader>(entry.shaderName);
        entry.hasBuiltinShader = shader != nullptr;
        if (!entry.material)
            entry.material = Orvex::Material::CreateMaterial(shader, kRuntimeObjectFlags);
        else if (shader)
            entry.material->SetShader(shader);
        // The material's own property carries the coordinate generation and
        // the matrix the shader declares for it.
        if (entry.material && s_ClipTexture)
            entry.material->SetTexture(FastPropertyName("_GUIClipTexture"), s_ClipTexture);
    }
    return entry.material;
}
} // namespace

void InitializeGUIClipTexture()
{
    if (s_ClipTexture)
        return;
    s_ClipTexture = CreateBuiltinTexture2D(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, &FillClipTexel, false);
    if (!s_ClipTexture)
        return;
    s_ClipTexture->SetFilterMode(0);
    s_ClipTexture->SetWrapMode(1);
    if (ShaderLang::GlobalShaderProperties)
        ShaderLang::GlobalShaderProperties->SetTexture(FastPropertyName("_GUIClipTexture"), s_ClipTexture);
}

Orvex::Material* GetGUIClipMaterial()
{
    return GetMaterial(s_Materials[kClip]);
}

Orvex::Material* GetGUIBlitMaterial()
{
    return GetMaterial(s_Materials[kBlit]);
}

Orvex::Material* GetGUITextMaterial()
{
    return GetMaterial(s_Materials[kText]);
}

void ForgetGUIMaterials()
{
    s_ClipTexture = nullptr;
    for (GUIMaterial& entry : s_Materials)
    {
        entry.material = nullptr;
        entry.hasBuiltinShader = false;
    }
}
