#pragma once
// The per-vertex attributes of one mesh in a single aligned block, divided
// into up to four streams. Each stream interleaves, per vertex, the channels
// assigned to it, in channel order without gaps; streams follow each other,
// each starting at the running size rounded up to its alignment. The block
// is allocated 16 bytes longer than the layout needs, aligned to 32.
//
// A layout comes from a template of four streams of which only the channel
// masks and alignments count. The default template puts every channel in
// stream 0, so meshes made at run time interleave all of a vertex's channels
// and hand the block to the device as one buffer. A layout read from a file
// keeps the file's streams.
//
// Elements are reached through stride iterators (pointer and byte stride).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

// Where one channel lies: offset of vertex 0's element in the block (−1 when
// absent) and the bytes from one vertex's element to the next (0 when absent).
struct ChannelInfo
{
    SInt32 offset = -1;
    UInt32 stride = 0;
};

template <>
struct SerializeTraits<StreamInfo> : PlainStructSerializeTraits<StreamInfo>
{
    static const char* GetTypeString() { return "StreamInfo"; }
    template <class TransferFunction>
    static void Transfer(StreamInfo& data, TransferFunction& transfer)
    {
        if constexpr (kMovesBytes<TransferFunction>)
        {
            transfer.TransferBasicData(data);
        }
        else
        {
            transfer.Transfer(data.channelMask, "channelMask");
            transfer.Transfer(data.offset, "offset");
            transfer.Transfer(data.stride, "stride");
            transfer.Transfer(data.align, "align");
        }
    }
};
static_assert(sizeof(StreamInfo) == 16, "a stream moves as its four stored words");

// Every channel in stream 0, alignment 16 everywhere.
extern const StreamInfo kDefaultVertexStreams[kMaxVertexStreams];

// An element pointer and its byte stride over one channel; a null pointer
// stands for an absent channel.
template <class T>
class StrideIterator
{
public:
    StrideIterator() = default;
    StrideIterator(void* pointer, size_t stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](size_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * m_Stride); }
    StrideIterator& operator++()
    {
        m_Pointer += m_Stride;
        return *this;
    }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool operator!=(const StrideIterator& other) const { return m_Pointer != other.m_Pointer; }
    bool IsNull() const { return m_Pointer == nullptr; }
    void* GetPointer() const { return m_Pointer; }
    size_t GetStride() const { return m_Stride; }

private:
    uint8_t* m_Pointer = nullptr;
    size_t m_Stride = 0;
};

class VertexData
{
public:
    static const char* GetTypeString() { return "VertexData"; }

    VertexData();
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Lays the data out for `vertexCount` vertices of the channels in
    // `channelMask` with the stream template (null for the default), keeping
    // the values of the channels the old and new layouts share for the first
    // min(old, new) vertices. New elements hold no defined value.
    void Resize(UInt32 vertexCount, UInt32 channelMask, const StreamInfo* streams = nullptr);
    void Swap(VertexData& other);

    template <class T>
    StrideIterator<T> MakeStrideIterator(int channel) const
    {
        const ChannelInfo& info = m_Channels[channel];
        return StrideIterator<T>(info.offset < 0 ? nullptr : m_Data + info.offset, info.stride);
    }
    template <class T>
    StrideIterator<T> MakeEndIterator(int channel) const
    {
        const ChannelInfo& info = m_Channels[channel];
        if (info.offset < 0)
            return StrideIterator<T>(nullptr, info.stride);
        return StrideIterator<T>(m_Data + info.offset + static_cast<size_t>(m_VertexCount) * info.stride,
                                 info.stride);
    }

    UInt32 GetVertexCount() const { return m_VertexCount; }
    UInt32 GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int channel) const { return m_Channels[channel].offset != -1; }
    uint8_t* GetDataPtr() const { return m_Data; }
    UInt32 GetDataSize() const { return m_DataSize; }
    UInt32 GetVertexSize() const { return m_VertexSize; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }

    // The bytes the stored streams, channels and vertex count need.
    UInt32 ComputeRequiredDataSize() const;
    // Only stream 0 holds channels and it starts the block: the layout of
    // the default template for these channels.
    bool IsSingleStream() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Fills m_Streams from the template (masks and alignments) for the
    // channels and count; returns the data size.
    UInt32 ComputeLayout(const StreamInfo* streams, UInt32 channelMask, UInt32 vertexCount);
    void ComputeChannels(UInt32 channelMask, ChannelInfo* channels) const;
    void AllocateBlock(UInt32 dataSize);
    void FreeBlock();

    StreamInfo m_Streams[kMaxVertexStreams];
    ChannelInfo m_Channels[kShaderChannelCount];
    UInt32 m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    UInt32 m_CurrentChannels = 0;
    UInt32 m_VertexCount = 0;
    UInt32 m_DataSize = 0;
};

// Writes `count` vertices tightly packed into `destination`: positions by
// `matrix` as points, normals and tangents (xyz, w copied) by its upper 3×3
// (not renormalised), colours and both UV sets copied; only the channels
// whose source pointer is given, in channel order. Every given source
// advances by `stride` bytes per vertex.
void TransformVertices(const void* const sources[kShaderChannelCount], size_t stride, size_t count,
                       const Matrix4x4f& matrix, void* destination);

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
    {
        UInt32 channels = 0;
        transfer.Transfer(channels, "m_CurrentChannels");
        transfer.Transfer(m_VertexCount, "m_VertexCount");
        for (StreamInfo& stream : m_Streams)
            transfer.Transfer(stream, "m_Streams");
        if (m_VertexCount != 0 && channels == 0)
        {
            for (const StreamInfo& stream : m_Streams)
                channels |= stream.channelMask;
        }
        channels &= kShaderChannelMaskAll;
        // The file's offsets and strides give way to the computed ones.
        StreamInfo streams[kMaxVertexStreams];
        std::memcpy(streams, m_Streams, sizeof(streams));
        ComputeLayout(streams, channels, m_VertexCount);
        ComputeChannels(channels, m_Channels);
        m_CurrentChannels = channels;
        const SInt32 length = transfer.BeginTypelessData();
        FreeBlock();
        AllocateBlock(static_cast<UInt32>(length));
        transfer.ReadTypelessData(length, m_Data);
        transfer.EndTypelessData();
    }
    else if constexpr (std::is_same_v<TransferFunction, WriteTransfer>)
    {
        transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
        transfer.Transfer(m_VertexCount, "m_VertexCount");
        for (StreamInfo& stream : m_Streams)
            transfer.Transfer(stream, "m_Streams");
        transfer.BeginTypelessData(static_cast<SInt32>(m_DataSize));
        transfer.WriteTypelessData(static_cast<SInt32>(m_DataSize), m_Data);
        transfer.EndTypelessData();
    }
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
        transfer.Transfer(m_VertexCount, "m_VertexCount");
        static const char* const kStreamNames[kMaxVertexStreams] = {"m_Streams[0]", "m_Streams[1]", "m_Streams[2]",
                                                                    "m_Streams[3]"};
        for (int i = 0; i < kMaxVertexStreams; ++i)
            transfer.Transfer(m_Streams[i], kStreamNames[i]);
        transfer.BeginTypelessData("m_DataSize", 0);
        transfer.EndTypelessData();
    }
    // Reference remapping: no references.
}
