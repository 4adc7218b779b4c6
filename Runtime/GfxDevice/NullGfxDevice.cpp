/*
 * Implements the device calls that have to hand something back without a GL context. Setters store
 * matrices and rectangles in members that the getters read or multiply later, and the state
 * creators go through one cache per descriptor kind. Vertex buffers keep what they are given but
 * refuse to be mapped, so SkinMesh with such a target frees the bone matrices and returns false.
 * The dynamic buffer is made on first use and then shared by its callers.
 */
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <cstring>

#include "Runtime/GfxDevice/TextureCombinersGLES.h"
#include "math/MatrixKernels.h"

namespace
{
class NullVBO : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData& data) override
    {
        m_VertexData = data;
        // The stride is derived again with each update, so it follows the channel layout of the
        // latest data.
        m_VertexStride = ComputeVertexStride(data.channelData);
    }
    void UpdateIndexData(const IndexBufferData& data) override { m_IndexData = data; }
    void DrawVBO(const ChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, bool strips,
                 uint32_t triangleCount, uint32_t firstVertex, uint32_t vertexCount, uint32_t missingChannels,
                 uint32_t meshChannelMask, int subMeshIndex) override
    {
    }
    void DrawCustomIndexed(const ChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, bool strips,
                           uint32_t triangleCount, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t vertexCount, uint32_t missingChannels) override
    {
    }
    // Nothing to write into.
    bool MapVertexStream(VertexBufferData& out) override { return false; }
    void UnmapVertexStream() override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }
};

// Real memory, so callers that fill chunks run as they would on a device.
class NullDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, void** outIndices) override
    {
        m_LendsChunk = true;
        m_LastChunkChannels = channelMask;
        m_LastRenderMode = renderMode;
        const uint32_t stride = ComputeChannelMaskStride(channelMask);
        m_LastChunkStride = stride;
        // A limit of 0 still gets room for 8 vertices: a stride of 24 gives 192 bytes. Resizing
        // may move the storage, so pointers from an earlier chunk must not be used after this.
        m_Vertices.resize(static_cast<size_t>(maxVertices == 0 ? 8 : maxVertices) * stride);
        m_Indices.resize(maxIndices);
        *outVertices = m_Vertices.data();
        // Callers without indices may pass null for outIndices. Asking for 0 indices gives a null
        // pointer, even if the vector still holds storage from an earlier chunk.
        if (outIndices)
            *outIndices = maxIndices > 0 ? m_Indices.data() : nullptr;
        return true;
    }
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        // Only the flag and the used counts change; the memory stays for the next GetChunk.
        m_LendsChunk = false;
        m_LastChunkVertices = vertexCount;
        m_LastChunkIndices = indexCount;
    }
    void DrawChunk(const ChannelBinding& binding, int primitiveCount) override {}

private:
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
};
} // namespace

NullGfxDevice::NullGfxDevice()
{
    m_Renderer = kGfxRendererNull;
    // Gives the matrices and the fog mode their first values. Inside a constructor the call
    // resolves to this class's own version, even if a class derives from it.
    InvalidateState();
}

NullGfxDevice::~NullGfxDevice() = default;

void NullGfxDevice::InvalidateState()
{
    // Only the matrices and the fog mode are reset; viewport, scissor and the cached state objects
    // survive.
    m_World = Matrix4x4f::identity;
    m_View = Matrix4x4f::identity;
    m_Projection = Matrix4x4f::identity;
    m_FogParams.mode = kFogUnknown;
}

const DeviceBlendState* NullGfxDevice::CreateBlendState(const GfxBlendDesc& desc)
{
    return m_BlendStates.GetOrCreate(desc);
}

const DeviceDepthState* NullGfxDevice::CreateDepthState(const GfxDepthDesc& desc)
{
    return m_DepthStates.GetOrCreate(desc);
}

const DeviceStencilState* NullGfxDevice::CreateStencilState(const GfxStencilDesc& desc)
{
    return m_StencilStates.GetOrCreate(desc);
}

const DeviceRasterState* NullGfxDevice::CreateRasterState(const GfxRasterDesc& desc)
{
    return m_RasterStates.GetOrCreate(desc);
}

void NullGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    // A new view drops the world matrix, so SetWorldMatrix has to come after SetViewMatrix; in the
    // other order its matrix is lost.
    m_World = Matrix4x4f::identity;
}

void NullGfxDevice::GetWorldViewMatrix(Matrix4x4f& out) const
{
    // Multiplied on each call and not stored, so the result follows the latest setters.
    MultiplyMatrices4x4(&m_View, &m_World, &out);
}

void NullGfxDevice::SetViewport(int x, int y, int width, int height)
{
    const int values[4] = {x, y, width, height};
    std::memcpy(m_Viewport, values, sizeof(values));
}

void NullGfxDevice::GetViewport(int* values) const
{
    // The caller's array must hold four ints, in the order x, y, width, height.
    std::memcpy(values, m_Viewport, sizeof(m_Viewport));
}

void NullGfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    const int values[4] = {x, y, width, height};
    std::memcpy(m_Scissor, values, sizeof(values));
    // Setting a rectangle also turns the scissor on; there is no separate enable call.
    m_ScissorEnabled = true;
}

void NullGfxDevice::GetScissorRect(int* values) const
{
    std::memcpy(values, m_Scissor, sizeof(m_Scissor));
}

TextureCombiners* NullGfxDevice::CreateTextureCombiners(int count, const ShaderLang::TexStage* stages,
                                                        const ShaderLang::PropertySheet* properties,
                                                        bool hasVertexColorOrLighting, bool usesAddSpecular)
{
    // Only the count and the stages go into the record. The caller keeps it until
    // DeleteTextureCombiners.
    return new TextureCombiners{count, stages};
}

void NullGfxDevice::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    delete combiners;
    // Clearing the caller's pointer makes a second call harmless, as deleting null does nothing.
    combiners = nullptr;
}

VBO* NullGfxDevice::CreateVBO()
{
    auto* vbo = new NullVBO();
    RegisterVBO(*vbo);
    return vbo;
}

void NullGfxDevice::DeleteVBO(VBO* vbo)
{
    // The pointer comes by value, so the caller's copy still holds the old address and must not be
    // used again.
    delete vbo;
}

DynamicVBO& NullGfxDevice::GetDynamicVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO = std::make_unique<NullDynamicVBO>();
    return *m_DynamicVBO;
}

GfxDevice* CreateNullGfxDevice()
{
    return new NullGfxDevice();
}
