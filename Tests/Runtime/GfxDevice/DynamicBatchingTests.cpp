// Dynamic batches as the device base collects them: indices moved to the
// chunk's vertex numbering (strips joined with their winding kept),
// vertices moved to world space channel by channel, and a chunk the buffer
// refuses leaving the batch calls harmless.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace
{
TEST(DynamicBatching, IndicesAreRebasedToTheChunkAndStripsJoined)
{
    // 20 vertices in the chunk, the mesh starts at vertex 100: -80 each.
    const uint16_t list[] = {100, 101, 102, 102, 101, 119};
    uint16_t out[16] = {};
    EXPECT_EQ(AppendRebasedIndices(out, 0, list, 6, 100, 20, false), 6u);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 6), (std::vector<uint16_t>{20, 21, 22, 22, 21, 39}));

    // The first strip (odd) repeats its last index; the second one joins it
    // by that index and its own first, then keeps its even length.
    const uint16_t first[] = {0, 1, 2};
    const uint16_t second[] = {7, 8, 9, 10};
    uint16_t strip[16] = {};
    uint32_t count = AppendRebasedIndices(strip, 0, first, 3, 0, 0, true);
    count += AppendRebasedIndices(strip + count, count, second, 4, 7, 3, true);
    EXPECT_EQ(std::vector<uint16_t>(strip, strip + count),
              (std::vector<uint16_t>{0, 1, 2, 2, 2, 3, 3, 4, 5, 6}));
}

struct Vertex
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
    float tangent[4];
};

VertexBufferData Interleaved(Vertex* vertices, uint32_t count)
{
    VertexBufferData data;
    data.stride = sizeof(Vertex);
    data.vertexCount = count;
    data.channelData[kShaderChannelVertex] = vertices->position;
    data.channelData[kShaderChannelNormal] = vertices->normal;
    data.channelData[kShaderChannelColor] = vertices->color;
    data.channelData[kShaderChannelTexCoord0] = vertices->uv;
    data.channelData[kShaderChannelTangent] = vertices->tangent;
    return data;
}

TEST(DynamicBatching, VerticesMoveToWorldSpaceAndTheRestIsCopied)
{
    Vertex vertices[3] = {};
    for (int i = 0; i < 3; ++i)
        vertices[i] = {{float(i), 1, 2}, {0, 0, 1}, {1, 2, 3, uint8_t(i)}, {0.5f, float(i)}, {1, 0, 0, -1}};
    // Scale 2 on x, a quarter turn about z (x to y), then moved by (10, 0, 0).
    Matrix4x4f m = Matrix4x4f::identity;
    m.data[0] = 0, m.data[1] = 2, m.data[4] = -1, m.data[5] = 0, m.data[12] = 10;

    // Starting at vertex 1; written tightly: 12 + 12 + 4 + 8 + 16 bytes.
    float out[2][13];
    ASSERT_EQ(TransformVerticesForBatch(out, m, Interleaved(vertices, 3), 1, 2), 2u);
    const float expected[2][13] = {{9, 2, 2, 0, 0, 1, 0, 0.5f, 1, 0, 2, 0, -1},
                                   {9, 4, 2, 0, 0, 1, 0, 0.5f, 2, 0, 2, 0, -1}};
    for (int v = 0; v < 2; ++v)
    {
        for (int f = 0; f < 13; ++f)
        {
            if (f == 6)
                continue; // the colour bytes
            EXPECT_FLOAT_EQ(out[v][f], expected[v][f]) << "vertex " << v << " float " << f;
        }
        uint8_t color[4];
        std::memcpy(color, &out[v][6], 4);
        EXPECT_EQ(color[3], v + 1);
        EXPECT_EQ(color[0], 1);
    }

    // Channels each packed at their own size read the same vertices.
    float positions[] = {0, 0, 0, 1, 1, 2, 2, 1, 2};
    VertexBufferData separate;
    separate.channelData[kShaderChannelVertex] = positions;
    float alone[2][3];
    TransformVerticesForBatch(alone, m, separate, 1, 2);
    EXPECT_FLOAT_EQ(alone[1][0], 9);
    EXPECT_FLOAT_EQ(alone[1][1], 4);
}

