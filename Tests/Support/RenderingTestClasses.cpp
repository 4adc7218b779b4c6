// Linked into a test program, registers meshes, textures, shaders,
// materials, cameras and mesh renderers with the object model environment,
// for tests whose scripts build and draw renderers.

#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
void RegisterRenderingClasses()
{
    Mesh::RegisterClass();
    Texture2D::RegisterClass();
    Shader::RegisterClass();
    Orvex::Material::RegisterClass();
    RegisterCameraClassesNow();
    MeshFilter::RegisterClass();
    MeshRenderer::RegisterClass();
}

void InitializeRenderingClasses()
{
    InitializeCameraClasses();
    MeshFilter::InitializeClass();
    MeshRenderer::InitializeClass();
}

[[maybe_unused]] const bool s_RenderingClasses =
    AddObjectModelTestClass(&RegisterRenderingClasses, &InitializeRenderingClasses);
} // namespace
