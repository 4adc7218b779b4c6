#pragma once
// Navigation in a build without it: no crowd to move.

#include "Runtime/NavMesh/NavigationService.h"

class NullNavigationService : public NavigationService
{
public:
    void UpdateNavigation(float deltaTime) override {}
};
