/*
 * Defines the particle service's registry entry, with NullParticleService as its default.
 */
#include "Runtime/Filters/Particles/ParticleService.h"

#include "Runtime/Filters/Particles/NullParticleService.h"

ORVEX_DEFINE_SERVICE(ParticleService, NullParticleService)
