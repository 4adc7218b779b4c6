/*
 * Keeps vertex channels in one memory block divided into streams, each of which interleaves the
 * channels in its mask. Resize drives the rest: it saves the old layout, lets ComputeLayout
 * rewrite m_Streams, derives channel offsets from that with ComputeChannels, and then either
 * reallocates the block or copies the shared channels into a new one. ComputeChannels reads the
 * offsets and strides that ComputeLayout sets, so that order matters. TransformVertices stands
 * apart and works only on the pointers it is given.
 */
#include "Runtime/Filters/Mesh/VertexData.h"

#include <algorithm>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"

// The first stream takes every channel and the others are empty. Offsets and strides are 0 because
// ComputeLayout works them out from the masks and the vertex count.
const StreamInfo kDefaultVertexStreams[kMaxVertexStreams] = {
    {kShaderChannelMaskAll, 0, 0, 16}, {0, 0, 0, 16}, {0, 0, 0, 16}, {0, 0, 0, 16}};

namespace
{
// Bytes allocated past the vertex data. AllocateBlock and the reallocation in Resize both add
// them, while m_DataSize leaves them out.
constexpr size_t kBlockSlack = 16;
constexpr size_t kBlockAlignment = 32;

// One run of bytes copied per vertex when a layout changes: neighbouring
// channels that lie next to each other in both layouts copy as one run.
struct CopyRun
{
    // The two positions are byte offsets of the run in the first vertex, counted from the start of
    // each block.
    size_t from;
    size_t fromStride;
    size_t to;
    size_t toStride;
    size_t bytes;
};

// Finishes one run for all vertices before the next. The two blocks must not overlap, as memcpy
// requires.
void CopyRuns(const uint8_t* source, uint8_t* destination, const CopyRun* runs, int runCount, size_t vertexCount)
{
    for (int r = 0; r < runCount; ++r)
    {
        const CopyRun& run = runs[r];
        const uint8_t* from = source + run.from;
        uint8_t* to = destination + run.to;
        for (size_t v = 0; v < vertexCount; ++v)
        {
            std::memcpy(to, from, run.bytes);
            from += run.fromStride;
            to += run.toStride;
        }
    }
}
} // namespace

VertexData::VertexData()
{
    std::memcpy(m_Streams, kDefaultVertexStreams, sizeof(m_Streams));
}

VertexData::~VertexData()
{
    FreeBlock();
}

// Overwrites m_Data without freeing it, so the caller must have released or taken over the old
// block.
void VertexData::AllocateBlock(UInt32 dataSize)
{
    m_DataSize = dataSize;
    m_Data = static_cast<uint8_t*>(ORVEX_MALLOC_ALIGNED(kMemVertexData, dataSize + kBlockSlack, kBlockAlignment));
}

void VertexData::FreeBlock()
{
    if (m_Data)
        ORVEX_FREE(kMemVertexData, m_Data);
    // Clearing the pointer makes a second call do nothing.
    m_Data = nullptr;
}

// Accepts m_Streams itself to keep the current arrangement, or null for the default one. From the
// given streams only the masks and alignments count; offsets and strides are computed anew. It
// changes m_Streams and m_VertexSize but not m_VertexCount, and returns the bytes needed, without
// the slack.
UInt32 VertexData::ComputeLayout(const StreamInfo* streams, UInt32 channelMask, UInt32 vertexCount)
{
    if (streams != m_Streams)
        std::memcpy(m_Streams, streams ? streams : kDefaultVertexStreams, sizeof(m_Streams));
    uint64_t running = 0;
    m_VertexSize = 0;
    for (StreamInfo& stream : m_Streams)
    {
        stream.channelMask &= channelMask;
        stream.stride = 0;
        stream.offset = 0;
        // A file's alignment that is not a power of two would break the rounding.
        if (stream.align == 0 || (stream.align & (stream.align - 1)) != 0)
            stream.align = 16;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if (stream.channelMask & (1u << channel))
                stream.stride += GetVertexChannelSize(channel);
        }
        // An empty stream keeps offset 0 and adds no padding.
        if (stream.channelMask == 0)
            continue;
        // Rounds the start up to the alignment: after 3 vertices of 24 bytes the total is 72, and
        // a stream aligned to 16 starts at 80. The sum is 64 bits wide so that a huge count cannot
        // wrap to a small size.
        running = (running + stream.align - 1) & ~static_cast<uint64_t>(stream.align - 1);
        stream.offset = static_cast<UInt32>(running);
        running += static_cast<uint64_t>(stream.stride) * vertexCount;
        m_VertexSize += stream.stride;
    }
    // At most 65535 vertices of 60 bytes reach a mesh; a file's count can be
    // anything, and its block is then too short for it (the mesh refuses it).
    return running > 0xFFFFFFF0u ? 0xFFFFFFF0u : static_cast<UInt32>(running);
}

