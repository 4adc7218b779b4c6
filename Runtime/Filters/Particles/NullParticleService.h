#pragma once
// Particles in a build without them: nothing to simulate or reseed.

#include "Runtime/Filters/Particles/ParticleService.h"

class NullParticleService : public ParticleService
{
public:
    void UpdateParticleSystems() override {}
    void UpdateLegacyParticles() override {}
    void ReseedRandomGenerators() override {}
};
