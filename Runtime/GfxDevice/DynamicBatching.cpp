/*
 * Builds the contents of a dynamic batch: one function appends a mesh's indices, shifted to where
 * its vertices land in the chunk, and another writes those vertices transformed and interleaved.
 * Vertices are first resolved to one pointer and stride per channel. That decides between the
 * strided kernel and a plain loop for each channel. Both functions write straight to the caller's
 * memory and check no capacity, so the room must be there beforehand.
 */
#include "Runtime/GfxDevice/DynamicBatching.h"

#include <cstring>

#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

uint32_t AppendRebasedIndices(uint16_t* destination, uint32_t writtenIndices, const uint16_t* source, uint32_t n,
                              uint32_t firstVertex, uint32_t baseVertex, bool strips)
{
    // Leaves before source[0] and out[-1] are read, which need at least one index.
    if (n == 0)
        return 0;
    // With firstVertex 100 and baseVertex 40 the delta is 65476; index 103 becomes 65579, which
    // wraps to 43, the mesh's fourth vertex in the chunk.
    const uint16_t delta = static_cast<uint16_t>(baseVertex - firstVertex);
    uint16_t* out = destination;
    // Joined only to indices already written: a chunk whose earlier meshes
    // brought vertices but no indices has no last index to repeat.
    if (strips && baseVertex > 0 && writtenIndices > 0)
    {
        // Reads just before the destination, so it must point directly behind the chunk's last
        // index.
        out[0] = destination[-1];
        out[1] = static_cast<uint16_t>(source[0] + delta);
        out += 2;
    }
    for (uint32_t i = 0; i < n; ++i)
        out[i] = static_cast<uint16_t>(source[i] + delta);
    out += n;
    // The joint adds two indices and this pads odd strips, so each strip append writes an even
    // number and the next mesh starts on an even window. Five indices joined to a chunk give 2 + 5
    // + 1 = 8.
    if (strips && n % 2 != 0)
    {
        out[0] = out[-1];
        ++out;
    }
    return static_cast<uint32_t>(out - destination);
}

namespace
{
// Where channel c of vertex firstVertex is, and the bytes to the next vertex.
struct ChannelSource
{
    // Null marks an absent channel, which the callers skip.
    const uint8_t* data = nullptr;
    uint32_t stride = 0;
};

ChannelSource SourceOf(const VertexBufferData& vertices, int channel, uint32_t firstVertex)
{
    ChannelSource source;
    if (!vertices.channelData[channel])
        return source;
    const uint32_t own = vertices.channelStrides[channel];
    // The channel's own stride wins, then the buffer's shared one; with neither, the channel is
    // taken as tightly packed.
    source.stride = own != 0 ? own : vertices.stride != 0 ? vertices.stride : GetVertexChannelSize(channel);
    // Widened to size_t first, so the byte offset is not computed in 32 bits.
    source.data = static_cast<const uint8_t*>(vertices.channelData[channel]) + size_t{firstVertex} * source.stride;
    return source;
}

void TransformPoints(uint8_t* out, uint32_t outStride, const ChannelSource& in, const Matrix4x4f& m, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i, out += outStride)
    {
        Vector3f p;
        // Copied through a local because the stream need not be aligned for floats.
        std::memcpy(&p, in.data + size_t{i} * in.stride, sizeof(p));
        const Vector3f r = m.MultiplyPoint3(p);
        std::memcpy(out, &r, sizeof(r));
    }
}

// Directions by the 3x3; `bytes` past the first three floats (a tangent's w)
// are copied.
void TransformDirections(uint8_t* out, uint32_t outStride, const ChannelSource& in, const Matrix4x4f& m,
                         uint32_t count, uint32_t bytes)
{
    for (uint32_t i = 0; i < count; ++i, out += outStride)
    {
        // Room for four floats, so bytes must be from 12 to 16; at 12 the tail copy below is
        // skipped.
        float v[4];
        std::memcpy(v, in.data + size_t{i} * in.stride, bytes);
        const Vector3f r = m.MultiplyVector3(Vector3f(v[0], v[1], v[2]));
        std::memcpy(out, &r, sizeof(r));
        if (bytes > sizeof(r))
            std::memcpy(out + sizeof(r), v + 3, bytes - sizeof(r));
    }
}

void CopyChannel(uint8_t* out, uint32_t outStride, const ChannelSource& in, uint32_t count, uint32_t bytes)
{
    for (uint32_t i = 0; i < count; ++i, out += outStride)
        std::memcpy(out, in.data + size_t{i} * in.stride, bytes);
}
} // namespace

uint32_t TransformVerticesForBatch(void* destination, const Matrix4x4f& matrix, const VertexBufferData& vertices,
                                   uint32_t firstVertex, uint32_t count)
{
    uint32_t outStride = 0;
    ChannelSource sources[kShaderChannelCount];
    // The whole output stride must be known before the first write, since each channel steps over
    // the others.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        sources[channel] = SourceOf(vertices, channel, firstVertex);
        if (sources[channel].data)
            outStride += GetVertexChannelSize(channel);
    }
    // One interleaved stream with positions goes to the vector kernels.
    bool interleaved = vertices.stride != 0 && sources[kShaderChannelVertex].data;
    // An absent channel does not matter, but one present channel with another stride sends the
    // whole mesh to the plain loops.
    for (const ChannelSource& source : sources)
        interleaved = interleaved && (!source.data || source.stride == vertices.stride);
    if (interleaved)
    {
        // The pointers already include firstVertex, so only the count is passed; absent channels
        // go in as null.
        TransformVerticesStrided(sources[kShaderChannelVertex].data, sources[kShaderChannelNormal].data,
                                 sources[kShaderChannelColor].data, sources[kShaderChannelTexCoord0].data,
                                 sources[kShaderChannelTexCoord1].data, sources[kShaderChannelTangent].data,
                                 destination, matrix, static_cast<int>(count), static_cast<int>(vertices.stride));
        return count;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelSource& source = sources[channel];
        if (!source.data)
            continue;
        const uint32_t bytes = GetVertexChannelSize(channel);
        if (channel == kShaderChannelVertex)
            TransformPoints(out, outStride, source, matrix, count);
        else if (channel == kShaderChannelNormal || channel == kShaderChannelTangent)
            TransformDirections(out, outStride, source, matrix, count, bytes);
        else
            CopyChannel(out, outStride, source, count, bytes);
        // Moves to the next channel's place within the first vertex. The helpers advance their own
        // copy of the pointer, and skipped channels leave no gap.
        out += bytes;
    }
    return count;
}

int DynamicBatchState::GetTriangleCount() const
{
    return TrianglesInIndices(indexCount, strips);
}
