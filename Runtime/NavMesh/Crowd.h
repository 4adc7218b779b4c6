#pragma once
// Many walkers on one navigation mesh, moved together once per frame: move
// requests become corridor paths through the kit's path queue (at most 8
// searches at a time on one shared iteration budget), members find their
// neighbours in the kit's proximity grid and their walls in their
// boundaries, steer along the straightened corridor, avoid each other with
// the kit's sampled velocity obstacles, are integrated, pushed apart, kept
// on the surface, and cross off-mesh links one member per link at a time.
//
// The engine's steps run over the kit's parts and the navigation layer's
// wrappers; the kit's own crowd lacks stopping, waiting at occupied links,
// adjusted requests, filters per member, the arrival snap and 8 neighbours.
//
// Members never move in memory: the path queue keeps a pointer to the
// filter of the member that asked, so each member (with its filter) is its
// own block and growing the crowd only copies pointers.
//
// Main thread only.

#include <DetourObstacleAvoidance.h>
#include <DetourPathQueue.h>
#include <DetourProximityGrid.h>

#include "Runtime/NavMesh/MeshQuery.h"
#include "Runtime/NavMesh/NavMeshTypes.h"
#include "Runtime/NavMesh/PathCorridor.h"

class dtTiledNavMesh;
class NavMeshAgent;

using dtAvoidanceParams = dtObstacleAvoidanceParams;

constexpr int kCrowdMaxNeighbours = 8;
constexpr int kCrowdMaxCorners = 4;
constexpr int kCrowdAvoidanceSetCount = 8;
// Polygons of a member's corridor and of one path search.
constexpr int kCrowdPathCapacity = 256;
// Polygons a move request collects while its target is adjusted.
constexpr int kCrowdRequestPathCapacity = 32;

enum dtCrowdUpdateFlags : unsigned char
{
    kCrowdAnticipateTurns = 1,
    kCrowdObstacleAvoidance = 2, // neighbours, boundary and avoidance
    kCrowdSeparation = 4,
    kCrowdOptimizeVisibility = 8,
    kCrowdOptimizeTopology = 16,
    kCrowdTraverseLinks = 32, // off-mesh links are crossed automatically
    kCrowdAllUpdateFlags = 63,
};

enum dtCrowdMemberState : unsigned char
{
    kMemberIdle = 0,
    kMemberWalking = 1,
    kMemberOnLink = 2,
    kMemberWaitingAtLink = 3,
};

// Corner flags of a straightened path.
enum dtCornerFlags : unsigned char
{
    kCornerStart = 1,
    kCornerEnd = 2,
    kCornerOffMesh = 4,
};

struct dtMemberNeighbour
{
    int index;
    float distanceSquared; // in XZ
};

// A member crossing an off-mesh link: from where it stood to the link's
// start, then along the link to its end.
struct dtLinkTraversal
{
    float entry[3];
    float start[3];
    float end[3];
    dtPolyId link;
    float t;
    float total; // XZ length of the link
    bool active;
};

struct dtCrowdMember
{
    dtCorridor corridor;
    dtWallBoundary boundary;
    float radius = 0.0f;
    float maxAcceleration = 0.0f;
    float maxSpeed = 0.0f;
    unsigned char updateFlags = 0;
    unsigned char avoidanceSet = 0;
    unsigned int walkableMask = 0xFFFFFFFFu;
    NavMeshAgent* owner = nullptr;

    dtMemberNeighbour neighbours[kCrowdMaxNeighbours] = {};
    int neighbourCount = 0;

    dtPolyId cornerPolys[kCrowdMaxCorners] = {};
    float cornerPoints[kCrowdMaxCorners * 3] = {};
    unsigned char cornerFlags[kCrowdMaxCorners] = {};
    int cornerCount = 0;

    float position[3] = {};
    float displacement[3] = {};
    float desiredVelocity[3] = {};
    float velocity[3] = {};
    float newVelocity[3] = {};
    // The position before integration, then the velocity actually moved.
    float movedVelocity[3] = {};
    float queryRadius = 0.0f;
    float topologyTimer = 0.0f;
    float desiredSpeed = 0.0f;

