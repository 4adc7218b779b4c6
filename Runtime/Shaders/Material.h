#pragma once
// The material (class 21): a shader paired with values for its properties.
// It keeps the saved values (what the asset file holds) and a live property
// sheet built on demand from the shader's declared defaults overlaid with
// the saved values; in linear colour space the live sheet holds colours
// converted to linear, the saved ones stay as authored. Renderers apply it
// one pass at a time (SetPass); scripts and animation change values by
// property name. A renderer that needs a private copy gets an instance
// named "<name> (Instance)".
//
// Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/properties.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Shaders/Shader.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Vector2.h"

class Texture;

// One saved texture property. The rotation is a run-time value only.
struct OrvexTexEnv
{
    ORVEX_DECLARE_SERIALIZE(OrvexTexEnv)
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
    Vector2f m_RotationCentre{0.0f, 0.0f};
    float m_Rotation = 0.0f;
    PPtr<Texture> m_Texture;
};

// A material's saved values by property name; vectors are saved as colours.
struct OrvexPropertySheet
{
    ORVEX_DECLARE_SERIALIZE(OrvexPropertySheet)
    std::map<FastPropertyName, OrvexTexEnv> m_TexEnvs;
    std::map<FastPropertyName, float> m_Floats;
    std::map<FastPropertyName, ColorRGBAf> m_Colors;
};

namespace Orvex
{
class Material : public NamedObject, private ShaderLang::PropertySheetOwner
{
    ORVEX_DECLARE_OBJECT(Material, NamedObject, 21)
public:
    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void ResetDefaults() override;
    void OnAfterLoad(int mode) override;
    int GetRuntimeMemorySize() const override;

    // A new material of the shader (named after it), its saved values filled
    // with the shader's defaults.
    static Material* CreateMaterial(Shader* shader, int objectFlags);

    // The material's shader, or the default shader when it has none.
    Shader* GetShader() const;
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    void SetShader(Shader* shader);

    bool HasProperty(FastPropertyName name);
    int GetRenderQueue();
    // A queue set by script stays when the shader changes.
    void SetCustomRenderQueue(int queue);
    int GetPassCount();
    // The colour as authored: linear values come back in gamma space.
    ColorRGBAf GetColor(FastPropertyName name);
    Texture* GetTexture(FastPropertyName name) const;

    void SetFloat(FastPropertyName name, float value);
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    void SetColorComponent(FastPropertyName name, int index, float value);
    void SetTexture(FastPropertyName name, Texture* texture);
    void SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value);
    void SetTextureRotation(FastPropertyName name, float degrees);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix);

    // For code that writes the live sheet directly.
    ShaderLang::PropertySheet& GetWritablePropertySheet();
    // Null until first needed.
    const ShaderLang::PropertySheet* GetPropertySheet() const { return m_Properties; }
    const OrvexPropertySheet& GetSavedProperties() const { return m_SavedProperties; }

    // Applies one pass of the shader with the live sheet; the channels to
    // draw with, or null.
    const ShaderLang::ChannelAssigns* SetPass(int passIndex, int subShaderIndex = 0);
    const ShaderLang::ChannelAssigns* SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex = 0);
    void ClearPassCaches();
    bool ArePropertiesChanged() const { return m_PropertiesChanged; }

    // The renderer's private copy of a shared material (the material itself
    // when it already belongs to the renderer); a null material stands for
    // the built-in "Default-Diffuse.mat". Renderers own what it returns.
    static Material* GetInstantiatedMaterial(Material* material, Object* renderer, bool allowInEditMode);
    int GetInstanceOwner() const { return m_InstanceOwner; }

    // The built-in default material, found by the built-in resources at
    // start-up; null without them.
    using BuiltinMaterialLookup = Material* (*)(const char* fileName);
    static void SetBuiltinMaterialLookup(BuiltinMaterialLookup lookup);
    // One material without a shader, for drawing with replacement shaders.
    static Material* GetSharedReplacementMaterial();

private:
    void SetPropertiesChanged() override { m_PropertiesChanged = true; }
    void BuildProperties();
    void EnsureProperties();
    void ReleaseProperties();
    void AddDefaultsToSavedProperties(Shader& shader);
    void EnrolInShader();

    PPtr<Shader> m_Shader;
    ShaderLang::PropertySheet* m_Properties = nullptr;
    bool m_PropertiesChanged = true;
    // Per-pass caches: nothing fills them yet; they are dropped where the
    // material's values or its shader change.
    std::vector<int> m_PassCaches;
    uint32_t m_CustomRenderQueue = 2000;
    int m_InstanceOwner = 0;
    OrvexPropertySheet m_SavedProperties;
    ShaderUserNode m_ShaderUser;
};

// r, g and b through the sRGB transfer functions when the colour space is
// linear; alpha as it is.
ColorRGBAf GammaToActiveColorSpace(const ColorRGBAf& color);
ColorRGBAf ActiveColorSpaceToGamma(const ColorRGBAf& color);
} // namespace Orvex

using Orvex::Material;
