/*
 * Owns the crowd that walks the loaded navigation mesh and the list of agents riding on it.
 * LoadNavigation releases the old crowd, builds one on the given mesh, sets up heights and
 * avoidance, then places the listed agents. UpdateNavigation steps that crowd and afterwards lets
 * the members' owners follow. A load has no effect until s_Runtime exists, while s_Agents and the
 * layer costs are separate statics that outlive it.
 */
#include "Runtime/NavMesh/NavigationRuntime.h"

#include <algorithm>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/NavMesh/Crowd.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavigationService.h"
#include "Runtime/NavMesh/TiledNavMesh.h"

namespace
{
constexpr int kInitialCrowdCapacity = 4;
// Members may be up to ten times as wide as the agents the mesh was built for.
constexpr float kCrowdRadiusFactor = 10.0f;
constexpr int kPathIterationBudget = 100;

// Avoidance sets 1 to 4: set 0 with lighter or heavier adaptive patterns.
struct AdaptivePattern
{
    unsigned char divisions;
    unsigned char rings;
    unsigned char depth;
};
constexpr AdaptivePattern kAvoidancePatterns[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

NavigationRuntime* s_Runtime = nullptr;
// Every added agent, placed or not, in the order they were added.
std::vector<NavMeshAgent*> s_Agents;
float s_LayerCosts[kNavMeshLayerCount];
bool s_HasLayerCosts = false;

// The crowd update's build context: its phases have no profiler to report to.
class OrvexContext final : public dtContext
{
public:
    OrvexContext() : dtContext(true) {}
    void StartTimer(int) override {}
    void StopTimer(int) override {}
};

class RuntimeNavigationService final : public NavigationService
{
public:
    // The leading :: picks the free function; without it the name would find this method and
    // recurse without end.
    void UpdateNavigation(float deltaTime) override { ::UpdateNavigation(deltaTime); }
};

template <class T>
T* NewRuntimePart()
{
    void* block = AllocateWithLabelAligned(sizeof(T), 16, kMemNavigation, kAllocateOptionReturnNullIfOutOfMemory,
                                           __FILE__, __LINE__);
    return block ? new (block) T() : nullptr;
}

template <class T>
void DeleteRuntimePart(T*& part)
{
    if (!part)
        return;
    part->~T();
    FreeWithLabel(part, kMemNavigation);
    part = nullptr;
}

// Agents hear of it before their members go.
void ReleaseCrowd(NavigationRuntime& runtime)
{
    // Releasing does not delete the crowd object, so capacity 0 marks one with nothing to free,
    // and agents are not called for it.
    if (!runtime.crowd || runtime.crowd->CrowdCapacity() == 0)
        return;
    for (NavMeshAgent* agent : s_Agents)
        agent->OnNavigationCleanup();
    runtime.crowd->FreeCrowd();
}

void PlaceAgents()
{
    // Indexing, with the size read again each round, stays valid if a placement adds to s_Agents;
    // an iterator might dangle.
    for (size_t i = 0; i < s_Agents.size(); ++i)
        s_Agents[i]->PlaceOnNavMesh();
}

void SetUpHeights(NavigationRuntime& runtime, const dtMeshHeader& header,
                  const std::vector<HeightmapInstance>* heightmaps, bool hasHeightMesh)
{
    dtMeshQuery* query = runtime.crowd->GetMeshQuery();
    if (!(heightmaps && !heightmaps->empty()) && !hasHeightMesh)
    {
        // Only the link is cut: the HeightMeshQuery object stays in the runtime for a later load
        // to reuse.
        query->SetHeightQuery(nullptr);
        return;
    }
    if (!runtime.heightQuery && !(runtime.heightQuery = NewRuntimePart<HeightMeshQuery>()))
        return;
    runtime.heightQuery->SetUp(query, heightmaps, header.walkableClimb);
    query->SetHeightQuery(runtime.heightQuery);
}
} // namespace

void CreateNavigationRuntime()
{
    if (!s_Runtime)
        s_Runtime = NewRuntimePart<NavigationRuntime>();
}

void DestroyNavigationRuntime()
{
    if (!s_Runtime)
        return;
    ReleaseCrowd(*s_Runtime);
    if (s_Runtime->debugInfo)
    {
        dtFreeObstacleAvoidanceDebugData(s_Runtime->debugInfo->samples);
        DeleteRuntimePart(s_Runtime->debugInfo);
    }
    // The crowd goes before the height query because its mesh query may still point at it.
    DeleteRuntimePart(s_Runtime->crowd);
    DeleteRuntimePart(s_Runtime->heightQuery);
    DeleteRuntimePart(s_Runtime);
}

NavigationRuntime* GetNavigationRuntime()
{
    return s_Runtime;
}

dtAgentCrowd* GetCrowd()
{
    return s_Runtime ? s_Runtime->crowd : nullptr;
}

const dtTiledNavMesh* GetNavMesh()
{
    const dtAgentCrowd* crowd = GetCrowd();
    return crowd && crowd->GetMeshQuery() ? crowd->GetMeshQuery()->GetMesh() : nullptr;
}

void LoadNavigation(dtTiledNavMesh* mesh, const std::vector<HeightmapInstance>* heightmaps, bool hasHeightMesh)
{
    if (!s_Runtime)
        return;
    // Whatever comes next, the old crowd goes: its members' corridors belong
    // to the mesh it was built on.
    ReleaseCrowd(*s_Runtime);
    // An empty slot 0 counts as no mesh, since tile 0's header supplies the walkable radius and
    // climb used below. GetMaxTiles is tested first because GetTile does not check its index.
    if (!mesh || mesh->GetMaxTiles() == 0 || !mesh->GetTile(0)->header)
        return;
    if (!s_Runtime->crowd && !(s_Runtime->crowd = NewRuntimePart<dtAgentCrowd>()))
        return;
    dtAgentCrowd& crowd = *s_Runtime->crowd;
    const dtMeshHeader& header = *mesh->GetTile(0)->header;
    // With a walkableRadius of 0.5 the limit passed is 10 * 0.5 = 5.0.
    if (!crowd.InitCrowd(kInitialCrowdCapacity, kCrowdRadiusFactor * header.walkableRadius, mesh,
                         kPathIterationBudget))
        return;
    SetUpHeights(*s_Runtime, header, heightmaps, hasHeightMesh);
    // The same mesh may be loaded again, and any occupied mark still set on its links would
    // otherwise carry over to the new crowd.
    mesh->ResetLinkStates();
    for (size_t i = 0; i < std::size(kAvoidancePatterns); ++i)
    {
        // Starting from set 0 each time leaves only the three adaptive values different; index 2,
        // {7, 2, 3}, becomes set 3.
        dtAvoidanceParams params = *crowd.AvoidanceParams(0);
        params.adaptiveDivs = kAvoidancePatterns[i].divisions;
        params.adaptiveRings = kAvoidancePatterns[i].rings;
        params.adaptiveDepth = kAvoidancePatterns[i].depth;
        crowd.SetAvoidanceParams(static_cast<int>(i) + 1, params);
    }
    // Last, so that agents join a crowd whose heights, links and avoidance sets are already in
    // place.
    PlaceAgents();
}

void ReleaseNavigationOn(const dtTiledNavMesh* mesh)
{
    if (mesh && s_Runtime && s_Runtime->crowd && s_Runtime->crowd->GetMesh() == mesh)
        ReleaseCrowd(*s_Runtime);
}

void UpdateNavigation(float deltaTime)
{
    dtAgentCrowd* crowd = GetCrowd();
    // Written as a negation so that NaN is turned away together with zero and negative steps.
    if (!crowd || !crowd->GetMeshQuery() || !(deltaTime > 0.0f))
        return;
    OrvexContext context;
    crowd->UpdateCrowd(deltaTime, s_Runtime->debugInfo, &context);
    // Owners run after the whole crowd has been stepped, so none of them acts on a half-updated
    // crowd.
    for (int i = 0; i < crowd->CrowdCapacity(); ++i)
    {
        const dtCrowdMember* member = crowd->CrowdMemberAt(i);
        if (member->active && member->owner)
            member->owner->UpdateAgent(deltaTime);
    }
    if (s_Runtime->debugInfo && s_Runtime->debugInfo->samples)
        s_Runtime->debugInfo->samples->normalizeSamples();
}

void SetNavigationLayerCosts(const float* costs)
{
    // Null only drops the flag; the old numbers stay in s_LayerCosts but are no longer handed out.
    s_HasLayerCosts = costs != nullptr;
    if (costs)
        std::copy(costs, costs + kNavMeshLayerCount, s_LayerCosts);
}

const float* GetNavigationLayerCosts()
{
    return s_HasLayerCosts ? s_LayerCosts : nullptr;
}

void AddNavMeshAgent(NavMeshAgent& agent)
{
    if (std::find(s_Agents.begin(), s_Agents.end(), &agent) == s_Agents.end())
        s_Agents.push_back(&agent);
}

// The list holds bare pointers, so an agent has to be removed before it is destroyed. Removing one
// that is not listed changes nothing.
void RemoveNavMeshAgent(NavMeshAgent& agent)
{
    s_Agents.erase(std::remove(s_Agents.begin(), s_Agents.end(), &agent), s_Agents.end());
}

NavigationService& GetNavigationRuntimeService()
{
    static RuntimeNavigationService s_Service;
    return s_Service;
}
