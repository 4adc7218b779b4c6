/*
 * Works out a pass's light mode and vertex channels from its tags and state, tests whether the
 * device can run it, and applies it. CheckSupported creates the texture combiners that Apply later
 * binds when no shader program is active, so it must run before such a pass is applied. Grab
 * passes copy the screen into pooled textures shared by all passes through file-level state: a
 * named grab is reused until released, an unnamed one is taken anew each time. Their results reach
 * other shaders as global properties.
 */
#include "Runtime/Shaders/Pass.h"

#include <strings.h>

#include <cmath>

#include "External/shaderlang/Library/properties.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "External/shaderlang/Library/shadertags.h"
#include "Runtime/Camera/RenderingService.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderLang
{
namespace
{
// Indexed by light mode value, so the order must match the kLightMode constants; ComputeLightMode
// returns the index it finds here.
constexpr const char* kLightModeNames[kLightModeCount] = {
    "ALWAYS",      "VERTEX",     "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD",  "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
};

struct GrabTexture
{
    int32_t name;
    RenderTexture* texture;
};
RenderTexture* s_DefaultGrabTexture = nullptr;
std::vector<GrabTexture> s_NamedGrabTextures;

int32_t LightModeTag()
{
    const int32_t tag = GetShaderTagID("LIGHTMODE");
    return tag;
}
} // namespace

const char* GetLightModeName(int lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeNames[lightMode] : "";
}

Pass::Pass(int passKind) : kind(passKind)
{
}

Pass::~Pass()
{
    // A pass outliving the device still owns its combiners' handle.
    if (combiners && IsGfxDevice())
        GetGfxDevice().DeleteTextureCombiners(combiners);
    delete combiners;
}

int32_t Pass::GetTag(int32_t tag) const
{
    auto it = tags.find(tag);
    return it == tags.end() ? -1 : it->second;
}

// Compares the tag's text instead of lightModeAndOptions, so it does not depend on
// ComputeLightMode having run.
bool Pass::IsShadowPass() const
{
    const int32_t value = GetTag(LightModeTag());
    if (value == -1)
        return false;
    const char* text = GetShaderTagName(value);
    return strcasecmp(text, "SHADOWCASTER") == 0 || strcasecmp(text, "SHADOWCOLLECTOR") == 0;
}

int Pass::ComputeLightMode()
{
    // Without a LIGHTMODE tag the fixed-function lighting state decides.
    int lightMode = state.lighting ? kLightModeVertex : kLightModeAlways;
    const int32_t value = GetTag(LightModeTag());
    if (value != -1)
    {
        const char* text = GetShaderTagName(value);
        // Here -1 means not found yet and ends the search at the first match. An unknown name is
        // logged and then treated as ALWAYS.
        lightMode = -1;
        for (int mode = 0; mode < kLightModeCount && lightMode < 0; ++mode)
        {
            if (strcasecmp(text, kLightModeNames[mode]) == 0)
                lightMode = mode;
        }
        if (lightMode < 0)
        {
            ErrorString(std::string("Invalid lightMode: ") + text);
            lightMode = kLightModeAlways;
        }
    }
    // The mode takes the upper 16 bits and option flags the lower ones: FORWARDBASE, index 4,
    // gives 0x40000, and 0x40001 with SOFTVEGETATION. Plain assignment clears flags from an
    // earlier call.
    lightModeAndOptions = static_cast<uint32_t>(lightMode) << 16;
    const int32_t requireOptions = GetShaderTagID("REQUIREOPTIONS");
    const int32_t options = GetTag(requireOptions);
    if (options != -1)
    {
        // The search is case-sensitive, hence the upper-casing; matching a substring lets the
        // option stand among others.
        std::string upper = GetShaderTagName(options);
        for (char& c : upper)
            c = static_cast<char>(ToUpperAscii(c));
        if (upper.find("SOFTVEGETATION") != std::string::npos)
            lightModeAndOptions |= 1;
    }
    return lightMode;
}

// Not a pure query: it also completes the pass's own channel bindings, which Apply returns when
// the state supplies none.
uint32_t Pass::GetChannelMask(const PropertySheet* sheet)
{
    if (channels.targetMask != 0)
    {
        if (state.HasVertexProgram())
        {
            channels.Unbind(4);
        }
        else
        {
            // Target 4 stands for the texture stages together, and stage i has target i + 5. With
            // two stages, its source is bound to 5 and 6, skipping a stage whose texture is
            // missing from the sheet or has a nonzero texgen.
            const int source = channels.GetSourceForTarget(4);
            if (source >= 0)
            {
                for (size_t i = 0; i < stages.size(); ++i)
                {
                    const TexEnv* texEnv = sheet ? sheet->GetTexEnv(FastPropertyName(stages[i].textureName)) : nullptr;
                    if (texEnv && texEnv->GetTexGen() == 0)
                        channels.Bind(source, static_cast<int>(i) + 5);
                }
            }
            channels.Unbind(4);
            channels.Bind(kShaderChannelVertex, 1);
        }
    }
    else
    {
        // With no bindings declared, they follow from the state: position always, normals for
        // lighting, colours for colour material, then whatever each stage's texgen needs.
        channels.Bind(kShaderChannelVertex, 1);
        if (state.lighting)
            channels.Bind(kShaderChannelNormal, 3);
        if (state.colorMaterial != 0)
            channels.Bind(kShaderChannelColor, 2);
        for (size_t i = 0; i < stages.size(); ++i)
            BindTexGenChannel(channels, GetTexturePropertyInfo(sheet, stages[i].textureName).texGen,
                              static_cast<int>(i));
        Program* fragment = state.GetProgram(ShaderState::kSlotFragment);
        if (fragment && !state.HasVertexProgram())
        {
            // Each subprogram adds its channels, so the bindings cover whichever of them is used.
            for (int i = 0; i < fragment->GetSubProgramCount(); ++i)
                fragment->GetSubProgram(i)->BindTextureChannels(channels, sheet);
        }
    }
    return programChannelMask | channels.sourceMask;
}

bool Pass::CheckSupported(const PropertySheet* sheet)
{
    // A grab texture has the size of the target or camera, which need not be a power of two.
    if (kind == kGrab)
        return RenderTexture::IsEnabled() && GetGraphicsCaps().npotSupport >= 1;
    if (kind == kUsePass || refused)
        return false;
    if (!state.IsSupported())
        return false;
    // Combiners from an earlier call are kept, so repeated checks do not create a second handle.
    if (combiners)
        return true;
    const bool vertexColor = state.lighting || state.HasVertexProgram() || channels.GetSourceForTarget(2) >= 0 ||
                             state.colorMaterial != 0;
    combiners = GetGfxDevice().CreateTextureCombiners(static_cast<int>(stages.size()), stages.data(), sheet,
                                                      vertexColor, state.separateSpecular);
    return combiners != nullptr;
}

// A null result means there is nothing to draw with this pass. Otherwise the fallback result
// points into the pass itself and is valid only as long as the pass.
const ChannelAssigns* Pass::Apply(const PropertySheet* sheet)
{
    if (kind == kUsePass)
        return nullptr;
    if (kind == kGrab)
    {
        ApplyGrab();
        return nullptr;
    }
    const ChannelAssigns* programChannels = state.Apply(sheet);
    GfxDevice& device = GetGfxDevice();
    // Has to follow state.Apply, which decides whether a shader is active; the combiners serve
    // only when none is.
    if (!device.IsShaderActive())
        device.SetTextureCombiners(combiners, sheet);
    return programChannels ? programChannels : &channels;
}

void Pass::ApplyGrab()
{
    Rectf camera;
    if (!GetService<RenderingService>().GetCurrentCameraPixelRect(camera))
        return;
    RenderBufferManager* pool = GetRenderBufferManager();
    if (!pool)
        return;
    GfxDevice& device = GetGfxDevice();
    RenderTexture* active = RenderTexture::GetActive();
    // Adding 0.5 before floor rounds to the nearest pixel, so a camera width of 639.6 gives 640.
    const int width = active ? active->GetWidth() : static_cast<int>(std::floor(camera.width + 0.5f));
    const int height = active ? active->GetHeight() : static_cast<int>(std::floor(camera.height + 0.5f));
    // High dynamic range needs the camera's HDR setting, which no camera here
    // offers yet: grabs take the device's default format.
    const int format = kRTFormatDefault;

    RenderTexture* texture = nullptr;
    bool grabbed = false;
    if (grabTextureName != -1)
    {
        // Later passes with the same name see the pixels of the first grab. An entry whose texture
        // is null is passed over, so allocation is tried again.
        for (const GrabTexture& entry : s_NamedGrabTextures)
        {
            if (entry.name == grabTextureName && entry.texture)
            {
                texture = entry.texture;
                grabbed = true;
            }
        }
        if (!texture)
        {
            texture = pool->GetTempBuffer(width, height, 2, format);
            s_NamedGrabTextures.push_back({grabTextureName, texture});
        }
    }
    else
    {
        // The previous texture goes back first, so the pool can hand it out again for this
        // request.
        if (s_DefaultGrabTexture)
            pool->ReleaseTempBuffer(s_DefaultGrabTexture);
        s_DefaultGrabTexture = texture = pool->GetTempBuffer(width, height, 2, format);
    }
    if (!texture)
        return;
    if (!grabbed)
    {
        texture->GrabPixels(static_cast<int>(camera.x), static_cast<int>(camera.y), static_cast<int>(camera.width),
                            static_cast<int>(camera.height));
        // Done only after a fresh grab; a reused texture already had its flip.
        if (!device.UsesOpenGLTextureCoords())
            texture->FlipTexelSizeY(true);
    }
    texture->SetFilterMode(kTexFilterBilinear);
    const FastPropertyName name =
        grabTextureName != -1 ? FastPropertyName(grabTextureName) : FastPropertyName("_GrabTexture");
    GlobalShaderProperties->SetTexture(name, texture);
    TexEnv* texEnv = GlobalShaderProperties->GetTexEnv(name);
    if (!texEnv)
        return;
    // Negative y turns the image over, for devices whose texture rows start at the top.
    const float y = device.GetInvertProjectionMatrix() || device.UsesOpenGLTextureCoords() ? 0.5f : -0.5f;
    Matrix4x4f bias;
    for (float& element : bias.data)
        element = 0.0f;
    // Scale and offset of 0.5 map clip coordinates from -1..1 to texture coordinates 0..1: -1
    // gives 0 and 1 gives 1. With y at -0.5, 1 gives 0 instead.
    bias[0] = 0.5f;
    bias[5] = y;
    bias[10] = 0.5f;
    bias[12] = 0.5f;
    bias[13] = 0.5f;
    bias[14] = 0.5f;
    bias[15] = 1.0f;
    // Multiplying the projection on the right means an eye-space position is projected first and
    // biased afterwards, which is why the texgen is eye linear.
    bias *= device.GetProjectionMatrix();
    texEnv->SetMatrix(bias);
    texEnv->SetTexGen(kTexGenEyeLinear);
}

void ReleaseGrabPassTextures()
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool)
    {
        if (s_DefaultGrabTexture)
            pool->ReleaseTempBuffer(s_DefaultGrabTexture);
        for (const GrabTexture& entry : s_NamedGrabTextures)
        {
            if (entry.texture)
                pool->ReleaseTempBuffer(entry.texture);
        }
    }
    // Runs even without a pool, so no pointer outlives this call.
    ForgetGrabPassTextures();
}

// Drops the pointers without returning anything; textures still on loan from the pool have to go
// through ReleaseGrabPassTextures.
void ForgetGrabPassTextures()
{
    s_DefaultGrabTexture = nullptr;
    s_NamedGrabTextures.clear();
}

int GetHeldGrabTextureCount()
{
    int count = s_DefaultGrabTexture ? 1 : 0;
    for (const GrabTexture& entry : s_NamedGrabTextures)
        count += entry.texture ? 1 : 0;
    return count;
}
} // namespace ShaderLang
