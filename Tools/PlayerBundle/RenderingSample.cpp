/*
 * Gives the sample's levels their look by placing game objects the caller made and adding cameras,
 * lights and meshes to them. PrepareSampleLook has to run first, since materials take their
 * properties from parsed shaders. Each level's function then makes its render settings and
 * materials and registers them with the writer: settings go to the level's own file, while
 * materials, the checker texture and the tint shader go to its shared assets. Components are added
 * while their game objects read as inactive, so they join no managers in this tool.
 */
#include "Tools/PlayerBundle/RenderingSample.h"

#include <cstring>

#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/PlayerBundle/SampleObjects.h"
#include "math/Quaternion.h"

namespace
{
using sample::Make;
using sample::AddInactiveComponent;
using sample::FindBuiltin;
// 64 / 8 gives 8 squares a side. The count is even, so the pattern continues across the edges when
// the texture repeats.
constexpr int kCheckerSize = 64;
constexpr int kCheckerSquare = 8;

// Level 0's camera effect: the picture times a cool colour.
const char kTintShader[] = R"_(Shader "Sample/Tint" {
Properties {
  _MainTex ("Picture", 2D) = "white" {}
  _TintColor ("Tint", Color) = (0.75, 0.85, 1, 1)
}
SubShader {
  Pass {
    ZTest Always Cull Off ZWrite Off Lighting Off
    SetTexture [_MainTex] { constantColor [_TintColor] combine texture * constant }
  }
}
Fallback Off
})_";

// Shaders are kept in a list of their own, so this searches there by the shader's name. Returns
// null when there is no match.
Shader* DiffuseShader(const BuiltinResourceObjects& builtins)
{
    for (Shader* shader : builtins.shaders)
    {
        if (std::strcmp(shader->GetName(), "Diffuse") == 0)
            return shader;
    }
    return nullptr;
}

// Sets the whole local pose: an argument left out resets the rotation to none or the scale to one
// instead of keeping the old value. The angles are in degrees.
void Place(GameObject& gameObject, const Vector3f& position, const Vector3f& euler = Vector3f::zero,
           const Vector3f& scale = Vector3f::one)
{
    Transform& transform = gameObject.GetComponent<Transform>();
    transform.SetLocalPosition(position);
    // Degrees to radians, as EulerToQuaternion takes them: the sun's 50 becomes about 0.873.
    transform.SetLocalRotation(EulerToQuaternion(euler * (3.14159265f / 180.0f)));
    transform.SetLocalScale(scale);
}

// Orange and cream squares, mipmapped so the far faces stay calm.
Texture2D& MakeChecker()
{
    auto& texture = Make<Texture2D>();
    texture.SetName("Checker");
    texture.AllocateImage(kCheckerSize, kCheckerSize, kTexFormatRGB24, Texture2D::kMipMapFlag, 1);
    // Points at the largest mip level: three bytes a pixel, rows following each other without
    // gaps, which is why one pointer can walk the whole image.
    uint8_t* pixel = texture.GetImageData();
    for (int y = 0; y < kCheckerSize; ++y)
    {
        for (int x = 0; x < kCheckerSize; ++x, pixel += 3)
        {
            // Neighbouring squares differ in parity: pixel (0, 0) gives 0 and is orange, (8, 0)
            // gives 1 and is cream, (8, 8) gives 2 and is orange again.
            const bool dark = ((x / kCheckerSquare) + (y / kCheckerSquare)) % 2 == 0;
            pixel[0] = dark ? 230 : 250;
            pixel[1] = dark ? 90 : 240;
            pixel[2] = dark ? 20 : 210;
        }
    }
    // The loop fills only the full-size image; the smaller levels are made from it here, so this
    // has to follow the last pixel written.
    texture.RebuildMipMaps();
    return texture;
}

// Makes a diffuse material and registers it in the shared assets of the given level, so the level
// must be the one whose shapes use it. Without a texture, _MainTex keeps the shader's default and
// the colour alone shows. A texture passed in is not registered here; the caller adds it.
Orvex::Material& MakeMaterial(DataFolderWriter& writer, const BuiltinResourceObjects& builtins, int level,
                              const char* name, const ColorRGBAf& color, Texture2D* texture = nullptr)
{
    Orvex::Material* material = Orvex::Material::CreateMaterial(DiffuseShader(builtins), 0);
    material->SetName(name);
    material->SetColor(FastPropertyName("_Color"), color);
    if (texture)
        material->SetTexture(FastPropertyName("_MainTex"), texture);
    writer.Add(DataFolderWriter::SharedAssetsFileName(level), *material);
    return *material;
}

