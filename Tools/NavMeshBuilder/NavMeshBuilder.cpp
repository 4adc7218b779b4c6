/*
 * Turns level geometry into Detour tile data in two ways: one voxelises triangles through Recast
 * tile by tile, the other takes polygons written out by hand and skips Recast. Both paths collect
 * their off-mesh links in LinkArrays, fill a dtNavMeshCreateParams and end in CreateTileData,
 * where an empty result means failure. A layer number travels with each triangle or polygon and
 * ends up as the Detour area and as the polygon's flags. The tile set of the first path, with its
 * origin and tile size, is what the last function copies into a NavMesh asset.
 */
#include "Tools/NavMeshBuilder/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/NavMesh/NavMeshAllocator.h"
#include "Runtime/NavMesh/NavMeshTypes.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Recast marks walkable spans with area ids 1 to 63 (0 blocks); a layer's
// spans carry layer + 1 while building.
unsigned char RecastAreaOf(int layer)
{
    // The shift keeps layer 0 apart from the blocking area: layer 0 is stored as 1, layer 3 as 4.
    return static_cast<unsigned char>(layer + 1);
}

// Undoes RecastAreaOf. Only meaningful for a non-zero area, since the blocking area 0 would give
// -1; polygons come from walkable spans, so theirs are at least 1.
int LayerOfRecastArea(unsigned char area)
{
    return area - 1;
}

// One overload per Recast type, so each pointer is released by its matching free function and an
// early return from BuildTile leaks nothing.
struct RecastDeleter
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The links in the kit's arrays; the tile writer keeps those that start in its tile.
struct LinkArrays
{
    // Six floats per link, start then end; the other arrays hold one entry per link at the same
    // index.
    std::vector<float> vertices;
    std::vector<float> radii;
    std::vector<unsigned short> flags;
    std::vector<unsigned char> areas;
    std::vector<unsigned char> directions;
    std::vector<unsigned int> ids;

    explicit LinkArrays(const std::vector<NavMeshLinkSource>& links)
    {
        for (size_t i = 0; i < links.size(); ++i)
        {
            const NavMeshLinkSource& link = links[i];
            vertices.insert(vertices.end(), {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y,
                                             link.end.z});
            radii.push_back(link.radius);
            flags.push_back(NavMeshLayerFlags(link.layer));
            areas.push_back(static_cast<unsigned char>(link.layer));
            // Zero means the link can only be travelled from start to end.
            directions.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
            // The id is the link's index in the source list, so it stays the same in whichever
            // tile the link lands.
            ids.push_back(static_cast<unsigned int>(i));
        }
    }

    // Lends pointers into the vectors without copying, so this object must outlive the
    // CreateTileData call that reads the params. Without links the pointers keep the null they
    // were zeroed to.
    void Fill(dtNavMeshCreateParams& params) const
    {
        params.offMeshConCount = static_cast<int>(radii.size());
        if (radii.empty())
            return;
        params.offMeshConVerts = vertices.data();
        params.offMeshConRad = radii.data();
        params.offMeshConFlags = flags.data();
        params.offMeshConAreas = areas.data();
        params.offMeshConDir = directions.data();
        params.offMeshConUserID = ids.data();
    }
};

