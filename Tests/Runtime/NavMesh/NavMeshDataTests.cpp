// The runtime mesh: references, off-mesh link state, and the navigation mesh
// asset with its refusal of corrupt tiles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshTileCheck.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/Word.h"
#include "Tests/Runtime/NavMesh/NavMeshTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
using namespace NavMeshFixture;

// Checks the runtime mesh and the asset that carries its tiles: polygon references, link state,
// refusal of bad tiles and loading from files. The corruption cases copy the fixture's tiles,
// damage one through TileBytes and compare the checker's answer with the error logged by the
// asset. MakeAsset builds that asset, and the calling test deletes it. The last two tests load
// assets through the persistent manager, one just written and one from the sample bundle, and run
// queries on them.
const bool s_NavMeshRegistered = AddObjectModelTestClass(&NavMesh::RegisterClass);

// The first off-mesh link polygon of the mesh.
dtPolyId FindLink(const dtTiledNavMesh& mesh)
{
    for (int i = 0; i < mesh.GetMaxTiles(); ++i)
    {
        const dtMeshTile* tile = mesh.GetTile(i);
        // A slot without a tile has no header. Link polygons start at offMeshBase, so adding that
        // index to the tile's base reference names the first one.
        if (tile->header && tile->header->offMeshConCount > 0)
            return mesh.BaseRefOf(tile) | static_cast<dtPolyId>(tile->header->offMeshBase);
    }
    // 0 is the reference for no polygon, and the caller has to test for it.
    return 0;
}

TEST(NavMeshData, FixtureTilesPassTheCheckAndCoverTheGrid)
{
    const NavMeshTileSet& tiles = Tiles();
    ASSERT_EQ(tiles.tiles.size(), 9u);
    for (const std::vector<uint8_t>& tile : tiles.tiles)
        EXPECT_EQ(CheckNavMeshTile(tile.data(), tile.size()), nullptr);
    FixtureQuery f;
    EXPECT_NE(f.mesh.GetRevision(), 0);
    dtTiledNavMesh other;
    ASSERT_TRUE(BuildMesh(other));
    // The two meshes hold the same tiles, so the stamp belongs to the mesh object and not to its
    // contents.
    EXPECT_NE(other.GetRevision(), f.mesh.GetRevision()) << "each mesh has its own stamp";
}

