/*
 * Keeps two sets of values in step: the saved ones, in the colour space they were authored in, and
 * a live sheet that SetPass hands to the shader. The live sheet is made on first use by copying
 * the shader's declared defaults and laying the saved values over them, and dropping it is how
 * stale values are discarded. Most setters write both sets, but the saved one only where the name
 * already has an entry, which is why new materials first take the shader's defaults into their
 * saved values. Writes raise a changed flag that the next SetPass clears together with the pass
 * caches.
 */
#include "Runtime/Shaders/Material.h"

#include <string>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "math/ColorSpace.h"

template <class TransferFunction>
void OrvexTexEnv::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale");
    transfer.Transfer(m_Offset, "m_Offset");
}

template <class TransferFunction>
void OrvexPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_TexEnvs, "m_TexEnvs");
    transfer.Transfer(m_Floats, "m_Floats");
    transfer.Transfer(m_Colors, "m_Colors");
}

namespace Orvex
{
ORVEX_IMPLEMENT_OBJECT(Material)

namespace
{
// Marks a queue that came from SetCustomRenderQueue. BuildProperties takes the shader's queue only
// while this bit is clear, and GetRenderQueue masks it out.
constexpr uint32_t kScriptQueueBit = 0x80000000u;
constexpr int kReplacementMaterialFlags = 13;

Material::BuiltinMaterialLookup s_BuiltinMaterialLookup = nullptr;
PPtr<Material> s_ReplacementMaterial;

bool IsLinear()
{
    return GetCurrentColorSpace() == 1;
}

ColorRGBAf ToVector(const Vector4f& v)
{
    return ColorRGBAf(v.x, v.y, v.z, v.w);
}

Vector4f FromColor(const ColorRGBAf& c)
{
    return Vector4f(c.r, c.g, c.b, c.a);
}
} // namespace

// Used on the way into the live sheet. In linear space a gamma value of 0.5 becomes about 0.214;
// alpha is coverage rather than light, so it is not converted.
ColorRGBAf GammaToActiveColorSpace(const ColorRGBAf& c)
{
    if (!IsLinear())
        return c;
    return ColorRGBAf(GammaToLinearSpace(c.r), GammaToLinearSpace(c.g), GammaToLinearSpace(c.b), c.a);
}

ColorRGBAf ActiveColorSpaceToGamma(const ColorRGBAf& c)
{
    if (!IsLinear())
        return c;
    return ColorRGBAf(LinearToGammaSpace(c.r), LinearToGammaSpace(c.g), LinearToGammaSpace(c.b), c.a);
}

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // The node in the shader's user list carries this pointer back to its material, so it has to
    // be set before EnrolInShader links the node.
    m_ShaderUser.material = this;
}

Material::~Material()
{
    ReleaseProperties();
    ClearPassCaches();
    // Leaves the shader's user list, which would otherwise still hold the node of a destroyed
    // material.
    m_ShaderUser.Unlink();
}

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    Super::Transfer(transfer);
    // Remapping concerns object references alone, so floats and colours are passed over. The
    // shader reference goes in directly, so a rewritten one is kept.
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        // A visitor sees each texture through a copy of its entry: what it
        // rewrites is not stored back.
        transfer.Transfer(m_Shader, "m_Shader");
        for (auto& entry : m_SavedProperties.m_TexEnvs)
        {
            PPtr<Texture> texture = entry.second.m_Texture;
            transfer.Transfer(texture, "m_Texture");
        }
    }
    else
    {
        transfer.Transfer(m_Shader, "m_Shader");
        transfer.Transfer(m_SavedProperties, "m_SavedProperties");
    }
}

void Material::SetBuiltinMaterialLookup(BuiltinMaterialLookup lookup)
{
    s_BuiltinMaterialLookup = lookup;
}

// With a null shader the material has no name of its own and no saved entries, and its live sheet
// comes from the default shader.
Material* Material::CreateMaterial(Shader* shader, int objectFlags)
{
    Material* material = CreateObject<Material>(kAfterLoadCreatedInCode, kMemBaseObject);
    material->SetObjectFlags(objectFlags);
    material->m_Shader = shader;
    if (shader)
    {
        material->SetName(shader->GetName());
        material->AddDefaultsToSavedProperties(*shader);
    }
    // Comes after the defaults were saved, because the build reads the saved values.
    material->BuildProperties();
    return material;
}

