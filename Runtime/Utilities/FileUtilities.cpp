/*
 * Answers questions about files and folders and creates, reads, writes, removes and locks them.
 * Paths are made absolute at the public entry points, either directly or through OpenFileWithMode
 * and File, and the recursive helpers then work on absolute paths alone. Failed creates, reads,
 * writes and removals return false, while a length that cannot be found is 0. Whole-file reads
 * size the stream by seeking to its end first.
 */
#include "Runtime/Utilities/FileUtilities.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
bool IsDotOrDotDot(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The size of an open stream by seeking to its end; the stream is left at
// its start. -1 when the stream cannot tell.
int64_t StreamLength(FILE* stream)
{
    if (fseeko(stream, 0, SEEK_END) != 0)
        return -1;
    const int64_t length = ftello(stream);
    if (fseeko(stream, 0, SEEK_SET) != 0)
        return -1;
    return length;
}

// Step 1 of the recursive creation, once the parent is known to be a folder.
bool CreateFolderInExistingParent(const std::string& path)
{
    if (DirectoryExists(path))
        return true;
    if (FileExists(path))
        return false;
    return CreateDirectory(path);
}

// Climbs until it finds an existing parent, then creates folders on the way back. For "/a/b/c"
// with just "/a" present, the call recurses into "/a/b", which is created before "c" is created in
// it. After a failure the deeper levels are not tried, but folders already made stay.
bool CreateAbsoluteDirectoryRecursive(const std::string& path)
{
    std::string parent = PathWithoutLastComponent(path);
    // The parent of a top-level folder "/name" is the root.
    if (parent.empty())
        parent = "/";
    if (DirectoryExists(parent))
        return CreateFolderInExistingParent(path);
    return CreateAbsoluteDirectoryRecursive(parent) && CreateFolderInExistingParent(path);
}

bool RemoveAbsolutePathRecursive(const std::string& path)
{
    struct stat status;
    // lstat looks at a link itself, so a link to a folder is unlinked below and the folder it
    // points to keeps its contents.
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;

    DIR* folder = opendir(path.c_str());
    if (!folder)
        return false;
    bool removed = true;
    // The first entry that cannot be removed ends the loop; entries removed before it stay gone.
    while (removed)
    {
        const dirent* entry = readdir(folder);
        if (!entry)
            break;
        if (!IsDotOrDotDot(entry->d_name))
            removed = RemoveAbsolutePathRecursive(JoinPath(path, entry->d_name));
    }
    closedir(folder);
    return removed && rmdir(path.c_str()) == 0;
}

// "/", "//", "/tmp/.." and the like all name the root once resolved.
bool IsFileSystemRoot(const std::string& path)
{
    struct stat status;
    // A link to the root does not count, because lstat reports a link: removing it unlinks the
    // link alone.
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) && std::strcmp(resolved, "/") == 0;
}

// A folder counts as locked as soon as one file below it does, and the search stops there. Links
// are passed over without being followed.
bool IsAbsolutePathLocked(const std::string& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode))
    {
        DIR* folder = opendir(path.c_str());
        if (!folder)
            return false;
        bool locked = false;
        while (!locked)
        {
            const dirent* entry = readdir(folder);
            if (!entry)
                break;
            if (!IsDotOrDotDot(entry->d_name))
                locked = IsAbsolutePathLocked(JoinPath(path, entry->d_name));
        }
        closedir(folder);
        return locked;
    }
    if (!S_ISREG(status.st_mode))
        return false;

    File file;
    if (!file.Open(path, kFileRead, kFileOpenDefault))
        return true;
    // Our own open file holds no lock yet, so a refusal means someone else does.
    if (flock(file.GetFileDescriptor(), LOCK_EX | LOCK_NB) != 0)
        return true;
    flock(file.GetFileDescriptor(), LOCK_UN);
    return false;
}
} // namespace

