/*
 * Answers questions about a navigation mesh by checking the caller's pointers, numbers and
 * capacity, then handing the work to a Detour query whose status goes back to the caller.
 * InitQuery has to succeed first; until then each question is refused as a bad argument. A sliced
 * path search keeps its state inside the one kit query, so it runs as BeginPathSearch,
 * ContinuePathSearch as often as needed, then one of the two End calls. Ground heights take a
 * detour through PolyHeightAt, which picks between off-mesh links, the installed height query and
 * the kit's detail mesh.
 */
#include "Runtime/NavMesh/MeshQuery.h"

#include <DetourCommon.h>

#include <cmath>

#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMeshAllocator.h"
#include "Runtime/NavMesh/TiledNavMesh.h"

namespace
{
constexpr dtResult kBadArgument = DT_FAILURE | DT_INVALID_PARAM;

bool IsFinitePoints(const float* a, const float* b)
{
    return IsFinitePoint(a) && IsFinitePoint(b);
}

// The kit leaves the flag bits past its 16 untouched: those layers carry no flag.
unsigned short KitFlags(unsigned int mask)
{
    // A mask of 0x00010004 becomes 0x0004: the bit of layer 16 is dropped, the bit of layer 2
    // stays.
    return static_cast<unsigned short>(mask & 0xFFFFu);
}

// Passes through NearestPolygonClear's push-out.
constexpr int kClearPushPasses = 3;
// A push whose ray crosses more polygons than this fails the whole query, because the polygon
// under its end would be unknown.
constexpr int kClearRayCapacity = 32;
} // namespace

// Filter ---------------------------------------------------------------------------------

dtAreaFilter::dtAreaFilter()
{
    for (int area = 0; area < kNavMeshLayerCount; ++area)
        m_Kit.setAreaCost(area, 1.0f);
    // The mask members already hold their defaults here, so the kit starts with include 0xFFFF and
    // exclude 0.
    m_Kit.setIncludeFlags(KitFlags(m_IncludeMask));
    m_Kit.setExcludeFlags(KitFlags(m_ExcludeMask));
}

void dtAreaFilter::SetAreaCost(int area, float cost)
{
    // Negative areas are ignored too, so an index from outside cannot write past the kit's cost
    // table.
    if (area >= 0 && area < kNavMeshLayerCount)
        m_Kit.setAreaCost(area, cost);
}

float dtAreaFilter::GetAreaCost(int area) const
{
    // An area out of range reads as 0, which differs from the default cost of 1.
    return area >= 0 && area < kNavMeshLayerCount ? m_Kit.getAreaCost(area) : 0.0f;
}

void dtAreaFilter::SetIncludeMask(unsigned int mask)
{
    // The full 32 bits are kept beside the kit's 16, so GetIncludeMask returns exactly what was
    // set.
    m_IncludeMask = mask;
    m_Kit.setIncludeFlags(KitFlags(mask));
}

void dtAreaFilter::SetExcludeMask(unsigned int mask)
{
    m_ExcludeMask = mask;
    m_Kit.setExcludeFlags(KitFlags(mask));
}

// Query ------------------------------------------------------------------------------------

dtMeshQuery::dtMeshQuery()
{
    InstallNavMeshAllocator();
}

dtMeshQuery::~dtMeshQuery()
{
    // A query that was never initialised still has a null kit pointer, which the kit's free
    // function accepts.
    dtFreeNavMeshQuery(m_Kit);
}

dtResult dtMeshQuery::InitQuery(const dtTiledNavMesh* mesh, int nodeCount)
{
    if (!mesh || !mesh->GetKitMesh() || nodeCount < 1 || nodeCount > kMaxNodes)
        return kBadArgument;
    // The kit query is allocated once; a later InitQuery reuses it for the new mesh and node
    // count.
    if (!m_Kit && !(m_Kit = dtAllocNavMeshQuery()))
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    // Cleared before the kit starts over: if init fails, IsReady stays false and no question
    // reaches a half-built query with the old mesh.
    m_Mesh = nullptr;
    const dtResult result = m_Kit->init(mesh->GetKitMesh(), nodeCount);
    if (dtStatusSucceed(result))
        m_Mesh = mesh;
    return result;
}

