/*
 * Moves read and write cursors through a stream one locked block at a time, so that callers copy
 * from plain memory and meet the reader or writer mainly at block boundaries. A read cursor's
 * Begin locks the block at the start position; reads that leave the block go through
 * ReadAcrossBlocks and ReadSlow, which check the range, and Seek, which changes the block. Its end
 * either unlocks the block or hands it, still locked, to a CacheHeldBlock for the next cursor. A
 * write cursor's End completes the writer with the length reached.
 */
#include "Runtime/Serialize/CacheCursor.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Utilities/Word.h"

// CacheHeldBlock ---------------------------------------------------------------------

void CacheHeldBlock::Release()
{
    if (m_Block >= 0 && m_Reader)
        m_Reader->UnlockBlock(static_cast<size_t>(m_Block));
    // The reader is forgotten too: a new one may come to live at its address.
    m_Reader = nullptr;
    // With -1 here a second Release, or the destructor after one, unlocks nothing.
    m_Block = -1;
    m_BlockBegin = m_BlockEnd = nullptr;
}

// CacheReadCursor --------------------------------------------------------------------

void CacheReadCursor::BeginRange(CacheReaderBase& reader, size_t position, size_t size, size_t blockSize,
                                 size_t streamLength)
{
    m_Reader = &reader;
    m_BlockSize = blockSize;
    m_StreamLength = streamLength;
    m_RangeStart = position;
    // A sum that would wrap is capped, so the range end never falls below its start: position 100
    // with size SIZE_MAX gives SIZE_MAX, not 99.
    m_RangeEnd = size > SIZE_MAX - position ? SIZE_MAX : position + size;
    m_Failed = false;
    // A block from an earlier use is forgotten here without an unlock, so an End must come before
    // the next Begin.
    m_Block = -1;
    m_Position = m_BlockBegin = m_BlockEnd = m_BlockDataEnd = nullptr;
    // If the Seek that follows fails its check, no block is locked and GetPosition answers from
    // this value.
    m_DetachedPosition = position;
}

void CacheReadCursor::Begin(CacheReaderBase& reader, size_t position, size_t size)
{
    BeginRange(reader, position, size, reader.GetBlockSize(), reader.GetStreamLength());
    Seek(position);
}

inline void CacheReadCursor::AdoptHeldBlock(CacheHeldBlock& held, size_t position)
{
    m_Block = held.m_Block;
    m_BlockBegin = held.m_BlockBegin;
    m_BlockDataEnd = held.m_BlockEnd;
    // The lock itself moves over: the held side gives up its claim without an unlock, so the block
    // is not unlocked twice.
    held.m_Block = -1;
    // The held end is not clipped to any object, so it is narrowed to the new range before
    // PlaceInBlock limits the position by it.
    ClipBlockToRange();
    PlaceInBlock(position);
}

void CacheReadCursor::BeginWithHeldBlock(CacheReaderBase& reader, size_t position, size_t size,
                                         CacheHeldBlock& held)
{
    if (held.m_Block < 0 || held.m_Reader != &reader)
    {
        held.Release();
        Begin(reader, position, size);
        return;
    }
    BeginRange(reader, position, size, held.m_BlockSize, held.m_StreamLength);
    // The block Seek would lock, taken over when it is the held one. Inside
    // the held block's bytes that is the held block, except at its first
    // byte when the range ends there (the block before then); elsewhere
    // Seek's own choice decides.
    if (CheckRange(position, 0))
    {
        // With blocks of 1024 and block 2 held, blockStart is 2048 and position 2100 gives offset
        // 52, inside a full block. A position below blockStart makes offset wrap, which the first
        // test of inside rejects.
        const size_t blockStart = static_cast<size_t>(held.m_Block) * m_BlockSize;
        const size_t offset = position - blockStart;
        const bool inside = position >= blockStart &&
                            offset < static_cast<size_t>(held.m_BlockEnd - held.m_BlockBegin) &&
                            (offset != 0 || held.m_Block == 0 || position < std::min(m_RangeEnd, m_StreamLength));
        if (inside || static_cast<int64_t>(BlockFor(position)) == held.m_Block)
            return AdoptHeldBlock(held, position);
    }
    held.Release();
    // After a failed check above, this returns at once without a second message, and the cursor
    // stays without a block.
    Seek(position);
}

