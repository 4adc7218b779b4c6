/*
 * Sets up, grows and frees a crowd, and takes members and their move requests from callers; the
 * stepping itself happens in UpdateCrowd. InitCrowd must succeed first, since it makes the query,
 * path queue and grid the rest relies on. RequestMoveTarget and AdjustMoveTarget do no searching:
 * they fill a record in m_Requests and raise the member's movePending, and the next update acts on
 * it. Members keep their index and address until FreeCrowd, while the arrays of pointers and
 * requests are replaced when the crowd grows. A member crossing a link holds that link's occupied
 * flag, which EndTraversal gives back.
 */
#include "Runtime/NavMesh/Crowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/NavMesh/NavMeshAllocator.h"
#include "Runtime/NavMesh/TiledNavMesh.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kCrowdQueryNodes = 512;
constexpr int kPathQueueNodes = 4096;
constexpr int kAvoidanceCircles = 8;
constexpr int kAvoidanceSegments = 8;
constexpr float kMinimumMaxAgentRadius = 0.1f;
constexpr float kGridCellFactor = 1.1f;
// The grid holds 4 items per member in 16-bit links, and members are its 16-bit ids.
constexpr int kGridItemsPerMember = 4;
// 65534 / 4 gives 16383 members, whose 65532 grid items still fit the 16-bit links.
constexpr int kMaximumCrowdCapacity = 0xFFFE / kGridItemsPerMember;

// The crowd's own blocks come from the memory manager under "Navigation",
// and a failed allocation is reported to the caller instead of ending the
// process: a crowd that cannot grow leaves the new agent unplaced.
void* AllocateNavigationBlock(size_t size)
{
    // Zero bytes become one, so a null result means that memory ran out and not that nothing was
    // asked for.
    return AllocateWithLabelAligned(size ? size : 1, 16, kMemNavigation, kAllocateOptionReturnNullIfOutOfMemory,
                                    __FILE__, __LINE__);
}

void FreeNavigationBlock(void* block)
{
    if (block)
        FreeWithLabel(block, kMemNavigation);
}

template <class T>
T* NewNavigationObject()
{
    // Matches the 16-byte alignment that AllocateNavigationBlock asks for; a stricter type could
    // end up misaligned.
    static_assert(alignof(T) <= 16);
    void* block = AllocateNavigationBlock(sizeof(T));
    return block ? new (block) T() : nullptr;
}

template <class T>
void DeleteNavigationObject(T* object)
{
    if (!object)
        return;
    object->~T();
    FreeNavigationBlock(object);
}

// Raw storage without constructors: it suits pointers and the plain dtMoveRequest, and its
// contents are undefined until written. RequestFor clears a request before handing it out.
template <class T>
T* AllocateNavigationArray(int count)
{
    return static_cast<T*>(AllocateNavigationBlock(sizeof(T) * static_cast<size_t>(count)));
}

dtAvoidanceParams DefaultAvoidanceParams()
{
    dtAvoidanceParams params{};
    params.velBias = 0.7f;
    params.weightDesVel = 1.0f;
    params.weightCurVel = 0.0f;
    params.weightSide = 0.8f;
    params.weightToi = 1.0f;
    params.horizTime = 2.0f;
    // Zero selects the adaptive sampler in PlanVelocities, which uses the three adaptive values
    // below; a count above zero selects the grid sampler.
    params.gridSize = 0;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 3;
    params.adaptiveDepth = 3;
    return params;
}

bool IsNonNegativeFinite(float value)
{
    return std::isfinite(value) && value >= 0.0f;
}

// NaN and infinity fail here as well as negatives, because they would spread through steering into
// positions. PlanVelocities indexes m_AvoidanceParams with the set without a further test, so 7
// passes here and 8 does not.
bool AreUsableMemberParams(const dtCrowdMemberParams& params)
{
    return IsNonNegativeFinite(params.radius) && IsNonNegativeFinite(params.maxAcceleration) &&
           IsNonNegativeFinite(params.maxSpeed) && IsNonNegativeFinite(params.queryRadius) &&
           params.avoidanceSet < kCrowdAvoidanceSetCount;
}

