/*
 * Ties a renderer component to the scene: whether it has a node there, what that node holds, and
 * which transform, bounds and materials it draws with. Joining is deferred: SetVisible and
 * OnAfterLoad queue the renderer, and FlushPendingUpdates calls UpdateRenderer, which adds it and
 * fills its node. Leaving happens at once through RemoveFromScene. m_SceneHandle is -1 while the
 * renderer is outside the scene, and code that touches the node must test it first. Material slots
 * and subset indices are kept at matching lengths, and non-empty subset indices mark a statically
 * batched renderer.
 */
#include "Runtime/Camera/Renderer.h"

#include <cmath>

#include "Runtime/Animation/AnimationCulling.h"
#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/SerializeHelpers.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "math/Geometry.h"

ORVEX_IMPLEMENT_ABSTRACT_OBJECT(Renderer)

namespace
{
// Links nodes that live inside the renderers and owns none of them, so a renderer must unlink its
// node before it dies.
LinkedList<RendererListNode> s_PendingUpdates;
// Places statically batched renderers whose batch root is missing.
Transform* s_IdentityTransform = nullptr;
constexpr int kIdentityTransformFlags = 13;

// Created on first use and shared by all renderers that need it; CleanupClass deletes it and
// clears the pointer, so a later call would create a new one.
Transform& GetIdentityTransform()
{
    if (!s_IdentityTransform)
    {
        s_IdentityTransform = CreateObject<Transform>(kAfterLoadCreatedInCode, kMemRenderer);
        s_IdentityTransform->SetObjectFlags(kIdentityTransformFlags);
    }
    return *s_IdentityTransform;
}

Renderer& ReceiverRenderer(void* receiver)
{
    // The message system hands over an Object address as void*. Renderer has more than one base
    // class, so the pointer must go back through Object for the cast to adjust it properly.
    return *static_cast<Renderer*>(static_cast<Object*>(receiver));
}
} // namespace

Renderer::Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
    , BaseRenderer(type)
    , m_Materials(kMemRenderer)
    , m_SubsetIndices(kMemRenderer)
{
    // FlushPendingUpdates gets from the list node back to its renderer through this pointer.
    m_PendingNode.owner = this;
}

Renderer::~Renderer()
{
    // A renderer is removed when it is deactivated before destruction; one
    // destroyed without that must not leave the scene a dangling node.
    if (m_SceneHandle != -1)
    {
        // RemoveFromScene is not used here because it can send the became-invisible message, which
        // must not go out from a half-destroyed object.
        if (Orvex::Scene* scene = GetScenePtr())
            scene->RemoveRenderer(m_SceneHandle);
        m_SceneHandle = -1;
    }
    // The culling and LOD objects keep a reference to this renderer and must drop it before its
    // memory goes.
    if (m_AnimationCulling)
        m_AnimationCulling->RemoveCullingRenderer(*this);
    if (m_LODGroup)
        m_LODGroup->RemoveCachedRenderer(*this);
    m_PendingNode.Unlink();
}

void Renderer::InitializeClass()
{
    RegisterMessageCallback(
        kClassID, kOnTransformChanged,
        [](void* receiver, int, MessageData&) { ReceiverRenderer(receiver).SetTransformDirty(); },
        kMessageParameterInt);
    RegisterMessageCallback(
        kClassID, kOnLayersChanged,
        [](void* receiver, int, MessageData&) {
            Renderer& renderer = ReceiverRenderer(receiver);
            // Writes the layer straight into the node, so a layer change shows without waiting for
            // a flush. Outside the scene nothing is needed, since RefreshSceneNode reads the layer
            // on joining.
            if (renderer.m_SceneHandle != -1)
                GetScene().GetRendererNode(renderer.m_SceneHandle).layer = static_cast<uint32_t>(renderer.GetLayer());
        },
        kMessageParameterNone);
}

