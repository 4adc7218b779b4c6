#pragma once
// The live particles of one system, one array per attribute, all of the
// particle count's length: particle i is element i of every array. The two
// optional arrays exist only once their flag is set, and stay. Particles
// keep no order: a dead particle's slot takes the last particle.

#include <cstdint>
#include <vector>

#include "math/Color.h"
#include "math/Vector3.h"

struct ParticleSystemParticles
{
    std::vector<Vector3f> position;
    std::vector<Vector3f> velocity;
    // Added by modules for the current step only.
    std::vector<Vector3f> animatedVelocity;
    std::vector<Vector3f> rotationAxis;
    std::vector<float> rotation;
    std::vector<float> angularVelocity;
    std::vector<float> size;
    std::vector<ColorRGBA32> color;
    // Drawn once at birth, in [0, 1].
    std::vector<float> randomValue;
    // Remaining; the particle dies below 0.
    std::vector<float> lifetime;
    std::vector<float> startLifetime;
    std::vector<float> subEmitAccumulator;
    bool usesRotationAxis = false;
    bool usesSubEmitAccumulator = false;

    size_t GetParticleCount() const { return position.size(); }
    // Keeps the first elements.
    void SetParticleCount(size_t count);
    void CopyParticle(size_t destination, size_t source);
    void SwapParticles(size_t a, size_t b);
    // Existing particles get the axis (0, 1, 0).
    void SetUsesRotationAxis();
    void SetUsesSubEmitAccumulator();
    // Normalized age: 0 at birth, 1 at death; 0 for a start lifetime of 0.
    float NormalizedAge(size_t i) const
    {
        const float start = startLifetime[i];
        return start > 0.0f ? (start - lifetime[i]) / start : 0.0f;
    }
};
