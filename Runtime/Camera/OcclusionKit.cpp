#include "Runtime/Camera/OcclusionKit.h"

#include "Runtime/Camera/NullOcclusionKit.h"

// Names NullOcclusionKit as the implementation used when no kit is installed.
ORVEX_DEFINE_SERVICE(OcclusionKit, NullOcclusionKit)
