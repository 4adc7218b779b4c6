// Web requests against the test's own server on 127.0.0.1, through the
// engine (the request, the loader thread, the per-frame step that brings the
// end to the main thread) and through libcurl alone:
//
// - one 64 MB download into memory: a request against one easy handle
//   writing into a growing buffer;
// - 64 concurrent GETs of 1 KiB: 64 requests against a hand-written multi
//   loop over 64 easy handles.

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Tests/Support/TestHttpServer.h"

namespace
{
constexpr size_t kLargeSize = size_t(64) << 20;
constexpr int kConcurrentCount = 64;

TestHttpServer& Server()
{
    // Made on the first call and shared by all the benchmarks here. Each asks for its URL before
    // its loop, so starting the server and filling the bodies is never timed.
    static TestHttpServer* server = [] {
        auto* made = new TestHttpServer("127.0.0.1");
        // The handler holds its own reference to the body, which keeps it alive after this set-up
        // returns and lets every request be answered from one string built in advance.
        auto large = std::make_shared<std::string>(kLargeSize, 'w');
        made->Route("/large", [large](HttpExchange& exchange) { exchange.Respond(200, *large); });
        auto small = std::make_shared<std::string>(1024, 's');
        made->Route("/small", [small](HttpExchange& exchange) { exchange.Respond(200, *small); });
        return made;
    }();
    return *server;
}

// The player's frame as far as requests go: the step, then a wait until
// the loader has ended as many transfers as are still running.
void PumpUntilAllDone(const std::vector<iPhoneWWW*>& requests)
{
    while (true)
    {
        // The count is read before the step, so a transfer that ends while the step or the
        // counting below runs is already included when the wait compares against it. Read
        // afterwards, it would make the wait expect one more end than can come.
        const uint64_t ended = GetEndedWebTransferCount();
        UpdateWebRequests();
        uint64_t running = 0;
        // The unfinished requests are counted anew on each pass, after the step, because the step
        // is what brings a transfer's end to the main thread. An empty list returns on the first
        // pass.
        for (iPhoneWWW* request : requests)
            running += request->IsDone() ? 0 : 1;
        if (running == 0)
            return;
        // With 10 transfers ended at the start of the pass and 3 still running, the value passed
        // is 12, one below the total once those 3 have ended. A wait that returns early does no
        // harm: the loop steps and counts again.
        WaitForEndedWebTransfers(ended + running - 1, 0.05);
    }
}

void BM_WWWDownload64MB(benchmark::State& state)
{
    const std::string url = Server().URL("/large");
    for (auto _ : state)
    {
        auto* request = new iPhoneWWW(url.c_str(), nullptr, -1, iPhoneWWW::Headers());
        PumpUntilAllDone({request});
        // Both are needed: the size shows that the whole body arrived, the error string that the
        // request did not end in failure.
        if (request->GetSize() != kLargeSize || !request->GetError().empty())
            state.SkipWithError("the download did not complete");
        request->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeSize));
}
// The transfer runs on the loader thread while this one mostly waits, so only wall time reflects
// the download.
BENCHMARK(BM_WWWDownload64MB)->UseRealTime()->Unit(benchmark::kMillisecond);

// libcurl hands over the body in pieces, so each call appends. The return value must equal the
// number of bytes offered; any other count makes libcurl abort the transfer.
size_t AppendTo(char* bytes, size_t size, size_t count, void* buffer)
{
    static_cast<std::string*>(buffer)->append(bytes, size * count);
    return size * count;
}

void BM_CurlDownload64MB(benchmark::State& state)
{
    const std::string url = Server().URL("/large");
    // One handle serves all iterations, which lets libcurl reuse an open connection from one
    // download to the next.
    CURL* handle = curl_easy_init();
    for (auto _ : state)
    {
        // A new string for each download, so the cost of growing it to 64 MB is measured every
        // time. Its address has to be given to the handle again before each transfer.
        std::string body;
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendTo);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
        if (curl_easy_perform(handle) != CURLE_OK || body.size() != kLargeSize)
            state.SkipWithError("the download did not complete");
    }
    curl_easy_cleanup(handle);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeSize));
}
BENCHMARK(BM_CurlDownload64MB)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WWWConcurrentGets(benchmark::State& state)
{
    const std::string url = Server().URL("/small");
    std::vector<iPhoneWWW*> requests(kConcurrentCount);
    for (auto _ : state)
    {
        // All 64 are started before the first pump, so that they overlap. The slots are
        // overwritten on each iteration, their earlier requests having been released at the end of
        // the one before.
        for (iPhoneWWW*& request : requests)
            request = new iPhoneWWW(url.c_str(), nullptr, -1, iPhoneWWW::Headers());
        PumpUntilAllDone(requests);
        for (iPhoneWWW* request : requests)
        {
            if (request->GetSize() != 1024)
                state.SkipWithError("a request did not complete");
            request->Release();
        }
    }
    state.SetItemsProcessed(state.iterations() * kConcurrentCount);
}
BENCHMARK(BM_WWWConcurrentGets)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CurlMultiConcurrentGets(benchmark::State& state)
{
    const std::string url = Server().URL("/small");
    CURLM* multi = curl_multi_init();
    // libcurl keeps a pointer to each handle's string while it transfers, so this vector must not
    // be resized; only the contents are cleared between iterations.
    std::vector<std::string> bodies(kConcurrentCount);
    std::vector<CURL*> handles(kConcurrentCount);
    for (auto _ : state)
    {
        for (int i = 0; i < kConcurrentCount; ++i)
        {
            bodies[i].clear();
            // The easy handles are new for each batch while the multi handle stays. Connections
            // are pooled in the multi handle, so a later batch can still reuse them.
            handles[i] = curl_easy_init();
            curl_easy_setopt(handles[i], CURLOPT_URL, url.c_str());
            curl_easy_setopt(handles[i], CURLOPT_WRITEFUNCTION, &AppendTo);
            curl_easy_setopt(handles[i], CURLOPT_WRITEDATA, &bodies[i]);
            curl_multi_add_handle(multi, handles[i]);
        }
        // Starts above zero so that the loop is entered; from then on curl_multi_perform sets it
        // to the number of unfinished transfers.
        int running = kConcurrentCount;
        while (running > 0)
        {
            curl_multi_perform(multi, &running);
            // Sleeps until a socket is ready, for at most 1000 ms. Without the test, the pass that
            // finishes the last transfer could still wait with nothing left to arrive.
            if (running > 0)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        int left = 0;
        // Takes the completion messages off the queue; success is judged below by the length of
        // each body.
        while (curl_multi_info_read(multi, &left))
        {
        }
        for (int i = 0; i < kConcurrentCount; ++i)
        {
            if (bodies[i].size() != 1024)
                state.SkipWithError("a request did not complete");
            // A handle has to leave the multi handle before it is cleaned up, and all of them
            // before the multi handle itself is.
            curl_multi_remove_handle(multi, handles[i]);
            curl_easy_cleanup(handles[i]);
        }
    }
    curl_multi_cleanup(multi);
    state.SetItemsProcessed(state.iterations() * kConcurrentCount);
}
BENCHMARK(BM_CurlMultiConcurrentGets)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace
