#pragma once
// Cursors over block-cached streams: the front of every ReadTransfer and
// WriteTransfer. Small values inside the current block take the inline fast
// path; only values that cross a block boundary go out of line.
//
// A read cursor checks every access that leaves its block against the
// object's allowed byte range and the stream's length. The first failure is
// reported as a corrupted file; from then on every read of the cursor yields
// zeros, silently.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class CacheReaderBase;
class CacheWriterBase;

// A locked block that one cursor hands on to the next cursor over the same
// reader: the objects of a file lie one after another, and most begin in the
// block the one before ended in, so the next takes that block over instead
// of locking it again. Whoever keeps one releases it before the reader goes.
class CacheHeldBlock
{
public:
    CacheHeldBlock() = default;
    ~CacheHeldBlock() { Release(); }
    CacheHeldBlock(const CacheHeldBlock&) = delete;
    CacheHeldBlock& operator=(const CacheHeldBlock&) = delete;

    // Unlocks the block, if one is held, and forgets its reader.
    void Release();

private:
    friend class CacheReadCursor;

    CacheReaderBase* m_Reader = nullptr;
    // -1: none held.
    int64_t m_Block = -1;
    uint8_t* m_BlockBegin = nullptr;
    // The block's own end, not clipped to any object's range.
    uint8_t* m_BlockEnd = nullptr;
    // The reader's block size and length, as the cursor that held the block
    // had them, so that the next one need not ask the reader.
    size_t m_BlockSize = 0;
    size_t m_StreamLength = 0;
};

class CacheReadCursor
{
public:
    CacheReadCursor() = default;
    CacheReadCursor(const CacheReadCursor&) = delete;
    CacheReadCursor& operator=(const CacheReadCursor&) = delete;

    // The allowed range is [position, position + size).
    void Begin(CacheReaderBase& reader, size_t position, size_t size);
    // The same, taking over the held block when it is the reader's block at
    // the position (and releasing it otherwise).
    void Begin(CacheReaderBase& reader, size_t position, size_t size, CacheHeldBlock& held)
    {
        // Most objects of a file begin past the first byte of the block the
        // one before ended in: that block is the one to take, and the range
        // check of the start passes, so the cursor is set up here.
        if (held.m_Block >= 0 && held.m_Reader == &reader && size <= SIZE_MAX - position &&
            position <= held.m_StreamLength)
        {
            const size_t blockStart = static_cast<size_t>(held.m_Block) * held.m_BlockSize;
            const size_t offset = position - blockStart;
            if (position > blockStart && offset < static_cast<size_t>(held.m_BlockEnd - held.m_BlockBegin))
            {
                m_Reader = &reader;
                m_BlockSize = held.m_BlockSize;
                m_StreamLength = held.m_StreamLength;
                m_RangeStart = position;
                m_RangeEnd = position + size;
                m_Failed = false;
                m_DetachedPosition = position;
                m_Block = held.m_Block;
                m_BlockBegin = held.m_BlockBegin;
                m_BlockDataEnd = held.m_BlockEnd;
                held.m_Block = -1;
                // The range starts inside the block: it ends at or past the
                // start's offset, where the clip leaves the position.
                const size_t rangeInBlock = m_RangeEnd - blockStart;
                m_BlockEnd = static_cast<size_t>(m_BlockDataEnd - m_BlockBegin) > rangeInBlock
                                 ? m_BlockBegin + rangeInBlock
                                 : m_BlockDataEnd;
                m_Position = m_BlockBegin + offset;
                return;
            }
        }
        BeginWithHeldBlock(reader, position, size, held);
    }
    // The object whose bytes the cursor reads, named by the corruption
    // message; a class ID of -1 names none (the default).
    void SetObjectForMessages(int pathID, int classID)
    {
        m_MessagePathID = pathID;
        m_MessageClassID = classID;
    }
    // Releases the block; returns the absolute position reached.
    size_t End();
    // The same, handing the block on to the held block instead of unlocking it.
    size_t End(CacheHeldBlock& held)
    {
        // With no block held already and the end inside the range, the
        // hand-over is all there is to do.
        if (m_Block >= 0 && held.m_Block < 0)
        {
            const size_t position =
                static_cast<size_t>(m_Position - m_BlockBegin) + static_cast<size_t>(m_Block) * m_BlockSize;
            if (!m_Failed && position <= m_StreamLength && position <= m_RangeEnd && position >= m_RangeStart)
            {
                HandBlockTo(held, position);
                return position;
            }
        }
        return EndHandingOn(held);
    }

