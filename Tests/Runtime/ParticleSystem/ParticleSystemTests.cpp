// The particle system component: its stored settings come back within
// bounds whatever a file holds, and play, restart, prewarm and sub-emitter
// roles follow the cycle's rules.

#include <cmath>
#include <limits>

#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// NaN compares false with everything, so a bounds check written as a plain less-than lets it
// through; the cases below use it to catch such checks.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The seed the generator was last given, found by replaying seeds near it.
uint32_t SeedOf(const XorshiftRandom& random, uint32_t from, uint32_t to)
{
    // The range is half open, and the first seed whose fresh generator equals the given one in all
    // four state words wins.
    for (uint32_t seed = from; seed < to; ++seed)
    {
        // Compares against a generator that has drawn nothing yet, so a match is found only while
        // the one under test has not been drawn from since it was seeded.
        const XorshiftRandom candidate(seed);
        if (candidate.x == random.x && candidate.y == random.y && candidate.z == random.z && candidate.w == random.w)
            return seed;
    }
    // Zero stands for not found, which is why the callers search ranges that start above 0.
    return 0;
}
} // namespace

using ParticleSystemTest = ParticleTest;

TEST_F(ParticleSystemTest, StoredCycleSettingsAreClampedAndWrittenBackClamped)
{
    ParticleSystem& source = NewSystem("Source");
    source.GetCycleSettings().lengthInSec = 0.05f;
    source.GetCycleSettings().startDelay = -1.0f;
    source.GetCycleSettings().speed = -2.0f;
    // Must come after the three bad values are set and before the source is looked at again,
    // because writing also changes the source.
    const std::vector<uint8_t> bytes = WriteBytes(source);
    ParticleSystem& loaded = NewSystem("Loaded");
    ReadObjectFromBytes(loaded, bytes);
    EXPECT_EQ(loaded.GetCycleSettings().lengthInSec, 0.1f);
    EXPECT_EQ(loaded.GetCycleSettings().startDelay, 0.0f);
    EXPECT_EQ(loaded.GetCycleSettings().speed, 0.0f);
    // The write itself left the values it stored within bounds in memory.
    EXPECT_EQ(source.GetCycleSettings().lengthInSec, 0.1f);
    ParticleSystem& again = NewSystem("Again");
    ReadObjectFromBytes(again, WriteBytes(loaded));
    EXPECT_EQ(again.GetCycleSettings().lengthInSec, 0.1f);
}