// Draws a built-in mesh, looked up by name, with one material. A name that isn't found gives the
// filter a null mesh.
void AddShape(GameObject& gameObject, const BuiltinResourceObjects& builtins, const char* meshName,
              Orvex::Material& material)
{
    AddInactiveComponent<MeshFilter>(gameObject).SetSharedMesh(FindBuiltin<Mesh>(builtins, meshName));
    auto& renderer = AddInactiveComponent<MeshRenderer>(gameObject);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Orvex::Material>(&material), 0);
}

// Returns the light so that callers can set what only some lights need, such as range and halo.
Light& AddLight(GameObject& gameObject, int type, const ColorRGBAf& color, float intensity)
{
    Light& light = AddInactiveComponent<Light>(gameObject);
    light.SetType(type);
    light.SetColor(color);
    light.SetIntensity(intensity);
    return light;
}

void AddCamera(GameObject& gameObject, const ColorRGBAf& background)
{
    Camera& camera = AddInactiveComponent<Camera>(gameObject);
    camera.SetClearFlags(kClearSolidColor);
    camera.SetBackgroundColor(background);
    camera.SetFov(50.0f);
    // Beyond the 40 units where level 0's fog ends, so with fog on, distant ground has taken the
    // fog's colour before it is clipped.
    camera.SetFar(60.0f);
}
} // namespace

void PrepareSampleLook()
{
    // A device that is already set is kept; otherwise the null device is installed, so later calls
    // always have one to go to.
    if (!IsGfxDevice())
        SetGfxDevice(new NullGfxDevice());
    ShaderLang::InitShaderLang();
}

Orvex::Material& AddFirstLevelLook(DataFolderWriter& writer, const BuiltinResourceObjects& builtins,
                                   const SampleFirstLevel& level)
{
    // Shared by the fog and the camera's background, so that far shapes fade into the sky without
    // a visible edge.
    const ColorRGBAf sky(0.62f, 0.74f, 0.86f, 1.0f);
    auto& settings = Make<RenderSettings>();
    settings.SetUseFog(level.fog);
    settings.SetFogMode(kFogLinear);
    settings.SetFogColor(sky);
    // No fog up to 8 units and full fog from 40: halfway, at 24, a surface shows half its own
    // colour.
    settings.SetLinearFog(8.0f, 40.0f);
    settings.SetAmbientLight(ColorRGBAf(0.25f, 0.25f, 0.3f, 1.0f));
    // The lamp's halo about a third of its range wide.
    settings.SetHaloStrength(0.35f);
    writer.Add(DataFolderWriter::LevelFileName(0), settings);

    Texture2D& checker = MakeChecker();
    writer.Add(DataFolderWriter::SharedAssetsFileName(0), checker);
    // Tilted 15 degrees down from a height of 3, the view's centre meets the ground about 11.2
    // units ahead, near z = 2.2, among the shapes.
    Place(level.camera, Vector3f(2.0f, 3.0f, -9.0f), Vector3f(15.0f, 0.0f, 0.0f));
    AddCamera(level.camera, sky);
    // A directional light shines the same everywhere; just the rotation matters.
    Place(level.sun, Vector3f::zero, Vector3f(50.0f, -30.0f, 0.0f));
    AddLight(level.sun, kLightDirectional, ColorRGBAf(1.0f, 0.96f, 0.88f, 1.0f), 0.7f);
    // Above and beside the sphere: its halo glows in the sky at the right,
    // clear of the sky above the cube.
    Place(level.lamp, Vector3f(3.8f, 3.0f, 0.5f));
    Light& lamp = AddLight(level.lamp, kLightPoint, ColorRGBAf(1.0f, 0.55f, 0.3f, 1.0f), 1.0f);
    lamp.SetRange(6.0f);
    lamp.SetDrawHalo(true);

    // The mover drifts along +x from the left of the view.
    Place(level.mover, Vector3f(-2.0f, 0.5f, 0.0f), Vector3f(0.0f, 30.0f, 0.0f));
    AddShape(level.mover, builtins, "Cube", MakeMaterial(writer, builtins, 0, "Checkered", ColorRGBAf(1, 1, 1, 1), &checker));
    // For a sphere mesh one unit across, scale 2 gives radius 1, so at height 1 it rests on the
    // plane at height 0.
    Place(level.sphere, Vector3f(3.5f, 1.0f, 2.0f), Vector3f::zero, Vector3f(2.0f, 2.0f, 2.0f));
    AddShape(level.sphere, builtins, "Sphere", MakeMaterial(writer, builtins, 0, "Sea", ColorRGBAf(0.2f, 0.45f, 0.8f, 1)));
    Place(level.plane, Vector3f(2.0f, 0.0f, 4.0f), Vector3f::zero, Vector3f(3.0f, 3.0f, 3.0f));
    AddShape(level.plane, builtins, "Plane", MakeMaterial(writer, builtins, 0, "Meadow", ColorRGBAf(0.35f, 0.6f, 0.3f, 1)));

    auto* tintShader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    // The script must be set before the material below is created, because the material learns its
    // properties from the parsed shader.
    tintShader->SetScript(kTintShader);
    tintShader->SetName("Sample/Tint");
    writer.Add(DataFolderWriter::SharedAssetsFileName(0), *tintShader);
    // No colour is set, so _TintColor stays at the shader's default of (0.75, 0.85, 1, 1).
    Orvex::Material* tint = Orvex::Material::CreateMaterial(tintShader, 0);
    tint->SetName("SampleTint");
    writer.Add(DataFolderWriter::SharedAssetsFileName(0), *tint);
    return *tint;
}

