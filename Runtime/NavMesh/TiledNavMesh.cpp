/*
 * Wraps Detour's tiled mesh and keeps a revision stamp and per-link state words beside it. Init
 * must succeed before AddTile can, since it creates the kit mesh and one list of link states for
 * each tile slot; AddTile then fills the list of the slot its tile landed in. The link methods all
 * go through LinkStateOf, which turns a polygon reference into the matching word. Most lookups
 * answer with a failure or 0 while there is no mesh.
 */
#include "Runtime/NavMesh/TiledNavMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Runtime/NavMesh/NavMeshAllocator.h"

namespace
{
std::atomic<int> s_LastRevision{0};

int NextRevision()
{
    // The counter is shared by all meshes. Should it wrap round, 0 is skipped, because corridors
    // use 0 for having no mesh.
    int revision = ++s_LastRevision;
    if (revision == 0)
        revision = ++s_LastRevision;
    return revision;
}

// The smallest number of bits that can index count items: 1 gives 0, 5 gives 3, 1024 gives 10. The
// count must be at least 1.
unsigned int BitsFor(int count)
{
    unsigned int bits = 0;
    while ((1u << bits) < static_cast<unsigned int>(count))
        ++bits;
    return bits;
}

// The kit wants a salt of 10 bits or more beside the tile and polygon bits.
constexpr unsigned int kMinimumSaltBits = 10;
} // namespace

dtTiledNavMesh::dtTiledNavMesh()
{
    InstallNavMeshAllocator();
}

dtTiledNavMesh::~dtTiledNavMesh()
{
    dtFreeNavMesh(m_Mesh);
}

dtResult dtTiledNavMesh::Init(const float origin[3], float tileWidth, float tileHeight, int tileCount, int maxPolys)
{
    const bool finite = std::isfinite(origin[0]) && std::isfinite(origin[1]) && std::isfinite(origin[2]);
    // The negated comparisons also reject NaN. Tile and polygon bits may take 22 together: 1024
    // tiles and 4096 polygons need 10 + 12 and fit, while 4097 polygons need 13 and fail. All this
    // is checked before the old mesh is freed, so bad parameters leave it intact.
    if (!finite || !(tileWidth > 0.0f) || !(tileHeight > 0.0f) || !std::isfinite(tileWidth) ||
        !std::isfinite(tileHeight) || tileCount < 1 || maxPolys < 1 ||
        BitsFor(tileCount) + BitsFor(maxPolys) > 32 - kMinimumSaltBits)
        return DT_FAILURE | DT_INVALID_PARAM;

    dtFreeNavMesh(m_Mesh);
    m_LinkStates.clear();
    m_Mesh = dtAllocNavMesh();
    if (!m_Mesh)
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    dtNavMeshParams params{};
    params.orig[0] = origin[0];
    params.orig[1] = origin[1];
    params.orig[2] = origin[2];
    params.tileWidth = tileWidth;
    params.tileHeight = tileHeight;
    params.maxTiles = tileCount;
    params.maxPolys = maxPolys;
    const dtResult result = m_Mesh->init(&params);
    if (dtStatusFailed(result))
    {
        dtFreeNavMesh(m_Mesh);
        m_Mesh = nullptr;
        return result;
    }
    // LinkStateOf and AddTile index this by tile slot without a check, so it needs one entry for
    // every slot.
    m_LinkStates.resize(static_cast<size_t>(tileCount));
    m_Revision = NextRevision();
    return result;
}

dtResult dtTiledNavMesh::AddTile(unsigned char* data, int size)
{
    if (!m_Mesh || !data || size < static_cast<int>(sizeof(dtMeshHeader)))
        return DT_FAILURE | DT_INVALID_PARAM;
    // The mesh's own limit on polygons per tile: a bigger tile's references
    // would run into the tile bits.
    const dtMeshHeader* header = reinterpret_cast<const dtMeshHeader*>(data);
    if (header->polyCount > m_Mesh->getParams()->maxPolys)
        return DT_FAILURE | DT_INVALID_PARAM;
    dtTileRef tileRef = 0;
    // DT_TILE_FREE_DATA hands the block to the kit on success, where it stays in place, so header
    // can still be read below.
    const dtResult result = m_Mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, &tileRef);
    if (dtStatusFailed(result))
        return result;
    // A tile reference has the layout of a polygon reference, so the same decoder yields its slot.
    // Assigning replaces whatever the slot held before.
    const unsigned int tileIndex = m_Mesh->decodePolyIdTile(static_cast<dtPolyRef>(tileRef));
    m_LinkStates[tileIndex].assign(static_cast<size_t>(header->offMeshConCount), kLinkActive);
    return result;
}

