#include "Runtime/Camera/OrvexScene.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Orvex
{
ORVEX_IMPLEMENT_OBJECT(Scene)
}

using Orvex::Scene;

bool IsBoxVisible(const AABB& bounds, const CullingParameters& parameters)
{
    // While a cull carries an occlusion result, the kit's buffer answers.
    if (parameters.occlusionBuffer)
        return GetService<OcclusionKit>().TestBox(parameters.occlusionBuffer, bounds.m_Center - bounds.m_Extent,
                                                  bounds.m_Center + bounds.m_Extent);
    return IntersectAABBPlanes(bounds, parameters.cullingPlanes, parameters.planeCount);
}

namespace
{
bool IsLayerCulled(const AABB& bounds, uint32_t layer, const CullingParameters& parameters)
{
    const float distance = parameters.layerCullDistances[layer];
    switch (parameters.layerCullMode)
    {
    case kLayerCullPlanar:
    {
        Plane farPlane = parameters.cullingPlanes[kPlaneFar];
        farPlane.d = distance;
        return !IntersectAABBPlanes(bounds, &farPlane, 1);
    }
    case kLayerCullSpherical:
        return distance != 0.0f && SqrMagnitude(bounds.m_Center - parameters.cullingPosition) > distance * distance;
    default:
        return false;
    }
}
} // namespace

bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters)
{
    if (node.layer >= static_cast<uint32_t>(kCullingLayerCount) || (parameters.cullingMask & (1u << node.layer)) == 0)
        return false;
    if (!node.renderer || node.disabled)
        return false;
    if (node.lodIndexMask != 0 && (!parameters.lodMasks || (parameters.lodMasks[node.lodGroup] & node.lodIndexMask) == 0))
        return false;
    return !IsLayerCulled(bounds, node.layer, parameters);
}

Scene::Scene(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode)
{
}

Scene::~Scene()
{
    DiscardOcclusionData();
    ClearIntermediateRenderers();
    // Renderers still registered lose their handles; the player removes all
    // of its renderers before the scene goes, so these are strays.
    bool strays = false;
    for (SceneNode& node : m_Nodes)
    {
        if (node.renderer && !node.disabled)
        {
            node.renderer->SetSceneHandle(kInvalidSceneHandle);
            strays = true;
        }
    }
    if (strays)
        ErrorString("Scene is being destroyed while there are hidden renderers that are using it. This is likely an "
                    "editor script creating objects with hideFlags and leaving them enabled.");
}

void Scene::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    m_NeedsRebuild = true;
}

template <class TransferFunction>
void Scene::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The blob lives in the kit's data object; only its bytes are stored.
    std::vector<uint8_t> data;
    if constexpr (std::is_same_v<TransferFunction, WriteTransfer>)
    {
        if (m_OcclusionData)
        {
            const uint8_t* bytes = m_OcclusionKit->GetDataBytes(*m_OcclusionData);
            data.assign(bytes, bytes + m_OcclusionKit->GetDataSize(*m_OcclusionData));
        }
    }
    transfer.Transfer(data, "m_PVSData");
    transfer.Align();
    transfer.Transfer(m_QueryMode, "m_QueryMode");
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
        LoadOcclusionData(data);
}


// Registry --------------------------------------------------------------------------

SceneHandle Scene::AddRenderer(BaseRenderer& renderer)
{
    if (IsLocked())
        return kInvalidSceneHandle;
    const SceneHandle handle = GetNodeCount();
    SceneNode node;
    node.renderer = &renderer;
    node.layer = static_cast<uint32_t>(renderer.GetLayer());
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer.GetWorldAABB());
    m_Visibility.push_back(0);
    return handle;
}

BaseRenderer* Scene::RemoveRenderer(SceneHandle handle)
{
    if (handle < 0 || handle >= GetNodeCount())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* renderer = m_Nodes[handle].renderer;
    if (IsLocked())
    {
        m_PendingRemovals.push_back(handle);
        m_Nodes[handle].disabled = 1;
        return renderer;
    }
    RemoveUnlocked(handle);
    return renderer;
}

void Scene::DropPendingTail(SceneHandle handle)
{
    while (GetNodeCount() - 1 > handle && m_Nodes[GetNodeCount() - 1].disabled)
    {
        const int last = GetNodeCount() - 1;
        int* end = std::remove(m_PendingRemovals.begin(), m_PendingRemovals.end(), last);
        m_PendingRemovals.resize_uninitialized(static_cast<size_t>(end - m_PendingRemovals.begin()));
        m_Nodes.pop_back();
        m_Bounds.pop_back();
        m_Visibility.pop_back();
    }
}

