#pragma once
// Property sheets: a reference-counted set of named shader values (floats,
// vectors and colours, matrices, textures). A shader's declared defaults, a
// material's live values and the global values all shaders read are each
// one sheet. Every map iterates in ascending property ID order.
//
// A texture property owns its TexEnv and points at its two companion
// vectors, name + "_ST" (scale and offset) and name + "_TexelSize": entries of
// this sheet's vectors, or the graphics device's record when the companion
// is a built-in vector. The vectors map is node-based, so those pointers
// survive later inserts; the device's records live as long as the device,
// which outlives every sheet.
//
// All changes come from the main thread; only the reference count is
// atomic.

#include <map>
#include <memory>
#include <set>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/texenv.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "math/Matrix4x4.h"
#include "math/Vector2.h"
#include "math/Vector4.h"

namespace ShaderLang
{
// The material that owns a sheet: told when a texture's UV scale or mip
// bias changes under one of the sheet's environments.
class PropertySheetOwner
{
public:
    virtual void SetPropertiesChanged() = 0;

protected:
    ~PropertySheetOwner() = default;
};

class PropertySheet : public ThreadSharedObject
{
public:
    struct TextureProperty
    {
        std::unique_ptr<TexEnv> texEnv;
        Vector4f* scaleOffsetValue = nullptr;
        Vector4f* texelSizeValue = nullptr;
    };
    using Floats = std::map<FastPropertyName, float>;
    using Vectors = std::map<FastPropertyName, Vector4f>;
    using Matrices = std::map<FastPropertyName, Matrix4x4f>;
    using Textures = std::map<FastPropertyName, TextureProperty>;
    using ColorProperties = std::set<FastPropertyName>;

    PropertySheet() = default;
    // A deep copy with its own texture environments; no owner.
    explicit PropertySheet(const PropertySheet& source);
    PropertySheet& operator=(const PropertySheet&) = delete;

    void SetFloat(FastPropertyName name, float value) { m_Floats[name] = value; }
    void SetVector(FastPropertyName name, const Vector4f& value) { m_Vectors[name] = value; }
    // An absent vector is inserted as (0, 0, 0, 0) first.
    void SetVectorComponent(FastPropertyName name, int index, float value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& value) { m_Matrices[name] = value; }
    const float* GetFloat(FastPropertyName name) const;
    const Vector4f* GetVector(FastPropertyName name) const;
    const Matrix4x4f* GetMatrix(FastPropertyName name) const;

    TexEnv* GetTexEnv(FastPropertyName name) const;
    const TextureProperty* GetTextureProperty(FastPropertyName name) const;
    TextureProperty& GetOrCreateTextureProperty(FastPropertyName name);
    // A texture property with that environment (a declared property of a
    // shader), replacing one of the same name.
    TextureProperty& AddTextureProperty(FastPropertyName name, std::unique_ptr<TexEnv> texEnv);
    // A null texture empties the property and resets its companions to
    // (1, 1, 0, 0) and (1, 1, 1, 1).
    void SetTexture(FastPropertyName name, BindableTexture* texture);
    // With the saved transform of a material.
    void SetTexture(FastPropertyName name, BindableTexture* texture, const Vector2f& scale, const Vector2f& offset,
                    const Vector2f& rotationCentre, float rotationDegrees);
    // 0, 1 scale x, y; 2, 3 offset x, y.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value);
    void SetTextureRotation(FastPropertyName name, float degrees);

    bool HasProperty(FastPropertyName name) const;
    bool IsColorProperty(FastPropertyName name) const { return m_ColorProperties.count(name) != 0; }
    void MarkColorProperty(FastPropertyName name) { m_ColorProperties.insert(name); }
    // An estimate in bytes.
    size_t GetMemoryUsage() const;

    PropertySheetOwner* GetOwner() const { return m_Owner; }
    void SetOwner(PropertySheetOwner* owner) { m_Owner = owner; }

    const Floats& GetFloats() const { return m_Floats; }
    const Vectors& GetVectors() const { return m_Vectors; }
    const Matrices& GetMatrices() const { return m_Matrices; }
    const Textures& GetTextures() const { return m_Textures; }
    const ColorProperties& GetColorProperties() const { return m_ColorProperties; }

protected:
    ~PropertySheet() override = default;

private:
    // Points the record at name + suffix: the device's built-in vector of
    // that name, else this sheet's entry, inserted with the default unless
    // one exists.
    Vector4f* BindCompanion(FastPropertyName name, const char* suffix, const Vector4f& defaultValue);
    void BindCompanions(FastPropertyName name, TextureProperty& property);
    // Binds the texture and brings the companions up to date; false (and
    // the property reset) for a null texture.
    bool AssignTexture(FastPropertyName name, TextureProperty& property, BindableTexture* texture);
    void UpdateCompanions(FastPropertyName name, TextureProperty& property, BindableTexture& texture);

    Floats m_Floats;
    Vectors m_Vectors;
    Matrices m_Matrices;
    Textures m_Textures;
    ColorProperties m_ColorProperties;
    PropertySheetOwner* m_Owner = nullptr;
};
} // namespace ShaderLang
