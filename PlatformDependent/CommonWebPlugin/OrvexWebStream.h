#pragma once
// One packed web download decoded while it arrives. The owner (the web
// request) feeds every received byte on the main thread; the stream's
// worker thread parses the header, makes the decoder the header asks for
// (LZMA or stored, into memory or into the asset-bundle cache) and decodes
// full input blocks as they come. Once per frame UpdateAllWebStreams
// publishes the segments whose data is complete and, when the owner asked
// for it, registers the complete files with the persistent manager so they
// load by name like files on disk.
//
// Memory is bounded while downloading: at most 9 input blocks of 131072
// bytes per stream are taken (the feeder waits meanwhile), and a spare pool
// keeps at most 4.
//
// Main thread: the constructor, feeding, Retain/Release, the updates and
// the queries. The worker thread touches only the queue, the file stream
// and the flags it owns.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>

#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"
#include "Runtime/Threads/Thread.h"

class OrvexWebStream
{
public:
    static constexpr size_t kInputBlockSize = 131072;
    static constexpr int kMaxBlocksInUse = 9;
    static constexpr size_t kMaxSpareBlocks = 4;

    // A null or empty cache URL decodes into memory; otherwise into the
    // asset-bundle cache under that URL and version. Starts the worker and
    // joins the list of live streams. The creator holds one reference.
    OrvexWebStream(const char* cacheUrl, int cacheVersion);
    OrvexWebStream(const OrvexWebStream&) = delete;
    OrvexWebStream& operator=(const OrvexWebStream&) = delete;

    void Retain();
    // The last release stops and joins the worker and frees the stream.
    void Release();

    // The next received bytes, header included. Waits while the stream has
    // its 9 input blocks taken; gives up (dropping the bytes) once the
    // stream has an error.
    void FeedDownloadData(const uint8_t* bytes, size_t length, bool downloadComplete);
    // The transfer failed: the stream ends with the error and its worker
    // stops.
    void FailDownload(const std::string& error);

    // Publishes newly complete segments (see the top).
    void UpdateStream();
    // Waits for the worker to end, then updates: for a stream whose download
    // is complete.
    void WaitAndUpdate();

    void SetRegisterFiles(bool registerFiles) { m_RegisterFiles = registerFiles; }
    void SetThreadPriority(int priorityClass) { m_Worker.ChangePriority(priorityClass); }

    int GetSegmentsAvailable() const { return m_SegmentsAvailable; }
    bool IsReady() const { return m_Ready; }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool HasError() const { return m_HasError.load(std::memory_order_acquire); }
    std::string GetError() const;
    // 0 until the worker has parsed the header.
    uint32_t GetCompleteFileSize() const;
    // Valid once the header is parsed.
    const WebStreamHeader& GetHeader() const { return m_Header; }
    // Null until the worker has made it.
    FileStream* GetFileStream() const { return m_FileStream.load(std::memory_order_acquire); }
    int GetBlocksInUse() const { return m_BlocksInUse.load(); }

private:
    struct InputBlock
    {
        size_t used;
        uint8_t* bytes;
    };

    ~OrvexWebStream();

    static void* WorkerEntry(void* stream);
    void RunWorker();
    bool ProcessBlock(const InputBlock& block);
    void CheckLengthAndFinish();
    void GiveBlockBack(const InputBlock& block);
    // False when the stream failed while waiting.
    bool TakeBlock(InputBlock& block);
    // The first error wins; the worker is asked to stop.
    void SetError(const std::string& error);
    void RegisterCompleteFiles(FileStream& stream);

    // Written by the owner (cache kinds).
    std::string m_CacheURL;
    int m_CacheVersion = 0;

    // Main thread.
    int m_SegmentsAvailable = 0;
    bool m_RegisterFiles = false;
    bool m_Ready = false;
    int m_ReferenceCount = 1;
    // Names refused once already, so each is reported once.
    std::set<std::string> m_RefusedNames;

    // Shared between the main thread and the worker.
    std::atomic<int> m_BlocksInUse{0};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_StopRequested{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_HasError{false};
    std::atomic<FileStream*> m_FileStream{nullptr};
    mutable std::mutex m_ErrorMutex;
    std::string m_Error;

    // Worker thread (until the header is parsed; read-only after).
    WebStreamHeader m_Header;
    uint64_t m_PayloadBytes = 0;

    // The queue of filled input blocks, oldest first, and the download's
    // end, both under the queue mutex; the condition wakes either side.
    std::mutex m_QueueMutex;
    std::condition_variable m_QueueChanged;
    std::deque<InputBlock> m_Queue;
    bool m_DownloadComplete = false;

    Thread m_Worker;
};

// Every live stream's UpdateStream; once per frame, after the web requests'
// own step.
void UpdateAllWebStreams();
// Streams still visited by UpdateAllWebStreams.
int GetLiveWebStreamCount();
// Whether a downloaded file may take the name: the names of the player's
// own data files and built-in resources are refused, so a download can
// never stand in for them.
bool IsWebStreamFileNameAllowed(const std::string& name);
