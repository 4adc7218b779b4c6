#pragma once
// The mesh filter's and mesh renderer's entries in the start-up class list,
// and the built-in resources primitives get through them.
void RegisterMeshRendererClasses();
