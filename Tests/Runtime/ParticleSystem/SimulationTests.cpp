// One frame of a particle system: how time is cut into steps, when particles
// are born and where, what the modules do to them, how planes bounce them,
// how sub-emitters receive their parents' particles, and that the result
// does not depend on how many workers ran the jobs.

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Threads/JobScheduler.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// With a rate of 0 the only particles are those a test adds by hand, those from bursts and those a
// parent system asks for.
void NoEmission(ParticleSystem& s)
{
    MakePlain(s);
    s.emissionModule.rate.SetScalar(0.0f);
}

// One particle at the position with the velocity, as if just born.
void AddParticle(ParticleSystem& s, const Vector3f& position, const Vector3f& velocity, float lifetime = 5.0f)
{
    // Appends to the particle arrays directly, past the emission code and its capacity check, so a
    // test knows the exact values it starts from.
    ParticleSystemParticles& ps = s.GetParticles();
    const size_t i = ps.GetParticleCount();
    // The arrays must grow first; only then does index i exist in each of them.
    ps.SetParticleCount(i + 1);
    ps.position[i] = position;
    ps.velocity[i] = velocity;
    ps.animatedVelocity[i] = Vector3f::zero;
    // Both lifetimes are set equal, which makes the particle age 0 whatever lifetime is passed.
    // Tests that need an older one change startLifetime afterwards.
    ps.lifetime[i] = ps.startLifetime[i] = lifetime;
    // A fixed value instead of a draw, so modules that vary by particle give a known result.
    ps.randomValue[i] = 0.5f;
    ps.size[i] = 1.0f;
    ps.rotation[i] = ps.angularVelocity[i] = 0.0f;
    ps.color[i] = ColorRGBA32(255, 255, 255, 255);
}

// Compares each component on its own, so a failure names the axis that is off and the case it
// belongs to.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
} // namespace

using SimulationTest = ParticleTest;

// Checks the step count in two ways: by the cycle time that has passed, and by how far a particle
// falls, which depends on the number of steps.
TEST_F(SimulationTest, FramesAreCutIntoStepsOfAtMostThirtyMilliseconds)
{
    struct Case
    {
        const char* name;
        float dt, speed, cycleTime;
    };
    // A frame of 0.05 s needs two steps, since 0.05 / 0.03 is 1.67 and is rounded up; at speed 2
    // the 0.1 s give 3.33 and so four. Both come to steps of 0.025 s. The first two cases take no
    // step at all.
    const Case cases[] = {
        {"below the smallest frame", 0.00005f, 1.0f, 0.0f},
        {"speed 0 freezes", 0.05f, 0.0f, 0.0f},
        {"two steps of 0.025", 0.05f, 1.0f, 0.05f},
        {"speed 2: four steps", 0.05f, 2.0f, 0.1f},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem(c.name, Vector3f::zero, &NoEmission);
        system.GetCycleSettings().speed = c.speed;
        system.initialModule.gravityModifier = 1.0f;
        AddParticle(system, Vector3f::zero, Vector3f::zero);
        Frame(c.dt);
        EXPECT_NEAR(system.GetState().t, c.cycleTime, 1e-6f) << c.name;
        // Gravity integrated step by step: n steps of h fall g·h²·n(n+1)/2.
        const float sdt = c.dt * c.speed;
        // The small subtraction keeps a quotient that rounding has pushed just above a whole
        // number from counting as one step more.
        const int steps = sdt < 0.00001f || c.dt < 0.0001f ? 0 : static_cast<int>(std::ceil(sdt / 0.03f - 1e-6f));
        const float h = steps ? sdt / steps : 0.0f;
        // Velocity is updated before position, so the first step already falls g·h² and the second
        // twice that. For two steps of 0.025 s the sum is 9.81 × 0.000625 × 3, about 0.0184.
        EXPECT_NEAR(system.GetParticles().position[0].y, -9.81f * h * h * steps * (steps + 1) / 2, 1e-6f) << c.name;
        // Takes this system out of play, so the frames of the next case do not update it as well.
        system.GetGameObject().Deactivate(kNormalDeactivate);
    }
}

// A step owns the bursts from its start time up to, but not including, its end time. That way a
// burst on the border between two steps fires once.
TEST_F(SimulationTest, BurstsAtTheStepStartFireAndAtItsEndWait)
{
    ParticleSystem& system = NewSystem("Bursts", Vector3f::zero, [](ParticleSystem& s) {
        NoEmission(s);
        s.emissionModule.m_BurstCount = 2;
        s.emissionModule.burstTime[0] = 0.0f;
        s.emissionModule.burstCount[0] = 3;
        // This is exactly where the first frame ends and the second begins: 3 particles after the
        // first frame, 3 + 5 after the second.
        s.emissionModule.burstTime[1] = 0.02f;
        s.emissionModule.burstCount[1] = 5;
    });
    Frame(0.02f);
    EXPECT_EQ(system.GetParticleCount(), 3u);
    // Burst particles are born at the step's end: age 0.
    EXPECT_FLOAT_EQ(system.GetParticles().lifetime[0], 2.0f);
    Frame(0.02f);
    EXPECT_EQ(system.GetParticleCount(), 8u);
}