// The mask and query radius are stored beside the filter and reach it in MemberFilter. The layer
// costs are written to the filter here, so the caller's array is not needed afterwards. Without an
// array every layer costs 1, which also wipes the costs of the slot's former member.
void ApplyMemberParams(dtCrowdMember& member, const dtCrowdMemberParams& params)
{
    member.radius = params.radius;
    member.maxAcceleration = params.maxAcceleration;
    member.maxSpeed = params.maxSpeed;
    member.updateFlags = params.updateFlags;
    member.avoidanceSet = params.avoidanceSet;
    member.walkableMask = params.walkableMask;
    member.queryRadius = params.queryRadius;
    member.owner = params.owner;
    for (int layer = 0; layer < kNavMeshLayerCount; ++layer)
        member.filter.SetAreaCost(layer, params.layerCosts ? params.layerCosts[layer] : 1.0f);
}

// Leaves position, corridor, boundary and the active flag to the caller. It overwrites the
// traversal without freeing its link, so a member that may hold a link must go through
// EndTraversal first.
void ClearMotion(dtCrowdMember& member)
{
    member.neighbourCount = 0;
    member.cornerCount = 0;
    for (float* vector : {member.displacement, member.desiredVelocity, member.velocity, member.newVelocity,
                          member.movedVelocity})
        dtVset(vector, 0.0f, 0.0f, 0.0f);
    member.topologyTimer = 0.0f;
    member.desiredSpeed = 0.0f;
    member.state = kMemberIdle;
    member.stopped = false;
    member.braking = false;
    member.movePending = false;
    member.traversal = dtLinkTraversal{};
}
} // namespace

dtAgentCrowd::dtAgentCrowd()
{
    InstallNavMeshAllocator();
}

dtAgentCrowd::~dtAgentCrowd()
{
    FreeCrowd();
}

// Set-up ---------------------------------------------------------------------------------

bool dtAgentCrowd::InitCrowd(int capacity, float maxAgentRadius, dtTiledNavMesh* mesh, int iterationBudget)
{
    // Runs before the arguments are checked, so a failed call leaves no crowd at all, not the
    // previous one.
    FreeCrowd();
    if (!mesh || !mesh->GetKitMesh() || capacity < 1 || !std::isfinite(maxAgentRadius) || iterationBudget < 1)
        return false;
    m_Mesh = mesh;
    m_MaxAgentRadius = std::max(maxAgentRadius, kMinimumMaxAgentRadius);
    m_IterationBudget = iterationBudget;
    // For a largest radius of 0.5 the extents are 1.0, 0.75 and 1.0, and GrowCrowd makes grid
    // cells of 0.55.
    dtVset(m_QueryExtents, 2.0f * m_MaxAgentRadius, 1.5f * m_MaxAgentRadius, 2.0f * m_MaxAgentRadius);
    const dtMeshTile* first = mesh->GetMaxTiles() > 0 ? mesh->GetTile(0) : nullptr;
    // Without a first tile the limit is FLT_MAX, and height then rules out no neighbour.
    m_NeighbourHeight = first && first->header ? first->header->walkableHeight : FLT_MAX;

    for (dtAvoidanceParams& params : m_AvoidanceParams)
        params = DefaultAvoidanceParams();
    m_Avoidance = dtAllocObstacleAvoidanceQuery();
    m_PathQueue = NewNavigationObject<dtPathQueue>();
    m_Query = NewNavigationObject<dtMeshQuery>();
    // The queue only reads the mesh; the kit's signature wants it mutable.
    const bool ready = m_Avoidance && m_Avoidance->init(kAvoidanceCircles, kAvoidanceSegments) && m_PathQueue &&
                       m_PathQueue->init(kCrowdPathCapacity, kPathQueueNodes,
                                         const_cast<dtNavMesh*>(mesh->GetKitMesh())) &&
                       m_Query && dtStatusSucceed(m_Query->InitQuery(mesh, kCrowdQueryNodes));
    m_RequestCount = 0;
    // The members come last: GrowCrowd refuses to work without m_Query and sizes the grid from
    // m_MaxAgentRadius. Whichever step failed, FreeCrowd copes with the pointers that are still
    // null.
    if (!ready || !GrowCrowd(capacity))
    {
        FreeCrowd();
        return false;
    }
    return true;
}

