#pragma once
// The decoders of a packed web data file's payload. Each takes the payload
// in pieces as they arrive (ProcessData, on the stream's worker thread) and
// produces the data area: a directory of named files at its start, then the
// files. The memory kinds keep the data area in 102400-byte blocks, which
// the persistent manager reads files from; the disk-cache kinds write each
// file into a download folder of the asset-bundle cache.
//
// The processed count only grows, and grows only after the bytes below it
// are stored, so the main thread may read any data-area byte below it
// without a lock.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One file of the data area: [start, end) of the data area. The memory
// kinds point at their block array; the disk-cache kinds leave it null.
struct StreamFileEntry
{
    std::string name;
    uint32_t end = 0;
    void** blocks = nullptr;
    uint32_t start = 0;
};

enum FileStreamKind
{
    kCompressedFileStreamMemory = 0,
    kCompressedFileStreamDiskCache = 1,
    kUncompressedFileStreamMemory = 2,
    kUncompressedFileStreamDiskCache = 3,
};

// The size of the memory kinds' storage blocks; a directory must lie within
// the first one for them.
constexpr uint32_t kWebStreamBlockSize = 102400;

// The largest data area a stream will store; a header that asks for more is
// refused before anything is allocated. 1 GiB unless set.
uint64_t GetWebStreamDataLimit();
void SetWebStreamDataLimit(uint64_t bytes);

extern const char* const kWebStreamDirectoryError;

class FileStream
{
public:
    FileStream() = default;
    virtual ~FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    virtual void AddFile(const std::string& name, uint32_t start, uint32_t end) = 0;
    virtual void Finish() = 0;
    virtual void ProcessData(const uint8_t* bytes, size_t length) = 0;
    virtual int GetKind() const = 0;
    // The expected length of the data area, and how much of it is stored.
    virtual uint32_t GetTotalSize() const = 0;
    uint32_t GetProcessedSize() const { return m_Processed.load(std::memory_order_acquire); }
    // More payload arrived than the data area holds (the stored kinds).
    bool ReceivedTooMuch() const { return m_ReceivedTooMuch; }

    // Parses the directory at the start of the data area from the bytes;
    // false when a field runs past them or an entry lies outside the data
    // area. The list is rebuilt through AddFile. Sets no error: the memory
    // kinds read it on the main thread and only they know whether more bytes
    // would help.
    bool ReadDirectory(const uint8_t* bytes, size_t length);

    const std::vector<StreamFileEntry>& GetFiles() const { return m_Files; }
    // Written on the worker thread only; read once the worker has stopped
    // processing, or after it reported failure.
    const std::string& GetError() const { return m_Error; }

protected:
    void SetError(const std::string& error)
    {
        if (m_Error.empty())
            m_Error = error;
    }
    // Release order: the bytes below the new count are visible with it.
    void SetProcessedSize(uint32_t processed) { m_Processed.store(processed, std::memory_order_release); }

    std::vector<StreamFileEntry> m_Files;
    std::string m_Error;
    bool m_ReceivedTooMuch = false;

private:
    std::atomic<uint32_t> m_Processed{0};
};

// The data area in 102400-byte blocks, each allocated when the first byte of
// it arrives. The array of block pointers is what the persistent manager
// reads files from.
class StreamBlockStore
{
public:
    StreamBlockStore() = default;
    ~StreamBlockStore();
    StreamBlockStore(const StreamBlockStore&) = delete;
    StreamBlockStore& operator=(const StreamBlockStore&) = delete;

    // The block array for a data area of the length; false (with the console
    // message printed) when it cannot be allocated.
    bool Reserve(uint32_t length);
    // Stores the bytes at the offset, allocating blocks as needed; false
    // when a block cannot be allocated or the bytes lie outside the area.
    bool Write(uint32_t offset, const uint8_t* bytes, size_t length);
    void** GetBlocks() const { return m_Blocks; }
    bool IsReserved() const { return m_Blocks != nullptr; }

private:
    void** m_Blocks = nullptr;
    size_t m_BlockCount = 0;
    uint64_t m_Length = 0;
};
