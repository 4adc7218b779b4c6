/*
 * Answers each occlusion kit operation without keeping any state, so that callers fall back to
 * culling by planes. LoadData and CreateQuery return null, and without a query Scene::CullNodes
 * takes its plane-test path.
 */
#pragma once
// The occlusion kit of a build without one: no blob is valid data, so no
// scene ever has a query and the remaining operations are never reached.

#include "Runtime/Camera/OcclusionKit.h"

class NullOcclusionKit : public OcclusionKit
{
public:
    OcclusionData* LoadData(const uint8_t*, size_t) override { return nullptr; }
    void DestroyData(OcclusionData*) override {}
    size_t GetDataSize(const OcclusionData&) const override { return 0; }
    const uint8_t* GetDataBytes(const OcclusionData&) const override { return nullptr; }
    int GetStaticObjectCount(const OcclusionData&) const override { return 0; }
    int GetGateCount(const OcclusionData&) const override { return 0; }
    uint32_t GetObjectUserIndex(const OcclusionData&, int) const override { return 0; }
    uint32_t GetGateUserIndex(const OcclusionData&, int) const override { return 0; }
    size_t GetGateStateSize(const OcclusionData&) const override { return 0; }
    OcclusionQuery* CreateQuery(const OcclusionData&) override { return nullptr; }
    void DestroyQuery(OcclusionQuery*) override {}
    void AttachGateStates(OcclusionQuery&, const uint8_t*) override {}
    void InitBuffer(void*) override {}
    void AttachBuffer(OcclusionQuery&, void*) override {}
    // The caller reads count back, so it is set to zero rather than left at an earlier value.
    void Query(OcclusionQuery&, int, OcclusionIndexList& list, const OcclusionCamera&) override { list.count = 0; }
    bool AreResultsFrustumCulled(const OcclusionQuery&) const override { return false; }
    // True means the box may be visible; false would hide it with no occlusion result to justify
    // that.
    bool TestBox(const void*, const Vector3f&, const Vector3f&) const override { return true; }
};
