// dynamic_array against std::vector for the engine's commonest use: filling
// an array of small values one push at a time, with and without reserving.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Utilities/dynamic_array.h"

namespace
{
template <class Array>
void PushBack(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        Array array;
        for (int i = 0; i < count; ++i)
            array.push_back(i);
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

template <class Array>
void PushBackReserved(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        Array array;
        array.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            array.push_back(i);
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
} // namespace

BENCHMARK(PushBack<dynamic_array<int>>)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(PushBack<std::vector<int>>)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(PushBackReserved<dynamic_array<int>>)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(PushBackReserved<std::vector<int>>)->Arg(16)->Arg(1024)->Arg(65536);
