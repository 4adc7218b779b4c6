#pragma once
// Reads or writes a sequence of typed values on a bit stream, the same call
// sequence serving both directions.
//
// Plain mode writes each value in its own form. Delta mode compares each
// value with the value at the same position of a previous state: a changed
// value is written behind a 1 bit, an unchanged one costs a 0 bit (a bool is
// always just its own bit), and the full new state is collected byte by byte
// as the base of the next comparison. Delta mode is on exactly when a
// new-state array is given; an empty previous state compares with zero.
//
// State bytes, in call order, little-endian, no padding: bool and byte 1,
// int, unsigned int and float 4, NetworkViewID 12 (prefix, ID, type), byte
// block an int32 length and the bytes.
//
// Wire forms: bool 1 bit, byte 8, int and float 32 big-endian, Vector3 and
// Quaternion their members as floats, NetworkViewID its compact form, a byte
// block its bytes only (the caller sends the length before it).
//
// A read past the end leaves the value as it was and clears ok; the sequence
// goes on, and callers test ok at the end.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/Transport/BitStream.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

class NetworkBitPacker
{
public:
    NetworkBitPacker(BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading) {}
    NetworkBitPacker(BitStream& stream, dynamic_array<uint8_t>* newState, const uint8_t* previousState,
                     uint32_t previousSize, bool reading)
        : m_Stream(stream)
        , m_Reading(reading)
        , m_Previous(previousState)
        , m_PreviousSize(previousState ? previousSize : 0)
        , m_NewState(newState)
    {
    }

    void Serialize(bool& value);
    void Serialize(uint8_t& value) { SerializeValue(value, [](uint8_t a, uint8_t b) { return a != b; }); }
    void Serialize(int8_t& value) { SerializeValue(value, [](int8_t a, int8_t b) { return a != b; }); }
    void Serialize(int32_t& value) { SerializeValue(value, [](int32_t a, int32_t b) { return a != b; }); }
    void Serialize(uint32_t& value) { SerializeValue(value, [](uint32_t a, uint32_t b) { return a != b; }); }
    // Changed when the difference is not below maximumDelta: 0 makes any
    // value count, and a NaN always counts.
    void Serialize(float& value, float maximumDelta)
    {
        SerializeValue(value, [maximumDelta](float a, float b) { return !(std::fabs(a - b) < maximumDelta); });
    }
    __attribute__((always_inline)) void Serialize(Vector3f& value, float maximumDelta)
    {
        const float deltas[3] = {maximumDelta, maximumDelta, maximumDelta};
        SerializeFloats<3>(&value.x, deltas);
    }
    __attribute__((always_inline)) void Serialize(Quaternionf& value, float maximumDelta)
    {
        const float deltas[4] = {maximumDelta, maximumDelta, maximumDelta, maximumDelta};
        SerializeFloats<4>(&value.x, deltas);
    }
    // A run of floats, each with its own maximum delta: the same bits and
    // state bytes as a Serialize of each in turn, but a whole state of
    // vectors grows the new state once and reads the previous one in one copy.
    template <int count>
    __attribute__((always_inline)) void Serialize(float (&values)[count], const float (&maximumDeltas)[count])
    {
        SerializeFloats<count>(values, maximumDeltas);
    }
    // An ID the compact form cannot hold is not written: an unassigned ID
    // goes in its place and ok is cleared.
    void Serialize(NetworkViewID& value);
    // Reads take readLength bytes when the block was sent.
    void SerializeBlock(std::vector<uint8_t>& block, uint32_t readLength);

    bool IsReading() const { return m_Reading; }
    bool HasChanged() const { return m_Changed; }
    bool IsOk() const { return m_Ok; }
    bool IsDelta() const { return m_NewState != nullptr; }

private:
    // What one AppendBits takes.
    static constexpr uint32_t kMaximumPendingBits = 57;

