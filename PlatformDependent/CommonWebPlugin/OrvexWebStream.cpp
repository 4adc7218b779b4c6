/*
 * Each stream gathers received bytes into fixed-size blocks on the main thread and decodes them on
 * its own worker. RunWorker takes blocks off the queue and ProcessBlock passes them to a
 * FileStream, whose processed size UpdateStream compares with the segment ends from the header.
 * The queue mutex guards the blocks and the stop and completion signals, the error mutex guards
 * the error text, and one recursive mutex shared by all streams guards the live list and the
 * reference counts. Errors from either thread go through SetError, which also stops the worker.
 */
#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/FileStreamDiskCache.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStreamMemory.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Both sides wait at most this long before they test their conditions again, so progress doesn't
// depend on every change being notified.
constexpr auto kWorkerPoll = std::chrono::milliseconds(50);

// The live streams, and the lock of the list, the reference counts and the
// making of file streams.
struct LiveStreams
{
    // It must be recursive: UpdateAllWebStreams holds it while a stream calls Unlink, and Release
    // calls Unlink with it held.
    std::recursive_mutex mutex;
    std::vector<OrvexWebStream*> streams;
};

LiveStreams& GetLiveStreams()
{
    // Allocated once and never deleted, so the list and its mutex still exist for a stream
    // released during static destruction.
    static LiveStreams* live = new LiveStreams();
    return *live;
}

void Unlink(OrvexWebStream* stream)
{
    LiveStreams& live = GetLiveStreams();
    std::lock_guard<std::recursive_mutex> lock(live.mutex);
    // Removing a stream that isn't listed changes nothing, so UpdateStream, Release and the
    // destructor can each call this for the same stream.
    live.streams.erase(std::remove(live.streams.begin(), live.streams.end(), stream), live.streams.end());
}

// Spare input blocks shared by all streams.
struct BlockPool
{
    std::mutex mutex;
    std::vector<uint8_t*> spare;
};

BlockPool& GetBlockPool()
{
    static BlockPool* pool = new BlockPool();
    return *pool;
}

// A spare block is reused before a new one is allocated, and it still holds its old bytes; only
// the used count says what is valid. The result can be null, which TakeBlock turns into an error.
uint8_t* AllocateInputBlock()
{
    BlockPool& pool = GetBlockPool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (!pool.spare.empty())
        {
            uint8_t* block = pool.spare.back();
            pool.spare.pop_back();
            return block;
        }
    }
    return static_cast<uint8_t*>(ORVEX_MALLOC_ALIGNED(kMemFile, OrvexWebStream::kInputBlockSize, 16));
}

void FreeInputBlock(uint8_t* block)
{
    BlockPool& pool = GetBlockPool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        // Up to four blocks are kept. A block given back when four are already spare is freed,
        // after the pool's lock has been let go.
        if (pool.spare.size() < OrvexWebStream::kMaxSpareBlocks)
        {
            pool.spare.push_back(block);
            return;
        }
    }
    ORVEX_FREE(kMemFile, block);
}