size_t CacheReadCursor::End()
{
    // Taken first, because GetPosition counts from the block that is given up below.
    const size_t position = GetPosition();
    // Called for its effect alone: an end outside the range or the stream is logged and fails the
    // cursor.
    CheckRange(position, 0);
    if (m_Block >= 0)
        m_Reader->UnlockBlock(static_cast<size_t>(m_Block));
    m_Block = -1;
    m_Position = m_BlockBegin = m_BlockEnd = m_BlockDataEnd = nullptr;
    m_DetachedPosition = position;
    return position;
}

size_t CacheReadCursor::EndHandingOn(CacheHeldBlock& held)
{
    // A cursor without a block has nothing to hand on, and held keeps what it had.
    if (m_Block < 0)
        return End();
    const size_t position = GetPosition();
    CheckRange(position, 0);
    // A read nested inside this one may have left a block there. Without one
    // there is nothing to unlock: every field is written below.
    if (held.m_Block >= 0)
        held.Release();
    HandBlockTo(held, position);
    return position;
}

size_t CacheReadCursor::GetPosition() const
{
    if (m_Block < 0)
        return m_DetachedPosition;
    // Block 3 of size 1024 with the pointer 16 bytes in gives 3 * 1024 + 16 = 3088.
    return static_cast<size_t>(m_Position - m_BlockBegin) + static_cast<size_t>(m_Block) * m_BlockSize;
}

size_t CacheReadCursor::GetRemainingInRange() const
{
    const size_t position = GetPosition();
    return position < m_RangeEnd ? m_RangeEnd - position : 0;
}

// Every block is clipped to the allowed range, so any access that leaves the
// range also leaves the block and meets the range check of the slow path.
void CacheReadCursor::LockBlockAt(size_t block)
{
    // The old block is unlocked before the new one is locked, so a reader with a full cache may
    // evict it to make room.
    if (m_Block >= 0)
        m_Reader->UnlockBlock(static_cast<size_t>(m_Block));
    m_Block = static_cast<int64_t>(block);
    // This sets the block's bounds only. m_Position still points into the old block until
    // PlaceInBlock runs, which must therefore follow.
    m_Reader->LockBlock(block, m_BlockBegin, m_BlockDataEnd);
    ClipBlockToRange();
}

void CacheReadCursor::ClipBlockToRange()
{
    m_BlockEnd = m_BlockDataEnd;
    const size_t blockStart = static_cast<size_t>(m_Block) * m_BlockSize;
    // With blocks of 1024, block 1 and a range end of 1500, the clip leaves 1500 - 1024 = 476
    // bytes. The first test keeps that subtraction from wrapping.
    if (m_RangeEnd >= blockStart && static_cast<size_t>(m_BlockEnd - m_BlockBegin) > m_RangeEnd - blockStart)
        m_BlockEnd = m_BlockBegin + (m_RangeEnd - blockStart);
}

size_t CacheReadCursor::BlockFor(size_t position) const
{
    size_t block = position / m_BlockSize;
    // The very end of the data, on a block boundary, is the end of the block
    // before it: the block that starts there has no bytes, perhaps no memory.
    const size_t dataEnd = std::min(m_RangeEnd, m_StreamLength);
    // With blocks of 1024 and data ending at 2048, position 2048 belongs to block 1, as its end;
    // were the data longer, it would be the first byte of block 2. Position 0 stays in block 0
    // even when there is no data.
    if (block > 0 && position % m_BlockSize == 0 && position >= dataEnd)
        --block;
    return block;
}

void CacheReadCursor::PlaceInBlock(size_t position)
{
    m_Position = m_BlockBegin + (position - static_cast<size_t>(m_Block) * m_BlockSize);
    // A reader may hand out a shorter block than the position expects. Without this limit
    // m_BlockEnd - m_Position would be negative and, cast to size_t, pass as a huge count of
    // readable bytes.
    if (m_Position > m_BlockEnd)
        m_Position = m_BlockEnd;
}