// Builds the larger arrays, a new grid and the extra members beside the old ones, and swaps them
// in once everything exists. Pointers to members survive a successful call, pointers into
// m_Requests do not. The new grid starts empty and is filled by the next update.
bool dtAgentCrowd::GrowCrowd(int capacity)
{
    if (!m_Query || capacity <= m_Capacity || capacity > kMaximumCrowdCapacity)
        return false;
    dtCrowdMember** members = AllocateNavigationArray<dtCrowdMember*>(capacity);
    dtCrowdMember** active = AllocateNavigationArray<dtCrowdMember*>(capacity);
    dtMoveRequest* requests = AllocateNavigationArray<dtMoveRequest>(capacity);
    dtProximityGrid* grid = dtAllocProximityGrid();
    bool allocated = members && active && requests && grid &&
                     grid->init(kGridItemsPerMember * capacity, kGridCellFactor * m_MaxAgentRadius);
    int made = m_Capacity;
    for (; allocated && made < capacity; ++made)
    {
        members[made] = NewNavigationObject<dtCrowdMember>();
        if (!members[made] || !members[made]->corridor.Init(kCrowdPathCapacity))
        {
            // This member is not yet counted in made, so it is deleted here; the rollback below
            // covers m_Capacity to made - 1 and leaves the existing members alone.
            DeleteNavigationObject(members[made]);
            allocated = false;
            break;
        }
    }
    if (!allocated)
    {
        for (int i = m_Capacity; i < made; ++i)
            DeleteNavigationObject(members[i]);
        FreeNavigationBlock(members);
        FreeNavigationBlock(active);
        FreeNavigationBlock(requests);
        dtFreeProximityGrid(grid);
        return false;
    }

    if (m_Capacity > 0)
    {
        // The active list is not copied, because UpdateCrowd rebuilds it at the start of a step.
        std::memcpy(members, m_Members, sizeof(dtCrowdMember*) * static_cast<size_t>(m_Capacity));
        std::memcpy(requests, m_Requests, sizeof(dtMoveRequest) * static_cast<size_t>(m_RequestCount));
    }
    FreeNavigationBlock(m_Members);
    FreeNavigationBlock(m_ActiveMembers);
    FreeNavigationBlock(m_Requests);
    dtFreeProximityGrid(m_Grid);
    m_Members = members;
    m_ActiveMembers = active;
    m_Requests = requests;
    m_Grid = grid;
    m_Capacity = capacity;
    return true;
}

void dtAgentCrowd::FreeCrowd()
{
    for (int i = 0; i < m_Capacity; ++i)
    {
        // Needs m_Mesh, which is cleared further down. The mesh is not owned here, so a link left
        // marked would stay occupied after the crowd is gone.
        EndTraversal(*m_Members[i]);
        DeleteNavigationObject(m_Members[i]);
    }
    FreeNavigationBlock(m_Members);
    FreeNavigationBlock(m_ActiveMembers);
    FreeNavigationBlock(m_Requests);
    dtFreeProximityGrid(m_Grid);
    dtFreeObstacleAvoidanceQuery(m_Avoidance);
    DeleteNavigationObject(m_PathQueue);
    DeleteNavigationObject(m_Query);
    m_Members = nullptr;
    m_ActiveMembers = nullptr;
    m_Requests = nullptr;
    m_Grid = nullptr;
    m_Avoidance = nullptr;
    m_PathQueue = nullptr;
    m_Query = nullptr;
    m_Mesh = nullptr;
    m_Capacity = 0;
    m_ActiveCount = 0;
    m_RequestCount = 0;
}

// Access ---------------------------------------------------------------------------------

dtCrowdMember* dtAgentCrowd::CrowdMemberAt(int index) const
{
    return index >= 0 && index < m_Capacity ? m_Members[index] : nullptr;
}

int dtAgentCrowd::ActiveMembers(dtCrowdMember** members, int capacity) const
{
    int count = 0;
    for (int i = 0; i < m_Capacity && count < capacity; ++i)
    {
        if (m_Members[i]->active)
            members[count++] = m_Members[i];
    }
    return count;
}

