/*
 * Moves mesh vertices and indices into GL buffers and draws from them, and draws short-lived
 * geometry out of client memory. For a mesh, UpdateVertexData and UpdateIndexData fill the buffers
 * first; DrawVBO and DrawCustomIndexed then both lead into Draw, which sets up or reuses the
 * vertex arrays, tells the device whether a vertex colour arrives and issues the call.
 * MapVertexStream and UnmapVertexStream bracket a rewrite of dynamic vertices, and
 * m_CurrentBuffer, moved by each map, decides which buffer later draws read. DynamicGLES2VBO adds
 * block allocation and the buffer bindings around its base class's chunk drawing.
 */
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Logging/LogAssert.h"

bool DrawFeedsVertexColor(const ChannelBinding& binding, uint32_t bufferChannels, uint32_t missingChannels)
{
    // A colour input fed from some other channel does not count, nor does a Color channel that the
    // buffer holds but the draw lists as missing.
    return (binding.targetMask & (1u << kInputTargetColor)) &&
           binding.channels[kInputTargetColor] == kShaderChannelColor &&
           (bufferChannels & ~missingChannels & kShaderChannelMaskColor);
}

// GLES2VBO ---------------------------------------------------------------------------

GLES2VBO::GLES2VBO(GfxDeviceGLES20& device) : m_Device(device)
{
}

GLES2VBO::~GLES2VBO()
{
    ReleaseBuffers();
    FreeCopy();
}

void GLES2VBO::FreeCopy()
{
    if (m_Copy)
        FreeWithLabel(m_Copy, kMemGeometry);
    // Nulled so that the destructor, running after a map has already freed the copy, does not free
    // it twice.
    m_Copy = nullptr;
}

// Interleaves the caller's channels into m_Copy and uploads that one block to each GL buffer the
// mode uses, so a later rotation starts from a buffer that already holds complete vertices.
void GLES2VBO::UpdateVertexData(const VertexBufferData& data)
{
    const bool dynamic = m_StreamMode == kStreamModeDynamic;
    m_Usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // The 32 bytes before the vertices count as part of the block: 80 bytes of vertex data make
    // 112 here, in m_VertexBytes and in the upload.
    const size_t bytes = ComputeVertexDataSize(data) + kVertexDataOffset;
    FreeCopy();
    m_Copy = static_cast<uint8_t*>(AllocateWithLabelAligned(bytes, 32, kMemGeometry,
                                                            kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                                            __LINE__));
    if (!m_Copy)
    {
        ErrorString("Could not allocate the vertex buffer's memory");
        return;
    }
    // The leading bytes are uploaded along with the vertices, so they get a defined value.
    std::memset(m_Copy, 0, kVertexDataOffset);
    m_VertexData = data;
    m_VertexStride = static_cast<uint32_t>(CopyVertexDataInterleaved(data, m_Copy + kVertexDataOffset));
    uint32_t mask = 0;
    // A channel is present when its pointer is not null; channels 0 and 2 give mask 5.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        mask |= data.channelData[channel] ? (1u << channel) : 0;
    BuildChannelAddresses(m_Arrays, m_VertexData, mask, m_VertexStride, kVertexDataOffset);

    GLDispatch& gl = GetGL();
    const int count = BufferCount();
    // Storage of an unchanged size is rewritten in place with BufferSubData. A new size or a newly
    // made name needs BufferData, because a fresh name has no storage to write into.
    bool full = bytes != m_VertexBytes;
    if (!m_VertexBuffers[0])
    {
        gl.GenBuffers(count, m_VertexBuffers);
        full = true;
    }
    // After a switch from dynamic to static the two extra buffers go. Their names must become 0 as
    // well, since ReleaseBuffers takes a nonzero second name to mean three buffers.
    if (!dynamic && m_VertexBuffers[1])
    {
        gl.DeleteBuffers(kDynamicBufferCount - 1, m_VertexBuffers + 1);
        std::fill(m_VertexBuffers + 1, m_VertexBuffers + kDynamicBufferCount, 0u);
    }
    // The opposite switch, from static to dynamic, keeps the first buffer and makes only the two
    // others.
    if (dynamic && !m_VertexBuffers[1])
    {
        gl.GenBuffers(kDynamicBufferCount - 1, m_VertexBuffers + 1);
        full = true;
    }
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    for (int i = 0; i < count; ++i)
    {
        // GL may have made no name; uploading with buffer 0 bound would be a GL error.
        if (!m_VertexBuffers[i])
            continue;
        gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]);
        if (full)
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), m_Copy, m_Usage);
        else
            gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_Copy);
        // Counted per buffer: a dynamic update of 112 bytes adds three uploads and 336 bytes.
        stats.vertexBufferUploads += 1;
        stats.vertexBufferUploadBytes += static_cast<int32_t>(bytes);
    }
    m_VertexBytes = bytes;
    m_CurrentBuffer = 0;
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Recorded objects hold the offsets, stride and buffer name of the previous layout, so the
    // next draw has to record them again.
    DeleteAllVertexArrayObjects();
}