Material* Material::GetSharedReplacementMaterial()
{
    // A new material is made on the first call, and again if the stored reference no longer leads
    // to an object.
    if (Material* material = s_ReplacementMaterial)
        return material;
    Material* material = CreateObject<Material>(kAfterLoadCreatedInCode, kMemBaseObject);
    material->SetObjectFlags(kReplacementMaterialFlags);
    s_ReplacementMaterial = material;
    return material;
}

void Material::ResetDefaults()
{
    // The live sheet was built from the values about to be reset, so it must go as well.
    ReleaseProperties();
    m_SavedProperties = OrvexPropertySheet();
    // Without a shader the defaults are the default shader's, which declares
    // none; the live sheet is rebuilt when first needed.
    if (Shader* shader = m_Shader)
        AddDefaultsToSavedProperties(*shader);
}

// Loading may have replaced both the saved values and the shader reference. The sheet and the
// enrolment made from the old ones are therefore dropped, and the next BuildProperties creates
// them again.
void Material::OnAfterLoad(int mode)
{
    ReleaseProperties();
    m_PropertiesChanged = true;
    m_ShaderUser.Unlink();
}

int Material::GetRuntimeMemorySize() const
{
    return static_cast<int>(sizeof(Material) + (m_Properties ? m_Properties->GetMemoryUsage() : 0));
}

Shader* Material::GetShader() const
{
    Shader* shader = m_Shader;
    return shader ? shader : Shader::GetDefaultShader();
}

// Saved values are left alone: those whose names the new shader also declares carry over, and the
// others wait unused in case a later shader declares them.
void Material::SetShader(Shader* shader)
{
    m_Shader = shader;
    ClearPassCaches();
    BuildProperties();
}

// Gives up the material's hold on the sheet. The null left behind is what makes EnsureProperties
// build a new one.
void Material::ReleaseProperties()
{
    if (m_Properties)
        m_Properties->Release();
    m_Properties = nullptr;
}

void Material::EnsureProperties()
{
    if (!m_Properties)
        BuildProperties();
}

// Works on m_Shader, not GetShader(), so a material that merely falls back to the default shader
// is not added to that shader's users.
void Material::EnrolInShader()
{
    Shader* shader = m_Shader;
    if (!shader)
        return;
    // The node can sit in one list at a time, so it leaves the old one before joining the next.
    m_ShaderUser.Unlink();
    shader->AddMaterialUser(m_ShaderUser);
}

// Rebuilds the live sheet from scratch. The loops walk the names the shader declares, not the
// saved ones, so a saved value for an undeclared name has no effect here but stays saved.
void Material::BuildProperties()
{
    ReleaseProperties();
    Shader* shader = GetShader();
    ShaderLang::IntShader* runtime = shader ? shader->GetShaderLabShader() : nullptr;
    // A queue from the shader is refreshed at each build; one set by script has the top bit and is
    // kept.
    if (runtime && !(m_CustomRenderQueue & kScriptQueueBit))
        m_CustomRenderQueue = static_cast<uint32_t>(runtime->queue);
    // Without a runtime shader an empty sheet stands in, so code that has called EnsureProperties
    // can use m_Properties without a null check.
    m_Properties = runtime ? runtime->CreatePropertySheetCopy() : new ShaderLang::PropertySheet();
    m_Properties->SetOwner(this);

    // Works from a copy, because SetFloat writes to the container that GetFloats exposes. The
    // vector and texture loops below collect their names first for the same reason.
    std::vector<std::pair<FastPropertyName, float>> floats(m_Properties->GetFloats().begin(),
                                                           m_Properties->GetFloats().end());
    for (const auto& [name, value] : floats)
    {
        auto saved = m_SavedProperties.m_Floats.find(name);
        if (saved != m_SavedProperties.m_Floats.end())
            m_Properties->SetFloat(name, saved->second);
    }
    std::vector<FastPropertyName> vectors;
    for (const auto& entry : m_Properties->GetVectors())
        vectors.push_back(entry.first);
    for (FastPropertyName name : vectors)
    {
        auto saved = m_SavedProperties.m_Colors.find(name);
        if (saved == m_SavedProperties.m_Colors.end())
            continue;
        // Only properties declared as colours are converted; a plain vector of 0.5 must reach the
        // shader as 0.5 in either colour space.
        const ColorRGBAf color =
            m_Properties->IsColorProperty(name) ? GammaToActiveColorSpace(saved->second) : saved->second;
        m_Properties->SetVector(name, FromColor(color));
    }
    std::vector<FastPropertyName> textures;
    for (const auto& entry : m_Properties->GetTextures())
        textures.push_back(entry.first);
    for (FastPropertyName name : textures)
    {
        auto saved = m_SavedProperties.m_TexEnvs.find(name);
        if (saved == m_SavedProperties.m_TexEnvs.end())
            continue;
        // The rotation is not serialized, but it is kept in the saved entry, so a value from
        // SetTextureRotation survives a rebuild.
        const OrvexTexEnv& env = saved->second;
        Texture* texture = env.m_Texture;
        m_Properties->SetTexture(name, texture, env.m_Scale, env.m_Offset, env.m_RotationCentre, env.m_Rotation);
    }
    EnrolInShader();
}

