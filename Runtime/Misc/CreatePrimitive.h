#pragma once
// Ready-to-use game objects of five simple shapes: a mesh filter holding a
// built-in mesh, a matching collider and a mesh renderer with the built-in
// default material.

#include "Runtime/BaseClasses/GameObject.h"

enum PrimitiveType
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
};

// Null, creating nothing, for a value outside the five types.
GameObject* CreatePrimitive(int type);

// The mesh and rendering subsystems give primitives their built-in mesh
// ("Cube.fbx" and the rest) and the built-in material "Default-Diffuse.mat".
// Until they install these, a primitive's mesh filter holds no mesh and its
// renderer no material.
struct PrimitiveResourceBinding
{
    void (*assignBuiltinMesh)(Component& meshFilter, const char* meshName) = nullptr;
    void (*assignDefaultMaterial)(Component& renderer) = nullptr;
};
void SetPrimitiveResourceBinding(const PrimitiveResourceBinding& binding);
