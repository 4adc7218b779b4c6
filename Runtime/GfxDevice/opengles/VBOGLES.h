#pragma once
// The OpenGL ES 1.1 vertex buffers and the client-array state they share
// with the device's immediate mode; and the steps of a buffer draw that the
// OpenGL ES 2.0 buffers (opengles20/VBOGLES20.h) share with them.
//
// GLESVBO keeps an interleaved copy of its mesh's vertices in memory and,
// in static mode, the same bytes in a GL buffer; indices stay in the mesh's
// memory, which 1.1 draws from directly. DynamicGLESVBO lends one block of
// vertex memory and one of index memory per draw and draws from client
// memory. Main thread only; the array state is global to the GL context.

#include <map>
#include <vector>

#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/VBO.h"

class GfxDevice;

// The arrays of one draw: each present channel's address (an offset into
// the bound GL buffer, or a client address) and the interleaved stride.
// The mask says which channels are present: channel 0 at offset 0 has a
// null address.
struct VertexArraysGLES
{
    const uint8_t* channels[kShaderChannelCount] = {};
    uint32_t channelMask = 0;
    uint32_t stride = 0;
};

// One classic array of a draw, indexed by shader input target (1 vertex,
// 2 colour, 3 normal, 5 to 12 texture coordinates of units 0 to 7).
struct ClientArrayGLES
{
    GLint size = 0;
    GLenum type = 0;
    const void* pointer = nullptr;
};
constexpr int kClientArraySlots = kInputTargetTexCoord0 + 8;

// Sets the needed arrays' pointers and enables or disables only what
// changed against the cached mask of enabled arrays; on OpenGL ES 1.1 a
// pointer already set from the same buffer with the same layout is not set
// again. Texture coordinate arrays of units at or above the device's unit
// count are never touched.
void ApplyClientArrays(uint32_t neededTargets, const ClientArrayGLES* arrays, GLsizei stride);

// The array set-up of a draw. Targets whose channel is missing go first, by
// the fixed rule (Vertex feeds target 1, Color 2, Normal 3, TexCoord0 5,
// TexCoord1 6), and so does any target whose channel the arrays lack. Units
// whose coordinate generation needs positions or normals get that channel
// as three-float coordinates when the binding reads it. On OpenGL ES 1.1 a
// set-up repeating the last one, with nothing touching the arrays since,
// has nothing to do and returns at once.
void SetupVertexArrays(const GfxDevice& device, const ChannelBinding& binding, const VertexArraysGLES& arrays,
                       uint32_t missingChannels);

// Unbinds any vertex array object, disables every enabled array and clears
// the mask; after InvalidateVertexArrayState it disables every array.
void ResetVertexArrayState();
// The GL state is no longer known (a new device or context).
void InvalidateVertexArrayState();
// OpenGL ES 2.0 has no classic arrays: its device feeds the same arrays as
// the generic attributes of its programs (position 0, colour 1, normal 2,
// texture coordinates of unit i at 3 + i). Set when a device is created.
void SetVertexArraysAsAttributes(bool generic);
// A draw recorded into a new vertex array object starts from its empty
// array state, and the previous mask comes back when it is unbound.
uint32_t GetEnabledVertexArrays();
void SetEnabledVertexArrays(uint32_t mask);
void SetVertexArrayObjectBound(bool bound);

// GL_ARRAY_BUFFER bindings of the OpenGL ES 1.1 path go through these, so
// that the arrays' cache knows which buffer their pointers read: Bind skips
// a binding already made, BindNow binds whatever the cache believes, and
// Forget is told of a deleted buffer (GL unbinds it from the arrays too).
// With generic attributes (OpenGL ES 2.0) every binding is made.
void BindArrayBufferGLES(GLuint buffer);
void BindArrayBufferNowGLES(GLuint buffer);
void ForgetArrayBufferGLES(GLuint buffer);

// Points each present channel of the interleaved data at base plus the
// summed sizes of the present channels before it, in both the arrays and
// the buffer's stored description; base is a client address or an offset
// into the bound GL buffer.
void BuildChannelAddresses(VertexArraysGLES& arrays, VertexBufferData& stored, uint32_t channelMask, uint32_t stride,
                           uintptr_t base);

// Sub-mesh ranges come from files: false, with an error, for a range that
// would have GL read beyond the indices.
bool IsIndexRangeInside(uint32_t firstIndexByte, uint32_t indexCount, uint32_t totalIndices);

