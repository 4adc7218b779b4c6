/*
 * Ages, colours and moves an emitter's particles in place, on the array and info the emitter
 * passes in. Update handles the empty and stopped cases, lets AdvanceParticles step the particles
 * and rebuild the bounds, then stores a maximum size that allows for growth. Autodestruct runs
 * beside this: it arms once particles are seen and fires when the array is next found empty.
 */
#include "Runtime/Filters/Particles/ParticleAnimator.h"

#include <cmath>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/Random.h"

ORVEX_IMPLEMENT_OBJECT(ParticleAnimator)

namespace
{
// Far beyond any drawable particle, yet bounds built from it stay finite.
constexpr float kMaxGrownParticleSize = 1e20f;

// The packed colour blend: a + floor((b - a) * w / 256) per channel.
uint8_t BlendChannel(uint8_t a, uint8_t b, int w)
{
    // The shift divides by 256 and rounds down: 0 to 255 at w 255 gives 65025 >> 8 = 254, while
    // 255 to 0 gives -65025 >> 8 = -255 and so exactly 0.
    return static_cast<uint8_t>(a + (((static_cast<int>(b) - static_cast<int>(a)) * w) >> 8));
}

ColorRGBA32 Blend(const ColorRGBA32& a, const ColorRGBA32& b, int w)
{
    return ColorRGBA32(BlendChannel(a.r, b.r, w), BlendChannel(a.g, b.g, w), BlendChannel(a.b, b.b, w),
                       BlendChannel(a.a, b.a, w));
}
} // namespace

ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    static const char* const kColorNames[5] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                               "colorAnimation[3]", "colorAnimation[4]"};
    for (int i = 0; i < 5; ++i)
        transfer.Transfer(m_ColorAnimation[i], kColorNames[i], kLegacyHiddenField);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis");
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis");
    transfer.Transfer(m_SizeGrow, "sizeGrow", kLegacyHiddenField);
    transfer.Transfer(m_RndForce, "rndForce", kLegacyHiddenField);
    transfer.Transfer(m_Force, "force", kLegacyHiddenField);
    transfer.Transfer(m_Damping, "damping", kLegacyHiddenField);
    transfer.Transfer(m_StopSimulation, "stopSimulation", 1);
    // Only on or off is transferred; reading "on" leaves an armed state armed.
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    if (transfer.IsReading())
        SetAutodestruct(autodestruct);
}

bool ParticleAnimator::IsAutodestructDue(const ParticleSetInfo& info) const
{
    // The second case covers an effect switched on and off again without a particle ever reaching
    // Update.
    return m_Autodestruct != kAutodestructOff && IsInPlayMode() &&
           (m_Autodestruct == kAutodestructArmed || (info.hadEverEmitOn && !info.isEmitOn));
}

void ParticleAnimator::Update(ParticleArray& particles, ParticleSetInfo& info, float deltaTime)
{
    if (particles.empty())
    {
        if (IsAutodestructDue(info))
            ScheduleObjectDestruction(GetGameObjectPtr(), -100.0f);
        return;
    }
    if (m_Autodestruct == kAutodestructWaiting)
        m_Autodestruct = kAutodestructArmed;
    // Ageing stops too, so no particle dies while this is set.
    if (m_StopSimulation)
        return;
    info.bounds.Init();
    AdvanceParticles(particles, info, deltaTime);
    float maxSize = info.maxEmitterParticleSize;
    if (m_SizeGrow >= 0.0f)
    {
        // The longest-lived particle grows most: m_SizeGrow 0.5 over 2 seconds gives 1.5 squared,
        // 2.25 times. With negative growth the birth size is already the largest.
        maxSize *= std::pow(1.0f + m_SizeGrow, info.maxEnergy);
        if (!(maxSize <= kMaxGrownParticleSize))
        {
            // Unbounded growth would give infinite bounds and cull nothing.
            if (!m_WarnedAboutGrowth)
                WarningStringObject("Particle growth over the particles' life is too large; the bounds are limited",
                                    GetInstanceID());
            m_WarnedAboutGrowth = true;
            maxSize = kMaxGrownParticleSize;
        }
    }
    info.maxParticleSize = maxSize;
}

void ParticleAnimator::AdvanceParticles(ParticleArray& particles, ParticleSetInfo& info, float dt)
{
    const Vector3f forceStep = m_Force * dt;
    Transform* transform = QueryComponent<Transform>();
    Vector3f axis;
    // The two axes can only be added in the space the velocities are in, so the other one is
    // converted first.
    if (info.useWorldSpace)
        axis = m_WorldRotationAxis + (transform ? transform->TransformDirection(m_LocalRotationAxis) : m_LocalRotationAxis);
    else
        axis = m_LocalRotationAxis + (transform ? transform->InverseTransformDirection(m_WorldRotationAxis) : m_WorldRotationAxis);
    axis *= dt;
    // The power makes damping independent of the frame rate: two steps of 0.5 s multiply to the
    // same factor as one of 1 s.
    const float dampFactor = std::pow(m_Damping, dt);
    const Vector3f rndStep = m_RndForce * dt;
    const float growFactor = std::pow(1.0f + m_SizeGrow, dt);
    ColorRGBA32 keys[5];
    // Reversed because energy counts down: keys[4] is the colour at birth, keys[0] the one at
    // death.
    for (int k = 0; k < 5; ++k)
        keys[k] = m_ColorAnimation[4 - k];
    const float limit = 4.0f - 0.00001f;
    XorshiftRandom& random = GetAnimatorRandom();

    for (int i = 0; i < static_cast<int>(particles.size());)
    {
        Particle& p = particles[i];
        p.energy -= dt;
        // Negated so that a NaN energy also kills. The index stays put after a kill, so the
        // particle then found there is still aged this frame.
        if (!(p.energy > 0.0f))
        {
            KillParticle(particles, i);
            continue;
        }
        if (m_DoesAnimateColor)
        {
            float t = p.energy * 4.0f / p.startEnergy;
            // A new particle has slightly more energy than startEnergy, and a startEnergy of 0
            // gives infinity; both stop just below 4, so keys[k + 1] stays inside the array.
            if (!(t < limit))
                t = limit;
            if (t < 0.0f)
                t = 0.0f;
            const int k = static_cast<int>(t);
            // With startEnergy 2 and energy 0.75, t is 1.5, so k is 1 and w is 128; the default
            // alphas 180 and 255 blend to 217.
            const int w = static_cast<int>((t - static_cast<float>(k)) * 255.0f + 0.5f);
            p.color = Blend(keys[k], keys[k + 1], w);
        }
        p.velocity = p.velocity * dampFactor + forceStep;
        p.velocity += random.RandomInsideExtents(rndStep);
        p.velocity += Cross(axis, p.velocity);
        p.position += p.velocity * dt;
        p.size *= growFactor;
        info.bounds.Encapsulate(p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}