    unsigned char state = kMemberIdle;
    bool active = false;
    bool stopped = false;
    bool braking = false;
    bool movePending = false;

    // Beside the record, so that neither moves when the crowd grows.
    dtAreaFilter filter;
    dtLinkTraversal traversal = {};
};

// What a member is added with. Costs are per navigation layer; null leaves them at 1.
struct dtCrowdMemberParams
{
    float radius = 0.5f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    unsigned char updateFlags = kCrowdAllUpdateFlags;
    unsigned char avoidanceSet = 0;
    unsigned int walkableMask = 0xFFFFFFFFu;
    float queryRadius = 0.5f;
    const float* layerCosts = nullptr;
    NavMeshAgent* owner = nullptr;
};

enum dtMoveRequestState : unsigned char
{
    kRequestFailed = 0,
    kRequestValid = 1,
    kRequestRequesting = 2,
    kRequestWaitingForPath = 3,
    kRequestAdjust = 4,
};

struct dtMoveRequest
{
    unsigned char state;
    int memberIndex;
    dtPolyId targetPoly;
    float targetPosition[3];
    dtPathQueueRef pathHandle;
    dtPolyId adjustedPoly;
    float adjustedPosition[3];
    dtPolyId path[kCrowdRequestPathCapacity];
    int pathCount;
};

// Inspection of one member: where visibility was optimised and, when
// samples are given, how avoidance scored its candidates.
struct dtCrowdDebugInfo
{
    int memberIndex = -1;
    float optimizationStart[3] = {};
    float optimizationEnd[3] = {};
    dtObstacleAvoidanceDebugData* samples = nullptr;
};

// The build context the update reports its phases to (a profiler's hook).
class dtContext
{
public:
    explicit dtContext(bool timerEnabled) : m_TimerEnabled(timerEnabled) {}
    virtual ~dtContext() = default;
    virtual void StartTimer(int label) = 0;
    virtual void StopTimer(int label) = 0;
    bool IsTimerEnabled() const { return m_TimerEnabled; }

private:
    bool m_TimerEnabled;
};

// Labels of the update's phases, as the context sees them.
enum dtCrowdTimerLabel
{
    kTimerNeighbours = 1,
    kTimerVelocityPlanning = 1,
    kTimerMoveRequests = 2,
    kTimerSteering = 3,
    kTimerSurface = 3,
    kTimerIntegration = 4,
};

class dtAgentCrowd
{
public:
    dtAgentCrowd();
    ~dtAgentCrowd();
    dtAgentCrowd(const dtAgentCrowd&) = delete;
    dtAgentCrowd& operator=(const dtAgentCrowd&) = delete;

    // Frees what the crowd held and sets it up on the mesh for capacity
    // members no bigger than maxAgentRadius (floored at 0.1: the grid's
    // cells and the search box are made from it). False when a step fails.
    bool InitCrowd(int capacity, float maxAgentRadius, dtTiledNavMesh* mesh, int iterationBudget);
    // Room for more members; false when it is not more, too many for the
    // grid's 16-bit ids, or an allocation fails (nothing changes then).
    bool GrowCrowd(int capacity);
    void FreeCrowd();

    int CrowdCapacity() const { return m_Capacity; }
    dtCrowdMember* CrowdMemberAt(int index) const;
    // Pointers to the active members in index order; their number.
    int ActiveMembers(dtCrowdMember** members, int capacity) const;
    // The member's filter with its walkable mask and query radius applied.
    const dtAreaFilter& MemberFilter(dtCrowdMember& member) const;
    dtLinkTraversal& LinkTraversalOf(dtCrowdMember& member) const { return member.traversal; }

    // Sets above 7 are ignored, and so are parameters that would break the
    // samplers (a grid of 1, which divides by g - 1; non-finite weights).
    bool SetAvoidanceParams(int index, const dtAvoidanceParams& params);
    const dtAvoidanceParams* AvoidanceParams(int index) const;

