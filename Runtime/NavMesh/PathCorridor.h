#pragma once
// A walker's polygon path from its position to its target, kept valid while
// it moves (the kit's corridor), with the engine's state beside it: whether
// the path is valid, whether the search that made it fell short of the
// target, and the revision of the mesh it was planned on.
//
// The corridor's operations do nothing until Init has given it room.

#include <DetourLocalBoundary.h>
#include <DetourPathCorridor.h>

#include "Runtime/NavMesh/NavMeshTypes.h"

class dtMeshQuery;
class dtAreaFilter;

class dtCorridor
{
public:
    enum StateFlags : unsigned int
    {
        kValid = 1,
        kPartial = 2,
    };

    // Room for capacity polygons (at least 1); false when it cannot be had
    // or the corridor already has room.
    bool Init(int capacity);
    int GetCapacity() const { return m_Capacity; }

    // The path becomes [ref] at the position, which is also the target; valid,
    // stamped with the mesh's revision.
    void ResetCorridor(dtPolyId ref, const float* position, const dtMeshQuery& query);
    // A path from a finished search (1 to capacity polygons); false leaves the corridor as it was.
    bool SetCorridor(const float* target, const dtPolyId* path, int count, bool partial);
    // The position jumps to the target, on the last polygon alone.
    void CollapseToTarget();

    // Up to capacity corner points towards the target (flags 1 start, 2 end,
    // 4 off-mesh link); the list ends after the first off-mesh corner.
    int FindCorners(float* points, unsigned char* flags, dtPolyId* refs, int capacity, dtMeshQuery& query,
                    const dtAreaFilter& filter);
    void OptimizeVisibility(const float* next, float range, dtMeshQuery& query, const dtAreaFilter& filter);
    bool OptimizeTopology(dtMeshQuery& query, const dtAreaFilter& filter);
    // Advances past the off-mesh link on the path: the polygons before it are
    // dropped, refs gets (polygon before, link), and start and end the link's
    // end points; the position becomes the end. False when the link is not
    // on the path or has no end points.
    bool MoveOverLink(dtPolyId link, dtPolyId* refs, float* start, float* end, dtMeshQuery& query);
    bool MovePosition(const float* position, dtMeshQuery& query, const dtAreaFilter& filter);
    bool MoveTarget(const float* target, dtMeshQuery& query, const dtAreaFilter& filter);

    void SetValid(bool valid) { SetFlag(kValid, valid); }
    void SetPartial(bool partial) { SetFlag(kPartial, partial); }
    bool IsValid() const { return m_StateFlags & kValid; }
    bool IsPartial() const { return m_StateFlags & kPartial; }
    unsigned int GetStateFlags() const { return m_StateFlags; }
    // 0 until the first reset.
    int GetRevision() const { return m_Revision; }

    const float* GetPosition() const { return m_Kit.getPos(); }
    const float* GetTarget() const { return m_Kit.getTarget(); }
    const dtPolyId* GetPath() const { return m_Kit.getPath(); }
    int GetPathCount() const { return m_Kit.getPathCount(); }
    dtPolyId GetFirstPoly() const { return m_Kit.getFirstPoly(); }
    dtPolyId GetLastPoly() const { return m_Kit.getLastPoly(); }

private:
    void SetFlag(unsigned int flag, bool on) { m_StateFlags = on ? (m_StateFlags | flag) : (m_StateFlags & ~flag); }
    bool HasPath() const { return m_Capacity > 0 && m_Kit.getPathCount() > 0; }

    dtPathCorridor m_Kit;
    int m_Capacity = 0;
    unsigned int m_StateFlags = kValid;
    int m_Revision = 0;
};

// The nearest wall segments around a walker, nearest first (at most 8),
// refreshed from the polygons within a range of its position.
class dtWallBoundary
{
public:
    void ResetBoundary() { m_Kit.reset(); }
    // ref 0 resets the boundary.
    void UpdateBoundary(dtPolyId ref, const float* position, float range, dtMeshQuery& query,
                        const dtAreaFilter& filter);

    // All 3.4028235e38 until the first update.
    const float* GetCenter() const { return m_Kit.getCenter(); }
    int GetSegmentCount() const { return m_Kit.getSegmentCount(); }
    // Start and end point, 6 floats.
    const float* GetSegment(int index) const { return m_Kit.getSegment(index); }

private:
    dtLocalBoundary m_Kit;
};
