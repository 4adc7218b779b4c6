// The scene's occlusion data: loading the kit's blob, arranging the static
// set so that node i is the kit's static object i, the gate states of the
// portals, and the node cull that takes the kit's visible list.

#include <algorithm>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/Renderer.h"

using Orvex::Scene;

int Scene::GetStaticObjectCount() const
{
    return m_OcclusionData ? m_OcclusionKit->GetStaticObjectCount(*m_OcclusionData) : 0;
}

void Scene::LoadOcclusionData(const std::vector<uint8_t>& bytes)
{
    DiscardOcclusionData();
    m_NeedsRebuild = true;
    if (bytes.empty())
        return;
    OcclusionKit& kit = GetService<OcclusionKit>();
    m_OcclusionData = kit.LoadData(bytes.data(), bytes.size());
    if (m_OcclusionData)
        m_OcclusionKit = &kit;
}

void Scene::DestroyOcclusionQuery()
{
    if (m_OcclusionQuery)
        m_OcclusionKit->DestroyQuery(m_OcclusionQuery);
    m_OcclusionQuery = nullptr;
    m_GateStates.clear();
}

void Scene::DiscardOcclusionData()
{
    DestroyOcclusionQuery();
    if (m_OcclusionData)
        m_OcclusionKit->DestroyData(m_OcclusionData);
    m_OcclusionData = nullptr;
    m_OcclusionKit = nullptr;
    if (m_OcclusionBuffer)
        FreeWithLabel(m_OcclusionBuffer, kMemRenderer);
    m_OcclusionBuffer = nullptr;
}

bool Scene::IsStaticSlot(SceneHandle handle) const
{
    return handle < GetStaticObjectCount();
}

// The slot keeps standing for its static object; the node test rejects it.
void Scene::ClearStaticSlot(SceneHandle handle)
{
    SceneNode& node = m_Nodes[handle];
    node.renderer = nullptr;
    node.dirtyBounds = 0;
    node.disabled = 0;
    m_Visibility[handle] = 0;
}

void Scene::SwapNodes(SceneHandle a, SceneHandle b)
{
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    if (m_Nodes[a].renderer)
        m_Nodes[a].renderer->SetSceneHandle(a);
    if (m_Nodes[b].renderer)
        m_Nodes[b].renderer->SetSceneHandle(b);
}

void Scene::RebuildOcclusion()
{
    // Removals that wait for the lock hold renderers that may be gone: they
    // must not be moved or told new handles, so the rebuild waits for them.
    ApplyPendingRemovals();
    if (!m_PendingRemovals.empty())
        return;
    m_NeedsRebuild = false;
    RefreshDirtyBounds();
    DestroyOcclusionQuery();
    for (SceneNode& node : m_Nodes)
        node.pvsIndex = -1;

    // Placeholders of an earlier arrangement go; with the data hidden the
    // removals fill each gap from the end, so the same index is looked at again.
    OcclusionData* data = m_OcclusionData;
    m_OcclusionData = nullptr;
    for (SceneHandle handle = 0; handle < GetNodeCount();)
    {
        if (m_Nodes[handle].renderer)
            ++handle;
        else
            RemoveUnlocked(handle);
    }
    m_OcclusionData = data;
    if (!m_OcclusionData)
        return;

    ArrangeStaticSet();
    m_OcclusionQuery = m_OcclusionKit->CreateQuery(*m_OcclusionData);
    if (m_OcclusionQuery)
        AttachGateStates();
}

void Scene::ArrangeStaticSet()
{
    const OcclusionData& data = *m_OcclusionData;
    const int staticCount = m_OcclusionKit->GetStaticObjectCount(data);
    const int existing = GetNodeCount();
    for (int object = 0; object < staticCount; ++object)
    {
        const uint32_t user = m_OcclusionKit->GetObjectUserIndex(data, object);
        SceneHandle handle = kInvalidSceneHandle;
        if (user < m_PVSObjectsArray.size())
        {
            const Renderer* renderer = m_PVSObjectsArray[user].Get();
            const int h = renderer ? renderer->GetSceneHandle() : kInvalidSceneHandle;
            // A renderer listed for two objects keeps the first: two objects
            // in one node would leave a static slot without a node.
            if (h >= 0 && h < existing && m_Nodes[h].renderer == renderer && m_Nodes[h].pvsIndex == -1)
                handle = h;
        }
        if (handle == kInvalidSceneHandle)
        {
            handle = GetNodeCount();
            m_Nodes.push_back(SceneNode());
            m_Bounds.push_back(AABB(Vector3f::zero, Vector3f::zero));
            m_Visibility.push_back(0);
        }
        m_Nodes[handle].pvsIndex = object;
    }

    // Every claimed node to the slot of its object; each swap settles one.
    for (SceneHandle i = 0; i < GetNodeCount(); ++i)
    {
        for (int p = m_Nodes[i].pvsIndex; p != -1 && p != i; p = m_Nodes[i].pvsIndex)
            SwapNodes(i, p);
    }
}

