/*
 * Creates the engine's default shaders, material, meshes, textures, font and GUI skin in memory
 * and registers them with a DataFolderWriter under one path. Shaders come first because the
 * materials and the font need them, and the skin comes last because it needs the font. The created
 * objects are collected in one list, in creation order, which later drives their destruction. A
 * caller can add them to a larger bundle or let WriteBuiltinResources run the whole cycle of
 * adding, writing and freeing.
 */
#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

#include <cmath>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/BuiltinResources/BuiltinFont.h"
#include "Tools/BuiltinResources/BuiltinGUISkin.h"
#include "Tools/BuiltinResources/BuiltinParticles.h"
#include "Tools/BuiltinResources/BuiltinShaders.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
constexpr int kSoftTextureID = 10001;
// Shares the file with the particle texture and material at 10300 and 10301, so the three numbers
// must stay distinct.
constexpr int kDefaultDiffuseMaterialID = 10302;
constexpr int kSoftTextureSize = 32;
constexpr float kPi = 3.14159265358979f;

struct MeshBuilder
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<UInt16> indices;

    // Appends four vertices of its own per call, so neighbouring quads never share normals or
    // texture coordinates. The vertex count must stay within 16-bit indices; the largest user
    // here, the plane, reaches 400.
    void Quad(const Vector3f& origin, const Vector3f& right, const Vector3f& up, const Vector3f& normal)
    {
        const UInt16 first = static_cast<UInt16>(positions.size());
        const Vector2f corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const Vector2f& corner : corners)
        {
            positions.push_back(origin + right * corner.x + up * corner.y);
            normals.push_back(normal);
            uvs.push_back(corner);
        }
        // Clockwise seen from the normal's side in the engine's left-handed
        // world (right x up gives the normal by the right-hand rule), which
        // the device draws as front faces.
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<UInt16>(first + i));
    }

    Mesh* Make(const char* name) const
    {
        auto* mesh = CreateObject<Mesh>(kAfterLoadCreatedInCode, kMemBaseObject);
        mesh->SetName(name);
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetNormals(normals.data(), normals.size());
        mesh->SetUv(0, uvs.data(), uvs.size());
        mesh->SetIndices16(indices.data(), indices.size(), 0, false);
        mesh->RecalculateBounds();
        return mesh;
    }
};

// A unit cube about the origin, four vertices per face.
Mesh* MakeCube()
{
    MeshBuilder cube;
    const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
    {
        const Vector3f& n = axes[axis];
        // Taking the next two axes cyclically keeps u x v equal to n: for axis 0, n is x, u is y
        // and v is z.
        const Vector3f& u = axes[(axis + 1) % 3];
        const Vector3f& v = axes[(axis + 2) % 3];
        cube.Quad(n * 0.5f - u * 0.5f - v * 0.5f, u, v, n);
        // The opposite face swaps u and v, because v x u gives -n; with the same order it would be
        // wound inwards.
        cube.Quad(-n * 0.5f - v * 0.5f - u * 0.5f, v, u, -n);
    }
    return cube.Make("Cube");
}

// A sphere of radius 0.5 in 24 slices and 16 stacks.
Mesh* MakeSphere()
{
    constexpr int kSlices = 24;
    constexpr int kStacks = 16;
    MeshBuilder sphere;
    for (int stack = 0; stack <= kStacks; ++stack)
    {
        const float theta = kPi * static_cast<float>(stack) / kStacks;
        // Runs to kSlices inclusive: the first and last vertex of a ring share a position but
        // carry u = 0 and u = 1, so the texture closes without running backwards across the seam.
        // That makes 17 rings of 25 vertices, 425 in total.
        for (int slice = 0; slice <= kSlices; ++slice)
        {
            const float phi = 2.0f * kPi * static_cast<float>(slice) / kSlices;
            const Vector3f n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            sphere.positions.push_back(n * 0.5f);
            sphere.normals.push_back(n);
            sphere.uvs.push_back(Vector2f(static_cast<float>(slice) / kSlices, 1.0f - static_cast<float>(stack) / kStacks));
        }
    }
    for (int stack = 0; stack < kStacks; ++stack)
    {
        for (int slice = 0; slice < kSlices; ++slice)
        {
            const UInt16 a = static_cast<UInt16>(stack * (kSlices + 1) + slice);
            const UInt16 b = static_cast<UInt16>(a + kSlices + 1);
            // Vertex a lies on the upper ring and b directly below it. For stack 0, slice 0 the
            // triangles are 0, 1, 25 and 25, 1, 26, wound like the quads above. At the poles one
            // of the two has no area, as a whole ring falls on one point.
            for (UInt16 index : {a, static_cast<UInt16>(a + 1), b, b, static_cast<UInt16>(a + 1), static_cast<UInt16>(b + 1)})
                sphere.indices.push_back(index);
        }
    }
    return sphere.Make("Sphere");
}

