/*
 * Registers the mesh filter and mesh renderer classes with their callbacks, then hands the
 * primitive-creation code two function pointers through which a primitive gets its built-in mesh
 * and its default material.
 */
#include "Runtime/Filters/Mesh/MeshRendererClasses.h"

#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
void AssignBuiltinMesh(Component& meshFilter, const char* meshName)
{
    // The cast is unchecked, so the component passed in must really be a MeshFilter.
    static_cast<MeshFilter&>(meshFilter).SetSharedMesh(GetBuiltinResource<Mesh>(meshName));
}

void AssignDefaultMaterial(Component& renderer)
{
    auto& meshRenderer = static_cast<Renderer&>(renderer);
    // SetMaterial below writes slot 0, so a renderer with no slots gets one first; further slots
    // that already exist stay as they are.
    if (meshRenderer.GetMaterialCount() == 0)
        meshRenderer.SetMaterialCount(1);
    meshRenderer.SetMaterial(PPtr<Orvex::Material>(GetBuiltinResource<Orvex::Material>("Default-Diffuse.mat")), 0);
}
} // namespace

void RegisterMeshRendererClasses()
{
    RegisterClassCallbacks(MeshFilter::kClassID, &MeshFilter::RegisterClass, &MeshFilter::InitializeClass, nullptr);
    RegisterClassCallbacks(MeshRenderer::kClassID, &MeshRenderer::RegisterClass, &MeshRenderer::InitializeClass,
                           nullptr);
    PrimitiveResourceBinding binding;
    binding.assignBuiltinMesh = &AssignBuiltinMesh;
    binding.assignDefaultMaterial = &AssignDefaultMaterial;
    SetPrimitiveResourceBinding(binding);
}
