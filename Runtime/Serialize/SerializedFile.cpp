/*
 * Opens a serialized file from a path or from memory blocks, turns its header and metadata into an
 * object table and a list of external files, and later fills objects from their byte ranges on
 * demand. Both entry points set the stream and base position first and then call Open, which
 * locates the metadata block, reads it whole and parses it field by field. Object reads share the
 * stream, the base position and a held cache block that is carried from one read to the next.
 * Lookups are binary searches, so the table must ascend by path ID. A failed open leaves its
 * reason in m_OpenError and empties the tables.
 */
#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/CacheCursor.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/ReadTransfer.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int64_t kSerializedHeaderSize = 20;
// Newest format accepted, and the only one with its metadata directly behind the header;
// LocateMetadata looks for the metadata of older versions at the end of the file.
constexpr uint32_t kCurrentSerializedVersion = 9;
constexpr int kSupportedTargetPlatform = 9;
constexpr const char* kExpectedEngineVersion = "4.8.1q3";
constexpr size_t kSerializedMemoryBlockSize = 102400;
// Only selects the wording of the message in ReportMismatchedSize; loading does not depend on it.
constexpr int kSerializedScriptClassID = 114;
// Object reads resolve file-local references; a load off the main thread says so.
constexpr int kReadResolvesFileReferences = 0x1;
constexpr int kReadOnLoadingThread = 0x800000;

// Header words are big-endian whatever byte order the metadata uses: bytes 00 00 00 14 give 20.
// Each byte is widened to unsigned before its shift, so a high first byte does not land in an
// int's sign bit.
uint32_t ReadBigEndianUInt32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// "4.8.1q3" itself, or any text whose part after the first line feed is "1".
bool IsCompatibleEngineVersion(const std::string& version)
{
    const size_t lineFeed = version.find('\n');
    if (lineFeed == std::string::npos)
        return version == kExpectedEngineVersion;
    // Everything after the first line feed must be exactly "1": "abc\n1" passes, "abc\n1\n" and
    // "abc\n12" do not. The text before the line feed is not looked at.
    return version.compare(lineFeed + 1, std::string::npos, "1") == 0;
}

// External path names are resolved against the data folder; one that is
// absolute or climbs out with ".." would point a file's references anywhere
// on the device.
bool StaysInsideDataFolder(const std::string& pathName)
{
    if (!pathName.empty() && (pathName[0] == '/' || pathName[0] == '\\'))
        return false;
    // A colon in second place marks a drive path such as "C:data", which is not relative even
    // without a slash.
    if (pathName.size() >= 2 && pathName[1] == ':')
        return false;
    size_t elementStart = 0;
    // Compares whole path elements, so "a/../b" is refused while "..a/b" passes. The bound is
    // inclusive because the last element may be empty: for "a/" the final pass starts at 2, the
    // string's size, where compare is still valid, and the next start of 3 ends the loop.
    while (elementStart <= pathName.size())
    {
        size_t elementEnd = pathName.find_first_of("/\\", elementStart);
        if (elementEnd == std::string::npos)
            elementEnd = pathName.size();
        if (pathName.compare(elementStart, elementEnd - elementStart, "..") == 0)
            return false;
        elementStart = elementEnd + 1;
    }
    return true;
}
} // namespace

// Where the metadata and the object data lie, from the header.
struct SerializedFile::HeaderLayout
{
    uint32_t version = 0;
    int64_t metadataStart = 0; // absolute stream position
    int64_t metadataLength = 0;
    int64_t dataOffset = 0;    // from the base position
    int64_t dataBound = 0;     // objects end at or before this, from the base position
};

// Reads the metadata block in the file's byte order. Every read is checked
// against the block: a short or hostile block fails the read instead of
// running past the buffer.
class SerializedFile::MetadataReader
{
public:
    // Borrows the buffer, which has to outlive the reader. The data may be null when the length is
    // zero.
    MetadataReader(const uint8_t* data, size_t length, bool bigEndian)
        : m_Data(data)
        , m_Length(length)
        , m_BigEndian(bigEndian)
    {
    }

