#pragma once
// The per-level registry of everything that can be seen (class 29, manager
// slot 18). Every enabled, visible renderer owns one node, addressed by its
// handle: the index into three parallel arrays (nodes, world bounds,
// visibility bits). Each camera's culler asks the scene to cull: planes,
// layers, per-layer distances and LOD masks; the survivors go to a callback.
// The visibility bits carry over frames so renderers learn when they become
// visible or invisible. While the scene is locked (callbacks that may run
// scripts are being made) removals wait and additions are refused.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Animation/AnimationCulling.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/OcclusionKit.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/AABB.h"

using SceneHandle = int;
constexpr SceneHandle kInvalidSceneHandle = -1;

class Renderer;

// Bits of a node's visibility byte.
enum SceneVisibility : uint8_t
{
    kVisibleThisFrame = 1,
    kVisiblePreviousFrame = 2,
    kBecameVisibleSent = 4,
};

namespace Orvex
{
class Scene : public LevelGameManager
{
    ORVEX_DECLARE_OBJECT(Scene, LevelGameManager, 29)
public:
    // Keeps the node when it answers true.
    using CullCallback = bool (*)(void* userData, const SceneNode& node, const AABB& bounds);

    Scene(MemoryLabel label, ObjectCreationMode mode);
    ~Scene() override;
    void OnAfterLoad(int mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // -1 while locked. Reads the renderer's world bounds and layer.
    SceneHandle AddRenderer(BaseRenderer& renderer);
    // The node's renderer, or null with "Invalid SceneHandle" for a handle out of range.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    void SetRendererAABB(SceneHandle handle, const AABB& bounds);
    // Queues the node for a bounds refresh before the next cull, once.
    void SetDirtyAABB(SceneHandle handle);
    SceneNode& GetRendererNode(SceneHandle handle) { return m_Nodes[handle]; }
    const AABB& GetRendererAABB(SceneHandle handle) const { return m_Bounds[handle]; }
    uint8_t GetVisibility(SceneHandle handle) const { return m_Visibility[handle]; }
    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }

    void SetLocked(bool locked) { m_LockCount += locked ? 1 : -1; }
    bool IsLocked() const { return m_LockCount != 0; }

    // The culler's query for one camera: calls back for every visible node of
    // the registry, of the scene's intermediate renderers and of extra.
    void CullScene(CullingParameters& parameters, CullCallback callback, void* userData,
                   const IntermediateRenderers* extra = nullptr);
    // Around each camera's render.
    void BeginCameraRender();
    void EndCameraRender();
    // Early in the frame: OnBecameInvisible for what no camera saw in the
    // last frame, then the frame's bits move to the previous-frame bit.
    void NotifyBecameInvisible();
    void ClearVisibility();

    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    void ClearIntermediateRenderers() { Clear(m_IntermediateRenderers, 0); }

    void RegisterAnimation(CulledAnimation& animation);
    // Whether the renderer was removed while the scene was locked and its
    // node waits for the lock to go (it may be destroyed by now).
    bool HasPendingRemovals() const { return !m_PendingRemovals.empty(); }
    bool IsPendingRemoval(const BaseRenderer* renderer) const;

    // N of the loaded occlusion data; 0 without data.
    int GetStaticObjectCount() const;
    bool HasOcclusionQuery() const { return m_OcclusionQuery != nullptr; }
    // The gate bits attached to the query; null without portals.
    const uint8_t* GetGateStates() const { return m_GateStates.empty() ? nullptr : m_GateStates.data(); }

private:
    void RefreshDirtyBounds();
    void CullNodes(CullingParameters& parameters, CullCallback callback, void* userData);
    void CullAnimations(const CullingParameters& parameters);
    void CullIntermediates(const CullingParameters& parameters, const IntermediateRenderers& renderers,
                           CullCallback callback, void* userData);
    void SendBecameVisible();
    // The removals that waited for the lock to go, highest handle first.
    void ApplyPendingRemovals();
    void RemoveUnlocked(SceneHandle handle);
    // Drops the nodes above handle at the end of the arrays that wait for removal.
    void DropPendingTail(SceneHandle handle);

    // Occlusion data (OrvexSceneOcclusion.cpp).
    void LoadOcclusionData(const std::vector<uint8_t>& bytes);
    void DiscardOcclusionData();
    void DestroyOcclusionQuery();
    bool IsStaticSlot(SceneHandle handle) const;
    void ClearStaticSlot(SceneHandle handle);
    void RebuildOcclusion();
    void ArrangeStaticSet();
    void SwapNodes(SceneHandle a, SceneHandle b);
    void AttachGateStates();
    void CullNodesWithOcclusion(CullingParameters& parameters, CullCallback callback, void* userData);

    IntermediateRenderers m_IntermediateRenderers;
    dynamic_array<int> m_PendingRemovals;
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<int> m_DirtyBounds;
    LinkedList<CulledAnimation> m_CulledAnimations;
    std::vector<PPtr<Renderer>> m_PVSObjectsArray;
    std::vector<PPtr<OcclusionPortal>> m_PVSPortalsArray;
    // Owned by the kit that loaded them, which must outlive the scene's use.
    OcclusionKit* m_OcclusionKit = nullptr;
    OcclusionData* m_OcclusionData = nullptr;
    OcclusionQuery* m_OcclusionQuery = nullptr;
    std::vector<uint8_t> m_GateStates;
    // One cull's scratch: the kit's visible list and its occlusion buffer.
    dynamic_array<int> m_VisibleStatic;
    void* m_OcclusionBuffer = nullptr;
    int m_QueryMode = 1;
    int m_LockCount = 0;
    bool m_NeedsRebuild = false;
};
} // namespace Orvex

// The loaded level's scene (manager slot 18); null while none is loaded.
Orvex::Scene* GetScenePtr();
Orvex::Scene& GetScene();

// The box test of a cull: false when the box lies wholly outside one plane.
bool IsBoxVisible(const AABB& bounds, const CullingParameters& parameters);
// The node test: layer in the mask, a renderer, not disabled, in a shown LOD
// level and not culled by its layer's distance.
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters);
