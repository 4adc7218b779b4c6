// Curves of 100 keys evaluated the way playback does it (slowly advancing
// times, where the cached segment nearly always holds) against a hand loop
// that keeps its own segment cubic, and at random times against the same
// hand loop finding its segment with std::upper_bound (and, for reference, a
// plain binary search with Hermite evaluation, which keeps nothing). Each iteration evaluates one batch
// of times; float curves through Evaluate and SampleClamped, quaternion
// curves through SampleClamped.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"

namespace
{
constexpr int kKeyCount = 100;
constexpr int kBatch = 4096;
// Random times come in a batch too long for the branch predictor to learn:
// a batch of 4,096 repeated every iteration was learnt, to a degree that
// moved with where the code landed, so a search cost anything from a quarter
// to a half of what it costs at times the predictor has not seen.
constexpr int kRandomBatch = 1 << 16;

float Unit(std::mt19937& random)
{
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
}

template <class T>
T RandomValue(std::mt19937& random)
{
    T value = CurveValueTraits<T>::Zero();
    for (int i = 0; i < CurveValueTraits<T>::kComponents; ++i)
        CurveValueTraits<T>::At(value, i) = Unit(random);
    return value;
}

// Keys at uneven times from 0 to about 100 s.
template <class T>
AnimationCurveTpl<T> MakeCurve()
{
    std::mt19937 random(7);
    std::vector<KeyframeTpl<T>> keys;
    float time = 0.0f;
    for (int i = 0; i < kKeyCount; ++i)
    {
        keys.emplace_back(time, RandomValue<T>(random), RandomValue<T>(random), RandomValue<T>(random));
        time += 0.5f + std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    }
    AnimationCurveTpl<T> curve;
    curve.SetKeys(keys.data(), keys.size());
    return curve;
}

float LastTime()
{
    static const float last = MakeCurve<float>().GetTimeRange().second;
    return last;
}

// A frame step at 60 Hz through the whole curve, start to end, again and again.
const std::vector<float>& AdvancingTimes()
{
    static const std::vector<float> times = [] {
        std::vector<float> result;
        float time = 0.0f;
        for (int i = 0; i < kBatch; ++i)
        {
            result.push_back(time);
            time += 1.0f / 60.0f;
            if (time >= LastTime())
                time = 0.0f;
        }
        return result;
    }();
    return times;
}

const std::vector<float>& RandomTimes()
{
    static const std::vector<float> times = [] {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> within(0.0f, LastTime());
        std::vector<float> result;
        for (int i = 0; i < kRandomBatch; ++i)
            result.push_back(within(random));
        return result;
    }();
    return times;
}

template <class T>
float Sum(const T& value)
{
    float sum = 0.0f;
    for (int i = 0; i < CurveValueTraits<T>::kComponents; ++i)
        sum += CurveValueTraits<T>::At(value, i);
    return sum;
}

// The hand loop: its own segment as a cubic, kept between calls. Walking
// forward finds the segment as time advances; searching finds it with
// std::upper_bound at random times, and the cubic is then kept just the
// same, as a curve must keep its cache (only the next call can tell whether
// it pays off). The walk is out of line, as a curve's miss is: inlined, it
// let the compiler keep the cubic in registers across the whole batch,
// where a curve, evaluated once a frame by whoever samples it, reads its
// cache from memory at each call.
template <class T>
class HandSegment
{
public:
    explicit HandSegment(const std::vector<KeyframeTpl<T>>& keys) : m_Keys(keys) {}

    T Evaluate(float time)
    {
        if (!(m_Start <= time && time < m_End))
            Walk(time);
        return Cubic(time);
    }