dtResult dtMeshQuery::PolygonsInBox(const float* center, const float* extents, const dtAreaFilter& filter,
                                    dtPolyId* polys, int* count, int capacity) const
{
    if (!IsReady() || !IsFinitePoints(center, extents) || !polys || !count || capacity < 1)
        return kBadArgument;
    return m_Kit->queryPolygons(center, extents, &filter.GetKitFilter(), polys, count, capacity);
}

dtResult dtMeshQuery::NearestPolygon(const float* center, const float* extents, const dtAreaFilter& filter,
                                     dtPolyId* ref, float* point) const
{
    if (!IsReady() || !IsFinitePoints(center, extents) || !ref || !point)
        return kBadArgument;
    return m_Kit->findNearestPoly(center, extents, &filter.GetKitFilter(), ref, point);
}

// Finds the nearest polygon, then repeats measure, push and ray check until the point is clear.
// With a radius of 0.5, walls are looked for within 1.0; a point 0.2 from a straight wall is
// pushed 0.55 along the normal and ends 0.75 away. Callers must look at ref as well as the status,
// since an empty box is a success with ref 0.
dtResult dtMeshQuery::NearestPolygonClear(const float* center, const float* extents, const dtAreaFilter& filter,
                                          dtPolyId* ref, float* point) const
{
    const dtResult found = NearestPolygon(center, extents, filter, ref, point);
    if (dtStatusFailed(found) || *ref == 0)
    {
        // The caller gets the asked centre back as the point. It is tested again because the
        // failure may have come from these very arguments.
        if (IsFinitePoint(center) && point)
            dtVcopy(point, center);
        return found;
    }
    const float radius = filter.GetRadius();
    // Written as a negated comparison so that a NaN radius also leaves the nearest point as it is.
    if (!(radius > 0.0f))
        return DT_SUCCESS;

    dtPolyId visited[kClearRayCapacity];
    // One push may not be enough: in a corner, moving off one wall can leave the point too close
    // to the other.
    for (int pass = 0; pass < kClearPushPasses; ++pass)
    {
        float distance = 0.0f;
        float hitPosition[3] = {};
        float hitNormal[3] = {};
        // When no wall lies within the search radius the kit reports that radius as the distance,
        // here twice the clearance, so the loop ends below.
        const dtResult wall = DistanceToWall(*ref, point, 2.0f * radius, filter, &distance, hitPosition, hitNormal);
        if (dtStatusFailed(wall))
            return wall;
        if (distance >= radius)
            break;
        // Away from the wall; a point on the wall has no normal, so it moves
        // away from where the caller asked instead.
        float direction[3] = {hitNormal[0], hitNormal[1], hitNormal[2]};
        if (dtVlenSqr(direction) < 0.001f)
        {
            dtVsub(direction, hitPosition, center);
            // The push is kept horizontal, so its whole length counts on the ground plane.
            direction[1] = 0.0f;
            dtVnormalize(direction);
        }
        float target[3];
        // The extra tenth carries the point past the radius, so rounding does not make the next
        // pass measure it as too close again.
        dtVmad(target, point, direction, radius * 1.1f);
        float t = 0.0f;
        int visitedCount = 0;
        // The ray proves that the way to the target stays on the mesh and lists the polygons
        // crossed, the last of which lies under the target.
        const dtResult ray = m_Kit->raycast(*ref, point, target, &filter.GetKitFilter(), &t, hitNormal, visited,
                                            &visitedCount, kClearRayCapacity);
        // A t below 1 is a wall before the target. A truncated list is refused as well, because
        // its last entry would not be the target's polygon. On failure ref and point keep the
        // values of the pass before.
        if (dtStatusFailed(ray) || dtStatusDetail(ray, DT_BUFFER_TOO_SMALL) || t < 1.0f || visitedCount == 0)
            return DT_FAILURE;
        // Point and polygon move together, since the next wall search must start from the polygon
        // that holds the point.
        dtVcopy(point, target);
        *ref = visited[visitedCount - 1];
    }
    return DT_SUCCESS;
}

