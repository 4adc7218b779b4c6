// One step of the crowd, phase by phase: move requests, topology, neighbours
// and boundaries, steering, velocity planning, integration, collisions, the
// surface, link traversal and the moved velocity.

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/NavMesh/Crowd.h"
#include "Runtime/NavMesh/TiledNavMesh.h"

namespace
{
constexpr int kSlideVisitedCapacity = 16;
constexpr int kNeighbourQueryCapacity = 64;
// Seconds a walking member's timer must reach before its corridor is planned again.
constexpr float kTopologyOptimizationInterval = 0.5f;
constexpr float kVisibilityOptimizationRange = 30.0f;
constexpr float kLinkTriggerRadius = 2.25f;
constexpr float kSeparationRadius = 2.5f;
constexpr float kSeparationWeight = 0.7f;
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCollisionPasses = 4;
// The largest part of a link's length that is spent on reaching its start.
constexpr float kLinkApproachShare = 0.15f;

// Starts and stops the context's timer around one phase.
class PhaseTimer
{
public:
    // A null context and one with its timer off both become null here, so the destructor stops
    // exactly what the constructor started.
    PhaseTimer(dtContext* context, int label)
        : m_Context(context && context->IsTimerEnabled() ? context : nullptr)
        , m_Label(label)
    {
        if (m_Context)
            m_Context->StartTimer(m_Label);
    }
    ~PhaseTimer()
    {
        if (m_Context)
            m_Context->StopTimer(m_Label);
    }

private:
    dtContext* m_Context;
    int m_Label;
};

void ZeroVector(float* v)
{
    dtVset(v, 0.0f, 0.0f, 0.0f);
}

// a - b with Y dropped.
void FlatDifference(float* out, const float* a, const float* b)
{
    dtVset(out, a[0] - b[0], 0.0f, a[2] - b[2]);
}

// Keeps the nearest members up to capacity, in no order. Once the list is full, a candidate
// replaces the farthest entry if it is closer: with squared distances 1, 9 and 4 in a list of 3,
// an offer of 5 takes the place of 9, and an offer of 12 is ignored.
void OfferNeighbour(dtCrowdMember& member, int index, float distanceSquared, int capacity)
{
    if (member.neighbourCount < capacity)
    {
        member.neighbours[member.neighbourCount++] = {index, distanceSquared};
        return;
    }
    int farthest = 0;
    for (int i = 1; i < member.neighbourCount; ++i)
    {
        if (member.neighbours[i].distanceSquared > member.neighbours[farthest].distanceSquared)
            farthest = i;
    }
    if (member.neighbourCount > 0 && distanceSquared < member.neighbours[farthest].distanceSquared)
        member.neighbours[farthest] = {index, distanceSquared};
}

// Towards the first corner, bent towards the next one.
void SmoothDirection(const dtCrowdMember& member, float* direction)
{
    // Needs at least one corner, since with none the index would be -1. With a single corner both
    // differences are the same, and the result points straight at it.
    const int next = std::min(1, member.cornerCount - 1);
    float d0[3], d1[3];
    FlatDifference(d0, &member.cornerPoints[0], member.position);
    FlatDifference(d1, &member.cornerPoints[next * 3], member.position);
    const float length0 = dtVlen(d0);
    const float length1 = dtVlen(d1);
    if (length1 > 0.001f)
        dtVscale(d1, d1, 1.0f / length1);
    // Takes away half the first distance along the second corner's direction, so the member swings
    // wide of the turn. From (0, 0) with corners at (2, 0) and (2, 2) in XZ this gives (2 - 0.71,
    // 0 - 0.71) = (1.29, -0.71) before normalising.
    dtVset(direction, d0[0] - d1[0] * length0 * 0.5f, 0.0f, d0[2] - d1[2] * length0 * 0.5f);
    if (dtVlenSqr(direction) > 0.0f)
        dtVnormalize(direction);
}

// The direction stays zero when both points share X and Z, as normalising it would divide by zero.
void StraightDirection(const float* from, const float* to, float* direction)
{
    FlatDifference(direction, to, from);
    if (dtVlenSqr(direction) > 0.0f)
        dtVnormalize(direction);
}
} // namespace