// Fills gaps only: emplace and the count check leave a value that is already saved untouched.
void Material::AddDefaultsToSavedProperties(Shader& shader)
{
    ShaderLang::IntShader* runtime = shader.GetShaderLabShader();
    const ShaderLang::PropertySheet* defaults = runtime ? runtime->defaultProperties : nullptr;
    if (!defaults)
        return;
    for (const auto& [name, value] : defaults->GetFloats())
        m_SavedProperties.m_Floats.emplace(name, value);
    for (const auto& [name, value] : defaults->GetVectors())
    {
        // Vectors such as "_MainTex_ST" and "_MainTex_TexelSize" belong to the texture "_MainTex".
        // Its scale and offset are saved with the texture entry, so a second copy among the
        // colours is avoided.
        bool companion = false;
        for (const auto& [textureName, property] : defaults->GetTextures())
        {
            const std::string base = textureName.GetName();
            const std::string vectorName = name.GetName();
            companion |= vectorName == base + "_ST" || vectorName == base + "_TexelSize";
        }
        if (!companion)
            m_SavedProperties.m_Colors.emplace(name, ToVector(value));
    }
    for (const auto& [name, property] : defaults->GetTextures())
    {
        if (m_SavedProperties.m_TexEnvs.count(name))
            continue;
        OrvexTexEnv env;
        if (property.texEnv)
        {
            // The matrix is stored by columns: the x and y scale sit at 0 and 5, the translation
            // at 12 and 13. A tiling of (2, 3) with offset (0.5, 0) gives matrix[0] = 2, matrix[5]
            // = 3, matrix[12] = 0.5 and matrix[13] = 0. The entry's texture reference stays null.
            const Matrix4x4f matrix = property.texEnv->GetMatrix(defaults);
            env.m_Scale = Vector2f(matrix[0], matrix[5]);
            env.m_Offset = Vector2f(matrix[12], matrix[13]);
        }
        m_SavedProperties.m_TexEnvs.emplace(name, env);
    }
}

bool Material::HasProperty(FastPropertyName name)
{
    EnsureProperties();
    return m_Properties->HasProperty(name);
}

int Material::GetRenderQueue()
{
    // Needed although no sheet is read here: building it is what copies the shader's queue into
    // m_CustomRenderQueue.
    EnsureProperties();
    return static_cast<int>(m_CustomRenderQueue & ~kScriptQueueBit);
}

void Material::SetCustomRenderQueue(int queue)
{
    // A queue of 3000 is stored as 0x80000BB8 and read back as 3000.
    m_CustomRenderQueue = (static_cast<uint32_t>(queue) & ~kScriptQueueBit) | kScriptQueueBit;
}

int Material::GetPassCount()
{
    return GetShader()->GetPassCount(0);
}

// Reads the live sheet, so it also sees values written through GetWritablePropertySheet. A name
// the sheet lacks gives transparent black.
ColorRGBAf Material::GetColor(FastPropertyName name)
{
    EnsureProperties();
    const Vector4f* value = m_Properties->GetVector(name);
    if (!value)
        return ColorRGBAf(0, 0, 0, 0);
    const ColorRGBAf color = ToVector(*value);
    return m_Properties->IsColorProperty(name) ? ActiveColorSpaceToGamma(color) : color;
}

// Answers from the saved values without building a sheet, so a texture set only in the live sheet
// is not returned.
Texture* Material::GetTexture(FastPropertyName name) const
{
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved == m_SavedProperties.m_TexEnvs.end() ? nullptr : saved->second.m_Texture.Get();
}

// The flag goes up whether or not the caller then writes. The reference is good only until the
// sheet is released, as SetShader, ResetDefaults and OnAfterLoad do; callers should not keep it.
ShaderLang::PropertySheet& Material::GetWritablePropertySheet()
{
    m_PropertiesChanged = true;
    EnsureProperties();
    return *m_Properties;
}

