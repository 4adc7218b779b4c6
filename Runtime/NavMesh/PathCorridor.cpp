/*
 * Puts argument checks and engine state in front of Detour's path corridor and local boundary.
 * Init gives a corridor room, ResetCorridor puts it on a polygon, and only then do the moving,
 * optimising and corner calls reach the kit, because they need a path of at least one polygon and
 * a query bound to a mesh. Calls that fail these checks return false, 0 or nothing and leave the
 * corridor as it was.
 */
#include "Runtime/NavMesh/PathCorridor.h"

#include <cmath>

#include "Runtime/NavMesh/MeshQuery.h"
#include "Runtime/NavMesh/NavMeshAllocator.h"
#include "Runtime/NavMesh/TiledNavMesh.h"

namespace
{
// The kit's query, or null when the query is not bound to a mesh.
dtNavMeshQuery* KitQuery(dtMeshQuery& query)
{
    // The kit's corridor and boundary calls take a non-const query, hence the cast.
    return query.GetMesh() ? const_cast<dtNavMeshQuery*>(query.GetKitQuery()) : nullptr;
}
} // namespace

bool dtCorridor::Init(int capacity)
{
    if (m_Capacity > 0 || capacity < 1)
        return false;
    InstallNavMeshAllocator();
    // The kit keeps one slot free: a path set on it must be shorter than its room.
    if (!m_Kit.init(capacity + 1))
        return false;
    // Set only once the kit has its buffer, so after a failed Init the corridor still counts as
    // having no room.
    m_Capacity = capacity;
    return true;
}

void dtCorridor::ResetCorridor(dtPolyId ref, const float* position, const dtMeshQuery& query)
{
    if (m_Capacity == 0 || !IsFinitePoint(position))
        return;
    m_Kit.reset(ref, position);
    m_StateFlags = kValid;
    // This is the only place the stamp is taken: SetCorridor and CollapseToTarget keep the one
    // from the last reset.
    m_Revision = query.GetMesh() ? query.GetMesh()->GetRevision() : 0;
}

bool dtCorridor::SetCorridor(const float* target, const dtPolyId* path, int count, bool partial)
{
    if (!IsFinitePoint(target) || !path || count < 1 || count > m_Capacity)
        return false;
    m_Kit.setCorridor(target, path, count);
    // Both flags are replaced, so a full path clears a partial mark left by an earlier search.
    m_StateFlags = partial ? (kValid | kPartial) : kValid;
    return true;
}

void dtCorridor::CollapseToTarget()
{
    if (!HasPath())
        return;
    // GetTarget points into the kit's own storage, which reset overwrites, so the point is copied
    // out first.
    const float target[3] = {GetTarget()[0], GetTarget()[1], GetTarget()[2]};
    m_Kit.reset(GetLastPoly(), target);
}

int dtCorridor::FindCorners(float* points, unsigned char* flags, dtPolyId* refs, int capacity, dtMeshQuery& query,
                            const dtAreaFilter& filter)
{
    dtNavMeshQuery* kit = KitQuery(query);
    if (!HasPath() || !kit || !points || !flags || !refs || capacity < 1)
        return 0;
    return m_Kit.findCorners(points, flags, refs, capacity, kit, &filter.GetKitFilter());
}

void dtCorridor::OptimizeVisibility(const float* next, float range, dtMeshQuery& query, const dtAreaFilter& filter)
{
    dtNavMeshQuery* kit = KitQuery(query);
    if (HasPath() && kit && IsFinitePoint(next) && std::isfinite(range))
        m_Kit.optimizePathVisibility(next, range, kit, &filter.GetKitFilter());
}

bool dtCorridor::OptimizeTopology(dtMeshQuery& query, const dtAreaFilter& filter)
{
    dtNavMeshQuery* kit = KitQuery(query);
    return HasPath() && kit && m_Kit.optimizePathTopology(kit, &filter.GetKitFilter());
}

bool dtCorridor::MoveOverLink(dtPolyId link, dtPolyId* refs, float* start, float* end, dtMeshQuery& query)
{
    dtNavMeshQuery* kit = KitQuery(query);
    return HasPath() && kit && refs && start && end && m_Kit.moveOverOffmeshConnection(link, refs, start, end, kit);
}

bool dtCorridor::MovePosition(const float* position, dtMeshQuery& query, const dtAreaFilter& filter)
{
    dtNavMeshQuery* kit = KitQuery(query);
    return HasPath() && kit && IsFinitePoint(position) && m_Kit.movePosition(position, kit, &filter.GetKitFilter());
}

bool dtCorridor::MoveTarget(const float* target, dtMeshQuery& query, const dtAreaFilter& filter)
{
    dtNavMeshQuery* kit = KitQuery(query);
    return HasPath() && kit && IsFinitePoint(target) &&
           m_Kit.moveTargetPosition(target, kit, &filter.GetKitFilter());
}

void dtWallBoundary::UpdateBoundary(dtPolyId ref, const float* position, float range, dtMeshQuery& query,
                                    const dtAreaFilter& filter)
{
    dtNavMeshQuery* kit = KitQuery(query);
    if (!kit || !IsFinitePoint(position) || !std::isfinite(range) || range < 0.0f)
    {
        // Unusable input empties the boundary instead of keeping it, so walls found around an
        // earlier position do not linger. A range of 0 is accepted.
        m_Kit.reset();
        return;
    }
    m_Kit.update(ref, position, range, kit, &filter.GetKitFilter());
}