// The burst at time 0 belongs to every cycle, so it must fire again in the step that wraps around.
TEST_F(SimulationTest, CycleWrapEmitsBothPartsAndTheirBursts)
{
    ParticleSystem& system = NewSystem("Wrap", Vector3f::zero, [](ParticleSystem& s) {
        NoEmission(s);
        // With a cycle of 0.5 s, 26 frames of 0.02 s pass one wrap: two bursts of 2 make 4
        // particles, and the lifetime of 2 s keeps the first two alive to be counted.
        s.GetCycleSettings().lengthInSec = 0.5f;
        s.emissionModule.m_BurstCount = 1;
        s.emissionModule.burstTime[0] = 0.0f;
        s.emissionModule.burstCount[0] = 2;
    });
    Frame(0.02f, 26); // 0.52 s: the cycle wrapped once
    EXPECT_EQ(system.GetParticleCount(), 4u);
}

// A rate of 1000 asks for 20 particles in the first frame, but only 10 fit.
TEST_F(SimulationTest, CapacityLimitsLivingParticles)
{
    ParticleSystem& system = NewSystem("Cap", Vector3f::zero, [](ParticleSystem& s) {
        MakePlain(s);
        s.initialModule.maxNumParticles = 10;
        s.emissionModule.rate.SetScalar(1000.0f);
        s.initialModule.startLifetime.SetScalar(0.1f);
    });
    Frame(0.02f);
    EXPECT_EQ(system.GetParticleCount(), 10u);
    // Another 0.2 s is twice the lifetime, so the first ten are long dead. A full count shows that
    // their places were given out again.
    Frame(0.02f, 10);
    EXPECT_EQ(system.GetParticleCount(), 10u) << "dead ones are replaced up to the cap";
}

TEST_F(SimulationTest, WorldSpaceParticlesStartWhereTheEmitterWas)
{
    // Rate 50 over a frame of two 0.02 s steps: one continuous particle per
    // step, each of age fraction 0. The one of the first step is set back
    // h × (1 + m) × v from the emitter's end position, the second h × m × v.
    ParticleSystem& system = NewSystem("Moving", Vector3f::zero, [](ParticleSystem& s) {
        MakePlain(s);
        // Particles now live in world space, so where the emitter stood during each step decides
        // where they start.
        s.GetCycleSettings().moveWithTransform = false;
        s.emissionModule.rate.SetScalar(50.0f);
        s.initialModule.startSpeed.SetScalar(0.0f);
    });
    // Moving 0.4 within a frame of 0.04 s means 10 units per second, or 0.2 per step.
    TransformOf(system).SetPosition(Vector3f(0.4f, 0, 0)); // 10 units/s over the frame
    Frame(0.04f);
    ASSERT_EQ(system.GetParticleCount(), 2u);
    const ParticleSystemParticles& ps = system.GetParticles();
    // The first step's particle is set back by 0.02 × 10 = 0.2 from the end position 0.4, the
    // second one by nothing. The start speed of 0 keeps their own motion out of the result.
    EXPECT_NEAR(ps.position[0].x, 0.2f, 1e-5f);
    EXPECT_NEAR(ps.position[1].x, 0.4f, 1e-5f);
}

// A cycle that has ended stops the emission only. The system stays listed and playing until its
// last particle is gone, because the living ones still need updates.
TEST_F(SimulationTest, NonLoopingSystemStopsAndLeavesTheListWhenItsLastParticleDies)
{
    ParticleSystem& system = NewSystem("Once", Vector3f::zero, [](ParticleSystem& s) {
        MakePlain(s);
        s.GetCycleSettings().looping = false;
        s.GetCycleSettings().lengthInSec = 1.0f;
        s.initialModule.startLifetime.SetScalar(0.5f);
    });
    // 52 frames are 1.04 s, just past the cycle of 1 s, while particles born in the last half
    // second are still alive.
    Frame(0.02f, 52);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_TRUE(system.IsInList());
    const size_t living = system.GetParticleCount();
    EXPECT_GT(living, 0u);
    // 0.6 s is longer than the lifetime of 0.5 s, so even the last one born has died by now.
    Frame(0.02f, 30);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.GetState().playing);
    EXPECT_FALSE(system.IsInList());
    EXPECT_TRUE(system.IsStopped());
}