// The order of the phases matters: neighbours rely on the corners found in the previous step,
// steering on the new neighbours, and planning on the desired velocities of the crowd; the surface
// phase then brings back members that integration and collisions pushed off the mesh. Neighbours
// and planning share one timer label, as do steering and the surface.
void dtAgentCrowd::UpdateCrowd(float dt, dtCrowdDebugInfo* debug, dtContext* context)
{
    m_VelocitySampleCount = 0;
    // The negated comparison refuses a NaN step too; a step of zero would divide by zero at the
    // end.
    if (!m_Query || !(dt > 0.0f) || !std::isfinite(dt))
        return;
    // Later phases use this list or walk the slots and test active. Nothing in a step adds or
    // removes members, so both ways see the same ones.
    m_ActiveCount = ActiveMembers(m_ActiveMembers, m_Capacity);
    {
        PhaseTimer timer(context, kTimerMoveRequests);
        UpdateMoveRequests();
    }
    UpdateTopologyOptimization(dt);
    {
        PhaseTimer timer(context, kTimerNeighbours);
        UpdateNeighboursAndBoundaries();
    }
    {
        PhaseTimer timer(context, kTimerSteering);
        UpdateSteering(dt, debug);
    }
    {
        PhaseTimer timer(context, kTimerVelocityPlanning);
        PlanVelocities(debug);
    }
    {
        PhaseTimer timer(context, kTimerIntegration);
        Integrate(dt);
    }
    ResolveCollisions();
    {
        PhaseTimer timer(context, kTimerSurface);
        MoveOnSurface();
    }
    TraverseLinks(dt);
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        dtCrowdMember& member = *m_ActiveMembers[i];
        float moved[3];
        // Integrate stored the starting position in movedVelocity, so the difference includes what
        // collisions, the surface and links did: from x = 1.0 to 1.07 in 0.02 seconds is 3.5 per
        // second.
        dtVsub(moved, member.position, member.movedVelocity);
        dtVscale(member.movedVelocity, moved, 1.0f / dt);
    }
}

// Move requests ------------------------------------------------------------------------

void dtAgentCrowd::UpdateMoveRequests()
{
    // Three passes: adjust targets and queue searches, collect results after running the queue,
    // then drop what is finished. Queuing before the queue runs lets a new search begin, and a
    // short one finish, in the same step.
    for (int i = 0; i < m_RequestCount; ++i)
    {
        dtMoveRequest& request = m_Requests[i];
        dtCrowdMember& member = *m_Members[request.memberIndex];
        // This is how a reset move ends: ResetMoveTarget just clears movePending, and the request
        // fails here and is removed in the last pass.
        if (!member.active || !member.movePending)
            request.state = kRequestFailed;
        const dtAreaFilter& filter = MemberFilter(member);
        if (request.adjustedPoly)
        {
            if (request.state == kRequestAdjust)
            {
                // No search is needed: the end of the corridor follows the new place, and the
                // request is done.
                member.corridor.MoveTarget(request.adjustedPosition, *m_Query, filter);
                request.state = kRequestValid;
            }
            else if (request.state == kRequestRequesting || request.state == kRequestWaitingForPath)
            {
                float result[3];
                dtPolyId visited[kSlideVisitedCapacity];
                int visitedCount = 0;
                if (dtStatusSucceed(m_Query->SlideAlongSurface(request.path[request.pathCount - 1],
                                                               request.targetPosition, request.adjustedPosition,
                                                               filter, result, visited, &visitedCount,
                                                               kSlideVisitedCapacity)))
                {
                    // The polygons slid over extend the request's path, which begins with the
                    // polygon searched for. TakePath later joins this path to the end of the
                    // search result.
                    request.pathCount = dtMergeCorridorEndMoved(request.path, request.pathCount,
                                                                kCrowdRequestPathCapacity, visited, visitedCount);
                    dtVcopy(request.targetPosition, result);
                }
            }
            request.adjustedPoly = 0;
        }
        if (request.state == kRequestRequesting)
        {
            const dtPolyId first = member.corridor.GetFirstPoly();
            const dtPathQueueRef handle = m_PathQueue->request(first, request.targetPoly, member.corridor.GetPosition(),
                                                               request.targetPosition, &filter.GetKitFilter());
            // A full queue leaves the request to ask again on a later update.
            if (handle != DT_PATHQ_INVALID)
            {
                request.pathHandle = handle;
                // Shortens the corridor to the polygon the search starts from. While the member
                // waits, its movement adds polygons in front of that one, so it stays last and
                // TakePath can attach the result there.
                member.corridor.ResetCorridor(first, member.position, *m_Query);
                request.state = kRequestWaitingForPath;
            }
        }
    }

    m_PathQueue->update(m_IterationBudget);

    for (int i = 0; i < m_RequestCount; ++i)
    {
        dtMoveRequest& request = m_Requests[i];
        if (request.state != kRequestWaitingForPath)
            continue;
        // A search still running is neither failed nor successful and leaves the request waiting.
        // A handle the queue no longer knows counts as failed.
        const dtStatus status = m_PathQueue->getRequestStatus(request.pathHandle);
        if (dtStatusFailed(status))
            request.state = kRequestFailed;
        else if (dtStatusSucceed(status))
            request.state = TakePath(request, status) ? kRequestValid : kRequestFailed;
    }

    for (int i = 0; i < m_RequestCount;)
    {
        const dtMoveRequest& request = m_Requests[i];
        if (request.state != kRequestFailed && request.state != kRequestValid)
        {
            ++i;
            continue;
        }
        m_Members[request.memberIndex]->movePending = false;
        // The index does not advance, because the last request has just been moved here and has
        // not been looked at.
        RemoveRequestAt(i);
    }
}

