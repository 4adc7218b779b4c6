/*
 * Wraps a buffered C stream in an object that tracks the file offset itself, so a call at the
 * running offset goes straight to fread or fwrite. Open resolves the path, checks the mode and
 * tries once or several times; positioned reads and writes then pass through PrepareAccess. A
 * failed seek or positioned transfer marks the offset unknown (-1), which makes the next
 * positioned call seek.
 */
#include "Runtime/Utilities/File.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{

// Null marks an unknown mode, so callers also use this as the validity test. "r+b" does not create
// a missing file, while "wb" and "ab" do.
const char* StreamModeForOpenMode(int mode)
{
    switch (mode)
    {
        case kFileRead: return "rb";
        case kFileWrite: return "wb";
        case kFileReadWrite: return "r+b";
        case kFileAppend: return "ab";
        default: return nullptr;
    }
}

void LogInvalidOpenMode(int mode, const std::string& path)
{
    ErrorString("Invalid file open mode " + std::to_string(mode) + " for " + path);
}

// The thread library sits above this one, so the real sleep is written here.
void SleepForFileRetry(double seconds)
{
    timespec remaining;
    remaining.tv_sec = static_cast<time_t>(seconds);
    remaining.tv_nsec = static_cast<long>((seconds - static_cast<double>(remaining.tv_sec)) * 1e9);
    // An interrupted nanosleep stores the time left in its second argument, so the loop sleeps the
    // rest rather than starting over.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

FileRetrySleep g_FileRetrySleep = SleepForFileRetry;
} // namespace

FILE* OpenFileWithMode(const std::string& path, int mode)
{
    const char* streamMode = StreamModeForOpenMode(mode);
    if (!streamMode)
    {
        LogInvalidOpenMode(mode, path);
        return nullptr;
    }
    const std::string absolute = PathToAbsolutePath(path);
    if (absolute.empty())
        return nullptr;
    FILE* stream = std::fopen(absolute.c_str(), streamMode);
    // A folder opens for reading here, and then reads as nothing and seeks
    // to a meaningless end; it is not a file.
    struct stat status;
    if (stream && fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode))
    {
        std::fclose(stream);
        // Set after fclose, which may itself change errno.
        errno = EISDIR;
        return nullptr;
    }
    return stream;
}

void SetFileRetrySleep(FileRetrySleep sleep)
{
    g_FileRetrySleep = sleep ? sleep : SleepForFileRetry;
}

File::~File()
{
    Close();
}

bool File::Open(const std::string& path, int mode, int behaviour)
{
    Close();
    m_Path = path;
    m_LastAccess = kAccessNone;

    // A path or mode that can never open is reported once, not once per attempt.
    const std::string absolute = PathToAbsolutePath(path);
    const bool openable = !absolute.empty() && StreamModeForOpenMode(mode);
    if (!absolute.empty() && !openable)
        LogInvalidOpenMode(mode, path);

    const int attempts = (behaviour & kFileOpenRetry) ? kOpenAttempts : 1;
    // A bad path or mode skips the loop entirely. With the retry flag there are up to five
    // attempts and four sleeps, about 0.8 s in all, since the last failure breaks out before
    // sleeping.
    for (int attempt = 1; openable; ++attempt)
    {
        m_Stream = OpenFileWithMode(absolute, mode);
        m_Position = 0;
        if (m_Stream)
        {
            if (mode == kFileAppend)
            {
                // Seeking to the end makes ftello report the file's length, so appending to a
                // 100-byte file starts with position 100.
                fseeko(m_Stream, 0, SEEK_END);
                m_Position = ftello(m_Stream);
            }
            return true;
        }
        if (attempt >= attempts)
            break;
        g_FileRetrySleep(kOpenRetryDelaySeconds);
    }

    if (!(behaviour & kFileOpenSilently))
        ErrorString("Failed to open file at path: " + path);
    return false;
}

// Input and output on one stream must be separated by a positioning call; a
// seek to the current offset is one that moves nothing.
void File::SwitchAccess(Access access)
{
    if (m_LastAccess != kAccessNone && m_LastAccess != access)
        fseeko(m_Stream, 0, SEEK_CUR);
    m_LastAccess = access;
}

bool File::PrepareAccess(int64_t position, Access access)
{
    // With the position unknown, a request for -1 would equal m_Position; the second test sends it
    // to the failure branch.
    if (position != m_Position || position < 0)
    {
        if (position < 0 || fseeko(m_Stream, static_cast<off_t>(position), SEEK_SET) != 0)
        {
            m_Position = -1;
            return false;
        }
        m_Position = position;
        m_LastAccess = access;
        return true;
    }
    SwitchAccess(access);
    return true;
}

size_t File::Read(int64_t position, void* buffer, size_t length)
{
    if (!m_Stream)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!PrepareAccess(position, kAccessRead))
        return 0;
    const size_t count = std::fread(buffer, 1, length, m_Stream);
    // A short count without a stream error is the end of the file: asking for 100 bytes at 0 of a
    // 60-byte file returns 60 and leaves the position at 60.
    if (count < length && std::ferror(m_Stream))
    {
        // The error flag is sticky; left set, it would make a later short read at the end of the
        // file look like a failure.
        std::clearerr(m_Stream);
        m_Position = -1;
        return 0;
    }
    m_Position += static_cast<int64_t>(count);
    return count;
}

bool File::Write(int64_t position, const void* data, size_t length)
{
    if (!m_Stream)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!PrepareAccess(position, kAccessWrite))
        return false;
    if (std::fwrite(data, 1, length, m_Stream) != length)
    {
        std::clearerr(m_Stream);
        m_Position = -1;
        return false;
    }
    m_Position += static_cast<int64_t>(length);
    return true;
}

bool File::Write(const void* data, size_t length)
{
    if (!m_Stream)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    SwitchAccess(kAccessWrite);
    if (std::fwrite(data, 1, length, m_Stream) != length)
    {
        std::clearerr(m_Stream);
        return false;
    }
    if (m_Position >= 0)
        m_Position += static_cast<int64_t>(length);
    return true;
}

bool File::Close()
{
    if (m_Stream)
    {
        if (std::fclose(m_Stream) != 0)
            ErrorString("Closing file " + m_Path);
        // fclose ends the stream even when it reports an error, so the pointer must be dropped
        // either way.
        m_Stream = nullptr;
    }
    m_Path.clear();
    m_LastAccess = kAccessNone;
    return true;
}

int File::GetFileDescriptor() const
{
    return m_Stream ? fileno(m_Stream) : -1;
}
