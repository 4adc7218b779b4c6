/*
 * Derives what rendering needs from a light's serialized fields and transform, and keeps its halo
 * and flare records in step. Precalc is the centre: loading, registration, transform messages and
 * the setters that go through Changed all run it, and it marks the fixed-function record stale for
 * SetupVertexLight to rebuild on demand. List membership belongs to the light manager of the
 * render settings, and a light that is linked also tells that manager about changes.
 */
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"

ORVEX_IMPLEMENT_OBJECT(Light)

namespace
{
// Null while there are no render settings; callers then skip the manager but still update the
// light itself.
LightManager* GetLightManagerPtr()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings ? &settings->GetLightManager() : nullptr;
}
} // namespace

template <class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_Softness, "m_Softness");
    transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
}

Light::Light(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // Lets code walking the manager's list get from a node back to its light.
    m_ListNode.owner = this;
}

Light::~Light()
{
    // Covers a light destroyed while still registered. After RemoveFromManager the handles are
    // already reset, so nothing is released twice.
    RemoveHaloAndFlare();
    m_ListNode.Unlink();
}

Texture* Light::GetAttenuationTexture() const
{
    return m_AttenuationTexture.Get();
}

void Light::InitializeClass()
{
    // A moved transform makes the cached matrices, position and direction outdated, so the message
    // recomputes them at once.
    RegisterMessageCallback(
        kClassID, kOnTransformChanged,
        [](void* receiver, int, MessageData&) { static_cast<Light*>(static_cast<Object*>(receiver))->Precalc(); },
        kMessageParameterInt);
}

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_SpotAngle, "m_SpotAngle");
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo");
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped");
    // Pads after the two bools so the next field starts aligned. The order of these calls is the
    // order of the serialized data.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}

void Light::ResetDefaults()
{
    Super::ResetDefaults();
    m_Type = kLightPoint;
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Shadows = ShadowSettings();
    m_DrawHalo = false;
    m_ActuallyLightmapped = false;
    m_RenderMode = 0;
    m_CullingMask = 0xffffffffu;
    m_Lightmapping = 1;
    Precalc();
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Type == kLightSpot)
    {
        const Texture* cookie = m_Cookie.Get();
        // Only spot lights demand a square cookie; another shape is reported and dropped, so
        // PrecalcAttenuation falls back to the default spot cookie.
        if (cookie && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
            m_Cookie = PPtr<Texture>();
        }
    }
    m_Range = std::max(m_Range, 0.0f);
    // Keeps the half angle between 0.5 and 89.5 degrees, where the tangent and cosine that Precalc
    // divides by stay clear of zero.
    m_SpotAngle = std::clamp(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = std::clamp(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade = std::clamp(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
}

void Light::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    Precalc();
    // An unlinked light is left alone here; AddToManager will bring it in.
    if (LightManager* manager = GetLightManagerPtr(); manager && m_ListNode.IsInList())
        manager->UpdateMainLight(*this);
}

void Light::AddToManager()
{
    // Runs before linking so the manager receives a light with current values. The list check
    // keeps a second call from adding it twice.
    Precalc();
    if (LightManager* manager = GetLightManagerPtr(); manager && !m_ListNode.IsInList())
        manager->AddLight(*this);
}

void Light::RemoveFromManager()
{
    if (LightManager* manager = GetLightManagerPtr(); manager && m_ListNode.IsInList())
        manager->RemoveLight(*this);
    // Also detaches the node when the render settings, and with them the manager, are gone.
    m_ListNode.Unlink();
    RemoveHaloAndFlare();
}

// Shared ending of the setters that affect derived values: recompute first, then let the manager
// reconsider its main light.
void Light::Changed()
{
    Precalc();
    if (LightManager* manager = GetLightManagerPtr(); manager && m_ListNode.IsInList())
        manager->UpdateMainLight(*this);
}

void Light::SetType(int type)
{
    m_Type = type;
    Changed();
}
void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    Changed();
}
void Light::SetIntensity(float intensity)
{
    m_Intensity = intensity;
    Changed();
}
void Light::SetRange(float range)
{
    m_Range = std::max(range, 0.0f);
    Changed();
}
void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = std::clamp(angle, 1.0f, 179.0f);
    Changed();
}

