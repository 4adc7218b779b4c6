/*
 * Enters the shader, material, script mapper and procedural material classes in the class registry
 * under their class IDs, each with its RegisterClass function and with the other two callbacks
 * left null.
 */
#include "Runtime/Shaders/ShaderClasses.h"

#include "Runtime/Graphics/ScriptMapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/Shader.h"

void RegisterShaderClasses()
{
    RegisterClassCallbacks(Shader::kClassID, &Shader::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(Material::kClassID, &Material::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(ScriptMapper::kClassID, &ScriptMapper::RegisterClass, nullptr, nullptr);
    // Known to the registry as a material, but without a factory.
    RegisterClassCallbacks(ProceduralMaterial::kClassID, &ProceduralMaterial::RegisterClass, nullptr, nullptr);
}
