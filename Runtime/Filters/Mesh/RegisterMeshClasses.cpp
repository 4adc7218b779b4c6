/*
 * Registers Mesh under its class ID with its RegisterClass callback, leaving the last two
 * arguments null.
 */
#include "Runtime/Filters/Mesh/RegisterMeshClasses.h"

#include "Runtime/Filters/Mesh/LodMesh.h"

void RegisterMeshClasses()
{
    RegisterClassCallbacks(Mesh::kClassID, &Mesh::RegisterClass, nullptr, nullptr);
}