// The finished search becomes the member's corridor, after the polygons it
// walked meanwhile and before those its adjusted target slid over.
bool dtAgentCrowd::TakePath(dtMoveRequest& request, dtStatus status)
{
    dtCrowdMember& member = *m_Members[request.memberIndex];
    dtCorridor& corridor = member.corridor;
    int count = 0;
    // Taking the result frees the queue's slot for another search, so the handle is cleared even
    // if the path is then refused.
    const dtStatus taken = m_PathQueue->getPathResult(request.pathHandle, m_PathResult, &count, kCrowdPathCapacity);
    request.pathHandle = DT_PATHQ_INVALID;
    if (dtStatusFailed(taken) || count < 1 || corridor.GetPathCount() < 1)
        return false;
    // More than one polygon means that the target slid during the search.
    if (request.pathCount > 1)
        count = dtMergeCorridorEndMoved(m_PathResult, count, kCrowdPathCapacity, request.path, request.pathCount);
    // The two parts need a common polygon to be joined: the search began at what was then the
    // corridor's single polygon. If the corridor no longer ends there, the path is refused.
    if (m_PathResult[0] != corridor.GetLastPoly())
        return false;
    const int walked = corridor.GetPathCount() - 1;
    if (walked > 0)
    {
        // For a corridor C, B, A and a result A, D, E, walked is 2: the result moves up two
        // places, C and B go in front, and the path reads C, B, A, D, E. If both do not fit in 256
        // polygons, the far end is cut. The shifted ranges overlap, hence memmove.
        count = std::min(count, kCrowdPathCapacity - walked);
        std::memmove(m_PathResult + walked, m_PathResult, sizeof(dtPolyId) * static_cast<size_t>(count));
        std::memcpy(m_PathResult, corridor.GetPath(), sizeof(dtPolyId) * static_cast<size_t>(walked));
        count += walked;
    }
    float target[3];
    dtVcopy(target, request.targetPosition);
    // The path may end on another polygon because the search was partial, the target slid or the
    // far end was cut. The target is then brought onto the polygon where the path does end.
    if (m_PathResult[count - 1] != request.targetPoly &&
        dtStatusFailed(m_Query->ClosestPointOnPolygon(m_PathResult[count - 1], request.targetPosition, target)))
        return false;
    return corridor.SetCorridor(target, m_PathResult, count, dtStatusDetail(status, DT_PARTIAL_RESULT));
}

// Topology ------------------------------------------------------------------------------

// Only the member that waited longest re-plans its corridor's start each update.
void dtAgentCrowd::UpdateTopologyOptimization(float dt)
{
    dtCrowdMember* longest = nullptr;
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        dtCrowdMember& member = *m_ActiveMembers[i];
        // The timer stands still while the member is not walking, has the option off or has at
        // most two polygons in its corridor.
        if (member.state != kMemberWalking || !(member.updateFlags & kCrowdOptimizeTopology) ||
            member.corridor.GetPathCount() <= 2)
            continue;
        member.topologyTimer += dt;
        // A member passed over keeps its growing time, so its turn comes after those who waited
        // longer; on a tie the lower index goes first.
        if (member.topologyTimer >= kTopologyOptimizationInterval &&
            (!longest || member.topologyTimer > longest->topologyTimer))
            longest = &member;
    }
    if (!longest)
        return;
    longest->corridor.OptimizeTopology(*m_Query, MemberFilter(*longest));
    longest->topologyTimer = 0.0f;
}

// Neighbours and boundaries -------------------------------------------------------------

// Every member whose square may lie within reach of the point. The grid's
// box query visits every cell the reach covers; a fast member's reach spans
// many more cells than there are members, and then the members themselves
// are fewer to look at.
int dtAgentCrowd::NeighbourCandidates(const float* p, float reach, unsigned short* ids) const
{
    const float cell = m_Grid->getCellSize();
    // With cells of 0.55 and a point at 0, a reach of 1 covers 1 - (-2) + 1 = 4 cells a side, so
    // the grid is asked from 16 active members on. A reach of 14 covers 52 a side, and the grid is
    // asked from 2704 members on.
    const float across = std::floor((p[0] + reach) / cell) - std::floor((p[0] - reach) / cell) + 1.0f;
    if (across * across <= static_cast<float>(m_ActiveCount))
        return m_Grid->queryItems(p[0] - reach, p[2] - reach, p[0] + reach, p[2] + reach, ids,
                                  kNeighbourQueryCapacity);
    int found = 0;
    for (int i = 0; i < m_Capacity && found < kNeighbourQueryCapacity; ++i)
    {
        const dtCrowdMember& other = *m_Members[i];
        // Measured against the other member's square, as the grid stores it; the caller still
        // tests the distance between centres. Once 64 are found, higher indices are left out.
        if (other.active && std::fabs(other.position[0] - p[0]) <= reach + other.radius &&
            std::fabs(other.position[2] - p[2]) <= reach + other.radius)
            ids[found++] = static_cast<unsigned short>(i);
    }
    return found;
}

