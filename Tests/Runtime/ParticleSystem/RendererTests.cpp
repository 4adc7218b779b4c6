// The particle system renderer's record: its stored settings within bounds,
// the world box the system hands it every frame and the same box in the
// game object's frame, and the sort it asks of the system.

#include <cmath>
#include <cstring>

#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"
#include "math/Quaternion.h"

using ParticleRendererTest = ParticleTest;

namespace
{
void OneParticleAtX(ParticleSystem& s)
{
    MakePlain(s);
    s.emissionModule.rate.SetScalar(0.0f);
}
} // namespace

TEST_F(ParticleRendererTest, BoundsReachTheRendererInWorldSpaceAndBack)
{
    ParticleSystem& system = NewSystem("Drawn", Vector3f(1, 2, 3), &OneParticleAtX, true);
    TransformOf(system).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f));
    ParticleSystemParticles& ps = system.GetParticles();
    ps.SetParticleCount(1);
    ps.position[0] = Vector3f(1, 0, 0);
    ps.velocity[0] = ps.animatedVelocity[0] = Vector3f::zero;
    ps.lifetime[0] = ps.startLifetime[0] = 5.0f;
    ps.size[0] = 1.0f;
    Frame(0.02f);
    auto* renderer = system.QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(renderer, nullptr);
    const AABB world = renderer->GetParticleBounds();
    // Local (1, 0, 0) turned a quarter about y is (0, 0, −1), then moved.
    EXPECT_NEAR(world.m_Center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.m_Center.y, 2.0f, 1e-5f);
    EXPECT_NEAR(world.m_Center.z, 2.0f, 1e-5f);
    // Half the largest size times 1.42 on every side.
    EXPECT_NEAR(world.m_Extent.x, 0.71f, 1e-5f);
    EXPECT_TRUE(renderer->IsPendingUpdate()) << "new bounds ask for a refresh";
    const AABB local = renderer->GetLocalAABB();
    EXPECT_NEAR(local.m_Center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(local.m_Center.z, 0.0f, 1e-5f);

    // Without particles the box is the zero box at the emitter.
    ps.SetParticleCount(0);
    Frame(0.02f);
    EXPECT_NEAR(renderer->GetParticleBounds().m_Center.x, 1.0f, 1e-5f);
    EXPECT_EQ(renderer->GetParticleBounds().m_Extent, Vector3f::zero);
}

TEST_F(ParticleRendererTest, StoredSettingsAndTheSortTheyAskFor)
{
    ParticleSystem& system = NewSystem("Sorted", Vector3f::zero, &OneParticleAtX, true);
    auto& renderer = *system.QueryComponent<ParticleSystemRenderer>();
    renderer.SetSortMode(kParticleSortOldestFirst);
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(renderer, 0, bytes);
    renderer.SetSortMode(kParticleSortNone);
    ReadObjectFromBytes(renderer, bytes);
    renderer.CheckConsistency();
    EXPECT_EQ(renderer.GetSortMode(), kParticleSortOldestFirst);
    EXPECT_EQ(renderer.GetMaxParticleSize(), 0.5f);

    ParticleSystemParticles& ps = system.GetParticles();
    ps.SetParticleCount(3);
    const float lives[] = {1.0f, 3.0f, 2.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        ps.position[i] = ps.velocity[i] = ps.animatedVelocity[i] = Vector3f::zero;
        ps.lifetime[i] = ps.startLifetime[i] = lives[i];
    }
    Frame(0.02f);
    EXPECT_GT(ps.lifetime[0], ps.lifetime[1]);
    EXPECT_GT(ps.lifetime[1], ps.lifetime[2]);

    // The mesh mode makes the system keep rotation axes, (0, 1, 0) for those alive.
    renderer.SetRenderMode(kParticleRenderMesh);
    Frame(0.02f);
    ASSERT_TRUE(ps.usesRotationAxis);
    EXPECT_EQ(ps.rotationAxis.size(), 3u);
    EXPECT_EQ(ps.rotationAxis[0], Vector3f(0, 1, 0));
}

TEST_F(ParticleRendererTest, NegativeMaximumSizeReadsAsZero)
{
    ParticleSystem& system = NewSystem("Tiny", Vector3f::zero, nullptr, true);
    auto& renderer = *system.QueryComponent<ParticleSystemRenderer>();
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(renderer, 0, bytes);
    // m_MaxParticleSize (0.5) is three floats before m_LengthScale (2).
    size_t offset = 0;
    for (size_t at = 0; at + 16 <= bytes.size(); at += 4)
    {
        float size, length;
        std::memcpy(&size, &bytes[at], 4);
        std::memcpy(&length, &bytes[at + 12], 4);
        if (size == 0.5f && length == 2.0f)
            offset = at;
    }
    ASSERT_NE(offset, 0u);
    const float negative = -1.0f;
    std::memcpy(&bytes[offset], &negative, 4);
    ReadObjectFromBytes(renderer, bytes);
    renderer.CheckConsistency();
    EXPECT_EQ(renderer.GetMaxParticleSize(), 0.0f);
}