void Renderer::CleanupClass()
{
    s_PendingUpdates.Clear();
    if (s_IdentityTransform)
        DeleteObject(s_IdentityTransform);
    s_IdentityTransform = nullptr;
}

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 1);
    SerializedVector4f tilingOffset{m_LightmapTilingOffset};
    transfer.Transfer(tilingOffset, "m_LightmapTilingOffset", 1);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 1);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
}


// Life cycle ---------------------------------------------------------------------

void Renderer::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if ((mode & kAfterLoadFromDisk) == 0)
        SetVisible(m_Visible);
    // Queues an active renderer even if it is disabled or hidden. UpdateRenderer tests
    // ShouldBeInScene itself and then just makes sure it is out.
    SetPendingUpdate(IsActive());
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    UpdateSubsetIndices();
}

void Renderer::Reset()
{
    Super::Reset();
    SetMaterialCount(1);
}

void Renderer::Deactivate(int mode)
{
    Super::Deactivate(mode);
    RemoveFromScene();
    // Comes after the removal so that an update queued by a became-invisible handler is dropped as
    // well.
    SetPendingUpdate(false);
}

void Renderer::SupportedMessagesDidChange(int mask)
{
    if (m_SceneHandle != -1)
        GetScene().GetRendererNode(m_SceneHandle).needsWillRenderObject = (mask & kHasOnWillRenderObject) ? 1 : 0;
}

// Membership ---------------------------------------------------------------------

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_Visible && IsActive();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // Passing the unchanged flag makes SetVisible weigh membership again with the new enabled
    // state.
    SetVisible(m_Visible);
}

void Renderer::SetVisible(bool visible)
{
    m_Visible = visible;
    const bool shouldBeInScene = ShouldBeInScene();
    // Compares with actual membership, not with the queue. A renderer hidden while it still waits
    // to join returns here and stays queued; UpdateRenderer then finds that it should stay out.
    if (shouldBeInScene == (m_SceneHandle != -1))
        return;
    if (shouldBeInScene)
    {
        SetPendingUpdate(true);
        return;
    }
    RemoveFromScene();
    SetPendingUpdate(false);
    // RemoveFromScene reports to the animation only if the renderer was visible; this call covers
    // one that was in the scene but unseen.
    if (m_AnimationCulling)
        m_AnimationCulling->CheckRendererVisibility();
}

void Renderer::SetPendingUpdate(bool queued)
{
    // Keeps a node from being linked twice and makes repeated calls harmless.
    if (IsPendingUpdate() == queued)
        return;
    if (queued)
        s_PendingUpdates.PushFront(m_PendingNode);
    else
        m_PendingNode.Unlink();
}

void Renderer::FlushPendingUpdates()
{
    // Renderers queued while this runs (a locked scene refuses them) wait
    // for the next flush instead of being retried here forever.
    LinkedList<RendererListNode> flushing;
    flushing.Swap(s_PendingUpdates);
    while (!flushing.empty())
    {
        RendererListNode& node = *flushing.begin();
        // Unlinked before the update because UpdateRenderer may queue the renderer again, and
        // SetPendingUpdate ignores a node that still counts as queued. Taking the front entry anew
        // each round also copes with renderers that unlink themselves meanwhile.
        node.Unlink();
        node.owner->UpdateRenderer();
    }
}

void Renderer::UpdateRenderer()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    Orvex::Scene* scene = GetScenePtr();
    if (!scene)
        return;
    if (m_SceneHandle == -1)
    {
        m_SceneHandle = scene->AddRenderer(*this);
        // A locked scene takes no one: try again at the next flush.
        if (m_SceneHandle == -1)
        {
            SetPendingUpdate(true);
            return;
        }
    }
    RefreshSceneNode();
}

