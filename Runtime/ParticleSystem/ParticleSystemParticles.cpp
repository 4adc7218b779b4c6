/*
 * Keeps the parallel attribute arrays in step, so that one index names the same particle in all of
 * them. Resizing, copying and swapping handle the ten fixed arrays unconditionally and the two
 * optional ones only once their flag is set; an attribute left out of any of the three would end
 * up with another particle's value.
 */
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"

#include <utility>

// Shrinking drops the tail, so survivors must be moved down first. Grown slots have zero lifetimes
// until filled.
void ParticleSystemParticles::SetParticleCount(size_t count)
{
    position.resize(count);
    velocity.resize(count);
    animatedVelocity.resize(count);
    rotation.resize(count);
    angularVelocity.resize(count);
    size.resize(count);
    color.resize(count);
    randomValue.resize(count);
    lifetime.resize(count);
    startLifetime.resize(count);
    if (usesRotationAxis)
        rotationAxis.resize(count, Vector3f(0, 0, 1));
    if (usesSubEmitAccumulator)
        subEmitAccumulator.resize(count, 0.0f);
}

// Overwrites d and leaves s and the count alone: to remove particle 2 of 5, copy 4 to 2, then set
// the count to 4.
void ParticleSystemParticles::CopyParticle(size_t d, size_t s)
{
    position[d] = position[s];
    velocity[d] = velocity[s];
    animatedVelocity[d] = animatedVelocity[s];
    rotation[d] = rotation[s];
    angularVelocity[d] = angularVelocity[s];
    size[d] = size[s];
    color[d] = color[s];
    randomValue[d] = randomValue[s];
    lifetime[d] = lifetime[s];
    startLifetime[d] = startLifetime[s];
    if (usesRotationAxis)
        rotationAxis[d] = rotationAxis[s];
    if (usesSubEmitAccumulator)
        subEmitAccumulator[d] = subEmitAccumulator[s];
}

void ParticleSystemParticles::SwapParticles(size_t a, size_t b)
{
    std::swap(position[a], position[b]);
    std::swap(velocity[a], velocity[b]);
    std::swap(animatedVelocity[a], animatedVelocity[b]);
    std::swap(rotation[a], rotation[b]);
    std::swap(angularVelocity[a], angularVelocity[b]);
    std::swap(size[a], size[b]);
    std::swap(color[a], color[b]);
    std::swap(randomValue[a], randomValue[b]);
    std::swap(lifetime[a], lifetime[b]);
    std::swap(startLifetime[a], startLifetime[b]);
    if (usesRotationAxis)
        std::swap(rotationAxis[a], rotationAxis[b]);
    if (usesSubEmitAccumulator)
        std::swap(subEmitAccumulator[a], subEmitAccumulator[b]);
}

void ParticleSystemParticles::SetUsesRotationAxis()
{
    usesRotationAxis = true;
    // Sized at once, since copies and swaps index this array as soon as the flag is set. A
    // repeated call resets every axis.
    rotationAxis.assign(GetParticleCount(), Vector3f(0, 1, 0));
}

void ParticleSystemParticles::SetUsesSubEmitAccumulator()
{
    usesSubEmitAccumulator = true;
    // Likewise, a repeated call zeroes what has accumulated.
    subEmitAccumulator.assign(GetParticleCount(), 0.0f);
}
