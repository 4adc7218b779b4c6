#pragma once
// Draws a mesh deformed by a skeleton: an ordered list of bone transforms
// whose world matrices, combined with the mesh's bind poses, move the
// vertices every frame into the renderer's own vertex buffer.
//
// The renderer is placed in its root bone's frame (the render transform when
// no root bone is set), without the root's scale: skinning produces vertices
// in that frame. Its bounds come from the bones' boxes of the mesh, once
// (kept in the root's local space) or, with update-when-offscreen, at every
// refresh.
//
// Only renderers that a camera has seen since they last became invisible,
// that are enabled and whose game object is active are in the list the
// per-frame skinning pass walks (GetActiveSkinnedRenderers); membership is
// updated on each event that can change it, never searched for.
//
// Main thread only.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/AABB.h"

class SkinnedMeshRenderer;
class Transform;
class VBO;
struct SkinJob;

struct SkinListNode : LinkedListElement
{
    SkinnedMeshRenderer* owner = nullptr;
};

// The flags of a skin preparation.
enum SkinFlags
{
    // Leave the vertex buffer alone: neither create it nor upload into it.
    kSkinLeaveVBO = 1,
    // Skin into the renderer's memory instead of the vertex buffer.
    kSkinToMemory = 2,
    // Bone matrices relative to the root's world position only.
    kSkinRootTranslationOnly = 4,
    // The player loop's pass; no other effect.
    kSkinPlayerLoop = 8,
};

class SkinnedMeshRenderer : public Renderer
{
    ORVEX_DECLARE_OBJECT(SkinnedMeshRenderer, Renderer, 137)
public:
    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnAfterLoad(int mode) override;
    void ResetDefaults() override;
    void Deactivate(int mode) override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // The mesh -------------------------------------------------------------------------
    void SetMesh(Mesh* mesh);
    Mesh* GetMesh() const;
    Mesh* GetCachedMesh() const { return m_CachedMesh; }

    // Bones -----------------------------------------------------------------------------
    // Used by the next placement refresh and the next skinning; nothing else changes.
    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    // The root bone when it is a transform, else the render transform.
    Transform& GetRootBone();
    int GetBonesPerVertex() const;
    void SetQuality(int bonesPerVertex) { m_Quality = bonesPerVertex; }
    void SetUpdateWhenOffscreen(bool update) { m_UpdateWhenOffscreen = update; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    const AABB& GetLocalAABB() const { return m_AABB; }
    bool IsLocalAABBDirty() const { return m_DirtyAABB; }

    // Per bone, its world matrix (the identity for a missing bone); true when
    // at least one bone resolved.
    bool GetBoneWorldMatrices(Matrix4x4f* out, int count);
    // The same, each premultiplied by relative.
    bool GetBoneMatricesRelative(const Matrix4x4f& relative, Matrix4x4f* out, int count);
    // The box of the mesh's per-bone boxes carried by one matrix per bone;
    // false without a mesh or with a bone count the skin does not fit.
    bool CalculateBoneBounds(const Matrix4x4f* boneMatrices, int count, AABBMinMax& out);

    // Skinning --------------------------------------------------------------------------
    // Membership of the active list from the visibility, enabled state and
    // the game object's activity.
    void UpdateSkinListMembership(bool gameObjectActive);
    bool IsInActiveSkinList() const { return m_SkinListNode.IsInList(); }
    bool GetSeenByCamera() const { return m_Visible; }
    void BecameVisible();
    void BecameInvisible();

    // The per-frame pass: one job per renderer of the active list, all
    // between one BeginSkinning / EndSkinning pair; nothing with an empty list.
    static void UpdateAllSkinnedMeshes();
    // The renderers whose jobs the latest pass submitted, in order.
    static const dynamic_array<SkinnedMeshRenderer*>& GetLastSkinnedRenderers();

    // Fills the job for this renderer; false when it cannot be skinned.
    bool PrepareSkin(SkinJob& job, UInt32 channels, int flags);
    bool BuildSkinMatrices(const Matrix4x4f& relative, Matrix4x4f* out, int count);
    void SubmitSkinJob(SkinJob& job, int fence, int flags);
    // Skins this renderer at once, in its own bracket.
    bool SkinNow(UInt32 channels);

    VBO* GetVBO() const { return m_VBO; }
    const dynamic_array<UInt8>& GetSkinnedVertices() const { return m_SkinnedVertices; }

private:
    void UpdateCachedMesh();
    bool NeedsPerFrameRefresh() const;

    // Serialized.
    int m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    dynamic_array<PPtr<Transform>> m_Bones{kMemRenderer};
    PPtr<Transform> m_RootBone;
    AABB m_AABB{Vector3f::zero, Vector3f::zero};
    bool m_DirtyAABB = true;

    // Run-time.
    Mesh* m_CachedMesh = nullptr;
    MeshUserNode m_MeshUserNode;
    SkinListNode m_SkinListNode;
    VBO* m_VBO = nullptr;
    dynamic_array<UInt8> m_SkinnedVertices{kMemDynamicArray};
    UInt32 m_VBOChannels = 0;
    UInt32 m_VBOMissingChannels = 0;
    bool m_MeshDataChanged = false;
    bool m_ForceSkin = false;
    // A camera has seen the renderer since its last "OnBecameInvisible"
    // (not the renderer base's own visibility switch).
    bool m_Visible = false;
};

LinkedList<SkinListNode>& GetActiveSkinnedRenderers();