// Each case puts bad values into the source, writes it, reads the bytes into a fresh system and
// asks whether that system came back within bounds.
TEST_F(ParticleSystemTest, HostileStoredValuesReadWithinBounds)
{
    ParticleSystem& source = NewSystem("Source");
    // Plain function pointers are enough because the lambdas capture nothing; kNaN is a namespace
    // constant and needs no capture.
    struct Case
    {
        const char* name;
        void (*spoil)(ParticleSystem&);
        bool (*holds)(ParticleSystem&);
    };
    // The expected results differ in kind: a capacity of 2000000000 is cut to 1000000, 250 bursts
    // are cut to 4, but an unknown curve mode of 77 falls back to the scalar mode. NaN comes back
    // as a definite number, for example 0.05 for the lifetime.
    const Case cases[] = {
        {"huge capacity", [](ParticleSystem& s) { s.initialModule.maxNumParticles = 2000000000; },
         [](ParticleSystem& s) { return s.initialModule.maxNumParticles == 1000000; }},
        {"negative capacity", [](ParticleSystem& s) { s.initialModule.maxNumParticles = -7; },
         [](ParticleSystem& s) { return s.initialModule.maxNumParticles == 0; }},
        {"too many bursts", [](ParticleSystem& s) { s.emissionModule.m_BurstCount = 250; },
         [](ParticleSystem& s) { return s.emissionModule.m_BurstCount == 4; }},
        {"NaN cycle length", [](ParticleSystem& s) { s.GetCycleSettings().lengthInSec = kNaN; },
         [](ParticleSystem& s) { return s.GetCycleSettings().lengthInSec == 0.1f; }},
        {"NaN lifetime", [](ParticleSystem& s) { s.initialModule.startLifetime.scalar = kNaN; },
         [](ParticleSystem& s) { return s.initialModule.startLifetime.scalar == 0.05f; }},
        {"unknown curve mode", [](ParticleSystem& s) { s.initialModule.startSpeed.minMaxState = 77; },
         [](ParticleSystem& s) { return s.initialModule.startSpeed.minMaxState == kMMScalar; }},
        {"gradient key count", [](ParticleSystem& s) { s.colorModule.gradient.maxGradient.m_NumColorKeys = 255; },
         [](ParticleSystem& s) { return s.colorModule.gradient.maxGradient.m_NumColorKeys == 8; }},
        {"shape kind", [](ParticleSystem& s) { s.shapeModule.type = 99; },
         [](ParticleSystem& s) { return s.shapeModule.type == 6; }},
        {"UV cycles and tiles",
         [](ParticleSystem& s) {
             // Three bad values at once: 2.7 cycles lose their fraction and read as 2, -3 tiles
             // read as 1, and row 50 reads as 0.
             s.uvModule.cycles = 2.7f;
             s.uvModule.tilesX = -3;
             s.uvModule.rowIndex = 50;
         },
         [](ParticleSystem& s) {
             return s.uvModule.cycles == 2.0f && s.uvModule.tilesX == 1 && s.uvModule.rowIndex == 0;
         }},
        {"clamp dampen", [](ParticleSystem& s) { s.clampVelocityModule.dampen = kNaN; },
         [](ParticleSystem& s) { return s.clampVelocityModule.dampen == 0.0f; }},
        {"by-speed range", [](ParticleSystem& s) { s.sizeBySpeedModule.range = Vector2f(2, 2); },
         [](ParticleSystem& s) { return s.sizeBySpeedModule.range.y - s.sizeBySpeedModule.range.x > 0.0f; }},
    };
    LogRecorder log;
    for (const Case& c : cases)
    {
        // A new system for each case, so a value left by an earlier read cannot make a later case
        // pass.
        ParticleSystem& loaded = NewSystem(c.name);
        // The writer clamps in memory after writing: spoil again before each write.
        c.spoil(source);
        std::vector<uint8_t> bytes;
        WriteObjectToBytes(source, 0, bytes);
        ReadObjectFromBytes(loaded, bytes);
        EXPECT_TRUE(c.holds(loaded)) << c.name;
        // Puts the two modules back to their defaults, so that a capacity cut to 0, for instance,
        // is not carried into the next case. The other modules keep their clamped values in the
        // source.
        source.initialModule = InitialModule();
        source.emissionModule = EmissionModule();
    }
}

// Without a seed setting every wake takes the next value of a shared counter; with one, every wake
// starts from that same seed.
TEST_F(ParticleSystemTest, SeedsComeFromTheSettingOrAProcessWideCounter)
{
    ParticleSystem& first = NewSystem("First");
    ParticleSystem& second = NewSystem("Second");
    // NewSystem has already woken both systems, each in its own turn. Waking them again directly
    // after one another makes their two seeds neighbours.
    first.OnAfterLoad(kAfterLoadCreatedInCode);
    second.OnAfterLoad(kAfterLoadCreatedInCode);
    // The search is wide because the counter belongs to the whole process and systems woken
    // earlier have moved it on by an unknown amount.
    const uint32_t a = SeedOf(first.initialModule.random, 4920, 4920 + 100000);
    ASSERT_NE(a, 0u);
    // The range holds just a and a + 1, so a repeated seed would be reported as a and fail the
    // comparison.
    EXPECT_EQ(SeedOf(second.initialModule.random, a, a + 2), a + 1);

    ParticleSystem& seeded = NewSystem("Seeded", Vector3f::zero, [](ParticleSystem& s) { s.GetCycleSettings().randomSeed = 7; });
    // Two wakes show that the fixed seed is applied anew each time. The range from 7 to 8 contains
    // seed 7 alone, and any other state gives 0.
    for (int wake = 0; wake < 2; ++wake)
    {
        seeded.OnAfterLoad(kAfterLoadCreatedInCode);
        EXPECT_EQ(SeedOf(seeded.initialModule.random, 7, 8), 7u);
    }
}

