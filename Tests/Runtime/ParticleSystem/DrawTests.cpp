// The renderer's draw through the device's dynamic vertex buffer: chunks of
// quads, vertex generation in jobs for large chunks, batches of mesh copies,
// refused chunks, unusable meshes, and the sub-emitters drawn with a system.

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// One granted request for a chunk, completed by DrawChunk with the triangle count and the view
// that was set at that moment.
struct Chunk
{
    uint32_t channels, vertices, indices;
    int mode;
    int primitives = -1; // -1 until drawn
    bool viewWasIdentity = false;
};

// Lends exactly the memory asked for, so a write past a chunk is caught by
// the address sanitizer; refuses every chunk from refuseFrom on.
class RecordingVBO : public DynamicVBO
{
public:
    explicit RecordingVBO(GfxDevice& device) : m_Device(device) {}
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, void** outIndices) override
    {
        // Counts the chunks recorded so far, so 1 lets the first through and 0 refuses all.
        // Clearing chunks starts the count again. A refused request leaves no record.
        if (static_cast<int>(chunks.size()) >= refuseFrom)
            return false;
        chunks.push_back({channelMask, maxVertices, maxIndices, renderMode});
        // Replaces the buffers of the previous chunk, whose pointers are then invalid. After a
        // draw the test can therefore inspect the contents of the last chunk only.
        vertices = std::make_unique<uint8_t[]>(maxVertices * 52);
        indices = std::make_unique<uint16_t[]>(maxIndices);
        *outVertices = vertices.get();
        *outIndices = indices.get();
        return true;
    }
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        // The renderer has to use exactly what it asked for. This and DrawChunk work on the latest
        // record, so a chunk must be released and drawn before the next is requested.
        EXPECT_EQ(vertexCount, chunks.back().vertices);
        EXPECT_EQ(indexCount, chunks.back().indices);
    }
    void DrawChunk(const ChannelBinding&, int primitiveCount) override
    {
        chunks.back().primitives = primitiveCount;
        // Taken during the draw, because the renderer puts the camera's view back afterwards.
        chunks.back().viewWasIdentity = CompareApproximately(m_Device.GetViewMatrix(), Matrix4x4f::identity, 1e-6f);
    }

    std::vector<Chunk> chunks;
    // Large enough that no chunk is refused unless a test lowers it.
    int refuseFrom = 1 << 30;
    std::unique_ptr<uint8_t[]> vertices;
    std::unique_ptr<uint16_t[]> indices;

private:
    GfxDevice& m_Device;
};

class RecordingDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    // The device is still being constructed here, which is fine as long as the buffer's
    // constructor merely keeps the reference and calls nothing on it.
    RecordingVBO vbo{*this};
};

class ParticleDrawTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        device = new RecordingDevice();
        SetGfxDevice(device);
        // A view that is not the identity, so that the tests can tell whether the renderer
        // replaced it for the draw and restored it.
        device->SetViewMatrix(view);
    }
    void TearDown() override
    {
        // A plain device takes over before the base class tears down the scene, so that step does
        // not run against the recording one.
        SetGfxDevice(new NullGfxDevice());
        ParticleTest::TearDown();
    }
    // A system with a renderer and count still particles in front of the view.
    ParticleSystem& SystemWith(size_t count, int renderMode, const char* name = "Drawn")
    {
        // The last argument adds the renderer that the calls below need.
        ParticleSystem& system = NewSystem(name, Vector3f::zero, nullptr, true);
        Fill(system, count);
        Renderer(system).SetRenderMode(renderMode);
        return system;
    }
    static void Fill(ParticleSystem& system, size_t count)
    {
        ParticleSystemParticles& ps = system.GetParticles();
        // Sets the size of the particle arrays, so it must precede the writes in the loop.
        ps.SetParticleCount(count);
        for (size_t i = 0; i < count; ++i)
        {
            ps.position[i] = Vector3f(float(i % 7), 0, float(i % 5));
            ps.size[i] = 1.0f;
            ps.lifetime[i] = ps.startLifetime[i] = 1.0f;
        }
    }
    static ParticleSystemRenderer& Renderer(ParticleSystem& system)
    {
        // Dereferenced without a check: the system must have been created with a renderer.
        return *system.QueryComponent<ParticleSystemRenderer>();
    }
    // Calls the renderer directly. No simulation step runs in between, so the particles stay as
    // Fill left them.
    void Draw(ParticleSystem& system) { Renderer(system).Render(0, ShaderLang::ChannelAssigns()); }
    std::vector<Chunk>& Chunks() { return device->vbo.chunks; }

    RecordingDevice* device = nullptr;
    // Moves the particles, at z from 0 to 4, to between -20 and -16 in view space, which is in
    // front of a camera looking down negative z.
    const Matrix4x4f view = Matrix4x4f::MakeTranslation(Vector3f(0, 0, -20));
};