void GLES2VBO::UpdateIndexData(const IndexBufferData& data)
{
    GLDispatch& gl = GetGL();
    if (!m_IndexBuffer)
        gl.GenBuffers(1, &m_IndexBuffer);
    const size_t bytes = ComputeIndexDataSize(data);
    // The recorded objects hold the element buffer binding: none is bound now.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data.indices, GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    stats.indexBufferUploads += 1;
    stats.indexBufferUploadBytes += static_cast<int32_t>(bytes);
    m_IndexBytes = bytes;
    // Draws address the GL buffer by offset; the caller's memory is not kept.
    m_IndexData = data;
    // With a null base, the byte offset given to DrawVBO serves directly as the index pointer of
    // the GL call.
    m_IndexData.indices = nullptr;
    // A count of 0 makes DrawVBO return early, so an empty index buffer is never drawn from.
    if (bytes == 0)
        m_IndexData.count = 0;
}

void GLES2VBO::DrawVBO(const ChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, bool strips,
                       uint32_t triangleCount, uint32_t firstVertex, uint32_t vertexCount, uint32_t missingChannels,
                       uint32_t meshChannelMask, int subMeshIndex)
{
    // The range test keeps a draw from reading past the end of the element buffer; a draw that
    // fails it is dropped without a message.
    if (!m_IndexBuffer || m_IndexData.count == 0 || indexCount == 0 ||
        !IsIndexRangeInside(firstIndexByte, indexCount, m_IndexData.count))
        return;
    Draw(binding, kObjectsWithIndexBuffer, m_IndexBuffer, reinterpret_cast<const void*>(uintptr_t{firstIndexByte}),
         indexCount, strips, triangleCount, vertexCount, missingChannels);
}

void GLES2VBO::DrawCustomIndexed(const ChannelBinding& binding, const uint16_t* indices, uint32_t indexCount,
                                 bool strips, uint32_t triangleCount, uint32_t vertexRangeBegin,
                                 uint32_t vertexRangeEnd, uint32_t vertexCount, uint32_t missingChannels)
{
    if (!indices || indexCount == 0)
        return;
    // Element buffer 0 makes GL read the indices pointer as a client address instead of an offset.
    Draw(binding, kObjectsCustomIndexed, 0, indices, indexCount, strips, triangleCount, vertexCount,
         missingChannels);
}

