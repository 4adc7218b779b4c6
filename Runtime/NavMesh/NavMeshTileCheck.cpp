/*
 * Validates one serialized navigation tile in place and reports the first problem found as a
 * static string, or null when there is none. The header is judged first, because its counts give
 * the byte offsets of the arrays, and those offsets are used only once their total equals the
 * block's size. The array checks then run over a shared view of the block. Their order matters:
 * later checks index arrays with values that earlier ones have already bounded. Nothing is copied,
 * allocated or modified.
 */
#include "Runtime/NavMesh/NavMeshTileCheck.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/NavMesh/NavMeshTypes.h"

namespace
{
constexpr uint64_t Align4(uint64_t size)
{
    // Rounds up to the next multiple of 4 and leaves exact multiples alone: 10 becomes 13 and then
    // 12, while 12 becomes 15 and then 12 again.
    return (size + 3) & ~uint64_t(3);
}

// The kit's tile block: the header, then its arrays in this order, each
// padded to 4 bytes.
struct TileLayout
{
    // Byte offsets from the start of the block; end is the total size that the counts imply.
    uint64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMeshCons, end;

    // Needs counts already known to be non-negative, since a negative int cast to uint64_t becomes
    // a huge value. With counts of at most 2^31 - 1 and small records, the 64-bit sums cannot
    // wrap.
    explicit TileLayout(const dtMeshHeader& h)
    {
        verts = Align4(sizeof(dtMeshHeader));
        polys = verts + Align4(uint64_t(sizeof(float)) * 3 * uint64_t(h.vertCount));
        links = polys + Align4(uint64_t(sizeof(dtPoly)) * uint64_t(h.polyCount));
        detailMeshes = links + Align4(uint64_t(sizeof(dtLink)) * uint64_t(h.maxLinkCount));
        detailVerts = detailMeshes + Align4(uint64_t(sizeof(dtPolyDetail)) * uint64_t(h.detailMeshCount));
        detailTris = detailVerts + Align4(uint64_t(sizeof(float)) * 3 * uint64_t(h.detailVertCount));
        bvTree = detailTris + Align4(uint64_t(4) * uint64_t(h.detailTriCount));
        offMeshCons = bvTree + Align4(uint64_t(sizeof(dtBVNode)) * uint64_t(h.bvNodeCount));
        end = offMeshCons + Align4(uint64_t(sizeof(dtOffMeshConnection)) * uint64_t(h.offMeshConCount));
    }
};

// Tiles hold thousands of floats: an exponent test that compilers vectorise.
bool AllFinite(const float* values, uint64_t count)
{
    // Gathers the result over the whole array instead of returning early, which keeps the loop
    // free of branches. A count of 0 passes.
    uint32_t notFinite = 0;
    for (uint64_t i = 0; i < count; ++i)
    {
        uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof(bits));
        // Infinity and NaN are the floats whose eight exponent bits are all set. 1.0f is
        // 0x3F800000 and passes; infinity is 0x7F800000 and is caught.
        notFinite |= (bits & 0x7F800000u) == 0x7F800000u;
    }
    return notFinite == 0;
}

// Looks at the header alone. The layout and the array checks rely on what it establishes:
// non-negative counts, and ground polygons filling indices 0 to offMeshBase - 1.
const char* CheckHeader(const dtMeshHeader& h)
{
    if (h.magic != DT_NAVMESH_MAGIC)
        return "it is not a navigation tile";
    if (h.version != DT_NAVMESH_VERSION)
        return "its version is not supported";
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount,
                          h.offMeshBase};
    for (int count : counts)
    {
        if (count < 0)
            return "a count is negative";
    }
    const float floats[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0],      h.bmin[1],
                            h.bmin[2],        h.bmax[0],        h.bmax[1],       h.bmax[2],      h.bvQuantFactor};
    // Has to precede the bounds test below, because comparisons with NaN are false and would let
    // such bounds through.
    if (!AllFinite(floats, std::size(floats)))
        return "a header value is not a finite number";
    if (h.bmin[0] > h.bmax[0] || h.bmin[1] > h.bmax[1] || h.bmin[2] > h.bmax[2])
        return "its bounds are inverted";
    // Ground polygons come first, each with its detail mesh; the off-mesh
    // connections' polygons follow, one per connection record.
    if (int64_t(h.offMeshBase) + h.offMeshConCount != h.polyCount)
        return "its off-mesh polygons do not close its polygon list";
    // This equality lets CheckDetailMeshes use one index for both the detail mesh and its polygon.
    if (h.detailMeshCount != h.offMeshBase)
        return "its detail meshes do not match its ground polygons";
    // The factor matters only when there is a tree; a tile without nodes may carry 0 here.
    if (h.bvNodeCount > 0 && !(h.bvQuantFactor > 0.0f))
        return "its tree quantisation is not positive";
    return nullptr;
}

