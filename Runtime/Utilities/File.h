#pragma once
// The engine's file object over the standard buffered streams. It remembers
// its path and the position of the next read or write, so consecutive calls
// at the running position never seek. Positions are 64-bit: files past 2 GB
// are addressed like any other. A File belongs to one thread at a time.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Open modes, as the standard stream modes "rb", "wb" (truncating), "r+b" and
// "ab".
enum FileOpenMode
{
    kFileRead = 0,
    kFileWrite = 1,
    kFileReadWrite = 2,
    kFileAppend = 3,
};

// Open behaviour flags.
enum FileOpenBehaviour
{
    kFileOpenDefault = 0,
    kFileOpenSilently = 1, // no message when the open fails
    kFileOpenRetry = 2,    // five attempts 0.2 s apart, for files another process may hold briefly
};

// The stream for the mode, or null; the path is made absolute first.
FILE* OpenFileWithMode(const std::string& path, int mode);

// What File::Open waits with between attempts; null restores the real sleep.
// Tests install a recorder so a failing open costs no time.
using FileRetrySleep = void (*)(double seconds);
void SetFileRetrySleep(FileRetrySleep sleep);

class File
{
public:
    static constexpr int kOpenAttempts = 5;
    static constexpr double kOpenRetryDelaySeconds = 0.2;

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes any open stream first. A failed open leaves the file closed with
    // the path kept, and logs "Failed to open file at path: " unless silent.
    bool Open(const std::string& path, int mode, int behaviour = kFileOpenDefault);

    // Up to length bytes from the position; the count read (short at the end of
    // the file), or 0 with the position -1 after a failed seek or read.
    size_t Read(int64_t position, void* buffer, size_t length);
    // All bytes at the position; false with the position -1 on failure.
    bool Write(int64_t position, const void* data, size_t length);
    // All bytes at the stream's current offset; a short write returns false
    // and leaves the position as it was.
    bool Write(const void* data, size_t length);
    // Always true; a failing close is logged. The path is cleared.
    bool Close();

    bool IsOpen() const { return m_Stream != nullptr; }
    const std::string& GetPath() const { return m_Path; }
    int64_t GetPosition() const { return m_Position; }
    // The descriptor under the stream, -1 when closed.
    int GetFileDescriptor() const;

private:
    enum Access
    {
        kAccessNone,
        kAccessRead,
        kAccessWrite,
    };

    bool PrepareAccess(int64_t position, Access access);
    void SwitchAccess(Access access);

    std::string m_Path;
    FILE* m_Stream = nullptr;
    // Where the next positioned call happens without seeking; -1 when unknown.
    int64_t m_Position = 0;
    Access m_LastAccess = kAccessNone;
};
