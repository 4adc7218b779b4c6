/*
 * Checks the layout arithmetic for vertex and index data: channel sizes, strides, buffer sizes,
 * packing of channels into one interleaved block, and the index pattern for quads. A channel is
 * present when its pointer is set, and the stride and the copy both follow from the set of present
 * channels. Callers size the destination with ComputeVertexDataSize before copying, and the tests
 * put guard values behind some outputs to catch writes past the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/VertexBufferData.h"

TEST(VertexChannelTest, StridesAndSizesOfChannelSets)
{
    EXPECT_EQ(GetVertexChannelSize(kShaderChannelVertex), 12);
    EXPECT_EQ(GetVertexChannelSize(kShaderChannelColor), 4);
    EXPECT_EQ(GetVertexChannelSize(kShaderChannelTangent), 16);

    // Only whether a pointer is null matters for sizes, so one dummy byte can stand for every
    // channel.
    char any = 0;
    const struct
    {
        uint32_t mask;
        // The sum of the present channels: 12 + 12 + 8 = 32, with colour 36, and all six give 12 +
        // 12 + 4 + 8 + 8 + 16 = 60.
        int stride;
    } cases[] = {
        {0, 0},
        {kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTexCoord0, 32},
        {kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0,
         36},
        {kShaderChannelMaskAll, 60},
        {kShaderChannelMaskTexCoord1, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mask);
        VertexBufferData data;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            data.channelData[channel] = (c.mask & (1u << channel)) ? &any : nullptr;
        data.vertexCount = 10;
        EXPECT_EQ(ComputeVertexStride(data.channelData), c.stride);
        EXPECT_EQ(ComputeVertexDataSize(data), size_t(c.stride) * 10);
    }

    IndexBufferData indices;
    indices.count = 12;
    // A count without an index pointer has size 0. With the pointer set, 12 indices of 2 bytes
    // make 24.
    EXPECT_EQ(ComputeIndexDataSize(indices), 0u);
    uint16_t storage[12];
    indices.indices = storage;
    EXPECT_EQ(ComputeIndexDataSize(indices), 24u);
}

TEST(VertexChannelTest, InterleavesSeparateArraysAndStridedSources)
{
    // Three vertices: positions and colours in separate arrays.
    const float positions[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const uint8_t colors[12] = {10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
    VertexBufferData separate;
    // The channel pointers are not const, but the copy only reads through them.
    separate.channelData[kShaderChannelVertex] = const_cast<float*>(positions);
    separate.channelData[kShaderChannelColor] = const_cast<uint8_t*>(colors);
    // No stride is set, so each array is read as tightly packed: 12 bytes per position and 4 per
    // colour.
    separate.vertexCount = 3;
    // 3 vertices * 16 bytes = 48, plus 4 guard bytes.
    std::vector<uint8_t> out(ComputeVertexDataSize(separate) + 4, 0xEE);
    EXPECT_EQ(CopyVertexDataInterleaved(separate, out.data()), 16);
    for (int v = 0; v < 3; ++v)
    {
        EXPECT_EQ(std::memcmp(out.data() + 16 * v, positions + 3 * v, 12), 0) << v;
        EXPECT_EQ(std::memcmp(out.data() + 16 * v + 12, colors + 4 * v, 4), 0) << v;
    }
    EXPECT_EQ(out[48], 0xEE); // nothing past the last vertex

    // The same vertices read back out of that interleaved block, with normals
    // and texture coordinates of a 36-byte source stride.
    struct Source
    {
        float position[3];
        float normal[3];
        uint8_t color[4];
        float uv[2];
    } source[2] = {{{1, 2, 3}, {0, 1, 0}, {1, 2, 3, 4}, {0.5f, 0.25f}},
                   {{4, 5, 6}, {1, 0, 0}, {5, 6, 7, 8}, {0.75f, 1.0f}}};
    // The offsets below rely on there being no padding: 12 + 12 + 4 + 8.
    static_assert(sizeof(Source) == 36);
    VertexBufferData strided;
    strided.channelData[kShaderChannelVertex] = source[0].position;
    strided.channelData[kShaderChannelNormal] = source[0].normal;
    strided.channelData[kShaderChannelTexCoord0] = source[0].uv;
    // One stride serves all the channels, each pointer starting at its field in the first vertex.
    // Colour is left out, so 36 source bytes become 32.
    strided.stride = sizeof(Source);
    strided.vertexCount = 2;
    std::vector<uint8_t> packed(ComputeVertexDataSize(strided));
    EXPECT_EQ(CopyVertexDataInterleaved(strided, packed.data()), 32);
    for (int v = 0; v < 2; ++v)
    {
        EXPECT_EQ(std::memcmp(packed.data() + 32 * v, source[v].position, 24), 0) << v;
        // Texture coordinates move from offset 28 to 24, closing the gap left by the colour.
        EXPECT_EQ(std::memcmp(packed.data() + 32 * v + 24, source[v].uv, 8), 0) << v;
    }

    // Without channels the stride is 0 and nothing is written, so a null destination is accepted
    // despite the vertex count.
    VertexBufferData empty;
    empty.vertexCount = 5;
    EXPECT_EQ(CopyVertexDataInterleaved(empty, nullptr), 0);
}

TEST(QuadIndicesTest, EachQuadIsTwoTrianglesSharingItsFirstVertex)
{
    // Three quads are 18 indices; a guard after them stays untouched.
    std::vector<uint16_t> indices(19, 0xFFFF);
    // Quad q uses vertices 4q to 4q + 3 and gives (4q + 1, 4q + 2, 4q) and (4q + 2, 4q + 3, 4q).
    // For q = 1 that is 5, 6, 4, 6, 7, 4.
    FillQuadIndices(indices.data(), 3);
    const std::vector<uint16_t> expected = {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4, 9, 10, 8, 10, 11, 8, 0xFFFF};
    EXPECT_EQ(indices, expected);

    // The last quad 16-bit indices reach starts at vertex 65,516.
    std::vector<uint16_t> all(static_cast<size_t>(kQuadIndexBufferQuads) * kIndicesPerQuad);
    FillQuadIndices(all.data(), kQuadIndexBufferQuads);
    // 196560 bytes are 98280 indices, or 16380 quads. The last one starts at 4 * 16379 = 65516 and
    // its highest vertex is 65519, still within 16 bits.
    EXPECT_EQ(all.size() * sizeof(uint16_t), 196560u);
    EXPECT_EQ(all[all.size() - 1], 65516);
    EXPECT_EQ(all[all.size() - 2], 65519);
}