// Covers Play on a system that is already running and Play on one marked as a sub-emitter.
TEST_F(ParticleSystemTest, PlayRestartsResumesAndIgnoresSubEmitters)
{
    ParticleSystem& system = NewSystem("System", Vector3f::zero, [](ParticleSystem& s) {
        MakePlain(s);
        s.GetCycleSettings().startDelay = 0.5f;
    });
    // A reference, not a copy: the checks further down read the state as the frames and the second
    // Play have left it.
    ParticleSystemState& state = system.GetState();
    EXPECT_TRUE(state.playing);
    EXPECT_FLOAT_EQ(state.delayT, 0.5f);
    // 40 frames are 0.8 s: 0.5 s pass in the delay, and the remaining 0.3 s at rate 10 leave a few
    // living particles.
    Frame(0.02f, 40);
    ASSERT_GT(system.GetParticleCount(), 0u);
    const size_t living = system.GetParticleCount();
    // The restart resets the cycle time and arms the delay again but keeps the particles already
    // alive, hence the unchanged count.
    system.Play();
    EXPECT_EQ(state.t, 0.0f);
    EXPECT_FLOAT_EQ(state.delayT, 0.5f) << "a second Play restarts the cycle, delay armed";
    EXPECT_EQ(system.GetParticleCount(), living);

    ParticleSystem& sub = NewSystem("Sub");
    sub.GetState().isSubEmitter = true;
    // Cleared by hand, so that the false after Play shows that Play did nothing rather than
    // reflecting how the system was woken.
    sub.GetState().playing = false;
    sub.Play();
    EXPECT_FALSE(sub.GetState().playing);
}

// Prewarming happens as the system wakes, so the particles are counted without running a single
// frame.
TEST_F(ParticleSystemTest, PrewarmFillsALoopingSystemWithoutTheDelay)
{
    ParticleSystem& system = NewSystem("Warm", Vector3f::zero, [](ParticleSystem& s) {
        MakePlain(s);
        s.GetCycleSettings().prewarm = true;
        s.GetCycleSettings().startDelay = 3.0f;
    });
    // Rate 10, lifetime 2: about 20 living particles in the steady state.
    EXPECT_NEAR(static_cast<int>(system.GetParticleCount()), 20, 2);
    EXPECT_EQ(system.GetState().delayT, 0.0f);
    EXPECT_TRUE(system.GetState().playing);
    EXPECT_TRUE(system.IsInList());

    // Without looping the same settings produce no particles in advance, yet the delay of 3 s is
    // dropped all the same.
    ParticleSystem& once = NewSystem("Once", Vector3f::zero, [](ParticleSystem& s) {
        MakePlain(s);
        s.GetCycleSettings().prewarm = true;
        s.GetCycleSettings().looping = false;
        s.GetCycleSettings().startDelay = 3.0f;
    });
    EXPECT_EQ(once.GetParticleCount(), 0u);
    EXPECT_EQ(once.GetState().delayT, 0.0f) << "a prewarmed system never waits for its delay";
}

TEST_F(ParticleSystemTest, HugeSimulateTimesEnd)
{
    ParticleSystem& system = NewSystem("Far", Vector3f::zero, [](ParticleSystem& s) {
        MakePlain(s);
        s.GetCycleSettings().prewarm = true;
    });
    // At 0.03 s a step this would take over 30 billion steps, so the test can only finish if the
    // simulated time is cut short.
    system.Simulate(1e9f);
    EXPECT_GT(system.GetParticleCount(), 0u);
    // Simulated: paused, out of the list, and the next Play resumes.
    EXPECT_FALSE(system.GetState().playing);
    // Play resumes instead of restarting only because this flag is clear.
    EXPECT_FALSE(system.GetState().needRestart);
    EXPECT_FALSE(system.IsInList());
    system.Play();
    EXPECT_TRUE(system.IsInList());
    // With a lifetime as large as the simulated time, the lifetime no longer limits the work, so
    // another bound has to end it.
    system.initialModule.startLifetime.SetScalar(1e30f);
    system.Simulate(1e30f);
    EXPECT_LE(system.GetParticleCount(), 1000u);
}