// Copies Detour's buffer into a vector and gives the buffer back with dtFree, the partner of the
// dtAlloc that made it. Returns an empty vector when Detour rejects the params.
std::vector<uint8_t> CreateTileData(dtNavMeshCreateParams& params)
{
    InstallNavMeshAllocator();
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return {};
    std::vector<uint8_t> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

// Returns false so that a failing step can report and leave in a single statement.
bool Fail(const char* step, int tileX, int tileY)
{
    ErrorString(FormatString("Building the navigation mesh failed at %s of tile (%d, %d).", step, tileX, tileY).c_str());
    return false;
}

// One tile's polygons; true with empty data when the tile holds nothing walkable.
bool BuildTile(const NavMeshSourceGeometry& geometry, const LinkArrays& links, const NavMeshBuildSettings& settings,
               const float* geometryMin, const float* geometryMax, int tileX, int tileY, std::vector<uint8_t>& data)
{
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlope;
    // World units become whole voxels, rounded against the agent: height and radius up, climb
    // down. With cells 0.3 high, a height of 2.0 becomes 7 and a climb of 0.4 becomes 1; with
    // cells 0.2 wide, a radius of 0.5 becomes 3.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // Edges are split at 12 world units, counted in cells: 48 for a cell size of 0.25.
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Both areas are in cells: isolated regions under 64 cells are dropped, and regions under 400
    // are merged into a neighbour where possible.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.tileSize = settings.tileSize;
    // The margin lets a tile see its neighbours' geometry, so erosion and region building at the
    // seam agree on both sides. A radius of 3 cells gives a border of 6, and a tile of 64 cells a
    // field of 76.
    config.borderSize = config.walkableRadius + 3;
    config.width = config.tileSize + config.borderSize * 2;
    config.height = config.width;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;

    const float tileWidth = settings.tileSize * settings.cellSize;
    // The tile's square grown by the border on each side. With cells of 0.2, 64 to a tile, a
    // border of 6 and geometry starting at 0, tile 1 spans 12.8 to 25.6 and its field 11.6 to
    // 26.8, which is 76 cells. Vertically each tile takes the full height of the geometry.
    config.bmin[0] = geometryMin[0] + tileX * tileWidth - config.borderSize * config.cs;
    config.bmin[1] = geometryMin[1];
    config.bmin[2] = geometryMin[2] + tileY * tileWidth - config.borderSize * config.cs;
    config.bmax[0] = geometryMin[0] + (tileX + 1) * tileWidth + config.borderSize * config.cs;
    config.bmax[1] = geometryMax[1];
    config.bmax[2] = geometryMin[2] + (tileY + 1) * tileWidth + config.borderSize * config.cs;

    // Recast's own logging and timers are off, so Fail is what reports an error.
    rcContext context(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch))
        return Fail("the height field", tileX, tileY);

    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    // Starts at zero because rcMarkWalkableTriangles writes only to triangles within the slope
    // limit and leaves the rest as they were.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.vertices.data(), vertexCount,
                            geometry.triangles.data(), triangleCount, areas.data());
    for (int i = 0; i < triangleCount; ++i)
    {
        const int layer = geometry.layers[i];
        // Recast's mark only says whether the slope is walkable; here it becomes the layer's area.
        // Steep and not-walkable triangles keep the null area but are still rasterised, so they
        // block the space they fill.
        areas[i] = areas[i] && layer != NavMeshSourceGeometry::kNotWalkableLayer ? RecastAreaOf(layer) : RC_NULL_AREA;
    }
    if (!rcRasterizeTriangles(&context, geometry.vertices.data(), vertexCount, geometry.triangles.data(),
                              areas.data(), triangleCount, *solid, config.walkableClimb))
        return Fail("rasterising", tileX, tileY);
    // The order matters: the first filter can make low obstacles walkable again, so the ledge and
    // headroom filters must run after it to have the last word.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
        return Fail("the compact height field", tileX, tileY);
    // The compact field replaces the solid one, whose memory is freed before the costly steps that
    // follow.
    solid.reset();
    // Erosion comes first so that the polygons stay an agent's radius away from walls and the
    // agent can be treated as a point. The regions are then grown from the distance field, which
    // must exist by then.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea))
        return Fail("the regions", tileX, tileY);

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        return Fail("the contours", tileX, tileY);
    // Cleared before the first successful return, so a tile with nothing walkable leaves no stale
    // bytes behind.
    data.clear();
    if (contours->nconts == 0)
        return true;
    RecastPtr<rcPolyMesh> polyMesh(rcAllocPolyMesh());
    if (!polyMesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polyMesh))
        return Fail("the polygons", tileX, tileY);
    RecastPtr<rcPolyMeshDetail> detailMesh(rcAllocPolyMeshDetail());
    if (!detailMesh || !rcBuildPolyMeshDetail(&context, *polyMesh, *compact, config.detailSampleDist,
                                              config.detailSampleMaxError, *detailMesh))
        return Fail("the detail mesh", tileX, tileY);
    if (polyMesh->npolys == 0)
        return true;

    // Takes the layer back out of the Recast area, 4 becoming 3, so Detour's area is the layer
    // itself, and derives the flags from the same layer.
    for (int i = 0; i < polyMesh->npolys; ++i)
    {
        const int layer = LayerOfRecastArea(polyMesh->areas[i]);
        polyMesh->areas[i] = static_cast<unsigned char>(layer);
        polyMesh->flags[i] = NavMeshLayerFlags(layer);
    }

    dtNavMeshCreateParams params{};
    params.verts = polyMesh->verts;
    params.vertCount = polyMesh->nverts;
    params.polys = polyMesh->polys;
    params.polyAreas = polyMesh->areas;
    params.polyFlags = polyMesh->flags;
    params.polyCount = polyMesh->npolys;
    params.nvp = polyMesh->nvp;
    params.detailMeshes = detailMesh->meshes;
    params.detailVerts = detailMesh->verts;
    params.detailVertsCount = detailMesh->nverts;
    params.detailTris = detailMesh->tris;
    params.detailTriCount = detailMesh->ntris;
    links.Fill(params);
    // Detour wants the agent in world units, so the settings go in unrounded, not the voxel counts
    // from the config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    params.tileX = tileX;
    params.tileY = tileY;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds when it built the contours, so they are
    // the tile's own square: 12.8 rather than 11.6 in the example above.
    rcVcopy(params.bmin, polyMesh->bmin);
    rcVcopy(params.bmax, polyMesh->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    data = CreateTileData(params);
    // Polygons exist by now, so empty data means that Detour refused them, unlike the empty
    // results returned as success earlier.
    return !data.empty() || Fail("the tile data", tileX, tileY);
}
} // namespace

