/*
 * Dresses game objects that the caller has already made, each with its Transform, as particle
 * effects. Two generations of components are used: the fountain and its splash get a
 * ParticleSystem, while the puff and the sparkler get an emitter, an animator and a renderer
 * through one shared helper. The splash is configured before the fountain because the fountain's
 * death slot points at it. Nothing is handed to a writer here; the results live in the game
 * objects passed in.
 */
#include "Tools/PlayerBundle/ParticleSample.h"

#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "math/Quaternion.h"

#include "Tools/PlayerBundle/SampleObjects.h"

namespace
{
using sample::AddComponent;
using sample::FindBuiltin;

// Keys at 0 and 1 with the slope between them.
AnimationCurve Line(float from, float to)
{
    // The keys are one apart, so the difference in value is also the slope. Giving it to both
    // tangents of both keys keeps the curve straight. Line(1.0f, 0.3f) has slope -0.7 and passes
    // 0.65 at the middle.
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, from, to - from, to - from));
    curve.AddKey(Keyframe(1.0f, to, to - from, to - from));
    return curve;
}

void UseCurve(MinMaxCurve& value, const AnimationCurve& curve)
{
    value.minMaxState = kMMCurve;
    value.maxCurve = curve;
    // Comes last, so that it works from the state and the curve just set.
    value.BuildCurves();
}

// Every particle renderer here draws with "Default-Particle.mat".
void UseDefaultParticleMaterial(const BuiltinResourceObjects& builtins, Renderer& renderer)
{
    // When the material isn't found the renderer is left as it was, with no error reported.
    if (auto* material = FindBuiltin<Orvex::Material>(builtins, "Default-Particle"))
    {
        // The slot has to exist before a material can go into index 0.
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Orvex::Material>(material), 0);
    }
}

// Returns the emitter for the caller to tune. The animator isn't returned; callers fetch it from
// the game object.
EllipsoidParticleEmitter& AddLegacyEffect(const BuiltinResourceObjects& builtins, GameObject& gameObject,
                                          const Vector3f& position)
{
    gameObject.GetComponent<Transform>().SetLocalPosition(position);
    auto& emitter = AddComponent<EllipsoidParticleEmitter>(gameObject);
    AddComponent<ParticleAnimator>(gameObject);
    UseDefaultParticleMaterial(builtins, AddComponent<ParticleRenderer>(gameObject));
    return emitter;
}
} // namespace

void AddParticleFountain(const BuiltinResourceObjects& builtins, GameObject& fountain, GameObject& splashObject)
{
    // Emitting along local +z: turned so +z points up.
    Transform& transform = fountain.GetComponent<Transform>();
    transform.SetLocalPosition(Vector3f(0.0f, 0.0f, 5.0f));
    // A quarter turn back about x, which carries local +z onto +y.
    transform.SetLocalRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), -1.5707964f));

    // Made first, since the fountain's sub-emitter slot below needs its address.
    ParticleSystem& splash = AddComponent<ParticleSystem>(splashObject);
    splash.GetCycleSettings().randomSeed = 22;
    splash.GetCycleSettings().moveWithTransform = false;
    splash.shapeModule.type = kShapeHemisphereShell;
    splash.shapeModule.radius = 0.1f;
    // No steady emission: each splash is the single burst of 3.
    splash.emissionModule.rate.SetScalar(0.0f);
    splash.emissionModule.m_BurstCount = 1;
    splash.emissionModule.burstCount[0] = 3;
    splash.initialModule.startLifetime.SetScalar(0.4f);
    splash.initialModule.startSpeed.SetScalar(1.5f);
    splash.initialModule.startSize.SetScalar(0.1f);

    ParticleSystem& system = AddComponent<ParticleSystem>(fountain);
    ParticleSystemCycleSettings& cycle = system.GetCycleSettings();
    cycle.randomSeed = 21;
    cycle.lengthInSec = 2.0f;
    cycle.moveWithTransform = false;
    system.shapeModule.type = kShapeCone;
    system.shapeModule.angle = 12.0f;
    system.shapeModule.radius = 0.2f;
    // With lives of 1.6 s, about 30 * 1.6 = 48 particles of the steady stream are alive at once.
    // The burst adds 10, gone before the next 2 s cycle begins.
    system.emissionModule.rate.SetScalar(30.0f);
    system.emissionModule.m_BurstCount = 1;
    system.emissionModule.burstCount[0] = 10;
    system.initialModule.startLifetime.SetScalar(1.6f);
    system.initialModule.startSpeed.SetScalar(6.0f);
    system.initialModule.startSize.SetScalar(0.3f);
    system.initialModule.gravityModifier = 1.0f;
    system.colorModule.enabled = true;
    system.colorModule.gradient.minMaxState = 1;
    // Alpha 0 at this key makes the particles fade out. The first key keeps its default.
    system.colorModule.gradient.maxGradient.key[1] = ColorRGBA32(120, 180, 255, 0);
    system.sizeModule.enabled = true;
    // Scales the start size over a life: 0.3 at birth shrinks to 0.3 * 0.3 = 0.09 at death.
    UseCurve(system.sizeModule.curve, Line(1.0f, 0.3f));
    system.subModule.enabled = true;
    system.subModule.subEmitters[kSubEmitterDeath] = PPtr<ParticleSystem>(&splash);
    UseDefaultParticleMaterial(builtins, AddComponent<ParticleSystemRenderer>(fountain));
}

