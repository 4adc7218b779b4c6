/*
 * Keeps a skinned renderer's mesh link, bones, bounds and place in the active list up to date; the
 * vertices themselves are skinned elsewhere from this state. Messages from the mesh and from
 * visibility changes set flags or relink nodes. UpdateRenderer then marks the placement dirty
 * where bones can move it, and UpdateTransformInfo rebuilds the frame and boxes from the root
 * bone. Both the mesh's user list and the active list hold nodes embedded in the renderer, so
 * these must be unlinked before it dies.
 */
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"

#include <limits>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Deformation/SkinMatrixScratch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "math/Geometry.h"
#include "math/MatrixKernels.h"

ORVEX_IMPLEMENT_OBJECT(SkinnedMeshRenderer)

namespace
{
// The nodes are members of their renderers, so the list owns nothing and linking allocates
// nothing.
LinkedList<SkinListNode> s_ActiveSkinnedRenderers;

// The pointer is read back as Object first; a direct cast from void would skip any base class
// offset.
SkinnedMeshRenderer& Receiver(void* receiver)
{
    return *static_cast<SkinnedMeshRenderer*>(static_cast<Object*>(receiver));
}

// Written as a negated test so that a NaN corner also counts as empty. A flat box, with min equal
// to max on an axis, is not empty.
bool IsEmptyBox(const AABBMinMax& box)
{
    return !(box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z);
}
} // namespace

LinkedList<SkinListNode>& GetActiveSkinnedRenderers()
{
    return s_ActiveSkinnedRenderers;
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_MeshUserNode(this)
{
    m_SkinListNode.owner = this;
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // The buffer can be deleted only while a device exists; at shutdown it may already be gone.
    if (m_VBO && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
    m_SkinListNode.Unlink();
    m_MeshUserNode.Unlink();
}

void SkinnedMeshRenderer::InitializeClass()
{
    // Data saved under m_LodMesh is read as m_Mesh, the name Transfer uses.
    RegisterFieldRename("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldRename("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    RegisterMessageCallback(
        kClassID, kOnBecameVisible, [](void* receiver, int, MessageData&) { Receiver(receiver).BecameVisible(); },
        kMessageParameterNone);
    RegisterMessageCallback(
        kClassID, kOnBecameInvisible,
        [](void* receiver, int, MessageData&) { Receiver(receiver).BecameInvisible(); }, kMessageParameterNone);
    RegisterMessageCallback(
        kClassID, kOnDidModifyMeshDelete,
        [](void* receiver, int, MessageData&) {
            // m_CachedMesh is a raw pointer, so it is dropped here; the serialized m_Mesh
            // reference is kept.
            SkinnedMeshRenderer& renderer = Receiver(receiver);
            renderer.m_CachedMesh = nullptr;
            renderer.m_MeshUserNode.Unlink();
        },
        kMessageParameterNone);
    RegisterMessageCallback(
        kClassID, kOnDidModifyMesh, [](void* receiver, int, MessageData&) { Receiver(receiver).m_MeshDataChanged = true; },
        kMessageParameterNone);
}

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", 2048);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 2048);
    // The bool just before can leave the stream between boundaries; readers and writers must both
    // align here.
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", 1);
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    // Saved with the box, so a box already computed from the bones is not computed again after
    // loading.
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", 1);
}

// Life cycle --------------------------------------------------------------------------

void SkinnedMeshRenderer::ResetDefaults()
{
    Super::ResetDefaults();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB(Vector3f::zero, Vector3f::zero);
}

void SkinnedMeshRenderer::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    UpdateCachedMesh();
    UpdateSkinListMembership(IsActive());
    SetTransformDirty();
}

void SkinnedMeshRenderer::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // Passes false outright, so the renderer leaves the list whatever its visibility and enabled
    // state.
    UpdateSkinListMembership(false);
}

// The mesh ------------------------------------------------------------------------------

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh.Get();
}

// Follows m_Mesh with the raw pointer and the user node. An unchanged mesh returns early, so
// setting the same mesh again causes no new upload.
void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Get();
    if (mesh == m_CachedMesh)
        return;
    m_CachedMesh = mesh;
    m_MeshDataChanged = true;
    SetTransformDirty();
    m_MeshUserNode.Unlink();
    if (mesh)
        mesh->AddObjectUser(m_MeshUserNode);
}

// Bones ----------------------------------------------------------------------------------

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones.assign(bones.begin(), bones.end());
}

// A root that is not a transform reads as null: the render transform stands in.
Transform& SkinnedMeshRenderer::GetRootBone()
{
    Transform* root = m_RootBone.Get();
    return root ? *root : GetRenderTransform();
}

// A quality of 0 defers to the current quality settings; another value is used as the bone count
// itself.
int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    return m_Quality != 0 ? m_Quality : GetQualitySettings().GetCurrent().blendWeights;
}

// Entries past the end of m_Bones are filled with the identity too, so out is completely written
// even when the result is false.
bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* out, int count)
{
    bool anyResolved = false;
    for (int i = 0; i < count; ++i)
    {
        Transform* bone = i < static_cast<int>(m_Bones.size()) ? m_Bones[i].Get() : nullptr;
        if (bone)
        {
            out[i] = bone->GetLocalToWorldMatrix();
            anyResolved = true;
        }
        else
        {
            out[i] = Matrix4x4f::identity;
        }
    }
    return anyResolved;
}

bool SkinnedMeshRenderer::GetBoneMatricesRelative(const Matrix4x4f& relative, Matrix4x4f* out, int count)
{
    if (!GetBoneWorldMatrices(out, count))
        return false;
    // Source and destination are the same matrix here, so the multiply kernel must allow that.
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4(relative, out[i], out[i]);
    return true;
}

bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* boneMatrices, int count, AABBMinMax& out)
{
    if (!m_CachedMesh)
        return false;
    const dynamic_array<AABBMinMax>& boneBounds = m_CachedMesh->GetCachedBonesBounds();
    // The matrices are indexed like the mesh's bones: a highest bone index of 3 needs at least 4
    // of them.
    if (static_cast<size_t>(count) != boneBounds.size() || count <= m_CachedMesh->GetMaxBoneIndex())
        return false;
    const float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first point encapsulated replaces both corners.
    AABBMinMax result(Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf));
    for (int i = 0; i < count; ++i)
    {
        // A bone that moves no vertices has an inverted box, which would give a meaningless extent
        // once transformed.
        if (IsEmptyBox(boneBounds[i]))
            continue;
        const AABB carried = TransformBounds(AABB::FromMinMax(boneBounds[i]), boneMatrices[i]);
        result.Encapsulate(carried.m_Center - carried.m_Extent);
        result.Encapsulate(carried.m_Center + carried.m_Extent);
    }
    out = result;
    return true;
}

// Placement and bounds ---------------------------------------------------------------------

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform& root = GetRootBone();
    Vector3f position;
    Quaternionf rotation;
    const TransformScaleKind kind = root.GetPositionRotationAndScaleKind(position, rotation);

    TransformInfo& info = m_TransformInfo;
    // Skinned vertices come out in the root's frame without its scale.
    info.transformType = kind & kOddNegativeScaleTransform;
    info.worldMatrix = Matrix4x4f::MakeTR(position, rotation);
    // A blend of several bone matrices is in general not rigid, even when each one is, so it is
    // flagged like a non-uniform scale.
    if (GetBonesPerVertex() != 1)
        info.transformType |= kNonUniformScaleTransform;
    info.invScale = 1.0f;

    const int boneCount = static_cast<int>(m_Bones.size());
    SkinMatrixScratch matrices(boneCount);
    AABBMinMax box;
    // The bones are taken in world space here, so the box needs only the inverse rotation and
    // translation to reach the root's frame. m_AABB is neither read nor changed.
    if (m_UpdateWhenOffscreen && GetBoneWorldMatrices(matrices.data(), boneCount) &&
        CalculateBoneBounds(matrices.data(), boneCount, box))
    {
        info.worldAABB = AABB::FromMinMax(box);
        info.localAABB = InverseTransformBoundsByRotation(info.worldAABB, position, rotation);
        return;
    }
    if (m_DirtyAABB)
    {
        // Relative to the root with its scale removed as well, so the stored box stays valid when
        // the root later moves or scales. On failure the flag stays set and the next refresh tries
        // again.
        if (GetBoneMatricesRelative(root.GetWorldToLocalMatrix(), matrices.data(), boneCount) &&
            CalculateBoneBounds(matrices.data(), boneCount, box))
        {
            m_AABB = AABB::FromMinMax(box);
            m_DirtyAABB = false;
        }
        else
        {
            m_AABB = AABB(Vector3f::zero, Vector3f::zero);
        }
    }
    if ((kind & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
    {
        info.localAABB = m_AABB;
        info.worldAABB = TransformBoundsByRotation(m_AABB, position, rotation);
        return;
    }
    const Matrix4x4f localToWorld = root.GetLocalToWorldMatrix();
    info.worldAABB = TransformBounds(m_AABB, localToWorld);
    Matrix4x4f toRootFrame;
    // Cancelling rotation and position leaves just the scale. With a uniform scale of 2, a stored
    // extent of 1 becomes 2 in info.localAABB, matching the unscaled frame of info.worldMatrix.
    MultiplyMatrices4x4(Matrix4x4f::MakeInverseTR(position, rotation), localToWorld, toRootFrame);
    info.localAABB = TransformBounds(m_AABB, toRootFrame);
}

// Membership and visibility ------------------------------------------------------------------

void SkinnedMeshRenderer::UpdateSkinListMembership(bool gameObjectActive)
{
    const bool wanted = m_Visible && GetEnabled() && gameObjectActive;
    // Guards against linking a node twice or unlinking one that is not in the list.
    if (wanted == m_SkinListNode.IsInList())
        return;
    if (wanted)
        s_ActiveSkinnedRenderers.PushBack(m_SkinListNode);
    else
        m_SkinListNode.Unlink();
}

void SkinnedMeshRenderer::BecameVisible()
{
    m_Visible = true;
    if (m_UpdateWhenOffscreen || !m_RootBone.IsNull())
        SetTransformDirty();
    UpdateSkinListMembership(IsActive());
    // The renderer was outside the pass while invisible, so its vertices may be stale. Render
    // skins at once if the pass has not done so before the draw.
    m_ForceSkin = true;
}

void SkinnedMeshRenderer::BecameInvisible()
{
    m_Visible = false;
    UpdateSkinListMembership(IsActive());
}

// In these cases the placement depends on bones, which can move without the render transform
// changing.
bool SkinnedMeshRenderer::NeedsPerFrameRefresh() const
{
    return m_UpdateWhenOffscreen || !m_RootBone.IsNull();
}

void SkinnedMeshRenderer::UpdateRenderer()
{
    const bool active = IsActive();
    if (GetEnabled() && active && NeedsPerFrameRefresh())
    {
        // Requests the next update from within this one, so the refresh repeats for as long as the
        // condition holds.
        SetPendingUpdate(true);
        SetTransformDirty();
    }
    UpdateSkinListMembership(active);
    Super::UpdateRenderer();
}
