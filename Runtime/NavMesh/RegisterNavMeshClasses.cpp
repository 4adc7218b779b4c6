#include "Runtime/NavMesh/RegisterNavMeshClasses.h"

#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshAllocator.h"

void RegisterNavMeshClasses()
{
    // The kit's allocator must be in place before the first mesh is read.
    RegisterClassCallbacks(NavMesh::kClassID, &NavMesh::RegisterClass, &InstallNavMeshAllocator, nullptr);
    RegisterClassCallbacks(NavMeshAgent::kClassID, &NavMeshAgent::RegisterClass, nullptr, nullptr);
}