dtResult dtMeshQuery::ClosestPointOnPolygon(dtPolyId ref, const float* position, float* point) const
{
    if (!IsReady() || !IsFinitePoint(position) || !point)
        return kBadArgument;
    const dtResult result = m_Kit->closestPointOnPoly(ref, position, point, nullptr);
    // Just the Y is replaced; X and Z stay as the kit found them. If the height query fails, the
    // kit's own height remains. Without one there is nothing to ask, because the kit's point
    // already carries its detail height.
    if (dtStatusSucceed(result) && m_HeightQuery)
    {
        float height = point[1];
        if (dtStatusSucceed(PolyHeightAt(ref, point, &height)))
            point[1] = height;
    }
    return result;
}

dtResult dtMeshQuery::ClosestPointOnPolygonEdge(dtPolyId ref, const float* position, float* point) const
{
    if (!IsReady() || !IsFinitePoint(position) || !point)
        return kBadArgument;
    // The installed height query is not consulted here, so the Y is the kit's own.
    return m_Kit->closestPointOnPolyBoundary(ref, position, point);
}

dtResult dtMeshQuery::PolyHeightAt(dtPolyId ref, const float* position, float* height) const
{
    if (!IsReady() || !IsFinitePoint(position) || !height)
        return kBadArgument;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // The reference is resolved before the polygon's type is read, so one that no longer names a
    // polygon is refused here.
    if (dtStatusFailed(m_Mesh->ResolvePolyId(ref, &tile, &poly)))
        return kBadArgument;
    // Links are handled before either height source, because they have no ground surface to
    // sample.
    if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        *height = OffMeshLinkHeight(*tile, *poly, position);
        return DT_SUCCESS;
    }
    if (m_HeightQuery)
        return m_HeightQuery->HeightAt(ref, position, height);
    return m_Kit->getPolyHeight(ref, position, height);
}

// Path search ------------------------------------------------------------------------

dtResult dtMeshQuery::BeginPathSearch(dtPolyId startRef, dtPolyId endRef, const float* startPosition,
                                      const float* endPosition, const dtAreaFilter& filter)
{
    if (!IsReady() || !IsFinitePoints(startPosition, endPosition))
        return kBadArgument;
    return m_Kit->initSlicedFindPath(startRef, endRef, startPosition, endPosition, &filter.GetKitFilter());
}

dtResult dtMeshQuery::ContinuePathSearch(int maxIterations, int* iterationsDone)
{
    if (!IsReady())
        return kBadArgument;
    int done = 0;
    // A negative count is passed as 0. The status carries the in-progress bit while more slices
    // are needed.
    const dtResult result = m_Kit->updateSlicedFindPath(maxIterations > 0 ? maxIterations : 0, &done);
    if (iterationsDone)
        *iterationsDone = done;
    return result;
}

dtResult dtMeshQuery::EndPathSearch(dtPolyId* path, int* count, int capacity)
{
    if (!IsReady() || !path || !count || capacity < 1)
        return kBadArgument;
    // Finishing resets the kit's search state, so only one of the two End calls can follow a
    // search.
    return m_Kit->finalizeSlicedFindPath(path, count, capacity);
}

dtResult dtMeshQuery::EndPathSearchAlong(const dtPolyId* existing, int existingCount, dtPolyId* path, int* count,
                                         int capacity)
{
    if (!IsReady() || !existing || existingCount < 1 || !path || !count || capacity < 1)
        return kBadArgument;
    return m_Kit->finalizeSlicedFindPathPartial(existing, existingCount, path, count, capacity);
}

dtResult dtMeshQuery::StraightenPath(const float* start, const float* end, const dtPolyId* path, int pathCount,
                                     float* points, unsigned char* flags, dtPolyId* refs, int* count,
                                     int capacity) const
{
    // The flags and refs arrays are optional and go unchecked; points needs three floats for each
    // unit of capacity.
    if (!IsReady() || !IsFinitePoints(start, end) || !path || pathCount < 1 || !points || !count || capacity < 1)
        return kBadArgument;
    return m_Kit->findStraightPath(start, end, path, pathCount, points, flags, refs, count, capacity);
}

// Walking and rays ------------------------------------------------------------------------

