/*
 * Forwards property lookups to one installed evaluator and falls back to constants or defaults
 * when there is none, so callers need no check of their own.
 */
#include "Runtime/GfxDevice/ShaderProperties.h"

namespace
{
const ShaderPropertyEvaluator* s_Evaluator = nullptr;
}

void SetShaderPropertyEvaluator(const ShaderPropertyEvaluator* evaluator)
{
    // Only the pointer is kept; ownership stays with the caller.
    s_Evaluator = evaluator;
}

float EvaluateFloatRef(const ShaderLang::FloatRef& ref, const ShaderLang::PropertySheet* sheet)
{
    return s_Evaluator ? s_Evaluator->EvaluateFloat(ref, sheet) : ref.val;
}

Vector4f EvaluateVectorRef(const ShaderLang::VectorRef& ref, const ShaderLang::PropertySheet* sheet)
{
    if (s_Evaluator)
        return s_Evaluator->EvaluateVector(ref, sheet);
    // The vector's own name is ignored here, as are the names of its four components.
    return Vector4f(ref.x.val, ref.y.val, ref.z.val, ref.w.val);
}

int GetTexturePropertyDimension(const ShaderLang::PropertySheet* sheet, int32_t textureName)
{
    return s_Evaluator ? s_Evaluator->GetTextureDimension(sheet, textureName) : -1;
}

bool GetTexturePropertyBinding(const ShaderLang::PropertySheet* sheet, int32_t textureName, TextureSlotBinding& out)
{
    out = TextureSlotBinding();
    if (s_Evaluator && s_Evaluator->GetTextureBinding(sheet, textureName, out))
        return true;
    // Resets again because an evaluator may have filled part of out before answering false.
    out = TextureSlotBinding();
    return false;
}

Matrix4x4f EvaluateMatrixProperty(const ShaderLang::PropertySheet* sheet, int32_t name)
{
    return s_Evaluator ? s_Evaluator->EvaluateMatrix(sheet, name) : Matrix4x4f::identity;
}