void dtAgentCrowd::UpdateNeighboursAndBoundaries()
{
    // The grid is filled with every active member, those on links too, before the first query,
    // because a member's neighbours may have higher indices than its own.
    m_Grid->clear();
    for (int i = 0; i < m_Capacity; ++i)
    {
        const dtCrowdMember& member = *m_Members[i];
        if (!member.active)
            continue;
        const float* p = member.position;
        m_Grid->addItem(static_cast<unsigned short>(i), p[0] - member.radius, p[2] - member.radius,
                        p[0] + member.radius, p[2] + member.radius);
    }
    const int neighbourCapacity = std::min(m_ActiveCount, kCrowdMaxNeighbours);
    for (int i = 0; i < m_Capacity; ++i)
    {
        dtCrowdMember& member = *m_Members[i];
        if (!member.active || member.state == kMemberOnLink || !(member.updateFlags & kCrowdObstacleAvoidance))
            continue;
        const float* p = member.position;
        // The range is the distance covered in two seconds, but at least the radius. At radius 0.5
        // and speed 3.5, range and reach are 7 and 14; at rest they are 0.5 and 1.
        const float range = std::max(member.radius, 2.0f * dtVlen(member.velocity));
        const float reach = 2.0f * range;
        unsigned short ids[kNeighbourQueryCapacity];
        const int found = NeighbourCandidates(p, reach, ids);
        member.neighbourCount = 0;
        for (int k = 0; k < found; ++k)
        {
            const int index = ids[k];
            const dtCrowdMember& other = *m_Members[index];
            if (index == i || std::fabs(other.position[1] - p[1]) > m_NeighbourHeight)
                continue;
            const float distanceSquared = dtVdist2DSqr(p, other.position);
            if (distanceSquared > reach * reach)
                continue;
            OfferNeighbour(member, index, distanceSquared, neighbourCapacity);
        }

        const dtCorridor& corridor = member.corridor;
        // Walls are dropped while the corridor is a single polygon, or the first corner of the
        // previous step is the end or a link, so that avoidance does not steer the member away
        // from a goal or link close to an edge.
        if (corridor.GetPathCount() == 0 || corridor.GetFirstPoly() == corridor.GetLastPoly() ||
            (member.cornerCount > 0 && (member.cornerFlags[0] & (kCornerEnd | kCornerOffMesh))))
        {
            member.boundary.ResetBoundary();
            continue;
        }
        const float* center = member.boundary.GetCenter();
        // The collected walls are kept until the member has moved a quarter of the range, 1.75 at
        // a range of 7. Doubles hold the square of any finite float distance without overflow.
        const double dx = static_cast<double>(p[0]) - center[0];
        const double dz = static_cast<double>(p[2]) - center[2];
        const double moved = 0.25 * range;
        if (dx * dx + dz * dz >= moved * moved)
            member.boundary.UpdateBoundary(corridor.GetFirstPoly(), p, range + member.queryRadius, *m_Query,
                                           MemberFilter(member));
    }
}

// Steering ------------------------------------------------------------------------------