    // Bytes left; zero once a string ran to the block's end and stepped past it.
    size_t Remaining() const { return m_Position < m_Length ? m_Length - m_Position : 0; }
    bool IsBigEndian() const { return m_BigEndian; }
    // The next bytes, stepped over; null when fewer are left.
    const uint8_t* Take(size_t size)
    {
        if (Remaining() < size)
            return nullptr;
        const uint8_t* bytes = m_Data + m_Position;
        m_Position += size;
        return bytes;
    }

    bool ReadInteger(uint64_t& value, int width)
    {
        // The position is tested first because ReadString can leave it one past the length, where
        // the unsigned subtraction would wrap to a huge value. A failed read changes neither the
        // position nor the value.
        if (m_Position > m_Length || m_Length - m_Position < static_cast<size_t>(width))
            return false;
        value = 0;
        const uint8_t* bytes = m_Data + m_Position;
        for (int i = 0; i < width; ++i)
        {
            // For the two bytes 01 02 the shifts are 8 and 0 in a big-endian file, giving 0x0102,
            // and 0 and 8 in a little-endian one, giving 0x0201.
            const int shift = m_BigEndian ? (width - 1 - i) * 8 : i * 8;
            value |= uint64_t(bytes[i]) << shift;
        }
        m_Position += width;
        return true;
    }
    bool ReadUInt32(uint32_t& value)
    {
        uint64_t wide;
        if (!ReadInteger(wide, 4))
            return false;
        value = static_cast<uint32_t>(wide);
        return true;
    }
    bool ReadInt32(int32_t& value)
    {
        uint32_t word;
        if (!ReadUInt32(word))
            return false;
        value = static_cast<int32_t>(word);
        return true;
    }
    bool ReadUInt16(uint16_t& value)
    {
        uint64_t wide;
        if (!ReadInteger(wide, 2))
            return false;
        value = static_cast<uint16_t>(wide);
        return true;
    }
    // Only the low 32 bits of an eight-byte path ID are kept: the first four
    // bytes of a little-endian file, the last four of a big-endian one.
    bool ReadPathID(int& pathID, bool longPathIDs)
    {
        uint64_t wide;
        if (!ReadInteger(wide, longPathIDs ? 8 : 4))
            return false;
        pathID = static_cast<int>(static_cast<uint32_t>(wide));
        return true;
    }
    // Up to the NUL or the block's end, whichever comes first; the position
    // steps one byte past the string's end either way.
    bool ReadString(std::string& value)
    {
        // A position exactly at the block's end is accepted and yields an empty string. The step
        // below then moves past the end, so the next read of any kind fails.
        if (m_Position > m_Length)
            return false;
        value.clear();
        size_t length = 0;
        // An empty block has no buffer at all; nothing may be searched in it.
        if (m_Position < m_Length)
        {
            const uint8_t* begin = m_Data + m_Position;
            const void* nul = std::memchr(begin, 0, m_Length - m_Position);
            length = nul ? static_cast<const uint8_t*>(nul) - begin : m_Length - m_Position;
            value.assign(reinterpret_cast<const char*>(begin), length);
        }
        m_Position += length + 1;
        return true;
    }

private:
    const uint8_t* m_Data;
    size_t m_Length;
    size_t m_Position = 0;
    bool m_BigEndian;
};

SerializedFile::SerializedFile() = default;

SerializedFile::~SerializedFile()
{
    // The destructor body runs before the members are destroyed, so the block is let go while
    // m_Stream still exists.
    m_HeldBlock.Release();
}

bool SerializedFile::OpenFromFile(const std::string& path, ResourceImage* resourceImages[3], size_t blockSize,
                                  int blockCount, int loadFlags, int64_t basePosition)
{
    m_BasePosition = basePosition;
    // Let go before the stream is replaced, because ReadObjectBytes obtains this block while
    // reading from the current stream.
    m_HeldBlock.Release();
    m_Stream.reset(new FileCacherRead(path, blockSize, blockCount));
    for (int i = 0; i < 3; ++i)
        m_ResourceImages[i] = resourceImages ? resourceImages[i] : nullptr;
    return Open(loadFlags);
}

