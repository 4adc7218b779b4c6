// The crowd's steps on small meshes at dt 0.1: passing in a corridor,
// arriving and slowing down, one member per link at a time, the link's
// timing, neighbours beyond the adjacent grid cells, a full path queue, and
// the set-up guards.

#include <gtest/gtest.h>

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>

#include "Tests/Runtime/NavMesh/CrowdTestSupport.h"

namespace
{
using namespace CrowdFixture;

// Measures in the XZ plane only, so differences in height do not count towards arriving or
// touching.
float FlatDistance(const float* a, const float* b)
{
    return dtVdist2D(a, b);
}

TEST(Crowd, TwoMembersSwapEndsOfACorridorWithoutTouching)
{
    CrowdOnMesh world(CorridorTiles());
    const float west[3] = {1.0f, 0.0f, 1.0f};
    const float east[3] = {9.0f, 0.0f, 1.0f};
    const int a = world.Add(west);
    const int b = world.Add(east);
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    ASSERT_TRUE(world.MoveTo(a, east));
    ASSERT_TRUE(world.MoveTo(b, west));

    float closest = FLT_MAX;
    int arrivedOn = -1;
    // The way is 8 units, which at speed 2 and 0.1 per update takes at least 40 updates. The limit
    // of 100 leaves room for starting, passing and braking.
    for (int update = 1; update <= 100 && arrivedOn == -1; ++update)
    {
        world.Update();
        // The smallest distance is taken after every update, since the members are near each other
        // only for a moment in the middle.
        closest = std::min(closest, FlatDistance(world.Member(a).position, world.Member(b).position));
        if (FlatDistance(world.Member(a).position, east) < 0.05f && FlatDistance(world.Member(b).position, west) < 0.05f)
            arrivedOn = update;
    }
    EXPECT_NE(arrivedOn, -1) << "both members arrive within 100 updates";
    // Two radii of 0.4 make 0.8, and 0.05 is allowed for the avoidance being approximate, so the
    // centres must stay at least 0.75 apart.
    EXPECT_GE(closest, 2 * 0.4f - 0.05f) << "the members pass without overlapping";
}

TEST(Crowd, AMemberNearTheEndArrivesOrSlowsDown)
{
    struct Case
    {
        const char* what;
        float distance;
        float velocity;
        bool arrives;
        float desiredSpeedShare;
    } cases[] = {
        // Within dt x |v| = 0.2 of the end: at the target, at rest.
        {"within one step", 0.15f, 2.0f, true, 0.0f},
        // g = 0.2 of a slow-down radius 2 x 0.5: 3 x 0.2 / 1 of the speed.
        {"inside the slow-down radius", 0.2f, 1.0f, false, 0.6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CrowdOnMesh world(CorridorTiles());
        const float start[3] = {2.0f, 0.0f, 1.0f};
        const float end[3] = {2.0f + c.distance, 0.0f, 1.0f};
        const int index = world.Add(start, 0.5f, 2.0f);
        ASSERT_TRUE(world.MoveTo(index, end));
        dtCrowdMember& member = world.Member(index);
        // The velocity is set by hand because it decides the case. At 2.0 one step covers 0.2,
        // which reaches an end 0.15 away; at 1.0 it covers 0.1, which does not reach an end 0.2
        // away, so the member only slows down.
        dtVset(member.velocity, c.velocity, 0.0f, 0.0f);
        world.Update();
        EXPECT_TRUE(member.braking);
        // The shares are of the maximum speed 2, so the second case expects 0.6 x 2 = 1.2.
        EXPECT_NEAR(member.desiredSpeed, c.desiredSpeedShare * 2.0f, 1e-5f);
        if (c.arrives)
        {
            EXPECT_NEAR(FlatDistance(member.position, end), 0.0f, 1e-4f);
            // This is an exact zero: on arrival the velocity is cleared and does not fade out over
            // later updates.
            EXPECT_EQ(dtVlen(member.velocity), 0.0f);
        }
        else
            EXPECT_GT(FlatDistance(member.position, end), 0.0f);
    }
}

// Walks the member towards floor B until it is on the link; the number of updates.
int WalkOntoLink(CrowdOnMesh& world, int index)
{
    // Returns right after the update that put the member on the link, so callers see the traversal
    // with one step already made. The result is -1 if 60 updates are not enough, which callers
    // have to check.
    for (int update = 1; update <= 60; ++update)
    {
        world.Update();
        if (world.Member(index).state == kMemberOnLink)
            return update;
    }
    return -1;
}

TEST(Crowd, ALinkIsCrossedAtTwiceTheSpeedAndCompletedOnTheEighthUpdate)
{
    CrowdOnMesh world(LinkTiles());
    const float start[3] = {1.0f, 0.0f, 2.0f};
    const float goal[3] = {7.0f, 0.0f, 2.0f};
    const int index = world.Add(start, 0.5f, 2.0f);
    ASSERT_TRUE(world.MoveTo(index, goal));
    ASSERT_NE(WalkOntoLink(world, index), -1);

    dtCrowdMember& member = world.Member(index);
    const dtLinkTraversal& traversal = world.crowd.LinkTraversalOf(member);
    ASSERT_TRUE(traversal.active);
    EXPECT_NEAR(traversal.total, 3.0f, 1e-4f);
    // t = 2 x 2 x 0.1 after the update that entered; the approach ends at
    // ta = min(2.25 x 0.5, 0.15 x 3) = 0.45.
    EXPECT_NEAR(traversal.t, 0.4f, 1e-5f);
    float expected[3];
    // The member first moves from where it entered to the link's start. At t 0.4 of 0.45 it has
    // covered about 89 percent of that approach and is not yet on the link itself.
    dtVlerp(expected, traversal.entry, traversal.start, 0.4f / 0.45f);
    EXPECT_NEAR(dtVdist(member.position, expected), 0.0f, 1e-4f);
    unsigned short linkState = 0;
    // The id is copied because the traversal is a reference into the crowd and is no longer active
    // when the link's state is read again below.
    const dtPolyId link = traversal.link;
    ASSERT_TRUE(dtStatusSucceed(world.mesh.GetLinkState(link, &linkState)));
    EXPECT_EQ(linkState, kLinkActive | kLinkOccupied);

    // Counting starts at 1 because WalkOntoLink has already run the update that entered. With 0.4
    // per update t is 2.8 after the seventh and 3.2 after the eighth, the first to pass the total
    // of 3.
    int completedOn = 1;
    // The limit of 20 ends the loop if the member never leaves the link.
    while (member.state == kMemberOnLink && completedOn < 20)
    {
        world.Update();
        ++completedOn;
    }
    EXPECT_EQ(completedOn, 8);
    EXPECT_EQ(member.state, kMemberWalking);
    EXPECT_FALSE(traversal.active);
    world.mesh.GetLinkState(link, &linkState);
    // Completing clears only the occupied flag: the link stays active and can be used again.
    EXPECT_EQ(linkState, kLinkActive);
}

TEST(Crowd, AnOccupiedLinkHoldsTheSecondMemberUntilTheFirstCompletes)
{
    CrowdOnMesh world(LinkTiles());
    // The first member starts about 1.4 from the link's foot and the second about 2.3, so at equal
    // speed the first gets there before the second and the roles are fixed.
    const float first[3] = {1.2f, 0.0f, 1.5f};
    const float second[3] = {0.4f, 0.0f, 3.0f};
    const float goal[3] = {7.0f, 0.0f, 2.0f};
    const int a = world.Add(first, 0.3f);
    const int b = world.Add(second, 0.3f);
    ASSERT_TRUE(world.MoveTo(a, goal));
    ASSERT_TRUE(world.MoveTo(b, goal));

    bool sawWaiting = false;
    int firstDoneOn = -1, secondOnLinkOn = -1;
    for (int update = 1; update <= 150; ++update)
    {
        world.Update();
        const dtCrowdMember& ma = world.Member(a);
        const dtCrowdMember& mb = world.Member(b);
        // Checked after every update, since an overlap of a single update would already break the
        // rule of one member per link.
        ASSERT_FALSE(ma.state == kMemberOnLink && mb.state == kMemberOnLink) << "update " << update;
        if (ma.state == kMemberOnLink && mb.state == kMemberWaitingAtLink)
        {
            sawWaiting = true;
            EXPECT_EQ(mb.desiredSpeed, 0.0f);
        }
        // Leaving the link is not enough by itself, because the member is also off the link while
        // it walks on floor A. Being past x 5, where floor B begins, tells the two apart.
        if (firstDoneOn == -1 && ma.state != kMemberOnLink && ma.position[0] > 5.0f)
            firstDoneOn = update;
        if (secondOnLinkOn == -1 && mb.state == kMemberOnLink)
            secondOnLinkOn = update;
    }
    EXPECT_TRUE(sawWaiting) << "the second member waits at the link's foot";
    ASSERT_NE(secondOnLinkOn, -1);
    // Strictly later: the second member does not enter in the same update in which the first is
    // seen to be done.
    EXPECT_GT(secondOnLinkOn, firstDoneOn);
    EXPECT_GT(world.Member(b).position[0], 5.0f) << "both end on floor B";
}

TEST(Crowd, EveryWayATraversalEndsFreesItsLink)
{
    const char* ways[] = {"reset", "remove"};
    for (const char* way : ways)
    {
        SCOPED_TRACE(way);
        CrowdOnMesh world(LinkTiles());
        const float start[3] = {1.0f, 0.0f, 2.0f};
        const float goal[3] = {7.0f, 0.0f, 2.0f};
        const int index = world.Add(start, 0.5f, 2.0f);
        ASSERT_TRUE(world.MoveTo(index, goal));
        ASSERT_NE(WalkOntoLink(world, index), -1);
        // The id has to be read before the traversal is ended, because afterwards the member no
        // longer leads to the link.
        const dtPolyId link = world.Member(index).traversal.link;
        // Comparing pointers is enough here, because way is a copy of an element of this same
        // array.
        if (way == ways[0])
            world.crowd.ResetMoveTarget(index);
        else
            world.crowd.RemoveMember(index);
        unsigned short linkState = 0;
        world.mesh.GetLinkState(link, &linkState);
        EXPECT_EQ(linkState, kLinkActive);
    }
}

TEST(Crowd, ANeighbourTwoGridCellsOffIsFound)
{
    // Cells of 1.1 x 0.1 = 0.11 along X: the first member stands in cell 20,
    // the second's square lies in cell 22 only, within the first's reach
    // of 2 x max(radius, 2 x |velocity|) = 1.2.
    CrowdOnMesh world(CorridorTiles(), 4, 0.1f);
    const float a[3] = {2.2501f, 0.0f, 1.0f};
    // With a radius of 0.05 the square runs from 2.42 to 2.52, which is 22.0 to 22.9 cells of
    // 0.11. The first member, at 2.2501, is at 20.5 cells, so cell 21 between them is empty.
    const float b[3] = {2.47f, 0.0f, 1.0f};
    ASSERT_EQ(world.Add(a, 0.05f), 0);
    ASSERT_EQ(world.Add(b, 0.05f), 1);
    // Without this velocity the reach would be 2 x 0.05 = 0.1, too short for the 0.22 between the
    // members. With it, 2 x 0.3 exceeds the radius and decides the reach.
    dtVset(world.Member(0).velocity, 0.3f, 0.0f, 0.0f);
    world.Update();
    ASSERT_EQ(world.Member(0).neighbourCount, 1);
    EXPECT_EQ(world.Member(0).neighbours[0].index, 1);
}

TEST(Crowd, AFullPathQueueRefusesTheNinthRequestWhichTheCrowdRetriesLater)
{
    dtTiledNavMesh mesh;
    ASSERT_TRUE(NavMeshFixture::BuildMesh(mesh, CorridorTiles()));
    dtPathQueue queue;
    // The kit's queue takes a mesh that is not const, hence the cast.
    ASSERT_TRUE(queue.init(256, 4096, const_cast<dtNavMesh*>(mesh.GetKitMesh())));
    dtMeshQuery query;
    query.InitQuery(&mesh, 64);
    dtAreaFilter filter;
    const float from[3] = {1.0f, 0.0f, 1.0f}, to[3] = {9.0f, 0.0f, 1.0f}, extents[3] = {1, 1, 1};
    dtPolyId start = 0, end = 0;
    float onMesh[3];
    query.NearestPolygon(from, extents, filter, &start, onMesh);
    query.NearestPolygon(to, extents, filter, &end, onMesh);
    // The queue is not updated between the requests, so no slot becomes free and the eight
    // requests fill it.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(queue.request(start, end, from, to, &filter.GetKitFilter()), DT_PATHQ_INVALID) << i;
    EXPECT_EQ(queue.request(start, end, from, to, &filter.GetKitFilter()), DT_PATHQ_INVALID);

    CrowdOnMesh world(CorridorTiles(), 9);
    for (int i = 0; i < 9; ++i)
    {
        const float position[3] = {1.0f + i, 0.0f, 0.5f};
        const float target[3] = {1.0f + i, 0.0f, 1.5f};
        ASSERT_EQ(world.Add(position, 0.1f), i);
        // The ninth request is accepted as well: MoveTo only records it with the crowd, and the
        // limit of the queue is met later, during the update.
        ASSERT_TRUE(world.MoveTo(i, target));
    }
    world.Update();
    // One update passes eight requests on and keeps the one that found no slot, which is that of
    // the last member.
    ASSERT_EQ(world.crowd.GetMoveRequestCount(), 1);
    EXPECT_TRUE(world.Member(8).movePending);
    world.Update();
    EXPECT_EQ(world.crowd.GetMoveRequestCount(), 0);
    EXPECT_FALSE(world.Member(8).movePending);
    // The retried request still leads to its own target on the far side of the corridor, at z 1.5.
    EXPECT_NEAR(world.Member(8).corridor.GetTarget()[2], 1.5f, 1e-3f);
}

TEST(Crowd, SetUpGuardsTheGridAndTheSamplers)
{
    CrowdOnMesh world(CorridorTiles(), 4, 0.0f);
    // A mesh built for radius 0 would give cells and a search box of 0.
    EXPECT_EQ(world.crowd.GetMaxAgentRadius(), 0.1f);
    // The search box follows from the raised radius: 2 x 0.1 to the sides and 1.5 x 0.1 in height.
    EXPECT_NEAR(world.crowd.GetQueryExtents()[0], 0.2f, 1e-6f);
    EXPECT_NEAR(world.crowd.GetQueryExtents()[1], 0.15f, 1e-6f);

    dtAvoidanceParams params = *world.crowd.AvoidanceParams(0);
    EXPECT_FALSE(world.crowd.SetAvoidanceParams(8, params));
    EXPECT_EQ(world.crowd.AvoidanceParams(8), nullptr);
    // The capture starts after the refused index, so the single error counted below belongs to the
    // grid size of 1.
    ErrorCapture errors;
    params.gridSize = 1;
    EXPECT_FALSE(world.crowd.SetAvoidanceParams(1, params));
    // A refused set is not stored in part: the slot keeps the grid size of 0 it had before.
    EXPECT_EQ(world.crowd.AvoidanceParams(1)->gridSize, 0);
    ASSERT_EQ(errors.Errors().size(), 1u);
    params.gridSize = 5;
    EXPECT_TRUE(world.crowd.SetAvoidanceParams(1, params));
    EXPECT_EQ(world.crowd.AvoidanceParams(1)->gridSize, 5);

    const float nowhere[3] = {50.0f, 0.0f, 50.0f};
    // A point with no mesh near it makes no member, so -1 must not be used as an index.
    EXPECT_EQ(world.Add(nowhere), -1);
    const float start[3] = {2.0f, 0.0f, 1.0f};
    const int index = world.Add(start);
    // Polygon 0 means no polygon, and 99 in the next call is not the index of a member; both are
    // refused before anything is recorded.
    EXPECT_FALSE(world.crowd.RequestMoveTarget(index, 0, start));
    EXPECT_FALSE(world.crowd.RequestMoveTarget(99, 1, start));
}

TEST(Crowd, AFullCrowdDoublesAndKeepsItsMembers)
{
    CrowdOnMesh world(CorridorTiles(), 2);
    for (int i = 0; i < 3; ++i)
    {
        const float position[3] = {1.0f + 2 * i, 0.0f, 1.0f};
        // The third member no longer fits the capacity of 2. The crowd grows to 4 within this call
        // and numbering simply goes on at 2.
        ASSERT_EQ(world.Add(position), i);
    }
    EXPECT_EQ(world.crowd.CrowdCapacity(), 4);
    // The first member is looked up again by its index, which stays valid when the crowd grows.
    EXPECT_NEAR(world.Member(0).position[0], 1.0f, 1e-3f);
    dtCrowdMember* active[4];
    EXPECT_EQ(world.crowd.ActiveMembers(active, 4), 3);
}
} // namespace
