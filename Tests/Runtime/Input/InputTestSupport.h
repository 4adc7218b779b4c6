#pragma once
// Shared pieces of the time and input tests: a platform clock and a sleep the
// tests drive by hand, a log recorder, serialized streams built byte by byte,
// and managers made in code and read from bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/TransferFunctions.h"

// The clock reads `now`, then moves on by `stepPerReading`; the sleep moves
// it on by `sleepFactor` times what was asked. Both count their calls.
struct ManualClock
{
    static double now;
    static double stepPerReading;
    static double sleepFactor;
    static int readings;
    static std::vector<double> sleeps;

    static void Reset(double start)
    {
        now = start;
        stepPerReading = 0.0;
        sleepFactor = 1.0;
        readings = 0;
        sleeps.clear();
    }
    static double Read()
    {
        ++readings;
        const double value = now;
        now += stepPerReading;
        return value;
    }
    static void Sleep(double seconds)
    {
        sleeps.push_back(seconds);
        now += seconds * sleepFactor;
    }
};

inline double ManualClock::now = 0.0;
inline double ManualClock::stepPerReading = 0.0;
inline double ManualClock::sleepFactor = 1.0;
inline int ManualClock::readings = 0;
inline std::vector<double> ManualClock::sleeps;

// Records the text and mode of every message logged while it lives.
class LoggedLines
{
public:
    struct Line
    {
        std::string text;
        int mode;
    };

    LoggedLines()
    {
        Lines().clear();
        SetLogRewriteHook(&Record);
    }
    ~LoggedLines() { SetLogRewriteHook(nullptr); }

    const std::vector<Line>& Get() const { return Lines(); }
    int CountWithMode(int mode) const
    {
        int count = 0;
        for (const Line& line : Lines())
            count += line.mode == mode ? 1 : 0;
        return count;
    }

private:
    static std::vector<Line>& Lines()
    {
        static std::vector<Line> lines;
        return lines;
    }
    static void Record(const std::string& message, std::string&, std::string&, int, std::string&, int&, int mode, int)
    {
        Lines().push_back({message, mode});
    }
};

// A serialized stream written field by field, the way a file holds it:
// little-endian values, strings as a length and the characters padded to four.
class StreamBuilder
{
public:
    StreamBuilder& Int(int32_t value) { return Raw(&value, sizeof(value)); }
    StreamBuilder& Float(float value) { return Raw(&value, sizeof(value)); }
    StreamBuilder& Bool(bool value)
    {
        const uint8_t byte = value ? 1 : 0;
        return Raw(&byte, 1);
    }
    StreamBuilder& String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        Raw(text.data(), text.size());
        return Align();
    }
    StreamBuilder& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    StreamBuilder& Raw(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }

    std::vector<uint8_t> m_Bytes;
};

// Fills the object from the bytes through the read transfer, over blocks
// small enough that fields straddle block boundaries.
inline void ReadObjectFromBytes(Object& object, const std::vector<uint8_t>& bytes)
{
    constexpr size_t kBlockSize = 16;
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> blocks;
    for (size_t start = 0; start < bytes.size(); start += kBlockSize)
    {
        storage.emplace_back(bytes.begin() + start, bytes.begin() + std::min(bytes.size(), start + kBlockSize));
        storage.back().resize(kBlockSize);
    }
    for (std::vector<uint8_t>& block : storage)
        blocks.push_back(block.data());
    MemoryCacherReadBlocks reader(blocks.empty() ? nullptr : blocks.data(), bytes.size(), kBlockSize);
    ReadTransfer transfer;
    transfer.GetCache().Begin(reader, 0, bytes.size());
    object.VirtualTransfer(transfer);
    EXPECT_EQ(transfer.GetCache().End(), bytes.size()) << "the object read a different length than the stream holds";
}

inline std::vector<uint8_t> WriteBytes(Object& object)
{
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(object, 0, bytes);
    return bytes;
}

// An object made in code, as the loaders and scripts make them, deleted at
// the end of the scope (which also empties its manager slot).
template <class T>
class ScopedObject
{
public:
    ScopedObject() : m_Object(CreateObject<T>(kAfterLoadCreatedInCode, kMemBaseObject)) {}
    ~ScopedObject() { DeleteObject(m_Object); }
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;

    T& operator*() const { return *m_Object; }
    T* operator->() const { return m_Object; }
    T* Get() const { return m_Object; }

private:
    T* m_Object;
};
