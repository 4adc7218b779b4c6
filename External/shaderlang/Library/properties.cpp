/*
 * Stores named shader values in one map per type and keeps each texture's two companion vectors in
 * step with its environment. A texture property is created or found first, then its companion
 * pointers are bound, then the texture is assigned, and last the vectors are recomputed from the
 * environment and the texture. The pointers lead either into this sheet's vectors or into the
 * device's built-in values, so the code that writes through them need not know which.
 */
#include "External/shaderlang/Library/properties.h"

#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Logging/LogAssert.h"

namespace ShaderLang
{
namespace
{
const Vector4f kDefaultScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
const Vector4f kDefaultTexelSize(1.0f, 1.0f, 1.0f, 1.0f);

// Returns a pointer into the map, or null when the name is absent. It sees later changes to the
// value.
template <class Map>
const typename Map::mapped_type* Find(const Map& map, FastPropertyName name)
{
    const auto found = map.find(name);
    return found != map.end() ? &found->second : nullptr;
}
} // namespace

// The plain maps are copied whole, but a texture property holds a unique_ptr and pointers into the
// source sheet, so each one is rebuilt. The vectors must be copied first, so that binding finds
// the copied companion entries.
PropertySheet::PropertySheet(const PropertySheet& source)
    : m_Floats(source.m_Floats),
      m_Vectors(source.m_Vectors),
      m_Matrices(source.m_Matrices),
      m_ColorProperties(source.m_ColorProperties)
{
    for (const auto& [name, sourceProperty] : source.m_Textures)
    {
        TextureProperty property;
        property.texEnv = std::make_unique<TexEnv>(*sourceProperty.texEnv);
        property.texEnv->SetOwner(this);
        // Sets the two pointers that the assignments below write through, so it has to come first.
        BindCompanions(name, property);
        if (sourceProperty.scaleOffsetValue)
            *property.scaleOffsetValue = *sourceProperty.scaleOffsetValue;
        if (sourceProperty.texelSizeValue)
            *property.texelSizeValue = *sourceProperty.texelSizeValue;
        // The copy keeps its own "_ST" current when its texture's UV scale
        // changes, as the source does.
        if (sourceProperty.texEnv->GetScaleOffsetVector())
            property.texEnv->SetScaleOffsetVector(property.scaleOffsetValue);
        m_Textures.emplace(name, std::move(property));
    }
}

void PropertySheet::SetVectorComponent(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    m_Vectors[name][index] = value;
}

const float* PropertySheet::GetFloat(FastPropertyName name) const
{
    return Find(m_Floats, name);
}

const Vector4f* PropertySheet::GetVector(FastPropertyName name) const
{
    return Find(m_Vectors, name);
}

const Matrix4x4f* PropertySheet::GetMatrix(FastPropertyName name) const
{
    return Find(m_Matrices, name);
}

TexEnv* PropertySheet::GetTexEnv(FastPropertyName name) const
{
    const TextureProperty* property = Find(m_Textures, name);
    return property ? property->texEnv.get() : nullptr;
}

const PropertySheet::TextureProperty* PropertySheet::GetTextureProperty(FastPropertyName name) const
{
    return Find(m_Textures, name);
}

Vector4f* PropertySheet::BindCompanion(FastPropertyName name, const char* suffix, const Vector4f& defaultValue)
{
    // The name _MainTex with the suffix _ST gives _MainTex_ST.
    const std::string companion = std::string(name.GetName()) + suffix;
    int builtinIndex = 0;
    // The device's record is used only once a device exists. Its current value stays as it is; the
    // default goes only to new sheet entries.
    if (IsBuiltinVectorParamName(companion.c_str(), &builtinIndex) && IsGfxDevice())
        return &GetGfxDevice().GetBuiltinParamValues().GetWritableVectorParam(builtinIndex);
    // try_emplace leaves an existing entry alone, so binding again does not lose a value that was
    // set earlier.
    return &m_Vectors.try_emplace(FastPropertyName(companion), defaultValue).first->second;
}

void PropertySheet::BindCompanions(FastPropertyName name, TextureProperty& property)
{
    property.scaleOffsetValue = BindCompanion(name, "_ST", kDefaultScaleOffset);
    property.texelSizeValue = BindCompanion(name, "_TexelSize", kDefaultTexelSize);
}

PropertySheet::TextureProperty& PropertySheet::GetOrCreateTextureProperty(FastPropertyName name)
{
    const auto found = m_Textures.find(name);
    if (found != m_Textures.end())
        return found->second;
    TextureProperty property;
    property.texEnv = std::make_unique<TexEnv>();
    property.texEnv->SetOwner(this);
    BindCompanions(name, property);
    // Moving the property into the map leaves its companion pointers valid, because they point at
    // the vectors and not into the property itself.
    return m_Textures.emplace(name, std::move(property)).first->second;
}

// The environment must not be null, as it is used at once. When a property is replaced, companion
// values already in the sheet are kept.
PropertySheet::TextureProperty& PropertySheet::AddTextureProperty(FastPropertyName name, std::unique_ptr<TexEnv> texEnv)
{
    TextureProperty& property = m_Textures[name];
    property.texEnv = std::move(texEnv);
    property.texEnv->SetOwner(this);
    BindCompanions(name, property);
    return property;
}

bool PropertySheet::AssignTexture(FastPropertyName name, TextureProperty& property, BindableTexture* texture)
{
    if (!texture)
    {
        property.texEnv->SetTexture(TextureID(), kTexEnvDimNone, nullptr, property.scaleOffsetValue);
        *property.scaleOffsetValue = kDefaultScaleOffset;
        *property.texelSizeValue = kDefaultTexelSize;
        return false;
    }
    // Binding again switches to the device's record if the device did not exist when the property
    // was first bound. It must precede SetTexture, which is handed the resulting pointer.
    BindCompanions(name, property);
    property.texEnv->SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, property.scaleOffsetValue);
    return true;
}

