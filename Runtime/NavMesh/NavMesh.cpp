/*
 * Stores the tiles, grid and height fields of a navigation mesh and turns them into a runtime mesh
 * after loading. OnAfterLoad first releases the navigation that runs on the old mesh, then drops
 * that mesh, then builds the new one. The build checks the tiles, lays out the grid and adds a
 * copy of each tile. The new mesh replaces the member only when all of that worked, so a refused
 * asset has no runtime mesh at all.
 */
#include "Runtime/NavMesh/NavMesh.h"

#include <DetourAlloc.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/NavMesh/NavMeshTileCheck.h"
#include "Runtime/NavMesh/NavigationRuntime.h"
#include "Runtime/NavMesh/TiledNavMesh.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(NavMesh)

template <class TransferFunction>
void HeightmapInstance::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    transfer.Transfer(terrainData, "terrainData");
}

template <class TransferFunction>
void NavMesh::Tile::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_MeshData, "m_MeshData");
    // The byte array can have any length; the alignment puts what follows it back on a boundary.
    transfer.Align();
}

template <class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_GridOrigin, "m_GridOrigin");
    transfer.Transfer(m_TileWidth, "m_TileWidth");
    transfer.Transfer(m_TileHeight, "m_TileHeight");
    transfer.Transfer(m_Tiles, "m_Tiles");
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
    transfer.Transfer(m_HasHeightMesh, "m_HasHeightMesh");
    transfer.Align();
}

void NavMesh::MeshDeleter::operator()(dtTiledNavMesh* mesh) const
{
    ORVEX_DELETE(mesh, kMemNavigation);
}

NavMesh::NavMesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

// The crowd on the runtime mesh goes before the mesh does.
NavMesh::~NavMesh()
{
    ReleaseNavigationOn(m_Mesh.get());
}

void NavMesh::SetGrid(const Vector3f& origin, float tileWidth, float tileHeight)
{
    // Only the stored values change; a runtime mesh that exists keeps its grid until the next
    // OnAfterLoad.
    m_GridOrigin = origin;
    m_TileWidth = tileWidth;
    m_TileHeight = tileHeight;
}

void NavMesh::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Must come before the reset, while the pointer still names the mesh that the navigation runs
    // on.
    ReleaseNavigationOn(m_Mesh.get());
    m_Mesh.reset();
    // An asset without tiles gets no mesh and reports no error.
    if (!m_Tiles.empty())
        BuildRuntimeMesh();
}

void NavMesh::ReportRefusal(const char* what, int tile, const char* problem) const
{
    // A negative tile means the problem concerns the whole mesh, and the message then leaves the
    // number out.
    const std::string message =
        tile < 0 ? FormatString("NavMesh \"%s\" was not loaded: %s (%s).", GetName(), what, problem)
                 : FormatString("NavMesh \"%s\" was not loaded: tile %d %s (%s).", GetName(), tile, what, problem);
    ErrorStringObject(message.c_str(), GetInstanceID());
}

bool NavMesh::BuildRuntimeMesh()
{
    // Every tile is checked before the kit sees any of them.
    int maxPolys = 1;
    for (size_t i = 0; i < m_Tiles.size(); ++i)
    {
        const std::vector<uint8_t>& data = m_Tiles[i].m_MeshData;
        const char* problem = data.size() > 0x7FFFFFFF ? "it is too large" : CheckNavMeshTile(data.data(), data.size());
        if (problem)
        {
            ReportRefusal("is corrupt", static_cast<int>(i), problem);
            return false;
        }
        // The header is read only after the check has passed. The largest count sizes the grid:
        // tiles of 40, 120 and 75 polygons give 120.
        maxPolys = std::max(maxPolys, reinterpret_cast<const dtMeshHeader*>(data.data())->polyCount);
    }

    // Held locally, so an early return frees the mesh with the tiles added so far.
    std::unique_ptr<dtTiledNavMesh, MeshDeleter> mesh(ORVEX_NEW(dtTiledNavMesh, kMemNavigation));
    if (!mesh)
        return false;
    const float origin[3] = {m_GridOrigin.x, m_GridOrigin.y, m_GridOrigin.z};
    const dtResult grid = mesh->Init(origin, m_TileWidth, m_TileHeight, static_cast<int>(m_Tiles.size()), maxPolys);
    if (dtStatusFailed(grid))
    {
        ReportRefusal("has no valid tile grid", -1, FormatString("status 0x%08x", grid).c_str());
        return false;
    }
    for (size_t i = 0; i < m_Tiles.size(); ++i)
    {
        // The kit writes its links into the block and frees it with the mesh:
        // it gets a copy of its own.
        const std::vector<uint8_t>& data = m_Tiles[i].m_MeshData;
        auto* block = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
        if (!block)
            return false;
        std::memcpy(block, data.data(), data.size());
        const dtResult added = mesh->AddTile(block, static_cast<int>(data.size()));
        if (dtStatusFailed(added))
        {
            // A refused block still belongs to this function, so it is freed here; an accepted one
            // belongs to the mesh.
            dtFree(block);
            ReportRefusal("could not be added", static_cast<int>(i), FormatString("status 0x%08x", added).c_str());
            return false;
        }
    }
    m_Mesh = std::move(mesh);
    return true;
}
