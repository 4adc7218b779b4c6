#pragma once
// Block-cached streams. Serialized data is read and written in fixed-size
// blocks: a reader hands out whole blocks on request and keeps a few of them
// in memory, so a file on disk is never held whole; a writer hands out blocks
// to fill. The cursors over them (CacheCursor.h) walk one object at a time.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/File.h"

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies bytes at an absolute position, bypassing the block cache.
    virtual void ReadDirect(void* buffer, size_t position, size_t size) = 0;
    // Makes the block available: begin is its first byte, end the address after
    // its last valid byte (the last block of a stream may be short).
    virtual void LockBlock(size_t block, uint8_t*& begin, uint8_t*& end) = 0;
    virtual void UnlockBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    // For messages.
    virtual const std::string& GetPathName() const = 0;
    virtual size_t GetStreamLength() const = 0;
    // Contiguous data, where the reader has it; null (with a message) otherwise.
    virtual void* GetAddressOfMemory();
};

// A file on disk with a small least-recently-used cache of blocks.
class FileCacherRead : public CacheReaderBase
{
public:
    // The path is made absolute against the base folder. A file that cannot be
    // opened is reported; the reader exists all the same and reads nothing.
    FileCacherRead(const std::string& path, size_t blockSize, size_t maxCachedBlocks);
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    void ReadDirect(void* buffer, size_t position, size_t size) override;
    void LockBlock(size_t block, uint8_t*& begin, uint8_t*& end) override;
    void UnlockBlock(size_t block) override;
    size_t GetBlockSize() const override { return m_BlockSize; }
    const std::string& GetPathName() const override { return m_Path; }
    size_t GetStreamLength() const override { return m_FileSize; }

    size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    bool IsBlockCached(size_t block) const { return m_Blocks.count(block) != 0; }

private:
    struct CachedBlock
    {
        uint8_t* memory = nullptr;
        size_t block = 0;
        int lockCount = 0;
        uint64_t lastUse = 0;
    };

    size_t ValidBytesOfBlock(size_t block) const;
    // Frees the least recently used unlocked block; none when all are locked.
    void EvictOneBlock();

    using BlockMap = std::map<size_t, CachedBlock>;
    // The block asked for last, or end: consecutive objects of a file mostly
    // share a block, and each one locks and unlocks it.
    BlockMap::iterator FindBlock(size_t block);

    BlockMap m_Blocks;
    BlockMap::iterator m_LastFound = m_Blocks.end();
    std::string m_Path;
    uint64_t m_UsageCounter = 0;
    size_t m_BlockSize;
    size_t m_MaxCachedBlocks;
    size_t m_FileSize = 0;
    File m_File;
};

// Data already held in memory blocks of equal size (the last may be short).
// The blocks stay the caller's.
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t blockSize);

    void ReadDirect(void* buffer, size_t position, size_t size) override;
    void LockBlock(size_t block, uint8_t*& begin, uint8_t*& end) override;
    void UnlockBlock(size_t block) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    const std::string& GetPathName() const override;
    size_t GetStreamLength() const override { return m_Length; }
    void* GetAddressOfMemory() override;

private:
    uint8_t** m_Blocks;
    size_t m_Length;
    size_t m_BlockSize;
};

// Copies [position, position + size) block by block through LockBlock.
void ReadThroughBlocks(CacheReaderBase& reader, void* destination, size_t position, size_t size);

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    // The stream is finished at this length.
    virtual bool CompleteWriting(size_t length) = 0;
    virtual void LockCacheBlock(size_t block, uint8_t*& begin, uint8_t*& end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual const std::string& GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // Null, with a message: writers keep their data in blocks.
    virtual void* GetAddressOfMemory();
};

// A growable in-memory stream of equal blocks, created as they are locked.
// Object cloning writes each object into one of these and reads it back.
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kDefaultBlockSize = 256;

    // The block size must be a multiple of four.
    explicit BlockMemoryCacheWriter(MemoryLabel label, size_t blockSize = kDefaultBlockSize);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // Keeps length ÷ block size + 1 blocks, freeing or adding the difference.
    bool CompleteWriting(size_t length) override;
    void LockCacheBlock(size_t block, uint8_t*& begin, uint8_t*& end) override;
    void UnlockCacheBlock(size_t block) override { --m_LockCount; }
    size_t GetCacheSize() const override { return m_BlockSize; }
    const std::string& GetPathName() const override;
    size_t GetFileLength() const override { return m_Length; }

    // The blocks, for a MemoryCacherReadBlocks over what was written; null
    // when there are none.
    uint8_t** GetCacheBlocks() { return m_Blocks.empty() ? nullptr : m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    // The written bytes in one piece.
    void CopyTo(std::vector<uint8_t>& bytes) const;

private:
    void ResizeBlocks(size_t count);

    size_t m_Length = 0;
    int m_LockCount = 0;
    MemoryLabel m_Label;
    size_t m_BlockSize;
    LabelledVector<uint8_t*, kMemFile> m_Blocks;
};