bool SerializedFile::OpenFromMemory(void** blocks, size_t length, int64_t basePosition, int loadFlags)
{
    m_MemoryLoaded = 1;
    m_BasePosition = basePosition;
    m_HeldBlock.Release();
    m_Stream.reset(
        new MemoryCacherReadBlocks(reinterpret_cast<uint8_t**>(blocks), length, kSerializedMemoryBlockSize));
    return Open(loadFlags);
}

// Records the reason and returns false, so that a check can end with "return Refuse(...)". It logs
// nothing itself; ReadHeaderAndMetadata logs the reason when parsing fails.
bool SerializedFile::Refuse(std::string reason)
{
    m_OpenError = std::move(reason);
    return false;
}

bool SerializedFile::Open(int loadFlags)
{
    m_OpenError.clear();
    m_LoadFlags = loadFlags | kAlwaysSet;
    // Provisional: LocateMetadata replaces this with the byte order found in the file. The load
    // flag only lasts when no header gets that far.
    m_SwapByteOrder = (loadFlags & kSwapByteOrder) ? 1 : 0;
    // With no stream there is nothing to parse, and the open counts as successful.
    if (!m_Stream)
        return true;
    m_PathName = m_Stream->GetPathName();
    if (ReadHeaderAndMetadata())
        return true;
    // A file that failed to open keeps nothing of what it read.
    m_Objects.clear();
    // Blocks and count must be dropped together, since GetExternal checks an index against the
    // count alone before it reaches into the blocks.
    m_ExternalBlocks.clear();
    m_ExternalCount = 0;
    return false;
}

// Works in two stages that fail differently: a refusal by LocateMetadata only leaves its reason in
// m_OpenError, while a failure in ParseMetadata is also logged with the file's path.
bool SerializedFile::ReadHeaderAndMetadata()
{
    HeaderLayout layout;
    if (!LocateMetadata(layout))
        return false;
    // Read straight from the stream, past the block cache, into memory
    // that the read fills whole.
    const size_t length = static_cast<size_t>(layout.metadataLength);
    // Stays null for an empty block; MetadataReader does not touch the buffer when its length is
    // zero.
    std::unique_ptr<uint8_t[]> metadata;
    if (length > 0)
    {
        metadata = std::make_unique_for_overwrite<uint8_t[]>(length);
        m_Stream->ReadDirect(metadata.get(), static_cast<size_t>(layout.metadataStart), length);
    }
    if (ParseMetadata(metadata.get(), length, layout))
        return true;
    // A read that runs out of bytes returns plain false without a reason, whereas Refuse has
    // already stored one. The general text therefore only fills the gap.
    if (m_OpenError.empty())
        m_OpenError = "its metadata block ends before the records it announces";
    ErrorString(FormatString("Failed to read file '%s' because it is corrupted.\n'%s': %s.", m_PathName.c_str(),
                             m_PathName.c_str(), m_OpenError.c_str()));
    return false;
}

