#include "Tools/PlayerBundle/ParticleSample.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "math/Quaternion.h"

namespace
{
template <class T>
T& AddComponent(GameObject& gameObject)
{
    auto* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    component->ResetDefaults();
    gameObject.AddComponentInternal(component);
    return *component;
}

// Keys at 0 and 1 with the slope between them.
AnimationCurve Line(float from, float to)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, from, to - from, to - from));
    curve.AddKey(Keyframe(1.0f, to, to - from, to - from));
    return curve;
}

void UseCurve(MinMaxCurve& value, const AnimationCurve& curve)
{
    value.minMaxState = kMMCurve;
    value.maxCurve = curve;
    value.BuildCurves();
}
} // namespace

void AddParticleFountain(GameObject& fountain, GameObject& splashObject)
{
    // Emitting along local +z: turned so +z points up.
    Transform& transform = fountain.GetComponent<Transform>();
    transform.SetLocalPosition(Vector3f(0.0f, 0.0f, 5.0f));
    transform.SetLocalRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), -1.5707964f));

    ParticleSystem& splash = AddComponent<ParticleSystem>(splashObject);
    splash.GetCycleSettings().randomSeed = 22;
    splash.GetCycleSettings().moveWithTransform = false;
    splash.shapeModule.type = kShapeHemisphereShell;
    splash.shapeModule.radius = 0.1f;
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
    system.emissionModule.rate.SetScalar(30.0f);
    system.emissionModule.m_BurstCount = 1;
    system.emissionModule.burstCount[0] = 10;
    system.initialModule.startLifetime.SetScalar(1.6f);
    system.initialModule.startSpeed.SetScalar(6.0f);
    system.initialModule.startSize.SetScalar(0.3f);
    system.initialModule.gravityModifier = 1.0f;
    system.colorModule.enabled = true;
    system.colorModule.gradient.minMaxState = 1;
    system.colorModule.gradient.maxGradient.key[1] = ColorRGBA32(120, 180, 255, 0);
    system.sizeModule.enabled = true;
    UseCurve(system.sizeModule.curve, Line(1.0f, 0.3f));
    system.subModule.enabled = true;
    system.subModule.subEmitters[kSubEmitterDeath] = PPtr<ParticleSystem>(&splash);
}
