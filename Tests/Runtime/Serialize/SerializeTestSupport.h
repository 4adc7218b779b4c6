#pragma once
// Shared pieces of the serialization tests: a log recorder, a stream of
// blocks in memory, write/read round trips of single fields, a persistent
// store that converts file-local references by a table, and a text dump of
// type trees for golden comparisons.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/TransferFunctions.h"

// One line per node, depth first: name (type) size, the index when asked
// for, meta flags, and the marks for arrays and versions other than 1.
inline void DumpTypeTree(const TypeTree& node, bool withIndex, int depth, std::ostringstream& out)
{
    out << std::string(depth * 2, ' ') << node.m_Name << " (" << node.m_Type << ") size " << node.m_ByteSize;
    if (withIndex)
        out << " index " << node.m_Index;
    out << " flags 0x" << std::hex << node.m_MetaFlag << std::dec;
    if (node.m_IsArray)
        out << " array";
    if (node.m_Version != 1)
        out << " version " << node.m_Version;
    out << "\n";
    for (const TypeTree& child : node.m_Children)
        DumpTypeTree(child, withIndex, depth + 1, out);
}

inline std::string DumpTypeTree(const TypeTree& root, bool withIndex = true)
{
    std::ostringstream out;
    DumpTypeTree(root, withIndex, 0, out);
    return out.str();
}

struct LoggedMessage
{
    std::string text;
    int mode;
    std::string file;
    int line;
    int contextInstanceID;
};

// Records every message logged while it lives.
class LogRecorder
{
public:
    LogRecorder()
    {
        Messages().clear();
        SetLogRewriteHook(&Record);
    }
    ~LogRecorder() { SetLogRewriteHook(nullptr); }

    const std::vector<LoggedMessage>& Get() const { return Messages(); }
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const LoggedMessage& message : Messages())
            count += message.text == text ? 1 : 0;
        return count;
    }
    void Clear() { Messages().clear(); }

private:
    static std::vector<LoggedMessage>& Messages()
    {
        static std::vector<LoggedMessage> messages;
        return messages;
    }
    static void Record(const std::string& message, std::string&, std::string&, int, std::string& file, int& line,
                       int mode, int contextInstanceID)
    {
        Messages().push_back({message, mode, file, line, contextInstanceID});
    }
};

inline std::string CorruptionMessage(const std::string& path)
{
    return "The file '" + path + "' is corrupted! Remove it and launch orvex again!\n[Position out of bounds!]";
}

// Bytes cut into blocks of one size (the last may be short), for a
// MemoryCacherReadBlocks.
class BlockStream
{
public:
    BlockStream(const std::vector<uint8_t>& bytes, size_t blockSize) : m_Length(bytes.size())
    {
        for (size_t start = 0; start < bytes.size(); start += blockSize)
        {
            m_Storage.emplace_back(bytes.begin() + start, bytes.begin() + std::min(bytes.size(), start + blockSize));
            m_Storage.back().resize(blockSize);
        }
        for (std::vector<uint8_t>& block : m_Storage)
            m_Pointers.push_back(block.data());
    }
    uint8_t** GetBlocks() { return m_Pointers.empty() ? nullptr : m_Pointers.data(); }
    size_t GetLength() const { return m_Length; }

private:
    std::vector<std::vector<uint8_t>> m_Storage;
    std::vector<uint8_t*> m_Pointers;
    size_t m_Length;
};

// Writes the field alone, after `offset` bytes of padding, into blocks of the size.
template <class T>
std::vector<uint8_t> WriteField(T& value, int options = 0, size_t blockSize = 256, size_t offset = 0)
{
    BlockMemoryCacheWriter writer(kMemIOTemp, blockSize);
    WriteTransfer transfer(options);
    transfer.GetCache().Begin(writer);
    for (size_t i = 0; i < offset; ++i)
    {
        UInt8 pad = 0xEE;
        transfer.Transfer(pad, "pad");
    }
    transfer.Transfer(value, "value");
    transfer.GetCache().End();
    std::vector<uint8_t> bytes;
    writer.CopyTo(bytes);
    return bytes;
}

// Reads the field back from bytes written by WriteField; returns the bytes consumed.
template <class T>
size_t ReadField(const std::vector<uint8_t>& bytes, T& value, int options = 0, size_t blockSize = 256,
                 size_t offset = 0)
{
    BlockStream stream(bytes, blockSize);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), blockSize);
    ReadTransfer transfer(options);
    transfer.GetCache().Begin(reader, 0, bytes.size());
    for (size_t i = 0; i < offset; ++i)
    {
        UInt8 pad = 0;
        transfer.Transfer(pad, "pad");
    }
    transfer.Transfer(value, "value");
    return transfer.GetCache().End() - offset;
}

// Converts references by a table of (instance ID, (file ID, path ID)) and
// counts the conversions.
class TableStore : public PersistentObjectStore
{
public:
    Object* LoadObject(int) override { return nullptr; }
    Object* LoadObjectThreaded(int) override { return nullptr; }
    bool IsObjectAvailable(int) override { return false; }
    void MakeObjectUnpersistent(int, int) override {}
    int LocalIdentifierToInstanceID(int fileID, int pathID) override
    {
        ++conversions;
        for (const auto& entry : table)
        {
            if (entry.second == std::make_pair(fileID, pathID))
                return entry.first;
        }
        return 0;
    }
    void InstanceIDToLocalIdentifier(int instanceID, int& fileID, int& pathID) override
    {
        ++conversions;
        auto found = table.find(instanceID);
        fileID = found == table.end() ? 0 : found->second.first;
        pathID = found == table.end() ? 0 : found->second.second;
    }

    std::map<int, std::pair<int, int>> table;
    int conversions = 0;
};

// Installs a store for the scope.
class ScopedStore
{
public:
    explicit ScopedStore(PersistentObjectStore& store) : m_Previous(GetPersistentObjectStore())
    {
        SetPersistentObjectStore(&store);
    }
    ~ScopedStore() { SetPersistentObjectStore(m_Previous); }

private:
    PersistentObjectStore* m_Previous;
};
