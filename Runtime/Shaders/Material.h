#pragma once
// The material (class 21): a shader and the property values it draws with.

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Shaders/Shader.h"

namespace Orvex
{
class Material : public NamedObject
{
    ORVEX_DECLARE_OBJECT(Material, NamedObject, 21)
public:
    Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    Shader* GetShader() const { return m_Shader; }
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }

    // The renderer's private copy of a shared material (the material itself
    // when it already belongs to the renderer). Renderers own what it returns.
    static Material* GetInstantiatedMaterial(Material* material, Object* renderer, bool allowInEditMode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    PPtr<Shader> m_Shader;
};
} // namespace Orvex

using Orvex::Material;
