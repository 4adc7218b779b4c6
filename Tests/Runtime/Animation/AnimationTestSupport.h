/*
 * Builds, reads and writes animation clip bytes for the tests, and makes the clips, keys and
 * tracks they start from. The builder at the bottom of it appends raw words and padded arrays; the
 * stored track and stored clip types lay their fields out through it in file order, without
 * checking that the fields agree. A test can therefore pack a track, copy the record, change one
 * field, place it in a clip section and read the result back. Sections are joined as plain bytes,
 * so each has to bring its own leading count and end on a 4-byte boundary.
 */
#pragma once
// Shared pieces of the animation tests: a builder of clip bytes written from
// the stored layout (for golden bytes and for files no writer would make),
// reading and writing a clip's bytes, and small key and track makers.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN compares unequal to everything, itself included, so a result is tested for it with
// std::isnan and not with an equality check.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Little-endian words, strings and byte arrays as transfers store them.
class StreamBuilder
{
public:
    StreamBuilder& Int(int32_t value) { return Raw(&value, 4); }
    StreamBuilder& UInt(uint32_t value) { return Raw(&value, 4); }
    StreamBuilder& Float(float value) { return Raw(&value, 4); }
    StreamBuilder& Floats(std::initializer_list<float> values)
    {
        for (float value : values)
            Float(value);
        return *this;
    }
    StreamBuilder& Byte(uint8_t value) { return Raw(&value, 1); }
    // Pads with zeros to the next multiple of 4, counted from the start of this builder: 5 bytes
    // become 8, and 8 stay 8.
    StreamBuilder& Align()
    {
        bytes.resize((bytes.size() + 3) / 4 * 4, 0);
        return *this;
    }
    // The length excludes the padding and there is no terminator. "Swing" takes 4 + 5 + 3 = 12
    // bytes, and an empty string only its 4-byte length.
    StreamBuilder& String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        Raw(text.data(), text.size());
        return Align();
    }
    StreamBuilder& ByteArray(const std::vector<uint8_t>& data)
    {
        Int(static_cast<int32_t>(data.size()));
        Raw(data.data(), data.size());
        return Align();
    }
    // Copies the host's own bytes without swapping, so the words are little-endian only on a
    // little-endian host.
    StreamBuilder& Raw(const void* data, size_t size)
    {
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
        return *this;
    }
    // A piece built elsewhere was padded from its own start, so it stays aligned only if this
    // builder's size is a multiple of 4 when it is added.
    StreamBuilder& Append(const std::vector<uint8_t>& more) { return Raw(more.data(), more.size()); }

    std::vector<uint8_t> bytes;
};

// One compressed record exactly as stored, fields free to disagree.
struct StoredCompressedTrack
{
    std::string path;
    // Kept apart from the data size, so a record can claim more or fewer items than its bytes
    // hold.
    uint32_t timeItems = 0;
    std::vector<uint8_t> timeData;
    uint8_t timeBits = 0;
    uint32_t valueItems = 0;
    std::vector<uint8_t> valueData;
    uint32_t slopeItems = 0;
    float slopeRange = 0, slopeStart = 0;
    std::vector<uint8_t> slopeData;
    uint8_t slopeBits = 0;
    int32_t pre = 2, post = 2;

    // The single byte of bit size is padded to a full word after times and slopes. The values have
    // no such byte, so the slope count follows their padded data directly.
    void AppendTo(StreamBuilder& out) const
    {
        out.String(path);
        out.UInt(timeItems).ByteArray(timeData).Byte(timeBits).Align();
        out.UInt(valueItems).ByteArray(valueData);
        out.UInt(slopeItems).Float(slopeRange).Float(slopeStart).ByteArray(slopeData).Byte(slopeBits).Align();
        out.Int(pre).Int(post);
    }