// The header checks fail silently: a stream that is no serialized file at all
// is refused without a message.
bool SerializedFile::LocateMetadata(HeaderLayout& layout)
{
    const int64_t streamLength = static_cast<int64_t>(m_Stream->GetStreamLength());
    if (streamLength < kSerializedHeaderSize)
        return Refuse(FormatString("it is %lld bytes long, shorter than the 20-byte header of a serialized file",
                                   static_cast<long long>(streamLength)));
    // The header size is subtracted from the length, already known to be at least 20, instead of
    // being added to an arbitrary base position, so nothing can overflow. A 100-byte stream allows
    // a base position up to 80.
    if (m_BasePosition < 0 || m_BasePosition > streamLength - kSerializedHeaderSize)
        return Refuse(FormatString("its header would start at byte %lld of a %lld-byte stream",
                                   static_cast<long long>(m_BasePosition), static_cast<long long>(streamLength)));

    uint8_t header[kSerializedHeaderSize];
    ReadThroughBlocks(*m_Stream, header, static_cast<size_t>(m_BasePosition), sizeof(header));
    // Both sizes are taken as signed, so a word of FF FF FF FF arrives as -1 and is caught by the
    // test below.
    const int32_t metadataSize = static_cast<int32_t>(ReadBigEndianUInt32(header));
    const int32_t fileSize = static_cast<int32_t>(ReadBigEndianUInt32(header + 4));
    layout.version = ReadBigEndianUInt32(header + 8);
    const uint32_t dataOffset = ReadBigEndianUInt32(header + 12);

    if (metadataSize == -1)
        return Refuse("its header gives a metadata size of -1");
    if (layout.version == 1 || layout.version > kCurrentSerializedVersion)
        return Refuse(
            FormatString("its header gives format version %u, which this player does not read", layout.version));
    // The sum is made in 64 bits. The stream may be longer than the file, as when the file sits
    // inside a larger one: base position 100 and file size 50 fit a 200-byte stream.
    if (streamLength < m_BasePosition + fileSize)
        return Refuse(FormatString("its header gives a file size of %d bytes, but only %lld are there", fileSize,
                                   static_cast<long long>(streamLength - m_BasePosition)));

    uint8_t byteOrder;
    if (layout.version == kCurrentSerializedVersion)
    {
        if (static_cast<uint32_t>(fileSize) < dataOffset)
            return Refuse(FormatString("its header puts the object data at byte %u, past the file's %d bytes",
                                       dataOffset, fileSize));
        // The block must lie inside the stream before it is read.
        if (metadataSize < 0 || metadataSize > streamLength - m_BasePosition - kSerializedHeaderSize)
            return Refuse(FormatString("its header gives a metadata block of %d bytes, which the file can not hold",
                                       metadataSize));
        // The byte after the four header words; older versions keep theirs at the start of the
        // metadata block instead.
        byteOrder = header[16];
        layout.metadataStart = m_BasePosition + kSerializedHeaderSize;
        layout.metadataLength = metadataSize;
        layout.dataOffset = dataOffset;
        layout.dataBound = fileSize;
    }
    else
    {
        // The block of an older version starts with its byte-order byte, so it has at least one
        // byte; a size of 0 would make the length computed below -1.
        if (metadataSize == 0)
            return Refuse("its header gives a metadata size of 0");
        // The metadata forms the tail of the file. With a file size of 1000 and a metadata size of
        // 200 it starts at 800: byte 800 is the byte order, the 199 bytes from 801 are parsed, and
        // object data has to end by 800.
        const int64_t metadataStart = int64_t(fileSize) - metadataSize;
        // A negative size puts the start beyond the file's end; a size larger
        // than the file puts it before the base position.
        if (fileSize < metadataStart || metadataStart < 0)
            return Refuse(FormatString("its header gives a metadata block of %d bytes, which the file can not hold",
                                       metadataSize));
        ReadThroughBlocks(*m_Stream, &byteOrder, static_cast<size_t>(m_BasePosition + metadataStart), 1);
        layout.metadataStart = m_BasePosition + metadataStart + 1;
        layout.metadataLength = metadataSize - 1;
        // The header's data offset is not used for these versions; object records count straight
        // from the base position.
        layout.dataOffset = 0;
        layout.dataBound = metadataStart;
    }
    if (byteOrder >= 2)
        return Refuse(FormatString("its header gives byte order %u (0 and 1 are known)", byteOrder));
    // 1 means big-endian. The metadata of such a file is still parsed, but ReadObjectData does not
    // read its objects.
    m_SwapByteOrder = byteOrder;
    return true;
}

