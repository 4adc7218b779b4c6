/*
 * Checks how serialized data is read and written in blocks, looking both at the bytes and at the
 * block calls behind them. PatternBytes supplies data in which a misplaced block shows; it sits in
 * a BlockStream or a temporary file, a reader hands it out block by block, and a cursor copies
 * from those blocks. CountingReader stands between cursor and memory reader and records the
 * traffic. A cursor is started with Begin and finished with End, and a CacheHeldBlock given to
 * both carries the last block over to the next cursor. The remaining tests cover eviction in the
 * file reader, and the length and padding a write cursor leaves in its writer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "Runtime/Serialize/CacheCursor.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
constexpr size_t kFileBlockSize = 7168;

std::vector<uint8_t> PatternBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // The i / 251 term keeps blocks apart. With i * 7 alone the bytes would repeat every 256, and
    // 7168 is 28 * 256, so all blocks of kFileBlockSize would be equal and a read from the wrong
    // one would pass. With it, byte 0 is 0 and byte 7168 is 28.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

// A memory reader that counts what the cursor asks of it.
class CountingReader : public MemoryCacherReadBlocks
{
public:
    CountingReader(BlockStream& stream, size_t blockSize)
        : MemoryCacherReadBlocks(stream.GetBlocks(), stream.GetLength(), blockSize)
    {
    }
    void ReadDirect(void* buffer, size_t position, size_t size) override
    {
        // The request is recorded before it is forwarded, so the lists hold the calls in the order
        // they arrive, and the base class still does the real work. The two block methods below do
        // the same.
        directReads.push_back({position, size});
        MemoryCacherReadBlocks::ReadDirect(buffer, position, size);
    }
    void LockBlock(size_t block, uint8_t*& begin, uint8_t*& end) override
    {
        lockedBlocks.push_back(block);
        MemoryCacherReadBlocks::LockBlock(block, begin, end);
    }

    void UnlockBlock(size_t block) override
    {
        unlockedBlocks.push_back(block);
        MemoryCacherReadBlocks::UnlockBlock(block);
    }

    std::vector<std::pair<size_t, size_t>> directReads;
    std::vector<size_t> lockedBlocks;
    std::vector<size_t> unlockedBlocks;
};

std::string TempFilePath(const char* name)
{
    return testing::TempDir() + name;
}
} // namespace

TEST(CacheReadCursorTest, ReadThreeBytesBeforeABoundaryTakesThemFromBothBlocks)
{
    const std::vector<uint8_t> bytes = PatternBytes(3 * kFileBlockSize);
    BlockStream stream(bytes, kFileBlockSize);
    CountingReader reader(stream, kFileBlockSize);
    CacheReadCursor cursor;
    // The range starts at 7165, so the 10 bytes read are the last 3 of block 0 and the first 7 of
    // block 1. End then reports 7175, which is kFileBlockSize + 7.
    cursor.Begin(reader, kFileBlockSize - 3, 2 * kFileBlockSize);

    uint8_t out[10];
    cursor.Read(out, sizeof(out));

    EXPECT_TRUE(std::equal(out, out + 10, bytes.begin() + (kFileBlockSize - 3)));
    EXPECT_EQ(reader.lockedBlocks, (std::vector<size_t>{0, 1}));
    // A read shorter than a block has to go through locked blocks even when it crosses a boundary.
    EXPECT_TRUE(reader.directReads.empty());
    EXPECT_EQ(cursor.End(), kFileBlockSize + 7);
}

TEST(CacheReadCursorTest, LongReadMovesWholeBlocksDirectlyAndTheRestThroughTheCache)
{
    const std::vector<uint8_t> bytes = PatternBytes(5 * kFileBlockSize);
    BlockStream stream(bytes, kFileBlockSize);
    CountingReader reader(stream, kFileBlockSize);
    CacheReadCursor cursor;
    // The range covers blocks 1 to 4 and the read starts exactly on a boundary. Blocks 1, 2 and 3
    // are wanted whole, which leaves 100 bytes of block 4.
    cursor.Begin(reader, kFileBlockSize, 4 * kFileBlockSize);

    std::vector<uint8_t> out(3 * kFileBlockSize + 100);
    cursor.Read(out.data(), out.size());

    EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + kFileBlockSize));
    // The three whole blocks must arrive as one request of 3 * kFileBlockSize bytes, not as three
    // requests of one block each.
    ASSERT_EQ(reader.directReads.size(), 1u);
    EXPECT_EQ(reader.directReads[0], std::make_pair(kFileBlockSize, 3 * kFileBlockSize));
    EXPECT_EQ(reader.lockedBlocks.back(), 4u) << "the last 100 bytes come through the block cache";
    EXPECT_EQ(cursor.End(), 4 * kFileBlockSize + 100);
}

TEST(CacheReadCursorTest, ReadingToTheEndOfTheDataOnABlockBoundaryLocksNoBlockPastIt)
{
    const std::vector<uint8_t> bytes = PatternBytes(64);
    BlockStream stream(bytes, 16);
    CountingReader reader(stream, 16);
    CacheReadCursor cursor;
    // 64 bytes in blocks of 16 make blocks 0 to 3. A cursor that moved on as soon as it used up a
    // block would ask for block 4 at position 64, where there is no data.
    cursor.Begin(reader, 0, 64);

    std::vector<uint8_t> out(64);
    cursor.Read(out.data(), out.size());
    EXPECT_EQ(out, bytes);
    for (size_t block : reader.lockedBlocks)
        EXPECT_LT(block, 4u);
    EXPECT_EQ(cursor.End(), 64u);
}

TEST(CacheReadCursorTest, AccessOutsideTheRangeIsReportedOnceAndReadsZerosFromThenOn)
{
    struct Case
    {
        const char* what;
        size_t rangeStart;
        size_t rangeSize;
        size_t seekTo; // before reading 8 bytes
        int expectedMessages;
    };
    // The stream holds 64 bytes; each failing test of the range check reports.
    const Case cases[] = {
        {"past the range end", 8, 16, 20, 1},
        {"past the range and the stream", 48, 18, 60, 2},
        {"before the range start", 16, 16, 8, 1},
    };
    const std::vector<uint8_t> bytes = PatternBytes(64);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BlockStream stream(bytes, 16);
        MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 16);
        LogRecorder log;
        CacheReadCursor cursor;
        cursor.Begin(reader, c.rangeStart, c.rangeSize);
        cursor.Seek(c.seekTo);
        uint8_t out[8];
        // Filled with a value other than zero, so that the zeros counted below must have been
        // written by the failed read.
        std::memset(out, 0xAB, sizeof(out));
        cursor.Read(out, sizeof(out));

        EXPECT_EQ(log.Count(CorruptionMessage("none")), c.expectedMessages);
        EXPECT_EQ(log.Get().back().mode, 0x8011);
        EXPECT_TRUE(cursor.HasFailed());
        EXPECT_EQ(std::count(out, out + 8, 0), 8);

        // Even bytes inside the range now read as zeros, and nothing more is said.
        log.Clear();
        cursor.Seek(c.rangeStart);
        uint32_t again = 0xFFFFFFFF;
        cursor.Read(&again, sizeof(again));
        EXPECT_EQ(again, 0u);
        // End runs before the log is examined, so it too has to stay silent on a cursor that has
        // failed.
        cursor.End();
        EXPECT_TRUE(log.Get().empty());
    }
}

// The objects of a file read one after another, each handing its last block
// on to the next: every object reads what a cursor of its own would, within
// its own range only, and each block is locked once and unlocked once.
TEST(CacheHeldBlockTest, SuccessiveObjectsShareTheBlockTheyMeetIn)
{
    struct Object
    {
        const char* what;
        size_t start;
        size_t size;
        size_t read;
        bool fails;
    };
    // 16-byte blocks of a 64-byte stream.
    const Object objects[] = {
        {"opens block 0", 0, 5, 5, false},
        {"within block 0", 5, 6, 6, false},
        {"from block 0 into block 1", 11, 8, 8, false},
        {"reading past its own end inside the held block", 19, 4, 6, false},
        {"after an object that failed", 23, 9, 9, false},
        {"empty, on the boundary the one before ended at", 32, 0, 0, false},
        {"the whole of block 2", 32, 16, 16, false},
        {"in block 3 after block 2 ended on its boundary", 48, 16, 16, false},
    };
    const std::vector<uint8_t> bytes = PatternBytes(64);
    BlockStream stream(bytes, 16);
    CountingReader reader(stream, 16);
    LogRecorder log;
    {
        CacheHeldBlock held;
        for (const Object& object : objects)
        {
            SCOPED_TRACE(object.what);
            log.Clear();
            CacheReadCursor cursor;
            // Begin takes over the block in held if the object starts in it; End passes the
            // cursor's last block back. That is why one holder outlives all the cursors of the
            // loop.
            cursor.Begin(reader, object.start, object.size, held);
            std::vector<uint8_t> out(object.read, 0xAB);
            if (!out.empty())
                cursor.Read(out.data(), out.size());
            const bool overruns = object.read > object.size;
            EXPECT_EQ(cursor.HasFailed(), overruns);
            EXPECT_EQ(log.Count(CorruptionMessage("none")), overruns ? 1 : 0);
            if (overruns)
                EXPECT_EQ(std::count(out.begin(), out.end(), 0), static_cast<long>(out.size()));
            else
                EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + object.start));
            // A cursor that failed reports the start of its object, here 19, and not a position it
            // never properly reached.
            EXPECT_EQ(cursor.End(held), overruns ? object.start : object.start + object.read);
        }
        EXPECT_EQ(reader.lockedBlocks, (std::vector<size_t>{0, 1, 2, 3}));
        // Block 3 is missing here because held still has it locked. It is unlocked when held is
        // destroyed at the end of this scope, which is why the last check stands outside.
        EXPECT_EQ(reader.unlockedBlocks, (std::vector<size_t>{0, 1, 2}));
    }
    EXPECT_EQ(reader.unlockedBlocks, (std::vector<size_t>{0, 1, 2, 3})) << "the held block goes with its holder";
}

TEST(CacheHeldBlockTest, AnOuterReadEndingUnlocksTheBlockANestedReadLeftHeld)
{
    // An object whose read loads another one of the same file on its way.
    const std::vector<uint8_t> bytes = PatternBytes(64);
    BlockStream stream(bytes, 16);
    CountingReader reader(stream, 16);
    {
        CacheHeldBlock held;
        CacheReadCursor outer;
        // Begin itself locks block 0, as the locking order {0, 2} at the end shows: the outer
        // cursor has read nothing when the nested one locks block 2.
        outer.Begin(reader, 2, 8, held);
        {
            CacheReadCursor nested;
            nested.Begin(reader, 40, 4, held);
            uint8_t value = 0;
            nested.Read(&value, 1);
            EXPECT_EQ(nested.End(held), 41u);
        }
        EXPECT_EQ(reader.unlockedBlocks, std::vector<size_t>{}) << "the nested read's block is held";
        uint8_t value = 0;
        outer.Read(&value, 1);
        EXPECT_EQ(value, bytes[2]);
        // The holder has room for one block. Taking block 0 from the outer cursor therefore means
        // unlocking block 2, which the nested cursor left there.
        EXPECT_EQ(outer.End(held), 3u);
        EXPECT_EQ(reader.unlockedBlocks, std::vector<size_t>{2}) << "the outer read's block is held in its place";
        CacheReadCursor next;
        // Position 3 lies in block 0, which is held, so this Begin must not add a second lock of
        // block 0 to the list.
        next.Begin(reader, 3, 4, held);
        EXPECT_EQ(next.End(held), 3u);
    }
    EXPECT_EQ(reader.lockedBlocks, (std::vector<size_t>{0, 2}));
    EXPECT_EQ(reader.unlockedBlocks, (std::vector<size_t>{2, 0}));
}

TEST(MemoryCacherReadBlocksTest, ShortLastBlockEndsAtTheDataLength)
{
    const std::vector<uint8_t> bytes = PatternBytes(20);
    BlockStream stream(bytes, 8);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), 20, 8);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    // 20 bytes in blocks of 8 leave positions 16 to 19 for block 2, so its end is 4 bytes after
    // its beginning and not 8.
    reader.LockBlock(2, begin, end);
    EXPECT_EQ(end - begin, 4);
    EXPECT_EQ(reader.GetAddressOfMemory(), stream.GetBlocks()[0]);
    EXPECT_EQ(reader.GetPathName(), "none");

    std::vector<uint8_t> out(13);
    // Positions 6 to 18 touch all three blocks: 2 bytes from block 0, 8 from block 1 and 3 from
    // block 2. A direct read need not be aligned to blocks.
    reader.ReadDirect(out.data(), 6, 13);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + 6));
}

// Gives each test a fresh file of 86 bytes. In blocks of 16 that is blocks 0 to 4 in full and 6
// bytes in block 5.
class FileCacherReadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = TempFilePath("orvex_file_cacher.bin");
        m_Bytes = PatternBytes(5 * 16 + 6);
        // A fatal failure in SetUp keeps the test body from running, so no test reads a file that
        // was not written. TearDown runs all the same.
        ASSERT_TRUE(WriteBytesToFile(m_Bytes.data(), m_Bytes.size(), m_Path));
    }
    void TearDown() override { std::remove(m_Path.c_str()); }

    std::string m_Path;
    std::vector<uint8_t> m_Bytes;
};

TEST_F(FileCacherReadTest, LeastRecentlyUsedUnlockedBlockMakesRoom)
{
    FileCacherRead reader(m_Path, 16, 2);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    reader.LockBlock(0, begin, end);
    reader.UnlockBlock(0);
    reader.LockBlock(1, begin, end);
    reader.UnlockBlock(1);
    reader.LockBlock(0, begin, end); // block 0 is now the more recent one
    reader.UnlockBlock(0);

    // The reader may keep two blocks and both are unlocked. Block 1 was locked longest ago, so it
    // is the one that goes.
    reader.LockBlock(2, begin, end);
    EXPECT_TRUE(std::equal(begin, end, m_Bytes.begin() + 32));
    reader.UnlockBlock(2);
    EXPECT_EQ(reader.GetCachedBlockCount(), 2u);
    EXPECT_TRUE(reader.IsBlockCached(0));
    EXPECT_FALSE(reader.IsBlockCached(1));
}

// The reader remembers the block it handed out last; that block may be the
// one evicted, and asking for it again must read it anew.
TEST_F(FileCacherReadTest, TheLastBlockAskedForCanBeEvictedAndReadAgain)
{
    FileCacherRead reader(m_Path, 16, 2);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    reader.LockBlock(0, begin, end);
    reader.LockBlock(1, begin, end);
    reader.UnlockBlock(1);
    reader.UnlockBlock(0); // the last asked for, and the least recently used
    // Recency follows the order of locking, not of unlocking: block 0 was unlocked last but locked
    // first, so it makes room for block 2.
    reader.LockBlock(2, begin, end);
    reader.UnlockBlock(2);
    EXPECT_FALSE(reader.IsBlockCached(0));

    reader.LockBlock(0, begin, end);
    EXPECT_TRUE(std::equal(begin, end, m_Bytes.begin()));
    EXPECT_EQ(end - begin, 16);
    reader.UnlockBlock(0);
    EXPECT_EQ(reader.GetCachedBlockCount(), 2u);
}

TEST_F(FileCacherReadTest, CacheGrowsWhileBlocksAreLockedAndShrinksOnUnlock)
{
    FileCacherRead reader(m_Path, 16, 2);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    reader.LockBlock(0, begin, end);
    reader.LockBlock(1, begin, end);
    // The limit of two gives way here, since both cached blocks are locked and their pointers are
    // still in use.
    reader.LockBlock(5, begin, end);
    EXPECT_EQ(end - begin, 6) << "the last block holds what is left of the file";
    EXPECT_EQ(reader.GetCachedBlockCount(), 3u);

    // With three blocks cached, the first one unlocked is dropped at once. The two unlocks further
    // down find the cache back at its limit and drop nothing.
    reader.UnlockBlock(1);
    EXPECT_EQ(reader.GetCachedBlockCount(), 2u);
    EXPECT_FALSE(reader.IsBlockCached(1));
    reader.UnlockBlock(0);
    reader.UnlockBlock(5);
    EXPECT_EQ(reader.GetCachedBlockCount(), 2u);
}

TEST_F(FileCacherReadTest, CursorReadsTheFileAcrossItsBlocks)
{
    FileCacherRead reader(m_Path, 16, 2);
    CacheReadCursor cursor;
    cursor.Begin(reader, 2, m_Bytes.size() - 2);
    std::vector<uint8_t> out(m_Bytes.size() - 2);
    cursor.Read(out.data(), 5);
    // Starts at position 7, in the middle of block 0, and runs through blocks 1 to 4 into the 6
    // bytes of block 5. The two reads together must leave no gap and repeat nothing.
    cursor.Read(out.data() + 5, out.size() - 5);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), m_Bytes.begin() + 2));
    EXPECT_EQ(cursor.End(), m_Bytes.size());
    EXPECT_EQ(reader.GetCachedBlockCount(), 2u);
}

TEST_F(FileCacherReadTest, ReportsWhatItCannotDo)
{
    LogRecorder log;
    const std::string missing = TempFilePath("orvex_no_such_file.bin");
    // The constructor reports the missing file, so the log recorder has to exist before it. The
    // reader can still be asked for its length, which is 0.
    FileCacherRead absent(missing, 16, 2);
    EXPECT_EQ(log.Count("Could not open file " + missing + " for read"), 1);
    EXPECT_EQ(absent.GetStreamLength(), 0u);

    FileCacherRead reader(m_Path, 16, 2);
    uint8_t out[16];
    std::memset(out, 0xAB, sizeof(out));
    // Only 4 of the 16 bytes asked for exist, from position 82 to the end at 86. Those are
    // delivered, the other 12 are zeroed and the failure is reported once.
    reader.ReadDirect(out, m_Bytes.size() - 4, sizeof(out));
    EXPECT_EQ(log.Count("m_FileSize - position < size"), 1);
    EXPECT_EQ(log.Get().back().mode, 0x8011);
    EXPECT_TRUE(std::equal(out, out + 4, m_Bytes.end() - 4));
    EXPECT_EQ(std::count(out + 4, out + 16, 0), 12) << "bytes past the end read as zeros";

    EXPECT_EQ(reader.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(log.Count("GetAddressOfMemory called on CacheReaderBase which does not support it"), 1);
    BlockMemoryCacheWriter writer(kMemIOTemp);
    EXPECT_EQ(writer.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(log.Count("GetAddressOfMemory called on CacheWriterBase which does not support it"), 1);
}

TEST(CacheWriteCursorTest, WritesAcrossBlocksAndCompletesTheWriterAtItsLength)
{
    const std::vector<uint8_t> bytes = PatternBytes(1000);
    BlockMemoryCacheWriter writer(kMemIOTemp, 16);
    CacheWriteCursor cursor;
    cursor.Begin(writer);
    cursor.Write(bytes.data(), 3);
    // Three bytes are written, so Align adds one zero to reach 4. The next 12 bytes end at 16, and
    // the last 985 bring the length to 1001, one more than the input.
    cursor.Align();
    cursor.Write(bytes.data() + 3, 12); // ends exactly on a block boundary
    cursor.Write(bytes.data() + 15, bytes.size() - 15);
    EXPECT_TRUE(cursor.End());

    EXPECT_EQ(writer.GetFileLength(), 1001u);
    // 62 full blocks hold 992 bytes and a last one holds 9, which makes 63. Adding one to the
    // quotient is right only because 1001 is no multiple of 16.
    EXPECT_EQ(writer.GetBlockCount(), 1001u / 16 + 1);
    std::vector<uint8_t> out;
    writer.CopyTo(out);
    std::vector<uint8_t> expected(bytes.begin(), bytes.begin() + 3);
    expected.push_back(0);
    expected.insert(expected.end(), bytes.begin() + 3, bytes.end());
    EXPECT_EQ(out, expected);
}