dtResult dtMeshQuery::SlideAlongSurface(dtPolyId startRef, const float* start, const float* end,
                                        const dtAreaFilter& filter, float* result, dtPolyId* visited,
                                        int* visitedCount, int capacity) const
{
    if (!IsReady() || !IsFinitePoints(start, end) || !result || !visited || !visitedCount || capacity < 1)
        return kBadArgument;
    // The kit does not project the result onto the surface; PolyHeightAt gives the ground height
    // for it.
    return m_Kit->moveAlongSurface(startRef, start, end, &filter.GetKitFilter(), result, visited, visitedCount,
                                   capacity);
}

dtResult dtMeshQuery::CastRay(dtPolyId startRef, const float* start, const float* end, const dtAreaFilter& filter,
                              float* t, float* hitPosition, float* hitNormal, dtPolyId* visited, int* visitedCount,
                              int capacity) const
{
    if (!IsReady() || !IsFinitePoints(start, end) || !t || !hitNormal || !visited || !visitedCount ||
        capacity < 1)
        return kBadArgument;
    const dtResult result = m_Kit->raycast(startRef, start, end, &filter.GetKitFilter(), t, hitNormal, visited,
                                           visitedCount, capacity);
    // A ray that meets no wall has a t far above 1, and the hit position is then left unwritten.
    // With t = 0.25 on a segment from x = 0 to x = 8, the hit lies at x = 2.
    if (hitPosition && dtStatusSucceed(result) && *t <= 1.0f)
        dtVlerp(hitPosition, start, end, *t);
    return result;
}

dtResult dtMeshQuery::CastCostRay(dtPolyId startRef, const float* start, const float* end,
                                  const dtAreaFilter& filter, float* t, float* cost, float* hitNormal) const
{
    if (!IsReady() || !IsFinitePoints(start, end) || !t || !cost || !hitNormal)
        return kBadArgument;
    // Zeroed first, because the outputs are copied from it whatever the status says. The path
    // array stays null, matching its capacity of 0.
    dtRaycastHit hit{};
    const dtResult result =
        m_Kit->raycast(startRef, start, end, &filter.GetKitFilter(), DT_RAYCAST_USE_COSTS, &hit, 0);
    *t = hit.t;
    *cost = hit.pathCost;
    dtVcopy(hitNormal, hit.hitNormal);
    // No polygons are asked for, so the kit's "truncated" says nothing.
    return result & ~DT_BUFFER_TOO_SMALL;
}

// Surroundings ------------------------------------------------------------------------------

dtResult dtMeshQuery::CollectNeighbourhood(dtPolyId startRef, const float* center, float radius,
                                           const dtAreaFilter& filter, dtPolyId* refs, dtPolyId* parents,
                                           int* count, int capacity) const
{
    // NaN, infinite and negative radii are refused. The parents array is optional and is not
    // checked.
    if (!IsReady() || !IsFinitePoint(center) || !std::isfinite(radius) || radius < 0.0f || !refs || !count ||
        capacity < 1)
        return kBadArgument;
    return m_Kit->findLocalNeighbourhood(startRef, center, radius, &filter.GetKitFilter(), refs, parents, count,
                                         capacity);
}

dtResult dtMeshQuery::WallSegmentsOf(dtPolyId ref, const dtAreaFilter& filter, float* segments, dtPolyId* refs,
                                     int* count, int capacity) const
{
    // The segments array must hold six floats for each unit of capacity.
    if (!IsReady() || !segments || !count || capacity < 1)
        return kBadArgument;
    return m_Kit->getPolyWallSegments(ref, &filter.GetKitFilter(), segments, refs, count, capacity);
}

dtResult dtMeshQuery::DistanceToWall(dtPolyId startRef, const float* center, float maxRadius,
                                     const dtAreaFilter& filter, float* distance, float* hitPosition,
                                     float* hitNormal) const
{
    if (!IsReady() || !IsFinitePoint(center) || !std::isfinite(maxRadius) || maxRadius < 0.0f || !distance ||
        !hitPosition || !hitNormal)
        return kBadArgument;
    // The kit runs this on the same node pool and open list as the sliced path search. Calling it,
    // or NearestPolygonClear, between BeginPathSearch and the End call destroys the running
    // search.
    return m_Kit->findDistanceToWall(startRef, center, maxRadius, &filter.GetKitFilter(), distance, hitPosition,
                                     hitNormal);
}
