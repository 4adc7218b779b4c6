/*
 * Runs the path helpers, the advisory locks and the standard folders against scratch folders on
 * the real file system. Tests build a small tree through m_Folder, call a helper, then look at the
 * disk as well as at the returned value. The fixture restores the base folder, while the user root
 * and the environment variables are reset at the end of the test that changes them. Removing the
 * file system root is tried only in a forked child that has a root of its own.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "Platform/Folders.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "Tests/Runtime/Utilities/UtilitiesTestSupport.h"

class FileUtilitiesTest : public testing::Test
{
protected:
    void SetUp() override { m_SavedBaseFolder = GetBaseFolder(); }
    void TearDown() override { SetBaseFolder(m_SavedBaseFolder); }

    ScratchFolder m_Folder;
    std::string m_SavedBaseFolder;
};

namespace
{
// A lock held through an open file description of its own, as another
// process or another part of the engine would hold it.
class HeldLock
{
public:
    // A flock lock belongs to the open file description, so this separate open conflicts with
    // locks taken through other opens, even within one process. LOCK_NB makes a conflict fail the
    // test at once instead of hanging it.
    explicit HeldLock(const std::string& path) : m_Descriptor(open(path.c_str(), O_RDONLY))
    {
        EXPECT_GE(m_Descriptor, 0);
        EXPECT_EQ(flock(m_Descriptor, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the only descriptor of the description also drops the lock.
    ~HeldLock() { close(m_Descriptor); }

private:
    int m_Descriptor;
};

bool Exists(const std::string& path)
{
    struct stat status;
    // lstat examines a link itself, so a symbolic link counts as present even when its target is
    // gone.
    return lstat(path.c_str(), &status) == 0;
}
} // namespace

TEST_F(FileUtilitiesTest, ExistenceAndLength)
{
    const std::string file = m_Folder.Write("file.bin", std::string(100, 'f'));
    const std::string empty = m_Folder.Write("empty.bin", "");
    const struct
    {
        std::string path;
        bool isFile;
        bool isFolder;
        // An empty file, a folder and a missing path all give 0, so the length alone cannot tell
        // whether a file exists.
        int64_t length;
    } cases[] = {
        {file, true, false, 100},
        {empty, true, false, 0},
        {m_Folder.Path(), false, true, 0},
        {m_Folder / "missing", false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExists(c.path), c.isFile);
        EXPECT_EQ(DirectoryExists(c.path), c.isFolder);
        EXPECT_EQ(GetFileLength(c.path), c.length);
    }

    SetBaseFolder(m_Folder.Path());
    EXPECT_TRUE(FileExists("file.bin")) << "relative to the base folder";
    const std::string out = CaptureConsole([] { EXPECT_FALSE(FileExists("")); });
    EXPECT_NE(out.find("the path is empty"), std::string::npos) << out;
}

TEST_F(FileUtilitiesTest, WholeFileAndPrefixReads)
{
    // The explicit length keeps the zero byte; without it the string would end after "ab".
    // Together with the newline it shows that reads count bytes and do not treat the content as
    // text.
    const std::string bytes("ab\0cd\nef", 8);
    const std::string path = m_Folder.Write("bytes.bin", bytes);

    // The old content reveals whether the output is replaced: even a failed read must leave the
    // string empty, not stale.
    std::string text = "stale";
    EXPECT_TRUE(ReadWholeFileToString(text, path));
    EXPECT_EQ(text, bytes);
    text = "stale";
    EXPECT_TRUE(ReadWholeFileToString(text, m_Folder.Write("empty.bin", "")));
    EXPECT_EQ(text, "");
    text = "stale";
    EXPECT_FALSE(ReadWholeFileToString(text, m_Folder / "missing"));
    EXPECT_EQ(text, "");

    char buffer[8] = {};
    EXPECT_TRUE(ReadFromFile(path, buffer, 8));
    EXPECT_EQ(std::string(buffer, 8), bytes);
    EXPECT_TRUE(ReadFromFile(path, buffer, 3));
    EXPECT_FALSE(ReadFromFile(path, buffer, 9)) << "the file is shorter than asked";
    EXPECT_FALSE(ReadFromFile(m_Folder / "missing", buffer, 1));
}

TEST_F(FileUtilitiesTest, WriteBytesToFileReplacesTheFile)
{
    // The old content is longer than the new, so leftover bytes would show if the file were
    // overwritten without being cut.
    const std::string path = m_Folder.Write("out.bin", "a much longer old content");
    EXPECT_TRUE(WriteBytesToFile("new", 3, path));
    EXPECT_EQ(ReadBack(path), "new");

    const std::string nowhere = m_Folder / "no/such/folder/out.bin";
    const std::string out = CaptureConsole([&] { EXPECT_FALSE(WriteBytesToFile("x", 1, nowhere)); });
    EXPECT_NE(out.find("Failed to open file at path: " + nowhere), std::string::npos) << out;
}

TEST_F(FileUtilitiesTest, CreateDirectory)
{
    const std::string file = m_Folder.Write("plain", "x");
    EXPECT_FALSE(CreateDirectory(file)) << "a regular file is in the way";
    EXPECT_TRUE(CreateDirectory(m_Folder.Path())) << "already there";
    EXPECT_TRUE(CreateDirectory(m_Folder / "made"));
    EXPECT_TRUE(DirectoryExists(m_Folder / "made"));
    EXPECT_FALSE(CreateDirectory(m_Folder / "missing/child")) << "only one level";

    // None of the three levels exists yet, so a and a/b have to be made on the way to a/b/c.
    EXPECT_TRUE(CreateDirectoryRecursive(m_Folder / "a/b/c"));
    EXPECT_TRUE(DirectoryExists(m_Folder / "a/b/c"));
    EXPECT_TRUE(CreateDirectoryRecursive(m_Folder / "a/b/c/")) << "a trailing separator";
    // A regular file stands where a parent folder is needed, so nothing can be made below it.
    EXPECT_FALSE(CreateDirectoryRecursive(m_Folder / "plain/below"));
    EXPECT_FALSE(CreateDirectoryRecursive(file));

    // Folders right below the root have the root as their parent.
    std::string out = CaptureConsole([] {
        EXPECT_TRUE(CreateDirectoryRecursive("/tmp"));
        EXPECT_TRUE(CreateDirectoryRecursive("/"));
    });
    EXPECT_EQ(out, "");

    SetBaseFolder(m_Folder.Path());
    // The relative path is resolved against the base folder set above, not the working directory.
    EXPECT_TRUE(CreateDirectoryRecursive("relative/x"));
    EXPECT_TRUE(DirectoryExists(m_Folder / "relative/x"));
}

TEST_F(FileUtilitiesTest, FolderContentsLeaveOutIgnoredNames)
{
    // Four names are ignored: the one with a leading dot, CVS, the one ending in a tilde and the
    // one ending in TMP. The leading underscores of __lock do not make it one of them.
    for (const char* name : {"a.txt", ".hidden", "CVS", "backup~", "x.TMP", "__lock"})
        m_Folder.Write(name, "x");
    CreateDirectory(m_Folder / "sub");

    // Starting with an entry shows that results are added to the set and do not replace it.
    std::set<std::string> contents = {"kept"};
    EXPECT_TRUE(GetFolderContentsAtPath(m_Folder.Path(), contents));
    EXPECT_EQ(contents, (std::set<std::string>{"kept", m_Folder / "__lock", m_Folder / "a.txt", m_Folder / "sub"}));
    EXPECT_FALSE(GetFolderContentsAtPath(m_Folder / "missing", contents));
}

TEST_F(FileUtilitiesTest, RemovePathRecursiveDeletesATreeButNotWhatLinksPointTo)
{
    ScratchFolder outside;
    // The tree reaches this file only through the link, so it would vanish if the removal followed
    // links.
    const std::string target = outside.Write("target/keep.txt", "keep");
    m_Folder.Write("tree/one.txt", "1");
    m_Folder.Write("tree/deep/er/two.txt", "2");
    // Folder listings leave this name out, but removal must not: a folder that still holds an
    // entry cannot be removed.
    m_Folder.Write("tree/.hidden", "h");
    ASSERT_EQ(symlink(outside.Path().c_str(), (m_Folder / "tree/link").c_str()), 0);

    EXPECT_TRUE(RemovePathRecursive(m_Folder / "tree"));
    EXPECT_FALSE(Exists(m_Folder / "tree"));
    EXPECT_EQ(ReadBack(target), "keep") << "the link was removed, not followed";

    const std::string file = m_Folder.Write("single", "x");
    EXPECT_TRUE(RemovePathRecursive(file));
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(RemovePathRecursive(m_Folder / "missing"));
}

TEST_F(FileUtilitiesTest, RemovePathRecursiveRefusesTheEmptyPathAndTheRoot)
{
    // With a base folder set, an empty path could resolve to that folder, so the test also checks
    // that the folder survives.
    SetBaseFolder(m_Folder.Path());
    std::string out = CaptureConsole([] { EXPECT_FALSE(RemovePathRecursive("")); });
    EXPECT_NE(out.find("the path is empty"), std::string::npos) << out;
    EXPECT_TRUE(DirectoryExists(m_Folder.Path()));

    // The root is tried only in a child whose root is the scratch folder, so a
    // refusal that failed would empty that folder, not the machine.
    m_Folder.Write("canary", "alive");
    CreateDirectory(m_Folder / "sub");
    int status = 0;
    out = CaptureConsole([&] {
        const pid_t child = fork();
        if (child == 0)
        {
            const char* root = m_Folder.Path().c_str();
            // chroot needs a privilege. When the plain call fails, a new user namespace may grant
            // it, and the call is tried again. Exit code 77 reports that neither way worked, which
            // the parent turns into a skip.
            if (chroot(root) != 0 && (unshare(CLONE_NEWUSER) != 0 || chroot(root) != 0))
                _exit(77);
            // chroot leaves the working directory where it was, so the child has to step into its
            // new root itself.
            if (chdir("/") != 0)
                _exit(78);
            SetBaseFolder("/");
            int refused = 0;
            // Five spellings of one folder, the last through the base folder. Comparing the text
            // with "/" would catch only the first.
            for (const char* path : {"/", "//", "/.", "/sub/..", "."})
                refused += RemovePathRecursive(path) ? 0 : 1;
            // _exit does not flush stdio, so messages still in the buffer would be lost and the
            // parent would count fewer than five.
            std::fflush(stdout);
            _exit(refused == 5 ? 0 : 1);
        }
        // Waiting inside the capture makes sure the child has finished printing before the output
        // is collected.
        waitpid(child, &status, 0);
    });
    // A child ended by a signal has no exit code, so this has to hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no way to give a child its own root here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_EQ(ReadBack(m_Folder / "canary"), "alive");
    EXPECT_TRUE(DirectoryExists(m_Folder / "sub"));
    EXPECT_EQ(CountOccurrences(out, "Refusing to remove the file system root: "), 5) << out;
}

TEST_F(FileUtilitiesTest, IsPathLockedSeesLocksHeldElsewhere)
{
    const std::string file = m_Folder.Write("cache/bundle/data.bin", "x");
    m_Folder.Write("cache/other.bin", "y");
    EXPECT_FALSE(IsPathLocked(file));
    EXPECT_FALSE(IsPathLocked(m_Folder / "cache"));
    EXPECT_FALSE(IsPathLocked(m_Folder / "missing")) << "neither file nor folder";
    {
        HeldLock lock(file);
        EXPECT_TRUE(IsPathLocked(file));
        EXPECT_TRUE(IsPathLocked(m_Folder / "cache")) << "a folder is locked by any entry below it";
        EXPECT_FALSE(IsPathLocked(m_Folder / "cache/other.bin"));
    }
    EXPECT_FALSE(IsPathLocked(file)) << "the test released its own lock at once";
    EXPECT_FALSE(IsPathLocked(file)) << "and again";

    // Root can open a file whatever its mode, so this case can be set up only for other users. A
    // file that cannot be opened counts as locked, and the failure is reported.
    if (geteuid() != 0)
    {
        chmod(file.c_str(), 0);
        const std::string out = CaptureConsole([&] { EXPECT_TRUE(IsPathLocked(file)); });
        EXPECT_NE(out.find("Failed to open file at path: " + file), std::string::npos) << out;
    }
}

TEST_F(FileUtilitiesTest, LockFileTakesAndReleasesAdvisoryLocks)
{
    const std::string path = m_Folder.Write("__lock", "");
    // Two opens of the same file act as two lock holders, although one process owns both.
    File first, second;
    ASSERT_TRUE(first.Open(path, kFileRead));
    ASSERT_TRUE(second.Open(path, kFileRead));

    EXPECT_TRUE(LockFile(first, kFileLockShared));
    EXPECT_TRUE(LockFile(second, kFileLockShared)) << "shared locks coexist";
    // The shared lock of first blocks this request. It succeeds below once first has unlocked.
    EXPECT_FALSE(LockFile(second, kFileLockExclusive));
    EXPECT_TRUE(LockFile(first, kFileLockUnlock));
    EXPECT_TRUE(LockFile(second, kFileLockExclusive));
    EXPECT_FALSE(LockFile(first, kFileLockShared));
    EXPECT_TRUE(IsPathLocked(path));
    EXPECT_TRUE(LockFile(second, kFileLockUnlock));
    // The third argument asks to wait. This returns at once only because second has just unlocked;
    // before that it would hang the test.
    EXPECT_TRUE(LockFile(first, kFileLockExclusive, true)) << "blocking, with nobody in the way";

    File closed;
    const std::string out = CaptureConsole([&] {
        EXPECT_FALSE(LockFile(closed, kFileLockExclusive));
        // first is open, so only the unknown operation can cause this refusal.
        EXPECT_FALSE(LockFile(first, 3));
    });
    EXPECT_NE(out.find("Locking failed because the file was not opened"), std::string::npos) << out;
    EXPECT_NE(out.find("Invalid file lock operation 3"), std::string::npos) << out;
}

TEST_F(FileUtilitiesTest, StandardFolders)
{
    EXPECT_EQ(GetBundlePath(), Platform::GetMainBundlePath());
    EXPECT_EQ(GetDataPath(), GetBundlePath() + "/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), GetBundlePath() + "/Data/Raw");

    Platform::SetUserRoot(m_Folder.Path());
    // The scratch folder starts without Library, so asking for the path also has to create two
    // levels of folders.
    EXPECT_EQ(GetTemporaryCachePath(), m_Folder / "Library/Caches");
    EXPECT_TRUE(DirectoryExists(m_Folder / "Library/Caches")) << "made with its parent";
    EXPECT_EQ(GetPersistentDataPath(), m_Folder / "Documents");
    EXPECT_TRUE(DirectoryExists(m_Folder / "Documents"));

    // A file where the folder should be: it cannot be made.
    const std::string blocked = m_Folder.Write("blocked", "x");
    // Neither folder can be made below a regular file, and both getters then answer with an empty
    // string instead of an unusable path.
    Platform::SetUserRoot(blocked);
    EXPECT_EQ(GetTemporaryCachePath(), "");
    EXPECT_EQ(GetPersistentDataPath(), "");

    // No user folders at all.
    const char* home = getenv("HOME");
    // Changing the environment can invalidate what getenv returned, so the value is copied first.
    // Later the pointer serves only as a null test, which tells an unset variable from an empty
    // one.
    const std::string savedHome = home ? home : "";
    const char* userRoot = getenv("ORVEX_USER_ROOT");
    const std::string savedUserRoot = userRoot ? userRoot : "";
    unsetenv("HOME");
    unsetenv("ORVEX_USER_ROOT");
    // With both variables unset and the explicit root cleared, there is nothing left to build a
    // user folder from.
    Platform::SetUserRoot("");
    EXPECT_EQ(GetTemporaryCachePath(), "");
    EXPECT_EQ(GetPersistentDataPath(), "");
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    if (userRoot)
        setenv("ORVEX_USER_ROOT", savedUserRoot.c_str(), 1);
    Platform::SetUserRoot("");
}