// "level<digits>", "sharedassets<digits>.assets".
bool IsNumberedName(const std::string& lowered, const char* prefix, const char* suffix)
{
    const size_t prefixLength = std::strlen(prefix);
    const size_t suffixLength = std::strlen(suffix);
    // The "<=" asks for at least one character between prefix and suffix, so plain "level" doesn't
    // match. For "sharedassets12.assets" the lengths are 12 + 7 = 19 against 21, which leaves "12"
    // for the digit test.
    if (lowered.size() <= prefixLength + suffixLength || lowered.compare(0, prefixLength, prefix) != 0 ||
        lowered.compare(lowered.size() - suffixLength, suffixLength, suffix) != 0)
        return false;
    return std::all_of(lowered.begin() + prefixLength, lowered.end() - suffixLength,
                       [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

// The fixed names are compared in lower case, so "Level3" is refused like "level3", while the look
// into the data folder uses the name as given.
bool IsWebStreamFileNameAllowed(const std::string& name)
{
    std::string lowered = name;
    for (char& c : lowered)
        c = ToLowerAscii(c);
    const std::string builtin = kBuiltinResourcesPath;
    // If the path has no slash, rfind gives npos and adding 1 wraps to 0, so the whole path is
    // taken as the file name.
    const std::string builtinFile = builtin.substr(builtin.rfind('/') + 1);
    if (lowered.empty() || lowered == "maindata" || lowered == builtin || lowered == builtinFile ||
        IsNumberedName(lowered, "level", "") || IsNumberedName(lowered, "sharedassets", ".assets"))
        return false;
    // Any other file the player has in its data folder under that name.
    const std::string& base = GetBaseFolder();
    return base.empty() || !FileExists(JoinPath(base, name));
}

OrvexWebStream::OrvexWebStream(const char* cacheUrl, int cacheVersion)
    : m_CacheURL(cacheUrl ? cacheUrl : "")
    , m_CacheVersion(cacheVersion)
{
    m_Worker.SetName("OrvexWebStream");
    m_Worker.Start(&OrvexWebStream::WorkerEntry, this);
    LiveStreams& live = GetLiveStreams();
    std::lock_guard<std::recursive_mutex> lock(live.mutex);
    live.streams.push_back(this);
}

// The order matters: the worker is told to stop and joined first, and only then are the file
// stream and the remaining blocks freed, since the worker uses both without expecting them to
// vanish. GiveBlockBack leaves m_Queue itself alone, so the loop over it stays valid.
OrvexWebStream::~OrvexWebStream()
{
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_StopRequested = true;
    }
    m_QueueChanged.notify_all();
    m_Worker.Join(true);
    delete m_FileStream.load();
    for (const InputBlock& block : m_Queue)
        GiveBlockBack(block);
    Unlink(this);
}

void OrvexWebStream::Retain()
{
    std::lock_guard<std::recursive_mutex> lock(GetLiveStreams().mutex);
    ++m_ReferenceCount;
}

void OrvexWebStream::Release()
{
    {
        std::lock_guard<std::recursive_mutex> lock(GetLiveStreams().mutex);
        if (--m_ReferenceCount > 0)
            return;
        // Unlinking under the same lock that took the count to zero keeps UpdateAllWebStreams from
        // picking up a stream that is about to be destroyed.
        Unlink(this);
    }
    // Destroyed outside the list's lock: the worker takes that lock to make
    // its file stream, and the destructor waits for the worker.
    delete this;
}

std::string OrvexWebStream::GetError() const
{
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    return m_Error;
}

uint32_t OrvexWebStream::GetCompleteFileSize() const
{
    // The acquire load pairs with the release store in ProcessBlock, so a caller that sees the
    // flag also sees the filled header.
    return m_HeaderParsed.load(std::memory_order_acquire) ? m_Header.completeFileSize : 0;
}

// The flag is tested and set under the error mutex, so only the first error is kept, and the text
// is stored before the flag is raised. The queue mutex is taken afterwards and isn't recursive, so
// callers must not hold it.
void OrvexWebStream::SetError(const std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_ErrorMutex);
        if (m_HasError.load())
            return;
        m_Error = error;
        m_HasError.store(true, std::memory_order_release);
    }
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_StopRequested = true;
    }
    m_QueueChanged.notify_all();
}

void OrvexWebStream::FailDownload(const std::string& error)
{
    SetError(error);
}

// Waits until fewer than nine blocks are taken, then reserves a slot before unlocking. This caps
// the input of a stream at 9 × 131072 = 1179648 bytes. The error is tested on every round because
// a worker that has stopped won't return the blocks still queued.
bool OrvexWebStream::TakeBlock(InputBlock& block)
{
    std::unique_lock<std::mutex> lock(m_QueueMutex);
    for (;;)
    {
        if (m_HasError.load())
            return false;
        if (m_BlocksInUse.load() < kMaxBlocksInUse)
            break;
        m_QueueChanged.wait_for(lock, kWorkerPoll);
    }
    ++m_BlocksInUse;
    lock.unlock();
    block.used = 0;
    block.bytes = AllocateInputBlock();
    if (!block.bytes)
    {
        // The slot was reserved before the allocation, so it has to be given back when no memory
        // came.
        --m_BlocksInUse;
        SetError("Invalid Orvex Web File (Not enough memory to decode).");
        return false;
    }
    return true;
}

