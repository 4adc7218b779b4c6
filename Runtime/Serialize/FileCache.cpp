/*
 * Provides the block stores behind the cursors: a file reader that caches blocks, a reader over
 * blocks already in memory, and a writer that grows a list of blocks. Callers lock a block to get
 * its begin and end pointers and unlock it when done; the file reader evicts only blocks with no
 * lock left, so its pointers hold just that long. For the readers the end marks the valid bytes,
 * so the last block may be short. Bulk reads go straight to the file or, for memory blocks,
 * through ReadThroughBlocks.
 */
#include "Runtime/Serialize/FileCache.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Block allocations of this file are accounted at the engine's own source position.
constexpr const char* kFileCacheSource = "Runtime/Serialize/FileCache";
constexpr int kWriterBlockAllocationLine = 192;
constexpr size_t kCacheBlockAlignment = 16;
} // namespace

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

// FileCacherRead -----------------------------------------------------------------

FileCacherRead::FileCacherRead(const std::string& path, size_t blockSize, size_t maxCachedBlocks)
    : m_Path(PathToAbsolutePath(path))
    , m_BlockSize(blockSize)
    , m_MaxCachedBlocks(maxCachedBlocks)
{
    // The size is taken once, and ValidBytesOfBlock works from it from then on. If the file then
    // fails to open, the reader still exists and its reads give zeros.
    m_FileSize = static_cast<size_t>(GetFileLength(m_Path));
    if (!m_File.Open(m_Path, kFileRead, kFileOpenSilently))
    {
        ErrorString(FormatString("Could not open file %s for read", m_Path.c_str()));
    }
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_Blocks)
        FreeWithLabel(entry.second.memory, kMemFile);
    m_Blocks.clear();
    m_LastFound = m_Blocks.end();
    m_File.Close();
}

size_t FileCacherRead::ValidBytesOfBlock(size_t block) const
{
    // A file of 2500 bytes in blocks of 1024 has 1024 valid bytes in blocks 0 and 1, 452 in block
    // 2 and none from block 3 on.
    const size_t start = block * m_BlockSize;
    return start >= m_FileSize ? 0 : std::min(m_BlockSize, m_FileSize - start);
}

void FileCacherRead::ReadDirect(void* buffer, size_t position, size_t size)
{
    // The log does not stop the read; the part past the file's end comes back as zeros. The first
    // test keeps the subtraction from wrapping.
    if (position > m_FileSize || m_FileSize - position < size)
        ORVEX_LOG("m_FileSize - position < size", kLogModeAllocatorFailure, 0);
    const size_t read = m_File.IsOpen() ? m_File.Read(static_cast<int64_t>(position), buffer, size) : 0;
    // What the file did not give reads as zeros rather than as old memory.
    if (read < size)
        std::memset(static_cast<uint8_t*>(buffer) + read, 0, size - read);
}

FileCacherRead::BlockMap::iterator FileCacherRead::FindBlock(size_t block)
{
    // An unlock that follows the lock of the same block finds it here without a map search. A miss
    // below leaves the remembered entry alone.
    if (m_LastFound != m_Blocks.end() && m_LastFound->first == block)
        return m_LastFound;
    auto found = m_Blocks.find(block);
    if (found != m_Blocks.end())
        m_LastFound = found;
    return found;
}

void FileCacherRead::LockBlock(size_t block, uint8_t*& begin, uint8_t*& end)
{
    auto found = FindBlock(block);
    if (found == m_Blocks.end())
    {
        // The limit is soft: when all cached blocks are locked, nothing can be evicted and the
        // cache grows past it until UnlockBlock shrinks it again.
        if (m_Blocks.size() >= m_MaxCachedBlocks)
            EvictOneBlock();
        CachedBlock cached;
        cached.block = block;
        cached.memory = static_cast<uint8_t*>(AllocateWithLabelAligned(m_BlockSize, kCacheBlockAlignment, kMemFile,
                                                                        kAllocateOptionNone, __FILE__, __LINE__));
        // Only the valid bytes are filled. The rest of a short last block is not written here, and
        // the end handed out below leaves it out.
        const size_t valid = ValidBytesOfBlock(block);
        if (valid > 0 && cached.memory)
        {
            const size_t read = m_File.IsOpen() ? m_File.Read(static_cast<int64_t>(block * m_BlockSize), cached.memory, valid) : 0;
            if (read < valid)
                std::memset(cached.memory + read, 0, valid - read);
        }
        found = m_Blocks.emplace(block, cached).first;
        m_LastFound = found;
    }
    CachedBlock& cached = found->second;
    // The counter rises with each lock and serves as a clock: the smallest lastUse marks the block
    // whose last lock is the oldest.
    cached.lastUse = ++m_UsageCounter;
    // Locks are counted, so two cursors may hold the same block and it stays in memory until both
    // have unlocked it.
    ++cached.lockCount;
    begin = cached.memory;
    // If the allocation gave null, begin equals end and the block counts as empty.
    end = cached.memory ? cached.memory + ValidBytesOfBlock(block) : cached.memory;
}

void FileCacherRead::UnlockBlock(size_t block)
{
    auto found = FindBlock(block);
    if (found == m_Blocks.end())
        return;
    // At or below the limit an unlocked block stays cached for the next lock. With a limit of 4
    // and 5 blocks all locked, the first whose count drops to 0 is evicted.
    if (--found->second.lockCount == 0 && m_Blocks.size() > m_MaxCachedBlocks)
        EvictOneBlock();
}

