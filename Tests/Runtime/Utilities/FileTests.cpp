/*
 * Exercises File on regular files, a pipe and /dev/full, comparing three things: what a call
 * returns, the position reported afterwards and the console text. The fixture replaces the retry
 * sleep with a recorder, so attempts can be counted without waiting, and restores the base folder
 * after each test. A position of -1 marks a failed positioned operation, and a later positioned
 * call with a valid offset recovers from it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Utilities/UtilitiesTestSupport.h"

namespace
{
// The sleep hook is a plain function that receives only the seconds, so what it records and what
// it should create live outside the fixture. SetUp empties both to keep tests independent.
std::vector<double> g_RetrySleeps;
std::string g_CreateOnSecondSleep;

void RecordRetrySleep(double seconds)
{
    g_RetrySleeps.push_back(seconds);
    // The second sleep lies between the second and third attempts, so an open that retries fails
    // twice and then finds the file. The stream is a temporary, closed and flushed before the hook
    // returns.
    if (g_RetrySleeps.size() == 2 && !g_CreateOnSecondSleep.empty())
        std::ofstream(g_CreateOnSecondSleep) << "late";
}
} // namespace

class FileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_RetrySleeps.clear();
        g_CreateOnSecondSleep.clear();
        SetFileRetrySleep(RecordRetrySleep);
        m_SavedBaseFolder = GetBaseFolder();
    }
    void TearDown() override
    {
        SetFileRetrySleep(nullptr);
        SetBaseFolder(m_SavedBaseFolder);
    }

    std::string ReadAt(File& file, int64_t position, size_t length)
    {
        std::string buffer(length, '\0');
        // Cutting the buffer to the returned count makes a short read a short string and a failed
        // read an empty one, with no zero bytes left at the end.
        buffer.resize(file.Read(position, buffer.data(), length));
        return buffer;
    }

    ScratchFolder m_Folder;
    std::string m_SavedBaseFolder;
};

TEST_F(FileTest, OpenRetriesFiveTimesOnlyWithTheRetryFlagAndIsSilentOnlyWhenAsked)
{
    const std::string missing = m_Folder / "missing.bin";
    const struct
    {
        int behaviour;
        // Sleeps fall between attempts, so five attempts make four sleeps. The two flags are
        // independent bits: silence changes the output, not the number of attempts.
        size_t sleeps;
        bool message;
    } cases[] = {
        {kFileOpenDefault, 0, true},
        {kFileOpenSilently, 0, false},
        {kFileOpenRetry, 4, true},
        {kFileOpenRetry | kFileOpenSilently, 4, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "behaviour " << c.behaviour);
        // SetUp runs once per test, not once per row, so the record is emptied here as well.
        g_RetrySleeps.clear();
        File file;
        // Starts as true so that the check can pass only if Open really returned false.
        bool opened = true;
        const std::string out = CaptureConsole([&] { opened = file.Open(missing, kFileRead, c.behaviour); });
        EXPECT_FALSE(opened);
        EXPECT_EQ(g_RetrySleeps, std::vector<double>(c.sleeps, 0.2));
        if (c.message)
        {
            EXPECT_EQ(out.find("Failed to open file at path: " + missing + "\n"), 0u) << out;
            EXPECT_NE(out.find("(Filename: Runtime/Utilities/File Line: "), std::string::npos) << out;
        }
        else
        {
            EXPECT_EQ(out, "");
        }
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetPath(), missing) << "a failed open keeps the path";
    }
}

TEST_F(FileTest, RetryingOpenSucceedsOnceTheFileAppears)
{
    const std::string late = m_Folder / "late.bin";
    g_CreateOnSecondSleep = late;
    File file;
    bool opened = false;
    const std::string out = CaptureConsole([&] { opened = file.Open(late, kFileRead, kFileOpenRetry); });
    EXPECT_TRUE(opened);
    EXPECT_EQ(g_RetrySleeps.size(), 2u) << "opened on the third attempt";
    // Failed attempts print nothing by themselves; the failure is reported only when no attempt
    // succeeds.
    EXPECT_EQ(out, "");
    EXPECT_EQ(ReadAt(file, 0, 16), "late");
}

TEST_F(FileTest, PathsAndModesThatCanNeverOpenAreReportedOnceWithoutRetrying)
{
    File file;
    // Waiting cannot repair an empty path, so no sleep is expected despite the retry flag. The
    // record is checked once, at the end, for all three cases.
    std::string out = CaptureConsole([&] { EXPECT_FALSE(file.Open("", kFileRead, kFileOpenRetry)); });
    EXPECT_NE(out.find("An absolute path is needed but the path is empty"), std::string::npos) << out;
    EXPECT_NE(out.find("Failed to open file at path: "), std::string::npos) << out;

    SetBaseFolder("");
    out = CaptureConsole(
        [&] { EXPECT_FALSE(file.Open("relative.bin", kFileRead, kFileOpenRetry | kFileOpenSilently)); });
    EXPECT_NE(out.find("no base folder is set: relative.bin"), std::string::npos) << out;
    EXPECT_EQ(out.find("Failed to open"), std::string::npos) << "silent still silences the open failure";

    const std::string existing = m_Folder.Write("existing.bin", "x");
    // The file exists and its path is absolute, so the mode alone causes this refusal.
    out = CaptureConsole([&] { EXPECT_FALSE(file.Open(existing, 7, kFileOpenRetry)); });
    EXPECT_NE(out.find("Invalid file open mode 7"), std::string::npos) << out;
    EXPECT_TRUE(g_RetrySleeps.empty());
}

TEST_F(FileTest, AppendModeStartsAtTheEndOfTheFile)
{
    const std::string path = m_Folder.Write("hundred.bin", std::string(100, 'h'));
    File file;
    ASSERT_TRUE(file.Open(path, kFileAppend));
    // The starting position is the length of the file, so the positioned write at 100 leaves no
    // gap. The unpositioned one follows at 103 and ends at 105.
    EXPECT_EQ(file.GetPosition(), 100);
    EXPECT_TRUE(file.Write(100, "abc", 3));
    EXPECT_TRUE(file.Write("de", 2));
    EXPECT_EQ(file.GetPosition(), 105);
    file.Close();
    EXPECT_EQ(ReadBack(path), std::string(100, 'h') + "abcde");
}

TEST_F(FileTest, WriteModeTruncatesAndReadWriteModeKeeps)
{
    const std::string path = m_Folder.Write("data.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(path, kFileReadWrite));
    // Reading, then writing and reading again at the running position: the
    // stream is repositioned between directions, as stdio requires.
    EXPECT_EQ(ReadAt(file, 0, 4), "0123");
    // This replaces "45" and leaves the position at 6. Reading "67" moves it to 8, where the
    // unpositioned write below replaces "89".
    EXPECT_TRUE(file.Write(4, "AB", 2));
    EXPECT_EQ(ReadAt(file, 6, 2), "67");
    EXPECT_TRUE(file.Write("CD", 2));
    file.Close();
    EXPECT_EQ(ReadBack(path), "0123AB67CD");

    // Opening in this mode empties the file, so only the three new bytes remain of the former ten.
    ASSERT_TRUE(file.Open(path, kFileWrite));
    EXPECT_TRUE(file.Write(0, "new", 3));
    file.Close();
    EXPECT_EQ(ReadBack(path), "new");
}

TEST_F(FileTest, ReadFollowsThePositionAndStopsAtTheEnd)
{
    const std::string path = m_Folder.Write("digits.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(path, kFileRead));
    // The rows share one File and must run in this order, as each starts from the position the
    // last one left. The row at -1 is the subtle one: it equals the stored position, so a bare
    // comparison of the two would skip the seek and read anyway.
    const struct
    {
        int64_t position;
        size_t length;
        const char* expected;
        int64_t positionAfter;
    } steps[] = {
        {0, 4, "0123", 4},
        {4, 4, "4567", 8},
        {2, 3, "234", 5},      // seeks back
        {8, 100, "89", 10},    // past the end: what was there
        {10, 4, "", 10},       // at the end: nothing, not an error
        {-5, 4, "", -1},       // a failed seek
        {-1, 4, "", -1},       // still refused: -1 is no place to read from
        {1, 2, "12", 3},       // the next positioned call seeks again
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "read " << step.length << " at " << step.position);
        EXPECT_EQ(ReadAt(file, step.position, step.length), step.expected);
        EXPECT_EQ(file.GetPosition(), step.positionAfter);
    }
}

TEST_F(FileTest, ReadAtTheCurrentPositionDoesNotSeek)
{
    // A pipe cannot seek: reads that seek fail on it, reads that do not succeed.
    const std::string fifo = m_Folder / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for both directions does not wait for a peer on Linux, and it lets File open
    // the reading end without blocking. The descriptor stays open to the end, so the reads never
    // meet an end of file.
    const int writer = open(fifo.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    // Exactly the six bytes that the two reads take; a further read would wait for as long as a
    // writer exists.
    ASSERT_EQ(write(writer, "abcdef", 6), 6);

    File file;
    ASSERT_TRUE(file.Open(fifo, kFileRead));
    EXPECT_EQ(ReadAt(file, 0, 3), "abc");
    EXPECT_EQ(ReadAt(file, 3, 3), "def");
    // The position is 6 by now, so going back to 0 needs a seek, which the pipe refuses.
    EXPECT_EQ(ReadAt(file, 0, 3), "");
    EXPECT_EQ(file.GetPosition(), -1);
    file.Close();
    close(writer);
}

TEST_F(FileTest, FailedWritesFollowTheirPositionRules)
{
    const std::string path = m_Folder.Write("readonly.bin", "0123");
    File file;
    ASSERT_TRUE(file.Open(path, kFileRead));
    EXPECT_FALSE(file.Write("xy", 2));
    EXPECT_EQ(file.GetPosition(), 0) << "the unpositioned form leaves the position";
    // Offset 0 is a valid place, so it is the write itself that fails, and the positioned form
    // still gives up the position.
    EXPECT_FALSE(file.Write(0, "xy", 2));
    EXPECT_EQ(file.GetPosition(), -1);
    file.Close();
    EXPECT_EQ(ReadBack(path), "0123");
}

TEST_F(FileTest, UnopenedFilesRefuseWithTheirMessages)
{
    File file;
    char buffer[4];
    const std::string out = CaptureConsole([&] {
        EXPECT_EQ(file.Read(0, buffer, 4), 0u);
        EXPECT_FALSE(file.Write(0, "ab", 2));
        EXPECT_FALSE(file.Write("ab", 2));
        EXPECT_TRUE(file.Close());
    });
    EXPECT_EQ(out.find("Reading failed because the file was not opened\n"), 0u) << out;
    EXPECT_EQ(CountOccurrences(out, "\nWriting failed because the file was not opened\n"), 2) << out;
    EXPECT_EQ(out.find("Closing"), std::string::npos) << "closing a closed file is quiet";
}

TEST_F(FileTest, AFailingCloseIsReportedAndStillCloses)
{
    // /dev/full takes buffered bytes and refuses them when they are flushed.
    File file;
    ASSERT_TRUE(file.Open("/dev/full", kFileWrite));
    bool written = false;
    bool closed = false;
    // Written inside the capture: starting it flushes every stream.
    const std::string out = CaptureConsole([&] {
        written = file.Write(0, "bytes", 5);
        closed = file.Close();
    });
    EXPECT_TRUE(written);
    // Close returns true even though the flush failed: the message is the only sign of it. The
    // path is cleared here, whereas a failed open keeps it.
    EXPECT_TRUE(closed);
    EXPECT_EQ(out.find("Closing file /dev/full\n"), 0u) << out;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetPath(), "");
}
