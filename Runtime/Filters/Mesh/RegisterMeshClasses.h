#pragma once
// The mesh classes' entries in the start-up class list.
void RegisterMeshClasses();
