// The particle system renderer's draw: the systems it draws (its own and the
// sub-emitters without a renderer of their own), the chunks of the dynamic
// vertex buffer they go through, vertex generation in jobs for large chunks,
// and the mesh mode's batches.

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticleVertexGeneration.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// 4 vertices per particle stay within 21332 vertices of the dynamic buffer.
constexpr size_t kMaxQuadsPerChunk = 5333;
constexpr size_t kParticlesPerJob = 1024;
// Splitting starts at one and a half jobs' worth: 1536 particles make jobs of 1024 and 512, while
// 1535 are generated in the calling thread.
constexpr size_t kFirstChunkInJobs = 1536;
constexpr int kQuadTopology = 2;
constexpr int kTriangleTopology = 0;

// One slice of a chunk. The pointers are borrowed from GenerateQuadsForChunk, which waits for its
// jobs before returning, so they stay valid while a job runs.
struct QuadJob
{
    const ParticleDrawParams* params;
    const ParticleSystemParticles* particles;
    const ParticleRenderArrays* arrays;
    size_t first, count;
    ParticleVertex* out;
};

void* RunQuadJob(void* data)
{
    const QuadJob& job = *static_cast<const QuadJob*>(data);
    GenerateQuads(*job.params, *job.particles, *job.arrays, job.first, job.count, job.out);
    return nullptr;
}

// Owns the per-particle arrays of one draw. The arrays member holds raw pointers into the vectors,
// so the storage must outlive each use of it, and growing a vector afterwards could leave it
// dangling.
struct RenderArrayStorage
{
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    std::vector<float> frames;
    ParticleRenderArrays arrays;

    void Fill(ParticleSystem& system, const ParticleSystemParticles& ps)
    {
        const size_t count = ps.GetParticleCount();
        colors.resize(count);
        sizes.resize(count);
        frames.resize(system.uvModule.enabled ? count : 0);
        // data() of an empty vector need not be null, so the missing frames are passed as an
        // explicit null.
        arrays = {colors.data(), sizes.data(), system.uvModule.enabled ? frames.data() : nullptr};
        system.FillRenderArrays(ps, arrays);
    }
};

bool HasOwnRenderer(ParticleSystem& system)
{
    return system.QueryComponent<ParticleSystemRenderer>() != nullptr;
}

// The system and, depth first, its sub-emitters without a renderer of their
// own; each system once, so a sub-emitter naming an ancestor cannot loop.
void CollectDrawnSystems(ParticleSystem& system, std::vector<ParticleSystem*>& out)
{
    out.push_back(&system);
    if (!system.subModule.enabled)
        return;
    ParticleSystem* subEmitters[kSubEmitterKindCount];
    system.subModule.GetSubEmitters(subEmitters, true);
    for (ParticleSystem* sub : subEmitters)
    {
        // A sub-emitter that has its own renderer is passed over together with what hangs below
        // it, since the recursion does not enter it.
        if (sub && !HasOwnRenderer(*sub) && std::find(out.begin(), out.end(), sub) == out.end())
            CollectDrawnSystems(*sub, out);
    }
}

// The third row of the combined matrix gives view-space z without its translation. That constant
// is the same for each particle, so leaving it out does not change the sort order.
Vector3f DepthAxis(const ParticleDrawParams& params)
{
    Matrix4x4f m;
    MultiplyMatrices3x4(params.viewMatrix, params.particleToWorld, m);
    return Vector3f(m.Get(2, 0), m.Get(2, 1), m.Get(2, 2));
}

void AppendParticles(ParticleSystemParticles& to, const ParticleSystemParticles& from)
{
    const size_t base = to.GetParticleCount();
    const size_t count = from.GetParticleCount();
    if (from.usesRotationAxis)
        to.SetUsesRotationAxis();
    if (from.usesSubEmitAccumulator)
        to.SetUsesSubEmitAccumulator();
    to.SetParticleCount(base + count);
    auto copy = [&](auto& a, const auto& b) { std::copy(b.begin(), b.begin() + count, a.begin() + base); };
    copy(to.position, from.position);
    copy(to.velocity, from.velocity);
    copy(to.animatedVelocity, from.animatedVelocity);
    copy(to.rotation, from.rotation);
    copy(to.angularVelocity, from.angularVelocity);
    copy(to.size, from.size);
    copy(to.color, from.color);
    copy(to.randomValue, from.randomValue);
    copy(to.lifetime, from.lifetime);
    copy(to.startLifetime, from.startLifetime);
    if (from.usesRotationAxis)
        copy(to.rotationAxis, from.rotationAxis);
    if (from.usesSubEmitAccumulator)
        copy(to.subEmitAccumulator, from.subEmitAccumulator);
}
} // namespace

