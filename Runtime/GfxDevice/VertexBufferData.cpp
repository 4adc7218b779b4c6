/*
 * Applies the shared vertex layout: sizes and strides come from one table of channel sizes,
 * whether the channels are given as pointers or as a mask. CopyVertexDataInterleaved gathers
 * separate or already interleaved sources into that layout, and its destination must be sized with
 * ComputeVertexDataSize. FillQuadIndices stands apart and writes the index pattern for quads.
 */
#include "Runtime/GfxDevice/VertexBufferData.h"

#include <cstring>

namespace
{
constexpr int kChannelSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};

// Fixed-size copies the compiler turns into plain moves; a copy of a
// run-time size would be a library call per channel and vertex.
inline void CopyChannel(uint8_t* out, const uint8_t* source, size_t size)
{
    // The default case copies 16 bytes, so a new channel size in kChannelSizes needs a case of its
    // own here.
    switch (size)
    {
    case 4:
        std::memcpy(out, source, 4);
        break;
    case 8:
        std::memcpy(out, source, 8);
        break;
    case 12:
        std::memcpy(out, source, 12);
        break;
    default:
        std::memcpy(out, source, 16);
        break;
    }
}
} // namespace

int GetVertexChannelSize(int channel)
{
    return kChannelSizes[channel];
}

int ComputeVertexStride(void* const channelData[kShaderChannelCount])
{
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        stride += channelData[channel] ? kChannelSizes[channel] : 0;
    // Position, normal and first texture coordinate give 12 + 12 + 8 = 32.
    return stride;
}

uint32_t ComputeChannelMaskStride(uint32_t channelMask)
{
    uint32_t stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        stride += (channelMask & (1u << channel)) ? kChannelSizes[channel] : 0;
    return stride;
}

size_t ComputeVertexDataSize(const VertexBufferData& data)
{
    // Widened before the multiplication, so a large mesh is not cut to 32 bits where size_t is
    // wider.
    return static_cast<size_t>(ComputeVertexStride(data.channelData)) * data.vertexCount;
}

size_t ComputeIndexDataSize(const IndexBufferData& data)
{
    return data.indices ? static_cast<size_t>(data.bytesPerIndex) * data.count : 0;
}

int CopyVertexDataInterleaved(const VertexBufferData& data, void* destination)
{
    // The present channels are packed to the front of these arrays, so the loop over the vertices
    // needs no null test.
    const uint8_t* sources[kShaderChannelCount];
    size_t sizes[kShaderChannelCount];
    size_t steps[kShaderChannelCount];
    int present = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (!data.channelData[channel])
            continue;
        sources[present] = static_cast<const uint8_t*>(data.channelData[channel]);
        sizes[present] = kChannelSizes[channel];
        // In a source with stride 32 a 12-byte normal is read every 32 bytes; with stride 0 it is
        // read every 12.
        steps[present] = data.stride != 0 ? data.stride : sizes[present];
        ++present;
    }

    uint8_t* out = static_cast<uint8_t*>(destination);
    for (uint32_t vertex = 0; vertex < data.vertexCount; ++vertex)
    {
        for (int i = 0; i < present; ++i)
        {
            CopyChannel(out, sources[i], sizes[i]);
            out += sizes[i];
            sources[i] += steps[i];
        }
    }
    return ComputeVertexStride(data.channelData);
}

void FillQuadIndices(uint16_t* indices, int quadCount)
{
    for (int quad = 0; quad < quadCount; ++quad, indices += kIndicesPerQuad)
    {
        // Quad 2 has v = 8 and writes 9, 10, 8, 10, 11, 8. From quad 16384 on the cast would wrap
        // and point back at the first vertices.
        const uint16_t v = static_cast<uint16_t>(quad * 4);
        indices[0] = static_cast<uint16_t>(v + 1);
        indices[1] = static_cast<uint16_t>(v + 2);
        indices[2] = v;
        indices[3] = static_cast<uint16_t>(v + 2);
        indices[4] = static_cast<uint16_t>(v + 3);
        indices[5] = v;
    }
}