void CacheReadCursor::Seek(size_t position)
{
    // Size 0 lets the exact end of the range pass, since no byte is touched there. A refused
    // position leaves the cursor where it was, but failed.
    if (!CheckRange(position, 0))
        return;
    const size_t block = BlockFor(position);
    if (m_Block != static_cast<int64_t>(block))
        LockBlockAt(block);
    PlaceInBlock(position);
}

void CacheReadCursor::Skip(size_t size)
{
    if (size > static_cast<size_t>(m_BlockEnd - m_Position))
    {
        const size_t position = GetPosition();
        // A jump that would overflow becomes SIZE_MAX, beyond the end of any real stream, and
        // fails the range check instead of wrapping back into the data.
        Seek(size > SIZE_MAX - position ? SIZE_MAX : position + size);
        return;
    }
    m_Position += size;
}

void CacheReadCursor::AlignPastBlockEnd(size_t padding)
{
    // Where the range ends inside the padding, this fails the cursor: at position 10 with the
    // range ending at 10, it asks for 12.
    Seek(GetPosition() + padding);
}

void CacheReadCursor::Fail()
{
    m_Failed = true;
    // Every later read leaves the fast path and finds the cursor failed.
    m_BlockEnd = m_Position;
}

bool CacheReadCursor::CheckRangeFailed(size_t position, size_t size)
{
    if (m_Failed)
        return false;
    const size_t streamLength = m_Reader ? m_StreamLength : 0;
    // Testing size first keeps the subtraction from wrapping. In a stream of 104 bytes, 8 bytes at
    // position 100 fail because 100 > 96.
    const bool pastStream = size > streamLength || position > streamLength - size;
    const bool pastRange = size > m_RangeEnd || position > m_RangeEnd - size;
    const bool beforeRange = position < m_RangeStart;
    const int failures = static_cast<int>(pastStream) + static_cast<int>(pastRange) + static_cast<int>(beforeRange);
    if (failures == 0)
        return true;
    const std::string message = CorruptionMessage();
    for (int i = 0; i < failures; ++i)
        ORVEX_LOG(message, kLogModeAllocatorFailure, 0);
    Fail();
    return false;
}

void CacheReadCursor::ReportCorruption()
{
    if (m_Failed)
        return;
    ORVEX_LOG(CorruptionMessage(), kLogModeAllocatorFailure, 0);
    Fail();
}

std::string CacheReadCursor::CorruptionMessage() const
{
    const std::string path = m_Reader ? m_Reader->GetPathName() : std::string();
    std::string message =
        "The file '" + path + "' is corrupted! Remove it and launch orvex again!\n[Position out of bounds!]";
    // Play goes on: the object is kept with what it read.
    if (m_MessageClassID != -1)
        message += FormatString("\nThe object at path ID %d (%s) of '%s' reads zeros past its data and is kept.",
                                m_MessagePathID, Object::ClassIDToString(m_MessageClassID).c_str(), path.c_str());
    return message;
}

