#pragma once
// The device's vertex buffers: the static VBO a mesh keeps across frames,
// and the base of the one dynamic buffer from which any code borrows memory
// for a single draw. The back ends implement both.

#include <cstdint>

#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/Utilities/LinkedList.h"

enum VertexStreamMode
{
    kStreamModeStatic = 0,
    // Rewritten often, as skinned vertices are.
    kStreamModeDynamic = 1,
};

// Linked into the device's list of vertex buffers while it exists, so the
// device can rebuild every buffer after a lost context.
class VBO : public LinkedListElement
{
public:
    virtual ~VBO() = default;

    virtual void UpdateVertexData(const VertexBufferData& data) = 0;
    virtual void UpdateIndexData(const IndexBufferData& data) = 0;
    // A sub-mesh draw; missingChannels are the channels the binding reads
    // but the buffer lacks. The last two words (the mesh's channel mask and
    // the sub-mesh index) are not read by the GL devices.
    virtual void DrawVBO(const ChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, bool strips,
                         uint32_t triangleCount, uint32_t firstVertex, uint32_t vertexCount,
                         uint32_t missingChannels, uint32_t meshChannelMask, int subMeshIndex) = 0;
    virtual void DrawCustomIndexed(const ChannelBinding& binding, const uint16_t* indices, uint32_t indexCount,
                                   bool strips, uint32_t triangleCount, uint32_t vertexRangeBegin,
                                   uint32_t vertexRangeEnd, uint32_t vertexCount, uint32_t missingChannels) = 0;
    // After the GL context was recreated.
    virtual void Recreate() {}
    // Fills out with writable memory for the vertex stream; false when the
    // buffer cannot be mapped and the caller must skip the write.
    virtual bool MapVertexStream(VertexBufferData& out) = 0;
    virtual void UnmapVertexStream() = 0;
    virtual bool IsVertexBufferLost() const = 0;
    bool IsVertexStreamMapped() const { return m_IsStreamMapped; }
    void SetVertexStreamMode(VertexStreamMode mode) { m_StreamMode = mode; }
    VertexStreamMode GetVertexStreamMode() const { return m_StreamMode; }
    // The owner has configured the stream mode (the skinned renderer's mark).
    void MarkStreamModeSet() { m_StreamModeSet = true; }
    bool IsStreamModeSet() const { return m_StreamModeSet; }
    virtual int GetRuntimeMemorySize() const = 0;

protected:
    uint32_t m_VertexStride = 0;
    bool m_IsStreamMapped = false;
    bool m_StreamModeSet = false;
    VertexStreamMode m_StreamMode = kStreamModeStatic;
    // The stored copy; after an upload its channel pointers address the
    // interleaved data (from base 0 in a GL buffer, or the buffer's own copy).
    VertexBufferData m_VertexData;
    IndexBufferData m_IndexData;
};

// The per-frame buffer: GetChunk lends memory for interleaved vertices (the
// masked channels, in channel order) and 16-bit indices, ReleaseChunk says
// how much was written, DrawChunk draws it.
//
// Render modes: 0 indexed triangles, 1 triangle strip (no indices), 2 quads
// of four vertices (no indices), 3 indexed triangle strip.
class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;

    // False when the memory cannot be had; the caller skips the draw.
    virtual bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                          void** outVertices, void** outIndices) = 0;
    // A chunk released with no vertices, or with no indices in an indexed
    // mode, draws nothing.
    virtual void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) = 0;
    // primitiveCount goes to the frame statistics.
    virtual void DrawChunk(const ChannelBinding& binding, int primitiveCount) = 0;
    // Drops the device buffers behind the dynamic buffer after a lost context.
    virtual void Recreate() {}

    bool IsChunkLent() const { return m_LendsChunk; }

protected:
    uint32_t m_LastChunkChannels = 0;
    uint32_t m_LastChunkStride = 0;
    uint32_t m_LastChunkVertices = 0;
    uint32_t m_LastChunkIndices = 0;
    int m_LastRenderMode = 0;
    bool m_LendsChunk = false;
};