// Measures the streams as they stand instead of laying them out again. It takes the furthest end,
// so the streams may lie in any order. The result stops at the largest 32-bit value.
UInt32 VertexData::ComputeRequiredDataSize() const
{
    uint64_t end = 0;
    for (const StreamInfo& stream : m_Streams)
    {
        if (stream.channelMask != 0)
            end = std::max<uint64_t>(end, stream.offset + static_cast<uint64_t>(stream.stride) * m_VertexCount);
    }
    return end > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<UInt32>(end);
}

// Also true when no stream has a channel, provided the first offset is 0.
bool VertexData::IsSingleStream() const
{
    for (int i = 1; i < kMaxVertexStreams; ++i)
    {
        if (m_Streams[i].channelMask != 0)
            return false;
    }
    return m_Streams[0].offset == 0;
}

// Within a stream, channels follow each other in index order without gaps. In Resize the streams
// have already been cut to the same mask, so every channel of a stream moves inVertex on. Channels
// in no stream keep the default ChannelInfo, whose offset Resize tests for being negative.
void VertexData::ComputeChannels(UInt32 channelMask, ChannelInfo* channels) const
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        channels[channel] = ChannelInfo();
    for (const StreamInfo& stream : m_Streams)
    {
        UInt32 inVertex = 0;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const UInt32 bit = 1u << channel;
            if (!(channelMask & stream.channelMask & bit))
                continue;
            channels[channel].offset = static_cast<SInt32>(stream.offset + inVertex);
            channels[channel].stride = stream.stride;
            inVertex += GetVertexChannelSize(channel);
        }
    }
}

// Keeps the data of channels present before and after, for as many vertices as both sizes have.
// Bytes of added vertices and channels are not written here, so the caller has to fill them.
void VertexData::Resize(UInt32 vertexCount, UInt32 channelMask, const StreamInfo* streams)
{
    channelMask &= kShaderChannelMaskAll;
    if (streams == m_Streams && channelMask == m_CurrentChannels && vertexCount == m_VertexCount)
    {
        // The size per vertex can still be 0 although the streams are set; it is then summed from
        // their strides.
        if (m_VertexSize == 0)
        {
            for (const StreamInfo& stream : m_Streams)
                m_VertexSize += stream.channelMask ? stream.stride : 0;
        }
        return;
    }

    // ComputeLayout overwrites m_Streams, even when streams points to it, so the old layout has to
    // be saved before that call. The old channel offsets are needed later to find the data in the
    // old block.
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    ChannelInfo oldChannels[kShaderChannelCount];
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    const UInt32 oldCount = m_VertexCount;
    const UInt32 oldChannelMask = m_CurrentChannels;

    const UInt32 dataSize = ComputeLayout(streams, channelMask, vertexCount);
    ChannelInfo newChannels[kShaderChannelCount];
    ComputeChannels(channelMask, newChannels);

    // In place only when the block keeps the very layout it has: the same
    // channels in the same single stream, so no offset depends on the count.
    bool sameLayout = m_Data && channelMask == oldChannelMask;
    int usedStreams = 0;
    for (int i = 0; i < kMaxVertexStreams && sameLayout; ++i)
    {
        usedStreams += m_Streams[i].channelMask != 0 ? 1 : 0;
        sameLayout = m_Streams[i].channelMask == oldStreams[i].channelMask &&
                     (m_Streams[i].channelMask == 0 || m_Streams[i].offset == oldStreams[i].offset);
    }
    // With two streams the second starts after all vertices of the first, so a new count would
    // move it. With one, growing or shrinking only changes the end of the block.
    if (sameLayout && usedStreams <= 1)
    {
        m_Data = static_cast<uint8_t*>(ReallocateWithLabel(m_Data, dataSize + kBlockSlack, kBlockAlignment,
                                                           kMemVertexData, kAllocateOptionNone, __FILE__, __LINE__));
        // Offsets and strides are the same as before, so m_Channels and m_CurrentChannels need no
        // update.
        m_DataSize = dataSize;
        m_VertexCount = vertexCount;
        return;
    }

    // The old block stays alive until its channels have been copied, and is freed only after that.
    uint8_t* oldData = m_Data;
    m_Data = nullptr;
    AllocateBlock(dataSize);
    if (oldData)
    {
        CopyRun runs[kShaderChannelCount];
        int runCount = 0;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const ChannelInfo& from = oldChannels[channel];
            const ChannelInfo& to = newChannels[channel];
            if (from.offset < 0 || to.offset < 0)
                continue;
            const size_t bytes = GetVertexChannelSize(channel);
            CopyRun* last = runCount > 0 ? &runs[runCount - 1] : nullptr;
            // A channel joins the previous run only if both strides match and it directly follows
            // that run in both blocks. A position at 0 and a normal at 12 in both layouts become
            // one copy of 24 bytes per vertex; a gap in either layout starts a new run.
            if (last && last->fromStride == from.stride && last->toStride == to.stride &&
                last->from + last->bytes == static_cast<size_t>(from.offset) &&
                last->to + last->bytes == static_cast<size_t>(to.offset))
            {
                last->bytes += bytes;
                continue;
            }
            runs[runCount++] = {static_cast<size_t>(from.offset), from.stride, static_cast<size_t>(to.offset),
                                to.stride, bytes};
        }
        // Copying the smaller count stays inside both blocks: shrinking drops the last vertices,
        // growing leaves the new ones unwritten.
        CopyRuns(oldData, m_Data, runs, runCount, std::min(oldCount, vertexCount));
        ORVEX_FREE(kMemVertexData, oldData);
    }
    std::memcpy(m_Channels, newChannels, sizeof(m_Channels));
    m_CurrentChannels = channelMask;
    m_VertexCount = vertexCount;
}