void OrvexWebStream::GiveBlockBack(const InputBlock& block)
{
    FreeInputBlock(block.bytes);
    {
        // The count falls under the queue mutex, so a feeder between its test and its wait can't
        // miss the change. Callers must have released that mutex.
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        --m_BlocksInUse;
    }
    m_QueueChanged.notify_all();
}

// Bytes are packed tightly into blocks whatever the size of the calls. Feeding 200000 bytes to an
// empty queue fills one block with 131072, which wakes the worker, and leaves 68928 in a second;
// the next call first tops that one up.
void OrvexWebStream::FeedDownloadData(const uint8_t* bytes, size_t length, bool downloadComplete)
{
    while (length > 0 && !HasError())
    {
        InputBlock block{};
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            if (!m_Queue.empty() && m_Queue.back().used < kInputBlockSize)
            {
                // The partly filled block is taken out of the queue while it is copied into, so
                // the copy needs no lock and the worker can't see the block half written. Only the
                // feeder adds at the back, so the order is kept.
                block = m_Queue.back();
                m_Queue.pop_back();
            }
        }
        if (!block.bytes && !TakeBlock(block))
            return;
        const size_t piece = std::min(kInputBlockSize - block.used, length);
        std::memcpy(block.bytes + block.used, bytes, piece);
        block.used += piece;
        bytes += piece;
        length -= piece;
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            m_Queue.push_back(block);
        }
        if (block.used == kInputBlockSize)
            m_QueueChanged.notify_all();
    }
    // Completion is signalled even for a call without bytes. From then on the worker also accepts
    // a last block that isn't full.
    if (downloadComplete)
    {
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            m_DownloadComplete = true;
        }
        m_QueueChanged.notify_all();
    }
}

void* OrvexWebStream::WorkerEntry(void* stream)
{
    static_cast<OrvexWebStream*>(stream)->RunWorker();
    return nullptr;
}

void OrvexWebStream::RunWorker()
{
    std::unique_lock<std::mutex> lock(m_QueueMutex);
    for (;;)
    {
        // Only full blocks are decoded until the download is complete, so
        // every block but the last is full.
        m_QueueChanged.wait_for(lock, kWorkerPoll, [this] {
            return m_StopRequested.load() || m_DownloadComplete ||
                   (!m_Queue.empty() && m_Queue.front().used == kInputBlockSize);
        });
        if (m_StopRequested.load())
            break;
        if (m_Queue.empty())
        {
            if (!m_DownloadComplete)
                continue;
            lock.unlock();
            CheckLengthAndFinish();
            return;
        }
        // The wait also ends on its timeout, so a block still being filled can be at the front
        // here; it stays queued.
        if (!m_DownloadComplete && m_Queue.front().used < kInputBlockSize)
            continue;
        const InputBlock block = m_Queue.front();
        m_Queue.pop_front();
        // Decoding runs without the queue mutex, so the feeder can go on adding blocks meanwhile.
        lock.unlock();
        const bool processed = ProcessBlock(block);
        GiveBlockBack(block);
        // ProcessBlock has already recorded the error and finished any stream it had, so the
        // worker leaves without passing the stop path below. m_Finished stays false in this case.
        if (!processed)
            return;
        lock.lock();
    }
    lock.unlock();
    // Stopped: a memory decoder lets go of its tables; a cache entry is left
    // unfinished, so no partial download moves into the cache.
    FileStream* stream = m_FileStream.load();
    if (stream && (stream->GetKind() == kCompressedFileStreamMemory || stream->GetKind() == kUncompressedFileStreamMemory))
        stream->Finish();
}

