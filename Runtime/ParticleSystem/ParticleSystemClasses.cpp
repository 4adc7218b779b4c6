#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleService.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

namespace
{
// The module-based systems and the legacy emitters. Of the engine's five
// fixed-seed generators only the legacy particle classes' three (seeds 5, 3,
// 2) have an owner; seeds 1 and 4 belong to nothing that is built.
class ParticleSystemService final : public ParticleService
{
public:
    void UpdateParticleSystems() override { ParticleSystem::UpdateAllParticleSystems(); }
    void UpdateLegacyParticles() override { ParticleEmitter::UpdateAll(); }
    void ReseedRandomGenerators() override { ReseedLegacyParticleRandom(); }
};

ParticleSystemService s_Service;
} // namespace

void RegisterParticleSystemClasses()
{
    RegisterClassCallbacks(ParticleSystem::kClassID, &ParticleSystem::RegisterClass, &ParticleSystem::InitializeClass,
                           nullptr);
    RegisterClassCallbacks(ParticleSystemRenderer::kClassID, &ParticleSystemRenderer::RegisterClass, nullptr, nullptr);
}

void InstallParticleSystemService()
{
    InstallService<ParticleService>(&s_Service);
}

void RemoveParticleSystemService()
{
    InstallService<ParticleService>(nullptr);
}