// The shared end of both draw paths. It draws nothing while the current buffer has no name or the
// vertices have no channels.
void GLES2VBO::Draw(const ChannelBinding& binding, ObjectMap map, GLuint elementBuffer, const void* indices,
                    uint32_t indexCount, bool strips, uint32_t triangleCount, uint32_t vertexCount,
                    uint32_t missingChannels)
{
    const GLuint vertexBuffer = m_VertexBuffers[m_CurrentBuffer];
    if (!vertexBuffer || !m_Arrays.channelMask)
        return;
    GLDispatch& gl = GetGL();
    const bool record = m_VertexArrayObjectsUsable && VertexArrayObjectScope::CanRecord(m_Device, binding);
    // The element buffer binding is part of a vertex array object's state. That is why draws from
    // the mesh's index buffer and draws from client indices keep separate maps, and why the
    // element buffer is bound after the scope has begun.
    VertexArrayObjectScope objectScope(record ? &m_VertexArrayObjects[map] : nullptr, binding.sourceMask);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
    if (!objectScope.IsRecorded())
    {
        // Each attribute pointer captures the array buffer bound when it is set, so this binding
        // has to come before the setup. A recorded object already carries both.
        gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        SetupVertexArrays(m_Device, binding, m_Arrays, missingChannels);
    }
    // Set before BeforeDrawCall, so the device knows about the vertex colour by the time it
    // prepares the draw.
    m_Device.SetVertexColorPresent(DrawFeedsVertexColor(binding, m_Arrays.channelMask, missingChannels));
    m_Device.BeforeDrawCall(false);
    DrawElementsAndRecord(m_Device, indices, indexCount, strips, triangleCount, vertexCount);
}

// Drops the names without deleting them: they belonged to the lost context, and deleting them now
// could hit objects of the new one that were given the same numbers. The zero first name also
// forces a full upload in the next UpdateVertexData.
void GLES2VBO::Recreate()
{
    std::fill(std::begin(m_VertexBuffers), std::end(m_VertexBuffers), 0u);
    m_IndexBuffer = 0;
    m_CurrentBuffer = 0;
    for (auto& objects : m_VertexArrayObjects)
        objects.clear();
}

// Hands out writable channel pointers into the next buffer of the ring, either in GL's mapping or
// in m_Copy. A second map before UnmapVertexStream is refused.
bool GLES2VBO::MapVertexStream(VertexBufferData& out)
{
    if (m_StreamMode != kStreamModeDynamic || !m_VertexBuffers[0] || m_IsStreamMapped)
        return false;
    const bool mapBuffer = GetGraphicsCaps().hasMapBuffer;
    if (!mapBuffer && !m_Copy)
        return false;
    // The recorded objects name the first buffer; from now on each draw
    // sets up its arrays for the buffer it reads.
    m_CurrentBuffer = (m_CurrentBuffer + 1) % kDynamicBufferCount;
    m_VertexArrayObjectsUsable = false;
    DeleteAllVertexArrayObjects();
    GLDispatch& gl = GetGL();
    gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    uint8_t* base = m_Copy;
    if (mapBuffer)
    {
        base = static_cast<uint8_t*>(gl.MapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
        if (!base)
        {
            gl.BindBuffer(GL_ARRAY_BUFFER, 0);
            return false;
        }
        // The writes now go straight to GL, so the copy would be out of date. It is freed only
        // once the mapping has succeeded.
        FreeCopy();
    }
    out = m_VertexData;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // The stored channel addresses are offsets from the start of the buffer, with the 32
        // leading bytes included, so they are added to base as it is.
        out.channelData[channel] = (m_Arrays.channelMask & (1u << channel))
                                       ? base + reinterpret_cast<uintptr_t>(m_Arrays.channels[channel])
                                       : nullptr;
    }
    m_IsStreamMapped = true;
    return true;
}

void GLES2VBO::UnmapVertexStream()
{
    if (!m_IsStreamMapped)
        return;
    // Cleared before the buffer is looked at, so a context lost during the map still ends it and a
    // later map is possible.
    m_IsStreamMapped = false;
    const GLuint buffer = m_VertexBuffers[m_CurrentBuffer];
    if (!buffer)
        return;
    GLDispatch& gl = GetGL();
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    // Without buffer mapping the caller wrote into m_Copy, and the whole block is uploaded here.
    if (GetGraphicsCaps().hasMapBuffer)
        gl.UnmapBufferOES(GL_ARRAY_BUFFER);
    else if (m_Copy)
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_VertexBytes), m_Copy);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