bool OrvexWebStream::ProcessBlock(const InputBlock& block)
{
    const uint8_t* bytes = block.bytes;
    size_t count = block.used;
    if (!m_HeaderParsed.load())
    {
        // The header must lie wholly in the first block, which is either full or the entire
        // download. Anything but a complete parse is therefore final.
        if (ParseWebStreamHeader(m_Header, bytes, bytes + count) != kWebStreamHeaderComplete)
        {
            SetError("Invalid Orvex Web File (Can't parse header).");
            return false;
        }
        bytes += m_Header.headerSize;
        count -= m_Header.headerSize;
        m_HeaderParsed.store(true, std::memory_order_release);
    }
    if (!m_FileStream.load() && m_Header.headerComplete)
    {
        // Signed 64-bit arithmetic keeps a stated size smaller than the header negative: 100 - 120
        // gives -20, not a huge unsigned value.
        const int64_t storedLength = int64_t(m_Header.completeFileSize) - int64_t(m_Header.headerSize);
        FileStream* stream = nullptr;
        if (!m_CacheURL.empty())
            stream = CreateDiskCacheFileStream(m_Header.compressed, m_CacheURL, m_CacheVersion, storedLength);
        else if (m_Header.compressed)
            stream = new CompressedFileStreamMemory();
        else
            stream = new UncompressedFileStream(storedLength);
        // With the list's lock held, the new stream can't appear in the middle of an
        // UpdateAllWebStreams pass. The release store makes the constructed object visible to
        // UpdateStream.
        std::lock_guard<std::recursive_mutex> lock(GetLiveStreams().mutex);
        m_FileStream.store(stream, std::memory_order_release);
    }
    FileStream& stream = *m_FileStream.load();
    // The stream may already carry an error from its constructor, such as a cache folder that
    // couldn't be locked; it is then reported below without decoding anything. A block that held
    // only the header leaves a count of 0.
    if (stream.GetError().empty() && count > 0)
        stream.ProcessData(bytes, count);
    if (!stream.GetError().empty())
    {
        SetError(stream.GetError());
        stream.Finish();
        return false;
    }
    m_PayloadBytes += count;
    return true;
}

void OrvexWebStream::CheckLengthAndFinish()
{
    FileStream* stream = m_FileStream.load();
    if (!stream)
    {
        // The download ended before a single block arrived.
        SetError("Invalid Orvex Web File (Can't parse header).");
        m_Finished.store(true, std::memory_order_release);
        return;
    }
    if ((stream->GetProcessedSize() != stream->GetTotalSize() || stream->ReceivedTooMuch()) && !HasError())
    {
        SetError("Bad file length.");
        stream->Finish();
        m_Finished.store(true, std::memory_order_release);
        return;
    }
    // Finish comes before m_Finished is raised, because UpdateStream publishes the segments of a
    // cached stream on that flag and Finish is what moves the files into place. It can fail
    // itself, so the error is read afterwards.
    stream->Finish();
    if (!stream->GetError().empty())
        SetError(stream->GetError());
    m_Finished.store(true, std::memory_order_release);
}

void OrvexWebStream::RegisterCompleteFiles(FileStream& stream)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (!manager)
        return;
    // The manager stays locked for the whole loop, so an early return added inside it would leave
    // the lock held.
    manager->Lock();
    for (const StreamFileEntry& entry : stream.GetFiles())
    {
        if (!IsWebStreamFileNameAllowed(entry.name))
        {
            if (m_RefusedNames.insert(entry.name).second)
                ErrorString(FormatString("The downloaded file '%s' has the name of one of the player's own data "
                                         "files; it was not registered.",
                                         entry.name.c_str()));
            continue;
        }
        // A file that does not open as a data file would otherwise just
        // never be there: it is named, once, and not tried again.
        if (!manager->IsStreamLoaded(entry.name) && !m_RefusedNames.count(entry.name) &&
            !manager->LoadFromMemory(entry.name, entry.blocks, entry.start, entry.end))
        {
            m_RefusedNames.insert(entry.name);
            ErrorString(FormatString("The downloaded file '%s' is not a data file the player can read; it was not "
                                     "registered.",
                                     entry.name.c_str()));
        }
    }
    manager->Unlock();
}