// The corners run so that both triangles face up, given min below max on both axes. Swapping one
// pair would turn them face down, and the slope test would then reject them.
void NavMeshSourceGeometry::AddQuad(float minX, float minZ, float maxX, float maxZ, float y, int layer)
{
    const int base = static_cast<int>(vertices.size() / 3);
    vertices.insert(vertices.end(), {minX, y, minZ, minX, y, maxZ, maxX, y, maxZ, maxX, y, minZ});
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // One layer per triangle, which keeps three indices to each layer as BuildNavMeshTiles
    // demands.
    layers.insert(layers.end(), 2, static_cast<uint8_t>(layer));
}

// Eight shared corners and twelve triangles. Corner 6, binary 110, is min x, max y, max z. For
// slope limits under 90 degrees only the top face passes the slope test; the sides and bottom are
// rasterised as obstacles.
void NavMeshSourceGeometry::AddBox(const Vector3f& min, const Vector3f& max, int layer)
{
    const int base = static_cast<int>(vertices.size() / 3);
    for (int i = 0; i < 8; ++i)
    {
        vertices.push_back(i & 1 ? max.x : min.x);
        vertices.push_back(i & 2 ? max.y : min.y);
        vertices.push_back(i & 4 ? max.z : min.z);
    }
    // Corner i has bit 0 for x, bit 1 for y, bit 2 for z; faces wind outwards.
    static const int kFaces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& face : kFaces)
    {
        triangles.insert(triangles.end(), {base + face[0], base + face[1], base + face[2], base + face[0],
                                           base + face[2], base + face[3]});
        layers.insert(layers.end(), 2, static_cast<uint8_t>(layer));
    }
}

// Stops at the first tile that fails. The result may then hold the tiles finished before it, so it
// is usable only after true.
bool BuildNavMeshTiles(const NavMeshSourceGeometry& geometry, const std::vector<NavMeshLinkSource>& links,
                       const NavMeshBuildSettings& settings, NavMeshTileSet& result)
{
    result = NavMeshTileSet();
    // The sizes are tested as a negated "greater than", which turns away NaN as well as zero and
    // negative values.
    if (geometry.vertices.empty() || geometry.layers.size() * 3 != geometry.triangles.size() ||
        settings.tileSize < 1 || !(settings.cellSize > 0.0f) || !(settings.cellHeight > 0.0f))
    {
        ErrorString("Building the navigation mesh failed: the geometry or the settings are empty.");
        return false;
    }
    float geometryMin[3];
    float geometryMax[3];
    rcCalcBounds(geometry.vertices.data(), static_cast<int>(geometry.vertices.size() / 3), geometryMin, geometryMax);
    const float tileWidth = settings.tileSize * settings.cellSize;
    // Rounded up so the last, partly filled tile is kept: an extent of 30 with tiles of 12.8 gives
    // 3. Geometry with no extent along an axis still gets one tile.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((geometryMax[0] - geometryMin[0]) / tileWidth)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((geometryMax[2] - geometryMin[2]) / tileWidth)));

    const LinkArrays linkArrays(links);
    // The same corner BuildTile measures its tiles from, so the tile coordinates in the data fit
    // this grid.
    result.origin = Vector3f(geometryMin[0], geometryMin[1], geometryMin[2]);
    result.tileWidth = tileWidth;
    result.tileHeight = tileWidth;
    for (int y = 0; y < tilesZ; ++y)
    {
        for (int x = 0; x < tilesX; ++x)
        {
            std::vector<uint8_t> data;
            if (!BuildTile(geometry, linkArrays, settings, geometryMin, geometryMax, x, y, data))
                return false;
            // Empty tiles are left out, so an index in this list says nothing about the place in
            // the grid; the coordinates are in each tile's own header.
            if (!data.empty())
                result.tiles.push_back(std::move(data));
        }
    }
    return true;
}

