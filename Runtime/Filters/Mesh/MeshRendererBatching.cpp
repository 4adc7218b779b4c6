// The mesh renderer's batch drawing: a run of collected instances that share
// one pass is cut greedily, in the order given, into static batches (meshes
// combined into one buffer at load time, one index list per frame), dynamic
// batches (small meshes moved to world space into one chunk) and single
// draws.

#include <bit>

#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawMeshSubset.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace
{
// One channel of a pass times the vertices of one mesh, at most.
constexpr uint32_t kDynamicBatchChannelVertices = 900;
constexpr uint32_t kDynamicBatchMaxIndices = 32000;

MeshRenderer& MeshRendererOf(const BatchInstance& instance)
{
    return *static_cast<MeshRenderer*>(instance.renderer);
}

const SubMesh& SubMeshFor(const Mesh& mesh, int subsetIndex)
{
    return mesh.GetSubMesh(static_cast<UInt32>(ClampSubMeshIndex(subsetIndex, static_cast<int>(mesh.GetSubMeshCount()))));
}

// The renderer's part of an instance: its mesh (or scaled copy) and its
// static batch key.
struct InstanceMesh
{
    Mesh* mesh = nullptr;
    int staticKey = 0;
};

// The instances' meshes, read from all the renderers before the first draw:
// every draw pushes the renderers out of the caches, and a cold renderer
// between two draws costs more than the rest of a draw's own set-up. The
// list is kept from call to call; a call made while another one draws gets
// a list of its own.
class InstanceMeshes
{
public:
    InstanceMeshes(const BatchInstance* instances, int count)
        : m_List(s_SharedInUse ? m_Own : s_Shared), m_Borrowed(!s_SharedInUse)
    {
        s_SharedInUse = true;
        m_List.resize_uninitialized(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            MeshRenderer& renderer = MeshRendererOf(instances[i]);
            m_List[i].mesh = renderer.GetMeshUsedForRendering();
            m_List[i].staticKey = renderer.GetStaticBatchKey();
        }
    }
    ~InstanceMeshes()
    {
        if (m_Borrowed)
            s_SharedInUse = false;
    }
    InstanceMeshes(const InstanceMeshes&) = delete;
    InstanceMeshes& operator=(const InstanceMeshes&) = delete;

    const InstanceMesh* data() const { return m_List.data(); }

private:
    static inline dynamic_array<InstanceMesh> s_Shared{kMemDynamicGeometry};
    static inline bool s_SharedInUse = false;
    dynamic_array<InstanceMesh> m_Own{kMemDynamicGeometry};
    dynamic_array<InstanceMesh>& m_List;
    bool m_Borrowed;
};

// What the first instance of a run decides for the whole run.
struct RunStart
{
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    uint32_t missing = 0;
    int key = 0;
    int kind = 0;
    bool strips = false;
    uint32_t vertices = 0;
    uint32_t indices = 0;
};

// The last mesh looked up while one run of instances is drawn, with its
// buffer for the pass. Nothing the batch drawing does changes a mesh, so the
// next instance of that mesh (every instance of a static batch) takes them
// as they are instead of asking the mesh again.
struct BufferLookup
{
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    uint32_t missing = 0;
};

// The instance's mesh and buffer for the pass; false when it has none.
bool MeshAndBuffer(const InstanceMesh& instance, uint32_t channels, BufferLookup& last, Mesh*& mesh, VBO*& vbo,
                   uint32_t& missing)
{
    mesh = instance.mesh;
    vbo = nullptr;
    missing = 0;
    if (!mesh || mesh->GetSubMeshCount() == 0)
        return false;
    if (mesh != last.mesh)
    {
        last.mesh = mesh;
        last.vbo = mesh->GetSharedVBO(channels, last.missing);
    }
    vbo = last.vbo;
    missing = last.missing;
    return vbo != nullptr;
}

// One instance whose mesh and buffer are known.
void DrawOne(const BatchInstance& instance, Mesh& mesh, VBO& vbo, uint32_t missing, const ChannelAssigns& channels)
{
    GetGfxDevice().SetWorldMatrixAndScaleType(instance.matrix, instance.transformFlags);
    const int index = ClampSubMeshIndex(instance.subsetIndex, static_cast<int>(mesh.GetSubMeshCount()));
    const SubMesh& s = mesh.GetSubMesh(static_cast<UInt32>(index));
    vbo.DrawVBO(channels, s.firstByte, s.indexCount, s.isTriStrip != 0, s.triangleCount, s.firstVertex, s.vertexCount,
                missing, mesh.GetAvailableChannels(), index);
}

void DrawOneByOne(const BatchInstance* instances, const InstanceMesh* meshes, int count,
                  const ChannelAssigns& channels, BufferLookup& last)
{
    for (int i = 0; i < count; ++i)
    {
        Mesh* mesh;
        VBO* vbo;
        uint32_t missing;
        if (MeshAndBuffer(meshes[i], channels.sourceMask, last, mesh, vbo, missing))
            DrawOne(instances[i], *mesh, *vbo, missing, channels);
    }
}

// Extends a static run from its first instance; returns its length.
int ExtendStaticRun(const BatchInstance* instances, const InstanceMesh* meshes, int count,
                    const ChannelAssigns& channels, RunStart& run, BufferLookup& last)
{
    int length = 1;
    for (; length < count; ++length)
    {
        const BatchInstance& next = instances[length];
        Mesh* mesh;
        VBO* vbo;
        uint32_t missing;
        if (!MeshAndBuffer(meshes[length], channels.sourceMask, last, mesh, vbo, missing))
            break;
        const SubMesh& s = SubMeshFor(*mesh, next.subsetIndex);
        if (run.indices + s.indexCount + 3 > GetStaticBatchIndexCapacity())
            break;
        if (meshes[length].staticKey != run.key || (s.isTriStrip != 0) != run.strips ||
            vbo != run.vbo || next.transformFlags != run.kind || missing != run.missing)
            break;
        run.indices += s.indexCount + 3;
    }
    return length;
}

void DrawStaticRun(const BatchInstance* instances, int length, const ChannelAssigns& channels, const RunStart& run)
{
    GfxDevice& device = GetGfxDevice();
    IndexBufferData indexData;
    run.mesh->GetIndexBufferData(indexData);
    device.BeginStaticBatching(channels, run.strips);
    int triangles = 0;
    for (int i = 0; i < length; ++i)
    {
        const SubMesh& s = SubMeshFor(*run.mesh, instances[i].subsetIndex);
        device.StaticBatchMesh(s.firstVertex, s.vertexCount, indexData, s.firstByte, s.indexCount);
        triangles += static_cast<int>(s.triangleCount);
    }
    device.EndStaticBatching(*run.vbo, instances[0].matrix, run.kind, triangles, run.missing,
                             run.mesh->GetAvailableChannels());
    run.mesh->ArmDeviceFence(static_cast<UInt32>(device.IssueWriteFence()));
}

// Extends a dynamic run from its first instance; returns its length. The
// totals are the run's own (not the instance that ended it), and a run ends
// before its vertices pass what 16-bit indices can address.
int ExtendDynamicRun(const BatchInstance* instances, const InstanceMesh* meshes, int count,
                     const ChannelAssigns& channels, RunStart& run, uint32_t channelCount, BufferLookup& last)
{
    const uint32_t meshChannels = run.mesh->GetAvailableChannels();
    int length = 1;
    for (; length < count; ++length)
    {
        const BatchInstance& next = instances[length];
        Mesh* mesh;
        VBO* vbo;
        uint32_t missing;
        if (!MeshAndBuffer(meshes[length], channels.sourceMask, last, mesh, vbo, missing) ||
            mesh->GetAvailableChannels() != meshChannels)
            break;
        const SubMesh& s = SubMeshFor(*mesh, next.subsetIndex);
        const uint32_t vertices = run.vertices + s.vertexCount;
        const uint32_t indices = run.indices + s.indexCount + 3;
        if (meshes[length].staticKey != 0 ||
            channelCount * s.vertexCount > kDynamicBatchChannelVertices || indices > kDynamicBatchMaxIndices ||
            vertices > kDynamicBatchVertexLimit || (s.isTriStrip != 0) != run.strips ||
            next.transformFlags != run.kind || missing != run.missing)
            break;
        run.vertices = vertices;
        run.indices = indices;
    }
    return length;
}

// False when the device could not lend a chunk: the run is then drawn one
// by one, since nothing of it was written.
bool DrawDynamicRun(const BatchInstance* instances, const InstanceMesh* meshes, int length,
                    const ChannelAssigns& channels, const RunStart& run)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t meshChannels = run.mesh->GetAvailableChannels();
    const UInt32 marker = static_cast<UInt32>(device.PeekNextWriteFence());
    if (!device.BeginDynamicBatching(channels, meshChannels, run.vertices, run.indices, run.strips))
        return false;
    int triangles = 0;
    int kind = run.kind;
    for (int i = 0; i < length; ++i)
    {
        Mesh* mesh = meshes[i].mesh;
        if (!mesh || mesh->GetSubMeshCount() == 0)
            continue;
        const SubMesh& s = SubMeshFor(*mesh, instances[i].subsetIndex);
        VertexBufferData vertices;
        mesh->GetVertexBufferData(vertices, meshChannels);
        IndexBufferData indices;
        mesh->GetIndexBufferData(indices);
        mesh->ArmDeviceFence(marker);
        device.DynamicBatchMesh(instances[i].matrix, vertices, s.firstVertex, s.vertexCount, indices, s.firstByte,
                                s.indexCount);
        triangles += static_cast<int>(s.triangleCount);
        kind = instances[i].transformFlags;
    }
    // World-space normals keep the meshes' scale: the device renormalises.
    if (kind & kUniformScaleTransform)
        kind = (kind & ~kUniformScaleTransform) | kNonUniformScaleTransform;
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(kind, triangles);
    device.IssueWriteFence();
    return true;
}
} // namespace