    T EvaluateSearched(float time)
    {
        if (!(m_Start <= time && time < m_End))
        {
            auto upper = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                          [](float t, const KeyframeTpl<T>& key) { return t < key.time; });
            m_Segment = std::clamp(static_cast<int>(upper - m_Keys.begin()) - 1, 0,
                                   static_cast<int>(m_Keys.size()) - 2);
            Fill();
        }
        return Cubic(time);
    }

private:
    T Cubic(float time) const
    {
        const float t = time - m_Start;
        T result;
        for (int i = 0; i < CurveValueTraits<T>::kComponents; ++i)
        {
            CurveValueTraits<T>::At(result, i) = ((m_C[0][i] * t + m_C[1][i]) * t + m_C[2][i]) * t + m_C[3][i];
        }
        return result;
    }

    [[gnu::noinline]] void Walk(float time)
    {
        if (time < m_Keys[m_Segment].time)
            m_Segment = 0;
        while (m_Segment + 2 < static_cast<int>(m_Keys.size()) && time >= m_Keys[m_Segment + 1].time)
            ++m_Segment;
        Fill();
    }

    void Fill()
    {
        const KeyframeTpl<T>& a = m_Keys[m_Segment];
        const KeyframeTpl<T>& b = m_Keys[m_Segment + 1];
        m_Start = a.time;
        m_End = b.time;
        const float dx = b.time - a.time;
        for (int i = 0; i < CurveValueTraits<T>::kComponents; ++i)
        {
            const float p0 = CurveValueTraits<T>::At(a.value, i);
            const float dy = CurveValueTraits<T>::At(b.value, i) - p0;
            const float m1 = CurveValueTraits<T>::At(a.outSlope, i);
            const float m2 = CurveValueTraits<T>::At(b.inSlope, i);
            m_C[0][i] = (dx * (m1 + m2) - 2.0f * dy) / (dx * dx * dx);
            m_C[1][i] = (3.0f * dy - dx * (2.0f * m1 + m2)) / (dx * dx);
            m_C[2][i] = m1;
            m_C[3][i] = p0;
        }
    }

    const std::vector<KeyframeTpl<T>>& m_Keys;
    int m_Segment = 0;
    float m_Start = 1.0f;
    float m_End = 0.0f;
    float m_C[4][CurveValueTraits<T>::kComponents] = {};
};

// Binary search and Hermite evaluation, nothing kept between calls.
template <class T>
T SearchAndHermite(const std::vector<KeyframeTpl<T>>& keys, float time)
{
    auto upper = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const KeyframeTpl<T>& key) { return t < key.time; });
    const int right = std::clamp(static_cast<int>(upper - keys.begin()), 1, static_cast<int>(keys.size()) - 1);
    const KeyframeTpl<T>& a = keys[right - 1];
    const KeyframeTpl<T>& b = keys[right];
    const float dx = b.time - a.time;
    const float t = (time - a.time) / dx;
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    T result;
    for (int i = 0; i < CurveValueTraits<T>::kComponents; ++i)
    {
        CurveValueTraits<T>::At(result, i) =
            h00 * CurveValueTraits<T>::At(a.value, i) + h10 * dx * CurveValueTraits<T>::At(a.outSlope, i) +
            h01 * CurveValueTraits<T>::At(b.value, i) + h11 * dx * CurveValueTraits<T>::At(b.inSlope, i);
    }
    return result;
}

template <class T>
std::vector<KeyframeTpl<T>> KeysOf(const AnimationCurveTpl<T>& curve)
{
    return std::vector<KeyframeTpl<T>>(curve.GetKeys().begin(), curve.GetKeys().end());
}

// Each result is stored, as sampling into a pose does; nothing chains one
// evaluation to the next.
template <class Evaluate>
void RunBatch(benchmark::State& state, const std::vector<float>& times, Evaluate evaluate)
{
    std::vector<float> results(times.size());
    const float* in = times.data();
    float* out = results.data();
    const size_t count = times.size();
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; ++i)
            out[i] = evaluate(in[i]);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(times.size()));
}

// Advancing times ----------------------------------------------------------------------

void BM_CurveEvaluateAdvancing(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve<float>();
    RunBatch(state, AdvancingTimes(), [&](float time) { return curve.Evaluate(time); });
}
BENCHMARK(BM_CurveEvaluateAdvancing);