int GenerateQuadsForChunk(const ParticleDrawParams& params, const ParticleSystemParticles& ps,
                          const ParticleRenderArrays& arrays, size_t first, size_t count, ParticleVertex* out,
                          JobScheduler* scheduler)
{
    const int group = scheduler && count >= kFirstChunkInJobs ? scheduler->OpenJobGroup(0) : -1;
    if (group < 0)
    {
        GenerateQuads(params, ps, arrays, first, count, out);
        return 0;
    }
    // At most kMaxQuadsPerChunk particles may be passed: 5333 need 6 jobs (five of 1024 and one of
    // 213), and the array has room for 7. It lives on the stack, so the group must be waited for
    // before this function returns.
    QuadJob jobs[(kMaxQuadsPerChunk + kParticlesPerJob - 1) / kParticlesPerJob + 1];
    int jobCount = 0;
    for (size_t done = 0; done < count && jobCount < static_cast<int>(std::size(jobs)); done += kParticlesPerJob)
    {
        QuadJob& job = jobs[jobCount++];
        // Four vertices per particle keep the slices' output apart: the third job, at done = 2048,
        // writes from vertex 8192.
        job = {&params, &ps, &arrays, first + done, std::min(kParticlesPerJob, count - done), out + 4 * done};
        // A job the scheduler will not take is done here.
        if (!scheduler->QueueJob(group, &RunQuadJob, &job, nullptr))
            RunQuadJob(&job);
    }
    scheduler->WaitForGroup(group);
    return jobCount;
}

void ParticleSystemRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    ParticleSystem* system = QueryComponent<ParticleSystem>();
    if (!system)
        return;
    std::vector<ParticleSystem*> systems;
    CollectDrawnSystems(*system, systems);
    size_t total = 0;
    for (ParticleSystem* s : systems)
        total += s->GetParticleCount();
    if (total == 0)
        return;
    if (m_RenderMode == kParticleRenderMesh)
    {
        // PrepareForUpdate asks for the rotation axis only on systems with a renderer of their
        // own, so the sub-emitters drawn here need it switched on before their particles are read.
        for (ParticleSystem* s : systems)
            s->SetUsesRotationAxis();
    }

    GfxDevice& device = GetGfxDevice();
    ParticleDrawParams params;
    params.viewMatrix = device.GetViewMatrix();
    params.particleToWorld = system->IsWorldSpace() ? Matrix4x4f::identity : system->GetEmitterMatrix();
    params.renderMode = m_RenderMode;
    system->GetUVTiles(params.tilesX, params.tilesY);
    params.tilesX = std::max(params.tilesX, 1);
    params.tilesY = std::max(params.tilesY, 1);
    params.maxParticleSize = m_MaxParticleSize;
    params.cameraVelocityScale = m_CameraVelocityScale;
    params.velocityScale = m_VelocityScale;
    params.lengthScale = m_LengthScale;
    RenderManager* renderManager = GetRenderManagerPtr();
    if (Camera* camera = renderManager ? renderManager->GetCurrentCamera() : nullptr)
    {
        params.cameraVelocity = camera->GetVelocity();
        params.farPlaneWidth = camera->GetFarPlaneWorldWidth();
        params.farPlaneDistance = camera->GetFar();
        params.orthographic = camera->GetOrthographic();
    }

    // Depth depends on the view, so it is sorted at draw time. The two lifetime orders need no
    // view and are done in the update job.
    if (m_SortMode == kParticleSortByDepth)
    {
        // If the sub-emitters hold no particles, total equals the top system's count and the merge
        // copy is skipped.
        if (systems.size() > 1 && total > system->GetParticleCount())
        {
            // Every drawn particle in one block, sorted as one set of the top system.
            ParticleSystemParticles merged;
            for (ParticleSystem* s : systems)
                AppendParticles(merged, s->GetParticles());
            SortParticles(merged, kParticleSortByDepth, DepthAxis(params));
            DrawParticleSet(*system, merged, params, channels);
            return;
        }
        SortParticles(system->GetParticles(), kParticleSortByDepth, DepthAxis(params));
    }
    for (ParticleSystem* s : systems)
        DrawParticleSet(*s, s->GetParticles(), params, channels);
}