void FileCacherRead::EvictOneBlock()
{
    auto oldest = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
    {
        // Locked blocks are passed over because a cursor still holds pointers into their memory.
        if (it->second.lockCount == 0 && (oldest == m_Blocks.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    }
    if (oldest == m_Blocks.end())
        return;
    FreeWithLabel(oldest->second.memory, kMemFile);
    // Erasing makes this iterator invalid, so FindBlock must not find it remembered. The
    // comparison has to come before the erase for the same reason.
    if (oldest == m_LastFound)
        m_LastFound = m_Blocks.end();
    m_Blocks.erase(oldest);
}

// MemoryCacherReadBlocks ---------------------------------------------------------

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t blockSize)
    : m_Blocks(blocks)
    , m_Length(length)
    , m_BlockSize(blockSize)
{
}

void MemoryCacherReadBlocks::LockBlock(size_t block, uint8_t*& begin, uint8_t*& end)
{
    const size_t start = block * m_BlockSize;
    // Past the data there is no block to hand out: an empty one at null.
    if (start >= m_Length || !m_Blocks)
    {
        begin = end = nullptr;
        return;
    }
    begin = m_Blocks[block];
    end = begin + std::min(m_BlockSize, m_Length - start);
}

void MemoryCacherReadBlocks::ReadDirect(void* buffer, size_t position, size_t size)
{
    ReadThroughBlocks(*this, buffer, position, size);
}

const std::string& MemoryCacherReadBlocks::GetPathName() const
{
    static const std::string kNone = "none";
    return kNone;
}

void* MemoryCacherReadBlocks::GetAddressOfMemory()
{
    // This address reaches the first block only; the blocks are separate pointers and need not lie
    // one after another in memory.
    return m_Blocks ? m_Blocks[0] : nullptr;
}

void ReadThroughBlocks(CacheReaderBase& reader, void* destination, size_t position, size_t size)
{
    // An empty read has no last byte: at position 0 the sum position + size - 1 would wrap.
    if (size == 0)
        return;
    const size_t blockSize = reader.GetBlockSize();
    uint8_t* out = static_cast<uint8_t*>(destination);
    // With blocks of 1024, 100 bytes at position 1000 end at byte 1099, so blocks 0 and 1 are
    // visited: 24 bytes from offset 1000, then 76 from offset 0.
    const size_t last = (position + size - 1) / blockSize;
    for (size_t block = position / blockSize; block <= last; ++block)
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        reader.LockBlock(block, begin, end);
        const size_t blockStart = block * blockSize;
        const size_t from = std::max(position, blockStart);
        const size_t to = std::min(position + size, blockStart + blockSize);
        const size_t available = static_cast<size_t>(end - begin);
        const size_t offset = from - blockStart;
        const size_t wanted = to - from;
        // An offset at or past the block's end copies nothing. Whatever the block lacks is zeroed
        // below, so the destination is filled completely even past the end of the stream.
        const size_t copied = offset < available ? std::min(wanted, available - offset) : 0;
        if (copied > 0)
            std::memcpy(out + (from - position), begin + offset, copied);
        if (copied < wanted)
            std::memset(out + (from - position) + copied, 0, wanted - copied);
        reader.UnlockBlock(block);
    }
}

// Writers --------------------------------------------------------------------------

void* CacheWriterBase::GetAddressOfMemory()
{
    ORVEX_LOG_SITE(kCacheWriterAddressOfMemory,
                   "GetAddressOfMemory called on CacheWriterBase which does not support it", kLogModeError, 0);
    return nullptr;
}

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label, size_t blockSize)
    : m_Label(label)
    , m_BlockSize(blockSize)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        FreeWithLabel(m_Blocks.back(), m_Label);
        m_Blocks.pop_back();
    }
    while (m_Blocks.size() < count)
    {
        // Growing the vector moves only the pointers, not the blocks, so addresses given out by
        // LockCacheBlock survive it.
        m_Blocks.push_back(static_cast<uint8_t*>(AllocateWithLabelAligned(
            m_BlockSize, kCacheBlockAlignment, m_Label, kAllocateOptionNone, kFileCacheSource, kWriterBlockAllocationLine)));
    }
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t length)
{
    m_Length = length;
    // A length on a block boundary keeps one block more than its bytes need: 2048 with blocks of
    // 1024 keeps 3, the last being the one a write cursor has already moved on to. Length 0 keeps
    // one block.
    ResizeBlocks(length / m_BlockSize + 1);
    return true;
}

void BlockMemoryCacheWriter::LockCacheBlock(size_t block, uint8_t*& begin, uint8_t*& end)
{
    // Locking beyond the list also allocates the blocks skipped on the way, so the list has no
    // gaps.
    if (m_Blocks.size() < block + 1)
        ResizeBlocks(block + 1);
    begin = m_Blocks[block];
    end = begin ? begin + m_BlockSize : begin;
    ++m_LockCount;
}

const std::string& BlockMemoryCacheWriter::GetPathName() const
{
    static const std::string kMemoryStream = "MemoryStream";
    return kMemoryStream;
}

void BlockMemoryCacheWriter::CopyTo(std::vector<uint8_t>& bytes) const
{
    bytes.resize(m_Length);
    // The count follows the length recorded by CompleteWriting, not the space in the blocks: 2500
    // bytes in blocks of 1024 are copied as 1024, 1024 and 452.
    for (size_t done = 0, block = 0; done < m_Length; ++block)
    {
        const size_t piece = std::min(m_BlockSize, m_Length - done);
        std::memcpy(bytes.data() + done, m_Blocks[block], piece);
        done += piece;
    }
}
