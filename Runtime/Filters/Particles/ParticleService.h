#pragma once
// What the player runtime asks of the particle systems, the module-based ones
// and the legacy emitters alike. The particle subsystem installs its service
// at engine start; until then NullParticleService answers, and no particle
// moves.
//
// Main thread only.

#include "Runtime/Services/ServiceRegistry.h"

class ParticleService
{
public:
    virtual ~ParticleService() = default;

    // Once per frame before LateUpdate and once after each level load; does
    // nothing when the frame's delta time is below 1e-4.
    virtual void UpdateParticleSystems() = 0;
    // The legacy emitters, once per frame after the audio update and after
    // each level load, under the same delta-time rule.
    virtual void UpdateLegacyParticles() = 0;
    // After each plain level load the engine's fixed-seed generators start
    // again from their seeds (1 to 5).
    virtual void ReseedRandomGenerators() = 0;
};
ORVEX_DECLARE_SERVICE(ParticleService)