void dtAgentCrowd::FindCornersAndOptimize(dtCrowdMember& member, dtCrowdDebugInfo* debug, int index)
{
    const dtAreaFilter& filter = MemberFilter(member);
    member.cornerCount = member.corridor.FindCorners(member.cornerPoints, member.cornerFlags, member.cornerPolys,
                                                     kCrowdMaxCorners, *m_Query, filter);
    if (!(member.updateFlags & kCrowdOptimizeVisibility) || member.cornerCount == 0)
        return;
    const float* target = member.cornerPoints;
    if (member.cornerCount > 1)
    {
        // Compares the cost of going straight to the second corner with that of going by way of
        // the first. With 9 against 4 + 6 the second corner becomes the target; with 10 or more
        // the corridor is left as it is, so a detour around an expensive layer is not cut short.
        const float* first = member.cornerPoints;
        const float* second = member.cornerPoints + 3;
        float t = 0.0f, normal[3];
        float straight = 0.0f, toFirst = 0.0f, firstToSecond = 0.0f;
        const dtCorridor& corridor = member.corridor;
        m_Query->CastCostRay(corridor.GetFirstPoly(), corridor.GetPosition(), second, filter, &t, &straight, normal);
        m_Query->CastCostRay(corridor.GetFirstPoly(), corridor.GetPosition(), first, filter, &t, &toFirst, normal);
        m_Query->CastCostRay(member.cornerPolys[0], first, second, filter, &t, &firstToSecond, normal);
        if (!(straight < toFirst + firstToSecond))
            return;
        target = second;
    }
    // Changes the corridor but not the corners, so this step still steers by the corners found
    // above.
    member.corridor.OptimizeVisibility(target, kVisibilityOptimizationRange * member.radius, *m_Query, filter);
    if (debug && debug->memberIndex == index)
    {
        dtVcopy(debug->optimizationStart, member.corridor.GetPosition());
        dtVcopy(debug->optimizationEnd, target);
    }
}

// The corridor stays valid while the filter still takes its polygons up to
// the first corner.
void dtAgentCrowd::CheckPathValidity(dtCrowdMember& member)
{
    dtCorridor& corridor = member.corridor;
    const int count = corridor.GetPathCount();
    if (count == 0)
        return;
    const dtPolyId* path = corridor.GetPath();
    // The last polygon to test, inclusive: the second one when there are no corners. Otherwise it
    // is the first corner's polygon, or the corridor's end if that polygon is not in it. In A, B,
    // C, D with the corner on C, the polygons A to C are tested.
    int last = std::min(1, count - 1);
    if (member.cornerCount > 0)
    {
        last = 0;
        while (last < count - 1 && path[last] != member.cornerPolys[0])
            ++last;
    }
    const dtQueryFilter& filter = MemberFilter(member).GetKitFilter();
    bool valid = true;
    for (int i = 0; i <= last && valid; ++i)
    {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        // The kit's own test is inline in its library and not exported.
        valid = dtStatusSucceed(m_Mesh->ResolvePolyId(path[i], &tile, &poly)) &&
                (poly->flags & filter.getIncludeFlags()) != 0 && (poly->flags & filter.getExcludeFlags()) == 0;
    }
    // The outcome is recorded on the corridor; SteerMember does not consult it and steers on in
    // this step.
    corridor.SetValid(valid);
}

// One member per link: the others wait at its foot until it is free.
void dtAgentCrowd::EnterLinks(dtCrowdMember& member)
{
    const int last = member.cornerCount - 1;
    const bool atLink = last >= 0 && (member.cornerFlags[last] & kCornerOffMesh) &&
                        dtVdist2DSqr(member.position, &member.cornerPoints[last * 3]) <
                            dtSqr(kLinkTriggerRadius * member.radius);
    if (!atLink)
    {
        // A waiting member pushed out of the trigger circle walks again and gets new corners at
        // the next step. While it waits, UpdateSteering leaves its corners alone, so this test
        // keeps looking at the same link.
        if (member.state == kMemberWaitingAtLink)
            member.state = kMemberWalking;
        return;
    }
    // Set before the attempt, so any return below leaves the member waiting, to try again at the
    // next step.
    member.state = kMemberWaitingAtLink;
    const dtPolyId link = member.cornerPolys[last];
    unsigned short linkState = 0;
    if (dtStatusFailed(m_Mesh->GetLinkState(link, &linkState)) || !(linkState & kLinkActive) ||
        (linkState & kLinkOccupied))
        return;
    dtPolyId refs[2];
    dtLinkTraversal& traversal = member.traversal;
    // Must succeed before the link is marked. EndTraversal clears the mark only for an active
    // traversal, so a link marked before a return here would stay blocked.
    if (!member.corridor.MoveOverLink(link, refs, traversal.start, traversal.end, *m_Query))
        return;
    // Takes effect at once: of two members that reach a free link in the same step, the one with
    // the lower index crosses and the other waits.
    m_Mesh->SetLinkOccupied(link, true);
    dtVcopy(traversal.entry, member.position);
    traversal.link = link;
    traversal.t = 0.0f;
    traversal.total = dtVdist2D(traversal.start, traversal.end);
    traversal.active = true;
    member.state = kMemberOnLink;
    // The corners led to the link and do not apply beyond it; corners and neighbours are found
    // anew after the crossing.
    member.cornerCount = 0;
    member.neighbourCount = 0;
}

