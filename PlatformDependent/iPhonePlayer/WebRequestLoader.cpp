#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"

namespace
{
const char kCancelledError[] = "The request was cancelled.";
// Open connections, busy or idle, the loader keeps for reuse. An idle one
// still closes when it reaches libcurl's age limit, or when the server has
// closed it.
constexpr long kKeptConnections = 64;

struct LoaderCommand
{
    WebTransferPtr start;
    WebTransfer* stop;
};

// The loader's state. The thread owns the multi handle and the running
// transfers; the commands are the only thing the main thread shares with it.
class WebRequestLoader
{
public:
    ~WebRequestLoader() { Shutdown(); }

    bool IsRunning() const { return m_Multi != nullptr; }

    void Start()
    {
        static std::once_flag s_GlobalInit;
        std::call_once(s_GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_Multi = curl_multi_init();
        if (!m_Multi)
        {
            ErrorString("The web request loader could not make its libcurl multi handle");
            return;
        }
        // libcurl's own bound is four connections per transfer still
        // added, so as a burst drains it closes the idle connections the
        // burst opened, and the next burst to the same host pays for new
        // connects (the handshake, and a server thread or process each)
        // on a random share of its requests. A fixed bound keeps them.
        curl_multi_setopt(m_Multi, CURLMOPT_MAXCONNECTS, kKeptConnections);
        m_Thread.SetName("OrvexWebRequests");
        m_Thread.Start(&WebRequestLoader::Run, this);
        if (!m_Thread.IsRunning())
        {
            curl_multi_cleanup(m_Multi);
            m_Multi = nullptr;
        }
    }

    void Shutdown()
    {
        if (!m_Multi)
            return;
        m_Quit.store(true, std::memory_order_release);
        curl_multi_wakeup(m_Multi);
        m_Thread.Join(true);
        curl_multi_cleanup(m_Multi);
        m_Multi = nullptr;
        m_Quit.store(false, std::memory_order_relaxed);
    }

    void Queue(LoaderCommand command)
    {
        bool wasEmpty;
        {
            std::lock_guard<std::mutex> lock(m_CommandMutex);
            wasEmpty = m_Commands.empty();
            m_Commands.push_back(std::move(command));
        }
        // The loader takes every waiting command at once: one wake-up for
        // a burst of them.
        if (wasEmpty)
            curl_multi_wakeup(m_Multi);
    }

    uint64_t EndedCount()
    {
        std::lock_guard<std::mutex> lock(m_EndedMutex);
        return m_EndedCount;
    }

    bool WaitForEnded(uint64_t countSeen, double timeoutSeconds)
    {
        std::unique_lock<std::mutex> lock(m_EndedMutex);
        return m_EndedChanged.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                       [&] { return m_EndedCount > countSeen; });
    }

private:
    struct Running
    {
        CURL* handle;
        WebTransferPtr transfer;
    };

    static void* Run(void* self)
    {
        static_cast<WebRequestLoader*>(self)->Loop();
        return nullptr;
    }

    void Loop()
    {
        while (!m_Quit.load(std::memory_order_acquire))
        {
            RunCommands(true);
            int running = 0;
            curl_multi_perform(m_Multi, &running);
            CollectFinished();
            curl_multi_poll(m_Multi, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: what waits to start never goes out, and what runs
        // ends as cancelled.
        RunCommands(false);
        for (auto& [transfer, running] : m_Running)
        {
            running.transfer->End(kCancelledError);
            Release(running.handle);
        }
        m_Running.clear();
        NoteEnded();
    }

    void RunCommands(bool mayBegin)
    {
        std::vector<LoaderCommand> commands;
        {
            std::lock_guard<std::mutex> lock(m_CommandMutex);
            commands.swap(m_Commands);
        }
        for (LoaderCommand& command : commands)
        {
            if (!command.start)
                Stop(command.stop);
            else if (mayBegin)
                Begin(std::move(command.start));
            else
                command.start->End(kCancelledError);
        }
    }

    void Begin(WebTransferPtr transfer)
    {
        // Cancelled before the loader got to it: nothing goes out.
        if (transfer->HasEnded())
            return;
        CURL* handle = static_cast<CURL*>(transfer->CreateHandle());
        if (!handle || curl_multi_add_handle(m_Multi, handle) != CURLM_OK)
        {
            if (handle)
                curl_easy_cleanup(handle);
            transfer->End("The request could not be started");
            NoteEnded();
            return;
        }
        WebTransfer* key = transfer.get();
        m_Running.emplace(key, Running{handle, std::move(transfer)});
    }

    void Stop(WebTransfer* stopped)
    {
        auto found = m_Running.find(stopped);
        if (found == m_Running.end())
            return;
        Release(found->second.handle);
        m_Running.erase(found);
        NoteEnded();
    }

    void CollectFinished()
    {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_Multi, &left))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* handle = message->easy_handle;
            const CURLcode result = message->data.result;
            WebTransfer* transfer = nullptr;
            curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
            auto found = m_Running.find(transfer);
            if (found == m_Running.end())
                continue;
            transfer->Complete(handle, result);
            // The handle goes before the record: the record owns the header
            // lines the handle points at.
            Release(handle);
            m_Running.erase(found);
            NoteEnded();
        }
    }

    void Release(CURL* handle)
    {
        curl_multi_remove_handle(m_Multi, handle);
        curl_easy_cleanup(handle);
    }

    void NoteEnded()
    {
        {
            std::lock_guard<std::mutex> lock(m_EndedMutex);
            ++m_EndedCount;
        }
        m_EndedChanged.notify_all();
    }

    CURLM* m_Multi = nullptr;
    Thread m_Thread;
    std::atomic<bool> m_Quit{false};
    std::mutex m_CommandMutex;
    std::vector<LoaderCommand> m_Commands;
    // Loader thread only.
    std::unordered_map<WebTransfer*, Running> m_Running;
    std::mutex m_EndedMutex;
    std::condition_variable m_EndedChanged;
    uint64_t m_EndedCount = 0;
};

WebRequestLoader& GetLoader()
{
    static WebRequestLoader loader;
    return loader;
}
} // namespace

void StartWebTransfer(const WebTransferPtr& transfer)
{
    WebRequestLoader& loader = GetLoader();
    if (!loader.IsRunning())
        loader.Start();
    if (!loader.IsRunning())
    {
        transfer->End("The request could not be started");
        return;
    }
    loader.Queue({transfer, nullptr});
}

void StopWebTransfer(WebTransfer* transfer)
{
    WebRequestLoader& loader = GetLoader();
    if (loader.IsRunning())
        loader.Queue({nullptr, transfer});
}

void ShutdownWebRequestLoader()
{
    GetLoader().Shutdown();
}

bool IsWebRequestLoaderRunning()
{
    return GetLoader().IsRunning();
}

uint64_t GetEndedWebTransferCount()
{
    return GetLoader().EndedCount();
}

bool WaitForEndedWebTransfers(uint64_t countSeen, double timeoutSeconds)
{
    return GetLoader().WaitForEnded(countSeen, timeoutSeconds);
}