// Exchanges the block pointers without copying vertices. The size, count and layout must move
// along with the pointer, since they describe that block.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

// Writes the channels of each vertex tightly packed, in the order of the tests below; a null
// source leaves its channel out. All sources advance by the same stride, and the destination needs
// room for the sum of the present channels times count. Normals and tangents are not normalised
// after the transform.
void TransformVertices(const void* const sources[kShaderChannelCount], size_t stride, size_t count,
                       const Matrix4x4f& matrix, void* destination)
{
    const uint8_t* source[kShaderChannelCount];
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        source[channel] = static_cast<const uint8_t*>(sources[channel]);
    auto* out = static_cast<uint8_t*>(destination);
    // Moves on by exactly the bytes written, so position, normal and tangent together take 12 + 12
    // + 16 = 40 bytes per vertex.
    auto put = [&out](const void* data, size_t bytes) {
        std::memcpy(out, data, bytes);
        out += bytes;
    };
    for (size_t v = 0; v < count; ++v)
    {
        if (source[kShaderChannelVertex])
        {
            Vector3f p;
            std::memcpy(&p, source[kShaderChannelVertex], sizeof(p));
            const Vector3f q = matrix.MultiplyPoint3(p);
            put(&q, sizeof(q));
        }
        if (source[kShaderChannelNormal])
        {
            Vector3f n;
            std::memcpy(&n, source[kShaderChannelNormal], sizeof(n));
            const Vector3f m = matrix.MultiplyVector3(n);
            put(&m, sizeof(m));
        }
        if (source[kShaderChannelColor])
            put(source[kShaderChannelColor], 4);
        if (source[kShaderChannelTexCoord0])
            put(source[kShaderChannelTexCoord0], 8);
        if (source[kShaderChannelTexCoord1])
            put(source[kShaderChannelTexCoord1], 8);
        if (source[kShaderChannelTangent])
        {
            float t[4];
            std::memcpy(t, source[kShaderChannelTangent], sizeof(t));
            const Vector3f m = matrix.MultiplyVector3(Vector3f(t[0], t[1], t[2]));
            // The fourth tangent component passes through unchanged; only the first three are a
            // direction.
            const float result[4] = {m.x, m.y, m.z, t[3]};
            put(result, sizeof(result));
        }
        for (const uint8_t*& pointer : source)
        {
            // Absent channels must stay null, because the tests above are made again for every
            // vertex.
            if (pointer)
                pointer += stride;
        }
    }
}