TEST(NavMeshData, ReferencesResolveOnlyWhenTileSaltAndIndexHold)
{
    FixtureQuery f;
    const float point[3] = {3, 0, 3};
    const dtPolyId ref = f.Nearest(point);
    ASSERT_NE(ref, 0u);
    const dtNavMesh& kit = *f.mesh.GetKitMesh();
    unsigned int salt = 0, tileIndex = 0, polyIndex = 0;
    // Taking a good reference apart lets each bad case below change one part and keep the others
    // valid or in range.
    kit.decodePolyId(ref, salt, tileIndex, polyIndex);
    const int polyCount = kit.getTile(static_cast<int>(tileIndex))->header->polyCount;

    struct Case
    {
        const char* name;
        dtPolyId ref;
        // Reference 0 gives the bare failure bit, while the other bad ones add Detour's bit for an
        // invalid parameter, which makes 0x80000008.
        dtResult expected;
    } cases[] = {
        {"the polygon", ref, DT_SUCCESS},
        {"no polygon", 0, 0x80000000u},
        {"a stale salt", kit.encodePolyId(salt + 1, tileIndex, polyIndex), 0x80000008u},
        {"an index equal to the count", kit.encodePolyId(salt, tileIndex, static_cast<unsigned int>(polyCount)),
         0x80000008u},
        {"a tile past the grid", kit.encodePolyId(salt, static_cast<unsigned int>(kit.getMaxTiles()), 0),
         0x80000008u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        EXPECT_EQ(f.mesh.ResolvePolyId(c.ref, &tile, &poly), c.expected);
        // The short check must agree with the full one for good and bad references alike.
        EXPECT_EQ(f.mesh.IsValidPolyId(c.ref), c.expected == DT_SUCCESS);
    }
}

TEST(NavMeshData, LinkStateAndEndPointsFollowTheDirectionOfEntry)
{
    FixtureQuery f;
    const dtPolyId link = FindLink(f.mesh);
    ASSERT_NE(link, 0u);
    unsigned short state = 0;
    ASSERT_EQ(f.mesh.GetLinkState(link, &state), DT_SUCCESS);
    EXPECT_EQ(state, kLinkActive) << "loaded links are active and free";
    // Occupied is a bit beside active. Setting and clearing it must leave the active bit as it
    // was.
    EXPECT_EQ(f.mesh.SetLinkOccupied(link, true), DT_SUCCESS);
    f.mesh.GetLinkState(link, &state);
    EXPECT_EQ(state, kLinkActive | kLinkOccupied);
    f.mesh.SetLinkOccupied(link, false);
    f.mesh.GetLinkState(link, &state);
    EXPECT_EQ(state, kLinkActive);

    const float floorPoint[3] = {13, 0, 17};
    const dtPolyId ground = f.Nearest(floorPoint);
    EXPECT_EQ(f.mesh.SetLinkOccupied(ground, true), 0x80000000u) << "a ground polygon has no link state";
    EXPECT_EQ(f.mesh.GetLinkState(0, &state), 0x80000000u);

    float start[3], end[3];
    // The first argument is the polygon the agent comes from, and it decides which end is reported
    // as the start. Swapping ground for island below swaps the two points.
    ASSERT_TRUE(dtStatusSucceed(f.mesh.GetLinkEndPoints(ground, link, start, end)));
    EXPECT_NEAR(start[0], 13.0f, 0.01f);
    EXPECT_NEAR(end[0], 14.8f, 0.01f);
    const dtPolyId island = f.Nearest(kLinkedIslandPoint);
    ASSERT_TRUE(dtStatusSucceed(f.mesh.GetLinkEndPoints(island, link, start, end)));
    EXPECT_NEAR(start[0], 14.8f, 0.01f) << "entered from the island, the link starts there";
    EXPECT_NEAR(end[0], 13.0f, 0.01f);
}

// Tile corruptions ------------------------------------------------------------------------

struct TileBytes
{
    // Held by reference, so edits land in the caller's vector. Pointers and references taken from
    // it are void once the vector is resized.
    std::vector<uint8_t>& bytes;
    dtMeshHeader& Header() { return *reinterpret_cast<dtMeshHeader*>(bytes.data()); }
    // The vertices follow the header, three floats each, and the size is rounded up to a multiple
    // of 4. A size of 60 stays 60, as (60 + 3) & ~3 shows.
    size_t PolysOffset() { return sizeof(dtMeshHeader) + ((sizeof(float) * 3 * Header().vertCount + 3) & ~size_t(3)); }
    dtPoly& Poly(int i) { return reinterpret_cast<dtPoly*>(bytes.data() + PolysOffset())[i]; }
    dtBVNode* Tree()
    {
        // The place of the tree is worked out from the header's counts, so it has to be fetched
        // before any of them is changed.
        const dtMeshHeader& h = Header();
        // The terms are the sections between vertices and tree: polygons, links, detail meshes,
        // detail vertices and detail triangles of 4 bytes each.
        size_t offset = PolysOffset() + sizeof(dtPoly) * h.polyCount + sizeof(dtLink) * h.maxLinkCount +
                        sizeof(dtPolyDetail) * h.detailMeshCount + sizeof(float) * 3 * h.detailVertCount +
                        4 * h.detailTriCount;
        return reinterpret_cast<dtBVNode*>(bytes.data() + ((offset + 3) & ~size_t(3)));
    }
};

// The fixture tile with the most polygons: it has a tree with escapes.
size_t LargestTile()
{
    size_t best = 0;
    for (size_t i = 0; i < Tiles().tiles.size(); ++i)
    {
        // The comparison is strict, so the first of several equally large tiles is chosen.
        if (reinterpret_cast<const dtMeshHeader*>(Tiles().tiles[i].data())->polyCount >
            reinterpret_cast<const dtMeshHeader*>(Tiles().tiles[best].data())->polyCount)
            best = i;
    }
    return best;
}

// One way to damage a tile, with the exact text the checker must answer. The function edits the
// bytes in place, so it has to be given a copy.
struct Corruption
{
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* problem;
};

// The texts also pin the order of the checks. Raising polyCount alone upsets both the size and the
// off-mesh tally, and the tally is reported. The case after it raises offMeshBase and
// detailMeshCount too, which mends the tally and leaves the size as the problem.
const Corruption kCorruptions[] = {
    {"a byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }, "its size does not match its counts"},
    {"polygon count + 1", [](std::vector<uint8_t>& b) { TileBytes{b}.Header().polyCount += 1; },
     "its off-mesh polygons do not close its polygon list"},
    {"all counts for one more polygon",
     [](std::vector<uint8_t>& b) {
         TileBytes t{b};
         t.Header().polyCount += 1;
         t.Header().offMeshBase += 1;
         t.Header().detailMeshCount += 1;
     },
     "its size does not match its counts"},
    {"vertex index = count",
     [](std::vector<uint8_t>& b) {
         TileBytes t{b};
         // Indices run from 0 to the count less one, so the count itself is the first bad value.
         t.Poly(0).verts[1] = static_cast<unsigned short>(t.Header().vertCount);
     },
     "a polygon's vertex index is out of range"},
    {"neighbour past the polygons",
     [](std::vector<uint8_t>& b) {
         TileBytes t{b};
         // Detour stores neighbours one higher than their index, with 0 for none. polyCount
         // therefore still names the last polygon, and one more is the first bad value.
         t.Poly(0).neis[0] = static_cast<unsigned short>(t.Header().polyCount + 1);
     },
     "a polygon's neighbour index is out of range"},
    {"area 32", [](std::vector<uint8_t>& b) { TileBytes{b}.Poly(0).setArea(32); }, "a polygon's area is 32 or more"},
    {"tree escape past the end",
     [](std::vector<uint8_t>& b) {
         TileBytes t{b};
         // A negative value is an escape, the number of nodes to skip. From node 0 a skip of
         // bvNodeCount ends exactly at the end of the tree, and this one goes one further.
         t.Tree()[0].i = -(t.Header().bvNodeCount + 1);
     },
     "a tree node's escape leads past the tree"},
    {"NaN bounds",
     [](std::vector<uint8_t>& b) { TileBytes{b}.Header().bmin[0] = std::numeric_limits<float>::quiet_NaN(); },
     "a header value is not a finite number"},
    {"bad magic", [](std::vector<uint8_t>& b) { TileBytes{b}.Header().magic = 0; }, "it is not a navigation tile"},
    {"no room for links", [](std::vector<uint8_t>& b) { TileBytes{b}.Header().maxLinkCount = 0; },
     "its size does not match its counts"},
};

// The caller owns the asset and has to delete it. Its name, Level, turns up in the expected error
// texts.
NavMesh* MakeAsset(const NavMeshTileSet& tiles)
{
    auto* asset = static_cast<NavMesh*>(Object::Produce(NavMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetName("Level");
    FillNavMeshAsset(*asset, tiles);
    return asset;
}

TEST(NavMeshData, CorruptTilesAreRefusedAndNothingIsLoaded)
{
    const size_t victim = LargestTile();
    // The escape case writes to node 0, which is a branch only if the tree has more than one node.
    ASSERT_GT(reinterpret_cast<const dtMeshHeader*>(Tiles().tiles[victim].data())->bvNodeCount, 1);
    for (const Corruption& corruption : kCorruptions)
    {
        SCOPED_TRACE(corruption.name);
        // Tiles() hands out shared data, so the damage is done to a copy.
        NavMeshTileSet tiles = Tiles();
        corruption.apply(tiles.tiles[victim]);
        EXPECT_STREQ(CheckNavMeshTile(tiles.tiles[victim].data(), tiles.tiles[victim].size()), corruption.problem);

        // The capture covers both the filling and the request for the mesh, so the single error
        // may come from either step.
        ErrorCapture capture;
        NavMesh* asset = MakeAsset(tiles);
        // One corrupt tile is enough to leave the asset without any mesh, although the other eight
        // are good.
        EXPECT_EQ(asset->GetNavMesh(), nullptr);
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_EQ(capture.Errors()[0], FormatString("NavMesh \"Level\" was not loaded: tile %d is corrupt (%s).",
                                                    static_cast<int>(victim), corruption.problem));
        DeleteObject(asset);
    }
}

TEST(NavMeshData, TilesThatTheGridCannotTakeAreRefused)
{
    // The tiles themselves are sound here, and it is the grid that refuses them. The copy of tile
    // 0 is added after the nine fixture tiles, so the message names it as tile 9.
    struct Case
    {
        const char* name;
        std::function<void(NavMeshTileSet&)> apply;
        const char* error;
    } cases[] = {
        {"a tile width of 0", [](NavMeshTileSet& t) { t.tileWidth = 0; },
         "NavMesh \"Level\" was not loaded: has no valid tile grid (status 0x80000008)."},
        {"two tiles in one cell", [](NavMeshTileSet& t) { t.tiles.push_back(t.tiles[0]); },
         "NavMesh \"Level\" was not loaded: tile 9 could not be added (status 0x80000080)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NavMeshTileSet tiles = Tiles();
        c.apply(tiles);
        ErrorCapture capture;
        NavMesh* asset = MakeAsset(tiles);
        EXPECT_EQ(asset->GetNavMesh(), nullptr);
        EXPECT_EQ(capture.Errors(), std::vector<std::string>{c.error});
        DeleteObject(asset);
    }
}

} // namespace

// Adds nothing to its base and only gives the tests below a suite name of their own.
class NavMeshAssetFile : public PersistentManagerFixture
{
};

namespace
{
TEST_F(NavMeshAssetFile, AStoredMeshLoadsAndAnswersQueries)
{
    {
        NavMesh* asset = MakeAsset(Tiles());
        asset->SetHasHeightMesh(true);
        DataFolderWriter writer(Folder());
        writer.Add("navigation.assets", *asset);
        ASSERT_TRUE(writer.Write());
        // The original is deleted and the stream unloaded, so the lookup below has to read the
        // file and cannot return the object still in memory.
        DeleteObject(asset);
        Manager().UnloadStream("navigation.assets");
    }
    auto* loaded = static_cast<NavMesh*>(
        PPtr<Object>::FromInstanceID(Manager().PathAndLocalIDToInstanceID("navigation.assets", 1)).Get());
    ASSERT_NE(loaded, nullptr);
    // The static cast above checks nothing, so the class is confirmed before the object is used as
    // a mesh.
    ASSERT_TRUE(loaded->IsDerivedFrom(NavMesh::kClassID));
    EXPECT_TRUE(loaded->HasHeightMesh());
    EXPECT_EQ(loaded->GetTiles().size(), Tiles().tiles.size());
    ASSERT_NE(loaded->GetNavMesh(), nullptr);

    dtMeshQuery query;
    ASSERT_EQ(query.InitQuery(loaded->GetNavMesh(), 256), DT_SUCCESS);
    dtAreaFilter filter;
    dtPolyId ref = 0;
    float nearest[3];
    const float point[3] = {3, 0, 3};
    // An answered query shows that the tiles came back usable and not merely in the right number.
    EXPECT_EQ(query.NearestPolygon(point, kExtents, filter, &ref, nearest), DT_SUCCESS);
    EXPECT_NE(ref, 0u);
}
} // namespace

namespace
{
// The sample bundle's second level carries a mesh that reaches its ledge.
TEST_F(NavMeshAssetFile, TheSampleLevelMeshClimbsItsLedge)
{
    SetBaseFolder(ORVEX_SAMPLE_BUNDLE_DATA);
    const std::string file = "sharedassets1.assets";
    SerializedFile* shared = Manager().GetSerializedFile(file);
    ASSERT_NE(shared, nullptr);
    std::vector<int> pathIDs;
    shared->GetAllPathIDs(pathIDs);
    NavMesh* asset = nullptr;
    for (int pathID : pathIDs)
    {
        // The class is read from the file's table, so only mesh objects are loaded. If there were
        // several, the last would be used.
        if (shared->GetClassID(pathID) == NavMesh::kClassID)
            asset = static_cast<NavMesh*>(
                PPtr<Object>::FromInstanceID(Manager().PathAndLocalIDToInstanceID(file, pathID)).Get());
    }
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(asset->GetNavMesh(), nullptr);

    dtMeshQuery query;
    ASSERT_EQ(query.InitQuery(asset->GetNavMesh(), 512), DT_SUCCESS);
    dtAreaFilter filter;
    const float floor[3] = {2, 0, 2};
    // The ledge is 1.5 above the floor, so the two points should settle on different polygons.
    const float ledge[3] = {9.5f, 1.5f, 9.5f};
    dtPolyId startRef = 0, endRef = 0;
    float from[3], to[3];
    query.NearestPolygon(floor, kExtents, filter, &startRef, from);
    query.NearestPolygon(ledge, kExtents, filter, &endRef, to);
    // Both ends must be on the mesh, or a failed search would say nothing about the link.
    ASSERT_NE(startRef, 0u);
    ASSERT_NE(endRef, 0u);
    query.BeginPathSearch(startRef, endRef, from, to, filter);
    query.ContinuePathSearch(1000, nullptr);
    dtPolyId path[64];
    int count = 0;
    // A path that ends short also counts as a success but carries the partial bit. Comparing with
    // plain DT_SUCCESS demands that the ledge is really reached.
    EXPECT_EQ(query.EndPathSearch(path, &count, 64), DT_SUCCESS) << "the link reaches the ledge";
}
} // namespace