void Renderer::RefreshSceneNode()
{
    Orvex::Scene& scene = GetScene();
    scene.SetRendererAABB(m_SceneHandle, GetWorldAABB());
    SceneNode& node = scene.GetRendererNode(m_SceneHandle);
    node.needsWillRenderObject = (GetGameObject().GetSupportedMessages() & kHasOnWillRenderObject) ? 1 : 0;
    node.layer = static_cast<uint32_t>(GetLayer());
    uint32_t group = 0;
    uint32_t mask = 0;
    // Without a LOD group both values stay 0, which also overwrites what the node held from an
    // earlier group.
    if (m_LODGroup)
        m_LODGroup->GetLODGroupIndexAndMask(*this, group, mask);
    node.lodGroup = group;
    node.lodIndexMask = mask;
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == -1)
        return;
    // Read before the node goes, as it decides whether the message is due.
    const bool wasVisible = m_IsVisibleInScene;
    if (Orvex::Scene* scene = GetScenePtr())
        scene->RemoveRenderer(m_SceneHandle);
    // Cleared before the callback, so that handlers find the renderer already outside: a nested
    // RemoveFromScene returns at once, and SetBoundsDirty does not touch the freed node.
    m_SceneHandle = -1;
    if (wasVisible)
        RendererBecameInvisible();
}

// Visibility -------------------------------------------------------------------------

void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    if (m_AnimationCulling)
    {
        // The animation catches up at once, and its events may destroy this renderer.
        const AliveWatch alive(*this);
        m_AnimationCulling->SetVisible(true);
        if (!alive)
            return;
    }
    MessageData data;
    SendMessageToGameObject(kOnBecameVisible, data);
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    MessageData data;
    SendMessageToGameObject(kOnBecameInvisible, data);
    if (m_AnimationCulling)
        m_AnimationCulling->CheckRendererVisibility();
}

int Renderer::GetLayer() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? static_cast<int>(gameObject->GetLayer()) : 0;
}

// Transform ------------------------------------------------------------------------------

void Renderer::SetTransformDirty()
{
    m_TransformDirty = true;
    // World bounds are derived from the matrix, so a moved renderer has stale bounds too. The
    // reverse does not hold, hence two methods.
    SetBoundsDirty();
}

void Renderer::SetBoundsDirty()
{
    m_BoundsDirty = true;
    // Outside the scene the flag alone is enough, as RefreshSceneNode hands over the bounds when
    // the renderer joins.
    if (m_SceneHandle != -1)
        GetScene().SetDirtyAABB(m_SceneHandle);
}

Transform& Renderer::GetRenderTransform()
{
    // Without subset indices the renderer draws in its own space. A batched one shares geometry
    // placed relative to the batch root, so its own transform must not be applied again.
    if (m_SubsetIndices.empty())
        return GetGameObject().GetComponent<Transform>();
    Transform* root = m_StaticBatchRoot.Get();
    return root ? *root : GetIdentityTransform();
}

