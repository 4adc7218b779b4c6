// The 4x4 product of the matrix kernels against the two hand-written loops,
// each over the same 256 pairs of matrices, one product per pair.

#include <benchmark/benchmark.h>

#include <vector>

#include "ProductBaselines.h"
#include "math/MatrixKernels.h"

namespace
{
constexpr int kPairs = 256;

struct Operands
{
    std::vector<Matrix4x4f> a, b, out;

    Operands() : a(kPairs), b(kPairs), out(kPairs)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            for (int e = 0; e < 16; ++e)
            {
                // Small multiples of a quarter and an eighth, which a float holds exactly: a runs
                // from -1 to 1.5, b from -1 to 1. For i = 1, e = 2, a gets 13 % 11 = 2, so -0.5,
                // and b gets 31 % 17 = 14, so 0.75.
                a[i][e] = 0.25f * static_cast<float>((i * 7 + e * 3) % 11) - 1.0f;
                b[i][e] = 0.125f * static_cast<float>((i * 5 + e * 13) % 17) - 1.0f;
            }
        }
    }
};

void BM_MultiplyMatrices4x4(benchmark::State& state)
{
    Operands m;
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
            MultiplyMatrices4x4(&m.a[i], &m.b[i], &m.out[i]);
        // The pointer escapes here and the clobber makes the writes behind it count as read;
        // without the pair the compiler could drop products nobody uses.
        benchmark::DoNotOptimize(m.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_MultiplyMatrices4x4);

void BM_NaiveProduct(benchmark::State& state)
{
    Operands m;
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
            NaiveProduct(m.a[i], m.b[i], m.out[i]);
        benchmark::DoNotOptimize(m.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_NaiveProduct);

void BM_VectorisedProduct(benchmark::State& state)
{
    Operands m;
    for (auto _ : state)
    {
        // The pointers are __restrict, so out must not overlap a or b; three separate vectors keep
        // to that.
        for (int i = 0; i < kPairs; ++i)
            VectorisedProduct(m.a[i].data, m.b[i].data, m.out[i].data);
        benchmark::DoNotOptimize(m.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_VectorisedProduct);
} // namespace
