// The navigation layer against the bare kit on the test fixture's mesh:
// 1,000 routes (nearest polygons, a sliced search, the straightened path)
// through the engine's query and through the same kit calls, and building
// the runtime mesh from stored tiles with the tile check against adding the
// same blocks to the kit unchecked.

#include <benchmark/benchmark.h>

#include <DetourAlloc.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <vector>

#include "Runtime/NavMesh/NavMesh.h"
#include "Tests/Runtime/NavMesh/NavMeshTestSupport.h"

namespace
{
using namespace NavMeshFixture;

// Runs the same work through the engine's classes and through plain kit calls, in two pairs: route
// searches and mesh loading. Both route benchmarks draw their points from Pairs() and search the
// mesh held by a FixtureQuery, and both load benchmarks start from the tiles of Tiles(). The two
// sides of a pair are written step for step alike, so a change to one belongs in the other as
// well.
constexpr int kRoutes = 1000;
constexpr int kNodes = 2048;
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 32;

struct PointPair
{
    float start[3];
    float end[3];
};

// Fixed pseudo-random points over the floor.
const std::vector<PointPair>& Pairs()
{
    static const std::vector<PointPair> s_Pairs = [] {
        std::vector<PointPair> pairs(kRoutes);
        unsigned int state = 12345;
        auto next = [&state] {
            // A linear congruential step that wraps at 32 bits, so the sequence is the same on
            // every run.
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits, which a float holds exactly, become a fraction from 0 up to 1 and
            // then a coordinate between 0.5 and 19.5. The first step from 12345 gives 87628868,
            // then 342300 after the shift, and so about 0.888.
            return 0.5f + 19.0f * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        };
        for (PointPair& pair : pairs)
        {
            pair.start[0] = next();
            pair.start[1] = 0;
            pair.start[2] = next();
            pair.end[0] = next();
            pair.end[1] = 0;
            pair.end[2] = next();
        }
        return pairs;
    }();
    return s_Pairs;
}

void BM_NavMeshRoutesThroughEngine(benchmark::State& state)
{
    FixtureQuery f;
    dtPolyId path[kMaxPath];
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyId refs[kMaxCorners];
    for (auto _ : state)
    {
        int total = 0;
        for (const PointPair& pair : Pairs())
        {
            dtPolyId startRef = 0, endRef = 0;
            float from[3], to[3];
            f.query.NearestPolygon(pair.start, kExtents, f.filter, &startRef, from);
            f.query.NearestPolygon(pair.end, kExtents, f.filter, &endRef, to);
            // A sliced search keeps its state in the query, so begin, continue and end must run in
            // this order, and one route must end before the next begins. The large step budget is
            // meant to let a single continue call do the whole search.
            f.query.BeginPathSearch(startRef, endRef, from, to, f.filter);
            f.query.ContinuePathSearch(100000, nullptr);
            int count = 0;
            f.query.EndPathSearch(path, &count, kMaxPath);
            int cornerCount = 0;
            // With no path there is nothing to straighten and path holds no valid entry;
            // cornerCount then stays 0 and the route adds nothing to the total.
            if (count > 0)
                f.query.StraightenPath(from, to, path, count, corners, flags, refs, &cornerCount, kMaxCorners);
            total += cornerCount;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_NavMeshRoutesThroughEngine)->Unit(benchmark::kMillisecond);

void BM_NavMeshRoutesThroughKit(benchmark::State& state)
{
    FixtureQuery f;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // Opened on the fixture's own kit mesh, so both route benchmarks search identical polygons.
    // Only the query object is separate.
    query->init(f.mesh.GetKitMesh(), kNodes);
    dtQueryFilter filter;
    dtPolyRef path[kMaxPath];
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    for (auto _ : state)
    {
        int total = 0;
        for (const PointPair& pair : Pairs())
        {
            dtPolyRef startRef = 0, endRef = 0;
            float from[3], to[3];
            query->findNearestPoly(pair.start, kExtents, &filter, &startRef, from);
            query->findNearestPoly(pair.end, kExtents, &filter, &endRef, to);
            query->initSlicedFindPath(startRef, endRef, from, to, &filter);
            query->updateSlicedFindPath(100000, nullptr);
            int count = 0;
            query->finalizeSlicedFindPath(path, &count, kMaxPath);
            int cornerCount = 0;
            if (count > 0)
                query->findStraightPath(from, to, path, count, corners, flags, refs, &cornerCount, kMaxCorners);
            total += cornerCount;
        }
        benchmark::DoNotOptimize(total);
    }
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_NavMeshRoutesThroughKit)->Unit(benchmark::kMillisecond);

void BM_NavMeshLoadChecked(benchmark::State& state)
{
    NavMesh asset(kMemBaseObject, kCreateObjectDefault);
    // Filled once before the loop, so that the timed part is OnAfterLoad and not the copying of
    // tiles into the asset.
    FillNavMeshAsset(asset, Tiles());
    for (auto _ : state)
    {
        asset.OnAfterLoad(kAfterLoadFromDisk);
        benchmark::DoNotOptimize(asset.GetNavMesh());
    }
}
BENCHMARK(BM_NavMeshLoadChecked)->Unit(benchmark::kMicrosecond);

void BM_NavMeshLoadRaw(benchmark::State& state)
{
    const NavMeshTileSet& tiles = Tiles();
    // The kit wants the largest polygon count of any one tile, not the sum, and sizes the polygon
    // part of its references from it. Starting at 1 keeps the value positive even for tiles
    // without polygons.
    int maxPolys = 1;
    for (const std::vector<uint8_t>& tile : tiles.tiles)
        maxPolys = std::max(maxPolys, reinterpret_cast<const dtMeshHeader*>(tile.data())->polyCount);
    dtNavMeshParams params{};
    params.orig[0] = tiles.origin.x;
    params.orig[1] = tiles.origin.y;
    params.orig[2] = tiles.origin.z;
    params.tileWidth = tiles.tileWidth;
    params.tileHeight = tiles.tileHeight;
    params.maxTiles = static_cast<int>(tiles.tiles.size());
    params.maxPolys = maxPolys;
    for (auto _ : state)
    {
        dtNavMesh* mesh = dtAllocNavMesh();
        mesh->init(&params);
        for (const std::vector<uint8_t>& tile : tiles.tiles)
        {
            // The mesh needs a block of its own: adding a tile writes links into it, and
            // DT_TILE_FREE_DATA makes the mesh release it with the kit's allocator. That is why it
            // comes from dtAlloc, and why dtFreeNavMesh below also frees the blocks.
            auto* block = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
            std::memcpy(block, tile.data(), tile.size());
            mesh->addTile(block, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr);
        }
        benchmark::DoNotOptimize(mesh);
        dtFreeNavMesh(mesh);
    }
}
BENCHMARK(BM_NavMeshLoadRaw)->Unit(benchmark::kMicrosecond);
} // namespace