Mesh* NewParticleMesh(int vertexCount, const std::vector<UInt16>& triangles)
{
    auto* mesh = CreateObject<Mesh>(kAfterLoadCreatedInCode, kMemBaseObject);
    std::vector<Vector3f> positions(vertexCount);
    std::vector<Vector2f> uvs(vertexCount);
    for (int i = 0; i < vertexCount; ++i)
        positions[i] = Vector3f(float(i % 3), float(i % 5), 0);
    mesh->SetVertices(positions.data(), positions.size());
    mesh->SetUv(0, uvs.data(), uvs.size());
    mesh->SetSubMeshCount(1);
    // With no triangles the sub-mesh exists but stays empty, which is one of the unusable cases
    // tested below.
    if (!triangles.empty())
        EXPECT_TRUE(mesh->SetIndices16(triangles.data(), triangles.size(), 0, false));
    return mesh;
}

// Indices count up and wrap at the vertex count. For 36 indices over 24 vertices the last would be
// 35 % 24 = 11 and is replaced by 23. The vertex count must stay within 65536 for the casts to
// hold.
std::vector<UInt16> Triangles(int indexCount, int vertexCount)
{
    std::vector<UInt16> triangles(indexCount);
    for (int i = 0; i < indexCount; ++i)
        triangles[i] = static_cast<UInt16>(i % vertexCount);
    // The sub-mesh spans every vertex.
    if (indexCount > 0)
        triangles.back() = static_cast<UInt16>(vertexCount - 1);
    return triangles;
}
} // namespace

TEST_F(ParticleDrawTest, QuadsGoInChunksOf5333DrawnWithAnIdentityView)
{
    // One particle more than a chunk takes, so the second chunk holds a single quad.
    ParticleSystem& system = SystemWith(5334, kParticleRenderBillboard);
    Draw(system);
    ASSERT_EQ(Chunks().size(), 2u);
    const uint32_t counts[] = {5333, 1};
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ(Chunks()[c].channels, 47u);
        EXPECT_EQ(Chunks()[c].vertices, 4 * counts[c]);
        // Quads are sent without indices: 5333 of them are 21332 vertices and 10666 triangles.
        EXPECT_EQ(Chunks()[c].indices, 0u);
        EXPECT_EQ(Chunks()[c].mode, 2);
        EXPECT_EQ(Chunks()[c].primitives, static_cast<int>(2 * counts[c]));
        EXPECT_TRUE(Chunks()[c].viewWasIdentity);
    }
    EXPECT_TRUE(CompareApproximately(GetGfxDevice().GetViewMatrix(), view, 1e-6f)) << "the camera's view is back";
}

TEST_F(ParticleDrawTest, ARefusedChunkEndsTheSet)
{
    // Enough for three chunks of 5333, 5333 and 1334. Refusing the second must leave just the
    // first one drawn.
    ParticleSystem& system = SystemWith(12000, kParticleRenderStretched);
    device->vbo.refuseFrom = 1;
    Draw(system);
    ASSERT_EQ(Chunks().size(), 1u);
    EXPECT_EQ(Chunks()[0].primitives, 2 * 5333);

    // Also resets the count that refuseFrom is compared with, so that 0 refuses the very first
    // request.
    Chunks().clear();
    device->vbo.refuseFrom = 0;
    Draw(system);
    EXPECT_TRUE(Chunks().empty());
}

TEST_F(ParticleDrawTest, LargeChunksAreWrittenInJobsOf1024AsOnePassWouldWriteThem)
{
    JobScheduler scheduler(2);
    ParticleSystemParticles ps;
    const size_t count = 5333;
    ps.SetParticleCount(count);
    std::vector<ColorRGBA32> colors(count);
    std::vector<float> sizes(count), frames(count);
    for (size_t i = 0; i < count; ++i)
    {
        // Position, rotation, size, frame and colour vary with the index, so a quad written to the
        // wrong place or from the wrong particle changes the bytes compared below.
        ps.position[i] = Vector3f(float(i), 1, -float(i % 9) - 1);
        ps.rotation[i] = 0.01f * float(i);
        sizes[i] = 0.5f + float(i % 4);
        frames[i] = float(i % 100) / 100.0f;
        colors[i] = ColorRGBA32{uint8_t(i), 2, 3, 4};
    }
    const ParticleRenderArrays arrays{colors.data(), sizes.data(), frames.data()};
    ParticleDrawParams params;
    params.tilesX = params.tilesY = 3;
    struct Case
    {
        size_t count;
        int jobs;
    } cases[] = {{1535, 0}, {1536, 2}, {5333, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << " particles");
        std::vector<ParticleVertex> serial(4 * c.count), jobs(4 * c.count);
        GenerateQuads(params, ps, arrays, 0, c.count, serial.data());
        EXPECT_EQ(GenerateQuadsForChunk(params, ps, arrays, 0, c.count, jobs.data(), &scheduler), c.jobs);
        // Compares bytes without a tolerance: splitting the work may not change a single bit of a
        // vertex.
        EXPECT_EQ(std::memcmp(serial.data(), jobs.data(), serial.size() * sizeof(ParticleVertex)), 0);
    }
}

