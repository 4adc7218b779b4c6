#pragma once
// The OpenGL ES 2.0 vertex buffers.
//
// GLES2VBO keeps its mesh's interleaved vertices in a GL buffer (three in
// dynamic mode, rotated by each map so a write never waits for a draw that
// still reads the previous frame's vertices) and its indices in a GL
// element buffer; draws address indices by byte offset. The vertex data
// starts 32 bytes into the buffer. Draws are recorded in vertex array
// objects per binding where the driver has them, until the first map.
//
// DynamicGLES2VBO lends client memory per draw like the ES 1.1 buffer, its
// blocks made anew at whole KiB when a request outgrows them; quads draw
// from one GL element buffer of the quad index list.
//
// After a lost context both forget their GL names: a GLES2VBO then reports
// its buffer lost, and its owner fills it again. Main thread only.

#include <map>

#include "Runtime/GfxDevice/opengles/VBOGLES.h"

class GfxDeviceGLES20;

class GLES2VBO : public VBO
{
public:
    // Where the vertex data starts in the GL buffer; the bytes before it
    // are never written.
    static constexpr uint32_t kVertexDataOffset = 32;
    static constexpr int kDynamicBufferCount = 3;

    explicit GLES2VBO(GfxDeviceGLES20& device);
    ~GLES2VBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& data) override;
    void DrawVBO(const ChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, bool strips,
                 uint32_t triangleCount, uint32_t firstVertex, uint32_t vertexCount, uint32_t missingChannels,
                 uint32_t meshChannelMask, int subMeshIndex) override;
    // Draws the caller's indices from its memory.
    void DrawCustomIndexed(const ChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, bool strips,
                           uint32_t triangleCount, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t vertexCount, uint32_t missingChannels) override;
    // The old context took every name: the buffer reports itself lost
    // until its owner fills it again (what the caller's index memory and a
    // mapped buffer's vertices were is not known here any more).
    void Recreate() override;
    // Dynamic mode only: false for a static buffer (which has one GL buffer
    // and nothing to rotate) and when GL cannot map the buffer.
    bool MapVertexStream(VertexBufferData& out) override;
    void UnmapVertexStream() override;
    bool IsVertexBufferLost() const override;
    int GetRuntimeMemorySize() const override;

    // Deletes the vertex array objects and the GL buffers.
    void ReleaseBuffers();

    GLuint GetVertexBuffer(int index) const { return m_VertexBuffers[index]; }
    GLuint GetIndexBuffer() const { return m_IndexBuffer; }
    int GetCurrentBuffer() const { return m_CurrentBuffer; }
    bool UsesVertexArrayObjects() const { return m_VertexArrayObjectsUsable; }
    size_t GetVertexArrayObjectCount() const;

private:
    enum ObjectMap
    {
        kObjectsWithIndexBuffer,
        kObjectsCustomIndexed,
        kObjectMapCount,
    };

    void Draw(const ChannelBinding& binding, ObjectMap map, GLuint elementBuffer, const void* indices,
              uint32_t indexCount, bool strips, uint32_t triangleCount, uint32_t vertexCount,
              uint32_t missingChannels);
    void DeleteAllVertexArrayObjects();
    void FreeCopy();
    int BufferCount() const { return m_StreamMode == kStreamModeDynamic ? kDynamicBufferCount : 1; }

    GfxDeviceGLES20& m_Device;
    GLuint m_VertexBuffers[kDynamicBufferCount] = {};
    int m_CurrentBuffer = 0;
    GLuint m_IndexBuffer = 0;
    GLenum m_Usage = GL_STATIC_DRAW;
    // The interleaved vertices from kVertexDataOffset on; gone after a map
    // through GL_OES_mapbuffer, when the data lives only in GL.
    uint8_t* m_Copy = nullptr;
    size_t m_VertexBytes = 0;
    size_t m_IndexBytes = 0;
    VertexArraysGLES m_Arrays;
    // Keyed by a binding's source mask. A buffer without indices never
    // draws, so it needs no map of its own.
    std::map<uint32_t, GLuint> m_VertexArrayObjects[kObjectMapCount];
    bool m_VertexArrayObjectsUsable = true;
};

class DynamicGLES2VBO : public DynamicGLESVBO
{
public:
    static constexpr size_t kInitialVertexBytes = 8096;
    static constexpr size_t kInitialIndexBytes = 4096;
    static constexpr size_t kBlockGranularity = 1024;

    explicit DynamicGLES2VBO(GfxDeviceGLES20& device);
    ~DynamicGLES2VBO() override;

    void DrawChunk(const ChannelBinding& binding, int primitiveCount) override;
    // The quad element buffer went with the old context; it is made again
    // on the next quad draw.
    void Recreate() override { m_QuadBuffer = 0; }

    GLuint GetQuadIndexBuffer() const { return m_QuadBuffer; }

protected:
    // Blocks are made anew at the request rounded up to whole KiB; what
    // they held is not kept.
    bool ReserveBlock(uint8_t*& block, size_t& capacity, size_t needed, size_t alignment) override;

private:
    GfxDeviceGLES20& m_Device20;
    GLuint m_QuadBuffer = 0;
};

// Whether a draw feeds the program a vertex colour: the binding's colour
// input reads the Color channel, which the buffer has and is not missing.
bool DrawFeedsVertexColor(const ChannelBinding& binding, uint32_t bufferChannels, uint32_t missingChannels);