void Light::Precalc()
{
    // Without a transform the last matrices, position and direction stay in use.
    if (const Transform* transform = QueryComponent<Transform>())
    {
        m_WorldToLocal = transform->GetRigidWorldToLocalMatrix();
        m_LocalToWorld = transform->GetRigidLocalToWorldMatrix();
        m_WorldPosition = transform->GetPosition();
        m_WorldDirection = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    }
    // The colour is converted before the intensity is applied, so intensity scales the value in
    // the active colour space.
    const ColorRGBAf color = Orvex::GammaToActiveColorSpace(m_Color);
    m_FinalColor = ColorRGBAf(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity,
                              color.a * m_Intensity);
    // Half the full cone angle, in radians: a 90 degree spot gives cotangent 1 and inverse cosine
    // about 1.414.
    const float halfAngle = m_SpotAngle * 0.5f * (3.14159265358979f / 180.0f);
    m_SpotCotangent = 1.0f / std::tan(halfAngle);
    m_SpotInverseCosine = 1.0f / std::cos(halfAngle);
    PrecalcAttenuation();
    m_RecordValid = false;
    // Comes last because the flare and halo take the position, direction and final colour computed
    // above.
    UpdateHaloAndFlare();
}

void Light::SetDrawHalo(bool drawHalo)
{
    m_DrawHalo = drawHalo;
    Changed();
}

void Light::SetFlare(Object* flare)
{
    m_Flare = flare;
    Changed();
}

