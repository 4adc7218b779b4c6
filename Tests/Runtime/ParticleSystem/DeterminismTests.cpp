// Seeded systems on a fixed clock give the same particles on every run and
// with any number of workers: after 90 frames of 1/30 s each system's count,
// bounds and a position checksum equal the table below. A change in any
// draw, step or module order shows here first.

#include <cmath>
#include <memory>
#include <string>

#include "Runtime/Threads/JobScheduler.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

namespace
{
// Indexed by the same i as the systems from BuildScene and the rows of the table, so the three
// must keep one order.
const char* const kNames[] = {"sphere", "sphere shell", "hemisphere", "hemisphere shell", "cone", "box", "bursts",
                              "modules and a plane", "sub-emitter parent", "birth sub-emitter", "death sub-emitter"};

// Holds both a row of the table and a measured result. minY and maxY are the vertical extent of
// the system's bounds.
struct Expected
{
    const char* name;
    size_t count;
    float minY, maxY;
    double checksum;
};

// At 40 particles a second living 1.5 s, a system settles at 40 * 1.5 = 60 particles, the count in
// most rows of the table. Callers override single values afterwards.
void Seeded(ParticleSystem& s)
{
    s.GetCycleSettings().randomSeed = 1234;
    s.emissionModule.rate.SetScalar(40.0f);
    s.initialModule.startLifetime.SetScalar(1.5f);
    s.initialModule.startSpeed.SetScalar(2.0f);
}

void Shape(ParticleSystem& s, int kind)
{
    Seeded(s);
    s.shapeModule.type = kind;
    s.shapeModule.CheckConsistency();
}
} // namespace

class DeterminismTest : public ParticleTest
{
protected:
    // Builds the scene; returns the systems in table order.
    std::vector<ParticleSystem*> BuildScene()
    {
        std::vector<ParticleSystem*> systems;
        // Relies on the shape constants being consecutive from sphere to box: the six systems made
        // here must fill the first six rows.
        for (int kind = kShapeSphere; kind <= kShapeBox; ++kind)
        {
            ParticleSystem& s = NewSystem("Shape", Vector3f(static_cast<float>(kind), 0, 0));
            Shape(s, kind);
            systems.push_back(&s);
        }
        ParticleSystem& bursts = NewSystem("Bursts");
        Seeded(bursts);
        // Only this many entries of the burst arrays are in use, so both have to be filled in
        // below.
        bursts.emissionModule.m_BurstCount = 2;
        bursts.emissionModule.burstTime[0] = 0.5f;
        bursts.emissionModule.burstCount[0] = 25;
        bursts.emissionModule.burstTime[1] = 2.0f;
        bursts.emissionModule.burstCount[1] = 10;
        // Shorter than the 3 s simulated, so the run crosses into a second cycle. At the end the
        // rate accounts for 60 particles and the burst at 2 s for 10 more, still within their 1.5
        // s: the 70 of the table. The 25 from 0.5 s have died by then.
        bursts.GetCycleSettings().lengthInSec = 2.5f;
        systems.push_back(&bursts);

        floor = &NewObject("Floor", Vector3f(0, -0.5f, 0));
        ParticleSystem& moving = NewSystem("Modules", Vector3f(0, 2, 0));
        Seeded(moving);
        moving.GetCycleSettings().moveWithTransform = false;
        moving.initialModule.gravityModifier = 1.0f;
        moving.velocityModule.enabled = true;
        moving.velocityModule.x.minMaxState = kMMTwoScalars;
        moving.velocityModule.x.minCurve.GetKeys()[0].value = -1.0f;
        // The key was changed directly, so the derived data must be rebuilt. In this mode the
        // first key of minCurve, times the scalar, is the lower end of the range.
        moving.velocityModule.x.BuildCurves();
        moving.forceModule.enabled = true;
        moving.forceModule.z.SetScalar(1.5f);
        moving.forceModule.randomizePerFrame = true;
        moving.clampVelocityModule.enabled = true;
        moving.clampVelocityModule.magnitude.SetScalar(3.0f);
        moving.clampVelocityModule.dampen = 0.3f;
        moving.collisionModule.enabled = true;
        moving.collisionModule.planes[0] = PPtr<Transform>(&floor->GetComponent<Transform>());
        moving.collisionModule.bounce = 0.6f;
        systems.push_back(&moving);

        ParticleSystem& sparks = NewSystem("Sparks");
        Seeded(sparks);
        // Without a rate the sparks come from the burst alone, 4 for a parent particle that dies.
        // The parent loses 5 a second and sparks live 0.4 s, so two bursts are alive at a time: 8
        // particles.
        sparks.emissionModule.rate.SetScalar(0.0f);
        sparks.emissionModule.m_BurstCount = 1;
        sparks.emissionModule.burstCount[0] = 4;
        sparks.initialModule.startLifetime.SetScalar(0.4f);
        ParticleSystem& trail = NewSystem("Trail");
        Seeded(trail);
        // A parent particle trails 20 * 0.3 = 6 particles. With 5 * 0.8 = 4 parents alive that
        // makes about 24; the table has 23.
        trail.emissionModule.rate.SetScalar(20.0f);
        trail.initialModule.startLifetime.SetScalar(0.3f);
        ParticleSystem& parent = NewSystem("Parent", Vector3f(0, 0, 5));
        Seeded(parent);
        parent.emissionModule.rate.SetScalar(5.0f);
        parent.initialModule.startLifetime.SetScalar(0.8f);
        parent.subModule.enabled = true;
        parent.subModule.subEmitters[kSubEmitterBirth] = PPtr<ParticleSystem>(&trail);
        parent.subModule.subEmitters[kSubEmitterDeath] = PPtr<ParticleSystem>(&sparks);
        // The sub-emitters were created first because the parent refers to them, but the table
        // lists the parent before them.
        systems.push_back(&parent);
        systems.push_back(&trail);
        systems.push_back(&sparks);
        // Woken again now that they have their seeds.
        for (ParticleSystem* system : systems)
            system->OnAfterLoad(kAfterLoadCreatedInCode);
        return systems;
    }

