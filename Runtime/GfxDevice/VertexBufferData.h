#pragma once
// How vertex and index data is handed to the device, and the vertex layout
// rules devices, meshes and skinning share: six channels in a fixed order,
// interleaved in that order, each present channel adding its size to the
// stride.

#include <cstddef>
#include <cstdint>

enum VertexChannel
{
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6,
};

// Bit n stands for channel n.
enum VertexChannelMask
{
    kShaderChannelMaskVertex = 1 << kShaderChannelVertex,
    kShaderChannelMaskNormal = 1 << kShaderChannelNormal,
    kShaderChannelMaskColor = 1 << kShaderChannelColor,
    kShaderChannelMaskTexCoord0 = 1 << kShaderChannelTexCoord0,
    kShaderChannelMaskTexCoord1 = 1 << kShaderChannelTexCoord1,
    kShaderChannelMaskTangent = 1 << kShaderChannelTangent,
    kShaderChannelMaskAll = (1 << kShaderChannelCount) - 1,
};

// One stream of a mesh's vertex data.
struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint32_t stride = 0;
    uint32_t align = 16;
};

constexpr int kMaxVertexStreams = 4;

// A mesh's vertices as the device reads them.
struct VertexBufferData
{
    // Null for an absent channel.
    void* channelData[kShaderChannelCount] = {};
    // When not 0 every channel's source advances this many bytes per vertex;
    // when 0 each channel is tightly packed at its own size.
    uint32_t stride = 0;
    // Carried from the mesh; the devices do not read them.
    uint32_t channelStrides[kShaderChannelCount] = {};
    StreamInfo streams[kMaxVertexStreams];
    uint32_t channelFormats[kShaderChannelCount] = {};
    uint32_t vertexCount = 0;
};

// 16-bit indices.
struct IndexBufferData
{
    void* indices = nullptr;
    uint32_t bytesPerIndex = 2;
    uint32_t count = 0;
};

// Which vertex channel feeds which shader input of a pass.
enum ShaderInputTarget
{
    kInputTargetVertex = 1,
    kInputTargetColor = 2,
    kInputTargetNormal = 3,
    kInputTargetTexCoord0 = 5, // units 0 to 7
    kInputTargetCount = 29,
};

struct ChannelBinding
{
    // Bit t set when input target t is fed.
    uint32_t targetMask = 0;
    // The source channels the binding reads.
    uint32_t sourceMask = 0;
    // The source channel of each target, -1 for none.
    int8_t channels[kInputTargetCount] = {};
    // The array set-up of this binding may be recorded in a vertex array object.
    bool vaoCacheable = false;

    ChannelBinding()
    {
        for (int8_t& channel : channels)
            channel = -1;
    }
};

// Quads of four vertices drawn as indexed triangles: quad q with first
// vertex v = 4q takes v+1, v+2, v, v+2, v+3, v. 16-bit indices reach 16,380
// quads (first vertices up to 65,516).
constexpr int kQuadIndexBufferQuads = 16380;
constexpr int kIndicesPerQuad = 6;
// Writes quadCount x 6 indices.
void FillQuadIndices(uint16_t* indices, int quadCount);

// Bytes per vertex: 12, 12, 4, 8, 8, 16 for channels 0 to 5; channel must be
// 0 to 5.
int GetVertexChannelSize(int channel);
// The sum of the sizes of the channels whose pointer is not null.
int ComputeVertexStride(void* const channelData[kShaderChannelCount]);
// Bytes per interleaved vertex holding the channels set in the mask.
uint32_t ComputeChannelMaskStride(uint32_t channelMask);
size_t ComputeVertexDataSize(const VertexBufferData& data);
// Bytes per index times the count; 0 without index data.
size_t ComputeIndexDataSize(const IndexBufferData& data);
// Writes, vertex by vertex, the present channels in channel order into
// destination (which holds the vertex data size) and returns the stride.
int CopyVertexDataInterleaved(const VertexBufferData& data, void* destination);
