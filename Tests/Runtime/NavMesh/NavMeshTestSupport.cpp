/*
 * Builds one shared set of navigation tiles, copies it into runtime meshes, and gives the tests a
 * ready query and a log catcher. The builder runs on the first call of Tiles(); BuildMesh then
 * copies each tile into Detour memory, so a mesh works on bytes of its own. FixtureQuery fills its
 * mesh before it binds the query to it. ErrorCapture receives log lines through one file-level
 * pointer, which names the instance constructed last.
 */
#include "Tests/Runtime/NavMesh/NavMeshTestSupport.h"

#include <DetourAlloc.h>

#include <cstring>

#include "Runtime/NavMesh/NavMeshTileCheck.h"

namespace NavMeshFixture
{
const NavMeshTileSet& Tiles()
{
    static const NavMeshTileSet s_Tiles = [] {
        NavMeshSourceGeometry geometry;
        geometry.AddQuad(0, 0, 20, 20, 0);
        geometry.AddBox(Vector3f(kWallMinX, 0, 0), Vector3f(kWallMaxX, 3, kWallMaxZ),
                        NavMeshSourceGeometry::kNotWalkableLayer);
        geometry.AddBox(Vector3f(14, 0, 15), Vector3f(18, kIslandHeight, 19));
        geometry.AddBox(Vector3f(2, 0, 15), Vector3f(6, kIslandHeight, 19));
        NavMeshLinkSource ledge;
        ledge.start = Vector3f(13.0f, 0.0f, 17.0f);
        ledge.end = Vector3f(14.8f, kIslandHeight, 17.0f);
        NavMeshBuildSettings settings;
        settings.agentRadius = kAgentRadius;
        NavMeshTileSet tiles;
        BuildNavMeshTiles(geometry, {ledge}, settings, tiles);
        return tiles;
    }();
    return s_Tiles;
}

bool BuildMesh(dtTiledNavMesh& mesh, const NavMeshTileSet& tiles)
{
    // The mesh needs one polygon limit for all tiles, so the largest header count wins: tiles of
    // 5, 12 and 7 polygons give 12. Starting at 1 keeps the limit above zero.
    int maxPolys = 1;
    for (const std::vector<uint8_t>& tile : tiles.tiles)
        maxPolys = std::max(maxPolys, reinterpret_cast<const dtMeshHeader*>(tile.data())->polyCount);
    const float origin[3] = {tiles.origin.x, tiles.origin.y, tiles.origin.z};
    if (dtStatusFailed(mesh.Init(origin, tiles.tileWidth, tiles.tileHeight, static_cast<int>(tiles.tiles.size()),
                                 maxPolys)))
        return false;
    for (const std::vector<uint8_t>& tile : tiles.tiles)
    {
        auto* block = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        std::memcpy(block, tile.data(), tile.size());
        // A non-zero check result means the tile is refused, and the short circuit then keeps it
        // from AddTile. The block is freed here only on refusal; after a successful AddTile this
        // function lets go of it.
        if (CheckNavMeshTile(block, tile.size()) || dtStatusFailed(mesh.AddTile(block, static_cast<int>(tile.size()))))
        {
            dtFree(block);
            return false;
        }
    }
    return true;
}
} // namespace NavMeshFixture

FixtureQuery::FixtureQuery()
{
    NavMeshFixture::BuildMesh(mesh);
    query.InitQuery(&mesh, 2048);
}

dtPolyId FixtureQuery::Nearest(const float* point, float* onMesh) const
{
    dtPolyId ref = 0;
    float nearest[3];
    query.NearestPolygon(point, NavMeshFixture::kExtents, filter, &ref, nearest);
    if (onMesh)
        std::memcpy(onMesh, nearest, sizeof(nearest));
    return ref;
}

namespace
{
ErrorCapture* s_Capture = nullptr;
}

ErrorCapture::ErrorCapture()
{
    s_Capture = this;
    SetLogCallback(&Record, false);
}

ErrorCapture::~ErrorCapture()
{
    SetLogCallback(nullptr, false);
    s_Capture = nullptr;
}

void ErrorCapture::Record(const char* message, const char*, LogType type)
{
    if (s_Capture && type == kLogTypeError)
        s_Capture->m_Errors.push_back(message);
}
