#pragma once
// One legacy particle and the per-frame summary its emitter shares with the
// animator and the renderer on the same game object.

#include <vector>

#include "math/Color.h"
#include "math/AABB.h"
#include "math/Vector3.h"

// The stored fields that the inspector hides.
constexpr int kLegacyHiddenField = 2048;

struct Particle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBA32 color;
};

using ParticleArray = std::vector<Particle>;

// Removal does not keep the order: the last particle moves into slot i.
inline void KillParticle(ParticleArray& particles, size_t i)
{
    particles[i] = particles.back();
    particles.pop_back();
}

struct ParticleSetInfo
{
    AABBMinMax bounds;
    float maxEmitterParticleSize = 0.0f;
    float maxParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    bool useWorldSpace = false;
    bool hadEverEmitOn = false;
    bool isEmitOn = false;
};

// The legacy classes' shared generators: emitter counts, ellipsoid start
// values, animator forces. Fixed seeds, restarted after each level load.
class XorshiftRandom;
XorshiftRandom& GetEmitterRandom();
XorshiftRandom& GetEllipsoidEmitterRandom();
XorshiftRandom& GetAnimatorRandom();
void ReseedLegacyParticleRandom();