    // Members ----------------------------------------------------------------------
    // Places a member on the polygon nearest the position (within the query
    // extents), in a free slot, doubling the crowd when it is full; its index,
    // or -1 when no polygon is near or there is no room.
    int AddMember(const float* position, const dtCrowdMemberParams& params);
    // Frees the slot at once, with its move request and any link it holds.
    void RemoveMember(int index);
    // Out-of-range indices are ignored by every per-member operation.
    void SetMemberStopped(int index, bool stopped);
    bool RequestMoveTarget(int index, dtPolyId polygon, const float* position);
    bool AdjustMoveTarget(int index, dtPolyId polygon, const float* position);
    void ResetMoveTarget(int index);
    void CompleteLink(int index);
    // The first corner, or the corridor target when there are no corners.
    const float* SteeringTarget(const dtCrowdMember& member) const;

    // One step of the whole crowd by dt seconds.
    void UpdateCrowd(float dt, dtCrowdDebugInfo* debug, dtContext* context);

    // Null until InitCrowd, and after FreeCrowd.
    dtMeshQuery* GetMeshQuery() const { return m_Query; }
    dtTiledNavMesh* GetMesh() const { return m_Mesh; }
    const float* GetQueryExtents() const { return m_QueryExtents; }
    float GetMaxAgentRadius() const { return m_MaxAgentRadius; }
    int GetVelocitySampleCount() const { return m_VelocitySampleCount; }
    int GetMoveRequestCount() const { return m_RequestCount; }
    // The member's move request while it is being processed, else null.
    const dtMoveRequest* MoveRequestOf(int memberIndex) const { return FindRequest(memberIndex); }
    const dtPathQueue* GetPathQueue() const { return m_PathQueue; }

private:
    dtMoveRequest* FindRequest(int memberIndex) const;
    dtMoveRequest* RequestFor(int memberIndex);
    void RemoveRequestAt(int index);
    void EndTraversal(dtCrowdMember& member);

    // The update's phases, in order (CrowdUpdate.cpp).
    void UpdateMoveRequests();
    bool TakePath(dtMoveRequest& request, dtStatus status);
    void UpdateTopologyOptimization(float dt);
    void UpdateNeighboursAndBoundaries();
    int NeighbourCandidates(const float* position, float reach, unsigned short* ids) const;
    void FindCornersAndOptimize(dtCrowdMember& member, dtCrowdDebugInfo* debug, int index);
    void CheckPathValidity(dtCrowdMember& member);
    void EnterLinks(dtCrowdMember& member);
    void UpdateSteering(float dt, dtCrowdDebugInfo* debug);
    void SteerMember(dtCrowdMember& member, float dt);
    void PlanVelocities(dtCrowdDebugInfo* debug);
    void Integrate(float dt);
    void ResolveCollisions();
    void MoveOnSurface();
    void TraverseLinks(float dt);

    int m_Capacity = 0;
    int m_IterationBudget = 100;
    dtCrowdMember** m_Members = nullptr;
    dtCrowdMember** m_ActiveMembers = nullptr;
    int m_ActiveCount = 0;
    dtMoveRequest* m_Requests = nullptr;
    int m_RequestCount = 0;
    dtPathQueue* m_PathQueue = nullptr;
    dtAvoidanceParams m_AvoidanceParams[kCrowdAvoidanceSetCount] = {};
    dtObstacleAvoidanceQuery* m_Avoidance = nullptr;
    dtProximityGrid* m_Grid = nullptr;
    dtPolyId m_PathResult[kCrowdPathCapacity] = {};
    float m_QueryExtents[3] = {};
    float m_MaxAgentRadius = 0.0f;
    // Tile 0's agent height: neighbours further apart in Y are not neighbours.
    float m_NeighbourHeight = 0.0f;
    int m_VelocitySampleCount = 0;
    dtTiledNavMesh* m_Mesh = nullptr;
    dtMeshQuery* m_Query = nullptr;
};