void MeshRenderer::RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels)
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    const bool dynamicAllowed = !settings || settings->GetEnableDynamicBatching();
    const uint32_t channelCount = static_cast<uint32_t>(std::popcount(channels.sourceMask));
    const InstanceMeshes gathered(instances, count);
    BufferLookup last;
    int start = 0;
    while (start < count)
    {
        const BatchInstance* first = instances + start;
        const InstanceMesh* meshes = gathered.data() + start;
        const int left = count - start;
        RunStart run;
        run.key = meshes[0].staticKey;
        run.kind = first->transformFlags;
        int length = 1;
        bool drawn = false;
        if (MeshAndBuffer(meshes[0], channels.sourceMask, last, run.mesh, run.vbo, run.missing))
        {
            const SubMesh& s = SubMeshFor(*run.mesh, first->subsetIndex);
            run.strips = s.isTriStrip != 0;
            run.indices = s.indexCount + 1;
            run.vertices = s.vertexCount;
            if (run.key != 0)
            {
                length = ExtendStaticRun(first, meshes, left, channels, run, last);
                IndexBufferData indexData;
                run.mesh->GetIndexBufferData(indexData);
                if (length >= 2 && indexData.indices)
                {
                    DrawStaticRun(first, length, channels, run);
                    drawn = true;
                }
            }
            else if (run.missing == 0 && dynamicAllowed && channelCount * run.vertices <= kDynamicBatchChannelVertices &&
                     run.indices <= kDynamicBatchMaxIndices)
            {
                length = ExtendDynamicRun(first, meshes, left, channels, run, channelCount, last);
                drawn = length >= 2 && DrawDynamicRun(first, meshes, length, channels, run);
            }
        }
        // A run of one already knows its mesh and buffer (or that it has none).
        if (!drawn && length == 1)
        {
            if (run.vbo)
                DrawOne(*first, *run.mesh, *run.vbo, run.missing, channels);
        }
        else if (!drawn)
            DrawOneByOne(first, meshes, length, channels, last);
        start += length;
    }
}
