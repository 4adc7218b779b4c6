// 100,000 live particles stepped once (one 0.02 s step) by the engine's
// update of all systems, with gravity, a three-key velocity curve, a force,
// a speed clamp, rotation and one collision plane, against a hand-written
// loop over plain arrays doing the same arithmetic and the same random
// draws, so giving the same particles bit for bit, and keeping the same
// bounding box of the positions. The engine
// runs without workers for the comparison; the same load split over 10
// systems is reported with 1, 2 and 7 workers.

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "Benchmarks/Support/ObjectModelBenchmarkClasses.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Threads/JobScheduler.h"
#include "math/AABB.h"

namespace
{
constexpr int kParticles = 100000;
constexpr float kStep = 0.02f;
// Far enough below that no particle reaches it however long the benchmark
// runs (speeds are clamped to 50): every particle tests it, none crosses.
constexpr float kPlaneDepth = -1e7f;

void RegisterClasses()
{
    RegisterObjectModelBenchmarkClasses();
    Mesh::RegisterClass();
    ParticleSystem::RegisterClass();
    ParticleSystemRenderer::RegisterClass();
}

AnimationCurve VelocityCurve()
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f, 1.0f, 1.0f));
    curve.AddKey(Keyframe(0.5f, 2.0f, 0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, -1.0f, 2.0f, 2.0f));
    return curve;
}

