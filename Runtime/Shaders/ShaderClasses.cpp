#include "Runtime/Shaders/ShaderClasses.h"

#include "Runtime/Graphics/ScriptMapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

void RegisterShaderClasses()
{
    RegisterClassCallbacks(Shader::kClassID, &Shader::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(Material::kClassID, &Material::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(ScriptMapper::kClassID, &ScriptMapper::RegisterClass, nullptr, nullptr);
}
