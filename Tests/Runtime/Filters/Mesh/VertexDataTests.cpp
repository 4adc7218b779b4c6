// Vertex data: layouts from templates, resizing that keeps contents, the
// stored form (a hand-made two-stream block read at its documented offsets),
// and the transform of vertices into the default interleaved layout.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Filters/Mesh/VertexData.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"

namespace
{
// Checks where each channel lies inside one block of memory and that its bytes survive a change of
// layout. The expected numbers follow from the channel sizes, laid out in the order position 12,
// normal 12, colour 4, each UV set 8, tangent 16. For resizing, Fill writes bytes computed from
// channel, vertex and byte number, and HoldsFill recomputes them through the new offsets, so no
// copy of the old block is kept. The stored form goes from TwoStreamBlob through ReadField into
// the object, is read with stride iterators, and goes back out through WriteField.
constexpr UInt32 kPosNormalUv = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTexCoord0;
// Each row is channel mask, offset, stride and alignment. Offset and stride stay 0 in a template
// because Resize works them out from the vertex count and the channels asked for.
const StreamInfo kTwoStreams[kMaxVertexStreams] = {
    {kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTangent, 0, 0, 16},
    {kShaderChannelMaskColor | kShaderChannelMaskTexCoord0 | kShaderChannelMaskTexCoord1, 0, 0, 16},
    {0, 0, 0, 16},
    {0, 0, 0, 16}};
// Stream 1 may hold only the second UV set, which is not asked for.
const StreamInfo kUnsharedStream[kMaxVertexStreams] = {
    {kShaderChannelMaskAll & ~kShaderChannelMaskTexCoord1, 0, 0, 16},
    {kShaderChannelMaskTexCoord1, 0, 0, 16},
    {0, 0, 0, 16},
    {0, 0, 0, 16}};

// Writes a recognisable value into every element of every channel held.
void Fill(VertexData& data, float base)
{
    // Channels sit 40 apart, and v * 3 + b stays below 40 for the sizes used, so a value from one
    // channel cannot pass for another's. The sum is a float and has to stay below 256 to convert
    // to a byte; the highest is 7 + 5 * 40 + 2 * 3 + 15 = 228, the last tangent byte of the
    // two-stream test.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (!data.HasChannel(channel))
            continue;
        const ChannelInfo& info = data.GetChannel(channel);
        for (UInt32 v = 0; v < data.GetVertexCount(); ++v)
        {
            uint8_t* element = data.GetDataPtr() + info.offset + v * info.stride;
            for (int b = 0; b < GetVertexChannelSize(channel); ++b)
                element[b] = static_cast<uint8_t>(base + channel * 40 + v * 3 + b);
        }
    }
}

bool HoldsFill(const VertexData& data, float base, int channel, UInt32 vertices)
{
    const ChannelInfo& info = data.GetChannel(channel);
    // Only the first vertices are compared, since those added by growing have no known contents.
    // The base must be the one given to Fill.
    for (UInt32 v = 0; v < vertices; ++v)
    {
        const uint8_t* element = data.GetDataPtr() + info.offset + v * info.stride;
        for (int b = 0; b < GetVertexChannelSize(channel); ++b)
        {
            if (element[b] != static_cast<uint8_t>(base + channel * 40 + v * 3 + b))
                return false;
        }
    }
    return true;
}

TEST(VertexData, ANewObjectHoldsNothing)
{
    VertexData data;
    EXPECT_EQ(data.GetVertexCount(), 0u);
    EXPECT_EQ(data.GetChannelMask(), 0u);
    EXPECT_EQ(data.GetDataPtr(), nullptr);
    EXPECT_EQ(data.GetDataSize(), 0u);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        EXPECT_FALSE(data.HasChannel(channel));
        EXPECT_TRUE(data.MakeStrideIterator<float>(channel).IsNull());
        EXPECT_TRUE(data.MakeEndIterator<float>(channel).IsNull());
    }
    // The default template is in place before any Resize: stream 0 is ready to take every channel
    // although the object's own mask is still 0.
    EXPECT_EQ(data.GetStream(0).channelMask, UInt32(kShaderChannelMaskAll));
    EXPECT_EQ(data.GetStream(1).align, 16u);
}