// Fields are read strictly in stream order, because each read starts where the last one stopped:
// engine version (from 7), build target (from 8), type-tree count, object table, external files,
// and a closing string (from 5). Skipping a field that the version has would shift all that
// follow.
bool SerializedFile::ParseMetadata(const uint8_t* data, size_t length, const HeaderLayout& layout)
{
    MetadataReader reader(data, length, m_SwapByteOrder != 0);
    const uint32_t version = layout.version;

    std::string engineVersion;
    if (version >= 7 && !reader.ReadString(engineVersion))
        return false;
    if (version >= 8)
    {
        int32_t targetPlatform;
        if (!reader.ReadInt32(targetPlatform))
            return false;
        // Stored before the check, so the target can still be seen after the file has been refused
        // for it.
        m_TargetPlatform = targetPlatform;
        if (targetPlatform != kSupportedTargetPlatform)
        {
            ErrorString(FormatString(
                "The file can not be loaded because it was created for another build target that is not compatible "
                "with this platform.\nPlease make sure to build asset bundles using the build target platform that "
                "it is used by.\nFile's Build target is: %d\n",
                targetPlatform));
            return Refuse(FormatString("it was made for build target %d; this player reads build target %d",
                                       targetPlatform, kSupportedTargetPlatform));
        }
    }

    uint32_t typeTreeCount;
    if (!reader.ReadUInt32(typeTreeCount))
        return false;
    // Only the count is there: no type-tree data follows it.
    if (typeTreeCount != 0)
        ErrorString("Serialized file contains typetree's but the target can't use them. Will ignore typetrees.");

    if (!ReadObjectTable(reader, layout))
        return false;

    // Has to wait for the object table, because a file without objects is exempt. So are files
    // that announce type trees and those opened with kBuiltinResourcesFile. Before version 7 no
    // engine version is stored, so the text compared is empty and does not match.
    const bool checkVersion = !m_Objects.empty() && typeTreeCount == 0 && !(m_LoadFlags & kBuiltinResourcesFile);
    if (checkVersion && !IsCompatibleEngineVersion(engineVersion))
    {
        ErrorString(FormatString(
            "Invalid serialized file version. File: \"%s\". Expected version: 4.8.1q3. Actual version: %s.",
            m_PathName.c_str(), engineVersion.c_str()));
        return Refuse("it was written by engine version '" + engineVersion + "'");
    }

    if (!ReadExternals(reader, version))
        return false;
    std::string trailing;
    // The text is read but not kept. The read fails only if an earlier string already ran past the
    // end of the block.
    if (version >= 5 && !reader.ReadString(trailing))
        return false;
    return true;
}

bool SerializedFile::ReadObjectTable(MetadataReader& reader, const HeaderLayout& layout)
{
    // Any nonzero value selects eight-byte path IDs, which makes a record 24 bytes instead of 20.
    // Versions before 7 lack the field and use four bytes.
    uint32_t longPathIDs = 0;
    if (layout.version >= 7 && !reader.ReadUInt32(longPathIDs))
        return false;
    uint32_t objectCount;
    if (!reader.ReadUInt32(objectCount))
        return false;
    // A count that the rest of the block can not hold is refused before the
    // table is reserved.
    const size_t recordSize = longPathIDs ? 24 : 20;
    // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
    // wrapping: 110 bytes left hold at most 5 records of 20 bytes.
    if (objectCount > reader.Remaining() / recordSize)
        return Refuse(FormatString("its object table announces %u records, more than its metadata holds", objectCount));

    m_Objects.clear();
    m_Objects.reserve(objectCount);
    // A file in this machine's byte order with 4-byte path IDs, the usual one,
    // is read record by record without a call per field.
    const bool nativeRecords = !reader.IsBigEndian() && !longPathIDs;
    for (uint32_t i = 0; i < objectCount; ++i)
    {
        ObjectEntry entry;
        uint32_t byteStart, byteSize;
        int32_t typeID;
        uint16_t classID;
        if (nativeRecords)
        {
            const uint8_t* record = reader.Take(recordSize);
            if (!record)
                return false;
            // Copied with memcpy because the table follows a string of any length, so a record may
            // start at an unaligned address. The offsets match the field order of the general
            // branch below.
            std::memcpy(&entry.pathID, record, 4);
            std::memcpy(&byteStart, record + 4, 4);
            std::memcpy(&byteSize, record + 8, 4);
            std::memcpy(&typeID, record + 12, 4);
            std::memcpy(&classID, record + 16, 2);
            std::memcpy(&entry.isDestroyed, record + 18, 2);
        }
        else if (!reader.ReadPathID(entry.pathID, longPathIDs != 0) || !reader.ReadUInt32(byteStart) ||
                 !reader.ReadUInt32(byteSize) || !reader.ReadInt32(typeID) || !reader.ReadUInt16(classID) ||
                 !reader.ReadUInt16(entry.isDestroyed))
            return false;
        // Turns the stored start into an offset from the base position: a data offset of 4096 and
        // a stored start of 100 give 4196. ReadObjectBytes adds the base position itself.
        entry.byteStart = layout.dataOffset + byteStart;
        entry.byteSize = byteSize;
        entry.typeID = typeID;
        entry.classID = static_cast<int16_t>(classID);
        // 64-bit sums can not wrap; together with the signed size test this
        // refuses everything a 32-bit start + size would have wrapped on.
        const int64_t end = entry.byteStart + static_cast<int64_t>(byteSize);
        // An object at 4196 with 50 bytes ends at 4246, which may equal dataBound but not exceed
        // it. A size of 0x80000000 or more turns negative in the cast and is refused even if the
        // sum would fit.
        if (entry.byteStart < 0 || static_cast<int32_t>(byteSize) < 0 || end < entry.byteStart ||
            end > layout.dataBound)
            return Refuse(
                FormatString("its object record %u (path ID %d) lies outside the file's object data", i, entry.pathID));
        // Entries keep the file's order. SearchEntry, MarkDestroyed and GetHighestPathID need that
        // order to ascend by path ID.
        m_Objects.push_back(entry);
    }
    return true;
}

