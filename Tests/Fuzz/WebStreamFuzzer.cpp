// libFuzzer target: the fuzzer's bytes are a whole download. They go through
// the header check the web request makes, then through a memory web stream
// in pieces whose size the first byte picks, with the per-frame update run
// until the stream ends; a published file is read back in full.

#include <cstddef>
#include <cstdint>

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // A small limit keeps hostile lengths from asking for real memory.
    SetWebStreamDataLimit(uint64_t(64) << 20);
    const size_t piece = size_t(data[0]) * 997 + 1;
    data += 1;
    size -= 1;
    WebStreamHeader header;
    if (ParseWebStreamHeader(header, data, data + size) != kWebStreamHeaderComplete)
        return 0;
    auto* stream = new OrvexWebStream(nullptr, 0);
    for (size_t at = 0; at < size; at += piece)
    {
        const size_t length = size - at < piece ? size - at : piece;
        stream->FeedDownloadData(data + at, length, at + length == size);
        UpdateAllWebStreams();
    }
    stream->WaitAndUpdate();
    volatile uint8_t sink = 0;
    if (const FileStream* files = stream->GetFileStream(); files && stream->GetSegmentsAvailable() > 0)
    {
        for (const StreamFileEntry& entry : files->GetFiles())
        {
            for (uint32_t at = entry.start; at < entry.end && entry.blocks; ++at)
                sink = sink + static_cast<const uint8_t*>(entry.blocks[at / kWebStreamBlockSize])[at % kWebStreamBlockSize];
        }
    }
    stream->Release();
    return 0;
}
