// The read transfer's fast path: one value at a time through the cursor of a
// memory stream in 102400-byte blocks (the memory-file block size), against
// memcpy of the same bytes block by block. Bytes per second is the figure.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr size_t kMemoryFileBlockSize = 102400;
// Four blocks, so each pass also crosses three block boundaries.
constexpr size_t kStreamBytes = 4 * kMemoryFileBlockSize;

struct MemoryStream
{
    MemoryStream()
    {
        for (size_t start = 0; start < kStreamBytes; start += kMemoryFileBlockSize)
        {
            blocks.emplace_back(kMemoryFileBlockSize);
            // The byte pattern repeats every 256 bytes. A block is 400 * 256 bytes long, so each
            // one starts again at 0 and all four hold the same content.
            for (size_t i = 0; i < kMemoryFileBlockSize; ++i)
                blocks.back()[i] = static_cast<uint8_t>(start + i);
        }
        // These point into the blocks' own storage, so the blocks must not be resized afterwards.
        for (std::vector<uint8_t>& block : blocks)
            pointers.push_back(block.data());
    }
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t*> pointers;
};

// Built on the first call and kept until the program exits, so both benchmarks read the same
// memory.
MemoryStream& Stream()
{
    static MemoryStream stream;
    return stream;
}

template <class T>
void ReadThroughTransfer(benchmark::State& state)
{
    MemoryCacherReadBlocks reader(Stream().pointers.data(), kStreamBytes, kMemoryFileBlockSize);
    // For a 4-byte T this is 102400 values, 25600 to a block. The block size divides evenly by 4,
    // so no value straddles two blocks.
    const size_t count = kStreamBytes / sizeof(T);
    for (auto _ : state)
    {
        ReadTransfer transfer;
        // Each iteration starts a new transfer at offset 0. Begin and End sit inside the timed
        // loop, so their cost is spread over all the values.
        transfer.GetCache().Begin(reader, 0, kStreamBytes);
        T value{};
        for (size_t i = 0; i < count; ++i)
        {
            transfer.Transfer(value, "value");
            // Each read overwrites the same variable; without this the compiler could drop the
            // earlier ones.
            benchmark::DoNotOptimize(value);
        }
        transfer.GetCache().End();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kStreamBytes));
}

void MemcpyBlocks(benchmark::State& state)
{
    std::vector<uint8_t> destination(kStreamBytes);
    for (auto _ : state)
    {
        for (size_t block = 0; block < Stream().pointers.size(); ++block)
            std::memcpy(destination.data() + block * kMemoryFileBlockSize, Stream().pointers[block],
                        kMemoryFileBlockSize);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kStreamBytes));
}
} // namespace

BENCHMARK_TEMPLATE(ReadThroughTransfer, float);
BENCHMARK_TEMPLATE(ReadThroughTransfer, int);
BENCHMARK(MemcpyBlocks);
