#pragma once
// A real-time light. While enabled on an active game object it is linked
// into the light manager of the render settings, which picks the lights
// reaching each object. The values the render loops use (final colour,
// spot terms, the fixed-function record) are derived from the serialized
// fields whenever they or the transform change.

#include <cstdint>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"

class Light;
class Texture;

struct LightListNode : LinkedListElement
{
    Light* owner = nullptr;
};

enum LightType
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3,
};

// The lighting keywords' fixed places in the shader keyword table.
enum LightKeyword
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
    kLightKeywordCount = 5,
};

struct ShadowSettings
{
    int m_Type = 0;
    int m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class Light : public Behaviour
{
    ORVEX_DECLARE_OBJECT(Light, Behaviour, 108)
public:
    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ResetDefaults() override;
    void CheckConsistency() override;
    void OnAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Recomputes every derived value.
    void Precalc();
    // The fixed-function record at device light index, built when stale.
    void SetupVertexLight(int index);

    int GetType() const { return m_Type; }
    void SetType(int type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle);
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size) { m_CookieSize = size; }

    // 2 for a bake-only light; the lightmapping mode once actually baked; else 0.
    int GetEffectiveLightmapMode() const;
    // Spot and point lights need a reach to light anything.
    bool HasEffect() const;
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // World direction of the light's local +z axis (where it shines).
    Vector3f GetWorldDirection() const;
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    const Matrix4x4f& GetLocalToWorldMatrix() const { return m_LocalToWorld; }
    // How the light matrix is made: 0 spot, 1 point, 2 directional with a
    // cookie, 3 directional without.
    int GetLightMatrixMode() const { return m_LightMatrixMode; }
    // Index of "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT" or "POINT_COOKIE".
    int GetLightKeyword() const { return m_LightKeyword; }
    // What passes sample as "_LightTexture0": the cookie or a built-in texture.
    Texture* GetAttenuationTexture() const;
    float GetSpotCotangent() const { return m_SpotCotangent; }
    float GetSpotInverseCosine() const { return m_SpotInverseCosine; }
    bool HasCookie() const { return m_Cookie.GetInstanceID() != 0; }
    bool IsRecordValid() const { return m_RecordValid; }
    const GfxLight& GetVertexRecord() const { return m_Record; }

    LightListNode& GetListNode() { return m_ListNode; }

    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }
    void SetDrawHalo(bool drawHalo);
    void SetFlare(Object* flare);
    // The light's halo and lens flare records follow its state and the
    // render settings' halo strength.
    void UpdateHaloAndFlare();

private:
    void BuildRecord();
    void PrecalcAttenuation();
    void Changed();
    void RemoveHaloAndFlare();

    int m_Type = kLightPoint;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    PPtr<Object> m_Flare;
    int m_RenderMode = 0;
    uint32_t m_CullingMask = 0xffffffffu;
    int m_Lightmapping = 1;

    LightListNode m_ListNode;
    Matrix4x4f m_WorldToLocal;
    Matrix4x4f m_LocalToWorld;
    PPtr<Texture> m_AttenuationTexture;
    int m_LightMatrixMode = 3;
    int m_LightKeyword = 1;
    Vector3f m_WorldPosition{0.0f, 0.0f, 0.0f};
    Vector3f m_WorldDirection{0.0f, 0.0f, 1.0f};
    ColorRGBAf m_FinalColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_SpotCotangent = 0.0f;
    float m_SpotInverseCosine = 1.0f;
    GfxLight m_Record;
    bool m_RecordValid = false;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
};
