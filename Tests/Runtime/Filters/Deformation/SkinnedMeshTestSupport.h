#pragma once
// Shared pieces of the skinned renderer's tests: a two-bone strip along x
// (bone 0 at the origin, bone 1 at x = 1) and its renderer, built through
// the object model.

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// Columns of two vertices at x = 0, 1, 2 (y = -h and +h), facing -z. Column 0
// follows bone 0, column 2 bone 1, the middle one both by half.
inline Mesh* NewTwoBoneStrip(float halfHeight = 0.5f)
{
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->OnAfterLoad(kAfterLoadCreatedInCode);
    std::vector<Vector3f> positions, normals;
    std::vector<BoneInfluence> weights;
    for (int column = 0; column < 3; ++column)
    {
        for (float y : {-halfHeight, halfHeight})
        {
            positions.emplace_back(static_cast<float>(column), y, 0.0f);
            normals.emplace_back(0.0f, 0.0f, -1.0f);
            BoneInfluence influence;
            influence.boneIndex[0] = 0;
            influence.boneIndex[1] = 1;
            influence.weight[0] = column == 0 ? 1.0f : column == 1 ? 0.5f : 0.0f;
            influence.weight[1] = 1.0f - influence.weight[0];
            weights.push_back(influence);
        }
    }
    mesh->SetVertices(positions.data(), positions.size());
    mesh->SetNormals(normals.data(), normals.size());
    const UInt16 indices[] = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    mesh->SetIndices16(indices, 12, 0, false);
    mesh->SetBoneWeights(weights.data(), weights.size());
    const Matrix4x4f bindPoses[2] = {Matrix4x4f::identity, Matrix4x4f::MakeTranslation(Vector3f(-1, 0, 0))};
    mesh->SetBindposes(bindPoses, 2);
    mesh->RecalculateBounds();
    return mesh;
}

// The renderer on `owner` (the bones go when the owner's hierarchy does) with two bone game objects below it: bone 0 at
// the owner's origin, bone 1 one unit along x under bone 0.
struct TwoBoneRig
{
    SkinnedMeshRenderer* renderer = nullptr;
    Transform* bones[2] = {};
};

inline TwoBoneRig AddTwoBoneRig(GameObject& owner, Mesh& mesh)
{
    TwoBoneRig rig;
    rig.renderer = static_cast<SkinnedMeshRenderer*>(
        AddComponentToGameObject(owner, SkinnedMeshRenderer::kClassID, nullptr, nullptr));
    Transform* parent = &owner.GetComponent<Transform>();
    for (int i = 0; i < 2; ++i)
    {
        GameObject& bone = *NewTestGameObject(i == 0 ? "Bone0" : "Bone1");
        rig.bones[i] = &bone.GetComponent<Transform>();
        rig.bones[i]->SetParent(parent, Transform::kLocalPoseStays);
        rig.bones[i]->SetLocalPosition(Vector3f(i == 0 ? 0.0f : 1.0f, 0.0f, 0.0f));
        parent = rig.bones[i];
    }
    dynamic_array<PPtr<Transform>> bones(kMemRenderer);
    bones.push_back(PPtr<Transform>(rig.bones[0]));
    bones.push_back(PPtr<Transform>(rig.bones[1]));
    rig.renderer->SetBones(bones);
    rig.renderer->SetMesh(&mesh);
    rig.renderer->SetQuality(2);
    return rig;
}