void Scene::RemoveUnlocked(SceneHandle handle)
{
    if (IsStaticSlot(handle))
    {
        ClearStaticSlot(handle);
        return;
    }
    // A node that still waits for its removal may hold a renderer that is
    // gone: it is never moved (or told its new handle), it goes first.
    DropPendingTail(handle);
    const SceneHandle last = GetNodeCount() - 1;
    if (handle != last && m_Nodes[last].renderer)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        // All three bits move with the node: setting just bit 0 would lose
        // the previous-frame and sent bits and announce the node again.
        m_Visibility[handle] = m_Visibility[last];
        if (m_Nodes[handle].dirtyBounds)
            m_DirtyBounds.push_back(handle);
        m_Nodes[handle].renderer->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
}

void Scene::ApplyPendingRemovals()
{
    if (IsLocked() || m_PendingRemovals.empty())
        return;
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    // A handle listed twice is removed once: the second removal would take
    // whichever node had moved into its slot.
    int* end = std::unique(m_PendingRemovals.begin(), m_PendingRemovals.end());
    for (int* handle = end; handle != m_PendingRemovals.begin();)
    {
        --handle;
        if (*handle < GetNodeCount())
            RemoveUnlocked(*handle);
    }
    m_PendingRemovals.clear();
}

void Scene::SetRendererAABB(SceneHandle handle, const AABB& bounds)
{
    m_Bounds[handle] = bounds;
    m_Nodes[handle].dirtyBounds = 0;
}

void Scene::SetDirtyAABB(SceneHandle handle)
{
    SceneNode& node = m_Nodes[handle];
    if (node.dirtyBounds)
        return;
    m_DirtyBounds.push_back(handle);
    node.dirtyBounds = 1;
}

void Scene::RefreshDirtyBounds()
{
    for (int handle : m_DirtyBounds)
    {
        if (handle >= GetNodeCount())
            continue;
        SceneNode& node = m_Nodes[handle];
        if (!node.dirtyBounds)
            continue;
        if (node.renderer && !node.disabled)
            m_Bounds[handle] = node.renderer->GetWorldAABB();
        node.dirtyBounds = 0;
    }
    m_DirtyBounds.clear();
}

bool Scene::IsPendingRemoval(const BaseRenderer* renderer) const
{
    for (int handle : m_PendingRemovals)
    {
        if (handle < GetNodeCount() && m_Nodes[handle].renderer == renderer)
            return true;
    }
    return false;
}

void Scene::RegisterAnimation(CulledAnimation& animation)
{
    animation.visibleThisCamera = false;
    m_CulledAnimations.PushBack(animation);
}

// Culling ------------------------------------------------------------------------------

void Scene::CullScene(CullingParameters& parameters, CullCallback callback, void* userData,
                      const IntermediateRenderers* extra)
{
    LODGroupManager* lods = GetLODGroupManagerPtr();
    parameters.lodMasks = lods ? lods->CalculateLODMasks(parameters) : nullptr;
    CullNodes(parameters, callback, userData);
    CullAnimations(parameters);
    CullIntermediates(parameters, m_IntermediateRenderers, callback, userData);
    if (extra)
        CullIntermediates(parameters, *extra, callback, userData);
    parameters.lodMasks = nullptr;
    parameters.occlusionBuffer = nullptr;
    SendBecameVisible();
}

namespace
{
// The culling planes with their normals' absolute values worked out once per
// cull rather than once per box.
struct CullPlanes
{
    Plane planes[kMaxCullingPlanes];
    Vector3f absNormals[kMaxCullingPlanes];
    int count = 0;

    explicit CullPlanes(const CullingParameters& parameters)
        : count(std::clamp(parameters.planeCount, 0, kMaxCullingPlanes))
    {
        for (int i = 0; i < count; ++i)
        {
            planes[i] = parameters.cullingPlanes[i];
            absNormals[i] = Abs(planes[i].normal);
        }
    }

    // The same answer as IntersectAABBPlanes.
    bool IsVisible(const AABB& box) const
    {
        for (int i = 0; i < count; ++i)
        {
            const Vector3f& n = planes[i].normal;
            const Vector3f& a = absNormals[i];
            const float distance = n.x * box.m_Center.x + n.y * box.m_Center.y + n.z * box.m_Center.z + planes[i].d +
                                   a.x * box.m_Extent.x + a.y * box.m_Extent.y + a.z * box.m_Extent.z;
            if (distance < 0.0f)
                return false;
        }
        return true;
    }
};
} // namespace

