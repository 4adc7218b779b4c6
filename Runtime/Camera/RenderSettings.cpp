/*
 * Stores the level's fog, ambient, halo and skybox values and passes them on to the device and the
 * global shader properties. Loading runs OnAfterLoad, which applies fog and halo texture and then
 * refreshes the lights; later the fog setters store their value and call ApplyFog, so a change
 * takes effect without a reload. Ambient is sent only when SetupAmbient is called. Colours stay in
 * the fields as given and are converted to the active colour space on their way out. DrawSkybox
 * stands apart and works from the material and camera it is given.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderState.h"
#include "External/shaderlang/Library/shaderglobals.h"

ORVEX_IMPLEMENT_OBJECT(RenderSettings)

namespace
{
// Copied byte for byte into the vertex buffer by DrawSkybox, so the field order must match
// kSkyChannels: three floats of position, then two of texture coordinate, 20 bytes in all.
struct SkyVertex
{
    float x, y, z, u, v;
};

// Four corners a face, +z, -z, +x, -x, +y, -y.
constexpr SkyVertex kSkyboxVertices[24] = {
    {-1, 1, 1, 0, 1},   {1, 1, 1, 1, 1},    {1, -1, 1, 1, 0},   {-1, -1, 1, 0, 0},
    {1, 1, -1, 0, 1},   {-1, 1, -1, 1, 1},  {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0},
    {1, 1, 1, 0, 1},    {1, 1, -1, 1, 1},   {1, -1, -1, 1, 0},  {1, -1, 1, 0, 0},
    {-1, 1, -1, 0, 1},  {-1, 1, 1, 1, 1},   {-1, -1, 1, 1, 0},  {-1, -1, -1, 0, 0},
    {-1, 1, -1, 0, 1},  {1, 1, -1, 1, 1},   {1, 1, 1, 1, 0},    {-1, 1, 1, 0, 0},
    {-1, -1, 1, 0, 1},  {1, -1, 1, 1, 1},   {1, -1, -1, 1, 0},  {-1, -1, -1, 0, 0},
};
constexpr int kSixSidedPasses = 6;
constexpr int kQuadsMode = 2;
constexpr uint32_t kSkyChannels = kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0;
} // namespace

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

RenderSettings::~RenderSettings() = default;

void RenderSettings::InitializeClass()
{
    // Data that names the field m_Ambient is read into m_AmbientLight, the name Transfer uses.
    RegisterFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight");
    // Materials without a texture of their own sample these (white, black, grey...).
    InitializeBuiltinTextures();
}

template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog", 2048);
    // The bool before this is smaller than the fields after it, so the stream is padded to bring
    // them back to an aligned position. Both reading and writing pass through here, which keeps
    // the layout the same.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", 2048);
    transfer.Transfer(m_FogMode, "m_FogMode", 2048);
    transfer.Transfer(m_FogDensity, "m_FogDensity", 2048);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", 2048);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", 2048);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", 2048);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", 2048);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
}

// These values repeat the member initialisers in the header and must be changed together with
// them. The skybox material, halo texture and spot cookie keep their references.
void RenderSettings::ResetDefaults()
{
    Super::ResetDefaults();
    m_Fog = false;
    m_FogMode = kFogExp2;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Stored data can hold values the setters would not let through; a density of 1.5, for
    // example, becomes 1. The linear fog range and flare strength are taken as they are.
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

void RenderSettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // The global property sheet may not exist yet, so it is tested here and again in
    // ApplyHaloTexture.
    if (ShaderLang::GlobalShaderProperties)
        ShaderLang::GlobalShaderProperties->SetTexture(FastPropertyName("_LightTextureB0"),
                                                       GetLightAttenuationTexture());
    ApplyFog();
    ApplyHaloTexture();
    GetGfxDevice().DisableLights(0);
    // Lights loaded before these settings took their halo strength from the
    // old ones: refresh them so the level's strength shows.
    if (mode & 1)
        return;
    std::vector<int> lights;
    // The IDs are gathered first and each is resolved in turn, with a null test for a light that
    // no longer resolves.
    Object::FindInstanceIDsDerivedFrom(Light::kClassID, &lights, false);
    for (int id : lights)
        if (Light* light = static_cast<Light*>(PPtr<Object>::FromInstanceID(id).Get()))
            light->UpdateHaloAndFlare();
}

void RenderSettings::ApplyHaloTexture()
{
    if (!ShaderLang::GlobalShaderProperties)
        return;
    Texture* falloff = m_HaloTexture;
    if (!falloff)
        falloff = GetHaloFalloffTexture();
    ShaderLang::GlobalShaderProperties->SetTexture(FastPropertyName("_HaloFalloff"), falloff);
}

void RenderSettings::ApplyFog()
{
    BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParamValues();
    // Each scalar fills all four components, so a shader reads the same value whichever one it
    // uses.
    params.SetVectorParam(kShaderVecFogStart, Vector4f(m_LinearFogStart, m_LinearFogStart, m_LinearFogStart,
                                                       m_LinearFogStart));
    params.SetVectorParam(kShaderVecFogEnd, Vector4f(m_LinearFogEnd, m_LinearFogEnd, m_LinearFogEnd, m_LinearFogEnd));
    params.SetVectorParam(kShaderVecFogDensity, Vector4f(m_FogDensity, m_FogDensity, m_FogDensity, m_FogDensity));
    const ColorRGBAf color = Orvex::GammaToActiveColorSpace(m_FogColor);
    params.SetVectorParam(kShaderVecFogColor, Vector4f(color.r, color.g, color.b, color.a));
    // Mode 0 stands for no fog. The parameters above are written even then, so switching fog on
    // later needs no other values.
    ShaderLang::SetAppliedFogMode(m_Fog ? m_FogMode : 0);
}

void RenderSettings::SetupAmbient() const
{
    const ColorRGBAf c = Orvex::GammaToActiveColorSpace(m_AmbientLight);
    // With no colour conversion, the default grey of 0.2 reaches the device as 0.1. Alpha is
    // halved like the colour.
    const float ambient[4] = {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f};
    GetGfxDevice().SetAmbient(ambient);
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // Uses the squared exponential curve whatever m_FogMode says: at density 0.01 and distance
    // 100, x is 1 and the result is 1 - 1/e, about 0.63. Distance 0 gives 0, and the result
    // approaches 1 far away.
    const float x = distance * m_FogDensity;
    return 1.0f - std::exp(-(x * x));
}

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    ApplyFog();
}
void RenderSettings::SetFogMode(int mode)
{
    m_FogMode = mode;
    ApplyFog();
}
void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    ApplyFog();
}
void RenderSettings::SetFogDensity(float density)
{
    // Same range as in CheckConsistency, so a value set by code and one loaded from disk obey the
    // same limits.
    m_FogDensity = std::clamp(density, 0.0f, 1.0f);
    ApplyFog();
}
// Takes both ends in one call, so the device does not see a new start with an old end. Their order
// is not checked.
void RenderSettings::SetLinearFog(float start, float end)
{
    m_LinearFogStart = start;
    m_LinearFogEnd = end;
    ApplyFog();
}

void RenderSettings::SetHaloStrength(float strength)
{
    m_HaloStrength = std::clamp(strength, 0.0f, 1.0f);
}

Orvex::Material* RenderSettings::GetSkyboxMaterial() const
{
    return m_SkyboxMaterial.Get();
}

void RenderSettings::SetSkyboxMaterial(Orvex::Material* material)
{
    m_SkyboxMaterial = PPtr<Orvex::Material>(material);
}

Texture2D* RenderSettings::GetSpotCookie()
{
    if (Texture2D* own = m_SpotCookie)
        return own;
    // The built-in cookie is remembered in a member of its own and not in m_SpotCookie, because
    // Transfer stores m_SpotCookie and the fallback would then be saved as the level's choice.
    Texture2D* builtin = m_DefaultSpotCookie;
    if (!builtin)
    {
        builtin = GetBuiltinResource<Texture2D>("Soft.psd");
        m_DefaultSpotCookie = builtin;
    }
    return builtin;
}

RenderSettings& GetRenderSettings()
{
    return *GetRenderSettingsPtr();
}

RenderSettings* GetRenderSettingsPtr()
{
    return static_cast<RenderSettings*>(GetGlobalManagerPtr(kRenderSettings));
}

Texture2D* RenderSettings::GetHaloTexture() const
{
    return m_HaloTexture;
}

void DrawSkybox(Orvex::Material* material, Camera& camera)
{
    if (!material)
        return;
    Shader* shader = material->GetShader();
    if (!shader)
        return;
    GfxDevice& device = GetGfxDevice();
    // Holds the device's matrices for the length of this function, as the world and projection set
    // below are meant for the sky alone.
    SavedDeviceMatrices saved(device);

    // A near plane at a hundredth of the camera's own keeps the sky from being cut close to the
    // viewer.
    const float nearPlane = 0.01f * camera.GetNear();
    const float farPlane = camera.GetFar();
    Matrix4x4f projection =
        camera.GetOrthographic() ? Matrix4x4f::identity : camera.GetImplicitProjectionMatrix(nearPlane);
    // No far plane: the sky lies at the far end of the depth range.
    projection[10] = -0.999999f;
    // Makes w grow with the distance d in front of the camera, so even an orthographic camera,
    // which starts from identity, sees the sky in perspective. For a perspective camera with near
    // plane n, depth becomes 0.999999 - 1.999999 * n / d: -1 at d = n, and just under 1 far away,
    // so the sky stays inside the depth range.
    projection[11] = -1.0f;
    projection[14] = -1.999999f * nearPlane;

    const Transform* transform = camera.QueryComponent<Transform>();
    const Vector3f position = transform ? transform->GetPosition() : Vector3f::zero;
    // The cube's corners lie at 1 on each axis, so a far plane of 1000 puts its faces 10000 from
    // the camera. That is beyond the far plane, which works only because the projection above has
    // none. Centring it on the camera keeps the sky from shifting as the camera moves.
    const float scale = 10.0f * farPlane;
    device.SetWorldMatrix(Matrix4x4f::MakeTranslation(position).Scale(Vector3f(scale, scale, scale)));
    device.SetProjectionMatrix(projection, false);

    if (shader->GetPassCount(0) == kSixSidedPasses)
    {
        DynamicVBO& vbo = device.GetDynamicVBO();
        for (int face = 0; face < kSixSidedPasses; ++face)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            // A face that gets no buffer space is skipped, and the others are still tried.
            if (!vbo.GetChunk(kSkyChannels, 4, 0, kQuadsMode, &vertices, &indices))
                continue;
            // The pass number picks the face: pass 2 copies vertices 8 to 11, the +x side. The
            // shader's pass order must therefore follow that of the table.
            std::memcpy(vertices, &kSkyboxVertices[face * 4], 4 * sizeof(SkyVertex));
            // The chunk is handed back with its final vertex count before DrawChunk uses it; no
            // indices were asked for, hence 0.
            vbo.ReleaseChunk(4, 0);
            // Without channel assignments there is nothing to bind the vertices to, so the face is
            // not drawn.
            if (const ShaderLang::ChannelAssigns* channels = material->SetPassWithShader(face, shader))
                vbo.DrawChunk(*channels, 2);
        }
        return;
    }
    const int passes = shader->GetPassCount(0);
    for (int pass = 0; pass < passes; ++pass)
    {
        material->SetPassWithShader(pass, shader);
        device.ImmediateBegin(kPrimitiveQuads);
        for (const SkyVertex& vertex : kSkyboxVertices)
        {
            // The corner position doubles as the lookup direction, so the table's u and v are not
            // used on this path.
            device.ImmediateTexCoordAll(vertex.x, vertex.y, vertex.z);
            device.ImmediateVertex(vertex.x, vertex.y, vertex.z);
        }
        device.ImmediateEnd();
    }
}