// Every shape emits one burst of 50 particles, and a predicate per shape judges each particle's
// position and velocity at birth.
TEST_F(SimulationTest, ShapesPlaceAndAimParticles)
{
    struct Case
    {
        const char* name;
        void (*shape)(ShapeModule&);
        bool (*holds)(const Vector3f& position, const Vector3f& velocity);
    };
    const Case cases[] = {
        {"box of size 0",
         [](ShapeModule& m) {
             // A box without extent leaves a single point, so position and velocity can be
             // compared exactly.
             m.type = kShapeBox;
             m.boxX = m.boxY = m.boxZ = 0;
         },
         [](const Vector3f& p, const Vector3f& v) { return p == Vector3f::zero && v == Vector3f(0, 0, 1); }},
        {"cone of angle 0",
         [](ShapeModule& m) {
             m.type = kShapeCone;
             m.angle = 0;
             m.radius = 0.5f;
         },
         [](const Vector3f& p, const Vector3f& v) {
             // With no opening angle all directions are parallel to z, though the particles still
             // start spread over the base in the plane z = 0.
             return std::fabs(p.z) < 1e-6f && std::fabs(v.x) < 1e-6f && std::fabs(v.y) < 1e-6f && v.z > 0.999f;
         }},
        {"cone of angle 90",
         [](ShapeModule& m) {
             // The widest angle lays every direction flat into the base plane, so the z part of
             // the velocity vanishes.
             m.type = kShapeCone;
             m.angle = 90;
         },
         [](const Vector3f&, const Vector3f& v) { return std::fabs(v.z) < 1e-5f; }},
        {"shell of radius 2",
         [](ShapeModule& m) {
             m.type = kShapeSphereShell;
             m.radius = 2;
         },
         [](const Vector3f& p, const Vector3f& v) {
             // A cross product near zero means that the velocity lies along the line through the
             // centre; the positive dot product rules out the inward direction.
             return std::fabs(Magnitude(p) - 2.0f) < 1e-4f && Magnitude(Cross(p, v)) < 1e-4f && Dot(p, v) > 0;
         }},
        {"hemisphere",
         [](ShapeModule& m) {
             m.type = kShapeHemisphere;
             m.radius = 1;
         },
         [](const Vector3f& p, const Vector3f&) { return p.z >= 0 && Magnitude(p) <= 1.0001f; }},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem(c.name, Vector3f::zero, &NoEmission);
        c.shape(system.shapeModule);
        // The fields were written by hand, so the module is brought within its bounds before a
        // frame uses it.
        system.shapeModule.CheckConsistency();
        system.emissionModule.m_BurstCount = 1;
        system.emissionModule.burstCount[0] = 50;
        // Twice the smallest frame length that is simulated; anything below 0.0001 s would take no
        // step and emit nothing.
        Frame(0.0001f * 2); // one tiny step: positions as born
        const ParticleSystemParticles& ps = system.GetParticles();
        ASSERT_EQ(ps.GetParticleCount(), 50u) << c.name;
        for (size_t i = 0; i < ps.GetParticleCount(); ++i)
        {
            // Burst particles are born at the step's end: where the shape put them.
            EXPECT_TRUE(c.holds(ps.position[i], ps.velocity[i])) << c.name << " particle " << i;
        }
        system.GetGameObject().Deactivate(kNormalDeactivate);
    }
}

// Calls the module directly instead of running a frame, so nothing else changes the velocity.
TEST_F(SimulationTest, ClampDampenZeroLeavesAndOneCutsToTheLimit)
{
    for (float dampen : {0.0f, 1.0f})
    {
        ParticleSystem& system = NewSystem("Clamp", Vector3f::zero, &NoEmission);
        ClampVelocityModule& clamp = system.clampVelocityModule;
        clamp.enabled = true;
        // With a limit of 0 a full dampen has to remove the whole velocity.
        clamp.magnitude.SetScalar(0.0f);
        clamp.dampen = dampen;
        AddParticle(system, Vector3f::zero, Vector3f(3, 4, 0));
        system.GetParticles().animatedVelocity[0] = Vector3f(1, 0, 0);
        // The two numbers are a half-open range of particle indices; here just particle 0.
        clamp.Apply(system.Context(), 0, 1);
        // The limit applies to the sum of both velocities, (3, 4, 0) + (1, 0, 0) = (4, 4, 0), but
        // only the particle's own part is changed. To bring the sum to zero it has to become (-1,
        // 0, 0), cancelling the animated part.
        const Vector3f v = system.GetParticles().velocity[0];
        if (dampen == 0.0f)
            ExpectNear(v, Vector3f(3, 4, 0), 1e-6f, "dampen 0");
        else
            ExpectNear(v, Vector3f(-1, 0, 0), 1e-6f, "dampen 1: total velocity zero");
        system.GetGameObject().Deactivate(kNormalDeactivate);
    }
}

// Frames are given as a fraction of the whole sheet. With four rows, row 2 covers 0.5 up to 0.75,
// and a particle's age moves it within that span.
TEST_F(SimulationTest, SheetRowsAndCycles)
{
    ParticleSystem& system = NewSystem("Sheet", Vector3f::zero, &NoEmission);
    UVModule& uv = system.uvModule;
    uv.tilesX = uv.tilesY = 4;
    uv.animationType = 1;
    uv.randomRow = false;
    uv.rowIndex = 2;
    uv.CheckConsistency();
    // The remaining lifetimes are 1, 0.5 and 0.01, which together with a start lifetime of 1 give
    // a new, a half-aged and a nearly dead particle.
    for (float age : {0.0f, 0.5f, 0.99f})
        AddParticle(system, Vector3f::zero, Vector3f::zero, 1.0f - age);
    ParticleSystemParticles& ps = system.GetParticles();
    // AddParticle made both lifetimes equal, which would show all three as newborn.
    for (size_t i = 0; i < 3; ++i)
        ps.startLifetime[i] = 1.0f;
    std::vector<float> frames(3);
    ParticleRenderArrays arrays;
    arrays.frames = frames.data();
    // The curves are built again after the mode has changed, before Apply evaluates them.
    uv.frameOverTime.minMaxState = kMMCurve;
    uv.frameOverTime.BuildCurves();
    uv.Apply(ps, arrays);
    for (float f : frames)
    {
        EXPECT_GE(f, 0.5f);
        EXPECT_LT(f, 0.75f);
    }
    // A draw of exactly 1 stays on the last row.
    uv.randomRow = true;
    // With four rows a draw of 1 would choose row 4, one past the last. The result must stay in
    // row 3, from 0.75 to below 1.
    ps.randomValue[0] = 1.0f;
    uv.Apply(ps, arrays);
    EXPECT_LT(frames[0], 1.0f);
    EXPECT_GE(frames[0], 0.75f);
}