// Builds in plain vectors the arrays Recast would have produced. Returns an empty vector, after an
// error message, when Detour refuses them.
std::vector<uint8_t> WriteHandTile(const HandTile& tile)
{
    const int nvp = DT_VERTS_PER_POLYGON;
    const int polyCount = static_cast<int>(tile.polygons.size());
    std::vector<unsigned short> verts;
    for (const Vector3f& v : tile.vertices)
    {
        // Positions become whole cells counted from boundsMin: 1.3 with a minimum of 0 and cells
        // of 0.25 becomes 5, which reads back as 1.25. Vertices must not lie below boundsMin or
        // more than 65535 cells above it, as the result is an unsigned short.
        verts.push_back(static_cast<unsigned short>(std::lround((v.x - tile.boundsMin.x) / tile.cellSize)));
        verts.push_back(static_cast<unsigned short>(std::lround((v.y - tile.boundsMin.y) / tile.cellHeight)));
        verts.push_back(static_cast<unsigned short>(std::lround((v.z - tile.boundsMin.z) / tile.cellSize)));
    }

    // Vertex slots, then one neighbour per edge (0xffff: a wall).
    std::vector<unsigned short> polys(static_cast<size_t>(polyCount) * nvp * 2, RC_MESH_NULL_IDX);
    // Each polygon takes twice nvp entries. With nvp at 6, polygon 2 has its corners at 24 to 29
    // and its neighbours at 30 to 35, so a polygon may have at most nvp corners.
    for (int i = 0; i < polyCount; ++i)
    {
        const std::vector<int>& own = tile.polygons[i].vertices;
        for (size_t k = 0; k < own.size(); ++k)
            polys[i * nvp * 2 + k] = static_cast<unsigned short>(own[k]);
        for (size_t k = 0; k < own.size(); ++k)
        {
            const int a = own[k];
            const int b = own[(k + 1) % own.size()];
            // Polygons wound the same way run along a shared edge in opposite directions: {0, 1,
            // 2, 3} has 2 to 3 where {3, 2, 4, 5} has 3 to 2. The match is by index, so separate
            // vertices at the same position do not join polygons, and an unmatched edge stays a
            // wall.
            for (int j = 0; j < polyCount; ++j)
            {
                const std::vector<int>& other = tile.polygons[j].vertices;
                for (size_t m = 0; j != i && m < other.size(); ++m)
                {
                    if (other[m] == b && other[(m + 1) % other.size()] == a)
                        polys[i * nvp * 2 + nvp + k] = static_cast<unsigned short>(j);
                }
            }
        }
    }

    std::vector<unsigned short> flags;
    std::vector<unsigned char> areas;
    std::vector<unsigned int> detailMeshes;
    std::vector<float> detailVerts;
    std::vector<unsigned char> detailTris;
    for (const HandTilePolygon& polygon : tile.polygons)
    {
        flags.push_back(NavMeshLayerFlags(polygon.layer));
        areas.push_back(static_cast<unsigned char>(polygon.layer));
        const int nv = static_cast<int>(polygon.vertices.size());
        std::vector<int> triangles = polygon.detailTriangles;
        if (triangles.empty())
        {
            // A fan around the first corner, which suits convex polygons: five corners give (0, 1,
            // 2), (0, 2, 3) and (0, 3, 4).
            for (int k = 2; k < nv; ++k)
                triangles.insert(triangles.end(), {0, k - 1, k});
        }
        // First vertex, vertex count, first triangle, triangle count. It must be taken before this
        // polygon's data is appended: after a single plain quad the next polygon starts at vertex
        // 4 and triangle 2.
        detailMeshes.insert(detailMeshes.end(),
                            {static_cast<unsigned int>(detailVerts.size() / 3),
                             static_cast<unsigned int>(nv + polygon.detailVertices.size()),
                             static_cast<unsigned int>(detailTris.size() / 4),
                             static_cast<unsigned int>(triangles.size() / 3)});
        // A sub-mesh starts with its polygon's own vertices, in world units.
        for (int index : polygon.vertices)
        {
            // Read back from the rounded cells rather than the given position, so the detail
            // surface meets the polygon's corners exactly.
            const size_t q = static_cast<size_t>(index) * 3;
            detailVerts.insert(detailVerts.end(), {tile.boundsMin.x + verts[q] * tile.cellSize,
                                                   tile.boundsMin.y + verts[q + 1] * tile.cellHeight,
                                                   tile.boundsMin.z + verts[q + 2] * tile.cellSize});
        }
        // Extra vertices follow the corners unrounded, so detail triangles refer to them by
        // indices from nv upwards.
        for (const Vector3f& v : polygon.detailVertices)
            detailVerts.insert(detailVerts.end(), {v.x, v.y, v.z});
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            unsigned char edgeFlags = 0;
            for (int e = 0; e < 3; ++e)
            {
                const int a = triangles[t + e];
                const int b = triangles[t + (e + 1) % 3];
                // An edge lies on the polygon's outline when it joins two consecutive corners, in
                // either direction. In a quad, triangle (0, 2, 3) has the diagonal 0 to 2 unmarked
                // and its other two edges marked, two bits apart, which gives 4 + 16 = 20.
                if (a < nv && b < nv && (b == (a + 1) % nv || a == (b + 1) % nv))
                    edgeFlags |= static_cast<unsigned char>(DT_DETAIL_EDGE_BOUNDARY << (e * 2));
            }
            // Indices are stored as bytes, so a polygon's corners and extra vertices together must
            // not exceed 256.
            detailTris.insert(detailTris.end(), {static_cast<unsigned char>(triangles[t]),
                                                 static_cast<unsigned char>(triangles[t + 1]),
                                                 static_cast<unsigned char>(triangles[t + 2]), edgeFlags});
        }
    }

    const LinkArrays links(tile.links);
    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(tile.vertices.size());
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = polyCount;
    params.nvp = nvp;
    params.detailMeshes = detailMeshes.data();
    params.detailVerts = detailVerts.data();
    params.detailVertsCount = static_cast<int>(detailVerts.size() / 3);
    params.detailTris = detailTris.data();
    params.detailTriCount = static_cast<int>(detailTris.size() / 4);
    links.Fill(params);
    params.walkableHeight = tile.agentHeight;
    params.walkableRadius = tile.agentRadius;
    params.walkableClimb = tile.agentClimb;
    params.tileX = tile.tileX;
    params.tileY = tile.tileY;
    params.bmin[0] = tile.boundsMin.x;
    params.bmin[1] = tile.boundsMin.y;
    params.bmin[2] = tile.boundsMin.z;
    params.bmax[0] = tile.boundsMax.x;
    params.bmax[1] = tile.boundsMax.y;
    params.bmax[2] = tile.boundsMax.z;
    params.cs = tile.cellSize;
    params.ch = tile.cellHeight;
    params.buildBvTree = true;
    std::vector<uint8_t> data = CreateTileData(params);
    // A tile without polygons ends here too, since Detour rejects a zero polygon count; in
    // BuildTile an empty tile counts as success.
    if (data.empty())
        ErrorString("Writing a navigation tile failed: the kit refused its polygons.");
    return data;
}

// Copies the tile bytes, so the set can be used again afterwards. The grid and tiles are set
// before OnAfterLoad runs, so that it finds the asset complete.
void FillNavMeshAsset(NavMesh& asset, const NavMeshTileSet& tiles)
{
    std::vector<NavMesh::Tile> stored(tiles.tiles.size());
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i].m_MeshData = tiles.tiles[i];
    asset.SetGrid(tiles.origin, tiles.tileWidth, tiles.tileHeight);
    asset.SetTiles(std::move(stored));
    asset.OnAfterLoad(kAfterLoadCreatedInCode);
}