void dtAgentCrowd::UpdateSteering(float dt, dtCrowdDebugInfo* debug)
{
    for (int i = 0; i < m_Capacity; ++i)
    {
        dtCrowdMember& member = *m_Members[i];
        if (!member.active)
            continue;
        // Cleared for each active member, because Integrate obeys the flag and a member that is
        // not steered in this step must not keep an old one.
        member.braking = false;
        if (member.state == kMemberWalking)
            FindCornersAndOptimize(member, debug, i);
        if (member.state == kMemberOnLink)
        {
            ZeroVector(member.desiredVelocity);
            continue;
        }
        // Comes after the corners, which decide how far it looks, and before EnterLinks, which
        // clears them and moves the corridor over the link.
        CheckPathValidity(member);
        if (member.state == kMemberWalking || member.state == kMemberWaitingAtLink)
            EnterLinks(member);
        if (member.state == kMemberOnLink || member.state == kMemberIdle)
        {
            // An idle member is going nowhere: it slows down under avoidance
            // instead of snapping back to where its move was reset.
            ZeroVector(member.desiredVelocity);
            member.desiredSpeed = 0.0f;
            continue;
        }
        SteerMember(member, dt);
    }
}

// Builds the desired velocity from a direction along the corners, a speed that falls near the goal
// and a push away from close neighbours. It can also end the walk by placing the member on its
// target.
void dtAgentCrowd::SteerMember(dtCrowdMember& member, float dt)
{
    float direction[3] = {0.0f, 0.0f, 0.0f};
    if (member.updateFlags & kCrowdAnticipateTurns)
    {
        if (member.cornerCount > 0)
            SmoothDirection(member, direction);
    }
    else if (member.state == kMemberWalking)
    {
        if (member.cornerCount > 0)
            StraightDirection(member.position, member.cornerPoints, direction);
        else if (member.corridor.GetPathCount() > 0)
            StraightDirection(member.position, member.corridor.GetTarget(), direction);
    }

    const float slowDownRadius = 2.0f * member.radius;
    if (member.stopped || member.state == kMemberWaitingAtLink)
        member.desiredSpeed = 0.0f;
    else
    {
        member.desiredSpeed = member.maxSpeed;
        // Stays infinite while there are several corners and the last is not the end of the path,
        // so that neither braking nor arrival happens yet.
        float goal = HUGE_VALF;
        const int last = member.cornerCount - 1;
        if (member.cornerCount <= 1)
            goal = dtVdist2D(member.position, member.corridor.GetTarget());
        else if (member.cornerFlags[last] & kCornerEnd)
            goal = dtVdist2D(member.position, &member.cornerPoints[last * 3]);
        const float near = std::min(goal, slowDownRadius);
        const float step = dt * dtVlen(member.velocity);
        // There are two ways to arrive. Inside the slow-down radius, the step covers what is left;
        // the small margin lets a member at rest on its goal, with a step of 0, arrive too.
        // Otherwise the step is longer than the whole radius: with a slow-down radius of 1, a step
        // of 2.4 and a goal 1.5 away, near is capped at 1, so the first test fails and the second
        // holds.
        if ((near < step + 1e-4f && near < slowDownRadius) || (slowDownRadius < step && goal < step))
        {
            // Arrives this update: on the target, at rest.
            member.desiredSpeed = 0.0f;
            // The corridor collapses first, and the position is then read back from it, so that
            // the two agree.
            member.corridor.CollapseToTarget();
            ZeroVector(member.velocity);
            dtVcopy(member.position, member.corridor.GetPosition());
            member.boundary.ResetBoundary();
            member.braking = true;
        }
        else if (near < slowDownRadius)
        {
            // Full speed until a third of the slow-down radius is left, then falling in a line:
            // with a radius of 0.5 and a top speed of 3.5, being 0.2 from the goal gives 3.5 * 0.6
            // = 2.1.
            member.desiredSpeed = member.maxSpeed * std::min(1.0f, 3.0f * near / slowDownRadius);
            member.boundary.ResetBoundary();
            member.braking = true;
        }
    }
    dtVscale(member.desiredVelocity, direction, member.desiredSpeed);

    if (!(member.updateFlags & kCrowdSeparation))
        return;
    const float separation = kSeparationRadius * member.radius;
    float push[3] = {0.0f, 0.0f, 0.0f};
    int pushes = 0;
    for (int k = 0; k < member.neighbourCount; ++k)
    {
        const dtCrowdMember& other = *m_Members[member.neighbours[k].index];
        float away[3];
        FlatDifference(away, member.position, other.position);
        const float distanceSquared = dtVlenSqr(away);
        // Members on the same spot give no direction to push in and are left to ResolveCollisions.
        if (distanceSquared < 1e-5f || distanceSquared > separation * separation)
            continue;
        const float distance = std::sqrt(distanceSquared);
        // Falls from 0.7 close by to 0 at the separation radius: with a radius of 1.25 and a
        // neighbour 0.625 away it is 0.7 * 0.75 = 0.525. The division by distance below turns away
        // into a unit vector.
        const float weight = kSeparationWeight * (1.0f - dtSqr(distance / separation));
        dtVmad(push, push, away, weight / distance);
        ++pushes;
    }
    if (pushes == 0)
        return;
    // The average push is added, so many neighbours do not count for more than one at the same
    // distance and side.
    dtVmad(member.desiredVelocity, member.desiredVelocity, push, 1.0f / static_cast<float>(pushes));
    const float speedSquared = dtVlenSqr(member.desiredVelocity);
    const float desiredSquared = dtSqr(member.desiredSpeed);
    // A member that is stopped, waiting or arrived has a desired speed of 0 and so a factor of 0:
    // its neighbours cannot set it moving here.
    if (speedSquared > desiredSquared)
        dtVscale(member.desiredVelocity, member.desiredVelocity, desiredSquared / speedSquared);
}