// One falling particle meets the floor under four settings; the first three differ in where it
// ends up and how fast it moves, the last one kills it.
TEST_F(SimulationTest, PlanesMirrorSlideStopAndKill)
{
    // Placed at the origin without rotation, so the plane is y = 0 with its normal pointing up.
    GameObject& floor = NewObject("Floor");
    struct Case
    {
        const char* name;
        float bounce, dampen, energyLoss;
        Vector3f position, velocity;
        bool dies;
    };
    // A particle at height 0.1 falling at 10 units/s crosses y = 0 in a 0.02 s step.
    const Case cases[] = {
        {"mirror", 1, 0, 0, Vector3f(0, 0.1f, 0), Vector3f(1, -10, 0), false},
        {"slide", 0, 0, 0, Vector3f(0, 0.1f, 0), Vector3f(1, -10, 0), false},
        {"stop", 1, 1, 0, Vector3f(0, 0.1f, 0), Vector3f(1, -10, 0), false},
        {"energy loss 1", 1, 0, 1, Vector3f(0, 0.1f, 0), Vector3f(1, -10, 0), true},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem(c.name, Vector3f::zero, &NoEmission);
        CollisionModule& collision = system.collisionModule;
        collision.enabled = true;
        // Only the last of the slots used here is filled, to show that empty ones before it are
        // skipped: the count after the frame is 1.
        collision.planes[3] = PPtr<Transform>(&floor.GetComponent<Transform>());
        collision.bounce = c.bounce;
        collision.dampen = c.dampen;
        collision.energyLossOnCollision = c.energyLoss;
        AddParticle(system, c.position, c.velocity);
        Frame(0.02f);
        EXPECT_EQ(collision.GetPlaneCount(), 1) << "plane3 alone is slot 0";
        ASSERT_EQ(system.GetParticleCount(), c.dies ? 0u : 1u) << c.name;
        // A dead particle leaves no slot 0 to read.
        if (c.dies)
            continue;
        const Vector3f p = system.GetParticles().position[0];
        const Vector3f v = system.GetParticles().velocity[0];
        const Vector3f moved = c.position + c.velocity * 0.02f; // (0.02, -0.1, 0)
        // From height 0.1 at 10 units per second the floor is reached after 0.01 s, halfway
        // through the step, when x has moved by 0.01.
        const Vector3f hit(0.01f, 0, 0);
        if (std::strcmp(c.name, "mirror") == 0)
        {
            // The 0.1 that the particle would have sunk below the floor is turned into 0.1 above
            // it, and the vertical velocity changes sign.
            ExpectNear(p, Vector3f(moved.x, -moved.y, 0), 1e-5f, c.name);
            ExpectNear(v, Vector3f(1, 10, 0), 1e-5f, c.name);
        }
        else if (std::strcmp(c.name, "slide") == 0)
        {
            // Bounce 0 removes the vertical part: the particle stays on the floor and keeps its
            // full sideways motion.
            ExpectNear(p, Vector3f(moved.x, 0, 0), 1e-5f, c.name);
            ExpectNear(v, Vector3f(1, 0, 0), 1e-5f, c.name);
        }
        else
        {
            // Dampen 1 takes all the velocity even though bounce is 1, so the particle rests at
            // the point of contact and not where the step would have carried it.
            ExpectNear(p, hit, 1e-5f, c.name);
            ExpectNear(v, Vector3f::zero, 1e-5f, c.name);
        }
        system.GetGameObject().Deactivate(kNormalDeactivate);
    }
}

