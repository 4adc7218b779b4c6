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

class ShaderPropertyEvaluator
{
public:
    virtual ~ShaderPropertyEvaluator() = default;
    virtual float EvaluateFloat(const ShaderLang::FloatRef& ref, const ShaderLang::PropertySheet* sheet) const = 0;
    virtual Vector4f EvaluateVector(const ShaderLang::VectorRef& ref, const ShaderLang::PropertySheet* sheet) const = 0;
    // The dimension of the texture the sheet holds under the property name,
    // or -1 when it holds none.
    virtual int GetTextureDimension(const ShaderLang::PropertySheet* sheet, int32_t textureName) const = 0;
};

// Null removes it. The evaluator must outlive every device call.
void SetShaderPropertyEvaluator(const ShaderPropertyEvaluator* evaluator);

float EvaluateFloatRef(const ShaderLang::FloatRef& ref, const ShaderLang::PropertySheet* sheet);
Vector4f EvaluateVectorRef(const ShaderLang::VectorRef& ref, const ShaderLang::PropertySheet* sheet);
int GetTexturePropertyDimension(const ShaderLang::PropertySheet* sheet, int32_t textureName);