dtResult dtTiledNavMesh::ResolvePolyId(dtPolyId ref, const dtMeshTile** tile, const dtPoly** poly) const
{
    if (!m_Mesh)
        return DT_FAILURE | DT_INVALID_PARAM;
    return m_Mesh->getTileAndPolyByRef(ref, tile, poly);
}

void dtTiledNavMesh::ResolvePolyIdUnchecked(dtPolyId ref, const dtMeshTile** tile, const dtPoly** poly) const
{
    // Needs an initialised mesh and a reference already known to be valid; neither is checked.
    m_Mesh->getTileAndPolyByRefUnsafe(ref, tile, poly);
}

bool dtTiledNavMesh::IsValidPolyId(dtPolyId ref) const
{
    return m_Mesh && m_Mesh->isValidPolyRef(ref);
}

int dtTiledNavMesh::GetMaxTiles() const
{
    return m_Mesh ? m_Mesh->getMaxTiles() : 0;
}

const dtMeshTile* dtTiledNavMesh::GetTile(int index) const
{
    // The cast selects the kit's const overload, since this method's constness does not extend to
    // what m_Mesh points at.
    return static_cast<const dtNavMesh*>(m_Mesh)->getTile(index);
}

int dtTiledNavMesh::TilesAt(int x, int y, const dtMeshTile** tiles, int maxTiles) const
{
    if (!m_Mesh || !tiles || maxTiles <= 0)
        return 0;
    return static_cast<const dtNavMesh*>(m_Mesh)->getTilesAt(x, y, tiles, maxTiles);
}

void dtTiledNavMesh::TileCellOf(const float* position, int* x, int* y) const
{
    if (m_Mesh)
        m_Mesh->calcTileLoc(position, x, y);
    else
        *x = *y = 0;
}

dtPolyId dtTiledNavMesh::BaseRefOf(const dtMeshTile* tile) const
{
    return m_Mesh && tile ? m_Mesh->getPolyRefBase(tile) : 0;
}

unsigned short* dtTiledNavMesh::LinkStateOf(dtPolyId ref) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(ResolvePolyId(ref, &tile, &poly)) || poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION)
        return nullptr;
    const unsigned int tileIndex = m_Mesh->decodePolyIdTile(ref);
    // Off-mesh polygons sit at the end of a tile's polygon list: with offMeshBase 100, polygon 103
    // has word 3. An index below the base would wrap to a huge unsigned value and fail the size
    // test.
    const unsigned int link = m_Mesh->decodePolyIdPoly(ref) - static_cast<unsigned int>(tile->header->offMeshBase);
    std::vector<unsigned short>& states = m_LinkStates[tileIndex];
    return link < states.size() ? &states[link] : nullptr;
}

dtResult dtTiledNavMesh::SetLinkOccupied(dtPolyId ref, bool occupied)
{
    unsigned short* state = LinkStateOf(ref);
    if (!state)
        return DT_FAILURE;
    *state = occupied ? (*state | kLinkOccupied) : (*state & ~kLinkOccupied);
    return DT_SUCCESS;
}

dtResult dtTiledNavMesh::GetLinkState(dtPolyId ref, unsigned short* state) const
{
    const unsigned short* word = LinkStateOf(ref);
    if (!word || !state)
        return DT_FAILURE;
    *state = *word;
    return DT_SUCCESS;
}

void dtTiledNavMesh::ResetLinkStates()
{
    for (std::vector<unsigned short>& states : m_LinkStates)
        std::fill(states.begin(), states.end(), static_cast<unsigned short>(kLinkActive));
}

dtResult dtTiledNavMesh::GetLinkEndPoints(dtPolyId previousRef, dtPolyId ref, float* start, float* end) const
{
    if (!m_Mesh || !start || !end)
        return DT_FAILURE | DT_INVALID_PARAM;
    return m_Mesh->getOffMeshConnectionPolyEndPoints(previousRef, ref, start, end);
}