void BM_CurveSampleClampedAdvancing(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve<float>();
    RunBatch(state, AdvancingTimes(), [&](float time) { return curve.SampleClamped(time); });
}
BENCHMARK(BM_CurveSampleClampedAdvancing);

void BM_HandCubicAdvancing(benchmark::State& state)
{
    const std::vector<Keyframe> keys = KeysOf(MakeCurve<float>());
    HandSegment<float> segment(keys);
    RunBatch(state, AdvancingTimes(), [&](float time) { return segment.Evaluate(time); });
}
BENCHMARK(BM_HandCubicAdvancing);

void BM_QuaternionCurveSampleClampedAdvancing(benchmark::State& state)
{
    AnimationCurveQuat curve = MakeCurve<Quaternionf>();
    RunBatch(state, AdvancingTimes(), [&](float time) { return Sum(curve.SampleClamped(time)); });
}
BENCHMARK(BM_QuaternionCurveSampleClampedAdvancing);

void BM_HandQuaternionCubicAdvancing(benchmark::State& state)
{
    const std::vector<KeyframeTpl<Quaternionf>> keys = KeysOf(MakeCurve<Quaternionf>());
    HandSegment<Quaternionf> segment(keys);
    RunBatch(state, AdvancingTimes(), [&](float time) { return Sum(segment.Evaluate(time)); });
}
BENCHMARK(BM_HandQuaternionCubicAdvancing);

// Random times -------------------------------------------------------------------------

void BM_CurveEvaluateRandom(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve<float>();
    RunBatch(state, RandomTimes(), [&](float time) { return curve.Evaluate(time); });
}
BENCHMARK(BM_CurveEvaluateRandom);

void BM_CurveSampleClampedRandom(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve<float>();
    RunBatch(state, RandomTimes(), [&](float time) { return curve.SampleClamped(time); });
}
BENCHMARK(BM_CurveSampleClampedRandom);

void BM_SearchAndHermiteRandom(benchmark::State& state)
{
    const std::vector<Keyframe> keys = KeysOf(MakeCurve<float>());
    RunBatch(state, RandomTimes(), [&](float time) { return SearchAndHermite(keys, time); });
}
BENCHMARK(BM_SearchAndHermiteRandom);

void BM_QuaternionCurveSampleClampedRandom(benchmark::State& state)
{
    AnimationCurveQuat curve = MakeCurve<Quaternionf>();
    RunBatch(state, RandomTimes(), [&](float time) { return Sum(curve.SampleClamped(time)); });
}
BENCHMARK(BM_QuaternionCurveSampleClampedRandom);

void BM_QuaternionSearchAndHermiteRandom(benchmark::State& state)
{
    const std::vector<KeyframeTpl<Quaternionf>> keys = KeysOf(MakeCurve<Quaternionf>());
    RunBatch(state, RandomTimes(), [&](float time) { return Sum(SearchAndHermite(keys, time)); });
}
BENCHMARK(BM_QuaternionSearchAndHermiteRandom);

void BM_SearchAndKeptCubicRandom(benchmark::State& state)
{
    const std::vector<Keyframe> keys = KeysOf(MakeCurve<float>());
    HandSegment<float> segment(keys);
    RunBatch(state, RandomTimes(), [&](float time) { return segment.EvaluateSearched(time); });
}
BENCHMARK(BM_SearchAndKeptCubicRandom);

void BM_QuaternionSearchAndKeptCubicRandom(benchmark::State& state)
{
    const std::vector<KeyframeTpl<Quaternionf>> keys = KeysOf(MakeCurve<Quaternionf>());
    HandSegment<Quaternionf> segment(keys);
    RunBatch(state, RandomTimes(), [&](float time) { return Sum(segment.EvaluateSearched(time)); });
}
BENCHMARK(BM_QuaternionSearchAndKeptCubicRandom);
} // namespace