TEST_F(ParticleDrawTest, MeshCopiesGoInBatchesThatKeepIndicesWithin16Bits)
{
    ParticleSystem& system = SystemWith(1000, kParticleRenderMesh);
    Renderer(system).SetMesh(NewParticleMesh(24, Triangles(36, 24)));
    Draw(system);
    ASSERT_EQ(Chunks().size(), 2u);
    // Together the 1000 particles. A full batch has 887 * 24 = 21288 vertices, so its highest
    // index fits 16 bits, and indices start again from 0 in the next batch.
    const uint32_t batches[] = {887, 113};
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ(Chunks()[c].vertices, 24 * batches[c]);
        EXPECT_EQ(Chunks()[c].indices, 36 * batches[c]);
        EXPECT_EQ(Chunks()[c].mode, 0);
        EXPECT_EQ(Chunks()[c].primitives, static_cast<int>(12 * batches[c]));
        EXPECT_FALSE(Chunks()[c].viewWasIdentity) << "mesh copies are in world space";
    }
    // The last batch's last particle uses vertices from 24 * 112 on.
    EXPECT_EQ(device->vbo.indices[36 * 113 - 1], 24 * 112 + 23);
    // Copies of a mesh turn about an axis of their own, so this mode must have switched that data
    // on for the particles.
    EXPECT_TRUE(system.GetParticles().usesRotationAxis);
}

TEST_F(ParticleDrawTest, UnusableMeshesDrawNothingAndWarnOnce)
{
    struct Case
    {
        const char* what;
        // 16002 is the first multiple of three above 16,000, so the mesh is still made of whole
        // triangles.
        int vertices, indices;
        int warnings;
    } cases[] = {
        {"40,000 vertices", 40000, 36, 1},
        {"16,000 indices", 24, 16002, 1},
        {"no triangles", 24, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ParticleSystem& system = SystemWith(10, kParticleRenderMesh, c.what);
        Renderer(system).SetMesh(NewParticleMesh(c.vertices, Triangles(c.indices, c.vertices)));
        Chunks().clear();
        // Created after the mesh and system, so it counts just what the two draws log. Two draws
        // and one expected message show that the warning is not repeated.
        LogRecorder log;
        Draw(system);
        Draw(system);
        EXPECT_TRUE(Chunks().empty());
        EXPECT_EQ(static_cast<int>(log.Get().size()), c.warnings);
    }
}

TEST_F(ParticleDrawTest, ADestroyedMeshDrawsNothing)
{
    ParticleSystem& system = SystemWith(10, kParticleRenderMesh);
    Mesh* mesh = NewParticleMesh(3, {0, 1, 2});
    Renderer(system).SetMesh(mesh);
    Draw(system);
    // Shows that the mesh was drawable, so the empty result further down is due to its deletion.
    EXPECT_EQ(Chunks().size(), 1u);
    DeleteObject(mesh);
    Chunks().clear();
    Draw(system);
    EXPECT_TRUE(Chunks().empty());
}

TEST_F(ParticleDrawTest, SubEmittersWithoutARendererAreDrawnWithTheSystem)
{
    ParticleSystem& system = SystemWith(3, kParticleRenderBillboard);
    ParticleSystem& drawnHere = NewSystem("Sub");
    ParticleSystem& drawnItself = NewSystem("SubWithRenderer", Vector3f::zero, nullptr, true);
    Fill(drawnHere, 2);
    Fill(drawnItself, 4);
    system.subModule.enabled = true;
    system.subModule.subEmitters[0] = PPtr<ParticleSystem>(&drawnHere);
    system.subModule.subEmitters[1] = PPtr<ParticleSystem>(&drawnItself);
    // A sub-emitter naming the system back must not loop.
    drawnHere.subModule.enabled = true;
    // Closes a cycle from the system to its sub-emitter and back. If it were followed, the draw
    // would not end or the system would appear twice.
    drawnHere.subModule.subEmitters[0] = PPtr<ParticleSystem>(&system);

    Draw(system);
    ASSERT_EQ(Chunks().size(), 2u);
    // The system's own 3 quads come first, then the 2 of the sub-emitter without a renderer. The 4
    // particles of the other one would show as 8 triangles and must be absent.
    EXPECT_EQ(Chunks()[0].primitives, 6);
    EXPECT_EQ(Chunks()[1].primitives, 4);

    // Sorted by depth they are one block, drawn at once.
    Chunks().clear();
    Renderer(system).SetSortMode(kParticleSortByDepth);
    Draw(system);
    ASSERT_EQ(Chunks().size(), 1u);
    // 3 + 2 particles in one chunk make 5 quads, or 10 triangles. Sorting across both systems is
    // possible only when they are merged.
    EXPECT_EQ(Chunks()[0].primitives, 10);
}