void Scene::CullNodes(CullingParameters& parameters, CullCallback callback, void* userData)
{
    RefreshDirtyBounds();
    if (m_OcclusionQuery && parameters.useOcclusionCulling)
    {
        CullNodesWithOcclusion(parameters, callback, userData);
        return;
    }
    const CullPlanes planes(parameters);
    const int count = GetNodeCount();
    const SceneNode* nodes = m_Nodes.data();
    const AABB* bounds = m_Bounds.data();
    uint8_t* visibility = m_Visibility.data();
    for (int handle = 0; handle < count; ++handle)
    {
        if (!planes.IsVisible(bounds[handle]) || !IsNodeVisible(nodes[handle], bounds[handle], parameters))
            continue;
        if (callback(userData, nodes[handle], bounds[handle]))
            visibility[handle] |= kVisibleThisFrame;
    }
}

// An animation that becomes visible catches up at once, and its events may
// destroy animations and renderers: each entry moves back to the list before
// it is told, so that one destroyed meanwhile has simply left it, and the
// scene stays locked so that removed renderers keep their nodes until the
// camera is done.
void Scene::CullAnimations(const CullingParameters& parameters)
{
    LinkedList<CulledAnimation> walking;
    walking.AppendList(m_CulledAnimations);
    SetLocked(true);
    while (!walking.empty())
    {
        CulledAnimation& animation = walking.front();
        m_CulledAnimations.PushBack(animation);
        if (animation.visibleThisCamera)
            continue;
        const int layer = animation.GetCullingLayer();
        if (layer < 0 || layer >= kCullingLayerCount || (parameters.cullingMask & (1u << layer)) == 0)
            continue;
        const AABB bounds = animation.GetWorldAABB();
        if (IsBoxVisible(bounds, parameters) && !IsLayerCulled(bounds, static_cast<uint32_t>(layer), parameters))
        {
            animation.visibleThisCamera = true;
            animation.SetVisible(true);
        }
    }
    SetLocked(false);
}

void Scene::CullIntermediates(const CullingParameters& parameters, const IntermediateRenderers& renderers,
                              CullCallback callback, void* userData)
{
    for (IntermediateRenderer* renderer : renderers)
    {
        // The lists allow null entries.
        if (!renderer)
            continue;
        const AABB& bounds = renderer->GetBounds();
        if (IsBoxVisible(bounds, parameters) && IsNodeVisible(renderer->GetNode(), bounds, parameters))
            callback(userData, renderer->GetNode(), bounds);
    }
}

// Became-visible notices can run scripts that add or remove renderers: the
// scene stays locked while they are sent, so removals wait for the end of the
// camera's render and the arrays keep their size.
void Scene::SendBecameVisible()
{
    SetLocked(true);
    const int count = GetNodeCount();
    for (int handle = 0; handle < count; ++handle)
    {
        if (m_Visibility[handle] != kVisibleThisFrame)
            continue;
        m_Visibility[handle] |= kBecameVisibleSent;
        // A disabled node's renderer may already be destroyed.
        const SceneNode& node = m_Nodes[handle];
        if (node.renderer && !node.disabled)
            node.renderer->RendererBecameVisible();
    }
    SetLocked(false);
}

// The same protection for became-invisible notices; their removals are
// applied as soon as the pass is over.
void Scene::NotifyBecameInvisible()
{
    SetLocked(true);
    const int count = GetNodeCount();
    for (int handle = 0; handle < count; ++handle)
    {
        const uint8_t bits = m_Visibility[handle];
        m_Visibility[handle] = (bits & kVisibleThisFrame) ? kVisiblePreviousFrame : 0;
        const SceneNode& node = m_Nodes[handle];
        if (bits == kVisiblePreviousFrame && node.renderer && !node.disabled)
            node.renderer->RendererBecameInvisible();
    }
    SetLocked(false);
    ApplyPendingRemovals();
}

void Scene::ClearVisibility()
{
    std::fill(m_Visibility.begin(), m_Visibility.end(), 0);
}

void Scene::BeginCameraRender()
{
    if (m_NeedsRebuild)
        RebuildOcclusion();
    for (CulledAnimation& animation : m_CulledAnimations)
    {
        if (!animation.visibleThisCamera)
            animation.SetVisible(false);
        animation.visibleThisCamera = false;
    }
}

void Scene::EndCameraRender()
{
    ApplyPendingRemovals();
}

Orvex::Scene* GetScenePtr()
{
    return static_cast<Orvex::Scene*>(GetGlobalManagerPtr(kScene));
}

Orvex::Scene& GetScene()
{
    return *GetScenePtr();
}
