#pragma once
// The one generator behind OrvexEngine.Random, seeded from the calendar time
// in seconds. Tests seed it themselves to replay a sequence.

#include "math/Random.h"

XorshiftRandom& GetScriptingRandom();