    // Floats one after another, each as a float of its own; a delta write
    // appends their state bytes in one go.
    template <int count>
    __attribute__((always_inline)) void SerializeFloats(float* members, const float* maximumDeltas)
    {
        // A pending word is written before a changed member would overflow
        // it; the unchanged bits after one changed member must fit beside it.
        static_assert(count > 0 && 33 + (count - 1) <= kMaximumPendingBits, "a run of 1 to 25 floats");
        if (!m_NewState || m_Reading)
        {
            for (int i = 0; i < count; ++i)
                Serialize(members[i], maximumDeltas[i]);
            return;
        }
        const size_t size = m_NewState->size();
        m_NewState->resize_uninitialized(size + count * sizeof(float), true);
        if (m_NewState->size() != size + count * sizeof(float))
            return;
        uint8_t* state = m_NewState->data() + size;
        float previous[count] = {};
        if (m_PreviousPosition + count * sizeof(float) <= m_PreviousSize)
        {
            std::memcpy(previous, m_Previous + m_PreviousPosition, count * sizeof(float));
            m_PreviousPosition += count * sizeof(float);
        }
        else
        {
            for (int i = 0; i < count; ++i)
                previous[i] = TakePrevious<float>();
        }
        // The members' change bits and changed values gather in one word
        // that goes to the stream when the next one would not fit, so a
        // run costs a stream write per word rather than one a member.
        uint64_t pending = 0;
        uint32_t pendingBits = 0;
#pragma GCC unroll 16
        for (int i = 0; i < count; ++i)
        {
            const float value = members[i];
            const bool changed = !(std::fabs(value - previous[i]) < maximumDeltas[i]);
            if (changed)
            {
                if (pendingBits > kMaximumPendingBits - 33)
                {
                    m_Stream.AppendBits(pending, pendingBits);
                    pending = 0;
                    pendingBits = 0;
                }
                uint32_t bits;
                std::memcpy(&bits, &value, sizeof(bits));
                pending = pending << 33 | uint64_t(1) << 32 | bits;
                pendingBits += 33;
                m_Changed = true;
            }
            else
            {
                pending <<= 1;
                pendingBits += 1;
            }
            std::memcpy(state + i * sizeof(float), changed ? &value : &previous[i], sizeof(float));
        }
        m_Stream.AppendBits(pending, pendingBits);
    }

    // Inlined into every caller: a state of many small values is packed in
    // one pass without a call per value.
    template <class T, class Differs>
    __attribute__((always_inline)) void SerializeValue(T& value, Differs differs)
    {
        if (!m_NewState)
        {
            if (m_Reading)
                m_Ok &= ReadPlain(value);
            else
            {
                WritePlain(value);
                m_Changed = true;
            }
            return;
        }
        const T previous = TakePrevious<T>();
        if (m_Reading)
        {
            bool changed = false;
            if (!m_Stream.Read(changed))
                m_Ok = false;
            else if (changed)
                m_Ok &= ReadPlain(value);
            else
                value = previous;
            AppendState(value);
            return;
        }
        if (differs(value, previous))
        {
            WriteChanged(value);
            AppendState(value);
            m_Changed = true;
        }
        else
        {
            m_Stream.Write0();
            AppendState(previous);
        }
    }

    template <class T>
    T TakePrevious()
    {
        T value{};
        if (m_PreviousPosition + sizeof(T) <= m_PreviousSize)
            std::memcpy(&value, m_Previous + m_PreviousPosition, sizeof(T));
        m_PreviousPosition += sizeof(T);
        return value;
    }

    template <class T>
    void AppendState(const T& value)
    {
        const size_t size = m_NewState->size();
        m_NewState->resize_uninitialized(size + sizeof(T), true);
        if (m_NewState->size() == size + sizeof(T))
            std::memcpy(m_NewState->data() + size, &value, sizeof(T));
    }

    template <class T>
    bool ReadPlain(T& value)
    {
        return m_Stream.Read(value);
    }
    template <class T>
    void WritePlain(const T& value)
    {
        m_Stream.Write(value);
    }

    // The change bit and the value's plain form; a 32-bit value goes in one
    // write of 33 bits.
    template <class T>
    void WriteChanged(const T& value)
    {
        if constexpr (sizeof(T) == 4 && std::is_arithmetic_v<T>)
        {
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof(bits));
            m_Stream.AppendBits((uint64_t(1) << 32) | bits, 33);
        }
        else
        {
            m_Stream.Write1();
            WritePlain(value);
        }
    }

    BitStream& m_Stream;
    bool m_Reading;
    bool m_Changed = false;
    bool m_Ok = true;
    const uint8_t* m_Previous = nullptr;
    uint32_t m_PreviousSize = 0;
    uint32_t m_PreviousPosition = 0;
    dynamic_array<uint8_t>* m_NewState = nullptr;
};

template <>
inline bool NetworkBitPacker::ReadPlain(NetworkViewID& value)
{
    NetworkViewID read;
    if (!read.Read(m_Stream))
        return false;
    value = read;
    return true;
}

template <>
void NetworkBitPacker::WritePlain(const NetworkViewID& value);