bool SerializedFile::ReadExternals(MetadataReader& reader, uint32_t version)
{
    uint32_t externalCount;
    if (!reader.ReadUInt32(externalCount))
        return false;
    // Each record holds at least its strings' NULs and, from version 5, the
    // GUID and type; only the last string of the block may lack its NUL.
    const size_t minimumRecord = (version >= 6 ? 1 : 0) + (version >= 5 ? 20 : 0) + 1;
    // From version 6 a record takes at least 22 bytes: two NULs, 16 bytes of GUID and 4 of type.
    // The extra 1 admits a last record without its NUL: 43 bytes left allow 43 / 22 + 1 = 2
    // records.
    if (externalCount > reader.Remaining() / minimumRecord + 1)
        return Refuse(FormatString("it announces %u external files, more than its metadata holds", externalCount));

    ResizeExternals(static_cast<int>(externalCount));
    for (uint32_t i = 0; i < externalCount; ++i)
    {
        // Filled in place, so a failure midway leaves some records half read; Open then discards
        // the whole list.
        ExternalReference& external = ExternalAt(static_cast<int>(i));
        if (version >= 6 && !reader.ReadString(external.auxiliaryPath))
            return false;
        if (version >= 5)
        {
            for (uint32_t& word : external.guid)
            {
                if (!reader.ReadUInt32(word))
                    return false;
            }
            int32_t type;
            if (!reader.ReadInt32(type))
                return false;
            external.type = type;
        }
        if (!reader.ReadString(external.pathName))
            return false;
        // Checked while the file opens, so one bad path refuses the whole file. The message counts
        // from 1: i = 0 is reported as external file 1.
        if (!StaysInsideDataFolder(external.pathName))
            return Refuse("its external file " + IntToDecimalString(static_cast<int>(i) + 1) + " is '" +
                          external.pathName + "', outside the data folder");
    }
    return true;
}

// Objects ------------------------------------------------------------------------

const ObjectEntry* SerializedFile::SearchEntry(int pathID) const
{
    // Finds the first entry whose path ID is not below the key, which is the match or the place
    // where it would stand; hence the second test on the ID. The returned pointer leads into
    // m_Objects and is good only until the table changes.
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                                  [](const ObjectEntry& entry, int key) { return entry.pathID < key; });
    if (found == m_Objects.end() || found->pathID != pathID)
        return nullptr;
    // Written even though the lookup is const, so lookups on one file share this state.
    m_LastFoundEntry = static_cast<size_t>(found - m_Objects.begin());
    return &*found;
}

