/*
 * Supplies the base behaviour that back ends inherit and owns the process's single device. The
 * property-based setters evaluate shader references against a property sheet, then hand plain
 * numbers to the virtual setters a back end implements. Static and dynamic batching both run as
 * begin, add meshes, end, with the state between calls kept in members, so batches of one kind
 * cannot nest. The static path gathers indices into existing vertices, while the dynamic path
 * writes transformed vertices and indices into a chunk lent by the dynamic buffer.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <atomic>
#include <memory>

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "math/ColorSpace.h"

namespace
{
// Texture IDs are shared by every device and survive context rebuilds.
std::atomic<uint32_t> s_TextureIDCounter{0};

std::unique_ptr<GfxDevice> s_Device;
} // namespace

GfxDevice::GfxDevice()
{
    // The pointer array has no initialiser in the class, so all three entries must be set here.
    // They point at this object's own defaults, whose location of -1 makes each matrix read as
    // unused until a back end installs a program's bindings.
    for (const BuiltinMatrixBinding*& bindings : m_BuiltinMatrixBindings)
        bindings = m_DefaultBuiltinMatrixBindings;
}

// The vertex buffer list lets go of the buffers still in it.
GfxDevice::~GfxDevice() = default;

void GfxDevice::SetBlendStateWithAlphaRef(const DeviceBlendState* state, const ShaderLang::FloatRef& alphaRef,
                                          const ShaderLang::PropertySheet* properties)
{
    SetBlendState(state, EvaluateFloatRef(alphaRef, properties));
}

void GfxDevice::SetWorldMatrixAndScaleType(const Matrix4x4f& matrix, int scaleFlags)
{
    SetWorldMatrix(matrix);
    // The two scale bits are cast straight to the mode, so the enum values must stay equal to
    // those flags. For example, scaleFlags 12 gives mode 12 & 6 = 4, and 12 & 8 is set, so the
    // backface argument is true.
    SetNormalizationBackface(static_cast<NormalizationMode>(scaleFlags & (kUniformScaleTransform |
                                                                           kNonUniformScaleTransform)),
                             (scaleFlags & kOddNegativeScaleTransform) != 0);
}

void GfxDevice::SetInverseScale(float scale)
{
    m_BuiltinParamValues.SetVectorParam(kShaderVecScale, Vector4f(0.0f, 0.0f, 0.0f, scale));
}

void GfxDevice::SetMaterialFromProperties(const ShaderLang::VectorRef& ambient, const ShaderLang::VectorRef& diffuse,
                                          const ShaderLang::VectorRef& specular,
                                          const ShaderLang::VectorRef& emission,
                                          const ShaderLang::FloatRef& shininess,
                                          const ShaderLang::PropertySheet* properties)
{
    // The results are kept in locals because SetMaterial receives pointers to their floats, which
    // must stay valid during the call.
    const Vector4f a = EvaluateVectorRef(ambient, properties);
    const Vector4f d = EvaluateVectorRef(diffuse, properties);
    const Vector4f s = EvaluateVectorRef(specular, properties);
    const Vector4f e = EvaluateVectorRef(emission, properties);
    SetMaterial(a.GetPtr(), d.GetPtr(), s.GetPtr(), e.GetPtr(), EvaluateFloatRef(shininess, properties));
}

void GfxDevice::SetColorFromProperties(const ShaderLang::VectorRef& color,
                                       const ShaderLang::PropertySheet* properties)
{
    const Vector4f c = EvaluateVectorRef(color, properties);
    SetColor(c.GetPtr());
}

GpuProgram* GfxDevice::CreateGpuProgram(SubProgram* subProgram, const std::string& source, ShaderErrors& errors)
{
    return nullptr;
}

void GfxDevice::EnableFogFromProperties(FogMode mode, const ShaderLang::FloatRef& start,
                                        const ShaderLang::FloatRef& end, const ShaderLang::FloatRef& density,
                                        const ShaderLang::VectorRef& color,
                                        const ShaderLang::PropertySheet* properties)
{
    GfxFogParams fog;
    fog.mode = mode;
    fog.start = EvaluateFloatRef(start, properties);
    fog.end = EvaluateFloatRef(end, properties);
    fog.density = EvaluateFloatRef(density, properties);
    const Vector4f c = EvaluateVectorRef(color, properties);
    fog.color = ColorRGBAf(c.x, c.y, c.z, c.w);
    EnableFog(fog);
}

bool GfxDevice::SetRenderTarget(int colorCount, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int level,
                                uint32_t flags)
{
    return SetRenderTargets(colorCount, colors, depth, level, flags);
}

bool GfxDevice::IsTextureSizeSupported(int width, int height, RenderTextureFormat format,
                                       DepthBufferFormat depthFormat) const
{
    // The limit itself is allowed: with 2048, a side of 2048 passes and 2049 fails.
    const int limit = GetGraphicsCaps().maxRenderTextureSize;
    return width <= limit && height <= limit;
}

TextureID AllocateTextureID()
{
    // fetch_add returns the value before the addition, so adding 1 yields the number this call
    // claimed: a counter at 0 gives ID 1. Reading the counter separately would let two threads get
    // the same ID.
    return TextureID(s_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1);
}

TextureID GfxDevice::CreateTextureID()
{
    return AllocateTextureID();
}

void GfxDevice::ResetFrameStats()
{
    m_Stats.ResetFrame();
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.inFrame = true;
    m_Stats.frameStart = GetTimeSinceStartup();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.inFrame = false;
    // The time is added, not assigned, so several brackets before the next ResetFrameStats sum up:
    // 4 ms and 6 ms give 10 ms.
    m_Stats.frameTime += static_cast<float>(GetTimeSinceStartup() - m_Stats.frameStart);
}

void GfxDevice::SaveStats()
{
    // There is one saved slot, so a second save before a restore overwrites the first.
    m_SavedStats.CopyCountersFrom(m_Stats);
}

void GfxDevice::RestoreStats()
{
    // Whatever was counted between SaveStats and this call drops out of the current statistics.
    m_Stats.CopyCountersFrom(m_SavedStats);
}

GfxDevice& GetGfxDevice()
{
    return *s_Device;
}

bool IsGfxDevice()
{
    return s_Device != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    // reset stores the new pointer before deleting the old device, so the old destructor already
    // sees the new one through GetGfxDevice. The argument must not be the device already held,
    // which would be deleted while still stored.
    s_Device.reset(device);
}

void DestroyGfxDevice()
{
    // The pointer is null while the destructor runs, so code reached from there must not call
    // GetGfxDevice.
    s_Device.reset();
}

bool GraphicsStartup(CreateGraphicsWindowAndDeviceFunction createWindowAndDevice, int playerColorSpace)
{
    GfxDevice* device = createWindowAndDevice ? createWindowAndDevice() : nullptr;
    if (device)
        SetGfxDevice(device);
    // This has to follow the creation call, since the choice depends on what the device reports.
    // It also runs when creation failed.
    SetCurrentColorSpace(GetGraphicsCaps().hasSRGBReadWrite ? playerColorSpace : 0);
    if (!device)
    {
        PrintConsole("   gfx device intialization failed\n");
        return false;
    }
    return true;
}

// [SECTION] Static batching ------------------------------------------------------------------

void GfxDevice::BeginStaticBatching(const ChannelBinding& channels, bool strips)
{
    m_StaticBatchChannels = channels;
    m_StaticBatch.Begin(strips, GetGfxHostTime());
}

void GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                uint32_t firstIndexByte, uint32_t indexCount)
{
    // The range must lie inside the mesh's 16-bit index data.
    const uint64_t firstIndex = firstIndexByte / 2;
    // The offset is in bytes and each index takes two, so byte 12 is index 6 and an odd offset is
    // refused. The sum is taken in 64 bits, where two 32-bit values cannot wrap past the check.
    const bool inRange = indices.bytesPerIndex == 2 && firstIndexByte % 2 == 0 && indices.indices &&
                         firstIndex + indexCount <= indices.count;
    const uint16_t* source = inRange ? static_cast<const uint16_t*>(indices.indices) + firstIndex : nullptr;
    // A failed range check short-circuits, so AddMesh is not called with the null source. The
    // batch stays open for the next mesh.
    if (!inRange || !m_StaticBatch.AddMesh(firstVertex, vertexCount, source, indexCount))
        ErrorString("A mesh does not fit its static batch and is not drawn");
}

void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int scaleFlags, int triangleCount,
                                  uint32_t missingChannels, uint32_t meshChannelMask)
{
    SetWorldMatrixAndScaleType(matrix, scaleFlags);
    const StaticBatchState& batch = m_StaticBatch;
    // An empty batch skips the draw, but the world matrix is still set and the batch is still
    // recorded.
    if (batch.indexCount > 0)
        vbo.DrawCustomIndexed(m_StaticBatchChannels, batch.indices.data(), batch.indexCount, batch.strips,
                              static_cast<uint32_t>(triangleCount), batch.lowestVertex, batch.highestVertex,
                              batch.vertexCount, missingChannels);
    m_Stats.RecordBatch(batch.GetTriangleCount(), static_cast<int32_t>(batch.vertexCount),
                        static_cast<int32_t>(batch.objectCount), GetGfxHostTime() - batch.startTime);
    m_StaticBatch.inBatch = false;
}

// [SECTION] Dynamic batching -----------------------------------------------------------------

bool GfxDevice::BeginDynamicBatching(const ChannelBinding& channels, uint32_t channelMask, uint32_t maxVertices,
                                     uint32_t maxIndices, bool strips)
{
    DynamicBatchState& batch = m_DynamicBatch;
    // Starting from a fresh state clears the counts and write pointers of the previous batch, even
    // if no chunk is obtained below.
    batch = DynamicBatchState();
    batch.startTime = GetGfxHostTime();
    m_DynamicBatchChannels = channels;
    batch.channelMask = channelMask & kShaderChannelMaskAll;
    batch.maxVertices = maxVertices;
    batch.maxIndices = maxIndices;
    batch.strips = strips;
    batch.stride = ComputeChannelMaskStride(batch.channelMask);
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    // The order matters: a zero capacity never asks for a chunk, and the pointers are tested only
    // after GetChunk has had the chance to fill them.
    batch.chunkAcquired = maxVertices > 0 && maxIndices > 0 &&
                          GetDynamicVBO().GetChunk(batch.channelMask, maxVertices, maxIndices, strips ? 3 : 0,
                                                   &vertexMemory, &indexMemory) &&
                          vertexMemory && indexMemory;
    if (!batch.chunkAcquired)
    {
        // A chunk that was lent but cannot be written is handed back empty.
        if (GetDynamicVBO().IsChunkLent())
            GetDynamicVBO().ReleaseChunk(0, 0);
        return false;
    }
    batch.vertexWrite = static_cast<uint8_t*>(vertexMemory);
    batch.indexWrite = static_cast<uint16_t*>(indexMemory);
    return true;
}

namespace
{
// The mesh's indices, when they lie inside its 16-bit index data and every
// one names a vertex of [firstVertex, firstVertex + vertexCount): anything
// else would make the chunk draw vertices it does not hold.
const uint16_t* IndicesInsideRange(const IndexBufferData& indices, uint32_t firstIndexByte, uint32_t indexCount,
                                   uint32_t firstVertex, uint32_t vertexCount)
{
    const uint64_t firstIndex = firstIndexByte / 2;
    if (indices.bytesPerIndex != 2 || firstIndexByte % 2 != 0 || !indices.indices ||
        firstIndex + indexCount > indices.count)
        return nullptr;
    const uint16_t* source = static_cast<const uint16_t*>(indices.indices) + firstIndex;
    for (uint32_t i = 0; i < indexCount; ++i)
    {
        // Unsigned subtraction checks both bounds at once. With firstVertex 100 and vertexCount
        // 50, index 149 gives 49 and passes, 150 gives 50 and fails, and 99 wraps to 4294967295
        // and fails.
        if (static_cast<uint32_t>(source[i]) - firstVertex >= vertexCount)
            return nullptr;
    }
    return source;
}
} // namespace

void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                 uint32_t indexCount)
{
    DynamicBatchState& batch = m_DynamicBatch;
    if (!batch.chunkAcquired || indexCount == 0)
        return;
    // The chunk's layout is the batch's channel mask: the mesh must bring
    // exactly those channels.
    VertexBufferData source = vertices;
    bool layoutMatches = true;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // Unwanted channels are cleared in the local copy, leaving the caller's data alone. A
        // missing wanted channel rejects the mesh, because the stride was computed for the full
        // mask.
        const bool wanted = (batch.channelMask & (1u << channel)) != 0;
        if (!wanted)
            source.channelData[channel] = nullptr;
        else if (!source.channelData[channel])
            layoutMatches = false;
    }
    const uint64_t verticesAfter = uint64_t{batch.vertexCount} + vertexCount;
    // Strips reserve three more indices than the mesh has. With 90 written and 30 new, a strip
    // batch needs room for 123.
    const uint64_t indicesAfter = uint64_t{batch.indexCount} + indexCount + (batch.strips ? 3 : 0);
    const uint16_t* sourceIndices = IndicesInsideRange(indices, firstIndexByte, indexCount, firstVertex, vertexCount);
    // Every test comes before the first write, so a rejected mesh leaves the pointers and counts
    // as they were. A vertexCount of 0 in the vertex data skips the test against the mesh's own
    // size.
    if (!layoutMatches || !sourceIndices || verticesAfter > batch.maxVertices ||
        verticesAfter > kDynamicBatchVertexLimit || indicesAfter > batch.maxIndices ||
        (vertices.vertexCount != 0 && uint64_t{firstVertex} + vertexCount > vertices.vertexCount))
    {
        ErrorString("A mesh does not fit its dynamic batch and is not drawn");
        return;
    }
    // Both calls need the counts from before this mesh. If the batch holds 24 vertices and the
    // mesh starts at vertex 100, its index 105 must become 105 - 100 + 24 = 29.
    const uint32_t written = AppendRebasedIndices(batch.indexWrite, batch.indexCount, sourceIndices, indexCount,
                                                  firstVertex, batch.vertexCount, batch.strips);
    TransformVerticesForBatch(batch.vertexWrite, matrix, source, firstVertex, vertexCount);
    // Advances by the number actually written, which for strips may differ from indexCount.
    batch.indexWrite += written;
    batch.vertexWrite += size_t{vertexCount} * batch.stride;
    batch.indexCount += written;
    batch.vertexCount += vertexCount;
    ++batch.objectCount;
}

void GfxDevice::EndDynamicBatching(int scaleFlags, int triangleCount)
{
    DynamicBatchState& batch = m_DynamicBatch;
    if (!batch.chunkAcquired)
        return;
    DynamicVBO& vbo = GetDynamicVBO();
    // The chunk goes back before it is drawn, with the counts really used instead of the maximum
    // reserved.
    vbo.ReleaseChunk(batch.vertexCount, batch.indexCount);
    // The vertices were already transformed by their own matrices, so a world matrix other than
    // identity would move them twice.
    SetWorldMatrixAndScaleType(Matrix4x4f::identity, scaleFlags);
    vbo.DrawChunk(m_DynamicBatchChannels, triangleCount);
    m_Stats.RecordBatch(batch.GetTriangleCount(), static_cast<int32_t>(batch.vertexCount),
                        static_cast<int32_t>(batch.objectCount), GetGfxHostTime() - batch.startTime);
    // Until the next successful begin, further meshes and a repeated end now return early.
    batch.chunkAcquired = false;
}