void CacheReadCursor::ReadSlow(void* buffer, size_t size)
{
    const size_t position = GetPosition();
    if (!CheckRange(position, size))
    {
        // The buffer is filled even on failure, so the caller does not go on with unset bytes. The
        // position does not move.
        std::memset(buffer, 0, size);
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(buffer);
    // At a block boundary this locks the next block before anything is copied. With blocks of
    // 1024, 8 bytes at 1020 take 4 from block 0 and 4 from block 1, while 8 bytes at 1024 all come
    // from block 1 in the first copy.
    Seek(position);
    const size_t first = std::min(size, static_cast<size_t>(m_BlockEnd - m_Position));
    std::memcpy(out, m_Position, first);
    m_Position += first;
    if (first == size)
        return;
    // As size is at most one block, the rest lies wholly in the next block and a second copy
    // completes it.
    Seek(position + first);
    std::memcpy(out + first, m_Position, size - first);
    m_Position += size - first;
}

void CacheReadCursor::ReadAcrossBlocks(void* buffer, size_t size)
{
    size_t position = GetPosition();
    // The whole size is checked before any byte is copied, so a value that runs out of range
    // becomes all zeros rather than half data.
    if (!CheckRange(position, size))
    {
        std::memset(buffer, 0, size);
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t left = size;
    // With blocks of 1024, 3000 bytes at position 1000 split into 24 through ReadSlow up to the
    // boundary, 2048 read directly from 1024, and 928 through the last loop.
    if (position % m_BlockSize != 0)
    {
        const size_t piece = std::min(left, m_BlockSize - position % m_BlockSize);
        ReadSlow(out, piece);
        out += piece;
        left -= piece;
        position += piece;
    }
    // Whole blocks go straight from the stream into the destination.
    const size_t streamLength = m_StreamLength;
    const size_t available = streamLength > position ? streamLength - position : 0;
    const size_t direct = std::min(left, available) / m_BlockSize * m_BlockSize;
    if (direct > 0)
    {
        m_Reader->ReadDirect(out, position, direct);
        out += direct;
        left -= direct;
        position += direct;
        // ReadDirect does not move the cursor, so it is brought to the byte after the direct part.
        // Where the data ends there, that is the end of the last block read.
        Seek(position);
    }
    while (left > 0)
    {
        const size_t piece = std::min(left, m_BlockSize);
        ReadSlow(out, piece);
        out += piece;
        left -= piece;
    }
}

// CacheWriteCursor -------------------------------------------------------------------

void CacheWriteCursor::Begin(CacheWriterBase& writer)
{
    m_Writer = &writer;
    m_BlockSize = writer.GetCacheSize();
    m_Block = 0;
    // Block 0 is locked even if nothing is ever written; End then unlocks it and completes the
    // writer with length 0.
    writer.LockCacheBlock(0, m_BlockBegin, m_BlockEnd);
    m_Position = m_BlockBegin;
}

bool CacheWriteCursor::End()
{
    const size_t length = GetPosition();
    if (m_Block >= 0)
        m_Writer->UnlockCacheBlock(static_cast<size_t>(m_Block));
    m_Block = -1;
    m_Position = m_BlockBegin = m_BlockEnd = nullptr;
    // The unlock comes first because completing may drop blocks, as BlockMemoryCacheWriter does
    // with those past the length.
    return m_Writer->CompleteWriting(length);
}

size_t CacheWriteCursor::GetPosition() const
{
    return static_cast<size_t>(m_Position - m_BlockBegin) + static_cast<size_t>(m_Block) * m_BlockSize;
}

void CacheWriteCursor::WriteSlow(const void* data, size_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const size_t position = GetPosition();
    const size_t first = std::min(size, static_cast<size_t>(m_BlockEnd - m_Position));
    std::memcpy(m_Position, in, first);
    const size_t target = position + size;
    // A write that exactly fills the block moves on to the next at once: with blocks of 1024, 24
    // bytes at 1000 give target 1024, which is block 1 at offset 0. Write keeps to this by taking
    // its fast path only when size is less than the space left.
    const size_t block = target / m_BlockSize;
    if (static_cast<int64_t>(block) != m_Block)
    {
        m_Writer->UnlockCacheBlock(static_cast<size_t>(m_Block));
        m_Block = static_cast<int64_t>(block);
        m_Writer->LockCacheBlock(block, m_BlockBegin, m_BlockEnd);
    }
    // For a piece that stays in the block, first equals size and nothing is copied here.
    std::memcpy(m_BlockBegin, in + first, size - first);
    m_Position = m_BlockBegin + (target - block * m_BlockSize);
}

void CacheWriteCursor::WriteAcrossBlocks(const void* data, size_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(data);
    while (size > 0)
    {
        // Pieces of at most one block cross at most one boundary, which is all WriteSlow can
        // handle.
        const size_t piece = std::min(size, m_BlockSize);
        WriteSlow(in, piece);
        in += piece;
        size -= piece;
    }
}

void CacheWriteCursor::Align()
{
    static const uint8_t kZeros[4] = {};
    const size_t offset = static_cast<size_t>(m_Position - m_BlockBegin);
    // The outer % 4 turns a padding of 4 into 0: offset 6 writes 2 zeros, offset 8 writes none.
    Write(kZeros, (4 - offset % 4) % 4);
}