// Creates, updates or deletes the two records to match the current state, so it can be called
// repeatedly. A halo handle of 0 and a flare handle of -1 mean no record.
void Light::UpdateHaloAndFlare()
{
    const bool live = GetEnabled() && IsActive();
    const RenderSettings* settings = GetRenderSettingsPtr();
    HaloManager* halos = GetHaloManager();
    if (m_DrawHalo && live && halos)
    {
        if (m_HaloHandle == 0)
            m_HaloHandle = halos->AddHalo();
        const float strength = settings ? settings->GetHaloStrength() : 0.5f;
        // Halos start from the serialized colour, not the final one. Strength 0.5, intensity 2 and
        // alpha 1 give scale 1; with range 10 the size passed on is 5.
        const float scale = strength * m_Intensity * m_Color.a;
        const ColorRGBA32 color(ColorRGBAf(m_Color.r * scale, m_Color.g * scale, m_Color.b * scale, m_Color.a * scale));
        halos->UpdateHalo(m_HaloHandle, m_WorldPosition, color, strength * m_Range, LayerBit(GetGameObject().GetLayer()));
    }
    else if (m_HaloHandle != 0)
    {
        if (halos)
            halos->DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }

    Object* asset = m_Flare;
    // The reference can hold any object, so the class is checked before the cast; anything but a
    // flare counts as none.
    Flare* flare = asset && asset->IsDerivedFrom(Flare::kClassID) ? static_cast<Flare*>(asset) : nullptr;
    if (flare && live)
    {
        FlareManager& flares = GetFlareManager();
        if (m_FlareHandle < 0)
            m_FlareHandle = flares.AddFlare();
        const bool directional = m_Type == kLightDirectional;
        // A directional light hands over its direction in place of a position, matching the flag
        // after it.
        flares.UpdateFlare(m_FlareHandle, flare, directional ? m_WorldDirection : m_WorldPosition, directional,
                           settings ? settings->GetFlareStrength() : 1.0f, m_FinalColor,
                           LayerBit(GetGameObject().GetLayer()), 6);
    }
    else if (m_FlareHandle >= 0)
    {
        GetFlareManager().RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

// Unlike UpdateHaloAndFlare it ignores the enabled state, so it releases the records even if the
// light still counts as live.
void Light::RemoveHaloAndFlare()
{
    if (m_HaloHandle != 0)
    {
        if (HaloManager* halos = GetHaloManager())
            halos->DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle >= 0)
    {
        GetFlareManager().RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

// A cookie takes precedence as the texture. Without one, point lights use the built-in attenuation
// texture, spots the render settings' cookie, and directional lights none. An area light keeps its
// previous matrix mode and keyword.
void Light::PrecalcAttenuation()
{
    Texture* cookie = m_Cookie.Get();
    Texture* texture = cookie;
    switch (m_Type)
    {
    case kLightDirectional:
        m_LightMatrixMode = cookie ? 2 : 3;
        m_LightKeyword = cookie ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
        break;
    case kLightPoint:
        if (!cookie)
            texture = GetLightAttenuationTexture();
        m_LightMatrixMode = 1;
        m_LightKeyword = cookie ? kLightKeywordPointCookie : kLightKeywordPoint;
        break;
    case kLightSpot:
        if (!cookie)
        {
            RenderSettings* settings = GetRenderSettingsPtr();
            texture = settings ? settings->GetSpotCookie() : nullptr;
        }
        m_LightMatrixMode = 0;
        // Spots have one keyword with or without their own cookie, since the default cookie is
        // sampled the same way.
        m_LightKeyword = kLightKeywordSpot;
        break;
    default: break;
    }
    m_AttenuationTexture = PPtr<Texture>(texture);
}

Vector3f Light::GetWorldDirection() const
{
    return m_WorldDirection;
}

int Light::GetEffectiveLightmapMode() const
{
    if (m_Type == kLightArea)
        return 2;
    // The chosen mode counts only once the light has really been baked; until then it is treated
    // as fully real-time (0).
    return m_ActuallyLightmapped ? m_Lightmapping : 0;
}

bool Light::HasEffect() const
{
    switch (m_Type)
    {
    case kLightSpot: return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    case kLightPoint: return m_Range >= 1e-8f;
    default: return true;
    }
}

void Light::BuildRecord()
{
    m_Record.type = m_Type;
    m_Record.color = m_FinalColor;
    // Reported when the record is rebuilt, not on each use, because SetupVertexLight marks the
    // record valid afterwards.
    if (m_Type < kLightSpot || m_Type > kLightArea)
        ErrorStringObject("Unsupported light type", GetInstanceID());
    // Area lights and unknown types get only type and colour; the other record fields keep their
    // earlier values.
    if (m_Type == kLightArea || m_Type < kLightSpot || m_Type > kLightArea)
        return;
    // Falls with the square of the range: 10 gives 0.25 and 5 gives 1. A zero range yields 0
    // instead of a division by zero.
    const float attenuation = m_Range > 0.0f ? 25.0f / (m_Range * m_Range) : 0.0f;
    switch (m_Type)
    {
    case kLightSpot:
        m_Record.position = m_WorldPosition;
        m_Record.spotDirection = m_WorldDirection;
        m_Record.quadraticAttenuation = attenuation;
        m_Record.spotAngle = m_SpotAngle;
        break;
    case kLightDirectional:
        // The position field carries the light's direction here, and zero attenuation keeps it
        // equally bright at any distance.
        m_Record.position = m_WorldDirection;
        m_Record.spotDirection = Vector3f(1.0f, 0.0f, 0.0f);
        m_Record.quadraticAttenuation = 0.0f;
        // A spot angle of -1 marks a light without a cone; its spot direction is just a fixed
        // filler.
        m_Record.spotAngle = -1.0f;
        break;
    default:
        m_Record.position = m_WorldPosition;
        m_Record.spotDirection = Vector3f(1.0f, 0.0f, 0.0f);
        m_Record.quadraticAttenuation = attenuation;
        m_Record.spotAngle = -1.0f;
        break;
    }
}

void Light::SetupVertexLight(int index)
{
    // Several changes between two uses cost one rebuild, and an unchanged light is sent again from
    // the cached record.
    if (!m_RecordValid)
    {
        BuildRecord();
        m_RecordValid = true;
    }
    GetGfxDevice().SetLight(index, m_Record);
}