// Over several thousand particles, those that cross the plane bounce
// wherever they stand, first or not, with and without deaths in the step:
// the ones that die are gone, the last ones take their slots and bounce too.
TEST_F(SimulationTest, EveryCrossingParticleBouncesAmongThousands)
{
    GameObject& floor = NewObject("Floor");
    constexpr int kCount = 3000;
    // Particles 650, 1350, 2050, 2750 and the very last, 2999, cross the floor. With deaths, 2999
    // moves into slot 3, the first one freed, and must still bounce there.
    auto crosses = [](int id) { return id % 700 == 650 || id == kCount - 1; };
    for (const bool withDeaths : {false, true})
    {
        // Six particles die: 3, 503 and so on up to 2503. None of them is among those that cross,
        // so the two groups can be checked apart.
        auto dies = [withDeaths](int id) { return withDeaths && id % 500 == 3; };
        ParticleSystem& system = NewSystem("Crossing", Vector3f::zero, &NoEmission);
        // The capacity is raised to hold every particle added by hand.
        system.initialModule.maxNumParticles = kCount;
        system.collisionModule.enabled = true;
        system.collisionModule.planes[0] = PPtr<Transform>(&floor.GetComponent<Transform>());
        // At height 0.1, falling at 10 units/s crosses y = 0 in the step; at 1, does not.
        for (int id = 0; id < kCount; ++id)
            AddParticle(system, Vector3f(static_cast<float>(id), 0.1f, 0), Vector3f(0, crosses(id) ? -10.0f : -1.0f, 0),
                        dies(id) ? 0.001f : 5.0f);
        // The deaths, the slot changes and the bounces all happen in this one step.
        Frame(0.02f);
        const ParticleSystemParticles& ps = system.GetParticles();
        size_t living = 0;
        for (int id = 0; id < kCount; ++id)
            living += dies(id) ? 0 : 1;
        ASSERT_EQ(ps.GetParticleCount(), living) << withDeaths;
        for (size_t i = 0; i < living; ++i)
        {
            // Reads the number back from the position, since the slot index no longer tells which
            // particle this is.
            const int id = static_cast<int>(ps.position[i].x);
            EXPECT_FALSE(dies(id)) << "slot " << i;
            EXPECT_EQ(ps.velocity[i].y, crosses(id) ? 10.0f : -1.0f) << "particle " << id << ", deaths " << withDeaths;
        }
        system.GetGameObject().Deactivate(kNormalDeactivate);
    }
}

TEST_F(SimulationTest, LifetimeSortModes)
{
    ParticleSystem& system = NewSystem("Sorted", Vector3f::zero, &NoEmission);
    // x repeats the lifetime, so a sort that moved the lifetimes but not the other arrays would
    // show up in the positions.
    for (float life : {0.3f, 0.9f, 0.1f, 0.5f})
        AddParticle(system, Vector3f(life, 0, 0), Vector3f::zero, life);
    ParticleSystemParticles& ps = system.GetParticles();
    SortParticles(ps, kParticleSortOldestFirst, Vector3f::zero);
    EXPECT_EQ(ps.lifetime, (std::vector<float>{0.9f, 0.5f, 0.3f, 0.1f}));
    EXPECT_EQ(ps.position[0].x, 0.9f) << "whole particles move together";
    // Starts from the exact reverse of the wanted order, left by the first sort.
    SortParticles(ps, kParticleSortYoungestFirst, Vector3f::zero);
    EXPECT_EQ(ps.lifetime, (std::vector<float>{0.1f, 0.3f, 0.5f, 0.9f}));
    EXPECT_EQ(ps.position[3].x, 0.9f);
}

// Each dead slot takes the last particle, which is then checked in its turn,
// as the walk over the particles meets them: over several thousand
// particles, with deaths at both ends and a run of them at the end.
TEST_F(SimulationTest, ADeadParticlesSlotTakesTheLastOne)
{
    ParticleSystem& system = NewSystem("Deaths", Vector3f::zero, &NoEmission);
    constexpr int kCount = 3000;
    system.initialModule.maxNumParticles = kCount;
    // Deaths at the front (0, 7, 14), at 999 and 1999, and a run from 2995 to the end. Slot 0 is
    // the hard case: it takes 2999, which is dead too, then 2998 and so on, until 2994 stays.
    auto dies = [](int id) { return id % 7 == 0 || id % 1000 == 999 || id >= kCount - 5; };
    for (int id = 0; id < kCount; ++id)
        AddParticle(system, Vector3f(static_cast<float>(id), 0, 0), Vector3f::zero, dies(id) ? 0.001f : 5.0f);
    std::vector<int> expected(kCount);
    for (int id = 0; id < kCount; ++id)
        expected[id] = id;
    // Repeats the walk on plain numbers. The index does not advance after a replacement, since the
    // particle moved in may be dead as well and has to be checked before going on.
    for (size_t i = 0; i < expected.size();)
    {
        if (dies(expected[i]))
        {
            expected[i] = expected.back();
            expected.pop_back();
        }
        else
            ++i;
    }
    Frame(0.02f);
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_EQ(ps.GetParticleCount(), expected.size());
    // Compares slot by slot, so the order of the survivors counts and not only which ones are
    // left.
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(ps.position[i].x, static_cast<float>(expected[i])) << "slot " << i;
}