// Velocity planning ----------------------------------------------------------------------

void dtAgentCrowd::PlanVelocities(dtCrowdDebugInfo* debug)
{
    // Writes newVelocity and leaves the velocities that other members read untouched until
    // Integrate, so the order of the members does not affect the plan.
    for (int i = 0; i < m_Capacity; ++i)
    {
        dtCrowdMember& member = *m_Members[i];
        if (!member.active || member.state == kMemberOnLink)
            continue;
        if (!(member.updateFlags & kCrowdObstacleAvoidance))
        {
            dtVcopy(member.newVelocity, member.desiredVelocity);
            continue;
        }
        // The query is shared by the crowd, so the circles and walls of the member before must go
        // first. It has room for 8 circles, a full neighbour list; walls past the eighth are
        // ignored.
        m_Avoidance->reset();
        for (int k = 0; k < member.neighbourCount; ++k)
        {
            const dtCrowdMember& other = *m_Members[member.neighbours[k].index];
            m_Avoidance->addCircle(other.position, other.radius, other.velocity, other.desiredVelocity);
        }
        for (int k = 0; k < member.boundary.GetSegmentCount(); ++k)
        {
            // Only walls that face the member.
            const float* segment = member.boundary.GetSegment(k);
            if (dtTriArea2D(member.position, segment, segment + 3) < 0.0f)
                continue;
            m_Avoidance->addSegment(segment, segment + 3);
        }
        dtObstacleAvoidanceDebugData* samples = debug && debug->memberIndex == i ? debug->samples : nullptr;
        const dtAvoidanceParams& params = m_AvoidanceParams[member.avoidanceSet];
        m_VelocitySampleCount +=
            params.gridSize > 0
                ? m_Avoidance->sampleVelocityGrid(member.position, member.radius, member.desiredSpeed, member.velocity,
                                                  member.desiredVelocity, member.newVelocity, &params, samples)
                : m_Avoidance->sampleVelocityAdaptive(member.position, member.radius, member.desiredSpeed,
                                                      member.velocity, member.desiredVelocity, member.newVelocity,
                                                      &params, samples);
    }
}

// Integration, collisions, surface ---------------------------------------------------------

void dtAgentCrowd::Integrate(float dt)
{
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        dtCrowdMember& member = *m_ActiveMembers[i];
        // Stored for members on links too, since TraverseLinks moves them later and UpdateCrowd
        // takes the difference.
        dtVcopy(member.movedVelocity, member.position);
        if (member.state == kMemberOnLink)
            continue;
        // A braking member takes its desired velocity as it is, without the acceleration limit or
        // the avoidance result, so that it can slow down in time for its goal.
        if (member.braking)
        {
            dtVcopy(member.velocity, member.desiredVelocity);
            dtVcopy(member.newVelocity, member.desiredVelocity);
            dtVmad(member.position, member.position, member.desiredVelocity, dt);
            continue;
        }
        // The move uses the velocity from before this step's change; the change shows in the
        // position one step later.
        dtVmad(member.position, member.position, member.velocity, dt);
        float change[3];
        dtVsub(change, member.newVelocity, member.velocity);
        const float length = dtVlen(change);
        const float limit = member.maxAcceleration * dt;
        // At an acceleration of 8 and a step of 0.02 the limit is 0.16: a wanted change of 1 is
        // cut to 0.16, and the rest is left to later steps.
        if (length > limit)
            dtVscale(change, change, limit / length);
        dtVadd(member.velocity, member.velocity, change);
    }
}