bool GLES2VBO::IsVertexBufferLost() const
{
    // Also true before the first successful UpdateVertexData, when no name has been made yet.
    return m_VertexBuffers[m_CurrentBuffer] == 0;
}

int GLES2VBO::GetRuntimeMemorySize() const
{
    return static_cast<int>(m_VertexBytes + m_IndexBytes);
}

size_t GLES2VBO::GetVertexArrayObjectCount() const
{
    size_t count = 0;
    for (const auto& objects : m_VertexArrayObjects)
        count += objects.size();
    return count;
}

void GLES2VBO::DeleteAllVertexArrayObjects()
{
    for (auto& objects : m_VertexArrayObjects)
        DeleteVertexArrayObjects(objects);
}

void GLES2VBO::ReleaseBuffers()
{
    GLDispatch& gl = GetGL();
    DeleteAllVertexArrayObjects();
    const int count = m_VertexBuffers[1] ? kDynamicBufferCount : 1;
    if (m_VertexBuffers[0] || m_VertexBuffers[1])
        gl.DeleteBuffers(count, m_VertexBuffers);
    std::fill(std::begin(m_VertexBuffers), std::end(m_VertexBuffers), 0u);
    if (m_IndexBuffer)
        gl.DeleteBuffers(1, &m_IndexBuffer);
    m_IndexBuffer = 0;
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// DynamicGLES2VBO ----------------------------------------------------------------------

DynamicGLES2VBO::DynamicGLES2VBO(GfxDeviceGLES20& device)
    : DynamicGLESVBO(device, kInitialVertexBytes, kInitialIndexBytes), m_Device20(device)
{
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    if (m_QuadBuffer)
        GetGL().DeleteBuffers(1, &m_QuadBuffer);
}

// Grows a block without keeping its contents. The new block is allocated before the old one is
// freed, so a failed request leaves block and capacity as they were.
bool DynamicGLES2VBO::ReserveBlock(uint8_t*& block, size_t& capacity, size_t needed, size_t alignment)
{
    if (needed <= capacity)
        return true;
    // Rounds up to whole KiB: 8097 bytes become 9120 / 1024 = 8 units, or 8192 bytes, while
    // exactly 8192 stays 8192.
    const size_t rounded = (needed + kBlockGranularity - 1) / kBlockGranularity * kBlockGranularity;
    void* made = AllocateWithLabelAligned(rounded, alignment, kMemDynamicGeometry,
                                          kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (!made)
        return false;
    if (block)
        FreeWithLabel(block, kMemDynamicGeometry);
    block = static_cast<uint8_t*>(made);
    capacity = rounded;
    return true;
}

void DynamicGLES2VBO::DrawChunk(const ChannelBinding& binding, int primitiveCount)
{
    // No channels means there are no vertices to draw from.
    if (m_LastChunkChannels == 0)
        return;
    GLDispatch& gl = GetGL();
    // The chunk's vertices lie in client memory; with a buffer bound GL would take their addresses
    // for offsets.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Render mode 2 is quads. They share one index list, uploaded at the first quad draw and only
    // bound after that.
    if (m_LastRenderMode == 2)
    {
        if (!m_QuadBuffer)
        {
            const std::vector<uint16_t>& quads = GetQuadIndices();
            gl.GenBuffers(1, &m_QuadBuffer);
            gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadBuffer);
            gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(uint16_t)),
                          quads.data(), GL_STATIC_DRAW);
        }
        else
            gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadBuffer);
    }
    else
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The channels the binding reads but the chunk lacks: a source mask of 1011 against chunk
    // channels 0011 leaves 1000.
    const uint32_t missing = binding.sourceMask & ~m_LastChunkChannels;
    m_Device20.SetVertexColorPresent(DrawFeedsVertexColor(binding, m_LastChunkChannels, missing));
    // Without a buffer name (GL made none) the quads come from memory.
    const void* quadIndices = m_LastRenderMode == 2 && !m_QuadBuffer ? GetQuadIndices().data() : nullptr;
    DrawReleasedChunk(binding, primitiveCount, quadIndices);
}
