/*
 * Generates a tube mesh and a material, stores both in the level's shared assets, and hangs a
 * skinned mesh renderer on a game object the caller supplies. Three places must agree on the
 * bones: the indices in the vertex weights, the order of the bind poses, and the order of the
 * transforms given to the renderer. The tip's local position must also match its bind pose, or the
 * tube is already deformed at rest.
 */
#include "Tools/PlayerBundle/SkinnedTubeSample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
constexpr int kLevel = 1;
constexpr int kRings = 9;
constexpr int kSides = 10;
constexpr float kLength = 2.0f;
constexpr float kRadius = 0.3f;

// Rings along x; the first bone's weight falls from 1 to 0 between a
// quarter and three quarters of the length, the second's rises with it.
Mesh& MakeTubeMesh()
{
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName("SkinnedTube");
    std::vector<Vector3f> positions, normals;
    std::vector<BoneInfluence> weights;
    for (int ring = 0; ring < kRings; ++ring)
    {
        // Dividing by kRings - 1 puts the last ring exactly at kLength: nine rings stand 0.25
        // apart, from 0 to 2.
        const float x = kLength * static_cast<float>(ring) / (kRings - 1);
        // The 1.5 is three quarters of a length of 2 and has to change with kLength: x = 0.5 gives
        // 1, x = 1 gives 0.5, x = 1.5 gives 0.
        const float first = std::clamp(1.5f - x, 0.0f, 1.0f);
        for (int side = 0; side < kSides; ++side)
        {
            const float angle = 6.2831853f * static_cast<float>(side) / kSides;
            const Vector3f normal(0.0f, std::cos(angle), std::sin(angle));
            positions.push_back(Vector3f(x, 0.0f, 0.0f) + normal * kRadius);
            normals.push_back(normal);
            BoneInfluence influence;
            influence.boneIndex[1] = 1;
            influence.weight[0] = first;
            influence.weight[1] = 1.0f - first;
            weights.push_back(influence);
        }
    }
    std::vector<UInt16> indices;
    for (int ring = 0; ring + 1 < kRings; ++ring)
    {
        for (int side = 0; side < kSides; ++side)
        {
            const auto a = static_cast<UInt16>(ring * kSides + side);
            // The modulo joins the last side to the first: for side 9 of ring 0, a = 9, b = 0, c =
            // 19 and d = 10.
            const auto b = static_cast<UInt16>(ring * kSides + (side + 1) % kSides);
            const auto c = static_cast<UInt16>(a + kSides);
            const auto d = static_cast<UInt16>(b + kSides);
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    }
    mesh->SetVertices(positions.data(), positions.size());
    mesh->SetNormals(normals.data(), normals.size());
    mesh->SetIndices16(indices.data(), indices.size(), 0, false);
    mesh->SetBoneWeights(weights.data(), weights.size());
    // A bind pose takes a vertex from mesh space into its bone's space. The tip rests at x = 1, so
    // a vertex at x = 2 becomes 1 there, and the tip's offset brings it back to 2.
    const Matrix4x4f bindPoses[2] = {Matrix4x4f::identity, Matrix4x4f::MakeTranslation(Vector3f(-1.0f, 0.0f, 0.0f))};
    mesh->SetBindposes(bindPoses, 2);
    // The bounds come from the vertices, so this has to follow SetVertices.
    mesh->RecalculateBounds();
    return *mesh;
}

// Names must match exactly; the first match wins, and null comes back when there is none.
Shader* FindShader(const BuiltinResourceObjects& builtins, const char* name)
{
    for (Shader* shader : builtins.shaders)
    {
        if (std::strcmp(shader->GetName(), name) == 0)
            return shader;
    }
    return nullptr;
}
} // namespace

void AddSkinnedTube(DataFolderWriter& writer, const BuiltinResourceObjects& builtins, Orvex::GameObject& tube,
                    Orvex::GameObject& root, Orvex::GameObject& tip)
{
    Mesh& mesh = MakeTubeMesh();
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), mesh);
    Orvex::Material* material = Orvex::Material::CreateMaterial(FindShader(builtins, "Diffuse"), 0);
    material->SetName("Tube");
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.2f, 0.75f, 0.7f, 1.0f));
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), *material);

    tube.GetComponent<Transform>().SetLocalPosition(Vector3f(-1.0f, 0.5f, -4.0f));
    tip.GetComponent<Transform>().SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));

    // Added while the game object reads as inactive: this tool makes no
    // scene for the renderer to join.
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        Object::Produce(SkinnedMeshRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    renderer->ResetDefaults();
    tube.SetActiveFlagInternal(false);
    tube.AddComponentInternal(renderer);
    tube.SetActiveFlagInternal(true);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Orvex::Material>(material), 0);
    renderer->SetMesh(&mesh);
    dynamic_array<PPtr<Transform>> bones(kMemRenderer);
    // The position in this list is the bone index: root 0, tip 1.
    bones.push_back(PPtr<Transform>(&root.GetComponent<Transform>()));
    bones.push_back(PPtr<Transform>(&tip.GetComponent<Transform>()));
    renderer->SetBones(bones);
    renderer->SetQuality(2);
    // The bend carries the tip out of the resting bounds.
    renderer->SetUpdateWhenOffscreen(true);
}
