#pragma once
// The renderer component (class 25, abstract): the settings every renderer
// serializes, and its membership in the scene registry while it is enabled,
// visible and active. Enabling and showing only queue the renderer; the
// per-frame flush of the pending list (FlushPendingUpdates) brings it into the
// scene, before the cameras render. Transform, layer and material changes
// become scene updates.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class CulledAnimation;
class LODGroup;
class Transform;

class Renderer;
struct RendererListNode : LinkedListElement
{
    Renderer* owner = nullptr;
};

class Renderer : public Orvex::Component, public BaseRenderer
{
    ORVEX_DECLARE_OBJECT(Renderer, Component, 25)
public:
    Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode);
    ~Renderer() override;

    static void InitializeClass();
    static void CleanupClass();

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(int mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // BaseRenderer.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int GetLayer() const override;
    void UpdateTransformInfo() override;
    // The subclass's local bounds; nothing here.
    virtual void UpdateLocalAABB() {}
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    PPtr<Orvex::Material> GetMaterial(int index) const override { return m_Materials[index]; }
    int GetSubsetIndex(int materialIndex) const override;
    // Brings the scene node up to date, adding or removing it.
    virtual void UpdateRenderer();
    void SetSceneHandle(int handle) override { m_SceneHandle = handle; }

    // Membership.
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool GetVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    bool ShouldBeInScene() const;
    void SetPendingUpdate(bool queued);
    bool IsPendingUpdate() const { return m_PendingNode.IsInList(); }
    // Every queued renderer leaves the list and updates its node. Renderers
    // that cannot join the scene now (it is locked) are queued again.
    static void FlushPendingUpdates();
    void RemoveFromScene();
    int GetSceneHandle() const { return m_SceneHandle; }
    bool IsVisibleInScene() const { return m_SceneHandle != -1 && m_IsVisibleInScene; }

    void SetTransformDirty();
    void SetBoundsDirty();

    // Materials. SetMaterial does not check the index: size the array first.
    void SetMaterialCount(int count);
    void SetMaterial(PPtr<Orvex::Material> material, int index);
    const dynamic_array<PPtr<Orvex::Material>>& GetMaterials() const { return m_Materials; }
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void SetSubsetIndices(const dynamic_array<uint32_t>& indices);
    // This renderer's own copy of the material at index, stored there.
    Orvex::Material* GetAndAssignInstantiatedMaterial(int index, bool allowInEditMode);

    Transform& GetRenderTransform();
    Vector3f GetLightProbeInterpolationPosition(const TransformInfo* info = nullptr);
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    // The light probe cell that held this renderer last; -1 for none.
    int GetLightProbeCache() const { return m_LightProbeCache; }
    void SetLightProbeCache(int cell) { m_LightProbeCache = cell; }
    void SetLightmapIndex(int index) { SetLightmapIndexInt(index); }

    // The LOD group and animation that depend on this renderer.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }
    CulledAnimation* GetAnimationCulling() const { return m_AnimationCulling; }
    void SetAnimationCulling(CulledAnimation* animation) { m_AnimationCulling = animation; }

private:
    void UpdateSubsetIndices();
    void RefreshSceneNode();

    int m_SceneHandle = -1;
    RendererListNode m_PendingNode;
    dynamic_array<PPtr<Orvex::Material>> m_Materials;
    // The material entry GetAndAssignInstantiatedMaterial last resolved. While
    // the entry holds the same instance ID and no object has been deleted
    // since, the pointer is still that material: it is neither looked up by
    // its ID nor checked for its class again.
    struct ResolvedMaterial
    {
        int index = -1;
        int instanceID = 0;
        Orvex::Material* material = nullptr;
        uint64_t deletions = 0;
    };
    ResolvedMaterial m_LastResolvedMaterial;
    dynamic_array<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    CulledAnimation* m_AnimationCulling = nullptr;
    LODGroup* m_LODGroup = nullptr;
    bool m_Enabled = true;
    bool m_Visible = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    int m_LightProbeCache = -1;
};
