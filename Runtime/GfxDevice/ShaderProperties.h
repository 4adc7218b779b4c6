#pragma once
// What the device needs of the shader property system, which sits above it:
// the constant-or-property references that fixed-function state is given
// in, the record of one fixed-function texture stage, and the evaluation of
// references against a property sheet.
//
// The shader system installs its evaluator at start-up. Without one, a
// reference gives its constant value and no sheet holds a texture, so the
// device can be driven by code that has no shader system at all.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "math/Matrix4x4.h"
#include "math/Vector4.h"

namespace ShaderLang
{
class PropertySheet;

// A float constant, or the named property of a sheet when name is not -1
// (a property name ID).
struct FloatRef
{
    float val = 0.0f;
    int32_t name = -1;
};

// Four float references, or the named vector property of a sheet.
struct VectorRef
{
    FloatRef x, y, z, w;
    int32_t name = -1;
};

// One fixed-function texture stage ("SetTexture" of a pass).
struct TexStage
{
    // Property name IDs, -1 for none.
    int32_t textureName = -1;
    int32_t matrixName = -1;
    // Combiner words: texture, and texture alpha, each used as is.
    uint32_t colorCombiner = 0x01010000;
    uint32_t alphaCombiner = 0x01050004;
    VectorRef constantColor;
    bool hasConstantColor = false;
};
} // namespace ShaderLang

// What a sheet's texture slot binds to a texture unit.
struct TextureSlotBinding
{
    TextureID texture;
    TextureDimension dimension = kTexDim2D;
    TexGenMode texGen = kTexGenDisabled;
    // The slot's texture matrix; identityMatrix says it is the identity.
    Matrix4x4f matrix;
    bool identityMatrix = true;
    float mipBias = 0.0f;
};

class ShaderPropertyEvaluator
{
public:
    virtual ~ShaderPropertyEvaluator() = default;
    virtual float EvaluateFloat(const ShaderLang::FloatRef& ref, const ShaderLang::PropertySheet* sheet) const = 0;
    virtual Vector4f EvaluateVector(const ShaderLang::VectorRef& ref, const ShaderLang::PropertySheet* sheet) const = 0;
    // The dimension of the texture the sheet holds under the property name,
    // or -1 when it holds none.
    virtual int GetTextureDimension(const ShaderLang::PropertySheet* sheet, int32_t textureName) const = 0;
    // The slot a fixed-function stage samples for the texture property;
    // false when the evaluator has none to give.
    virtual bool GetTextureBinding(const ShaderLang::PropertySheet* sheet, int32_t textureName,
                                   TextureSlotBinding& out) const
    {
        return false;
    }
    // The matrix property of a sheet; the identity when none holds it.
    virtual Matrix4x4f EvaluateMatrix(const ShaderLang::PropertySheet* sheet, int32_t name) const
    {
        return Matrix4x4f::identity;
    }
};

// Null removes it. The evaluator must outlive every device call.
void SetShaderPropertyEvaluator(const ShaderPropertyEvaluator* evaluator);

float EvaluateFloatRef(const ShaderLang::FloatRef& ref, const ShaderLang::PropertySheet* sheet);
Vector4f EvaluateVectorRef(const ShaderLang::VectorRef& ref, const ShaderLang::PropertySheet* sheet);
int GetTexturePropertyDimension(const ShaderLang::PropertySheet* sheet, int32_t textureName);
// Without an evaluator, or when the sheet holds no such texture, out is the
// default binding (no texture, 2D, no generation, identity) and the answer false.
bool GetTexturePropertyBinding(const ShaderLang::PropertySheet* sheet, int32_t textureName, TextureSlotBinding& out);
// The identity without an evaluator.
Matrix4x4f EvaluateMatrixProperty(const ShaderLang::PropertySheet* sheet, int32_t name);
