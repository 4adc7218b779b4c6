#include "Runtime/Serialize/SerializedFileWriter.h"

#include <algorithm>
#include <climits>

namespace
{
// Appends integers in one byte order; the header is always big-endian, the
// metadata follows the file's byte order.
class SerializedBytesSink
{
public:
    SerializedBytesSink(std::vector<uint8_t>& bytes, bool bigEndian) : m_Bytes(bytes), m_BigEndian(bigEndian) {}

    void PutInteger(uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i)
        {
            const int shift = m_BigEndian ? (width - 1 - i) * 8 : i * 8;
            m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    void PutUInt32(uint32_t value) { PutInteger(value, 4); }
    void PutUInt16(uint16_t value) { PutInteger(value, 2); }
    void PutString(const std::string& text)
    {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.push_back(0);
    }

private:
    std::vector<uint8_t>& m_Bytes;
    bool m_BigEndian;
};

uint64_t AlignSerializedOffset(uint64_t offset, uint64_t alignment)
{
    return (offset + alignment - 1) / alignment * alignment;
}

bool IsWritableSerializedLayout(const std::vector<SerializedObjectData>& sortedObjects,
                                const SerializedFileWriteOptions& options)
{
    if (options.version == 1 || options.version > 9)
        return false;
    if (options.longPathIDs && options.version < 7)
        return false;
    for (size_t i = 0; i < sortedObjects.size(); ++i)
    {
        if (i > 0 && sortedObjects[i - 1].pathID == sortedObjects[i].pathID)
            return false;
        if (sortedObjects[i].classID < INT16_MIN || sortedObjects[i].classID > INT16_MAX)
            return false;
    }
    return true;
}

void WriteSerializedMetadata(const std::vector<SerializedObjectData>& objects, const std::vector<uint64_t>& byteStarts,
                   const std::vector<ExternalReference>& externals, const SerializedFileWriteOptions& options,
                   std::vector<uint8_t>& metadata)
{
    const uint32_t version = options.version;
    SerializedBytesSink sink(metadata, options.bigEndian);
    if (version >= 7)
        sink.PutString(options.engineVersion);
    if (version >= 8)
        sink.PutUInt32(static_cast<uint32_t>(options.targetPlatform));
    sink.PutUInt32(options.typeTreeCount);
    if (version >= 7)
        sink.PutUInt32(options.longPathIDs ? 1 : 0);

    sink.PutUInt32(static_cast<uint32_t>(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const SerializedObjectData& object = objects[i];
        // Sign-extended, so the low half that the reader keeps is the path ID.
        const int64_t pathID = object.pathID;
        sink.PutInteger(static_cast<uint64_t>(pathID), options.longPathIDs ? 8 : 4);
        sink.PutUInt32(static_cast<uint32_t>(byteStarts[i]));
        sink.PutUInt32(static_cast<uint32_t>(object.bytes.size()));
        sink.PutUInt32(static_cast<uint32_t>(object.typeID));
        sink.PutUInt16(static_cast<uint16_t>(object.classID));
        sink.PutUInt16(object.destroyed ? 1 : 0);
    }

    sink.PutUInt32(static_cast<uint32_t>(externals.size()));
    for (const ExternalReference& external : externals)
    {
        if (version >= 6)
            sink.PutString(external.auxiliaryPath);
        if (version >= 5)
        {
            for (uint32_t word : external.guid)
                sink.PutUInt32(word);
            sink.PutUInt32(static_cast<uint32_t>(external.type));
        }
        sink.PutString(external.pathName);
    }
    if (version >= 5)
        sink.PutString(std::string());
}
} // namespace

bool WriteSerializedFile(std::vector<SerializedObjectData> objects, const std::vector<ExternalReference>& externals,
                         const SerializedFileWriteOptions& options, std::vector<uint8_t>& out)
{
    out.clear();
    std::stable_sort(objects.begin(), objects.end(),
                     [](const SerializedObjectData& a, const SerializedObjectData& b) { return a.pathID < b.pathID; });
    if (!IsWritableSerializedLayout(objects, options))
        return false;

    // Version 9 counts object starts from the data offset behind the metadata;
    // the older layouts count them from the file's start, with the data right
    // behind the header and the metadata at the end.
    const bool current = options.version == 9;
    const uint64_t kHeaderSize = 20;
    std::vector<uint64_t> byteStarts;
    uint64_t dataEnd = current ? 0 : kHeaderSize;
    for (const SerializedObjectData& object : objects)
    {
        const uint64_t start = AlignSerializedOffset(dataEnd, 8);
        byteStarts.push_back(start);
        dataEnd = start + object.bytes.size();
    }

    std::vector<uint8_t> metadata;
    WriteSerializedMetadata(objects, byteStarts, externals, options, metadata);

    const uint64_t metadataSize = current ? metadata.size() : metadata.size() + 1;
    const uint64_t dataOffset = current ? AlignSerializedOffset(kHeaderSize + metadataSize, 16) : 0;
    const uint64_t fileSize = current ? dataOffset + dataEnd : dataEnd + metadataSize;
    if (fileSize > INT32_MAX)
        return false;

    out.reserve(fileSize);
    SerializedBytesSink header(out, true);
    header.PutUInt32(static_cast<uint32_t>(metadataSize));
    header.PutUInt32(static_cast<uint32_t>(fileSize));
    header.PutUInt32(options.version);
    header.PutUInt32(static_cast<uint32_t>(dataOffset));
    // The older layouts keep the byte order in the metadata's first byte instead.
    const uint8_t headerByteOrder = current && options.bigEndian ? 1 : 0;
    out.insert(out.end(), {headerByteOrder, 0, 0, 0});

    if (current)
    {
        out.insert(out.end(), metadata.begin(), metadata.end());
        out.resize(dataOffset, 0);
    }
    for (size_t i = 0; i < objects.size(); ++i)
    {
        out.resize(dataOffset + byteStarts[i], 0);
        out.insert(out.end(), objects[i].bytes.begin(), objects[i].bytes.end());
    }
    if (!current)
    {
        out.resize(dataEnd, 0);
        out.push_back(options.bigEndian ? 1 : 0);
        out.insert(out.end(), metadata.begin(), metadata.end());
    }
    return true;
}