// A dynamic buffer that never has memory to lend.
class RefusingVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t, uint32_t, uint32_t, int, void**, void**) override
    {
        m_LendsChunk = true;
        return false;
    }
    void ReleaseChunk(uint32_t, uint32_t) override { m_LendsChunk = false, ++releases; }
    void DrawChunk(const ChannelBinding&, int) override { ++draws; }
    int releases = 0;
    int draws = 0;
};

class RefusingDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    RefusingVBO vbo;
};

TEST(DynamicBatching, ARefusedChunkLeavesTheBatchCallsHarmless)
{
    RefusingDevice device;
    Vertex vertices[3] = {};
    const uint16_t indices[] = {0, 1, 2};
    IndexBufferData data;
    data.indices = const_cast<uint16_t*>(indices);
    data.count = 3;
    const uint32_t mask = kShaderChannelMaskVertex | kShaderChannelMaskNormal;
    EXPECT_FALSE(device.BeginDynamicBatching(ChannelBinding(), mask, 3, 4, false));
    device.DynamicBatchMesh(Matrix4x4f::identity, Interleaved(vertices, 3), 0, 3, data, 0, 3);
    device.EndDynamicBatching(0, 1);
    EXPECT_EQ(device.vbo.draws, 0);
    EXPECT_EQ(device.vbo.releases, 1); // the lent chunk went back once, empty
    EXPECT_EQ(device.GetFrameStats().batches, 0);
}

TEST(DynamicBatching, AMeshOutsideItsRangesOrTheChunkIsLeftOut)
{
    NullGfxDevice device;
    Vertex vertices[4] = {};
    const uint16_t indices[] = {0, 1, 2, 1, 2, 3, 9, 9, 9};
    IndexBufferData data;
    data.indices = const_cast<uint16_t*>(indices);
    data.count = 9;
    const uint32_t mask = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor |
                          kShaderChannelMaskTexCoord0 | kShaderChannelMaskTangent;
    ASSERT_TRUE(device.BeginDynamicBatching(ChannelBinding(), mask, 8, 12, false));
    testing::internal::CaptureStdout();
    const VertexBufferData source = Interleaved(vertices, 4);
    device.DynamicBatchMesh(Matrix4x4f::identity, source, 0, 4, data, 0, 6);  // fits
    device.DynamicBatchMesh(Matrix4x4f::identity, source, 0, 4, data, 12, 3); // index 9 outside 0..3
    device.DynamicBatchMesh(Matrix4x4f::identity, source, 0, 4, data, 14, 3); // past the index data
    device.DynamicBatchMesh(Matrix4x4f::identity, source, 1, 3, data, 0, 3);  // index 0 below vertex 1
    VertexBufferData noTangents = source;
    noTangents.channelData[kShaderChannelTangent] = nullptr;
    device.DynamicBatchMesh(Matrix4x4f::identity, noTangents, 0, 4, data, 0, 3); // not the chunk's layout
    device.DynamicBatchMesh(Matrix4x4f::identity, source, 0, 4, data, 0, 6);     // 12 indices, 8 vertices: fits
    device.DynamicBatchMesh(Matrix4x4f::identity, source, 0, 4, data, 0, 3);     // a ninth vertex: no
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("does not fit its dynamic batch"), std::string::npos);
    const DynamicBatchState& batch = device.GetDynamicBatchState();
    EXPECT_EQ(batch.objectCount, 2u);
    EXPECT_EQ(batch.vertexCount, 8u);
    EXPECT_EQ(batch.indexCount, 12u);
    device.EndDynamicBatching(0, 4);
    EXPECT_EQ(device.GetFrameStats().batches, 1);
}
} // namespace
