#pragma once
// Whole-file helpers, existence tests, folder listing, recursive creation and
// removal, and advisory locks. Every path is made absolute against the base
// folder first; an empty path, or a relative one with no base folder, is
// logged and the call fails.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

class File;

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// The size in bytes; 0 when the file cannot be opened.
int64_t GetFileLength(const std::string& path);
// The string takes the whole file; on failure it is left empty.
bool ReadWholeFileToString(std::string& string, const std::string& path);
// True when the file holds at least length bytes and they were read.
bool ReadFromFile(const std::string& path, void* buffer, size_t length);
// Replaces the file with the bytes; true when all were written.
bool WriteBytesToFile(const void* data, size_t length, const std::string& path);

// False when a regular file has the path; true when the folder exists or was
// made (mode 0755).
bool CreateDirectory(const std::string& path);
// Also makes the missing parent folders; true when the path is a folder afterwards.
bool CreateDirectoryRecursive(const std::string& path);

// Adds the full path of every entry of the folder except the ignored names
// (IsIgnoredFileName); false when the folder cannot be opened.
bool GetFolderContentsAtPath(const std::string& folder, std::set<std::string>& contents);

// Deletes a file, or a folder with everything below it; a link is removed,
// not followed. Stops at the first failure. The file system root is refused.
bool RemovePathRecursive(const std::string& path);

// A file is locked when it cannot be opened for reading (the failure is
// logged) or another open file holds an advisory lock on it; a folder when any
// entry below it is. Anything else is not locked.
bool IsPathLocked(const std::string& path);

// The advisory lock operations, valued as the system's.
enum FileLockOperation
{
    kFileLockShared = 1,
    kFileLockExclusive = 2,
    kFileLockUnlock = 8,
};
// Locks or unlocks the open file; non-blocking unless asked. True on success.
bool LockFile(File& file, int operation, bool blocking = false);