// Follows a child through its change of role: it plays like any other system until its parent's
// update marks it, and after that only the parent's particles start it.
TEST_F(SimulationTest, DeathSubEmittersStartWithTheirParentsParticles)
{
    ParticleSystem& child = NewSystem("Child", Vector3f::zero, [](ParticleSystem& s) {
        NoEmission(s);
        s.GetCycleSettings().playOnAwake = false;
        s.emissionModule.m_BurstCount = 1;
        s.emissionModule.burstCount[0] = 3;
        s.initialModule.startLifetime.SetScalar(0.1f);
    });
    ParticleSystem& parent = NewSystem("Parent", Vector3f::zero, &NoEmission);
    parent.subModule.enabled = true;
    parent.subModule.subEmitters[kSubEmitterDeath] = PPtr<ParticleSystem>(&child);
    // Lives 0.01 s, so it dies within the first frame of 0.02 s.
    AddParticle(parent, Vector3f(1, 2, 3), Vector3f::zero, 0.01f);
    // Works here because no frame has run yet and the child is not marked as a sub-emitter.
    child.Play();
    EXPECT_TRUE(child.GetState().playing);
    Frame(0.02f);
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    EXPECT_TRUE(child.GetState().isSubEmitter);
    // One death gives one burst of 3. A burst from the child's own cycle on top of it would have
    // made 6.
    ASSERT_EQ(child.GetParticleCount(), 3u);
    EXPECT_TRUE(child.GetState().playing);
    EXPECT_TRUE(child.IsInList());
    // It stops again once they have died, and Play does not wake it.
    Frame(0.02f, 10);
    EXPECT_EQ(child.GetParticleCount(), 0u);
    EXPECT_FALSE(child.GetState().playing);
    // The same call that worked before the first frame now has no effect, because the child
    // carries the sub-emitter mark.
    child.Play();
    EXPECT_FALSE(child.GetState().playing);
}

// Each death leaves a record for the child, and the list of records has a fixed size.
TEST_F(SimulationTest, AFullRecordListDropsFurtherDeaths)
{
    ParticleSystem& child = NewSystem("Child", Vector3f::zero, [](ParticleSystem& s) {
        NoEmission(s);
        s.emissionModule.m_BurstCount = 1;
        s.emissionModule.burstCount[0] = 1;
    });
    // Well above the number of deaths, so the child's own capacity cannot be what limits the
    // result.
    child.initialModule.maxNumParticles = 5000;
    ParticleSystem& parent = NewSystem("Parent", Vector3f::zero, &NoEmission);
    parent.subModule.enabled = true;
    parent.subModule.subEmitters[kSubEmitterDeath] = PPtr<ParticleSystem>(&child);
    for (int i = 0; i < 2000; ++i)
        AddParticle(parent, Vector3f::zero, Vector3f::zero, 0.001f);
    Frame(0.02f);
    // All 2000 particles are gone, including those whose death found no room for a record.
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    EXPECT_EQ(child.GetParticleCount(), 1024u) << "at most 1024 records per system and update";
}

// Builds a ring of two systems and a system that is its own sub-emitter, then runs everything that
// walks these links.
TEST_F(SimulationTest, SubEmitterLoopsNeitherHangNorCrash)
{
    LogRecorder log;
    ParticleSystem& a = NewSystem("A", Vector3f::zero, &MakePlain);
    ParticleSystem& b = NewSystem("B", Vector3f::zero, &MakePlain);
    for (ParticleSystem* s : {&a, &b})
    {
        s->subModule.enabled = true;
        // Prewarming is on as well, so the later Simulate runs with it inside the loop.
        s->GetCycleSettings().prewarm = true;
    }
    a.subModule.subEmitters[kSubEmitterDeath] = PPtr<ParticleSystem>(&b);
    b.subModule.subEmitters[kSubEmitterBirth] = PPtr<ParticleSystem>(&a);
    a.subModule.subEmitters[kSubEmitterCollision] = PPtr<ParticleSystem>(&a);
    // 1 + 2 (b) + 2 (a again is cut): the walk ends.
    EXPECT_FLOAT_EQ(a.GetMaxLifetimeWithSubEmitters(1.0f), 3.0f);
    // One message is enough for the whole walk, though a is met again by two routes: through b,
    // and directly through its own collision slot.
    EXPECT_EQ(log.Count("A particle system's sub-emitters lead back to itself; the loop is cut."), 1);
    a.Simulate(3.0f);
    Frame(0.02f, 20);
    EXPECT_LE(a.GetParticleCount(), 1000u);
}

