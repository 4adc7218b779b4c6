// Path search, straightening, rays and the nearest polygon over the fixture.

#include <gtest/gtest.h>

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Tests/Runtime/NavMesh/NavMeshTestSupport.h"

namespace
{
using namespace NavMeshFixture;

// Checks a mesh query against the fixture mesh: path search and straightening, rays, and the
// nearest point kept clear of walls. FindRoute snaps both end points onto the mesh, takes a search
// through its begin, continue and end steps, and straightens the resulting polygons into a Route
// that the path tests inspect. The remaining tests call the query directly, on the fixture or on a
// single polygon built by hand. Every test creates its own query and filter, so a changed cost or
// radius does not reach another test.
struct Route
{
    dtResult searchStatus = 0;
    std::vector<dtPolyId> polygons;
    dtResult straightenStatus = 0;
    std::vector<float> points;
    std::vector<unsigned char> flags;
    int PointCount() const { return static_cast<int>(flags.size()); }
};

Route FindRoute(FixtureQuery& f, const float* start, const float* end, int cornerCapacity = 32)
{
    float from[3], to[3];
    const dtPolyId startRef = f.Nearest(start, from);
    const dtPolyId endRef = f.Nearest(end, to);
    Route route;
    f.query.BeginPathSearch(startRef, endRef, from, to, f.filter);
    // The budget is large so that one call can finish the search, and EndPathSearch then reports a
    // final result instead of one in progress.
    f.query.ContinuePathSearch(100000, nullptr);
    route.polygons.resize(256);
    int count = 0;
    route.searchStatus = f.query.EndPathSearch(route.polygons.data(), &count, 256);
    route.polygons.resize(static_cast<size_t>(count));
    // Without polygons there is nothing to straighten, and StraightenPath refuses an empty path.
    // Callers then see no corners and a straightenStatus still at 0.
    if (count == 0)
        return route;
    // The buffers are sized for the capacity, three floats a corner, and cut afterwards to the
    // corners really written. PointCount relies on that cut, because it counts flags.
    route.points.resize(static_cast<size_t>(cornerCapacity) * 3);
    route.flags.resize(static_cast<size_t>(cornerCapacity));
    std::vector<dtPolyId> refs(static_cast<size_t>(cornerCapacity));
    int corners = 0;
    route.straightenStatus = f.query.StraightenPath(from, to, route.polygons.data(), count, route.points.data(),
                                                    route.flags.data(), refs.data(), &corners, cornerCapacity);
    route.points.resize(static_cast<size_t>(corners) * 3);
    route.flags.resize(static_cast<size_t>(corners));
    return route;
}

// XZ distance from the point to the wall's footprint.
float DistanceToWall(const float* p)
{
    // Beside the wall one of the two differences is positive, and between its sides 0 wins. One
    // unit left of kWallMinX gives 1.
    const float dx = std::max({kWallMinX - p[0], 0.0f, p[0] - kWallMaxX});
    // Only the end at kWallMaxZ counts. For any smaller Z the wall is taken to go on, so dz is 0
    // there.
    const float dz = std::max(p[2] - kWallMaxZ, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

TEST(MeshQuery, APathAcrossTheWallRoundsItsEnd)
{
    FixtureQuery f;
    const float start[3] = {3, 0, 3};
    const float end[3] = {17, 0, 3};
    const Route route = FindRoute(f, start, end);
    ASSERT_EQ(route.searchStatus, DT_SUCCESS);
    ASSERT_GE(route.PointCount(), 4) << "start, two corners at the wall's end, end";
    EXPECT_EQ(route.flags.front(), DT_STRAIGHTPATH_START);
    EXPECT_EQ(route.flags.back(), DT_STRAIGHTPATH_END);
    bool crossed = false;
    // A corner is checked for distance, and the segment leading to it for the place where it
    // crosses x = 10.
    for (int i = 0; i < route.PointCount(); ++i)
    {
        const float* p = &route.points[i * 3];
        // The limit lies a little below the tiles' agent radius of 0.4, which leaves some slack.
        EXPECT_GE(DistanceToWall(p), 0.35f) << "corner " << i << " keeps the agent's radius";
        if (i > 0)
        {
            const float* q = &route.points[(i - 1) * 3];
            // A product of zero or less means the ends lie on different sides of x = 10 or touch
            // it. From x = 8 to x = 12 it is -4, and t below becomes 0.5. The second condition
            // prevents a division by zero when both ends lie on x = 10.
            if ((q[0] - 10.0f) * (p[0] - 10.0f) <= 0.0f && p[0] != q[0])
            {
                const float t = (10.0f - q[0]) / (p[0] - q[0]);
                EXPECT_GT(q[2] + t * (p[2] - q[2]), kWallMaxZ) << "the route passes beyond the wall's end";
                crossed = true;
            }
        }
    }
    // Without this, a route that stops before x = 10 would skip the Z check and still pass.
    EXPECT_TRUE(crossed);
}

TEST(MeshQuery, SearchesEndingShortOrAtOnce)
{
    FixtureQuery f;
    const float floor[3] = {3, 0, 3};
    const float nearby[3] = {3.2f, 0, 3.1f};
    ASSERT_EQ(f.Nearest(floor), f.Nearest(nearby)) << "both points lie on one polygon";

    const Route same = FindRoute(f, floor, nearby);
    EXPECT_EQ(same.searchStatus, DT_SUCCESS);
    EXPECT_EQ(same.polygons.size(), 1u);

    const Route unreachable = FindRoute(f, floor, kUnreachableIslandPoint);
    EXPECT_TRUE(dtStatusSucceed(unreachable.searchStatus));
    // A partial result is a success with a detail bit added, so it has to be tested by bit and
    // would not equal DT_SUCCESS.
    EXPECT_TRUE(dtStatusDetail(unreachable.searchStatus, DT_PARTIAL_RESULT));
    EXPECT_NE(unreachable.polygons.back(), f.Nearest(kUnreachableIslandPoint));

    const Route linked = FindRoute(f, floor, kLinkedIslandPoint);
    EXPECT_EQ(linked.searchStatus, DT_SUCCESS) << "the link reaches the island";
    EXPECT_EQ(linked.polygons.back(), f.Nearest(kLinkedIslandPoint));
    EXPECT_NE(std::find(linked.flags.begin(), linked.flags.end(), DT_STRAIGHTPATH_OFFMESH_CONNECTION),
              linked.flags.end())
        << "getting on the link is a corner of its own";

    const float end[3] = {17, 0, 3};
    // With room for one corner the start takes the only place, and the status reports the small
    // buffer on top of success.
    const Route single = FindRoute(f, floor, end, 1);
    EXPECT_EQ(single.straightenStatus, DT_SUCCESS | DT_BUFFER_TOO_SMALL);
    ASSERT_EQ(single.PointCount(), 1);
    EXPECT_EQ(single.flags[0], DT_STRAIGHTPATH_START);
}

TEST(MeshQuery, RaysStopAtWallsAndEndInsideTheMesh)
{
    FixtureQuery f;
    float from[3];
    const float start[3] = {3, 0, 3};
    const dtPolyId ref = f.Nearest(start, from);
    float t = 0, hit[3], normal[3];
    dtPolyId visited[32];
    int count = 0;

    const float inside[3] = {3.2f, 0, 3.1f};
    ASSERT_EQ(f.query.CastRay(ref, from, inside, f.filter, &t, hit, normal, visited, &count, 32), DT_SUCCESS);
    // FLT_MAX means that the ray reached its end without meeting a wall. A hit gives a fraction of
    // the ray's length, below 1.
    EXPECT_EQ(t, FLT_MAX);
    EXPECT_EQ(count, 1);

    const float throughWall[3] = {17, 0, 3};
    ASSERT_EQ(f.query.CastRay(ref, from, throughWall, f.filter, &t, hit, normal, visited, &count, 32), DT_SUCCESS);
    ASSERT_LT(t, 1.0f);
    // The mesh ends an agent radius before the wall, so the ray stops there and not at the wall
    // itself.
    EXPECT_NEAR(hit[0], kWallMinX - kAgentRadius, 0.25f);
    EXPECT_NEAR(normal[0], -1.0f, 0.01f) << "the wall faces the ray";

    float cost = 0;
    EXPECT_EQ(f.query.CastCostRay(ref, from, inside, f.filter, &t, &cost, normal), DT_SUCCESS);
    EXPECT_NEAR(cost, dtVdist(from, inside), 1e-3f) << "layer 0 costs 1 per unit";
    // The area cost multiplies the length, so the same ray now costs three times as much.
    f.filter.SetAreaCost(0, 3.0f);
    f.query.CastCostRay(ref, from, inside, f.filter, &t, &cost, normal);
    EXPECT_NEAR(cost, 3.0f * dtVdist(from, inside), 1e-3f);
}

TEST(MeshQuery, TheClearNearestPointKeepsTheRadiusFromWalls)
{
    FixtureQuery f;
    f.filter.SetRadius(0.5f);
    // 0.2 inside the mesh edge that runs along the floor's border at x = 0.
    const float outside[3] = {-0.5f, 0, 5};
    float edge[3];
    ASSERT_NE(f.Nearest(outside, edge), 0u);
    // This point is 0.2 from the edge, so a radius of 0.5 has to push it about 0.3 further in.
    const float nearEdge[3] = {edge[0] + 0.2f, 0, 5};
    dtPolyId ref = 0;
    float point[3];
    ASSERT_EQ(f.query.NearestPolygonClear(nearEdge, kExtents, f.filter, &ref, point), DT_SUCCESS);
    ASSERT_NE(ref, 0u);
    float distance = 0, hit[3], normal[3];
    f.query.DistanceToWall(ref, point, 2.0f, f.filter, &distance, hit, normal);
    EXPECT_GE(distance, 0.5f - 1e-3f);
    EXPECT_NEAR(point[2], 5.0f, 0.05f) << "pushed straight out of the wall";

    const float offMesh[3] = {40, 0, 40};
    EXPECT_EQ(f.query.NearestPolygonClear(offMesh, kExtents, f.filter, &ref, point), DT_SUCCESS);
    // Finding nothing is still a success, so callers must look at the reference. It was set by the
    // call above, which shows that this call resets it.
    EXPECT_EQ(ref, 0u);
    EXPECT_EQ(point[0], 40.0f) << "nothing found: the point stays";
}

TEST(MeshQuery, APushThatHitsTheOppositeWallFails)
{
    // One strip 0.6 wide: clear of one wall by 0.5 is into the other.
    HandTile strip;
    strip.vertices = {{0, 0, 0}, {0, 0, 0.6f}, {4, 0, 0.6f}, {4, 0, 0}};
    strip.polygons.push_back({{0, 1, 2, 3}});
    strip.boundsMin = Vector3f(0, 0, 0);
    strip.boundsMax = Vector3f(4, 1, 0.6f);
    NavMeshTileSet tiles;
    tiles.tileWidth = tiles.tileHeight = 4;
    tiles.tiles.push_back(WriteHandTile(strip));
    ASSERT_FALSE(tiles.tiles[0].empty());
    dtTiledNavMesh mesh;
    ASSERT_TRUE(BuildMesh(mesh, tiles));
    dtMeshQuery query;
    ASSERT_EQ(query.InitQuery(&mesh, 64), DT_SUCCESS);
    dtAreaFilter filter;
    // Moving clear of the wall at z = 0 leads to z = 0.5, only 0.1 from the wall at z = 0.6.
    const float middle[3] = {2, 0, 0.25f};
    dtPolyId ref = 0;
    float point[3];
    // The plain search finds the strip first, so the failure below comes from the radius and not
    // from a missing polygon.
    EXPECT_EQ(query.NearestPolygon(middle, kExtents, filter, &ref, point), DT_SUCCESS);
    ASSERT_NE(ref, 0u);
    filter.SetRadius(0.5f);
    EXPECT_EQ(query.NearestPolygonClear(middle, kExtents, filter, &ref, point), DT_FAILURE);
}

TEST(MeshQuery, UnusableArgumentsFailBeforeTheKitSeesThem)
{
    dtMeshQuery unbound;
    dtAreaFilter filter;
    const float point[3] = {1, 0, 1};
    dtPolyId ref = 0;
    float out[3];
    EXPECT_EQ(unbound.NearestPolygon(point, NavMeshFixture::kExtents, filter, &ref, out), DT_FAILURE | DT_INVALID_PARAM);

    FixtureQuery f;
    EXPECT_EQ(f.query.InitQuery(&f.mesh, 0), DT_FAILURE | DT_INVALID_PARAM);
    EXPECT_EQ(f.query.InitQuery(&f.mesh, dtMeshQuery::kMaxNodes + 1), DT_FAILURE | DT_INVALID_PARAM);
    // A valid setup follows the refused ones, so the failures below are due to their own
    // arguments.
    ASSERT_EQ(f.query.InitQuery(&f.mesh, 256), DT_SUCCESS);
    const float nan[3] = {NAN, 0, 0};
    EXPECT_EQ(f.query.NearestPolygon(nan, kExtents, f.filter, &ref, out), DT_FAILURE | DT_INVALID_PARAM);
    dtPolyId path[4];
    int count = 0;
    EXPECT_EQ(f.query.EndPathSearch(path, &count, 0), DT_FAILURE | DT_INVALID_PARAM);
    EXPECT_EQ(f.query.StraightenPath(point, point, path, 0, out, nullptr, nullptr, &count, 4),
              DT_FAILURE | DT_INVALID_PARAM);
}
} // namespace
