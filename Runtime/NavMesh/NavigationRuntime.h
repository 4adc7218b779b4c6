#pragma once
// The navigation runtime: one process-wide record, alive from the
// navigation settings class's initialisation to its clean-up, that owns the
// crowd of the loaded navigation mesh and the query that gives walkers their
// ground heights. A level's navigation settings load its mesh here; once per
// frame the player loop steps the crowd and every placed agent writes its
// transform.
//
// Agents that are added (enabled and active) are known to the runtime
// whether or not a crowd exists: whenever the crowd goes (another mesh, the
// same mesh again, no mesh, the mesh's asset going away) every agent drops
// its member and request first, and when a new crowd is built every one of
// them is placed on it.
//
// Main thread only.

#include <vector>

class dtAgentCrowd;
class dtTiledNavMesh;
class HeightMeshQuery;
class NavMeshAgent;
class NavigationService;
struct dtCrowdDebugInfo;
struct HeightmapInstance;

struct NavigationRuntime
{
    dtAgentCrowd* crowd = nullptr;
    dtCrowdDebugInfo* debugInfo = nullptr;
    HeightMeshQuery* heightQuery = nullptr;
};

void CreateNavigationRuntime();
void DestroyNavigationRuntime();
// Null before creation.
NavigationRuntime* GetNavigationRuntime();
dtAgentCrowd* GetCrowd();
// The mesh the crowd walks on, or null.
const dtTiledNavMesh* GetNavMesh();

// Builds the crowd on the mesh (null: no crowd). The height fields and the
// height-mesh flag decide whether walkers get heights from the height query.
void LoadNavigation(dtTiledNavMesh* mesh, const std::vector<HeightmapInstance>* heightmaps, bool hasHeightMesh);
// The crowd walking on the mesh goes (its agents told first): the mesh is
// about to be destroyed or rebuilt.
void ReleaseNavigationOn(const dtTiledNavMesh* mesh);

// The frame's step: the crowd by deltaTime seconds, then every placed agent.
// Nothing without a crowd, or when deltaTime is 0.
void UpdateNavigation(float deltaTime);

// What each navigation layer costs a walker (32 entries); members placed
// from now on walk with them. Null sets every layer back to 1.
void SetNavigationLayerCosts(const float* costs);
const float* GetNavigationLayerCosts();

// Agents while added; the runtime places them whenever a crowd is built.
void AddNavMeshAgent(NavMeshAgent& agent);
void RemoveNavMeshAgent(NavMeshAgent& agent);

// The player loop's way in (Runtime/NavMesh/NavigationService.h).
NavigationService& GetNavigationRuntimeService();
