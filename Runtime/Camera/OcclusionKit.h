#pragma once
// The occlusion-culling kit that understands a level's baked visibility data.
// The scene keeps the data's bytes with the level, hands them to the kit
// after load, and asks it per camera which static objects are visible and
// whether a box may be; everything inside the data, the query and the
// occlusion buffer is the kit's own. Without an installed kit the null twin
// refuses every blob and the scene culls by planes alone.
//
// Main thread only.

#include <cstddef>
#include <cstdint>

#include "Runtime/Services/ServiceRegistry.h"
#include "math/Geometry.h"
#include "math/Matrix4x4.h"
#include "math/Vector3.h"

// Opaque to the scene: what the kit made of the bytes, and one query over it.
class OcclusionData
{
public:
    virtual ~OcclusionData() = default;
};

class OcclusionQuery
{
public:
    virtual ~OcclusionQuery() = default;
};

// What a query needs of the camera.
struct OcclusionCamera
{
    Matrix4x4f worldToClip;
    Vector3f position;
    // The clip planes after the six frustum planes.
    const Plane* extraPlanes = nullptr;
    int extraPlaneCount = 0;
};

// Where a query writes the visible static objects; count is read back.
struct OcclusionIndexList
{
    int* indices = nullptr;
    int capacity = 0;
    int count = 0;
};

class OcclusionKit
{
public:
    static constexpr size_t kQuerySize = 118784;
    // The occlusion buffer a query fills with one camera's result.
    static constexpr size_t kBufferSize = 34816;

    virtual ~OcclusionKit() = default;

    // Null when the bytes are no valid data; the data owns a copy of them.
    virtual OcclusionData* LoadData(const uint8_t* bytes, size_t count) = 0;
    virtual void DestroyData(OcclusionData* data) = 0;
    // The bytes the data would be stored as.
    virtual size_t GetDataSize(const OcclusionData& data) const = 0;
    virtual const uint8_t* GetDataBytes(const OcclusionData& data) const = 0;

    // N: static objects 0 .. N - 1.
    virtual int GetStaticObjectCount(const OcclusionData& data) const = 0;
    // G: gates (portals) 0 .. G - 1.
    virtual int GetGateCount(const OcclusionData& data) const = 0;
    // Index into the scene's static renderer list of static object i < N.
    virtual uint32_t GetObjectUserIndex(const OcclusionData& data, int object) const = 0;
    // The static renderer list's size plus the portal list index of gate k < G.
    virtual uint32_t GetGateUserIndex(const OcclusionData& data, int gate) const = 0;
    // ((G + 31) / 32) * 4: one bit per gate.
    virtual size_t GetGateStateSize(const OcclusionData& data) const = 0;

    virtual OcclusionQuery* CreateQuery(const OcclusionData& data) = 0;
    virtual void DestroyQuery(OcclusionQuery* query) = 0;
    // The kit reads bit k (byte k / 8, bit k % 8) as the open state of gate k;
    // the bits stay the scene's and live as long as the query.
    virtual void AttachGateStates(OcclusionQuery& query, const uint8_t* states) = 0;

    // A buffer of kBufferSize bytes, 16-byte aligned; null detaches.
    virtual void InitBuffer(void* buffer) = 0;
    virtual void AttachBuffer(OcclusionQuery& query, void* buffer) = 0;
    // Writes the visible static objects into the list (at most its capacity)
    // and fills the attached buffer with the camera's occlusion result.
    virtual void Query(OcclusionQuery& query, int mode, OcclusionIndexList& list, const OcclusionCamera& camera) = 0;
    // True when the listed objects need no further plane test.
    virtual bool AreResultsFrustumCulled(const OcclusionQuery& query) const = 0;
    // True when the box may be visible; true when the buffer holds no result.
    virtual bool TestBox(const void* buffer, const Vector3f& minimum, const Vector3f& maximum) const = 0;
};
ORVEX_DECLARE_SERVICE(OcclusionKit)

// The portal component lives outside this system. Its class registers under
// this class ID and derives from this interface as well as from Component;
// the scene tells it its gate and reads its open flag.
class OcclusionPortal
{
public:
    static constexpr int kClassID = 41;
    static const char* GetClassStringStatic() { return "OcclusionPortal"; }

    virtual ~OcclusionPortal() = default;
    virtual void SetGateIndex(int gate) = 0;
    virtual bool GetOpen() const = 0;
};
