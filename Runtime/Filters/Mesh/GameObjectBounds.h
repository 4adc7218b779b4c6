#pragma once
// The bounds of a game object from what renders it: its first renderer
// that is visible on an active object, else the mesh of its mesh filter,
// else nothing (false and the zero box).

#include "Runtime/BaseClasses/GameObject.h"
#include "math/AABB.h"

// In world space.
bool CalculateWorldAABB(GameObject& gameObject, AABB& box);
// In the space of the game object's transform.
bool CalculateLocalAABB(GameObject& gameObject, AABB& box);
