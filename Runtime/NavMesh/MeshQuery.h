#pragma once
// Spatial questions asked of a navigation mesh: polygons in a box, the
// nearest polygon (pushed clear of walls by the agent's radius), closest
// points and heights, a best-first path search in slices, the straightened
// path, sliding along the surface, ray casts, the local neighbourhood, wall
// segments and the distance to the nearest wall. Each query owns its search
// nodes; the kit runs the searches, this layer checks every argument first
// (the kit's own checks abort) and adds the engine's heights.
//
// Main thread only; a query belongs to one user.

#include <DetourNavMeshQuery.h>

#include "Runtime/NavMesh/NavMeshTypes.h"

class dtTiledNavMesh;
class dtHeightQuery;

// Which polygons a walker may use, and what each layer costs. A polygon
// passes when its flags meet the include mask and miss the exclude mask;
// flags are 1 << layer for layers 0 to 15 (NavMeshLayerFlags).
class dtAreaFilter
{
public:
    // Costs 1, include everything, exclude nothing, radius 0.
    dtAreaFilter();

    // Areas 32 and above are ignored.
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;
    void SetIncludeMask(unsigned int mask);
    void SetExcludeMask(unsigned int mask);
    unsigned int GetIncludeMask() const { return m_IncludeMask; }
    unsigned int GetExcludeMask() const { return m_ExcludeMask; }
    // The radius NearestPolygonClear keeps from walls.
    void SetRadius(float radius) { m_Radius = radius; }
    float GetRadius() const { return m_Radius; }

    const dtQueryFilter& GetKitFilter() const { return m_Kit; }

private:
    dtQueryFilter m_Kit;
    unsigned int m_IncludeMask = 0xFFFFFFFFu;
    unsigned int m_ExcludeMask = 0;
    float m_Radius = 0.0f;
};

class dtMeshQuery
{
public:
    // The node count a search may use at most; the kit's node indices are 16 bits.
    static constexpr int kMaxNodes = 65535;

    dtMeshQuery();
    ~dtMeshQuery();
    dtMeshQuery(const dtMeshQuery&) = delete;
    dtMeshQuery& operator=(const dtMeshQuery&) = delete;

    // Binds the query to a mesh with a pool of nodeCount search nodes (1 to
    // kMaxNodes). The mesh must outlive the query or the next InitQuery.
    dtResult InitQuery(const dtTiledNavMesh* mesh, int nodeCount);
    const dtTiledNavMesh* GetMesh() const { return m_Mesh; }
    const dtNavMeshQuery* GetKitQuery() const { return m_Kit; }

    // Heights on ground polygons come from this query when one is installed
    // (null removes it); the query does not own it.
    void SetHeightQuery(const dtHeightQuery* heightQuery) { m_HeightQuery = heightQuery; }
    const dtHeightQuery* GetHeightQuery() const { return m_HeightQuery; }

    // Points and polygons -------------------------------------------------------------
    dtResult PolygonsInBox(const float* center, const float* extents, const dtAreaFilter& filter,
                           dtPolyId* polys, int* count, int capacity) const;
    // ref 0 when nothing lies in the box.
    dtResult NearestPolygon(const float* center, const float* extents, const dtAreaFilter& filter,
                            dtPolyId* ref, float* point) const;
    // NearestPolygon, then the point is pushed until it lies the filter's
    // radius from every wall (at most three pushes). A push whose ray hits a
    // wall fails the whole query.
    dtResult NearestPolygonClear(const float* center, const float* extents, const dtAreaFilter& filter,
                                 dtPolyId* ref, float* point) const;
    dtResult ClosestPointOnPolygon(dtPolyId ref, const float* position, float* point) const;
    // The nearest point on the polygon's outline, or the position itself inside it.
    dtResult ClosestPointOnPolygonEdge(dtPolyId ref, const float* position, float* point) const;
    // The ground height at the position on the polygon: the installed height
    // query for ground polygons, else the kit's detail mesh.
    dtResult PolyHeightAt(dtPolyId ref, const float* position, float* height) const;

    // Path search in slices -------------------------------------------------------------
    // The filter must stay alive until the search ends.
    dtResult BeginPathSearch(dtPolyId startRef, dtPolyId endRef, const float* startPosition,
                             const float* endPosition, const dtAreaFilter& filter);
    dtResult ContinuePathSearch(int maxIterations, int* iterationsDone);
    // The polygons from the start to the end (or the nearest reached, with
    // the partial bit); capacity at least 1.
    dtResult EndPathSearch(dtPolyId* path, int* count, int capacity);
    // As EndPathSearch, towards the furthest polygon of the existing path that the search reached.
    dtResult EndPathSearchAlong(const dtPolyId* existing, int existingCount, dtPolyId* path, int* count,
                                int capacity);

    // Corner points through a polygon path; flags 1 start, 2 end, 4 off-mesh link.
    dtResult StraightenPath(const float* start, const float* end, const dtPolyId* path, int pathCount,
                            float* points, unsigned char* flags, dtPolyId* refs, int* count, int capacity) const;

    // Walking and rays ------------------------------------------------------------------
    dtResult SlideAlongSurface(dtPolyId startRef, const float* start, const float* end, const dtAreaFilter& filter,
                               float* result, dtPolyId* visited, int* visitedCount, int capacity) const;
    // t = 3.4028235e38 when the segment ends inside the mesh, else the hit's
    // parameter along it, with the wall's normal and the hit position.
    dtResult CastRay(dtPolyId startRef, const float* start, const float* end, const dtAreaFilter& filter,
                     float* t, float* hitPosition, float* hitNormal, dtPolyId* visited, int* visitedCount,
                     int capacity) const;
    // A ray that sums the area costs of the polygons it crosses.
    dtResult CastCostRay(dtPolyId startRef, const float* start, const float* end, const dtAreaFilter& filter,
                         float* t, float* cost, float* hitNormal) const;

    // Surroundings --------------------------------------------------------------------
    dtResult CollectNeighbourhood(dtPolyId startRef, const float* center, float radius, const dtAreaFilter& filter,
                                  dtPolyId* refs, dtPolyId* parents, int* count, int capacity) const;
    // Segments as 6 floats each; refs (may be null) name the polygon across
    // each segment, 0 for a wall.
    dtResult WallSegmentsOf(dtPolyId ref, const dtAreaFilter& filter, float* segments, dtPolyId* refs, int* count,
                            int capacity) const;
    dtResult DistanceToWall(dtPolyId startRef, const float* center, float maxRadius, const dtAreaFilter& filter,
                            float* distance, float* hitPosition, float* hitNormal) const;

private:
    bool IsReady() const { return m_Mesh && m_Kit && m_Kit->getAttachedNavMesh(); }

    const dtTiledNavMesh* m_Mesh = nullptr;
    dtNavMeshQuery* m_Kit = nullptr;
    const dtHeightQuery* m_HeightQuery = nullptr;
};
