/*
 * Steps the legacy particle emitter, animator and renderer by hand and checks particle counts,
 * motion, sort order and the vertices written. The fixture installs a time manager and a
 * delayed-call manager as globals, reseeds the random generators and destroys its objects by
 * instance ID afterwards. Emitters are built through a configuring callback and then advanced
 * together by the static ParticleEmitter::UpdateAll. Renderer tests either call the quad, tile and
 * sort functions directly or install a recording device whose vertex buffer keeps what Render
 * wrote.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/Support/LogCapture.h"
#include "math/Random.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
void RegisterLegacyTestClasses()
{
    TimeManager::RegisterClass();
    DelayedCallManager::RegisterClass();
    EllipsoidParticleEmitter::RegisterClass();
    ParticleAnimator::RegisterClass();
    ParticleRenderer::RegisterClass();
}

// The initializer runs before main, so the classes are queued before a test environment can start.
// The value itself is not read, hence maybe_unused.
[[maybe_unused]] const bool s_Registered = AddObjectModelTestClass(&RegisterLegacyTestClasses);

constexpr float kFrame = 1.0f / 60.0f;

class LegacyParticleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        time = static_cast<TimeManager*>(
            Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        calls = static_cast<DelayedCallManager*>(
            Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGlobalManager(kTimeManager, time);
        SetGlobalManager(kDelayedCallManager, calls);
        // The generators are shared between tests, so reseeding gives each test the same random
        // sequence whichever tests ran before it.
        ReseedLegacyParticleRandom();
    }
    void TearDown() override
    {
        // IDs are looked up instead of keeping pointers because a test may already have destroyed
        // its object through autodestruct. Such an ID finds no loaded object and is skipped.
        for (int id : objects)
            if (auto* object = static_cast<GameObject*>(Object::InstanceIDToLoadedObject(id)))
                DestroyTestGameObject(object);
        // This must follow the loop above: emitters of objects still alive would be listed here.
        EXPECT_TRUE(ParticleEmitter::GetList().empty()) << "a destroyed emitter stayed listed";
        // The global slots are cleared before the managers are deleted, so neither slot is left
        // pointing at freed memory.
        SetGlobalManager(kDelayedCallManager, nullptr);
        SetGlobalManager(kTimeManager, nullptr);
        DeleteObject(calls);
        DeleteObject(time);
    }

    // An active object with an ellipsoid emitter of the given settings
    // (woken again after they were set), optionally an animator.
    EllipsoidParticleEmitter& NewEmitter(void (*configure)(EllipsoidParticleEmitter&), bool withAnimator = false)
    {
        GameObject* object = NewTestGameObject("Emitter");
        objects.push_back(object->GetInstanceID());
        if (withAnimator)
            AddTestComponent(*object, ParticleAnimator::kClassID);
        auto& emitter = *static_cast<EllipsoidParticleEmitter*>(AddTestComponent(*object, EllipsoidParticleEmitter::kClassID));
        if (configure)
            configure(emitter);
        emitter.OnAfterLoad(kAfterLoadCreatedInCode);
        return emitter;
    }
    static bool IsAlive(int id) { return Object::InstanceIDToLoadedObject(id) != nullptr; }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    // Instance IDs of the objects made by NewEmitter, destroyed in TearDown if they still exist.
    std::vector<int> objects;
};

// One row of the emission table. After the given number of frames the particle count must lie
// between expectedLow and expectedHigh, both ends included.
struct EmissionCase
{
    const char* name;
    float minEmission, maxEmission, energy;
    bool oneShot;
    int frames;
    int expectedLow, expectedHigh;
};

TEST_F(LegacyParticleTest, EmitsTheRateOrTheBurstWithinCapacity)
{
    // The first row expects 50 per second * 60 frames / 60 = 50 particles, with one either way for
    // rounding in the carried fraction. Its energy of 3 s outlasts the one second simulated, so no
    // particle dies and the final count equals the number emitted.
    const EmissionCase cases[] = {
        {"50/s at 60 fps for a second", 50, 50, 3, false, 60, 49, 51},
        {"one-shot 20,000 caps at 16,250 and waits", 20000, 20000, 3, true, 30, 16250, 16250},
        {"negative emission emits nothing", -50, -50, 3, false, 60, 0, 0},
        {"negative one-shot emits nothing", -50, -50, 3, true, 10, 0, 0},
        {"negative energy: no capacity", 50, 50, -3, false, 60, 0, 0},
    };
    for (const EmissionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // NewEmitter takes a plain function pointer, which a capturing lambda cannot become. A
        // static local can be read without a capture, but it has to be set before NewEmitter runs
        // the callback.
        static const EmissionCase* s_Case;
        s_Case = &c;
        EllipsoidParticleEmitter& emitter = NewEmitter([](EllipsoidParticleEmitter& e) {
            e.minEmission = s_Case->minEmission;
            e.maxEmission = s_Case->maxEmission;
            // Equal minimum and maximum leave the random range no width, so the lifetime is the
            // same for each particle.
            e.minEnergy = e.maxEnergy = s_Case->energy;
            e.m_OneShot = s_Case->oneShot;
        });
        int perFrameMax = 0;
        for (int f = 0; f < c.frames; ++f)
        {
            const size_t before = emitter.GetParticles().size();
            ParticleEmitter::UpdateAll(kFrame);
            perFrameMax = std::max(perFrameMax, static_cast<int>(emitter.GetParticles().size() - before));
        }
        const int count = static_cast<int>(emitter.GetParticles().size());
        EXPECT_GE(count, c.expectedLow);
        EXPECT_LE(count, c.expectedHigh);
        // 50 per second is about 0.83 particles per frame, so a frame may add 0 or 1. One-shot
        // rows are left out because their whole burst may arrive in one frame.
        if (!c.oneShot)
            EXPECT_LE(perFrameMax, 1) << "the fraction carries over instead of bunching";
        // The emitter goes before the next row starts, because UpdateAll would otherwise keep
        // advancing it too. Its ID is the last one pushed, so pop_back removes the right entry.
        DestroyTestGameObject(&emitter.GetGameObject());
        objects.pop_back();
    }
}

TEST_F(LegacyParticleTest, FirstBurstLiesAtTheCurrentPositionAndShortFramesDoNothing)
{
    EllipsoidParticleEmitter& emitter = NewEmitter([](EllipsoidParticleEmitter& e) {
        e.m_OneShot = true;
        e.minEmission = e.maxEmission = 200;
    });
    // 0.00005 s is half the 1e-4 s threshold. The skipped frame must not use up the one-shot burst
    // either, since the 200 particles are expected from the next update.
    ParticleEmitter::UpdateAll(0.00005f);
    EXPECT_TRUE(emitter.GetParticles().empty()) << "a frame under 1e-4 s emits nothing";

    // The jump happens after the emitter was woken but before its first effective frame. Taken as
    // motion, 1000 units in 1/60 s would give the particles a velocity of 60,000 units per second.
    emitter.QueryComponent<Transform>()->SetPosition(Vector3f(1000, 0, 0));
    ParticleEmitter::UpdateAll(kFrame);
    ASSERT_EQ(emitter.GetParticles().size(), 200u);
    for (const Particle& p : emitter.GetParticles())
    {
        // The extra 0.001 absorbs rounding: near 1000 neighbouring floats are about 0.00006 apart,
        // so a point on the unit surface may measure slightly over 1.
        ASSERT_LE(Magnitude(p.position - Vector3f(1000, 0, 0)), 1.001f) << "inside the unit ellipsoid at the new place";
        ASSERT_EQ(p.velocity, Vector3f::zero) << "no velocity inherited from the jump";
    }
}

TEST_F(LegacyParticleTest, AnimatorDampsAndRemovesSpentParticles)
{
    // Emission is off and the test calls the animator directly on its own array, so the emitter
    // merely provides the object the animator sits on.
    EllipsoidParticleEmitter& emitter = NewEmitter([](EllipsoidParticleEmitter& e) { e.m_Emit = false; }, true);
    ParticleAnimator& animator = *emitter.QueryComponent<ParticleAnimator>();
    animator.m_DoesAnimateColor = false;
    // Damping 1 keeps the velocity of 2. Damping 0 wipes it, yet the force still adds -6 * 0.0625
    // = -0.375, which shows that the force is applied after the damping.
    struct DampCase
    {
        float damping;
        Vector3f force, expected;
    } cases[] = {
        {1.0f, Vector3f::zero, Vector3f(2, 0, 0)},
        {0.0f, Vector3f(0, -6, 0), Vector3f(0, -0.375f, 0)},
    };
    for (const DampCase& c : cases)
    {
        animator.m_Damping = c.damping;
        animator.m_Force = c.force;
        ParticleArray particles(2);
        particles[0] = Particle{Vector3f::zero, Vector3f(2, 0, 0), 1, 0, 0, 5, 5, ColorRGBA32(1, 2, 3, 4)};
        particles[1] = particles[0];
        // 0.0625 is a power of two, so subtracting the frame time leaves exactly 0 with no
        // rounding. This pins the boundary: a particle at 0 counts as dead, not just one below it.
        particles[1].energy = 0.0625f; // exactly one frame left
        ParticleSetInfo info;
        animator.Update(particles, info, 0.0625f);
        // An ASSERT, because the lines below index the surviving particle, the one that started
        // with energy 5.
        ASSERT_EQ(particles.size(), 1u) << "energy reaching exactly 0 is removed";
        EXPECT_NEAR(particles[0].velocity.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(particles[0].velocity.y, c.expected.y, 1e-6f);
        EXPECT_EQ(particles[0].color.r, 1) << "colour untouched when not animated";
    }
}

TEST_F(LegacyParticleTest, HugeGrowthKeepsTheLargestSizeFinite)
{
    EllipsoidParticleEmitter& emitter = NewEmitter([](EllipsoidParticleEmitter& e) { e.maxEnergy = 1e20f; }, true);
    emitter.QueryComponent<ParticleAnimator>()->m_SizeGrow = 10.0f;
    // Capturing starts after the emitter is built, so the count covers the two updates alone. The
    // second update meets the same settings and must not log again.
    LogCapture log;
    ParticleEmitter::UpdateAll(kFrame);
    ParticleEmitter::UpdateAll(kFrame);
    EXPECT_TRUE(std::isfinite(emitter.GetInfo().maxParticleSize));
    EXPECT_EQ(log.Entries().size(), 1u) << "warned once";
}

TEST_F(LegacyParticleTest, AutodestructDestroysOnceTheEffectIsOver)
{
    // One-shot: after the burst dies no new burst, the object goes.
    EllipsoidParticleEmitter& burst = NewEmitter(
        [](EllipsoidParticleEmitter& e) {
            e.m_OneShot = true;
            e.minEmission = e.maxEmission = 5;
            // At 0.05 s a particle lives about three frames of 1/60 s, so the ten further updates
            // below leave ample time for the burst to die out.
            e.minEnergy = e.maxEnergy = 0.05f;
        },
        true);
    burst.QueryComponent<ParticleAnimator>()->SetAutodestruct(true);
    // Continuous: nothing while emitting; after emission stops and the
    // last particle died, the object goes.
    EllipsoidParticleEmitter& stream = NewEmitter(
        [](EllipsoidParticleEmitter& e) { e.minEnergy = e.maxEnergy = 0.05f; }, true);
    stream.QueryComponent<ParticleAnimator>()->SetAutodestruct(true);
    // The IDs are taken while both objects exist. Once an object is destroyed its reference
    // dangles, and the ID is the one handle still usable to ask whether it is alive.
    const int burstID = burst.GetGameObject().GetInstanceID();
    const int streamID = stream.GetGameObject().GetInstanceID();

    ParticleEmitter::UpdateAll(kFrame);
    EXPECT_EQ(burst.GetParticles().size(), 5u);
    for (int f = 0; f < 10; ++f)
        ParticleEmitter::UpdateAll(kFrame);
    EXPECT_TRUE(burst.GetParticles().empty()) << "no second burst once autodestruct is due";
    // The destruction is looked for after the delayed calls have run, so this update has to come
    // before the IsAlive checks. The burst reference must not be used past this point.
    calls->Update(kRunDynamicFrameRate);
    EXPECT_FALSE(IsAlive(burstID));
    EXPECT_TRUE(IsAlive(streamID)) << "a running stream is never destroyed";

    // With emission stopped, the remaining particles run out within a few frames, and the stream
    // then meets the same condition as the burst.
    stream.SetEmit(false);
    for (int f = 0; f < 10; ++f)
        ParticleEmitter::UpdateAll(kFrame);
    calls->Update(kRunDynamicFrameRate);
    EXPECT_FALSE(IsAlive(streamID));
}

// Renderer ---------------------------------------------------------------------------

float QuadMinV(const LegacyParticleVertex* quad)
{
    // Taking the minimum over the four corners yields the tile's lower v edge without relying on
    // which corner comes first.
    return std::min({quad[0].v, quad[1].v, quad[2].v, quad[3].v});
}

TEST(LegacyParticleRendererTest, SheetTilesRunLeftToRightThenDown)
{
    ParticleRenderer* renderer = static_cast<ParticleRenderer*>(
        Object::Produce(ParticleRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    renderer->m_UVAnimation.xTile = renderer->m_UVAnimation.yTile = 2;
    renderer->BuildUVFrames();
    ASSERT_EQ(renderer->GetUVFrames().size(), 4u);

    LegacyQuadParams params;
    // The parameters borrow the renderer's tile array, so the renderer must stay alive and its
    // frames must not be rebuilt until the last quad is generated.
    params.tiles = renderer->GetUVFrames().data();
    params.tileCount = 4;
    // energy / startEnergy from birth to death: tiles 0, 1, 2, 3.
    ParticleArray particles(4, Particle{Vector3f::zero, Vector3f::zero, 1, 0, 0, 4, 4, ColorRGBA32(255, 255, 255, 255)});
    // Energies become 3.5, 2.5, 1.5 and 0.5 out of 4, so 1/8, 3/8, 5/8 and 7/8 of life has passed.
    // Times 4 frames that is 0.5, 1.5, 2.5 and 3.5, and the middle of each tile's span keeps
    // rounding from tipping a particle into its neighbour.
    for (int i = 0; i < 4; ++i)
        particles[i].energy = 4.0f - static_cast<float>(i) - 0.5f;
    // Expected left u and lower v per particle. On a 2 by 2 sheet v grows upwards, so the top row,
    // tiles 0 and 1, starts at v = 0.5 and the bottom row at v = 0.
    const struct
    {
        int frames;
        float u[4], v[4];
    } cases[] = {
        {4, {0, 0.5f, 0, 0.5f}, {0.5f, 0.5f, 0, 0}}, // cycles 1
        {0, {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}}, // cycles 0: tile 0 all life
    };
    for (const auto& c : cases)
    {
        params.frames = c.frames;
        // Four particles with four corners each need 16 vertices, and particle i starts at index 4
        // * i.
        std::vector<LegacyParticleVertex> out(16);
        GenerateLegacyQuads(params, particles, out.data());
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(out[4 * i].u, c.u[i]) << "particle " << i << " frames " << c.frames;
            EXPECT_FLOAT_EQ(QuadMinV(&out[4 * i]), c.v[i]) << "particle " << i << " frames " << c.frames;
        }
    }
    DeleteObject(renderer);
}

TEST(LegacyParticleRendererTest, HostileSettingsAreMendedOnLoad)
{
    ParticleRenderer* renderer = static_cast<ParticleRenderer*>(
        Object::Produce(ParticleRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // 100000 * 100000 is 10^10, beyond the 2,147,483,647 a 32-bit int can hold, so a tile count
    // computed in int would overflow.
    renderer->m_UVAnimation.xTile = renderer->m_UVAnimation.yTile = 100000;
    renderer->m_StretchParticles = 9;
    renderer->m_UVAnimation.cycles = -3;
    LogCapture log;
    renderer->CheckConsistency();
    renderer->BuildUVFrames();
    EXPECT_EQ(renderer->m_StretchParticles, kLegacyBillboard);
    EXPECT_EQ(renderer->m_UVAnimation.cycles, 0.0f);
    EXPECT_EQ(renderer->m_UVAnimation.xTile, 1);
    EXPECT_TRUE(renderer->GetUVFrames().empty()) << "10^10 tiles fall back to the whole texture";
    // Three settings were out of range, but a single message is expected from both calls together.
    EXPECT_EQ(log.Entries().size(), 1u);
    DeleteObject(renderer);
}

TEST(LegacyParticleRendererTest, SortedModeOrdersTheEmitterArrayBackToFront)
{
    ParticleArray particles;
    const float depths[] = {-1, -5, -3, -5, -2};
    // The size field carries the insertion index as a tag, so the two particles at depth -5, tags
    // 1 and 3, can be told apart after sorting.
    for (int i = 0; i < 5; ++i)
        particles.push_back(Particle{Vector3f(0, 0, depths[i]), Vector3f::zero, static_cast<float>(i), 0, 0, 1, 1, {}});
    // With the identity matrix the depth is the particle's own z. The view looks down negative z,
    // so the most negative value is farthest and comes first.
    SortLegacyParticles(particles, Matrix4x4f::identity);
    const float expectedZ[] = {-5, -5, -3, -2, -1};
    const float expectedTag[] = {1, 3, 2, 4, 0}; // equal depths keep their order
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(particles[i].position.z, expectedZ[i]);
        EXPECT_EQ(particles[i].size, expectedTag[i]);
    }
}
} // namespace

namespace
{
TEST(LegacyParticleRandomTest, ReseedRestartsEachClassGeneratorFromItsSeed)
{
    // This array and the seeds below are paired by index and must keep the same order.
    XorshiftRandom* generators[] = {&GetEmitterRandom(), &GetEllipsoidEmitterRandom(), &GetAnimatorRandom()};
    const uint32_t seeds[] = {5, 3, 2};
    // Each generator is moved off its starting state first, otherwise a reseed that did nothing
    // could still pass.
    for (XorshiftRandom* g : generators)
        g->Next();
    ReseedLegacyParticleRandom();
    for (int i = 0; i < 3; ++i)
    {
        XorshiftRandom fresh(seeds[i]);
        EXPECT_EQ(generators[i]->Next(), fresh.Next()) << "seed " << seeds[i];
    }
}
} // namespace

namespace
{
// Lends exactly the memory asked for; records what was drawn.
class RecordingVBO : public DynamicVBO
{
public:
    explicit RecordingVBO(GfxDevice& device) : m_Device(device) {}
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t, int renderMode, void** outVertices,
                  void** outIndices) override
    {
        // Simulates a device with no vertex memory to lend. Nothing is recorded, so earlier values
        // stay as they were.
        if (refuse)
            return false;
        mask = channelMask;
        mode = renderMode;
        // Sized to the request with no slack. The pointer handed out stays valid until the next
        // successful GetChunk reassigns the vector.
        vertices.assign(maxVertices, LegacyParticleVertex{});
        *outVertices = vertices.data();
        *outIndices = nullptr;
        return true;
    }
    // Does nothing, so the written vertices can still be inspected after Render returns.
    void ReleaseChunk(uint32_t, uint32_t) override {}
    void DrawChunk(const ChannelBinding&, int primitiveCount) override
    {
        primitives = primitiveCount;
        // The view matrix has to be sampled during the draw, because the renderer puts the
        // camera's view back before Render returns.
        viewWasIdentity = CompareApproximately(m_Device.GetViewMatrix(), Matrix4x4f::identity, 1e-6f);
    }

    bool refuse = false;
    uint32_t mask = 0;
    int mode = -1, primitives = -1;
    bool viewWasIdentity = false;
    std::vector<LegacyParticleVertex> vertices;

private:
    GfxDevice& m_Device;
};

// A null device whose dynamic buffer is the recorder. The recorder is built with a reference to
// this device and merely stores it, so passing *this during construction is fine.
class RecordingDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    RecordingVBO vbo{*this};
};

TEST_F(LegacyParticleTest, RendererDrawsOneQuadChunkInCameraSpace)
{
    auto* device = new RecordingDevice();
    SetGfxDevice(device);
    const Matrix4x4f view = Matrix4x4f::MakeTranslation(Vector3f(0, 0, -20));
    device->SetViewMatrix(view);

    EllipsoidParticleEmitter& emitter = NewEmitter([](EllipsoidParticleEmitter& e) { e.m_Emit = false; });
    auto& renderer = *static_cast<ParticleRenderer*>(AddTestComponent(emitter.GetGameObject(), ParticleRenderer::kClassID));
    renderer.m_StretchParticles = kLegacySortedBillboard;
    // Depths 0, -4 and -2 are deliberately unsorted, so finding -4 in front after Render proves
    // the sort happened.
    for (float z : {0.0f, -4.0f, -2.0f})
        emitter.GetParticles().push_back(Particle{Vector3f(0, 0, z), Vector3f::zero, 2, 0, 0, 1, 1, {}});

    renderer.Render(0, ShaderLang::ChannelAssigns());
    RecordingVBO& vbo = device->vbo;
    EXPECT_EQ(vbo.mask, 15u);
    EXPECT_EQ(vbo.mode, 2);
    // Three quads of two triangles each.
    EXPECT_EQ(vbo.primitives, 6);
    // The vertices are already in camera space, so a view matrix still set during the draw would
    // transform them a second time.
    EXPECT_TRUE(vbo.viewWasIdentity);
    EXPECT_TRUE(CompareApproximately(device->GetViewMatrix(), view, 1e-6f)) << "view restored";
    EXPECT_EQ(emitter.GetParticles()[0].position.z, -4.0f) << "the emitter's own array is sorted, farthest first";
    ASSERT_EQ(vbo.vertices.size(), 12u);
    // Corner 0 of the farthest particle: top left, at depth -24.
    EXPECT_EQ(vbo.vertices[0].position, Vector3f(-1, 1, -24));
    // Size 2 gives a half extent of 1 around x = y = 0, and the depth is the particle's -4 plus
    // the view's -20. Corner 2 lies diagonally opposite corner 0.
    EXPECT_EQ(vbo.vertices[2].position, Vector3f(1, -1, -24));
    EXPECT_EQ(vbo.vertices[0].u, 0.0f);
    EXPECT_EQ(vbo.vertices[0].v, 1.0f);

    vbo.refuse = true;
    // The first draw left 6 here, so the marker is reset to make a draw after the refusal visible.
    vbo.primitives = -1;
    renderer.Render(0, ShaderLang::ChannelAssigns());
    EXPECT_EQ(vbo.primitives, -1) << "a refused chunk draws nothing";
    SetGfxDevice(new NullGfxDevice());
}
} // namespace
