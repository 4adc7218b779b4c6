/*
 * Turns property IDs into vectors, floats, matrices and texture environments, and holds the state
 * those lookups fall back on. The graphics device calls back into the same lookups through an
 * evaluator object, installed by InitShaderLang and removed by CleanupShaderLang. Texture
 * environments are handed out as shared objects, not copies, so a change made through one is seen
 * by its next user. Lookups tolerate a missing device, sheet or global sheet by moving on to their
 * next source.
 */
#include "External/shaderlang/Library/shaderglobals.h"

#include <climits>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/parsermodel.h"
#include "External/shaderlang/Library/properties.h"
#include "External/shaderlang/Library/shaderkeywords.h"
#include "External/shaderlang/Library/shadertags.h"
#include "External/shaderlang/Library/texenv.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties.h"

namespace ShaderLang
{
PropertySheet* GlobalShaderProperties = nullptr;
// Points into the array owned by s_DefaultEnvironments, so the two are set and cleared together.
TexEnv* DefaultTextureEnvironments = nullptr;
int GlobalMaximumShaderLOD = INT_MAX;

namespace
{
ParserTexEnv DimensionOnly(int dimension)
{
    ParserTexEnv parsed;
    parsed.dimension = dimension;
    return parsed;
}

// The position of an entry is its dimension. TexEnv cannot be assigned, so the entries have to be
// built by the initialisers here. A dimension added to the enum needs its own entry: without one
// its slot would get a plain TexEnv, whose current dimension is 0 and expected dimension 5.
struct DefaultEnvironments
{
    TexEnv entries[kTexEnvDimCount] = {
        TexEnv(DimensionOnly(0)), TexEnv(DimensionOnly(1)), TexEnv(DimensionOnly(2)),
        TexEnv(DimensionOnly(3)), TexEnv(DimensionOnly(4)), TexEnv(DimensionOnly(5)),
    };
};

DefaultEnvironments* s_DefaultEnvironments = nullptr;
bool s_Initialized = false;

// The device's built-in texture slots seen as environments. They hold no
// texture object, so refreshing one from its slot is a few stores.
TexEnv s_BuiltinTexEnvs[kShaderTexCount];

// GetMatrixProperty returns this by reference, so it must outlive the call.
const Matrix4x4f kIdentity;

bool IsBuiltinOf(int32_t id, uint32_t category)
{
    return FastPropertyName::IsBuiltin(id) && FastPropertyName::Category(id) == category;
}

// Built-in IDs come only from interning the device's names, so their index
// is inside the table; the checks keep a stray integer harmless.
const BuiltinShaderParams* DeviceValues()
{
    // Asked for on each call rather than kept, so no pointer is held across the loss of a device.
    return IsGfxDevice() ? &GetGfxDevice().GetBuiltinParamValues() : nullptr;
}

Vector4f BuiltinVector(int32_t id)
{
    const BuiltinShaderParams* values = DeviceValues();
    const int index = FastPropertyName::BuiltinIndex(id);
    // An ID of another category gives zeros too: its index counts in a different table, so a
    // built-in texture's index must not pick a vector.
    if (!values || !IsBuiltinOf(id, kPropertyNameBuiltinVector) || index >= kShaderVecCount)
        return Vector4f();
    return values->GetVectorParam(index);
}

bool Accepts(const TexEnv* env, int dimension)
{
    // Judges the effective texture, so an environment showing only its default texture is
    // accepted. Its current dimension is compared, not the one its property expects.
    return env && env->GetEffectiveTextureID().IsValid() &&
           (dimension == kTexEnvDimAny || env->GetTextureDimension() == dimension);
}

TexEnv* BuiltinTexEnvOf(int32_t id)
{
    return IsBuiltinOf(id, kPropertyNameBuiltinTexture) ? GetBuiltinTexEnv(FastPropertyName::BuiltinIndex(id)) : nullptr;
}

TexEnv* GlobalTexEnv(int32_t id)
{
    return GlobalShaderProperties ? GlobalShaderProperties->GetTexEnv(FastPropertyName(id)) : nullptr;
}

// The device reads constant-or-property references through this.
class ShaderLangPropertyEvaluator : public ShaderPropertyEvaluator
{
public:
    float EvaluateFloat(const FloatRef& ref, const PropertySheet* sheet) const override
    {
        // A name of -1 marks a constant; with any other name the stored val is ignored.
        return ref.name == -1 ? ref.val : GetFloatProperty(sheet, ref.name);
    }
    Vector4f EvaluateVector(const VectorRef& ref, const PropertySheet* sheet) const override
    {
        // A named vector replaces all four components. Otherwise each component is a reference of
        // its own, so constants and float properties can be mixed in one vector.
        if (ref.name != -1)
            return GetVectorProperty(sheet, ref.name);
        return Vector4f(EvaluateFloat(ref.x, sheet), EvaluateFloat(ref.y, sheet), EvaluateFloat(ref.z, sheet),
                        EvaluateFloat(ref.w, sheet));
    }
    int GetTextureDimension(const PropertySheet* sheet, int32_t textureName) const override
    {
        return GetTexturePropertyInfo(sheet, textureName).dimension;
    }
    // Fixed-function passes bind their stages' textures through this. A
    // name nothing holds samples the default environment, as drawing would.
    bool GetTextureBinding(const PropertySheet* sheet, int32_t textureName, TextureSlotBinding& out) const override
    {
        TexEnvBinding binding;
        // PrepareBinding may store a default texture in the environment found here, although the
        // sheet is const.
        GetTexEnvProperty(sheet, textureName, kTexEnvDimAny).PrepareBinding(textureName, sheet, binding);
        out.texture = binding.textureID;
        out.dimension = static_cast<TextureDimension>(binding.GetDimension());
        out.texGen = static_cast<TexGenMode>(binding.GetTexGen());
        out.matrix = binding.matrix;
        out.identityMatrix = binding.IsIdentity();
        out.mipBias = binding.mipBias;
        return true;
    }
    Matrix4x4f EvaluateMatrix(const PropertySheet* sheet, int32_t name) const override
    {
        return GetMatrixProperty(sheet, name);
    }
};

// The device is given the address of this object, so it has static lifetime; it has no state to
// reset between initialisations.
const ShaderLangPropertyEvaluator s_Evaluator;
} // namespace

void InitShaderLang()
{
    if (s_Initialized)
        return;
    s_Initialized = true;
    GlobalMaximumShaderLOD = INT_MAX;
    GlobalShaderProperties = new PropertySheet;
    s_DefaultEnvironments = new DefaultEnvironments;
    DefaultTextureEnvironments = s_DefaultEnvironments->entries;
    // Installed last, when the sheet and the environments its lookups read exist.
    SetShaderPropertyEvaluator(&s_Evaluator);
}

void CleanupShaderLang()
{
    if (GlobalShaderProperties)
        GlobalShaderProperties->Release();
    // Lookups test this pointer, so after the release they skip the global sheet.
    GlobalShaderProperties = nullptr;
    delete s_DefaultEnvironments;
    s_DefaultEnvironments = nullptr;
    DefaultTextureEnvironments = nullptr;
    CleanupPropertyNames();
    CleanupShaderTags();
    ShaderKeyword::Cleanup();
    SetShaderPropertyEvaluator(nullptr);
    // Lets a later InitShaderLang build everything again.
    s_Initialized = false;
}

TexEnv* GetBuiltinTexEnv(int index)
{
    const BuiltinShaderParams* values = DeviceValues();
    if (!values || index < 0 || index >= kShaderTexCount)
        return nullptr;
    const BuiltinTextureSlot& slot = values->GetTextureParam(index);
    TexEnv& env = s_BuiltinTexEnvs[index];
    // With no texture object passed, the UV scale becomes (1, 1), the mip bias 0, and no dimension
    // mismatch is reported. The environment is shared per index, so a pointer returned earlier
    // shows the new contents as well.
    env.SetTexture(slot.texture, slot.texture.IsValid() ? static_cast<int>(slot.dimension) : kTexEnvDimNone, nullptr,
                   nullptr);
    return &env;
}

Vector4f GetVectorProperty(const PropertySheet* sheet, int32_t id)
{
    if (id == -1)
        return Vector4f();
    // A built-in ID is settled here: a value of that ID in the sheet is not consulted.
    if (FastPropertyName::IsBuiltin(id))
        return BuiltinVector(id);
    const FastPropertyName name(id);
    if (const Vector4f* value = sheet ? sheet->GetVector(name) : nullptr)
        return *value;
    if (const Vector4f* value = GlobalShaderProperties ? GlobalShaderProperties->GetVector(name) : nullptr)
        return *value;
    return Vector4f();
}

float GetFloatProperty(const PropertySheet* sheet, int32_t id)
{
    if (id == -1)
        return 0.0f;
    if (FastPropertyName::IsBuiltin(id))
        return BuiltinVector(id).x;
    const FastPropertyName name(id);
    if (const float* value = sheet ? sheet->GetFloat(name) : nullptr)
        return *value;
    if (const float* value = GlobalShaderProperties ? GlobalShaderProperties->GetFloat(name) : nullptr)
        return *value;
    return 0.0f;
}

// The reference may point into the sheet, the global sheet or the device's records, so copy the
// matrix if it must survive a change to them.
const Matrix4x4f& GetMatrixProperty(const PropertySheet* sheet, int32_t id)
{
    if (id == -1)
        return kIdentity;
    if (FastPropertyName::IsBuiltin(id))
    {
        const BuiltinShaderParams* values = DeviceValues();
        const int index = FastPropertyName::BuiltinIndex(id);
        // Only the stored matrices can be read by index; any other built-in ID gives the identity.
        if (!values || !IsBuiltinOf(id, kPropertyNameBuiltinMatrix) || index >= kShaderStoredMatCount)
            return kIdentity;
        return values->GetMatrixParam(index);
    }
    const FastPropertyName name(id);
    if (const Matrix4x4f* value = sheet ? sheet->GetMatrix(name) : nullptr)
        return *value;
    if (const Matrix4x4f* value = GlobalShaderProperties ? GlobalShaderProperties->GetMatrix(name) : nullptr)
        return *value;
    return kIdentity;
}

TexturePropertyInfo GetTexturePropertyInfo(const PropertySheet* sheet, int32_t id)
{
    const TexEnv* env = nullptr;
    if (FastPropertyName::IsBuiltin(id))
        env = BuiltinTexEnvOf(id);
    else if (id != -1)
    {
        // The first environment found decides, even if it holds no texture. GetTexEnvProperty is
        // stricter and passes over such an environment.
        env = sheet ? sheet->GetTexEnv(FastPropertyName(id)) : nullptr;
        if (!env)
            env = GlobalTexEnv(id);
    }
    if (!env)
        return TexturePropertyInfo();
    return TexturePropertyInfo{env->GetTextureDimension(), env->GetTexGen()};
}

TexEnv& GetTexEnvProperty(const PropertySheet* sheet, int32_t id, int dimension)
{
    // Accepts refuses null, so an ordinary ID simply moves on to the sheet.
    if (TexEnv* builtin = BuiltinTexEnvOf(id); Accepts(builtin, dimension))
        return *builtin;
    if (TexEnv* own = sheet && id != -1 ? sheet->GetTexEnv(FastPropertyName(id)) : nullptr)
    {
        if (Accepts(own, dimension))
            return *own;
        // The default is looked up again here because the sheet's environment resolves it only in
        // SetTexture, and the named texture may have been set since. For example, if a cubemap (4)
        // is wanted and the sheet holds a 2D texture, a default name holding a cubemap is returned
        // instead.
        const int32_t defaultName = own->GetDefaultTextureName();
        TexEnv* fallback = FastPropertyName::IsBuiltin(defaultName) ? BuiltinTexEnvOf(defaultName)
                           : defaultName != -1                      ? GlobalTexEnv(defaultName)
                                                                    : nullptr;
        if (Accepts(fallback, dimension))
            return *fallback;
    }
    if (TexEnv* global = id != -1 ? GlobalTexEnv(id) : nullptr; Accepts(global, dimension))
        return *global;
    // Returns at once when already initialised; otherwise it creates the array indexed below.
    InitShaderLang();
    // A dimension outside 0 to 5 takes entry 0, so -1 and 6 both give the NONE environment.
    const int entry = dimension >= 0 && dimension < kTexEnvDimCount ? dimension : kTexEnvDimNone;
    return DefaultTextureEnvironments[entry];
}
} // namespace ShaderLang
