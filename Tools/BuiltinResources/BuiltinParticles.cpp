/*
 * Builds the default particle texture and material in code and hands both to a DataFolderWriter
 * under fixed identifiers. The alpha-blend shader is looked up first, among shaders the caller has
 * already made, so a missing one ends the call before anything is created. The texture comes next
 * because the material points at it. Both objects are also appended to the caller's list, through
 * which they are later freed.
 */
#include "Tools/BuiltinResources/BuiltinParticles.h"

#include <cmath>
#include <cstring>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
constexpr int kDefaultParticleTextureID = 10300;
constexpr int kDefaultParticleMaterialID = 10301;
constexpr int kDefaultParticleSize = 64;
// The name "Particle Alpha Blend.shader" declares.
constexpr const char* kAlphaBlendShaderName = "Particles/Alpha Blended";

// Opaque at the centre, gone at the rim, with a soft shoulder so that dense
// particles read as one cloud rather than as discs.
Texture2D* MakeDefaultParticleTexture()
{
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    texture->SetName("Default-Particle");
    texture->AllocateImage(kDefaultParticleSize, kDefaultParticleSize, kTexFormatARGB32, 0, 1);
    uint8_t* pixel = texture->GetImageData();
    // The midpoint falls between pixels, 63 * 0.5 = 31.5, which keeps the glow symmetric.
    const float centre = (kDefaultParticleSize - 1) * 0.5f;
    for (int y = 0; y < kDefaultParticleSize; ++y)
    {
        for (int x = 0; x < kDefaultParticleSize; ++x, pixel += 4)
        {
            const float distance = std::hypot(x - centre, y - centre) / centre;
            // Clamped before the squaring below, which would turn a negative falloff positive and
            // light the corners again.
            const float falloff = distance >= 1.0f ? 0.0f : 1.0f - distance;
            // The first byte of an ARGB32 pixel is alpha. Halfway to the rim falloff is 0.5, and
            // 0.25 * 255 = 63.75 rounds to 64.
            pixel[0] = static_cast<uint8_t>(std::lround(falloff * falloff * 255.0f));
            pixel[1] = pixel[2] = pixel[3] = 255;
        }
    }
    return texture;
}
} // namespace

void AddBuiltinParticleResources(DataFolderWriter& writer, const char* fileName, std::span<Shader* const> shaders,
                                 std::vector<Object*>& objects)
{
    Shader* alphaBlend = nullptr;
    for (Shader* shader : shaders)
    {
        if (std::strcmp(shader->GetName(), kAlphaBlendShaderName) == 0)
            alphaBlend = shader;
    }
    if (!alphaBlend)
    {
        ErrorString("The built-in particle material needs \"Particle Alpha Blend.shader\"");
        return;
    }
    Texture2D* texture = MakeDefaultParticleTexture();
    writer.Add(fileName, *texture, kDefaultParticleTextureID);
    objects.push_back(texture);

    Material* material = Material::CreateMaterial(alphaBlend, 0);
    material->SetName("Default-Particle");
    material->SetTexture(FastPropertyName("_MainTex"), texture);
    writer.Add(fileName, *material, kDefaultParticleMaterialID);
    objects.push_back(material);
}