// Runs the same four systems from the same start with 0, 1 and 7 workers and compares the final
// positions.
TEST_F(SimulationTest, ResultsDoNotDependOnTheNumberOfWorkers)
{
    // Switches on many modules at once, among them ones that depend on random values, so that a
    // draw or an order that varied with the threads would change the positions.
    auto build = [this](const char* name) {
        ParticleSystem& parent = NewSystem(name, Vector3f(1, 2, 3), [](ParticleSystem& s) {
            MakePlain(s);
            s.emissionModule.rate.SetScalar(200.0f);
            s.initialModule.gravityModifier = 1.0f;
            s.shapeModule.type = kShapeCone;
            s.velocityModule.enabled = true;
            s.velocityModule.x.minMaxState = kMMTwoScalars;
            s.velocityModule.x.BuildCurves();
            s.forceModule.enabled = true;
            s.forceModule.y.SetScalar(3.0f);
            s.clampVelocityModule.enabled = true;
            s.clampVelocityModule.magnitude.SetScalar(4.0f);
            s.clampVelocityModule.dampen = 0.5f;
            s.rotationModule.enabled = true;
        });
        return &parent;
    };
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 4; ++i)
        systems.push_back(build("Sys"));
    // The different weights make a swap of two components visible, and adding in array order as
    // doubles gives the same sum for the same particles in the same slots.
    auto checksum = [&]() {
        double sum = 0;
        for (ParticleSystem* s : systems)
        {
            for (const Vector3f& p : s->GetParticles().position)
                sum += p.x * 1.0 + p.y * 3.0 + p.z * 7.0;
        }
        return sum;
    };
    std::vector<double> sums;
    for (int workers : {0, 1, 7})
    {
        // Brings every system back to one starting point. The seed must be set before the two
        // Awake calls, which seed the modules from it, and the state is wiped before Play starts a
        // new cycle.
        for (ParticleSystem* s : systems)
        {
            s->GetParticles().SetParticleCount(0);
            s->GetCycleSettings().randomSeed = 99;
            s->initialModule.Awake(s->GetCycleSettings());
            s->shapeModule.Awake(s->GetCycleSettings());
            s->GetState() = ParticleSystemState();
            s->Play();
        }
        // Lives for one round only, so each round runs on its own set of workers.
        JobScheduler scheduler(workers);
        for (int frame = 0; frame < 60; ++frame)
            ParticleSystem::UpdateAll(ParticleSystem::GetList(), 1.0f / 30.0f, false, &scheduler);
        sums.push_back(checksum());
        // Guards against equal sums of empty systems: 2 s at rate 200 leave far more than 100
        // particles.
        EXPECT_GT(systems[0]->GetParticleCount(), 100u);
    }
    // Exact equality is intended. A tolerance would hide results that depend on how the work was
    // divided.
    EXPECT_EQ(sums[0], sums[1]);
    EXPECT_EQ(sums[0], sums[2]);
}

// A burst of 3000 on a mesh of three vertices should give each about 1000 particles.
TEST_F(SimulationTest, MeshVertexPlacementSpreadsOverTheVertices)
{
    auto* mesh = CreateObject<Mesh>(kAfterLoadCreatedInCode, kMemBaseObject);
    // The same unit vectors serve as normals, so at speed 1 a particle's velocity equals the
    // vertex it sits on.
    const Vector3f vertices[] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    mesh->SetVertices(vertices, 3);
    mesh->SetNormals(vertices, 3);
    const UInt16 indices[] = {0, 1, 2};
    mesh->SetSubMeshCount(1);
    mesh->SetIndices16(indices, 3, 0, false);
    ParticleSystem& system = NewSystem("OnMesh", Vector3f::zero, &NoEmission);
    system.shapeModule.type = kShapeMesh;
    system.shapeModule.placementMode = 0;
    system.shapeModule.m_Mesh = PPtr<Mesh>(mesh);
    // Called again once the mesh is assigned, because NewSystem woke the shape before it had one.
    system.shapeModule.Awake(system.GetCycleSettings());
    system.emissionModule.m_BurstCount = 1;
    system.emissionModule.burstCount[0] = 3000;
    system.initialModule.maxNumParticles = 3000;
    Frame(0.0002f);
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_EQ(ps.GetParticleCount(), 3000u);
    int counts[3] = {0, 0, 0};
    for (size_t i = 0; i < ps.GetParticleCount(); ++i)
    {
        for (int v = 0; v < 3; ++v)
        {
            // An exact comparison works because burst particles are born at the end of the step
            // and have not moved yet.
            if (ps.position[i] == vertices[v])
            {
                ++counts[v];
                EXPECT_EQ(ps.velocity[i], vertices[v]) << "along the vertex normal";
            }
        }
    }
    // The standard deviation of such a count is about 26, so a margin of 100 leaves room for
    // chance, while the fixed seed keeps the result the same in each run.
    for (int count : counts)
        EXPECT_NEAR(count, 1000, 100);
    // Every particle matched one of the vertices; one placed anywhere else would be missing from
    // the sum.
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 3000);

    // Triangle placement lands inside the triangle; a deleted mesh leaves
    // particles where the initial values put them.
    system.shapeModule.placementMode = 2;
    system.GetParticles().SetParticleCount(0);
    Frame(0.0002f);
    for (const Vector3f& p : system.GetParticles().position)
        EXPECT_NEAR(p.x + p.y + p.z, 1.0f, 1e-5f);
    DeleteObject(mesh);
    system.GetParticles().SetParticleCount(0);
    Frame(0.0002f);
    for (const Vector3f& p : system.GetParticles().position)
        EXPECT_EQ(p, Vector3f::zero);
}