    GameObject* floor = nullptr;
};

TEST_F(DeterminismTest, SeededSystemsOnAFixedClockMatchTheTable)
{
    // These values are tied to the seed, the settings in BuildScene, the 90 frames and the step.
    // Changing any of them calls for new rows.
    const Expected table[] = {
        {"sphere", 60, -2.9790f, 4.3989f, -32.350},
        {"sphere shell", 60, -3.8691f, 3.7581f, -45.674},
        {"hemisphere", 60, -2.9790f, 4.3989f, 501.571},
        {"hemisphere shell", 60, -3.8691f, 3.7581f, 528.098},
        {"cone", 60, -2.2202f, 2.3088f, 605.200},
        {"box", 60, -1.2086f, 1.1970f, 614.154},
        {"bursts", 70, -2.0281f, 2.0529f, 728.105},
        {"modules and a plane", 60, -1.2002f, 3.5714f, 827.623},
        {"sub-emitter parent", 4, -1.6864f, 0.9649f, 25.075},
        {"birth sub-emitter", 23, -2.5869f, 1.5993f, 975.385},
        {"death sub-emitter", 8, -2.3447f, 2.6687f, 395.365},
    };
    std::vector<std::vector<Expected>> runs;
    // The scene is built anew for each worker count, so all three runs start from the same state.
    for (int workers : {0, 1, 7})
    {
        std::vector<ParticleSystem*> systems = BuildScene();
        // Stops the test before a missing or extra system could shift the indices into kNames and
        // the table.
        ASSERT_EQ(systems.size(), std::size(table));
        JobScheduler scheduler(workers);
        // 90 steps of 1/30 s are 3 s, twice the longest lifetime, so births and deaths have
        // balanced out in the steadily emitting systems.
        for (int frame = 0; frame < 90; ++frame)
            ParticleSystem::UpdateAll(ParticleSystem::GetList(), 1.0f / 30.0f, false, &scheduler);
        std::vector<Expected> run;
        for (size_t i = 0; i < systems.size(); ++i)
        {
            const ParticleSystemParticles& ps = systems[i]->GetParticles();
            const AABBMinMax& bounds = systems[i]->GetState().bounds;
            // Different weights per axis make swapped coordinates show: (1, 2, 3) adds 1 + 6 + 21
            // = 28, but (1, 3, 2) adds 1 + 9 + 14 = 24.
            double checksum = 0;
            for (size_t k = 0; k < ps.GetParticleCount(); ++k)
                checksum += ps.position[k].x + 3.0 * ps.position[k].y + 7.0 * ps.position[k].z;
            run.push_back({kNames[i], ps.GetParticleCount(), bounds.min.y, bounds.max.y, checksum});
        }
        runs.push_back(run);
        // UpdateAll walks the global list, so this run's systems are switched off before the next
        // scene is built.
        for (ParticleSystem* system : systems)
            system->GetGameObject().Deactivate(kNormalDeactivate);
    }
    for (size_t i = 0; i < std::size(table); ++i)
    {
        // The run without workers is the one held against the table, with a tolerance for the
        // rounded figures there.
        const Expected& got = runs[0][i];
        EXPECT_EQ(got.count, table[i].count) << table[i].name;
        EXPECT_NEAR(got.minY, table[i].minY, 1e-3f) << table[i].name;
        EXPECT_NEAR(got.maxY, table[i].maxY, 1e-3f) << table[i].name;
        EXPECT_NEAR(got.checksum, table[i].checksum, 1e-2) << table[i].name;
        for (size_t run = 1; run < runs.size(); ++run)
        {
            EXPECT_EQ(runs[run][i].count, got.count) << got.name << " run " << run;
            // Compared exactly, unlike the table: the worker count may not change even the
            // rounding, which also depends on the order in which the particles are summed.
            EXPECT_EQ(runs[run][i].checksum, got.checksum) << got.name << " run " << run;
        }
    }
}
