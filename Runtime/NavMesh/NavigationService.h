#pragma once
// What the player runtime asks of navigation: the crowd update of every frame.
// The navigation subsystem installs its service at engine start; until then
// NullNavigationService answers, and no agent moves.
//
// Main thread only.

#include "Runtime/Services/ServiceRegistry.h"

class NavigationService
{
public:
    virtual ~NavigationService() = default;

    // Moves the crowd's agents by the frame's delta time; nothing when it is 0.
    virtual void UpdateNavigation(float deltaTime) = 0;
};
ORVEX_DECLARE_SERVICE(NavigationService)