struct Engine
{
    Engine()
    {
        RegisterMaximumClassID(221);
        RegisterClassCallbacks(GameObject::kClassID, &RegisterClasses, nullptr, nullptr);
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        InitializeGlobalManagerClassIDs();
        ParticleSystem::InitializeClass();
        BuildMessageHandler();
        SetGlobalManager(kTimeManager, CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        floor = &NewObject(Vector3f(0, kPlaneDepth, 0));
    }

    GameObject& NewObject(const Vector3f& position)
    {
        auto* gameObject =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->ResetDefaults();
        gameObject->Activate();
        auto* transform =
            static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        transform->ResetDefaults();
        gameObject->AddComponentInternal(transform);
        transform->SetPosition(position);
        return *gameObject;
    }

    // `count` particles, all living long, spread over a box above the plane.
    ParticleSystem& NewSystem(int count)
    {
        GameObject& object = NewObject(Vector3f::zero);
        auto* system = static_cast<ParticleSystem*>(
            Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object.AddComponentInternal(system);
        system->GetCycleSettings().randomSeed = 5;
        system->emissionModule.rate.SetScalar(0.0f);
        system->initialModule.maxNumParticles = count;
        system->initialModule.gravityModifier = 1.0f;
        system->velocityModule.enabled = true;
        for (MinMaxCurve* curve : {&system->velocityModule.x, &system->velocityModule.y, &system->velocityModule.z})
        {
            curve->minMaxState = kMMCurve;
            curve->maxCurve = VelocityCurve();
            curve->BuildCurves();
        }
        system->forceModule.enabled = true;
        system->forceModule.x.SetScalar(0.5f);
        system->clampVelocityModule.enabled = true;
        system->clampVelocityModule.magnitude.SetScalar(50.0f);
        system->clampVelocityModule.dampen = 0.5f;
        system->rotationModule.enabled = true;
        system->collisionModule.enabled = true;
        system->collisionModule.planes[0] = PPtr<Transform>(&floor->GetComponent<Transform>());
        system->OnAfterLoad(kAfterLoadCreatedInCode);
        ParticleSystemParticles& ps = system->GetParticles();
        ps.SetParticleCount(count);
        for (int i = 0; i < count; ++i)
        {
            ps.position[i] = Vector3f(static_cast<float>(i % 100), static_cast<float>(i % 37), 0.0f);
            ps.velocity[i] = Vector3f(0, 1, 0);
            ps.animatedVelocity[i] = Vector3f::zero;
            ps.lifetime[i] = 1e6f;
            ps.startLifetime[i] = 2e6f;
            ps.randomValue[i] = static_cast<float>(i % 1000) / 1000.0f;
            ps.rotation[i] = ps.angularVelocity[i] = 0.0f;
            ps.size[i] = 1.0f;
        }
        return *system;
    }

    GameObject* floor = nullptr;
};

Engine& GetEngine()
{
    static Engine engine;
    return engine;
}

void BM_UpdateAll(benchmark::State& state)
{
    Engine& engine = GetEngine();
    const int systems = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    ParticleSystemList& list = ParticleSystem::GetList();
    for (int i = 0; i < systems; ++i)
        engine.NewSystem(kParticles / systems);
    std::unique_ptr<JobScheduler> scheduler = workers > 0 ? std::make_unique<JobScheduler>(workers) : nullptr;
    for (auto _ : state)
        ParticleSystem::UpdateAll(list, kStep, false, scheduler.get());
    state.SetItemsProcessed(state.iterations() * kParticles);
    while (!list.empty())
        list.front().owner->Deactivate(0);
}
// Without workers the update runs on the calling thread alone and is timed by
// its CPU time, as is the hand loop; with workers, by the wall clock.
BENCHMARK(BM_UpdateAll)->Args({1, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAll)->Args({10, 1})->Args({10, 2})->Args({10, 7})->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same work by hand --------------------------------------------------------------

struct Arrays
{
    std::vector<Vector3f> position, velocity, animated;
    std::vector<float> rotation, angular, lifetime, startLifetime, random;
};

float Draw(XorshiftRandom& random)
{
    return (random.Next() & 0x7FFFFF) * std::bit_cast<float>(0x34000001u);
}

void BM_HandWrittenParticleLoop(benchmark::State& state)
{
    Arrays a;
    a.position.resize(kParticles);
    a.velocity.assign(kParticles, Vector3f(0, 1, 0));
    a.animated.assign(kParticles, Vector3f::zero);
    a.rotation.assign(kParticles, 0.0f);
    a.angular.assign(kParticles, 0.0f);
    a.lifetime.assign(kParticles, 1e6f);
    a.startLifetime.assign(kParticles, 2e6f);
    a.random.resize(kParticles);
    for (int i = 0; i < kParticles; ++i)
    {
        a.position[i] = Vector3f(static_cast<float>(i % 100), static_cast<float>(i % 37), 0.0f);
        a.random[i] = static_cast<float>(i % 1000) / 1000.0f;
    }
    // The x, y and z velocity curves, each of its own as the module's are
    // (the same keys; one curve for all three would be evaluated once).
    AnimationCurve curve = VelocityCurve();
    PolynomialCurve polyX, polyY, polyZ;
    BuildPolynomialCurve(polyX, curve, 1.0f);
    BuildPolynomialCurve(polyY, curve, 1.0f);
    BuildPolynomialCurve(polyZ, curve, 1.0f);
    const Vector3f gravity(0, -9.81f * kStep, 0);
    const Vector3f normal(0, 1, 0);
    const float distance = -kPlaneDepth;
    for (auto _ : state)
    {
        // The box the renderer is given, which the engine's update also
        // keeps: every position after the step.
        AABBMinMax box;
        for (int i = 0; i < kParticles; ++i)
        {
            const float t = (a.startLifetime[i] - a.lifetime[i]) / a.startLifetime[i];
            const float r = a.random[i];
            a.animated[i] = Vector3f::zero;
            a.velocity[i] += gravity;
            a.angular[i] = 0.0f;
            a.angular[i] += 1.0f; // the rotation curve: constant 1
            // The random triple of the particle: each curve picks with its
            // own draw, and the pick of a single curve still rounds.
            XorshiftRandom triple(std::bit_cast<uint32_t>(r));
            const float r2 = Draw(triple), r3 = Draw(triple);
            // Velocity: the three curves.
            const float vx = polyX.Evaluate(t), vy = polyY.Evaluate(t), vz = polyZ.Evaluate(t);
            a.animated[i] += Vector3f(r * vx + (1 - r) * vx, r2 * vy + (1 - r2) * vy, r3 * vz + (1 - r3) * vz);
            // Force: 0.5 along x, and the module's y and z left at their
            // constant 1 (constants draw nothing).
            a.velocity[i] += Vector3f(0.5f, 1.0f, 1.0f) * kStep;
            // Clamp the magnitude to 50 with dampen 0.5: every speed goes
            // through the direction and back, as the module's does, under
            // the limit too.
            const Vector3f w = a.velocity[i] + a.animated[i];
            const float length = Magnitude(w);
            const float speed = length > 50.0f ? 50.0f + (length - 50.0f) * 0.5f : length;
            const Vector3f direction = length > 1e-5f ? w / length : Vector3f::zero;
            a.velocity[i] = direction * speed - a.animated[i];
            // Integrate.
            a.lifetime[i] -= kStep;
            a.position[i] += (a.velocity[i] + a.animated[i]) * kStep;
            a.rotation[i] += a.angular[i] * kStep;
            // The plane, far below: tested, never crossed.
            const Vector3f p = a.position[i];
            const Vector3f q = p - (a.velocity[i] + a.animated[i]) * kStep;
            const float da = Dot(normal, p) + distance;
            const float db = Dot(normal, q) + distance;
            if ((da < 0) != (db < 0))
                a.velocity[i] = -a.velocity[i];
            box.Encapsulate(a.position[i]);
        }
        box.Expand(1.42f * 0.5f);
        benchmark::DoNotOptimize(box);
        benchmark::DoNotOptimize(a.position.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_HandWrittenParticleLoop)->Unit(benchmark::kMicrosecond);
} // namespace