const dtAreaFilter& dtAgentCrowd::MemberFilter(dtCrowdMember& member) const
{
    // Applied on each call, so a change to the member's mask or query radius takes effect at the
    // next use of the filter.
    member.filter.SetIncludeMask(member.walkableMask);
    member.filter.SetRadius(member.queryRadius);
    return member.filter;
}

bool dtAgentCrowd::SetAvoidanceParams(int index, const dtAvoidanceParams& params)
{
    if (index < 0 || index >= kCrowdAvoidanceSetCount)
        return false;
    const bool finite = std::isfinite(params.velBias) && std::isfinite(params.weightDesVel) &&
                        std::isfinite(params.weightCurVel) && std::isfinite(params.weightSide) &&
                        std::isfinite(params.weightToi) && std::isfinite(params.horizTime);
    if (!finite || params.gridSize == 1)
    {
        ErrorString(FormatString("Avoidance parameter set %d was not changed: %s.", index,
                                 finite ? "a sampling grid needs at least 2 cells a side" : "a weight is not finite")
                        .c_str());
        return false;
    }
    m_AvoidanceParams[index] = params;
    return true;
}

const dtAvoidanceParams* dtAgentCrowd::AvoidanceParams(int index) const
{
    return index >= 0 && index < kCrowdAvoidanceSetCount ? &m_AvoidanceParams[index] : nullptr;
}

const float* dtAgentCrowd::SteeringTarget(const dtCrowdMember& member) const
{
    return member.cornerCount > 0 ? member.cornerPoints : member.corridor.GetTarget();
}

// Members ----------------------------------------------------------------------------------

int dtAgentCrowd::AddMember(const float* position, const dtCrowdMemberParams& params)
{
    if (!m_Query || !IsFinitePoint(position) || !AreUsableMemberParams(params))
        return -1;
    // A temporary filter carries the mask, so no slot is touched until a polygon is found.
    dtAreaFilter filter;
    filter.SetIncludeMask(params.walkableMask);
    dtPolyId ref = 0;
    float nearest[3];
    if (dtStatusFailed(m_Query->NearestPolygon(position, m_QueryExtents, filter, &ref, nearest)) || ref == 0)
        return -1;

    int slot = -1;
    for (int i = 0; i < m_Capacity && slot == -1; ++i)
    {
        if (!m_Members[i]->active)
            slot = i;
    }
    if (slot == -1)
    {
        // The first new slot is the old capacity: a full crowd of 16 grows to 32 and the member
        // gets index 16.
        slot = m_Capacity;
        if (!GrowCrowd(2 * m_Capacity))
            return -1;
    }
    dtCrowdMember& member = *m_Members[slot];
    ApplyMemberParams(member, params);
    ClearMotion(member);
    dtVcopy(member.position, nearest);
    // Member and corridor start from the same point on the mesh, not from the caller's position,
    // which may lie off it.
    member.corridor.ResetCorridor(ref, nearest, *m_Query);
    member.boundary.ResetBoundary();
    member.active = true;
    return slot;
}

void dtAgentCrowd::RemoveMember(int index)
{
    dtCrowdMember* member = CrowdMemberAt(index);
    if (!member || !member->active)
        return;
    // Must precede ClearMotion, which would wipe the record of the held link and leave the link
    // occupied.
    EndTraversal(*member);
    // Requests are looked up by index, so one left behind could be found by the next member placed
    // in this slot.
    if (dtMoveRequest* request = FindRequest(index))
        RemoveRequestAt(static_cast<int>(request - m_Requests));
    ClearMotion(*member);
    member->owner = nullptr;
    member->active = false;
}

void dtAgentCrowd::SetMemberStopped(int index, bool stopped)
{
    if (dtCrowdMember* member = CrowdMemberAt(index))
        member->stopped = stopped;
}

// Move requests ----------------------------------------------------------------------------

dtMoveRequest* dtAgentCrowd::FindRequest(int memberIndex) const
{
    for (int i = 0; i < m_RequestCount; ++i)
    {
        if (m_Requests[i].memberIndex == memberIndex)
            return &m_Requests[i];
    }
    return nullptr;
}

// Keeps at most one request per member, so an array as long as the crowd's capacity has room for
// them.
dtMoveRequest* dtAgentCrowd::RequestFor(int memberIndex)
{
    if (dtMoveRequest* existing = FindRequest(memberIndex))
        return existing;
    if (m_RequestCount >= m_Capacity)
        return nullptr;
    dtMoveRequest* request = &m_Requests[m_RequestCount++];
    std::memset(request, 0, sizeof(*request));
    request->memberIndex = memberIndex;
    return request;
}