// A 10 x 10 plane facing up, in one quad per unit.
Mesh* MakePlane()
{
    MeshBuilder plane;
    // Each quad starts at its far edge, z + 1, and goes up along -z, since x crossed with -z gives
    // the upward normal. Each one spans the full 0 to 1 texture range, so a texture repeats ten
    // times along each side.
    for (int z = -5; z < 5; ++z)
    {
        for (int x = -5; x < 5; ++x)
            plane.Quad(Vector3f(static_cast<float>(x), 0, static_cast<float>(z) + 1), Vector3f(1, 0, 0),
                       Vector3f(0, 0, -1), Vector3f(0, 1, 0));
    }
    return plane.Make("Plane");
}

// A white disc whose alpha falls off smoothly to its rim.
Texture2D* MakeSoftDisc()
{
    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    texture->SetName("Soft");
    texture->AllocateImage(kSoftTextureSize, kSoftTextureSize, kTexFormatARGB32, 0, 1);
    uint8_t* pixel = texture->GetImageData();
    const float centre = (kSoftTextureSize - 1) * 0.5f;
    for (int y = 0; y < kSoftTextureSize; ++y)
    {
        for (int x = 0; x < kSoftTextureSize; ++x, pixel += 4)
        {
            const float distance = std::hypot(x - centre, y - centre) / centre;
            // The cosine falls from 1 at the centre through 0.5 halfway to 0 at the rim, so it
            // meets the cut-off at distance 1 without a step. Past the rim the cosine would rise
            // again.
            const float alpha = distance >= 1.0f ? 0.0f : 0.5f + 0.5f * std::cos(distance * kPi);
            pixel[0] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
            pixel[1] = pixel[2] = pixel[3] = 255;
        }
    }
    return texture;
}
} // namespace

BuiltinResourceObjects AddBuiltinResources(DataFolderWriter& writer)
{
    const std::string path = kBuiltinResourcesPath;
    writer.PlaceFile(path, kBuiltinResourcesFileName);
    BuiltinResourceObjects resources;
    Shader* diffuse = nullptr;
    Shader* font = nullptr;
    for (const BuiltinShaderText& text : GetBuiltinShaderTexts())
    {
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        shader->SetScript(text.text);
        shader->SetName(text.fileName);
        writer.Add(path, *shader, text.localIdentifier);
        resources.shaders.push_back(shader);
        resources.objects.push_back(shader);
        // 7 and 10101 are the identifiers of Normal-Diffuse.shader and Font.shader in the shader
        // table. Renumbering them there without changing them here would leave these pointers
        // null.
        if (text.localIdentifier == 7)
            diffuse = shader;
        if (text.localIdentifier == 10101)
            font = shader;
    }
    Material* material = Material::CreateMaterial(diffuse, 0);
    material->SetName("Default-Diffuse");
    writer.Add(path, *material, kDefaultDiffuseMaterialID);
    resources.objects.push_back(material);

    const struct
    {
        Mesh* (*make)();
        int localIdentifier;
    } meshes[] = {{MakeCube, 10202}, {MakeSphere, 10207}, {MakePlane, 10209}};
    for (const auto& entry : meshes)
    {
        Mesh* mesh = entry.make();
        writer.Add(path, *mesh, entry.localIdentifier);
        resources.objects.push_back(mesh);
    }
    Texture2D* soft = MakeSoftDisc();
    writer.Add(path, *soft, kSoftTextureID);
    resources.objects.push_back(soft);
    AddBuiltinFont(writer, path.c_str(), font, resources.objects);
    AddBuiltinParticleResources(writer, path.c_str(), resources.shaders, resources.objects);
    Font* arial = nullptr;
    // The font was appended to the list by AddBuiltinFont, so it is found again by class. The
    // pointer stays null if the list holds no font.
    for (Object* object : resources.objects)
    {
        if (object->GetClassIDVirtual() == Font::kClassID)
            arial = static_cast<Font*>(object);
    }
    AddBuiltinGUISkin(writer, path.c_str(), arial, resources.objects);
    return resources;
}

void DestroyBuiltinResources(BuiltinResourceObjects& resources)
{
    // Newest first, so that a material goes before the shader and texture it refers to. The
    // shaders vector points at objects that are also in this list, so it is just cleared; deleting
    // through it would free them twice. Clearing both makes a second call harmless.
    for (auto it = resources.objects.rbegin(); it != resources.objects.rend(); ++it)
        DeleteObject(*it);
    resources.objects.clear();
    resources.shaders.clear();
}

bool WriteBuiltinResources(const std::string& dataFolder)
{
    BuiltinResourceObjects resources;
    bool written = false;
    {
        // The inner scope ends the writer's life before the objects it was given are deleted. They
        // are deleted whether or not the write succeeded.
        DataFolderWriter writer(dataFolder);
        resources = AddBuiltinResources(writer);
        written = writer.Write();
    }
    DestroyBuiltinResources(resources);
    return written;
}
