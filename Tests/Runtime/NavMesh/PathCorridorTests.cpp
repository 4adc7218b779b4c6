// The corridor's merges, its state beside the kit's, moving over a link, and
// the wall boundary's choice of the nearest segments.

#include <gtest/gtest.h>

#include <DetourCommon.h>

#include <algorithm>
#include <vector>

#include "Runtime/NavMesh/PathCorridor.h"
#include "Tests/Runtime/NavMesh/NavMeshTestSupport.h"

namespace
{
using namespace NavMeshFixture;

TEST(PathCorridor, MergesKeepTheFurthestCommonPolygon)
{
    using Merge = int (*)(dtPolyRef*, int, int, const dtPolyRef*, int);
    // The path is merged in a buffer of capacity entries. With {1, 2, 3, 4} in room for 4 and
    // visited {1, 8, 9}, the last common polygon is 1; the visited ones go in front in reverse as
    // 9, 8, 1, and only 2 of the old path still fits. At the other end, {1, 2, 3} and visited {3,
    // 6, 7} in room for 4 keep 6 and lose 7.
    struct Case
    {
        const char* name;
        Merge merge;
        std::vector<dtPolyRef> path;
        int capacity;
        std::vector<dtPolyRef> visited;
        std::vector<dtPolyRef> expected;
    } cases[] = {
        {"start moved back out of the path", dtMergeCorridorStartMoved, {1, 2, 3, 4, 5}, 8, {1, 9}, {9, 1, 2, 3, 4, 5}},
        {"start moved along the path", dtMergeCorridorStartMoved, {1, 2, 3, 4, 5}, 8, {1, 2, 3}, {3, 4, 5}},
        {"start moved off a full path", dtMergeCorridorStartMoved, {1, 2, 3, 4}, 4, {1, 8, 9}, {9, 8, 1, 2}},
        {"end moved beyond the path", dtMergeCorridorEndMoved, {1, 2, 3}, 8, {3, 6, 7}, {1, 2, 3, 6, 7}},
        {"end moved beyond a full path", dtMergeCorridorEndMoved, {1, 2, 3}, 4, {3, 6, 7}, {1, 2, 3, 6}},
        {"end moved back into the path", dtMergeCorridorEndMoved, {1, 2, 3}, 8, {3, 2}, {1, 2}},
        {"a shortcut over the middle", dtMergeCorridorStartShortcut, {1, 2, 3, 4, 5}, 8, {1, 9, 4}, {1, 9, 4, 5}},
        {"a shortcut that stays on the start", dtMergeCorridorStartShortcut, {1, 2, 3}, 8, {1}, {1, 2, 3}},
        {"nothing in common", dtMergeCorridorStartMoved, {1, 2, 3}, 8, {7, 8}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<dtPolyRef> path = c.path;
        // The merge works in place and may grow the path, so the vector is widened to the capacity
        // first, while the count passed on stays that of the real path. The zeros added here are
        // only room.
        path.resize(static_cast<size_t>(c.capacity));
        const int count = c.merge(path.data(), static_cast<int>(c.path.size()), c.capacity, c.visited.data(),
                                  static_cast<int>(c.visited.size()));
        // Cut back to the returned count, so that the comparison sees neither spare room nor
        // leftovers of the old path.
        path.resize(static_cast<size_t>(count));
        EXPECT_EQ(path, c.expected);
    }
}

TEST(PathCorridor, StateFlagsAndRevisionFollowResetsAndPaths)
{
    FixtureQuery f;
    dtCorridor corridor;
    EXPECT_EQ(corridor.GetStateFlags(), dtCorridor::kValid) << "a new corridor is valid";
    EXPECT_EQ(corridor.GetRevision(), 0);
    const float start[3] = {3, 0, 3};
    // Called before Init on purpose: there is no room for even the one polygon a reset stores.
    corridor.ResetCorridor(f.Nearest(start), start, f.query);
    EXPECT_EQ(corridor.GetPathCount(), 0) << "without room nothing happens";
    ASSERT_TRUE(corridor.Init(4));
    EXPECT_FALSE(corridor.Init(8)) << "room is given once";

    // Clearing the flag first gives the reset something to undo; otherwise the check for kValid
    // would pass on the initial state.
    corridor.SetValid(false);
    corridor.ResetCorridor(f.Nearest(start), start, f.query);
    EXPECT_EQ(corridor.GetStateFlags(), dtCorridor::kValid);
    EXPECT_EQ(corridor.GetRevision(), f.mesh.GetRevision());
    EXPECT_EQ(corridor.GetPathCount(), 1);

    // The references are made up, so these calls test only the counts against the room of 4: 4 is
    // taken, 5 and 0 are refused. The array has four entries, so the refusal of 5 has to come
    // before the entries are read.
    const dtPolyId full[4] = {1, 2, 3, 4};
    const float target[3] = {5, 0, 5};
    EXPECT_TRUE(corridor.SetCorridor(target, full, 4, true)) << "the whole room can be used";
    EXPECT_EQ(corridor.GetStateFlags(), dtCorridor::kValid | dtCorridor::kPartial);
    // Both refused calls pass false for the partial flag. The IsPartial check at the end would
    // fail if either had changed the state.
    EXPECT_FALSE(corridor.SetCorridor(target, full, 5, false));
    EXPECT_FALSE(corridor.SetCorridor(target, full, 0, false));
    EXPECT_EQ(corridor.GetPathCount(), 4) << "a refused path leaves the corridor as it was";

    // What remains is the last polygon, 4, and the position jumps from the start to the target at
    // (5, 0, 5).
    corridor.CollapseToTarget();
    EXPECT_EQ(corridor.GetPathCount(), 1);
    EXPECT_EQ(corridor.GetFirstPoly(), 4u);
    EXPECT_TRUE(dtVequal(corridor.GetPosition(), target));
    EXPECT_TRUE(corridor.IsPartial()) << "collapsing keeps the state";
}

TEST(PathCorridor, MovingOverTheLinkLandsOnTheIsland)
{
    FixtureQuery f;
    float from[3], to[3];
    // This point is on the floor just short of the link's start at x 13, and the island can be
    // reached only over that link.
    const float start[3] = {12, 0, 17};
    const dtPolyId startRef = f.Nearest(start, from);
    const dtPolyId endRef = f.Nearest(kLinkedIslandPoint, to);
    // The search runs in slices: begin, continue for up to 1000 iterations, then end, in that
    // order. Comparing with plain DT_SUCCESS also rejects a partial result, which would set a
    // further status bit; that is why SetCorridor is given false below.
    f.query.BeginPathSearch(startRef, endRef, from, to, f.filter);
    f.query.ContinuePathSearch(1000, nullptr);
    dtPolyId path[64];
    int count = 0;
    ASSERT_EQ(f.query.EndPathSearch(path, &count, 64), DT_SUCCESS);

    dtCorridor corridor;
    ASSERT_TRUE(corridor.Init(64));
    corridor.ResetCorridor(startRef, from, f.query);
    ASSERT_TRUE(corridor.SetCorridor(to, path, count, false));
    float corners[4 * 3];
    unsigned char flags[4];
    dtPolyId refs[4];
    const int cornerCount = corridor.FindCorners(corners, flags, refs, 4, f.query, f.filter);
    ASSERT_GT(cornerCount, 0);
    // The corner list stops at the link although the target lies beyond it, so the last reference
    // is the link's and can be given to MoveOverLink.
    ASSERT_EQ(flags[cornerCount - 1], DT_STRAIGHTPATH_OFFMESH_CONNECTION) << "the corners end at the link";

    dtPolyId pair[2];
    float linkStart[3], linkEnd[3];
    // A polygon of the island nothing reaches cannot be on the path. The refused move must leave
    // the corridor usable, because the next call continues with the same one.
    const dtPolyId notOnThePath = f.Nearest(kUnreachableIslandPoint);
    EXPECT_FALSE(corridor.MoveOverLink(notOnThePath, pair, linkStart, linkEnd, f.query));
    ASSERT_TRUE(corridor.MoveOverLink(refs[cornerCount - 1], pair, linkStart, linkEnd, f.query));
    EXPECT_EQ(pair[1], refs[cornerCount - 1]);
    // The position is now the far end of the link, x 14.8, while the path still ends at the
    // polygon the search was aimed at.
    EXPECT_NEAR(corridor.GetPosition()[0], 14.8f, 0.01f);
    EXPECT_NEAR(corridor.GetPosition()[1], kIslandHeight, 0.15f) << "the mesh lies a cell above the ground";
    EXPECT_EQ(corridor.GetLastPoly(), endRef);
}

TEST(WallBoundary, KeepsTheEightNearestWallSegments)
{
    FixtureQuery f;
    // One unit past the end of the wall at z 14, so edges around the wall's end and the islands
    // are all within a range of 4.
    const float position[3] = {10, 0, 15};
    const float range = 4.0f;
    float onMesh[3];
    const dtPolyId ref = f.Nearest(position, onMesh);
    ASSERT_NE(ref, 0u);

    // Every wall segment the boundary could see, by squared distance.
    dtPolyId polys[16];
    int polyCount = 0;
    f.query.CollectNeighbourhood(ref, onMesh, range, f.filter, polys, nullptr, &polyCount, 16);
    std::vector<float> distances;
    for (int i = 0; i < polyCount; ++i)
    {
        // A segment is six floats, its start and then its end, hence the steps of 6 and the offset
        // of 3 below.
        float segments[18 * 6];
        dtPolyId refs[18];
        int count = 0;
        f.query.WallSegmentsOf(polys[i], f.filter, segments, refs, &count, 18);
        for (int s = 0; s < count; ++s)
        {
            float t = 0;
            const float d = dtDistancePtSegSqr2D(onMesh, &segments[s * 6], &segments[s * 6 + 3], t);
            // A reference of 0 marks a solid wall; any other leads to a neighbouring polygon and
            // is no boundary. The distance is squared, so it is held against 4 * 4 = 16.
            if (refs[s] == 0 && d <= range * range)
                distances.push_back(d);
        }
    }
    std::sort(distances.begin(), distances.end());
    ASSERT_GT(distances.size(), 8u) << "the place must offer more walls than the boundary holds";

    dtWallBoundary boundary;
    boundary.UpdateBoundary(ref, onMesh, range, f.query, f.filter);
    ASSERT_EQ(boundary.GetSegmentCount(), 8);
    for (int i = 0; i < 8; ++i)
    {
        float t = 0;
        const float* segment = boundary.GetSegment(i);
        // Comparing index by index with the sorted list also requires the boundary to keep its
        // segments nearest first. Distances are compared rather than end points, so two walls
        // equally far away may come in either order.
        EXPECT_NEAR(dtDistancePtSegSqr2D(onMesh, segment, segment + 3, t), distances[i], 1e-4f) << "segment " << i;
    }
    boundary.UpdateBoundary(0, onMesh, range, f.query, f.filter);
    EXPECT_EQ(boundary.GetSegmentCount(), 0) << "no polygon resets the boundary";
}
} // namespace