    void Read(void* buffer, size_t size)
    {
        if (size <= static_cast<size_t>(m_BlockEnd - m_Position))
        {
            // An empty cursor's position is null, which memcpy may not be
            // given even for no bytes.
            if (size != 0)
                std::memcpy(buffer, m_Position, size);
            m_Position += size;
            return;
        }
        ReadAcrossBlocks(buffer, size);
    }
    // The next size bytes, consumed, where they lie inside the current
    // block; null (and nothing consumed) where they do not.
    const uint8_t* TakeInBlock(size_t size)
    {
        if (size > static_cast<size_t>(m_BlockEnd - m_Position))
            return nullptr;
        const uint8_t* bytes = m_Position;
        m_Position += size;
        return bytes;
    }
    // Whether size bytes follow inside the current block. The block is
    // clipped to the allowed range and lies inside the stream, so such bytes
    // pass the range check; a failed cursor's block holds none.
    bool FitsInBlock(size_t size) const { return size <= static_cast<size_t>(m_BlockEnd - m_Position); }
    // A read of at most one block at any position.
    void ReadSlow(void* buffer, size_t size);
    void Skip(size_t size);
    void Seek(size_t position);
    // To the next multiple of four counted from the block's first byte.
    void Align()
    {
        const size_t offset = static_cast<size_t>(m_Position - m_BlockBegin);
        const size_t aligned = (offset + 3) & ~static_cast<size_t>(3);
        if (__builtin_expect(aligned <= static_cast<size_t>(m_BlockEnd - m_BlockBegin), 1))
            m_Position = m_BlockBegin + aligned;
        else
            AlignPastBlockEnd(aligned - offset);
    }

    // False, with the corruption message for each failing test, when the
    // bytes lie outside the stream or the allowed range; false silently once
    // the cursor has failed. Every object read asks a few times, so the
    // passing case is inline.
    bool CheckRange(size_t position, size_t size)
    {
        if (__builtin_expect(!m_Failed && size <= m_StreamLength && position <= m_StreamLength - size &&
                                 size <= m_RangeEnd && position <= m_RangeEnd - size && position >= m_RangeStart,
                             1))
            return true;
        return CheckRangeFailed(position, size);
    }
    // Reports the corruption message once and fails the cursor; for counts and
    // offsets read from the data that cannot be right.
    void ReportCorruption();

    size_t GetPosition() const;
    // Bytes left before the allowed range ends.
    size_t GetRemainingInRange() const;
    bool HasFailed() const { return m_Failed; }
    CacheReaderBase* GetReader() const { return m_Reader; }

private:
    void BeginRange(CacheReaderBase& reader, size_t position, size_t size, size_t blockSize, size_t streamLength);
    // The block goes to the held block, which holds none; the cursor is left
    // at the position without one.
    void HandBlockTo(CacheHeldBlock& held, size_t position)
    {
        held.m_Reader = m_Reader;
        held.m_BlockSize = m_BlockSize;
        held.m_StreamLength = m_StreamLength;
        held.m_Block = m_Block;
        held.m_BlockBegin = m_BlockBegin;
        held.m_BlockEnd = m_BlockDataEnd;
        m_Block = -1;
        m_Position = m_BlockBegin = m_BlockEnd = m_BlockDataEnd = nullptr;
        m_DetachedPosition = position;
    }
    // Begin and End with a held block, for every case.
    void BeginWithHeldBlock(CacheReaderBase& reader, size_t position, size_t size, CacheHeldBlock& held);
    size_t EndHandingOn(CacheHeldBlock& held);
    // Narrows the block's end to the allowed range.
    void ClipBlockToRange();
    // The block that holds the position for this range.
    size_t BlockFor(size_t position) const;
    // Points into the locked block at the position.
    void PlaceInBlock(size_t position);
    // Takes the held block as the cursor's block, at the position.
    void AdoptHeldBlock(CacheHeldBlock& held, size_t position);
    bool CheckRangeFailed(size_t position, size_t size);
    // Past the (clipped) block end only the range check can tell.
    void AlignPastBlockEnd(size_t padding);
    void ReadAcrossBlocks(void* buffer, size_t size);
    void LockBlockAt(size_t block);
    void Fail();
    std::string CorruptionMessage() const;

    // Invariant: m_BlockBegin <= m_Position <= m_BlockEnd.
    uint8_t* m_Position = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    // The locked block's own end, before the clip to the range.
    uint8_t* m_BlockDataEnd = nullptr;
    CacheReaderBase* m_Reader = nullptr;
    int64_t m_Block = -1;
    size_t m_BlockSize = 0;
    // The stream's length, asked once per object rather than per check; 0
    // while the cursor has no reader.
    size_t m_StreamLength = 0;
    size_t m_RangeStart = 0;
    size_t m_RangeEnd = 0;
    bool m_Failed = false;
    // Where the cursor stands while it holds no block.
    size_t m_DetachedPosition = 0;
    int m_MessagePathID = 0;
    int m_MessageClassID = -1;
};

class CacheWriteCursor
{
public:
    CacheWriteCursor() = default;
    CacheWriteCursor(const CacheWriteCursor&) = delete;
    CacheWriteCursor& operator=(const CacheWriteCursor&) = delete;

    // Starts at position 0 of the writer.
    void Begin(CacheWriterBase& writer);
    // Releases the block and completes the writer at the position reached.
    bool End();

    void Write(const void* data, size_t size)
    {
        if (size < static_cast<size_t>(m_BlockEnd - m_Position))
        {
            std::memcpy(m_Position, data, size);
            m_Position += size;
            return;
        }
        WriteAcrossBlocks(data, size);
    }
    // A write of at most one block.
    void WriteSlow(const void* data, size_t size);
    // Zero bytes up to the next multiple of four counted from the block's first byte.
    void Align();

    size_t GetPosition() const;
    CacheWriterBase* GetWriter() const { return m_Writer; }

private:
    void WriteAcrossBlocks(const void* data, size_t size);

    uint8_t* m_Position = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    int64_t m_Block = -1;
    CacheWriterBase* m_Writer = nullptr;
    size_t m_BlockSize = 0;
};