TEST(VertexData, LayoutsFollowTheTemplate)
{
    struct Case
    {
        const char* name;
        UInt32 channels;
        const StreamInfo* streams;
        UInt32 vertices;
        // Two streams, 3 vertices: stream 0 is 12 + 12 + 16 = 40 bytes a vertex, 120 in all, and
        // stream 1 starts at the next aligned offset, 128. With 4 + 8 + 8 = 20 bytes a vertex it
        // ends at 128 + 60 = 188, while the vertex size is the sum of both strides, 60.
        UInt32 stride0, offset1, stride1, dataSize, vertexSize;
        std::vector<int> channelOffsets; // -1 absent
    } cases[] = {
        {"default, position normal uv", kPosNormalUv, nullptr, 10, 32, 0, 0, 320, 32, {0, 12, -1, 24, -1, -1}},
        {"two streams", kShaderChannelMaskAll, kTwoStreams, 3, 40, 128, 20, 188, 60, {0, 12, 128, 132, 140, 24}},
        {"a stream that shares nothing", kPosNormalUv, kUnsharedStream, 2, 32, 0, 0, 64, 32, {0, 12, -1, 24, -1, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VertexData data;
        data.Resize(c.vertices, c.channels, c.streams);
        EXPECT_EQ(data.GetStream(0).stride, c.stride0);
        EXPECT_EQ(data.GetStream(0).offset, 0u);
        EXPECT_EQ(data.GetStream(1).offset, c.offset1);
        EXPECT_EQ(data.GetStream(1).stride, c.stride1);
        EXPECT_EQ(data.GetStream(1).channelMask == 0, c.stride1 == 0);
        EXPECT_EQ(data.GetDataSize(), c.dataSize);
        EXPECT_EQ(data.GetVertexSize(), c.vertexSize);
        EXPECT_EQ(data.GetChannelMask(), c.channels);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32, 0u);
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            EXPECT_EQ(data.GetChannel(channel).offset, c.channelOffsets[channel]) << "channel " << channel;
            if (c.channelOffsets[channel] >= 0)
            {
                auto begin = data.MakeStrideIterator<uint8_t>(channel);
                auto end = data.MakeEndIterator<uint8_t>(channel);
                int steps = 0;
                // Stepping must land exactly on the end iterator, so the step has to be the
                // channel's stride and not the size of the uint8_t it is read as.
                for (; begin != end; ++begin)
                    ++steps;
                EXPECT_EQ(steps, static_cast<int>(c.vertices));
            }
        }
    }
}

TEST(VertexData, ResizingKeepsWhatBothLayoutsShare)
{
    struct Step
    {
        const char* name;
        UInt32 vertices;
        UInt32 channels;
        const StreamInfo* streams;
        // The smaller of the old count, 4, and the new one. The later steps keep all four vertices
        // but move channels: adding colours pushes the UVs from offset 24 to 28 and the stride
        // from 32 to 36, dropping normals pulls them back to 12.
        UInt32 keptVertices;
    } steps[] = {
        {"grow", 6, kPosNormalUv, nullptr, 4},
        {"shrink", 2, kPosNormalUv, nullptr, 2},
        {"add colours", 4, kPosNormalUv | kShaderChannelMaskColor, nullptr, 4},
        {"drop normals", 4, kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0, nullptr, 4},
        {"into two streams", 4, kPosNormalUv, kTwoStreams, 4},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        VertexData data;
        data.Resize(4, kPosNormalUv, nullptr);
        Fill(data, 1);
        data.Resize(step.vertices, step.channels, step.streams);
        EXPECT_EQ(data.GetVertexCount(), step.vertices);
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const bool shared = (kPosNormalUv & step.channels & (1u << channel)) != 0;
            EXPECT_EQ(data.HasChannel(channel), (step.channels & (1u << channel)) != 0);
            if (shared)
            {
                EXPECT_TRUE(HoldsFill(data, 1, channel, step.keptVertices)) << "channel " << channel;
            }
        }
    }
}

TEST(VertexData, AFileLayoutOfTwoStreamsGrowsUnderTheDefaultWithoutLosingData)
{
    // Same channels, new single-stream template: the offsets move, so the
    // block cannot simply grow in place.
    VertexData data;
    data.Resize(3, kShaderChannelMaskAll, kTwoStreams);
    Fill(data, 7);
    data.Resize(5, kShaderChannelMaskAll, nullptr);
    EXPECT_EQ(data.GetStream(1).channelMask, 0u);
    // Colour moves from 128 to 24, where the first tangent used to be. Writing it there before
    // that tangent was copied would destroy the tangent, which the loop below would notice.
    EXPECT_EQ(data.GetChannel(kShaderChannelColor).offset, 24);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        EXPECT_TRUE(HoldsFill(data, 7, channel, 3)) << "channel " << channel;
}

// Builds the stored bytes: channel mask, vertex count 3, four stream descriptions of four words
// each, then the data size and the data. The stream masks are sums of 1 << channel: 35 is
// position, normal and tangent (1 + 2 + 32), 28 is colour and both UV sets (4 + 8 + 16).
std::vector<uint8_t> TwoStreamBlob(UInt32 storedChannels)
{
    StreamBuilderBytes out;
    out.UInt(storedChannels).UInt(3);
    // Offsets and strides as a careless writer left them: recomputed on reading.
    out.UInt(35).UInt(999).UInt(1).UInt(16);
    out.UInt(28).UInt(5).UInt(7).UInt(16);
    out.UInt(0).UInt(0).UInt(0).UInt(16);
    out.UInt(0).UInt(0).UInt(0).UInt(16);
    // Normals and the first UV set are left at zero; the other channels are written over it at
    // their offsets.
    std::vector<uint8_t> block(188, 0);
    auto put = [&block](size_t at, const void* value, size_t size) { std::memcpy(&block[at], value, size); };
    for (UInt32 v = 0; v < 3; ++v)
    {
        const float position[3] = {float(v), 10.0f + v, 20.0f + v};
        const float tangent[4] = {1, 0, 0, -1.0f - v};
        const uint8_t color[4] = {uint8_t(10 * v), 1, 2, 255};
        const float uv1[2] = {0.5f * v, 0.25f};
        put(v * 40 + 0, position, 12);
        put(v * 40 + 24, tangent, 16);
        put(128 + v * 20, color, 4);
        put(128 + v * 20 + 12, uv1, 8);
    }
    out.UInt(188).Raw(block.data(), block.size());
    return out.bytes;
}

