#pragma once
// The level's look (level manager slot 19): fog, ambient light, the skybox
// material, halo and flare strengths, the halo texture and the default spot
// cookie. It pushes the fog into the device when the level loads, gives the
// render loops the ambient colour for every pass, and holds the light
// manager.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/LightManager.h"
#include "math/Color.h"

class Camera;
class Texture2D;
namespace Orvex
{
class Material;
}

class RenderSettings : public LevelGameManager
{
    ORVEX_DECLARE_OBJECT(RenderSettings, LevelGameManager, 104)
public:
    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ~RenderSettings() override;

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ResetDefaults() override;
    void CheckConsistency() override;
    void OnAfterLoad(int mode) override;

    // Fog values into the built-in parameters and the passes' global fog mode.
    void ApplyFog();
    // "_HaloFalloff": the level's halo texture, else the built-in falloff.
    void ApplyHaloTexture();
    // The ambient colour, halved, for the fixed-function passes.
    void SetupAmbient() const;
    // 0 with fog off, else 1 - e^-(distance · density)².
    float CalcFogFactor(float distance) const;

    LightManager& GetLightManager() { return m_LightManager; }

    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog);
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode);
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color);
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density);
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFog(float start, float end);
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color) { m_AmbientLight = color; }
    // The level's spot cookie, else the built-in "Soft.psd" (null when the
    // built-in resources lack it); the built-in one is looked up again only
    // while the remembered reference does not resolve.
    Texture2D* GetSpotCookie();
    Orvex::Material* GetSkyboxMaterial() const;
    float GetHaloStrength() const { return m_HaloStrength; }
    // Clamped into [0, 1] as a loaded value is.
    void SetHaloStrength(float strength);
    float GetFlareStrength() const { return m_FlareStrength; }
    Texture2D* GetHaloTexture() const;
    void SetSkyboxMaterial(Orvex::Material* material);

private:
    LightManager m_LightManager;
    bool m_Fog = false;
    int m_FogMode = kFogExp2;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    float m_FogDensity = 0.01f;
    ColorRGBAf m_AmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
    PPtr<Orvex::Material> m_SkyboxMaterial;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    PPtr<Texture2D> m_DefaultSpotCookie;
};

RenderSettings& GetRenderSettings();
RenderSettings* GetRenderSettingsPtr();

// The sky around the camera at the far end of the depth range: six textured
// quads, one pass each, for a shader whose first subshader has six passes;
// otherwise a cube in immediate mode, its positions as 3D texture
// coordinates, once per pass. Nothing without a material.
void DrawSkybox(Orvex::Material* material, Camera& camera);
