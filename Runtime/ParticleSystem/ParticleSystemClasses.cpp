#include "Runtime/Filters/Particles/ParticleService.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

namespace
{
// The module-based systems; legacy emitters are not part of this build.
class ParticleSystemService final : public ParticleService
{
public:
    void UpdateParticleSystems() override { ParticleSystem::UpdateAllParticleSystems(); }
    void UpdateLegacyParticles() override {}
    void ReseedRandomGenerators() override {}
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