bool FileExists(const std::string& path)
{
    const std::string absolute = PathToAbsolutePath(path);
    struct stat status;
    return !absolute.empty() && stat(absolute.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    const std::string absolute = PathToAbsolutePath(path);
    struct stat status;
    return !absolute.empty() && stat(absolute.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A file that cannot be opened gives 0, the same answer as an empty file, so 0 does not prove that
// the file exists.
int64_t GetFileLength(const std::string& path)
{
    FILE* stream = OpenFileWithMode(path, kFileRead);
    if (!stream)
        return 0;
    const int64_t length = StreamLength(stream);
    std::fclose(stream);
    return length < 0 ? 0 : length;
}

bool ReadWholeFileToString(std::string& string, const std::string& path)
{
    string.clear();
    FILE* stream = OpenFileWithMode(path, kFileRead);
    if (!stream)
        return false;
    const int64_t length = StreamLength(stream);
    bool complete = false;
    if (length >= 0)
    {
        string.resize(static_cast<size_t>(length));
        // An empty file is a success: zero bytes are asked for and zero are read.
        complete = std::fread(string.data(), 1, string.size(), stream) == string.size();
        if (!complete)
            string.clear();
    }
    std::fclose(stream);
    return complete;
}

bool ReadFromFile(const std::string& path, void* buffer, size_t length)
{
    FILE* stream = OpenFileWithMode(path, kFileRead);
    if (!stream)
        return false;
    const int64_t fileLength = StreamLength(stream);
    // The length is checked first, so a file that is too short fails with the buffer untouched; a
    // longer file gives its first length bytes.
    const bool read = fileLength >= 0 && static_cast<uint64_t>(fileLength) >= length &&
                      std::fread(buffer, 1, length, stream) == length;
    std::fclose(stream);
    return read;
}

bool WriteBytesToFile(const void* data, size_t length, const std::string& path)
{
    File file;
    if (!file.Open(path, kFileWrite, kFileOpenDefault))
        return false;
    // The open has already truncated the file, so a failed write does not bring the old contents
    // back.
    const bool written = file.Write(0, data, length);
    file.Close();
    return written;
}

bool CreateDirectory(const std::string& path)
{
    const std::string absolute = PathToAbsolutePath(path);
    if (absolute.empty())
        return false;
    struct stat status;
    if (stat(absolute.c_str(), &status) == 0)
    {
        if (S_ISREG(status.st_mode))
            return false;
        if (S_ISDIR(status.st_mode))
            return true;
    }
    // mkdir makes one level, so a missing parent fails here. Something other than a file or folder
    // at the path also reaches this call, which then fails because the name is taken.
    return mkdir(absolute.c_str(), 0755) == 0;
}

bool CreateDirectoryRecursive(const std::string& path)
{
    const std::string absolute = PathToAbsolutePath(path);
    return !absolute.empty() && CreateAbsoluteDirectoryRecursive(absolute);
}

bool GetFolderContentsAtPath(const std::string& folder, std::set<std::string>& contents)
{
    const std::string absolute = PathToAbsolutePath(folder);
    if (absolute.empty())
        return false;
    DIR* directory = opendir(absolute.c_str());
    if (!directory)
        return false;
    while (const dirent* entry = readdir(directory))
    {
        // Entries are added as full paths to whatever the set already holds; a caller that wants
        // this folder alone passes an empty set.
        if (!IsIgnoredFileName(entry->d_name, static_cast<int>(std::strlen(entry->d_name))))
            contents.insert(JoinPath(absolute, entry->d_name));
    }
    closedir(directory);
    return true;
}

bool RemovePathRecursive(const std::string& path)
{
    const std::string absolute = PathToAbsolutePath(path);
    if (absolute.empty())
        return false;
    if (IsFileSystemRoot(absolute))
    {
        ErrorString("Refusing to remove the file system root: " + path);
        return false;
    }
    return RemoveAbsolutePathRecursive(absolute);
}

bool IsPathLocked(const std::string& path)
{
    const std::string absolute = PathToAbsolutePath(path);
    return !absolute.empty() && IsAbsolutePathLocked(absolute);
}

bool LockFile(File& file, int operation, bool blocking)
{
    if (!file.IsOpen())
    {
        ErrorString("Locking failed because the file was not opened");
        return false;
    }
    if (operation != kFileLockShared && operation != kFileLockExclusive && operation != kFileLockUnlock)
    {
        ErrorString("Invalid file lock operation " + std::to_string(operation));
        return false;
    }
    // These equalities let the operation go to flock unchanged; if one broke, the build would
    // stop.
    static_assert(kFileLockShared == LOCK_SH && kFileLockExclusive == LOCK_EX && kFileLockUnlock == LOCK_UN);
    // Without blocking, a conflicting lock held through another open of the file makes this return
    // false at once instead of waiting.
    return flock(file.GetFileDescriptor(), operation | (blocking ? 0 : LOCK_NB)) == 0;
}
