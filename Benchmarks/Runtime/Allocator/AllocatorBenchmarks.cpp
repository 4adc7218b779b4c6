// Labelled allocation against the system heap for the small sizes the engine
// allocates most (16 to 256 bytes): single pairs, and batches that keep 64
// blocks alive at once.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Runtime/Allocator/MemoryManager.h"

namespace
{
// Sizes the stack arrays and scales the item counts, so the batch benchmarks stay consistent if it
// changes.
constexpr int kBatch = 64;

// Spreads the sizes over 16 to 256 without running a random generator in the timed loop. 241 is
// prime, so 241 consecutive values of i from 0 give each size once: i = 0 gives 16, 1 gives 53,
// and 7 gives 16 + 259 % 241 = 34.
size_t SizeFor(int i)
{
    return 16 + static_cast<size_t>(i * 37) % 241;
}

void BM_MallocFreePair(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        void* p = std::malloc(SizeFor(i++));
        // Makes the pointer count as used; otherwise the compiler may drop the malloc and free
        // pair altogether.
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_MallocFreePair);

void BM_LabelAllocateFreePair(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        void* p = AllocateWithLabel(SizeFor(i++), kMemDefault, __FILE__, __LINE__);
        benchmark::DoNotOptimize(p);
        FreeWithLabel(p, kMemDefault);
    }
}
BENCHMARK(BM_LabelAllocateFreePair);

void BM_MallocBatch(benchmark::State& state)
{
    void* blocks[kBatch];
    int k = 0;
    for (auto _ : state)
    {
        // Adding k shifts the sizes by one slot per iteration, so blocks[0] gets 16 bytes, then
        // 53, then 90.
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = std::malloc(SizeFor(i + k));
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kBatch; ++i)
            std::free(blocks[i]);
        ++k;
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MallocBatch);

void BM_LabelBatch(benchmark::State& state)
{
    void* blocks[kBatch];
    int k = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = AllocateWithLabel(SizeFor(i + k), kMemDefault, __FILE__, __LINE__);
        benchmark::DoNotOptimize(blocks);
        // Blocks are freed oldest first, not in stack order, under the label they were allocated
        // with.
        for (int i = 0; i < kBatch; ++i)
            FreeWithLabel(blocks[i], kMemDefault);
        ++k;
    }
    // Counts blocks, so the item rate is per block although one iteration handles a whole batch.
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_LabelBatch);

void BM_OperatorNewDelete(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        char* p = new char[SizeFor(i++)];
        benchmark::DoNotOptimize(p);
        delete[] p;
    }
}
BENCHMARK(BM_OperatorNewDelete);

void BM_TempLabelPair(benchmark::State& state)
{
    // ThreadInitialize and ThreadCleanup bracket the loop, so neither is timed and each temp block
    // is freed before the cleanup.
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    int i = 0;
    for (auto _ : state)
    {
        void* p = AllocateWithLabel(SizeFor(i++), kMemDefaultTemp, __FILE__, __LINE__);
        benchmark::DoNotOptimize(p);
        FreeWithLabel(p, kMemDefaultTemp);
    }
    GetMemoryManager().ThreadCleanup();
}
BENCHMARK(BM_TempLabelPair);
} // namespace