TEST(VertexData, AHandMadeTwoStreamBlockReadsAtItsDocumentedOffsets)
{
    // With a stored mask of 0 the reader has to combine the stream masks, 35 | 28 = 63, which is
    // all six channels.
    for (UInt32 stored : {UInt32(kShaderChannelMaskAll), 0u})
    {
        SCOPED_TRACE(stored);
        const std::vector<uint8_t> bytes = TwoStreamBlob(stored);
        VertexData data;
        EXPECT_EQ(ReadField(bytes, data), bytes.size());
        EXPECT_EQ(data.GetChannelMask(), UInt32(kShaderChannelMaskAll)) << "a mask of 0 comes from the streams";
        EXPECT_EQ(data.GetStream(0).stride, 40u);
        EXPECT_EQ(data.GetStream(1).offset, 128u);
        EXPECT_EQ(data.GetStream(1).stride, 20u);
        EXPECT_EQ(data.GetDataSize(), 188u);
        auto positions = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        auto tangents = data.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
        auto colors = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
        auto uv1 = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
        EXPECT_EQ(positions[2], Vector3f(2, 12, 22));
        EXPECT_EQ(tangents[1].w, -2.0f);
        EXPECT_EQ(colors[2], ColorRGBA32(20, 1, 2, 255));
        EXPECT_EQ(uv1[1].x, 0.5f);

        // Written back as read, with the computed offsets and strides.
        const std::vector<uint8_t> written = WriteField(data);
        // The sizes must agree before the iterators below are moved 80 bytes in. That start lies
        // past the 72 bytes of mask, count and stream descriptions, which may differ because they
        // were recomputed. The stream 0 words at byte 8 show it: offset 999 became 0 and stride 1
        // became 40.
        ASSERT_EQ(written.size(), bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(written.begin() + 80, written.end()),
                  std::vector<uint8_t>(bytes.begin() + 80, bytes.end()));
        UInt32 stream0[4];
        std::memcpy(stream0, &written[8], sizeof(stream0));
        EXPECT_EQ(stream0[1], 0u);
        EXPECT_EQ(stream0[2], 40u);
    }
}

TEST(VertexData, TransformVerticesPacksTheGivenChannelsInOrder)
{
    VertexData data;
    const UInt32 channels = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor |
                            kShaderChannelMaskTangent;
    data.Resize(2, channels, nullptr);
    auto positions = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    auto normals = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    auto colors = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    auto tangents = data.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
    for (int v = 0; v < 2; ++v)
    {
        positions[v] = Vector3f(1.0f + v, 0, 0);
        normals[v] = Vector3f(0, 1, 0);
        colors[v] = ColorRGBA32(1, 2, 3, uint8_t(v));
        tangents[v] = Vector4f(1, 0, 0, -1);
    }
    // The UV entries stay null, as this layout holds no UV sets.
    const void* sources[kShaderChannelCount] = {};
    for (int channel : {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelColor, kShaderChannelTangent})
        sources[channel] = data.MakeStrideIterator<uint8_t>(channel).GetPointer();
    // The scale applies before the translation: x = 2 of vertex 1 becomes 4, and z becomes 5.
    // Normals and tangents take the scale without the translation and are not normalised, giving
    // (0, 3, 0) and (2, 0, 0), and the tangent's w stays -1.
    Matrix4x4f matrix = Matrix4x4f::MakeTranslation(Vector3f(0, 0, 5));
    matrix.Scale(Vector3f(2, 3, 1));
    float out[2][11];
    TransformVertices(sources, data.GetVertexSize(), 2, matrix, out);
    const float expected1[11] = {4, 0, 5, 0, 3, 0, 0, 2, 0, 0, -1};
    // Slot 6 holds four colour bytes, not a number. They are checked as bytes, then zeroed so that
    // the float comparison can cover all 11 slots.
    const auto* color = reinterpret_cast<const uint8_t*>(&out[1][6]);
    EXPECT_EQ(ColorRGBA32(color[0], color[1], color[2], color[3]), ColorRGBA32(1, 2, 3, 1));
    out[1][6] = 0;
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(out[1][i], expected1[i]) << i;
}
} // namespace
