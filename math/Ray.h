#pragma once
// A ray: an origin and a direction (unit length where a query needs one).

#include "math/Vector3.h"

struct Ray
{
    Vector3f origin = Vector3f::zero;
    Vector3f direction = Vector3f::zAxis;

    Vector3f GetPoint(float distance) const { return origin + direction * distance; }
};