void dtAgentCrowd::RemoveRequestAt(int index)
{
    // The last request fills the gap, so order is not kept and a loop that removes must look at
    // the same index again.
    m_Requests[index] = m_Requests[--m_RequestCount];
}

// Overwrites an earlier request of this member: its handle is dropped, so the result of a search
// still running is not taken. The request's path starts as the target polygon alone and grows if
// the target is adjusted before the search ends.
bool dtAgentCrowd::RequestMoveTarget(int index, dtPolyId polygon, const float* position)
{
    dtCrowdMember* member = CrowdMemberAt(index);
    if (!member || !member->active || polygon == 0 || !IsFinitePoint(position) || !m_Mesh->IsValidPolyId(polygon))
        return false;
    dtMoveRequest* request = RequestFor(index);
    if (!request)
        return false;
    request->state = kRequestRequesting;
    request->targetPoly = polygon;
    dtVcopy(request->targetPosition, position);
    request->path[0] = polygon;
    request->pathCount = 1;
    request->pathHandle = DT_PATHQ_INVALID;
    // A new target replaces an adjustment of the old one.
    request->adjustedPoly = 0;
    // A member on a link finishes its crossing first; one waiting at a link goes back to walking.
    if (member->state != kMemberOnLink)
        member->state = kMemberWalking;
    member->movePending = true;
    return true;
}

// Without a request in progress, the next update moves the corridor's own target and needs no
// search. With one, the request keeps its state and its pending target is moved, so a running
// search is not thrown away. Of several adjustments between two updates, the last one counts.
bool dtAgentCrowd::AdjustMoveTarget(int index, dtPolyId polygon, const float* position)
{
    dtCrowdMember* member = CrowdMemberAt(index);
    if (!member || !member->active || polygon == 0 || !IsFinitePoint(position) || !m_Mesh->IsValidPolyId(polygon))
        return false;
    const bool isNew = FindRequest(index) == nullptr;
    dtMoveRequest* request = RequestFor(index);
    if (!request)
        return false;
    if (isNew)
        request->state = kRequestAdjust;
    request->adjustedPoly = polygon;
    dtVcopy(request->adjustedPosition, position);
    if (member->state != kMemberOnLink)
        member->state = kMemberWalking;
    member->movePending = true;
    return true;
}

// Leaves any request in the array: with movePending cleared, the next update marks it failed and
// drops it. The velocity is kept, so the member slows down within its acceleration limit.
void dtAgentCrowd::ResetMoveTarget(int index)
{
    dtCrowdMember* member = CrowdMemberAt(index);
    if (!member || !member->active)
        return;
    member->cornerCount = 0;
    member->movePending = false;
    const dtPolyId first = member->corridor.GetPathCount() > 0 ? member->corridor.GetFirstPoly() : 0;
    member->corridor.ResetCorridor(first, member->position, *m_Query);
    dtVset(member->desiredVelocity, 0.0f, 0.0f, 0.0f);
    member->state = kMemberIdle;
    EndTraversal(*member);
}

// Called by TraverseLinks at the end of a crossing, and open to callers, who need it when
// kCrowdTraverseLinks is off, as TraverseLinks then leaves the crossing alone. The position is not
// changed here.
void dtAgentCrowd::CompleteLink(int index)
{
    dtCrowdMember* member = CrowdMemberAt(index);
    if (!member || !member->active)
        return;
    member->state = kMemberWalking;
    dtVset(member->velocity, 0.0f, 0.0f, 0.0f);
    EndTraversal(*member);
}

// Every way a traversal ends frees its link: a link left occupied would
// hold every later walker at its foot for good.
void dtAgentCrowd::EndTraversal(dtCrowdMember& member)
{
    // Makes repeated calls harmless: a member that no longer holds the link must not clear a flag
    // that may by now belong to another.
    if (!member.traversal.active)
        return;
    if (m_Mesh)
        m_Mesh->SetLinkOccupied(member.traversal.link, false);
    member.traversal.active = false;
}
