#include "Runtime/Misc/PlayerGraphicsSteps.h"

#include "Runtime/Misc/NullPlayerGraphicsSteps.h"

ORVEX_DEFINE_SERVICE(PlayerGraphicsSteps, NullPlayerGraphicsSteps)
