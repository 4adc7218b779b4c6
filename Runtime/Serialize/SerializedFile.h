#pragma once
// One serialized asset file ("mainData", "level%d", "sharedassets%d.assets",
// the built-in resources, the files of asset bundles): a 20-byte header, a
// metadata block (engine version, target platform, the object table, the
// other files this one refers to) and the bytes of each object.
//
// The header and metadata are parsed once when the file opens; afterwards the
// persistent manager reads single objects on request. Every read goes through
// a block-cached reader, so a file is never held whole in memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/CacheCursor.h"

class CacheReaderBase;
class ResourceImage;
class Object;

// Another file that this file's references point into; the n-th record (from
// 1) is the file that references with file ID n mean.
struct ExternalReference
{
    std::string pathName;
    int type = 0;
    uint32_t guid[4] = {};
    std::string auxiliaryPath;
};

// One object of the file. byteStart is counted from the file's base position
// (the data offset already added).
struct ObjectEntry
{
    int pathID;
    int64_t byteStart;
    uint32_t byteSize;
    int typeID;
    int16_t classID;
    uint16_t isDestroyed;
};

class SerializedFile
{
public:
    enum LoadFlags
    {
        kAlwaysSet = 0x100,
        kSwapByteOrder = 0x200,
        kBuiltinResourcesFile = 0x1000000,
    };

    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // The resource images stay the caller's: the file only reads through them.
    bool OpenFromFile(const std::string& path, ResourceImage* resourceImages[3], size_t blockSize, int blockCount,
                      int loadFlags, int64_t basePosition);
    // 102400-byte blocks, owned by the caller; length counts from the start of
    // the blocks, the serialized file begins at basePosition inside them.
    bool OpenFromMemory(void** blocks, size_t length, int64_t basePosition, int loadFlags);

    // Reads the object's bytes into the slot's object, producing it first when
    // the slot is empty. An absent or destroyed path ID leaves the slot as it was.
    void ReadObjectData(int pathID, int instanceID, ObjectCreationMode mode, bool persistent,
                        bool* outTypeTreeChanged, Object*& object);

    // While the file is loaded as one batch of instance IDs, its references
    // to its own path ID p are instance ID first + 2p up to last; objects
    // read meanwhile take them so, without asking the persistent manager.
    // (0, 0) ends it.
    void SetLocalReferenceRange(int first, int last)
    {
        m_LocalReferenceFirst = first;
        m_LocalReferenceLast = last;
    }

    bool IsAvailable(int pathID) const;
    // -1 for a path ID the table does not hold; callers test availability first.
    int GetClassID(int pathID) const;
    int GetHighestPathID() const;
    // Appends the available path IDs whose class can be produced.
    void GetAllPathIDs(std::vector<int>& pathIDs) const;
    void MarkDestroyed(int pathID);

    void AddExternalReference(const ExternalReference& reference);
    int GetExternalCount() const { return m_ExternalCount; }
    // 0-based; file ID n means GetExternal(n - 1).
    const ExternalReference& GetExternal(int index) const;

    bool IsMemoryLoaded() const { return m_MemoryLoaded != 0; }
    bool IsDirty() const { return m_IsDirty != 0; }
    bool GetKeep() const { return m_Keep != 0; }
    void SetKeep(bool keep) { m_Keep = keep ? 1 : 0; }
    int GetLoadFlags() const { return m_LoadFlags; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    // The stream's path name, for messages; empty without a stream.
    const std::string& GetPathName() const { return m_PathName; }
    // Why opening failed ("its header gives format version 12, ..."), for
    // the messages of those who refuse the file; empty after a success.
    const std::string& GetOpenError() const { return m_OpenError; }

private:
    // External records live in blocks of this many, so a record never moves
    // once it exists.
    static constexpr int kExternalBlockSize = 1024;

    struct HeaderLayout;
    class MetadataReader;

    bool Open(int loadFlags);
    // Records why the file does not open; returns false.
    bool Refuse(std::string reason);
    bool ReadHeaderAndMetadata();
    bool LocateMetadata(HeaderLayout& layout);
    bool ParseMetadata(const uint8_t* data, size_t length, const HeaderLayout& layout);
    bool ReadObjectTable(MetadataReader& reader, const HeaderLayout& layout);
    bool ReadExternals(MetadataReader& reader, uint32_t version);
    void ReadObjectBytes(const ObjectEntry& entry, ObjectCreationMode mode, Object& object);
    // The reports of the read's failures, apart so that the read itself
    // keeps no room for their strings.
    [[gnu::cold, gnu::noinline]] void ReportUnproducibleObject(int pathID, int classID) const;
    [[gnu::cold, gnu::noinline]] void ReportUnreadableObjects();
    [[gnu::cold, gnu::noinline]] void ReportMismatchedSize(const ObjectEntry& entry, int64_t consumed) const;

    // Whole-file loads ask for the entries in table order: the one after the
    // last found is tried before the search, inline.
    const ObjectEntry* FindEntry(int pathID) const
    {
        const size_t next = m_LastFoundEntry + 1;
        if (next < m_Objects.size() && m_Objects[next].pathID == pathID)
        {
            m_LastFoundEntry = next;
            return &m_Objects[next];
        }
        return SearchEntry(pathID);
    }
    const ObjectEntry* SearchEntry(int pathID) const;
    void ResizeExternals(int count);
    ExternalReference& ExternalAt(int index);

    int64_t m_BasePosition = 0;
    int m_LocalReferenceFirst = 0;
    int m_LocalReferenceLast = 0;
    std::vector<ObjectEntry> m_Objects;
    // Where the last search ended (the file mutex serialises all use).
    mutable size_t m_LastFoundEntry = SIZE_MAX;
    uint8_t m_SwapByteOrder = 0;
    uint8_t m_IsDirty = 0;
    uint8_t m_MemoryLoaded = 0;
    uint8_t m_Keep = 0;
    int m_LoadFlags = 0;
    int m_TargetPlatform = -2;
    std::vector<std::unique_ptr<ExternalReference[]>> m_ExternalBlocks;
    int m_ExternalCount = 0;
    std::unique_ptr<CacheReaderBase> m_Stream;
    // The block the last object read ended in, for the next one; released
    // before the stream goes.
    CacheHeldBlock m_HeldBlock;
    ResourceImage* m_ResourceImages[3] = {};
    std::string m_PathName;
    std::string m_OpenError;
    // Objects of a big-endian file can not be read; that is reported once.
    bool m_ReportedUnreadableObjects = false;
};