    // Copies a packed record field by field, giving a valid starting point from which a test can
    // spoil one field and leave the rest intact.
    static StoredCompressedTrack From(const CompressedAnimationCurve& record)
    {
        StoredCompressedTrack track;
        track.path = record.m_Path;
        track.timeItems = record.m_Times.m_NumItems;
        track.timeData.assign(record.m_Times.m_Data.begin(), record.m_Times.m_Data.end());
        track.timeBits = record.m_Times.m_BitSize;
        track.valueItems = record.m_Values.m_NumItems;
        track.valueData.assign(record.m_Values.m_Data.begin(), record.m_Values.m_Data.end());
        track.slopeItems = record.m_Slopes.m_NumItems;
        track.slopeRange = record.m_Slopes.m_Range;
        track.slopeStart = record.m_Slopes.m_Start;
        track.slopeData.assign(record.m_Slopes.m_Data.begin(), record.m_Slopes.m_Data.end());
        track.slopeBits = record.m_Slopes.m_BitSize;
        track.pre = record.m_PreInfinity;
        track.post = record.m_PostInfinity;
        return track;
    }
};

// A clip's bytes, section by section, in the stored order.
struct StoredClip
{
    std::string name = "Clip";
    bool compressed = false;
    std::vector<uint8_t> rotationTracks = Empty();
    std::vector<uint8_t> compressedTracks = Empty();
    std::vector<uint8_t> positionTracks = Empty();
    std::vector<uint8_t> scaleTracks = Empty();
    std::vector<uint8_t> floatTracks = Empty();
    float sampleRate = 60.0f;
    int32_t wrapMode = 0;
    std::vector<uint8_t> events = Empty();

    // A vector without elements is just its count, one zero word.
    static std::vector<uint8_t> Empty() { return StreamBuilder().Int(0).bytes; }

    // The compressed flag is one byte padded to a word. The sections go in exactly as given, so
    // one that is not a multiple of 4 long would shift everything after it.
    std::vector<uint8_t> Bytes() const
    {
        StreamBuilder out;
        out.String(name).Byte(compressed ? 1 : 0).Align();
        out.Append(rotationTracks).Append(compressedTracks).Append(positionTracks).Append(scaleTracks);
        out.Append(floatTracks).Float(sampleRate).Int(wrapMode).Floats({0, 0, 0, 0, 0, 0}).Append(events);
        return out.bytes;
    }
};

// Fills the clip from the bytes as a file load would, without the post-load hook.
inline size_t ReadClipBytes(AnimationClip& clip, const std::vector<uint8_t>& bytes, size_t blockSize = 64)
{
    // The bytes are served in blocks, 64 bytes each by default, so all but the smallest clips are
    // read across block borders. A smaller size moves those borders to other fields.
    BlockStream stream(bytes, blockSize);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), blockSize);
    ReadTransfer transfer;
    transfer.GetCache().Begin(reader, 0, bytes.size());
    clip.VirtualTransfer(transfer);
    // Callers compare this with the size of the input to see that the read used up all the bytes.
    return transfer.GetCache().End();
}

inline std::vector<uint8_t> WriteClipBytes(AnimationClip& clip)
{
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(clip, 0, bytes);
    return bytes;
}

// The clip is produced by class ID and cast without a check, so its class has to be registered
// first. It holds no keys yet, and the post-load hook is left to the caller; DeleteObject frees
// it.
inline AnimationClip* NewClip(const char* name)
{
    auto* clip = static_cast<AnimationClip*>(
        Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    return clip;
}

// The texts of the messages a recorder holds.
inline std::vector<std::string> LoggedTexts(const LogRecorder& log)
{
    // Keeps the order of logging, so a test can compare the whole list and catch extra or repeated
    // messages too.
    std::vector<std::string> texts;
    for (const LoggedMessage& message : log.Get())
        texts.push_back(message.text);
    return texts;
}

// Sets no slopes; a test that cares about them uses the key constructor that takes in and out
// slopes as well.
inline KeyframeTpl<Quaternionf> QuatKey(float time, const Quaternionf& value)
{
    return KeyframeTpl<Quaternionf>(time, value);
}

inline KeyframeTpl<Vector3f> Vec3Key(float time, const Vector3f& value)
{
    return KeyframeTpl<Vector3f>(time, value);
}

// The key type is deduced from the list, but the track type appears only in the result and has to
// be named, as in MakeTrack<Vector3Curve>("", {...}). The list must hold at least one key
// expression for that deduction to work.
template <class Track, class Key>
Track MakeTrack(const char* path, std::initializer_list<Key> keys)
{
    Track track;
    track.path = path;
    track.curve.SetKeys(keys.begin(), keys.size());
    return track;
}
