#pragma once
// Builds navigation mesh tiles from triangle geometry with the navigation
// kit's mesh builder (Recast per tile, then the kit's tile writer with the
// off-mesh links), and tiles from hand-written polygon arrays for the odd
// cases real geometry does not give. Tests and the bundle tools use it; the
// player never does.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/NavMesh/NavMesh.h"
#include "math/Vector3.h"

// The walkable source: triangles, each of a navigation layer. Layer 1
// ("Not Walkable") only blocks.
struct NavMeshSourceGeometry
{
    static constexpr int kNotWalkableLayer = 1;

    std::vector<float> vertices;   // x, y, z per vertex
    std::vector<int> triangles;    // three vertex indices per triangle, wound as AddQuad winds its top
    std::vector<uint8_t> layers;   // one per triangle

    // A horizontal rectangle at height y, walkable from above.
    void AddQuad(float minX, float minZ, float maxX, float maxZ, float y, int layer = 0);
    // A closed box; its top is walkable unless its layer is "Not Walkable".
    void AddBox(const Vector3f& min, const Vector3f& max, int layer = 0);
};

// A link from start to end, usable both ways unless one-way.
struct NavMeshLinkSource
{
    Vector3f start;
    Vector3f end;
    float radius = 0.5f;
    int layer = 0;
    bool bidirectional = true;
};

struct NavMeshBuildSettings
{
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    // Cells along one side of a tile.
    int tileSize = 34;
};

// Tile blocks on a grid, ready for the NavMesh asset.
struct NavMeshTileSet
{
    Vector3f origin;
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    std::vector<std::vector<uint8_t>> tiles;
};

// One tile for each grid cell the geometry touches that holds walkable
// polygons. False, with an error logged, when a build step fails.
bool BuildNavMeshTiles(const NavMeshSourceGeometry& geometry, const std::vector<NavMeshLinkSource>& links,
                       const NavMeshBuildSettings& settings, NavMeshTileSet& result);

// A tile written from explicit polygons: vertices in world units, each
// polygon a list of vertex indices (3 to 6, wound as AddQuad winds) and
// its layer. Each polygon's detail triangles list three indices into its own
// vertices followed by its extra detail vertices; without them it is split
// into a fan. Neighbours across shared edges are found by the writer.
struct HandTilePolygon
{
    std::vector<int> vertices;
    int layer = 0;
    std::vector<Vector3f> detailVertices;
    std::vector<int> detailTriangles;
};

struct HandTile
{
    std::vector<Vector3f> vertices;
    std::vector<HandTilePolygon> polygons;
    std::vector<NavMeshLinkSource> links;
    Vector3f boundsMin;
    Vector3f boundsMax;
    int tileX = 0;
    int tileY = 0;
    float cellSize = 0.1f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
};

// The kit's tile block, or empty (with an error logged) when the kit refuses it.
std::vector<uint8_t> WriteHandTile(const HandTile& tile);

// Fills the asset with the tiles and builds its runtime mesh.
void FillNavMeshAsset(NavMesh& asset, const NavMeshTileSet& tiles);
