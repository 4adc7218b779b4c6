/*
 * Defines the NavigationService registry entry, paired with NullNavigationService.
 */
#include "Runtime/NavMesh/NavigationService.h"

#include "Runtime/NavMesh/NullNavigationService.h"

ORVEX_DEFINE_SERVICE(NavigationService, NullNavigationService)