// The world bounds come from the full matrix; a scaled renderer then draws
// with the scale split off (non-uniform scale goes into its local bounds).
void Renderer::UpdateTransformInfo()
{
    Transform& transform = GetRenderTransform();
    Matrix4x4f fullMatrix;
    const TransformScaleKind kind = transform.GetLocalToWorldMatrixAndType(fullMatrix);
    m_TransformInfo.worldMatrix = fullMatrix;
    m_TransformInfo.transformType = kind;
    m_TransformInfo.invScale = 1.0f;
    UpdateLocalAABB();
    // Must run before the local bounds take on the scale below. With a half-width of 1 and an x
    // scale of 2, the world half-width is 2; computed afterwards from the scaled bounds, it would
    // be 4.
    m_TransformInfo.worldAABB = TransformBounds(m_TransformInfo.localAABB, fullMatrix);
    if ((kind & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
        return;
    Matrix4x4f scaleMatrix;
    float uniformScale = 1.0f;
    transform.GetWorldMatrixSplitScale(m_TransformInfo.worldMatrix, scaleMatrix, uniformScale);
    // A uniform scale of 4 gives 0.25. Zero scale has no inverse and falls back to 1 instead of
    // dividing by zero.
    m_TransformInfo.invScale = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
    if (kind & kNonUniformScaleTransform)
        m_TransformInfo.localAABB = TransformBounds(m_TransformInfo.localAABB, scaleMatrix);
}

Vector3f Renderer::GetLightProbeInterpolationPosition(const TransformInfo* info)
{
    // An anchor set by the user wins over any bounds. Next come the bounds the caller already has,
    // and only then are the renderer's own fetched; if those are not finite, the origin is
    // returned so that no infinity or NaN reaches the probe lookup.
    if (Transform* anchor = m_LightProbeAnchor.Get())
        return anchor->GetPosition();
    if (info)
        return info->worldAABB.m_Center;
    const AABB& bounds = GetWorldAABB();
    if (IsFinite(bounds.m_Center) && IsFinite(bounds.m_Extent))
        return bounds.m_Center;
    return Vector3f::zero;
}

// Materials -------------------------------------------------------------------------------

int Renderer::GetSubsetIndex(int materialIndex) const
{
    // An empty list means material n draws subset n. With indices {3, 4}, material 1 draws subset
    // 4. The index is not checked, so it must be below the list's size.
    if (m_SubsetIndices.empty())
        return materialIndex;
    return static_cast<int>(m_SubsetIndices[materialIndex]);
}

void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || count == GetMaterialCount())
        return;
    // New slots hold empty references. The materials are resized first because UpdateSubsetIndices
    // takes its target length from them.
    m_Materials.resize_initialized(static_cast<size_t>(count), PPtr<Orvex::Material>());
    UpdateSubsetIndices();
    SetBoundsDirty();
}

void Renderer::SetMaterial(PPtr<Orvex::Material> material, int index)
{
    // Does not grow the array: the index must be below GetMaterialCount().
    m_Materials[index] = material;
}

void Renderer::SetSubsetIndices(const dynamic_array<uint32_t>& indices)
{
    m_SubsetIndices.assign(indices.begin(), indices.end());
    // Marks the transform and not just the bounds, since GetRenderTransform picks a different
    // transform depending on whether the list is empty.
    SetTransformDirty();
}

void Renderer::UpdateSubsetIndices()
{
    // An empty list must stay empty, as filling it would turn an ordinary renderer into a batched
    // one.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    // Added entries have no value yet and get their own position: {5, 6} grown to four becomes {5,
    // 6, 2, 3}. When the list shrinks, the tail is cut and this loop does not run.
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
    SetBoundsDirty();
}

Orvex::Material* Renderer::GetAndAssignInstantiatedMaterial(int index, bool allowInEditMode)
{
    if (index < 0)
        return nullptr;
    Orvex::Material* shared = nullptr;
    if (index < GetMaterialCount())
    {
        const int instanceID = m_Materials[index].GetInstanceID();
        const ResolvedMaterial& last = m_LastResolvedMaterial;
        // The remembered pointer is used only if slot and ID still match and no object has been
        // deleted since; any deletion could have left it dangling. A changed slot shows up through
        // its ID, which is why SetMaterial need not clear the record.
        if (last.index == index && last.instanceID == instanceID && instanceID != 0 &&
            last.deletions == Object::GetDeletionCount())
            shared = last.material;
        else if ((shared = m_Materials[index].Get()))
            m_LastResolvedMaterial = {index, instanceID, shared, Object::GetDeletionCount()};
    }
    // Scripts ask again and again for the copy the renderer already owns.
    if (shared && shared->GetInstanceOwner() == GetInstanceID())
        return shared;
    // An index past the last slot arrives here with shared null. The call may also hand back the
    // shared material itself, in which case the slot is left alone.
    Orvex::Material* instance = Orvex::Material::GetInstantiatedMaterial(shared, this, allowInEditMode);
    if (instance != shared)
    {
        // With one slot and index 3 the count becomes 4, leaving slots 1 and 2 empty.
        if (GetMaterialCount() < index + 1)
            SetMaterialCount(index + 1);
        m_Materials[index] = instance;
        if (instance)
            m_LastResolvedMaterial = {index, instance->GetInstanceID(), instance, Object::GetDeletionCount()};
    }
    return instance;
}