// Each call publishes what has become complete since the last one. The early returns leave
// m_SegmentsAvailable unchanged, so the next frame tries again unless an error was set.
void OrvexWebStream::UpdateStream()
{
    FileStream* stream = m_FileStream.load(std::memory_order_acquire);
    // The order of the tests matters: the segments may be read only once the stream pointer is
    // seen, since the worker fills the header before it stores that pointer.
    if (HasError() || !stream || m_SegmentsAvailable == static_cast<int>(m_Header.segments.size()))
        return;
    const uint32_t processed = stream->GetProcessedSize();
    int available = m_SegmentsAvailable;
    // Segments count in order up to the first incomplete one. With ends at 1000, 5000 and 9000 and
    // 6000 bytes processed, two are available.
    while (available < static_cast<int>(m_Header.segments.size()) && m_Header.segments[available].dataEnd <= processed)
        ++available;
    if (available == m_SegmentsAvailable)
    {
        // Everything is decoded and a segment still lies beyond it: the
        // table promises more than the file holds, and waiting won't help.
        if (IsFinished() && processed == stream->GetTotalSize())
            SetError("Bad file length.");
        return;
    }
    const int kind = stream->GetKind();
    if (kind == kCompressedFileStreamMemory || kind == kUncompressedFileStreamMemory)
    {
        void** blocks = kind == kCompressedFileStreamMemory ? static_cast<CompressedFileStreamMemory*>(stream)->GetBlocks()
                                                           : static_cast<UncompressedFileStream*>(stream)->GetBlocks();
        // The directory is read from the first block alone, so the count is capped at the size of
        // one block.
        const uint32_t directoryBytes = std::min(processed, kWebStreamBlockSize);
        if (!blocks || !blocks[0] ||
            !stream->ReadDirectory(static_cast<const uint8_t*>(blocks[0]), directoryBytes))
        {
            // Merely incomplete, unless the directory has had all the room it
            // may have.
            if (processed >= kWebStreamBlockSize || processed >= stream->GetTotalSize())
                SetError(kWebStreamDirectoryError);
            return;
        }
        if (m_RegisterFiles)
            RegisterCompleteFiles(*stream);
    }
    else if (!IsFinished())
        return;
    // A cached stream gets here only when its worker has finished, so its segments are published
    // together, while a memory stream can publish them one after another.
    m_SegmentsAvailable = available;
    m_Ready = m_SegmentsAvailable >= static_cast<int>(m_Header.segmentsNeeded);
    // Once all segments are published there is nothing left to update. The stream leaves the list
    // but lives on until its last reference is released.
    if (m_SegmentsAvailable == static_cast<int>(m_Header.segments.size()))
        Unlink(this);
}

void OrvexWebStream::WaitAndUpdate()
{
    // This blocks until the worker returns, so the download must have been marked complete or have
    // failed; otherwise the worker keeps waiting for data and the call doesn't come back.
    m_Worker.Join(false);
    UpdateStream();
}

void UpdateAllWebStreams()
{
    LiveStreams& live = GetLiveStreams();
    std::lock_guard<std::recursive_mutex> lock(live.mutex);
    // A stream may unlink itself while it updates.
    const std::vector<OrvexWebStream*> streams = live.streams;
    // The shared lock is held for the whole pass, so a worker that is ready to store its new file
    // stream waits until the pass ends.
    for (OrvexWebStream* stream : streams)
        stream->UpdateStream();
}

int GetLiveWebStreamCount()
{
    LiveStreams& live = GetLiveStreams();
    std::lock_guard<std::recursive_mutex> lock(live.mutex);
    return static_cast<int>(live.streams.size());
}