void ParticleSystemRenderer::DrawParticleSet(ParticleSystem& system, const ParticleSystemParticles& ps,
                                             const ParticleDrawParams& params, const ChannelAssigns& channels)
{
    const size_t count = ps.GetParticleCount();
    if (count == 0)
        return;
    RenderArrayStorage storage;
    storage.Fill(system, ps);
    if (m_RenderMode == kParticleRenderMesh)
    {
        DrawMeshCopies(ps, storage.arrays, params, channels);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    // 12000 particles go out as chunks of 5333, 5333 and 1334. When the buffer gives no chunk, the
    // rest of the set is not drawn this time.
    for (size_t first = 0; first < count; first += kMaxQuadsPerChunk)
    {
        const size_t n = std::min(kMaxQuadsPerChunk, count - first);
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.GetChunk(kParticleVertexChannels, static_cast<uint32_t>(4 * n), 0, kQuadTopology, &vertices,
                          &indices))
            return;
        GenerateQuadsForChunk(params, ps, storage.arrays, first, n, static_cast<ParticleVertex*>(vertices),
                              GetJobScheduler());
        // The generation has waited for its jobs by now, so nothing still writes to the chunk when
        // it is handed back.
        vbo.ReleaseChunk(static_cast<uint32_t>(4 * n), 0);
        // The generator has already been given the view matrix, so the device's view is set to
        // identity for the quads and put back after each draw for whatever follows.
        device.SetViewMatrix(Matrix4x4f::identity);
        vbo.DrawChunk(channels, static_cast<int>(2 * n));
        device.SetViewMatrix(params.viewMatrix);
    }
}