// The scale vector is the environment's scale times the texture's UV scale: 2 with a UV scale of
// 0.5 gives 1. Offsets are not multiplied.
void PropertySheet::UpdateCompanions(FastPropertyName name, TextureProperty& property, BindableTexture& texture)
{
    const TexEnv& env = *property.texEnv;
    *property.scaleOffsetValue = Vector4f(env.GetScale().x * env.GetUVScale().x, env.GetScale().y * env.GetUVScale().y,
                                          env.GetOffset().x, env.GetOffset().y);
    *property.texelSizeValue = Vector4f(texture.GetTexelSizeX(), texture.GetTexelSizeY(),
                                        static_cast<float>(texture.GetDataWidth()),
                                        static_cast<float>(texture.GetDataHeight()));
    // A mismatch is only reported; the texture stays bound and the companions stay updated. A
    // property declared for any dimension is exempt.
    const int declared = env.GetPropertyDimension();
    if (declared != kTexEnvDimAny && declared != texture.GetDimension())
    {
        const std::string message = std::string("Error assigning ") + GetTextureDimensionName(texture.GetDimension()) +
                                    " texture to " + GetTextureDimensionName(declared) + " texture property '" +
                                    name.GetName() + "': Dimensions must match";
        ErrorString(message.c_str());
    }
}

void PropertySheet::SetTexture(FastPropertyName name, BindableTexture* texture)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    // The environment's existing scale and offset stay in force for the new texture.
    if (AssignTexture(name, property, texture))
        UpdateCompanions(name, property, *texture);
}

void PropertySheet::SetTexture(FastPropertyName name, BindableTexture* texture, const Vector2f& scale,
                               const Vector2f& offset, const Vector2f& rotationCentre, float rotationDegrees)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    if (!AssignTexture(name, property, texture))
        return;
    // The transform has to be stored before UpdateCompanions, which reads scale and offset back
    // from the environment. A null texture returns earlier, and its transform arguments are not
    // used.
    TexEnv& env = *property.texEnv;
    env.SetOffset(offset.x, offset.y);
    env.SetScale(scale.x, scale.y);
    env.SetRotationCentre(rotationCentre.x, rotationCentre.y);
    env.SetRotation(rotationDegrees);
    UpdateCompanions(name, property, *texture);
}

void PropertySheet::SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetTransformComponent(index, value);
    const Vector2f& uvScale = property.texEnv->GetUVScale();
    // The environment keeps the raw value and the vector gets the product. Index 0 with value 2
    // and a UV scale of 0.5 stores 2 and writes 1; offsets use a factor of 1.
    const float factor = index == 0 ? uvScale.x : index == 1 ? uvScale.y : 1.0f;
    (*property.scaleOffsetValue)[index] = value * factor;
}

void PropertySheet::SetTextureRotation(FastPropertyName name, float degrees)
{
    // Creates the property if it is absent. The companion vectors are not written here.
    GetOrCreateTextureProperty(name).texEnv->SetRotation(degrees);
}

bool PropertySheet::HasProperty(FastPropertyName name) const
{
    // Companion vectors held in this sheet count as properties too, but a colour mark without a
    // value does not.
    return m_Floats.count(name) || m_Vectors.count(name) || m_Matrices.count(name) || m_Textures.count(name);
}

size_t PropertySheet::GetMemoryUsage() const
{
    // A fixed base plus a flat cost per entry: one vector and one float give 132 + 20 + 8 = 160.
    return 132 + m_Vectors.size() * 20 + m_Matrices.size() * 68 + m_Textures.size() * 16 + m_Floats.size() * 8 +
           m_ColorProperties.size() * 8;
}
} // namespace ShaderLang
