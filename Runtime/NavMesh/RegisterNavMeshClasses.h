#pragma once
// The navigation classes' entries in the start-up class list.
void RegisterNavMeshClasses();