// A buffer draw recorded once per binding in a vertex array object, where
// the driver has them and no coordinate generation feeds positions or
// normals: Begin binds the object kept under the key (found: the arrays need
// no set-up) or makes and binds a new one that records the set-up that
// follows; End unbinds it and brings back the enabled-array mask.
class VertexArrayObjectScope
{
public:
    static bool CanRecord(const GfxDevice& device, const ChannelBinding& binding);
    // objects may be null: no object is used.
    VertexArrayObjectScope(std::map<uint32_t, GLuint>* objects, uint32_t key);
    ~VertexArrayObjectScope();
    VertexArrayObjectScope(const VertexArrayObjectScope&) = delete;
    VertexArrayObjectScope& operator=(const VertexArrayObjectScope&) = delete;

    // The arrays are already recorded in the bound object.
    bool IsRecorded() const { return m_Recorded; }

private:
    uint32_t m_SavedArrays = 0;
    bool m_Bound = false;
    bool m_Recorded = false;
};
// Unbinds any object first: one bound while it is deleted would keep the name.
void DeleteVertexArrayObjects(std::map<uint32_t, GLuint>& objects);

// glDrawElements of 16-bit indices (an address, or an offset into the bound
// element buffer), timed and counted in the device's frame statistics.
void DrawElementsAndRecord(GfxDevice& device, const void* indices, uint32_t indexCount, bool strips,
                           uint32_t triangleCount, uint32_t vertexCount);

class GLESVBO : public VBO
{
public:
    explicit GLESVBO(GfxDevice& device);
    ~GLESVBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& data) override;
    void DrawVBO(const ChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, bool strips,
                 uint32_t triangleCount, uint32_t firstVertex, uint32_t vertexCount, uint32_t missingChannels,
                 uint32_t meshChannelMask, int subMeshIndex) override;
    void DrawCustomIndexed(const ChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, bool strips,
                           uint32_t triangleCount, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t vertexCount, uint32_t missingChannels) override;
    void Recreate() override;
    bool MapVertexStream(VertexBufferData& out) override;
    void UnmapVertexStream() override;
    bool IsVertexBufferLost() const override;
    int GetRuntimeMemorySize() const override;

    // Deletes the GL buffer and the vertex array objects, frees the copy.
    void ReleaseBuffers();

    GLuint GetGLBuffer() const { return m_Buffer; }
    size_t GetVertexArrayObjectCount() const { return m_VertexArrayObjects.size(); }

private:
    void DrawIndexed(const ChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, bool strips,
                     uint32_t triangleCount, uint32_t vertexCount, uint32_t missingChannels);
    // The channel addresses from base: 0 for a GL buffer, the copy otherwise.
    void RebuildChannelAddresses(const uint8_t* base);
    void UploadCopy();
    void FreeCopy();

    GfxDevice& m_Device;
    GLuint m_Buffer = 0;
    uint8_t* m_Copy = nullptr;
    size_t m_CopySize = 0;
    VertexArraysGLES m_Arrays;
    // Keyed by a binding's source mask.
    std::map<uint32_t, GLuint> m_VertexArrayObjects;
};

class DynamicGLESVBO : public DynamicVBO
{
public:
    static constexpr size_t kInitialVertexBytes = 32768;
    static constexpr size_t kInitialIndexBytes = 8096;

    explicit DynamicGLESVBO(GfxDevice& device, size_t vertexBytes = kInitialVertexBytes,
                            size_t indexBytes = kInitialIndexBytes);
    ~DynamicGLESVBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const ChannelBinding& binding, int primitiveCount) override;

    size_t GetVertexCapacity() const { return m_VertexCapacity; }
    size_t GetIndexCapacity() const { return m_IndexCapacity; }

protected:
    // Grows a block to hold needed bytes; false, with the block kept, when
    // memory cannot be had. This one reallocates to the bytes asked for.
    virtual bool ReserveBlock(uint8_t*& block, size_t& capacity, size_t needed, size_t alignment);
    // The released chunk's arrays, the device told, and its draw by render
    // mode; quads take their indices from quadIndices (an address, or an
    // offset into the bound element buffer).
    void DrawReleasedChunk(const ChannelBinding& binding, int primitiveCount, const void* quadIndices);
    const std::vector<uint16_t>& GetQuadIndices();

    GfxDevice& m_Device;
    uint8_t* m_Vertices = nullptr;
    size_t m_VertexCapacity = 0;
    uint8_t* m_Indices = nullptr;
    size_t m_IndexCapacity = 0;
    // What the lent chunk may hold: a release claiming more is cut to it.
    uint32_t m_ReservedVertices = 0;
    uint32_t m_ReservedIndices = 0;
    VertexArraysGLES m_Arrays;
    std::vector<uint16_t> m_QuadIndices;
};