// A name without a saved entry changes only the live sheet, so that value lasts until the sheet is
// rebuilt. The other setters that keep saved values follow the same rule.
void Material::SetFloat(FastPropertyName name, float value)
{
    auto saved = m_SavedProperties.m_Floats.find(name);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    GetWritablePropertySheet().SetFloat(name, value);
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    auto saved = m_SavedProperties.m_Colors.find(name);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    // In linear space an authored 0.5 is saved as 0.5 above, while the live sheet receives about
    // 0.214.
    ShaderLang::PropertySheet& sheet = GetWritablePropertySheet();
    sheet.SetVector(name, FromColor(sheet.IsColorProperty(name) ? GammaToActiveColorSpace(color) : color));
}

void Material::SetColorComponent(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    // The indexing from r relies on ColorRGBAf holding r, g, b and a as consecutive floats.
    auto saved = m_SavedProperties.m_Colors.find(name);
    if (saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[index] = value;
    ShaderLang::PropertySheet& sheet = GetWritablePropertySheet();
    // Index 3 is alpha, which stays unconverted as in GammaToActiveColorSpace.
    const bool convert = index < 3 && sheet.IsColorProperty(name) && IsLinear();
    sheet.SetVectorComponent(name, index, convert ? GammaToLinearSpace(value) : value);
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = texture;
    GetWritablePropertySheet().SetTexture(name, texture);
}

void Material::SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        // Indices 0 and 1 are the scale's x and y, 2 and 3 the offset's; index 3, for example,
        // picks m_Offset and, being odd, its y.
        Vector2f& pair = index < 2 ? saved->second.m_Scale : saved->second.m_Offset;
        (index % 2 == 0 ? pair.x : pair.y) = value;
    }
    GetWritablePropertySheet().SetTextureScaleOffsetComponent(name, index, value);
}

void Material::SetTextureRotation(FastPropertyName name, float degrees)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Rotation = degrees;
    GetWritablePropertySheet().SetTextureRotation(name, degrees);
}

// Matrices have no saved counterpart, so they are lost when the sheet is rebuilt.
void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
    GetWritablePropertySheet().SetMatrix(name, matrix);
}

void Material::ClearPassCaches()
{
    m_PassCaches.clear();
    m_PropertiesChanged = false;
}

const ShaderLang::ChannelAssigns* Material::SetPass(int passIndex, int subShaderIndex)
{
    Shader* shader = GetShader();
    // Clearing the caches also lowers the flag, so unchanged values cost nothing on the next call.
    if (m_PropertiesChanged)
        ClearPassCaches();
    EnsureProperties();
    return shader->SetPass(subShaderIndex, passIndex, m_Properties);
}

// A foreign shader is fed this material's live sheet. The changed flag is left as it is, for the
// next SetPass with the material's own shader.
const ShaderLang::ChannelAssigns* Material::SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex)
{
    if (!shader || shader == GetShader())
        return SetPass(passIndex, subShaderIndex);
    EnsureProperties();
    return shader->SetPass(subShaderIndex, passIndex, m_Properties);
}

Material* Material::GetInstantiatedMaterial(Material* material, Object* renderer, bool allowInEditMode)
{
    if (!material && s_BuiltinMaterialLookup)
        material = s_BuiltinMaterialLookup("Default-Diffuse.mat");
    if (!material)
        return nullptr;
    // Materials start with owner 0, so without a renderer a shared material counts as already
    // owned and is returned itself, not copied.
    const int owner = renderer ? renderer->GetInstanceID() : 0;
    if (material->m_InstanceOwner == owner)
        return material;
    // The player is always playing, so the edit-mode warning never applies.
    (void)allowInEditMode;
    // A procedural material copies its own part; the material part follows.
    Material* copy = material->GetClassIDVirtual() == ProceduralMaterial::kClassID
                         ? static_cast<ProceduralMaterial*>(material)->Clone()
                         : CreateObject<Material>(kAfterLoadCreatedInCode, kMemBaseObject);
    if (!copy)
        return nullptr;
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_InstanceOwner = owner;
    // Copying the live sheet instead of rebuilding it keeps values that are not saved, such as
    // matrices. Without one, the copy builds its own on first use.
    if (material->m_Properties)
    {
        copy->m_Properties = new ShaderLang::PropertySheet(*material->m_Properties);
        // Changes to the copied sheet must be reported to the new material, not the source.
        copy->m_Properties->SetOwner(copy);
    }
    // Copied with the script bit, so a queue set by script stays fixed in the instance too.
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->EnrolInShader();
    return copy;
}
} // namespace Orvex