TEST_F(ParticleSystemTest, InactiveSystemsNeitherPlayNorJoinTheList)
{
    GameObject& object = NewObject("Inactive");
    // Must happen before the component is added, so that both the adding and the explicit wake
    // find an inactive object. NewSystem is no use here since its object is active.
    object.Deactivate(kNormalDeactivate);
    auto& system = *static_cast<ParticleSystem*>(AddTestComponent(object, ParticleSystem::kClassID));
    system.OnAfterLoad(kAfterLoadCreatedInCode);
    EXPECT_FALSE(system.GetState().playing);
    EXPECT_FALSE(system.IsInList());
}

TEST_F(ParticleSystemTest, ResetAddsOneRenderer)
{
    GameObject& object = NewObject("WithRenderer");
    // The renderer is there before the system is added and reset, so a Reset that did not look for
    // one would leave two.
    auto* renderer = static_cast<ParticleSystemRenderer*>(AddTestComponent(object, ParticleSystemRenderer::kClassID));
    auto& system = *static_cast<ParticleSystem*>(AddTestComponent(object, ParticleSystem::kClassID));
    system.Reset();
    int renderers = 0;
    for (int i = 0; i < object.GetComponentCount(); ++i)
        renderers += object.GetComponentClassIDAtIndex(i) == ParticleSystemRenderer::kClassID ? 1 : 0;
    EXPECT_EQ(renderers, 1);
    // The same pointer as before: the existing renderer was kept, not replaced by a new one.
    EXPECT_EQ(object.QueryComponent<ParticleSystemRenderer>(), renderer);
}

TEST_F(ParticleSystemTest, FlippedStoredBytesNeitherCrashNorRunAway)
{
    // Optional modules and a two-curve size are switched on, so damaged module data is not merely
    // stored but also used when the frames run.
    ParticleSystem& source = NewSystem("Source", Vector3f::zero, &MakePlain);
    source.subModule.enabled = true;
    source.uvModule.enabled = true;
    source.collisionModule.enabled = true;
    source.initialModule.startSize.minMaxState = kMMTwoCurves;
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(source, 0, bytes);
    ParticleSystem& target = NewSystem("Target");
    // A fixed seed makes every run flip the same bits, so a failing round can be repeated.
    XorshiftRandom random(3);
    LogRecorder log;
    for (int round = 0; round < 300; ++round)
    {
        // Starts from the intact bytes each round, so at most four bits are wrong and damage does
        // not pile up.
        std::vector<uint8_t> spoiled = bytes;
        // Skip the game object reference: the target keeps its own.
        for (int flip = 0; flip < 4; ++flip)
        {
            const size_t at = 8 + random.Next() % (spoiled.size() - 8);
            // Flips a single bit of the chosen byte. Two flips may meet on the same bit and cancel
            // out.
            spoiled[at] ^= static_cast<uint8_t>(1u << (random.Next() % 8));
        }
        // Serves the data in blocks of 64 bytes, so the read also has to cross block borders.
        BlockStream stream(spoiled, 64);
        MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 64);
        ReadTransfer transfer;
        transfer.GetCache().Begin(reader, 0, spoiled.size());
        target.VirtualTransfer(transfer);
        transfer.GetCache().End();
        // The target is reused, so the particles and state of the last round must go before it
        // wakes with the new settings.
        target.GetParticles().SetParticleCount(0);
        target.GetState() = ParticleSystemState();
        target.OnAfterLoad(kAfterLoadFromDisk);
        // Stops the test before any frame runs with a capacity beyond the limit.
        ASSERT_LE(target.initialModule.maxNumParticles, 1000000);
        Frame(0.05f, 2);
        target.Simulate(1.0f);
        EXPECT_LE(target.GetParticleCount(), static_cast<size_t>(target.initialModule.maxNumParticles));
    }
}