bool ParticleSystemRenderer::PrepareMeshSource(ParticleMeshSource& source, std::vector<UInt16>& indices)
{
    Mesh* mesh = m_Mesh.Get();
    // Picks up a changed mesh reference. A mesh rejected by ResolveMesh leaves the cache null, so
    // it is tried again at each draw and gets through once it has a single sub-mesh.
    if (mesh != m_CachedMesh)
        ResolveMesh();
    if (!m_CachedMesh || m_CachedMesh->GetSubMeshCount() != 1)
        return false;
    const SubMesh& subMesh = m_CachedMesh->GetSubMesh(0);
    const uint32_t n = subMesh.vertexCount;
    const size_t m = m_MeshIndices.size();
    // Both reasons share one flag, so a renderer logs at most one of them.
    const auto warn = [this](const char* why) {
        if (!m_WarnedAboutMesh)
            WarningStringObject(std::string("Particle mesh \"") + m_CachedMesh->GetName() + "\" " + why +
                                    ": no particles drawn",
                                GetInstanceID());
        m_WarnedAboutMesh = true;
    };
    // Also keeps the divisions by n and m below from dividing by zero.
    if (n == 0 || m == 0)
    {
        warn("has no vertices or no triangles");
        return false;
    }
    // Each quotient must be at least 2, since DrawMeshCopies subtracts 1 from it to get its batch
    // size. The limits that still pass are 32768 vertices and 16000 indices.
    if (65536 / n <= 1 || 32000 / m <= 1)
    {
        warn("is too large to draw per particle");
        return false;
    }
    // The 64-bit sum cannot wrap around, so a huge firstVertex does not slip past the test.
    if (subMesh.firstVertex + static_cast<uint64_t>(n) > m_CachedMesh->GetVertexCount() ||
        !m_CachedMesh->IsAvailable(kShaderChannelVertex) || !m_CachedMesh->IsAvailable(kShaderChannelTexCoord0))
        return false;
    // The copy is the sub-mesh's own range, so its indices start at 0.
    indices.resize(m);
    for (size_t i = 0; i < m; ++i)
    {
        // With firstVertex 100 and n = 24, index 123 becomes 23, while 99 and 124 reject the mesh.
        // The source is still untouched at this point.
        if (m_MeshIndices[i] < subMesh.firstVertex || m_MeshIndices[i] - subMesh.firstVertex >= n)
            return false;
        indices[i] = static_cast<UInt16>(m_MeshIndices[i] - subMesh.firstVertex);
    }
    const uint32_t f = subMesh.firstVertex;
    source.positions = m_CachedMesh->GetVertexBegin();
    // Moves the start to the sub-mesh's first vertex and keeps the stride, so that vertex 0 of the
    // source matches the rebased indices.
    source.positions = StrideIterator<Vector3f>(&source.positions[f], source.positions.GetStride());
    source.uvs = m_CachedMesh->GetUvBegin(0);
    source.uvs = StrideIterator<Vector2f>(&source.uvs[f], source.uvs.GetStride());
    source.hasNormals = m_CachedMesh->IsAvailable(kShaderChannelNormal);
    // Without the channel the iterator is not set here, so hasNormals has to be tested before
    // normals are read; tangents and colours follow the same rule.
    if (source.hasNormals)
    {
        source.normals = m_CachedMesh->GetNormalBegin();
        source.normals = StrideIterator<Vector3f>(&source.normals[f], source.normals.GetStride());
    }
    source.hasTangents = m_CachedMesh->IsAvailable(kShaderChannelTangent);
    if (source.hasTangents)
    {
        source.tangents = m_CachedMesh->GetTangentBegin();
        source.tangents = StrideIterator<Vector4f>(&source.tangents[f], source.tangents.GetStride());
    }
    source.hasColors = m_CachedMesh->IsAvailable(kShaderChannelColor);
    if (source.hasColors)
    {
        source.colors = m_CachedMesh->GetColorBegin();
        source.colors = StrideIterator<ColorRGBA32>(&source.colors[f], source.colors.GetStride());
    }
    source.vertexCount = n;
    return true;
}

void ParticleSystemRenderer::DrawMeshCopies(const ParticleSystemParticles& ps, const ParticleRenderArrays& arrays,
                                            const ParticleDrawParams& params, const ChannelAssigns& channels)
{
    ParticleMeshSource mesh;
    std::vector<UInt16> indices;
    if (!PrepareMeshSource(mesh, indices))
        return;
    const size_t n = mesh.vertexCount;
    const size_t m = indices.size();
    // For 24 vertices and 36 indices the limits are 2729 and 887, so a batch holds 887 copies. A
    // batch has at most 65536 - n vertices, which keeps each index within 16 bits.
    const size_t perBatch = std::min(65536 / n - 1, 32000 / m - 1);
    const int triangles = static_cast<int>(m / 3);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const size_t count = ps.GetParticleCount();
    for (size_t first = 0; first < count; first += perBatch)
    {
        const size_t batch = std::min(perBatch, count - first);
        void* vertices = nullptr;
        void* indexMemory = nullptr;
        if (!vbo.GetChunk(kParticleVertexChannels, static_cast<uint32_t>(n * batch),
                          static_cast<uint32_t>(m * batch), kTriangleTopology, &vertices, &indexMemory))
            return;
        GenerateMeshCopies(params, ps, arrays, first, batch, mesh, static_cast<ParticleVertex*>(vertices));
        UInt16* out = static_cast<UInt16*>(indexMemory);
        // Copy p occupies the vertices from n * p on, in particle order: with n = 24, index 5 of
        // the fourth copy (p = 3) becomes 77.
        for (size_t p = 0; p < batch; ++p)
            for (size_t i = 0; i < m; ++i)
                *out++ = static_cast<UInt16>(indices[i] + n * p);
        vbo.ReleaseChunk(static_cast<uint32_t>(n * batch), static_cast<uint32_t>(m * batch));
        device.SetViewMatrix(params.viewMatrix);
        vbo.DrawChunk(channels, triangles * static_cast<int>(batch));
    }
}
