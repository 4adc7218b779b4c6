#pragma once
// The shader language's global state and the lookups that resolve a
// property ID to a value: a material's sheet first, then the global sheet
// or, for built-in IDs, the graphics device's records, then a fixed
// fallback.
//
// InitShaderLang creates the global sheet and the six default texture
// environments and installs the device's property evaluator; it runs at
// graphics start-up and again harmlessly from the first shader asset.
// CleanupShaderLang undoes it and empties the name, tag and keyword tables.
// Main thread only.

#include <cstdint>

#include "math/Matrix4x4.h"
#include "math/Vector4.h"

namespace ShaderLang
{
class PropertySheet;
class TexEnv;

// Values set globally (the fog properties, global textures); null outside
// InitShaderLang and CleanupShaderLang.
extern PropertySheet* GlobalShaderProperties;
// By texture dimension 0 to 5: no texture, the current and expected
// dimension both the index. What a texture property samples when nothing
// else has a texture for it.
extern TexEnv* DefaultTextureEnvironments;
// The largest shader LOD allowed; 2147483647 after InitShaderLang.
extern int GlobalMaximumShaderLOD;

void InitShaderLang();
void CleanupShaderLang();

// The device's built-in texture environment of that index, as the device's
// built-in texture slot holds it now; null without a device or for an
// index outside the table.
TexEnv* GetBuiltinTexEnv(int index);

// id -1 gives (0, 0, 0, 0); a built-in id the device's vector.
Vector4f GetVectorProperty(const PropertySheet* sheet, int32_t id);
// id -1 gives 0; a built-in id the x of the device's vector.
float GetFloatProperty(const PropertySheet* sheet, int32_t id);
// id -1 and absent names give the identity.
const Matrix4x4f& GetMatrixProperty(const PropertySheet* sheet, int32_t id);

struct TexturePropertyInfo
{
    int dimension = -1;
    int texGen = -1;
};
// (-1, -1) when no environment holds the property.
TexturePropertyInfo GetTexturePropertyInfo(const PropertySheet* sheet, int32_t id);
// The environment to sample for a property expecting that dimension (5 =
// any): the first of the built-in slot, the sheet's environment, its
// default texture, the global sheet's environment that holds a texture of
// the dimension, else the default environment of the dimension. Never null.
TexEnv& GetTexEnvProperty(const PropertySheet* sheet, int32_t id, int dimension);
} // namespace ShaderLang
