#pragma once
// The navigation mesh asset of a level: the kit's own tile blocks ("DNAV",
// version 7) on a grid, the height fields that give walkers their ground, and
// whether the tiles carry a height mesh. After it is loaded it checks every
// tile and builds the runtime mesh from them; a single bad tile refuses the
// whole mesh, with an error that names the asset and the tile.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "math/Vector3.h"

class dtTiledNavMesh;

class NavMesh : public NamedObject
{
    // No class table of the engine names this asset; 208 is free there.
    ORVEX_DECLARE_OBJECT(NavMesh, NamedObject, 208)
public:
    // One tile block as the kit stores it.
    struct Tile
    {
        static const char* GetTypeString() { return "NavMeshTile"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);

        std::vector<uint8_t> m_MeshData;
    };

    NavMesh(MemoryLabel label, ObjectCreationMode mode);
    ~NavMesh() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Builds the runtime mesh from the stored tiles (replacing any earlier one).
    void OnAfterLoad(int mode) override;

    // The grid: its origin (X and Z used) and the size of one tile along X and Z.
    void SetGrid(const Vector3f& origin, float tileWidth, float tileHeight);
    void SetTiles(std::vector<Tile> tiles) { m_Tiles = std::move(tiles); }
    void SetHeightmaps(std::vector<HeightmapInstance> heightmaps) { m_Heightmaps = std::move(heightmaps); }
    void SetHasHeightMesh(bool hasHeightMesh) { m_HasHeightMesh = hasHeightMesh; }

    const Vector3f& GetGridOrigin() const { return m_GridOrigin; }
    float GetTileWidth() const { return m_TileWidth; }
    float GetTileHeight() const { return m_TileHeight; }
    const std::vector<Tile>& GetTiles() const { return m_Tiles; }
    // The highest detail triangle gives heights, and a height query is wanted.
    bool HasHeightMesh() const { return m_HasHeightMesh; }

    // The runtime mesh; null until the tiles were loaded, or when they were refused.
    const dtTiledNavMesh* GetNavMesh() const { return m_Mesh.get(); }
    // The crowd walking on it marks its links occupied.
    dtTiledNavMesh* GetNavMesh() { return m_Mesh.get(); }
    const std::vector<HeightmapInstance>& GetHeightmaps() const { return m_Heightmaps; }

private:
    bool BuildRuntimeMesh();
    void ReportRefusal(const char* what, int tile, const char* problem) const;

    Vector3f m_GridOrigin;
    float m_TileWidth = 0.0f;
    float m_TileHeight = 0.0f;
    std::vector<Tile> m_Tiles;
    std::vector<HeightmapInstance> m_Heightmaps;
    bool m_HasHeightMesh = false;

    struct MeshDeleter
    {
        void operator()(dtTiledNavMesh* mesh) const;
    };
    std::unique_ptr<dtTiledNavMesh, MeshDeleter> m_Mesh;
};
