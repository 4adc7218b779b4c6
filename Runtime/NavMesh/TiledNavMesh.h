#pragma once
// The in-memory navigation mesh: the kit's tiled mesh (tiles on a grid in the
// XZ plane, Y up), plus what the engine keeps beside it: a revision stamp that
// tells corridors the mesh they were planned on is gone, and the state words
// of the off-mesh links.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/NavMesh/NavMeshTypes.h"

class dtTiledNavMesh
{
public:
    dtTiledNavMesh();
    ~dtTiledNavMesh();
    dtTiledNavMesh(const dtTiledNavMesh&) = delete;
    dtTiledNavMesh& operator=(const dtTiledNavMesh&) = delete;

    // Sets up an empty grid for tileCount tiles of at most maxPolys polygons
    // each. Fails with invalid parameter when the origin or tile size is not
    // finite and positive, or when the counts do not fit in a 32-bit
    // reference with room for its salt.
    dtResult Init(const float origin[3], float tileWidth, float tileHeight, int tileCount, int maxPolys);
    // Adds a tile that passed CheckNavMeshTile. The mesh takes the block,
    // which must come from dtAlloc, and frees it; on failure the caller keeps it.
    dtResult AddTile(unsigned char* data, int size);

    // A new stamp, unique in the process and never 0. Set by Init; later tile
    // changes would take a new one.
    int GetRevision() const { return m_Revision; }

    // References ----------------------------------------------------------------
    // 0 fails without detail; a tile index or polygon index out of range, a
    // stale salt or an empty slot fail with invalid parameter.
    dtResult ResolvePolyId(dtPolyId ref, const dtMeshTile** tile, const dtPoly** poly) const;
    void ResolvePolyIdUnchecked(dtPolyId ref, const dtMeshTile** tile, const dtPoly** poly) const;
    bool IsValidPolyId(dtPolyId ref) const;

    // Tiles -------------------------------------------------------------------------
    int GetMaxTiles() const;
    // Index below GetMaxTiles; not checked.
    const dtMeshTile* GetTile(int index) const;
    // The tiles at grid cell (x, y), at most maxTiles of them; their number.
    int TilesAt(int x, int y, const dtMeshTile** tiles, int maxTiles) const;
    void TileCellOf(const float* position, int* x, int* y) const;
    // 0 for no tile.
    dtPolyId BaseRefOf(const dtMeshTile* tile) const;

    // Off-mesh links ------------------------------------------------------------------
    // Bit 1 of the link's state word. Fails (0x80000000) for an invalid
    // reference or a polygon that is no off-mesh connection.
    dtResult SetLinkOccupied(dtPolyId ref, bool occupied);
    dtResult GetLinkState(dtPolyId ref, unsigned short* state) const;
    // Every link active and free again, as when its tile was added.
    void ResetLinkStates();
    // Where a walker entering the link from previousRef gets on and off.
    dtResult GetLinkEndPoints(dtPolyId previousRef, dtPolyId ref, float* start, float* end) const;

    const dtNavMesh* GetKitMesh() const { return m_Mesh; }

private:
    unsigned short* LinkStateOf(dtPolyId ref) const;

    dtNavMesh* m_Mesh = nullptr;
    int m_Revision = 0;
    // Per tile slot, one word per off-mesh connection; new links are active
    // and free.
    mutable std::vector<std::vector<unsigned short>> m_LinkStates;
};
