// A 16 MB data area through the web stream decoders, against the plain
// library calls: LZMA against lzma_alone_decoder into one buffer, stored
// against memcpy into the same 102400-byte blocks. The decoders take the
// payload in 131072-byte input blocks, as the stream's worker hands them on.
// The whole stream (feeding, worker, publishing) is measured beside them.

#include <benchmark/benchmark.h>

#include <lzma.h>

#include <cstring>
#include <string>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStreamMemory.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Tools/WebPackWriter/WebPackWriter.h"

namespace
{
constexpr size_t kDataSize = 16 << 20;

// Text-like bytes: LZMA shrinks them about as much as level data.
const std::vector<WebPackFile>& Files()
{
    static const std::vector<WebPackFile> files = [] {
        std::string bytes(kDataSize, '\0');
        // The fixed seed makes the bytes the same on every run, so results can be compared between
        // runs.
        uint32_t seed = 1;
        for (char& c : bytes)
        {
            seed = seed * 1664525u + 1013904223u;
            // Takes the top 8 bits of the state, since the low bits of such a generator repeat
            // after short periods, and maps them to the 16 letters 'a' to 'p'. The first step
            // gives the state 1015568748, whose top byte is 60; 60 % 16 is 12, so the first letter
            // is 'm'.
            c = static_cast<char>('a' + (seed >> 24) % 16);
        }
        return std::vector<WebPackFile>{{"BuildPlayer-Bench", bytes}};
    }();
    return files;
}

struct Pack
{
    std::string bytes;
    uint32_t headerSize;
};

const Pack& GetPack(bool compressed)
{
    static Pack packs[2];
    // The flag is the index: 0 is the stored pack, 1 the LZMA one. Empty bytes mean the pack has
    // not been built yet, so each is written once, on first use, and later calls return the same
    // object. The benchmarks call this before their loops, which keeps the compression untimed.
    Pack& pack = packs[compressed];
    if (pack.bytes.empty())
    {
        WebPackOptions options;
        options.compressed = compressed;
        options.preset = 1;
        pack.bytes = WriteWebPack(Files(), options);
        WebStreamHeader header;
        const auto* bytes = reinterpret_cast<const uint8_t*>(pack.bytes.data());
        ParseWebStreamHeader(header, bytes, bytes + pack.bytes.size());
        // Everything from this offset on is payload. The decoders and the raw library calls start
        // there, while the whole-stream benchmark feeds the header too.
        pack.headerSize = header.headerSize;
    }
    return pack;
}

void FeedPayload(FileStream& stream, const Pack& pack)
{
    const auto* payload = reinterpret_cast<const uint8_t*>(pack.bytes.data()) + pack.headerSize;
    const size_t length = pack.bytes.size() - pack.headerSize;
    // The last block takes whatever remains: a payload of 300000 bytes goes in as 131072, 131072
    // and 37856.
    for (size_t at = 0; at < length; at += OrvexWebStream::kInputBlockSize)
        stream.ProcessData(payload + at, std::min(OrvexWebStream::kInputBlockSize, length - at));
}

void BM_WebStreamDecodeLZMA16MB(benchmark::State& state)
{
    const Pack& pack = GetPack(true);
    for (auto _ : state)
    {
        // A stream decodes one payload, so each iteration makes its own; building and destroying
        // it is part of the time, as the decoder's set-up is in the raw benchmark.
        CompressedFileStreamMemory stream;
        FeedPayload(stream, pack);
        // Comparing the two sizes also catches a payload that stopped short without raising an
        // error.
        if (!stream.GetError().empty() || stream.GetProcessedSize() != stream.GetTotalSize())
            state.SkipWithError("the stream failed");
        stream.Finish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}
BENCHMARK(BM_WebStreamDecodeLZMA16MB)->Unit(benchmark::kMillisecond);

void BM_RawLZMAAloneDecode16MB(benchmark::State& state)
{
    const Pack& pack = GetPack(true);
    // A copy, because the next step changes header bytes and the shared pack must stay as the
    // stream decoders expect it.
    std::string payload = pack.bytes.substr(pack.headerSize);
    // In the 13-byte header of the .lzma format, bytes 5 to 12 hold the unpacked size, low byte
    // first. Clearing 9 to 12 zeroes its upper half, so liblzma reads a plain 32-bit size, which
    // is ample for 16 MB.
    std::memset(payload.data() + 9, 0, 4);
    // The single lzma_code call below must reach the end of the stream, so the buffer has to take
    // the whole output at once; it has 4096 bytes to spare over the file's size.
    std::vector<uint8_t> out(kDataSize + 4096);
    for (auto _ : state)
    {
        lzma_stream stream = LZMA_STREAM_INIT;
        // The largest value as memory limit means that the decoder never refuses the stream for
        // its dictionary size.
        lzma_alone_decoder(&stream, UINT64_MAX);
        stream.next_in = reinterpret_cast<const uint8_t*>(payload.data());
        stream.avail_in = payload.size();
        stream.next_out = out.data();
        stream.avail_out = out.size();
        if (lzma_code(&stream, LZMA_RUN) != LZMA_STREAM_END)
            state.SkipWithError("liblzma failed");
        lzma_end(&stream);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}
BENCHMARK(BM_RawLZMAAloneDecode16MB)->Unit(benchmark::kMillisecond);

void BM_WebStreamStore16MB(benchmark::State& state)
{
    const Pack& pack = GetPack(false);
    for (auto _ : state)
    {
        // The expected size is that of the payload alone, matching what FeedPayload sends after
        // skipping the header.
        UncompressedFileStream stream(int64_t(pack.bytes.size()) - pack.headerSize);
        FeedPayload(stream, pack);
        if (!stream.GetError().empty() || stream.GetProcessedSize() != stream.GetTotalSize())
            state.SkipWithError("the stream failed");
        benchmark::DoNotOptimize(stream.GetBlocks());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}
BENCHMARK(BM_WebStreamStore16MB)->Unit(benchmark::kMillisecond);

// The same blocks by hand: allocated as the bytes reach them, filled by memcpy.
void BM_MemcpyIntoBlocks16MB(benchmark::State& state)
{
    const Pack& pack = GetPack(false);
    const auto* payload = reinterpret_cast<const uint8_t*>(pack.bytes.data()) + pack.headerSize;
    const size_t length = pack.bytes.size() - pack.headerSize;
    for (auto _ : state)
    {
        // The extra slot holds a partial last block: 250000 bytes need 250000 / 102400 + 1 = 3
        // slots. When the length is an exact multiple, that slot stays null, which is why the
        // freeing loop tests each pointer.
        std::vector<void*> blocks(length / kWebStreamBlockSize + 1, nullptr);
        for (size_t at = 0; at < length; at += kWebStreamBlockSize)
        {
            void*& block = blocks[at / kWebStreamBlockSize];
            // Every block is allocated at full size, even when the last one is only partly filled.
            block = ORVEX_MALLOC_ALIGNED(kMemFile, kWebStreamBlockSize, 16);
            std::memcpy(block, payload + at, std::min<size_t>(kWebStreamBlockSize, length - at));
        }
        benchmark::DoNotOptimize(blocks.data());
        for (void* block : blocks)
            if (block)
                ORVEX_FREE(kMemFile, block);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}
BENCHMARK(BM_MemcpyIntoBlocks16MB)->Unit(benchmark::kMillisecond);

// Feeding on this thread, decoding on the stream's worker, until finished.
void BM_WholeWebStreamLZMA16MB(benchmark::State& state)
{
    const Pack& pack = GetPack(true);
    for (auto _ : state)
    {
        auto* stream = new OrvexWebStream(nullptr, 0);
        // The pack goes in whole, header included, in one call; the stream finds the payload
        // itself.
        stream->FeedDownloadData(reinterpret_cast<const uint8_t*>(pack.bytes.data()), pack.bytes.size(), true);
        stream->WaitAndUpdate();
        if (!stream->IsReady())
            state.SkipWithError("the stream failed");
        stream->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}
// The decoding runs on the worker, so this thread's CPU time would miss most of the work; wall
// time covers both.
BENCHMARK(BM_WholeWebStreamLZMA16MB)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
