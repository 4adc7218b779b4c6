#pragma once
// Every allocation of the navigation kit goes through the engine's memory
// manager under the label "Navigation". Installed once, before any kit object
// is made; installing again does nothing.
void InstallNavMeshAllocator();