void AddLegacyParticleEffects(const BuiltinResourceObjects& builtins, GameObject& puff, GameObject& sparkler)
{
    // A warm burst of 40 that spreads out, slows down and fades.
    EllipsoidParticleEmitter& burst = AddLegacyEffect(builtins, puff, Vector3f(0.8f, 2.6f, 4.0f));
    burst.m_Emit = false;
    burst.m_OneShot = true;
    // Equal limits fix the count at exactly 40; the energies and sizes below stay random within
    // their ranges.
    burst.minEmission = burst.maxEmission = 40.0f;
    burst.minEnergy = 0.8f;
    burst.maxEnergy = 1.2f;
    burst.minSize = 0.3f;
    burst.maxSize = 0.5f;
    burst.rndVelocity = Vector3f(2.0f, 2.0f, 2.0f);
    burst.m_Ellipsoid = Vector3f(0.2f, 0.2f, 0.2f);
    // Can be dereferenced unchecked because AddLegacyEffect has just added the animator.
    auto& puffAnimator = *puff.QueryComponent<ParticleAnimator>();
    puffAnimator.m_Damping = 0.3f;
    puffAnimator.m_SizeGrow = 0.5f;
    // Five colours over a life: green falls 200, 170, 140, 110, 80 and alpha 255, 205, 155, 105,
    // 55, so the puff reddens as it fades.
    for (int i = 0; i < 5; ++i)
        puffAnimator.m_ColorAnimation[i] = ColorRGBA32(255, 200 - 30 * i, 120, 255 - 50 * i);
    puffAnimator.SetAutodestruct(true);

    // A steady upward trickle of small blue sparks.
    EllipsoidParticleEmitter& trickle = AddLegacyEffect(builtins, sparkler, Vector3f(1.5f, 0.5f, 3.0f));
    // 30 a second, each living one second, keeps about 30 sparks alive.
    trickle.minEmission = trickle.maxEmission = 30.0f;
    trickle.minEnergy = trickle.maxEnergy = 1.0f;
    trickle.minSize = trickle.maxSize = 0.15f;
    trickle.worldVelocity = Vector3f(0.0f, 1.5f, 0.0f);
    trickle.rndVelocity = Vector3f(0.3f, 0.3f, 0.3f);
    trickle.m_Ellipsoid = Vector3f(0.1f, 0.1f, 0.1f);
    auto& sparkAnimator = *sparkler.QueryComponent<ParticleAnimator>();
    // The colour stays the same blue; alpha alone steps down from 255 to 55.
    for (int i = 0; i < 5; ++i)
        sparkAnimator.m_ColorAnimation[i] = ColorRGBA32(120, 180, 255, 255 - 50 * i);
}