TEST_F(SimulationTest, BirthSubEmittersFollowTheirParentsParticles)
{
    ParticleSystem& child = NewSystem("Trail", Vector3f::zero, [](ParticleSystem& s) {
        MakePlain(s);
        s.emissionModule.rate.SetScalar(100.0f);
        s.initialModule.startLifetime.SetScalar(0.2f);
        // Child particles stay where they are born and so mark the path of the parent's particle.
        s.initialModule.startSpeed.SetScalar(0.0f);
    });
    ParticleSystem& parent = NewSystem("Rocket", Vector3f::zero, &NoEmission);
    parent.subModule.enabled = true;
    parent.subModule.subEmitters[kSubEmitterBirth] = PPtr<ParticleSystem>(&child);
    // Rises at 10 units per second and stands at about y = 2 after the ten frames.
    AddParticle(parent, Vector3f(0, 0, 0), Vector3f(0, 10, 0), 5.0f);
    Frame(0.02f, 10);
    // 100 per second of the parent particle's life: about 20 in 0.2 s.
    EXPECT_NEAR(static_cast<int>(child.GetParticleCount()), 20, 3);
    EXPECT_TRUE(parent.GetParticles().usesSubEmitAccumulator);
    float highest = 0.0f;
    for (const Vector3f& p : child.GetParticles().position)
        highest = std::max(highest, p.y);
    EXPECT_GT(highest, 1.5f) << "the trail follows the parent particle up";
    // Nothing is born ahead of the parent particle, apart from rounding.
    EXPECT_LE(highest, parent.GetParticles().position[0].y + 1e-4f);
}

TEST_F(SimulationTest, WithoutAFreeJobGroupUpdatesRunHere)
{
    ParticleSystem& system = NewSystem("Busy", Vector3f::zero, &MakePlain);
    JobScheduler scheduler(2);
    // Takes every job group the scheduler has, so the update cannot get one and has to do its work
    // on the calling thread.
    int groups[JobScheduler::kMaxJobGroups];
    for (int& group : groups)
        group = scheduler.OpenJobGroup(0);
    ParticleSystem::UpdateAll(ParticleSystem::GetList(), 0.2f, false, &scheduler);
    EXPECT_EQ(system.GetParticleCount(), 2u) << "rate 10 over 0.2 s";
    // Gives back each group taken above before the scheduler goes out of scope.
    for (int group : groups)
        scheduler.WaitForGroup(group);
}

// Colour and size over lifetime change only the arrays handed to the renderer.
TEST_F(SimulationTest, RenderModulesScaleTheRenderArrays)
{
    ParticleSystem& system = NewSystem("Drawn", Vector3f::zero, &NoEmission);
    AddParticle(system, Vector3f::zero, Vector3f::zero, 0.5f); // half its life left
    system.GetParticles().startLifetime[0] = 1.0f;
    system.GetParticles().color[0] = ColorRGBA32(200, 100, 50, 255);
    system.colorModule.enabled = true;
    system.colorModule.gradient.maxColor = ColorRGBA32(128, 255, 0, 255);
    system.sizeModule.enabled = true;
    system.sizeModule.curve.SetScalar(-2.0f);
    ColorRGBA32 color;
    float size = 0.0f;
    ParticleRenderArrays arrays;
    // Each array needs room for one element per particle; with a single particle a plain variable
    // will do.
    arrays.colors = &color;
    arrays.sizes = &size;
    system.FillRenderArrays(arrays);
    // The two colours are multiplied per channel: 200 × 128 / 255 is about 100, 100 × 255 / 255
    // stays 100, and 50 × 0 is 0.
    EXPECT_EQ(color, ColorRGBA32(100, 100, 0, 255));
    EXPECT_EQ(size, 0.0f) << "a negative size curve draws nothing, not a negative size";
    system.sizeModule.curve.SetScalar(3.0f);
    system.FillRenderArrays(arrays);
    EXPECT_EQ(size, 3.0f);
    // The particles themselves keep their start values.
    EXPECT_EQ(system.GetParticles().size[0], 1.0f);
}

// Emission by distance counts the units moved and not the time, and only in world space does the
// emitter count as moving.
TEST_F(SimulationTest, DistanceEmittersEmitWhileTheyMove)
{
    for (bool worldSpace : {true, false})
    {
        ParticleSystem& system = NewSystem("Trail", Vector3f::zero, [](ParticleSystem& s) {
            MakePlain(s);
            s.emissionModule.m_Type = 1;
            s.emissionModule.rate.SetScalar(2.0f); // per unit moved
            // The cycle of 0.2 s ends after ten of the twenty frames, yet the full count of 2 × 20
            // = 40 is expected. The lifetime of 2 s outlasts the run, so none has died.
            s.GetCycleSettings().looping = false;
            s.GetCycleSettings().lengthInSec = 0.2f;
        });
        system.GetCycleSettings().moveWithTransform = !worldSpace;
        // 1 unit per frame for 20 frames, well past the end of the cycle.
        for (int frame = 1; frame <= 20; ++frame)
        {
            // Moves before the update, so every frame sees exactly one unit of new distance.
            TransformOf(system).SetPosition(Vector3f(static_cast<float>(frame), 0, 0));
            Frame(0.02f);
        }
        if (worldSpace)
            EXPECT_EQ(system.GetParticleCount(), 40u) << "two per unit, also after the cycle ended";
        else
            EXPECT_EQ(system.GetParticleCount(), 0u) << "in its own space an emitter does not move";
        system.GetGameObject().Deactivate(kNormalDeactivate);
    }
}