// Gate k is the portal at (gate user index - static renderer count) of the
// portal list; that entry is the one checked against the list's size.
void Scene::AttachGateStates()
{
    const OcclusionData& data = *m_OcclusionData;
    const int gateCount = m_OcclusionKit->GetGateCount(data);
    if (gateCount <= 0 || m_PVSPortalsArray.empty())
        return;
    m_GateStates.assign(m_OcclusionKit->GetGateStateSize(data), 0);
    m_OcclusionKit->AttachGateStates(*m_OcclusionQuery, m_GateStates.data());
    const uint32_t objectCount = static_cast<uint32_t>(m_PVSObjectsArray.size());
    const size_t bitCount = m_GateStates.size() * 8;
    for (int gate = 0; gate < gateCount && static_cast<size_t>(gate) < bitCount; ++gate)
    {
        const uint32_t entry = m_OcclusionKit->GetGateUserIndex(data, gate) - objectCount;
        if (entry >= m_PVSPortalsArray.size())
            continue;
        Object* object = PPtr<Object>::FromInstanceID(m_PVSPortalsArray[entry].GetInstanceID()).Get();
        if (!object || !object->IsDerivedFrom(OcclusionPortal::kClassID))
            continue;
        auto* portal = dynamic_cast<OcclusionPortal*>(object);
        if (!portal)
            continue;
        portal->SetGateIndex(gate);
        auto* component = dynamic_cast<Orvex::Component*>(object);
        const bool open = !component || !component->IsActive() || portal->GetOpen();
        if (open)
            m_GateStates[gate / 8] |= static_cast<uint8_t>(1u << (gate % 8));
    }
}

void Scene::CullNodesWithOcclusion(CullingParameters& parameters, CullCallback callback, void* userData)
{
    OcclusionKit& kit = *m_OcclusionKit;
    const int count = GetNodeCount();
    const int staticCount = std::min(GetStaticObjectCount(), count);
    m_VisibleStatic.resize_uninitialized(static_cast<size_t>(std::max(count, 1)));
    OcclusionIndexList list;
    list.indices = m_VisibleStatic.data();
    list.capacity = staticCount;

    OcclusionCamera camera;
    camera.worldToClip = parameters.worldToClipMatrix;
    camera.position = parameters.cullingPosition;
    const int planeCount = std::clamp(parameters.planeCount, 0, kMaxCullingPlanes);
    if (planeCount > kPlaneFrustumCount)
    {
        camera.extraPlanes = parameters.cullingPlanes + kPlaneFrustumCount;
        camera.extraPlaneCount = planeCount - kPlaneFrustumCount;
    }
    if (!m_OcclusionBuffer)
        m_OcclusionBuffer = AllocateWithLabelAligned(OcclusionKit::kBufferSize, 16, kMemRenderer, 0, __FILE__,
                                                     __LINE__);
    kit.InitBuffer(m_OcclusionBuffer);
    kit.AttachBuffer(*m_OcclusionQuery, m_OcclusionBuffer);
    parameters.occlusionBuffer = m_OcclusionBuffer;
    kit.Query(*m_OcclusionQuery, m_QueryMode, list, camera);
    kit.AttachBuffer(*m_OcclusionQuery, nullptr);

    const SceneNode* nodes = m_Nodes.data();
    const AABB* bounds = m_Bounds.data();
    uint8_t* visibility = m_Visibility.data();
    const bool frustumCulled = kit.AreResultsFrustumCulled(*m_OcclusionQuery);
    const int listed = std::clamp(list.count, 0, staticCount);
    for (int i = 0; i < listed; ++i)
    {
        // The kit's answers index the static set only.
        const int handle = list.indices[i];
        if (handle < 0 || handle >= staticCount)
            continue;
        if (!frustumCulled &&
            !IntersectAABBPlanes(bounds[handle], parameters.cullingPlanes, planeCount))
            continue;
        if (IsNodeVisible(nodes[handle], bounds[handle], parameters) && callback(userData, nodes[handle], bounds[handle]))
            visibility[handle] |= kVisibleThisFrame;
    }
    for (int handle = staticCount; handle < count; ++handle)
    {
        if (IsBoxVisible(bounds[handle], parameters) && IsNodeVisible(nodes[handle], bounds[handle], parameters) &&
            callback(userData, nodes[handle], bounds[handle]))
            visibility[handle] |= kVisibleThisFrame;
    }
}