// Fills the object passed in, or produces one when it is null. For an unknown or destroyed path ID
// it returns with the object and outTypeTreeChanged untouched, so a caller that passed null still
// holds null.
void SerializedFile::ReadObjectData(int pathID, int instanceID, ObjectCreationMode mode, bool persistent,
                                    bool* outTypeTreeChanged, Object*& object)
{
    const ObjectEntry* entry = FindEntry(pathID);
    if (!entry || entry->isDestroyed)
        return;
    if (!object)
    {
        object = Object::Produce(entry->classID, instanceID, kMemBaseObject, mode);
        if (!object)
        {
            ReportUnproducibleObject(pathID, entry->classID);
            return;
        }
    }
    // Set before the transfer, so the object is already marked when its VirtualTransfer runs.
    object->SetIsPersistent(persistent);

    if (!m_SwapByteOrder)
    {
        ReadObjectBytes(*entry, mode, *object);
        if (outTypeTreeChanged)
            *outTypeTreeChanged = false;
    }
    else if (!m_ReportedUnreadableObjects)
    {
        // The object keeps the state its constructor gave it.
        ReportUnreadableObjects();
    }

    // Applied after the transfer, and also to an object whose data could not be read.
    if (m_LoadFlags & kBuiltinResourcesFile)
        object->SetObjectFlags(kHideFlagsAll);
}

// Runs the object's own transfer over its byte range and compares where it stopped with the
// recorded size. The cache must be begun before the transfer and ended after it, as End supplies
// the stop position.
void SerializedFile::ReadObjectBytes(const ObjectEntry& entry, ObjectCreationMode mode, Object& object)
{
    int flags = m_LoadFlags | kReadResolvesFileReferences;
    if (mode == kCreateObjectFromNonMainThread)
        flags |= kReadOnLoadingThread;
    // Absolute stream position: base position 1000 and entry start 4196 give 5196.
    const int64_t start = m_BasePosition + entry.byteStart;

    ReadTransfer transfer(flags);
    // The held block is handed in here and again at End. It belongs to the file rather than to the
    // transfer, so it outlives this read and can serve the next one.
    transfer.GetCache().Begin(*m_Stream, static_cast<size_t>(start), entry.byteSize, m_HeldBlock);
    transfer.GetCache().SetObjectForMessages(entry.pathID, entry.classID);
    transfer.SetLocalReferenceRange(m_LocalReferenceFirst, m_LocalReferenceLast);
    transfer.SetResourceImages(m_ResourceImages);
    object.VirtualTransfer(transfer);
    const int64_t end = static_cast<int64_t>(transfer.GetCache().End(m_HeldBlock));

    // For an object of 50 bytes at 5196, a read that stops at 5242 consumed 46. The difference is
    // only reported; the object stays as it was read.
    const int64_t consumed = end - start;
    if (consumed != static_cast<int64_t>(entry.byteSize))
        ReportMismatchedSize(entry, consumed);
}

void SerializedFile::ReportUnproducibleObject(int pathID, int classID) const
{
    ErrorString("Could not produce class with ID " + IntToDecimalString(classID) +
                FormatString("\nThe object at path ID %d of '%s' is not loaded.", pathID, m_PathName.c_str()));
}

void SerializedFile::ReportUnreadableObjects()
{
    // ReadObjectData tests this flag first, so a file with thousands of objects logs the message
    // once instead of once per object.
    m_ReportedUnreadableObjects = true;
    ErrorString(FormatString("Can not read objects of '%s': big-endian serialized files are not supported.",
                             m_PathName.c_str()));
}

void SerializedFile::ReportMismatchedSize(const ObjectEntry& entry, int64_t consumed) const
{
    const int read = static_cast<int>(consumed);
    const int expected = static_cast<int>(entry.byteSize);
    const std::string kept =
        FormatString("\nThe object at path ID %d of '%s' is kept as read.", entry.pathID, m_PathName.c_str());
    if (entry.classID == kSerializedScriptClassID)
        ErrorString(
            FormatString(
                "A script behaviour has a different serialization layout when loading. (Read %d bytes but expected %d "
                "bytes)\nDid you #ifdef ORVEX_EDITOR a section of your serialized properties in any of your scripts?",
                read, expected) +
            kept);
    else
        ErrorString(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but "
                                 "expected %d bytes)",
                                 Object::ClassIDToString(entry.classID).c_str(), read, expected) +
                    kept);
}

// Uses the same test that ReadObjectData starts with. True does not promise that the object's
// class can be produced.
bool SerializedFile::IsAvailable(int pathID) const
{
    const ObjectEntry* entry = FindEntry(pathID);
    return entry && !entry->isDestroyed;
}