// Typed pointers into the caller's block, valid only as long as that block is. The link array is
// left out because no check reads it.
struct TileView
{
    const dtMeshHeader& h;
    const float* verts;
    const dtPoly* polys;
    const dtPolyDetail* detailMeshes;
    const float* detailVerts;
    const unsigned char* detailTris;
    const dtBVNode* bvTree;
    const dtOffMeshConnection* offMeshCons;
};

// Adds to linksNeeded the links that the ground polygons' edges call for; the caller compares the
// total with the header's capacity.
const char* CheckPolygons(const TileView& t, uint64_t& linksNeeded)
{
    for (int i = 0; i < t.h.polyCount; ++i)
    {
        const dtPoly& poly = t.polys[i];
        // With 10 polygons and 2 connections offMeshBase is 8, so polygons 8 and 9 must be of the
        // off-mesh type and 0 to 7 ground.
        const bool offMesh = i >= t.h.offMeshBase;
        if (poly.getType() != (offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
            return "a polygon's type does not match its place";
        if (poly.getArea() >= kNavMeshLayerCount)
            return "a polygon's area is 32 or more";
        // Bounds vertCount before the loops below use it to index the fixed-size verts and neis
        // arrays.
        if (offMesh ? poly.vertCount != 2 : (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON))
            return "a polygon's vertex count is out of range";
        for (int k = 0; k < poly.vertCount; ++k)
        {
            if (poly.verts[k] >= t.h.vertCount)
                return "a polygon's vertex index is out of range";
        }
        if (offMesh)
            continue;
        for (int k = 0; k < poly.vertCount; ++k)
        {
            const unsigned short neighbour = poly.neis[k];
            if (neighbour & DT_EXT_LINK)
            {
                // A portal to the tile on side 0 to 7; the kit may link it to a
                // few polygons there, each link and its twin.
                if ((neighbour & ~DT_EXT_LINK) > 7)
                    return "a polygon's portal side is out of range";
                linksNeeded += 2;
            }
            else if (neighbour != 0)
            {
                // Neighbours are stored plus one, 0 meaning none, so 1 names polygon 0. The limit
                // is offMeshBase, not polyCount: an inner edge may lead only to a ground polygon.
                if (neighbour - 1 >= t.h.offMeshBase)
                    return "a polygon's neighbour index is out of range";
                linksNeeded += 1;
            }
        }
    }
    return nullptr;
}

// Runs after CheckPolygons, whose vertex count limits feed the index limit used here.
const char* CheckDetailMeshes(const TileView& t)
{
    for (int i = 0; i < t.h.detailMeshCount; ++i)
    {
        const dtPolyDetail& detail = t.detailMeshes[i];
        // The base is widened to 64 bits before adding, so a base near the 32-bit maximum cannot
        // wrap round to a small sum and pass.
        if (uint64_t(detail.vertBase) + detail.vertCount > uint64_t(t.h.detailVertCount))
            return "a detail mesh's vertex range is out of range";
        if (uint64_t(detail.triBase) + detail.triCount > uint64_t(t.h.detailTriCount))
            return "a detail mesh's triangle range is out of range";
        // An index below the polygon's vertex count names a polygon vertex,
        // a higher one a vertex of the detail mesh.
        const int vertexLimit = t.polys[i].vertCount + detail.vertCount;
        // Each triangle takes 4 bytes, of which the first three are vertex indices: triBase 5
        // starts at byte 20.
        const unsigned char* triangle = t.detailTris + uint64_t(detail.triBase) * 4;
        for (int j = 0; j < detail.triCount; ++j, triangle += 4)
        {
            if (triangle[0] >= vertexLimit || triangle[1] >= vertexLimit || triangle[2] >= vertexLimit)
                return "a detail triangle's vertex index is out of range";
        }
    }
    return nullptr;
}

// A node's i is a polygon index when zero or more; when negative, its negation is how many nodes
// to skip forward.
const char* CheckBVTree(const TileView& t)
{
    for (int i = 0; i < t.h.bvNodeCount; ++i)
    {
        const int index = t.bvTree[i].i;
        // In a tree of 10 nodes, node 4 may hold -6, which leads to 10, just past the end, and
        // finishes a walk; -7 is refused. The minimum int is refused separately because it has no
        // positive counterpart in an int.
        if (index >= 0)
        {
            if (index >= t.h.polyCount)
                return "a tree leaf's polygon index is out of range";
        }
        else if (index == std::numeric_limits<int>::min() || int64_t(i) - index > t.h.bvNodeCount)
            return "a tree node's escape leads past the tree";
    }
    return nullptr;
}

// Connection i must own polygon offMeshBase + i, so the two lists run in step.
const char* CheckOffMeshConnections(const TileView& t)
{
    for (int i = 0; i < t.h.offMeshConCount; ++i)
    {
        const dtOffMeshConnection& connection = t.offMeshCons[i];
        if (connection.poly != t.h.offMeshBase + i)
            return "an off-mesh connection names the wrong polygon";
        // pos holds both end points as six consecutive floats.
        if (!AllFinite(connection.pos, 6) || !std::isfinite(connection.rad) || connection.rad < 0.0f)
            return "an off-mesh connection's end points are not finite";
    }
    return nullptr;
}
} // namespace

const char* CheckNavMeshTile(const uint8_t* data, size_t size)
{
    if (!data || size < sizeof(dtMeshHeader))
        return "it is shorter than its header";
    // The kit reads the block in place as its records: it must be 4-aligned.
    if (reinterpret_cast<uintptr_t>(data) % alignof(dtMeshHeader) != 0)
        return "it is not aligned";
    const dtMeshHeader& header = *reinterpret_cast<const dtMeshHeader*>(data);
    if (const char* problem = CheckHeader(header))
        return problem;
    const TileLayout layout(header);
    // The match must be exact, so a block with spare bytes at the end is refused as well as a
    // short one. From here on, every array lies inside the block.
    if (layout.end != size)
        return "its size does not match its counts";

    const TileView tile{header,
                        reinterpret_cast<const float*>(data + layout.verts),
                        reinterpret_cast<const dtPoly*>(data + layout.polys),
                        reinterpret_cast<const dtPolyDetail*>(data + layout.detailMeshes),
                        reinterpret_cast<const float*>(data + layout.detailVerts),
                        data + layout.detailTris,
                        reinterpret_cast<const dtBVNode*>(data + layout.bvTree),
                        reinterpret_cast<const dtOffMeshConnection*>(data + layout.offMeshCons)};
    if (!AllFinite(tile.verts, uint64_t(header.vertCount) * 3) ||
        !AllFinite(tile.detailVerts, uint64_t(header.detailVertCount) * 3))
        return "a vertex is not a finite number";
    uint64_t linksNeeded = 0;
    if (const char* problem = CheckPolygons(tile, linksNeeded))
        return problem;
    // Each off-mesh connection links its polygon to where it lands and back.
    linksNeeded += uint64_t(header.offMeshConCount) * 2;
    // Two triangles sharing an edge need 2 links, a portal edge adds 2 and an off-mesh connection
    // 2 more: 6 in all, so a maxLinkCount of 5 is refused.
    if (linksNeeded > uint64_t(header.maxLinkCount))
        return "it has no room for its links";
    if (const char* problem = CheckDetailMeshes(tile))
        return problem;
    if (const char* problem = CheckBVTree(tile))
        return problem;
    return CheckOffMeshConnections(tile);
}
