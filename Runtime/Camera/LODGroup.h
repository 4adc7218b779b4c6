#pragma once
// The level-of-detail component (class 205): up to eight levels of one
// object, each naming the renderers that draw it at that level and the
// screen-relative height above which the level is used. Registered groups
// live in the LOD group manager; their renderers' scene nodes carry the
// group's index and the levels they belong to.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/Vector3.h"

class Renderer;

struct LODRenderer
{
    ORVEX_DECLARE_SERIALIZE(LODRenderer)
    PPtr<Renderer> renderer;
};

struct LOD
{
    ORVEX_DECLARE_SERIALIZE(LOD)
    float screenRelativeHeight = 0.0f;
    std::vector<LODRenderer> renderers;
};

class LODGroup : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(LODGroup, Component, 205)
public:
    LODGroup(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~LODGroup() override;

    // The manager lives from class initialisation to class cleanup; groups
    // follow their transform.
    static void InitializeClass();
    static void CleanupClass();

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    void Reset() override;
    void Deactivate(int mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Joins the manager (index 1 and up when enabled, the reserved 0 when not)
    // and claims the listed renderers.
    void Register();
    void Unregister();
    // The group index and the levels whose lists hold the renderer.
    void GetLODGroupIndexAndMask(const Renderer& renderer, uint32_t& index, uint32_t& mask) const;
    void RemoveCachedRenderer(Renderer& renderer);
    // Writes the index into the scene nodes of the claimed renderers.
    void SetLODGroupIndex(int index);
    int GetLODGroupIndex() const { return m_LODGroupIndex; }

    const std::vector<LOD>& GetLODs() const { return m_LODs; }
    void SetLODs(const std::vector<LOD>& lods) { m_LODs = lods; }
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height) { m_ScreenRelativeTransitionHeight = height; }
    void SetLocalReferencePoint(const Vector3f& point) { m_LocalReferencePoint = point; }
    void SetSize(float size) { m_Size = size; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    const dynamic_array<Renderer*>& GetCachedRenderers() const { return m_CachedRenderers; }

    Vector3f GetWorldReferencePoint() const;
    float GetWorldSize() const;

private:
    void TransformChanged(int changeMask);
    void WriteNode(Renderer& renderer, uint32_t index, uint32_t mask);

    Vector3f m_LocalReferencePoint = Vector3f::zero;
    float m_Size = 1.0f;
    std::vector<LOD> m_LODs;
    int m_LODGroupIndex = -1;
    bool m_Enabled = true;
    float m_ScreenRelativeTransitionHeight = 0.0f;
    dynamic_array<Renderer*> m_CachedRenderers;
};