void dtAgentCrowd::ResolveCollisions()
{
    // A pass works out the displacements of the whole crowd from unchanged positions and applies
    // them afterwards, so no member reacts to a half-finished pass. Later passes deal with
    // overlaps that earlier ones left or made.
    for (int pass = 0; pass < kCollisionPasses; ++pass)
    {
        for (int i = 0; i < m_Capacity; ++i)
        {
            dtCrowdMember& member = *m_Members[i];
            if (!member.active)
                continue;
            ZeroVector(member.displacement);
            if (member.state == kMemberOnLink)
                continue;
            float pushes = 0.0f;
            for (int k = 0; k < member.neighbourCount; ++k)
            {
                const int index = member.neighbours[k].index;
                const dtCrowdMember& other = *m_Members[index];
                float away[3];
                FlatDifference(away, member.position, other.position);
                const float distanceSquared = dtVlenSqr(away);
                const float reach = member.radius + other.radius;
                if (distanceSquared > reach * reach)
                    continue;
                const float distance = std::sqrt(distanceSquared);
                if (distance < 1e-4f)
                {
                    // On top of each other: sideways from the way it wants to
                    // go, the two sides chosen by their indices.
                    const float* desired = member.desiredVelocity;
                    // Two members with the same desired velocity get opposite sides: heading for
                    // +Z, the higher index moves towards -X and the lower towards +X. Without a
                    // desired velocity there is no push.
                    if (index < i)
                        dtVset(away, -desired[2], 0.0f, desired[0]);
                    else
                        dtVset(away, desired[2], 0.0f, -desired[0]);
                    dtVmad(member.displacement, member.displacement, away, 0.01f);
                }
                else
                {
                    // With radii of 0.5 and centres 0.8 apart, the overlap of 0.2 moves this
                    // member by 0.2 * 0.5 * 0.7 = 0.07. If the other one does the same, they end
                    // the pass 0.94 apart.
                    const float penetration = reach - distance;
                    dtVmad(member.displacement, member.displacement, away,
                           penetration * 0.5f * kCollisionResolveFactor / distance);
                }
                pushes += 1.0f;
            }
            // Averaged, so that a member in a dense group is not thrown by the sum of its pushes.
            if (pushes > 0.0001f)
                dtVscale(member.displacement, member.displacement, 1.0f / pushes);
        }
        for (int i = 0; i < m_ActiveCount; ++i)
        {
            dtCrowdMember& member = *m_ActiveMembers[i];
            if (member.state != kMemberOnLink)
                dtVadd(member.position, member.position, member.displacement);
        }
    }
}

void dtAgentCrowd::MoveOnSurface()
{
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        dtCrowdMember& member = *m_ActiveMembers[i];
        if (member.state == kMemberOnLink)
            continue;
        // The corridor follows the wanted position across the mesh, and copying its position back
        // discards any part of the move that left the surface.
        member.corridor.MovePosition(member.position, *m_Query, MemberFilter(member));
        dtVcopy(member.position, member.corridor.GetPosition());
    }
}

// Links --------------------------------------------------------------------------------------

// A member crosses at twice its speed: first from where it stood to the
// link's start, then along the link.
void dtAgentCrowd::TraverseLinks(float dt)
{
    for (int i = 0; i < m_Capacity; ++i)
    {
        dtCrowdMember& member = *m_Members[i];
        dtLinkTraversal& traversal = member.traversal;
        // A stopped member pauses on the link and keeps it occupied. Without kCrowdTraverseLinks
        // the crossing stays open until CompleteLink is called from outside.
        if (!member.active || member.stopped || !traversal.active || !(member.updateFlags & kCrowdTraverseLinks))
            continue;
        // Here t is a distance and not a share: at a top speed of 3.5 and a step of 0.02 it grows
        // by 0.14, so a link of length 4 is finished in the 29th step.
        traversal.t += 2.0f * member.maxSpeed * dt;
        if (traversal.t > traversal.total)
        {
            traversal.t = traversal.total;
            CompleteLink(i);
            continue;
        }
        // The first stretch of t brings the member to the link's start, the rest carries it along.
        // For a radius of 0.5 and a link of 4 the stretch is min(1.125, 0.6) = 0.6, and t = 2.3
        // then gives (2.3 - 0.6) / 3.4, half way along.
        const float approach = std::min(kLinkTriggerRadius * member.radius, kLinkApproachShare * traversal.total);
        if (traversal.t < approach)
            dtVlerp(member.position, traversal.entry, traversal.start, dtClamp(traversal.t / approach, 0.0f, 1.0f));
        else
        {
            const float along = traversal.total - approach;
            // Nothing is left to divide by on a link without XZ length; the member is then put at
            // its end.
            const float u = along > 0.0f ? dtClamp((traversal.t - approach) / along, 0.0f, 1.0f) : 1.0f;
            dtVlerp(member.position, traversal.start, traversal.end, u);
        }
        // The position was set directly, so a leftover velocity would make other members avoid a
        // motion that is not taking place.
        ZeroVector(member.velocity);
        ZeroVector(member.desiredVelocity);
    }
}