void AddSecondLevelLook(DataFolderWriter& writer, const BuiltinResourceObjects& builtins, const SampleSecondLevel& level)
{
    // Only the ambient light is changed; fog stays as the defaults leave it.
    auto& settings = Make<RenderSettings>();
    settings.SetAmbientLight(ColorRGBAf(0.15f, 0.1f, 0.2f, 1.0f));
    writer.Add(DataFolderWriter::LevelFileName(1), settings);

    // From a height of 6, a 30 degree tilt meets the ground about 10.4 units ahead, close to the
    // sphere's foot at the origin.
    Place(level.camera, Vector3f(0.0f, 6.0f, -10.0f), Vector3f(30.0f, 0.0f, 0.0f));
    AddCamera(level.camera, ColorRGBAf(0.18f, 0.1f, 0.25f, 1.0f));
    Place(level.sun, Vector3f::zero, Vector3f(20.0f, 60.0f, 0.0f));
    AddLight(level.sun, kLightDirectional, ColorRGBAf(1.0f, 0.5f, 0.35f, 1.0f), 0.8f);
    // The same rule as in level 0: scale 3 gives radius 1.5, so height 1.5 rests it on the ground.
    Place(level.sphere, Vector3f(0.0f, 1.5f, 0.0f), Vector3f::zero, Vector3f(3.0f, 3.0f, 3.0f));
    AddShape(level.sphere, builtins, "Sphere", MakeMaterial(writer, builtins, 1, "Ember", ColorRGBAf(0.9f, 0.75f, 0.3f, 1)));
    Place(level.plane, Vector3f::zero, Vector3f::zero, Vector3f(2.0f, 2.0f, 2.0f));
    AddShape(level.plane, builtins, "Plane", MakeMaterial(writer, builtins, 1, "Slate", ColorRGBAf(0.35f, 0.35f, 0.4f, 1)));
}

void AddSecondLevelLamps(GameObject& warm, GameObject& green, GameObject& cool)
{
    // Around the sphere, low over the ground, each reaching the sphere and
    // the ground near it: on OpenGL ES 2.0 the forward loop lights the two
    // most important per pixel and the third per vertex.
    Place(warm, Vector3f(-2.5f, 1.0f, -1.5f));
    // About 3 units from the centre of the sphere, whose radius is 1.5: outside its surface, yet
    // well within the range of 5.
    AddLight(warm, kLightPoint, ColorRGBAf(1.0f, 0.45f, 0.2f, 1.0f), 1.2f).SetRange(5.0f);
    Place(green, Vector3f(2.5f, 1.0f, -1.5f));
    AddLight(green, kLightPoint, ColorRGBAf(0.3f, 1.0f, 0.4f, 1.0f), 1.0f).SetRange(5.0f);
    Place(cool, Vector3f(0.0f, 2.5f, 2.5f));
    AddLight(cool, kLightPoint, ColorRGBAf(0.3f, 0.5f, 1.0f, 1.0f), 1.0f).SetRange(5.0f);
}
