#pragma once
// Feeding packs to web streams the way a download does, and the per-frame
// update run by hand.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

// Feeds the bytes in pieces of the size; the last piece completes the
// download when complete is set.
inline void FeedInPieces(OrvexWebStream& stream, const std::string& bytes, size_t piece, bool complete = true)
{
    size_t at = 0;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    while (at < bytes.size())
    {
        const size_t length = std::min(piece, bytes.size() - at);
        at += length;
        stream.FeedDownloadData(data + at - length, length, complete && at == bytes.size());
    }
    if (bytes.empty() && complete)
        stream.FeedDownloadData(nullptr, 0, true);
}

// UpdateAllWebStreams until the condition holds (true) or the seconds pass.
inline bool PumpStreamsUntil(const std::function<bool()>& condition, double seconds = 10.0,
                             const std::function<void()>& eachUpdate = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        UpdateAllWebStreams();
        if (eachUpdate)
            eachUpdate();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A stream that ends, one way or the other.
inline bool PumpUntilSettled(OrvexWebStream& stream, double seconds = 10.0)
{
    return PumpStreamsUntil([&] { return stream.HasError() || (stream.IsFinished() && stream.IsReady()); },
                            seconds);
}

// Releases the stream at the end of the scope.
struct StreamHolder
{
    explicit StreamHolder(OrvexWebStream* stream) : stream(stream) {}
    ~StreamHolder() { stream->Release(); }
    OrvexWebStream* operator->() const { return stream; }
    OrvexWebStream& operator*() const { return *stream; }
    OrvexWebStream* stream;
};
