#pragma once
// The one table of registered LOD groups in world space. For every cull the
// scene asks it for a byte per group: the levels this camera shows; the
// culler asks it for each visible renderer's cross-fade. Index 0 is reserved
// (its mask stays 0: groups registered while disabled sit there); enabled
// groups occupy 1 and up, densely, so removing one moves the last into its
// place.
//
// Main thread only.

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"
#include "math/Vector3.h"

class LODGroup;
struct CullingParameters;

constexpr int kMaximumLODLevels = 8;

struct LODGroupEntry
{
    Vector3f worldReferencePoint;
    float maximumDistanceSquared = 0.0f;
    float distanceThresholds[kMaximumLODLevels] = {};
    int levelCount = 0;
    float transitionWidth = 0.0f;
    LODGroup* group = nullptr;
};

class LODGroupManager
{
public:
    LODGroupManager();

    // One mask per group index for this camera; the fades with them.
    const uint8_t* CalculateLODMasks(const CullingParameters& parameters);
    // The cross-fade of a renderer of the group whose levels are levelMask;
    // 0.999 means no fade.
    float GetLODFade(uint32_t groupIndex, uint32_t levelMask) const;

    void AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void RemoveLODGroup(LODGroup& group);
    void UpdateEntry(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void UpdateReferencePoint(int index, const Vector3f& worldReferencePoint);

    void SetLODBias(float bias) { m_LODBias = bias; }
    float GetLODBias() const { return m_LODBias; }
    void SetMaximumLODLevel(int level) { m_MaximumLODLevel = level; }
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }

    int GetEntryCount() const { return static_cast<int>(m_Entries.size()); }
    const LODGroupEntry& GetEntry(int index) const { return m_Entries[index]; }
    uint8_t GetMask(int index) const { return m_Masks[index]; }
    float GetFade(int index) const { return m_Fades[index]; }

private:
    dynamic_array<uint8_t> m_Masks;
    dynamic_array<float> m_Fades;
    dynamic_array<LODGroupEntry> m_Entries;
    float m_LODBias = 1.0f;
    int m_MaximumLODLevel = 0;
};

// Null before the LOD group class is initialised and after its cleanup.
LODGroupManager* GetLODGroupManagerPtr();
LODGroupManager& GetLODGroupManager();
void CreateLODGroupManager();
void DestroyLODGroupManager();