int SerializedFile::GetClassID(int pathID) const
{
    // A destroyed entry still answers with its class; one that MarkDestroyed inserted gives 0.
    // Only an unknown path ID gives -1.
    const ObjectEntry* entry = FindEntry(pathID);
    return entry ? entry->classID : -1;
}

int SerializedFile::GetHighestPathID() const
{
    // The last entry is the highest because the table ascends; destroyed entries count too.
    return m_Objects.empty() ? 0 : m_Objects.back().pathID;
}

void SerializedFile::GetAllPathIDs(std::vector<int>& pathIDs) const
{
    // Results are appended to what the caller already has. The reservation is an upper bound,
    // since destroyed and unproducible objects are left out.
    pathIDs.reserve(pathIDs.size() + m_Objects.size());
    // Neighbouring objects are mostly of one class: its answer is kept.
    int lastClassID = -1;
    bool lastProducible = false;
    for (const ObjectEntry& entry : m_Objects)
    {
        if (entry.isDestroyed)
            continue;
        // Classes 4, 4, 4, 1 cost two lookups instead of four. The starting pair, -1 and false,
        // agrees with itself, so no entry is judged by a stale answer.
        if (entry.classID != lastClassID)
        {
            const Object::ClassInfo* info = Object::GetClassInfo(entry.classID);
            lastClassID = entry.classID;
            lastProducible = info && info->factory;
        }
        if (lastProducible)
            pathIDs.push_back(entry.pathID);
    }
}

void SerializedFile::MarkDestroyed(int pathID)
{
    m_IsDirty = 1;
    // Searches again rather than through SearchEntry because it needs a writable entry and, when
    // there is none, the place to insert one.
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                                  [](const ObjectEntry& entry, int key) { return entry.pathID < key; });
    if (found != m_Objects.end() && found->pathID == pathID)
    {
        found->isDestroyed = 1;
        return;
    }
    // An unknown path ID gets an empty entry that exists only to be marked destroyed. Inserting at
    // the found place keeps the order: 3 goes between 1 and 5. The insertion can move entries, so
    // pointers from earlier lookups must not be used afterwards.
    m_Objects.insert(found, ObjectEntry{pathID, 0, 0, 0, 0, 1});
}

// External references ---------------------------------------------------------------

void SerializedFile::ResizeExternals(int count)
{
    // Rounds up to whole blocks: if a block held 8 references, a count of 9 would need (9 + 7) / 8
    // = 2. Blocks are added but not removed here, and existing ones stay in place, so references
    // to their elements survive growth.
    const size_t blocksNeeded = (static_cast<size_t>(count) + kExternalBlockSize - 1) / kExternalBlockSize;
    while (m_ExternalBlocks.size() < blocksNeeded)
        m_ExternalBlocks.emplace_back(new ExternalReference[kExternalBlockSize]);
    // Slots dropped by a smaller count are reset, so that growing again later does not bring their
    // old contents back. This runs before the count is lowered, as the old count marks where they
    // end.
    for (int i = count; i < m_ExternalCount; ++i)
        ExternalAt(i) = ExternalReference();
    m_ExternalCount = count;
}

// Does no range check; the index must be zero or more and its block already allocated. GetExternal
// is the checked way in.
ExternalReference& SerializedFile::ExternalAt(int index)
{
    return m_ExternalBlocks[index / kExternalBlockSize][index % kExternalBlockSize];
}

void SerializedFile::AddExternalReference(const ExternalReference& reference)
{
    ResizeExternals(m_ExternalCount + 1);
    // The resize has already raised the count, so the new slot is the last one. The argument may
    // itself be an element of this list, because growing does not move existing blocks.
    ExternalAt(m_ExternalCount - 1) = reference;
}

const ExternalReference& SerializedFile::GetExternal(int index) const
{
    // One shared default entry answers every index out of range, so callers get a valid reference
    // even for -1 or an empty list.
    static const ExternalReference s_NoExternal;
    if (index < 0 || index >= m_ExternalCount)
        return s_NoExternal;
    return m_ExternalBlocks[index / kExternalBlockSize][index % kExternalBlockSize];
}
