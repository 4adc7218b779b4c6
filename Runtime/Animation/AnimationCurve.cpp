#include "Runtime/Animation/AnimationCurve.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Neighbouring keys closer than this still give a finite cubic.
constexpr float kMinimumSegmentLength = 0.0001f;
// Moving a key this close to another keeps its old time.
constexpr float kMoveKeyTolerance = 0.00001f;

// A zero length (every key at one time) wraps to the start instead of
// dividing by zero.
float Repeat(float t, float length)
{
    if (length == 0.0f)
        return 0.0f;
    return t - std::floor(t / length) * length;
}

float PingPongTime(float t, float length)
{
    return length - std::fabs(Repeat(t, length * 2.0f) - length);
}

float CubicHermite(float t, float p0, float m0, float m1, float p1)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return p0 * (2.0f * t3 - 3.0f * t2 + 1.0f) + m0 * (t3 - 2.0f * t2 + t) + m1 * (t3 - t2) +
           p1 * (-2.0f * t3 + 3.0f * t2);
}

template <class T>
bool HasNaN(const T& value)
{
    for (int i = 0; i < CurveValueTraits<T>::kComponents; ++i)
    {
        if (std::isnan(CurveValueTraits<T>::At(value, i)))
            return true;
    }
    return false;
}

// Keys the search and the wrapping can use.
template <class T>
bool IsUsableKey(const KeyframeTpl<T>& key)
{
    return std::isfinite(key.time) && !HasNaN(key.value) && !HasNaN(key.inSlope) && !HasNaN(key.outSlope);
}

constexpr uint32_t BitsOf(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// A function object, so that the searches and sorts inline the comparison.
struct KeyTimeLess
{
    template <class T>
    bool operator()(const KeyframeTpl<T>& a, const KeyframeTpl<T>& b) const
    {
        return a.time < b.time;
    }
    template <class T>
    bool operator()(float time, const KeyframeTpl<T>& key) const
    {
        return time < key.time;
    }
};
} // namespace

int WrapModeToInfinity(int wrapMode)
{
    if (wrapMode == kWrapModeLoop)
        return kInfinityLoop;
    if (wrapMode == kWrapModePingPong)
        return kInfinityPingPong;
    return kInfinityClamp;
}

int InfinityToWrapMode(int infinityMode)
{
    if (infinityMode == kInfinityLoop)
        return kWrapModeLoop;
    if (infinityMode == kInfinityPingPong)
        return kWrapModePingPong;
    return kWrapModeHoldAtEnd;
}

void ReportCurveKeyRepair(const CurveKeyRepair& repair, const std::string& subject, int contextInstanceID)
{
    if (repair.droppedKeys > 0)
    {
        const std::string message =
            repair.droppedKeys == 1
                ? FormatString("%s: 1 key was dropped: its time is not a finite number, or its value or slope is not "
                               "a number.",
                               subject.c_str())
                : FormatString("%s: %d keys were dropped: their time is not a finite number, or their value or slope "
                               "is not a number.",
                               subject.c_str(), repair.droppedKeys);
        LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, contextInstanceID);
    }
    if (repair.sorted)
    {
        const std::string message = FormatString("%s: the keys were not in time order; they were sorted.", subject.c_str());
        LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarning, contextInstanceID);
    }
}

// Queries -----------------------------------------------------------------------------

template <class T>
std::pair<float, float> AnimationCurveTpl<T>::GetTimeRange() const
{
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve.front().time, m_Curve.back().time};
}

template <class T>
inline int AnimationCurveTpl<T>::CountKeysAtOrBefore(float time) const
{
    const int n = static_cast<int>(m_Curve.size());
    // The number of keys at or before the time, by halving over indexes:
    // each step is one load, one comparison and a branch (std::upper_bound
    // over the array's iterators took half as many instructions again). It
    // branches rather than picking the half without one: at times that jump
    // about, a chain of conditional moves makes each search wait for every
    // load in turn, which costs more than the mispredicted branches.
    // A key of a power-of-two size is reached from a moving pointer with one
    // shift a step; a quaternion key's 52 bytes cost least from an index.
    const Key* const keys = m_Curve.data();
    int upper;
    if constexpr ((sizeof(Key) & (sizeof(Key) - 1)) == 0)
    {
        const Key* first = keys;
        for (size_t count = static_cast<size_t>(n); count > 0;)
        {
            const size_t step = count >> 1;
            if (first[step].time <= time)
            {
                first += step + 1;
                count -= step + 1;
            }
            else
                count = step;
        }
        upper = static_cast<int>(first - keys);
    }
    else
    {
        size_t found = 0;
        for (size_t count = static_cast<size_t>(n); count > 0;)
        {
            const size_t step = count >> 1;
            if (keys[found + step].time <= time)
            {
                found += step + 1;
                count -= step + 1;
            }
            else
                count = step;
        }
        upper = static_cast<int>(found);
    }
    return upper;
}

// Playback's times advance: its misses are nearly all the step into the
// next segment, which two loads and a test that predicts well both ways
// find, where the search cost about a sixth of the time spent sampling.
// Times that jump about fail the test and pay it on top of the search (a
// tenth more instructions a miss). With the keys in time order the test
// holds only when exactly next + 1 keys lie at or before the time, and a NaN
// time fails it, so the count never depends on the cache's state.
template <class T>
inline int AnimationCurveTpl<T>::CountKeysAfterMiss(const SegmentCache& cache, float time) const
{
    const int next = cache.segment + 1;
    const Key* const keys = m_Curve.data();
    if (static_cast<size_t>(next) + 1 < m_Curve.size() && keys[next].time <= time && time < keys[next + 1].time)
        return next + 1;
    return CountKeysAtOrBefore(time);
}

template <class T>
inline void AnimationCurveTpl<T>::FindSegment(float time, int& lhs, int& rhs) const
{
    const int n = static_cast<int>(m_Curve.size());
    const int upper = CountKeysAtOrBefore(time);
    // Callers search only within the keys' range, where a key lies at or before the time.
    lhs = std::max(upper - 1, 0);
    rhs = std::min(upper, n - 1);
}

namespace
{
// Compared as bits: a float comparison must also sort out NaN, which takes
// flag juggling on every filled segment, while only +infinity has these bits.
bool IsPlusInfinity(float value)
{
    return BitsOf(value) == BitsOf(kInfinity);
}

// A +infinity slope is a step: the segment holds its left value. Float and
// vector components step one by one; a quaternion steps as a whole.
void ApplyStep(float& c0, float& c1, float& c2, float m1, float m2)
{
    if (IsPlusInfinity(m1) | IsPlusInfinity(m2))
        c0 = c1 = c2 = 0.0f;
}

void ApplyStep(Vector3f& c0, Vector3f& c1, Vector3f& c2, const Vector3f& m1, const Vector3f& m2)
{
    ApplyStep(c0.x, c1.x, c2.x, m1.x, m2.x);
    ApplyStep(c0.y, c1.y, c2.y, m1.y, m2.y);
    ApplyStep(c0.z, c1.z, c2.z, m1.z, m2.z);
}

void ApplyStep(Quaternionf& c0, Quaternionf& c1, Quaternionf& c2, const Quaternionf& m1, const Quaternionf& m2)
{
    // All eight components at once, lane by lane, as four-lane integer
    // vectors: taken apart one by one they cost several times as much.
    using Lanes = uint32_t __attribute__((vector_size(16)));
    static_assert(sizeof(Quaternionf) == sizeof(Lanes));
    Lanes a, b;
    std::memcpy(&a, &m1, sizeof(a));
    std::memcpy(&b, &m2, sizeof(b));
    const Lanes infinity = {BitsOf(kInfinity), BitsOf(kInfinity), BitsOf(kInfinity), BitsOf(kInfinity)};
    const Lanes hits = (a == infinity) | (b == infinity);
    uint64_t halves[2];
    std::memcpy(halves, &hits, sizeof(halves));
    if ((halves[0] | halves[1]) != 0)
        c0 = c1 = c2 = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace

template <class T>
inline T AnimationCurveTpl<T>::FillSegmentCache(SegmentCache& cache, int lhs, int rhs, float offset, float time) const
{
    const Key& left = m_Curve[lhs];
    const Key& right = m_Curve[rhs];
    const float start = left.time + offset;
    cache.segment = lhs;
    cache.start = start;
    cache.end = right.time + offset;

    float dx = right.time - left.time;
    if (dx < kMinimumSegmentLength)
        dx = kMinimumSegmentLength;
    // One division per segment: 1 / dx is dx · r. Whole values rather than
    // components, so that vectors are computed and stored as vectors.
    const float r = 1.0f / (dx * dx);
    const float inverseDx = dx * r;
    const T& m1 = left.outSlope;
    const T& m2 = right.inSlope;
    const T dy = right.value - left.value;
    T c0 = ((m1 * dx + m2 * dx - dy - dy) * r) * inverseDx;
    T c1 = (dy + dy + dy - m1 * dx - m1 * dx - m2 * dx) * r;
    T c2 = m1;
    const T c3 = left.value;
    ApplyStep(c0, c1, c2, m1, m2);
    cache.coefficients[0] = c0;
    cache.coefficients[1] = c1;
    cache.coefficients[2] = c2;
    cache.coefficients[3] = c3;
    // From the registers, not read back from the cache just written.
    const float t = time - start;
    if constexpr (std::is_same_v<T, Quaternionf>)
    {
        // As four-lane vectors: left to the vectoriser, the first step was
        // taken apart lane by lane whenever the code around it changed.
        using Lanes = float __attribute__((vector_size(16)));
        static_assert(sizeof(Quaternionf) == sizeof(Lanes));
        Lanes a, b, c, d;
        std::memcpy(&a, &c0, sizeof(a));
        std::memcpy(&b, &c1, sizeof(b));
        std::memcpy(&c, &c2, sizeof(c));
        std::memcpy(&d, &c3, sizeof(d));
        const Lanes value = ((a * t + b) * t + c) * t + d;
        Quaternionf result;
        std::memcpy(&result, &value, sizeof(result));
        return result;
    }
    else
    {
        return ((c0 * t + c1) * t + c2) * t + c3;
    }
}

template <class T>
void AnimationCurveTpl<T>::SetConstant(SegmentCache& cache, float start, float end, const T& value)
{
    cache.start = start;
    cache.end = end;
    cache.coefficients[0] = cache.coefficients[1] = cache.coefficients[2] = ValueTraits::Zero();
    cache.coefficients[3] = value;
}

// Evaluation --------------------------------------------------------------------------

// A time inside the keys is the common miss: the search comes first and
// places it, and only a count of keys that is none or all of them (a time at
// or outside the end keys, a NaN time, fewer than two keys) takes the path
// that sorts those out, from the time alone. For keys in time order a count
// strictly between means the first key <= time < the last key, the test the
// path at the ends makes, so both give the same segment.
template <class T>
float AnimationCurveTpl<T>::EvaluateMissed(float time)
    requires std::is_same_v<T, float>
{
    const int n = static_cast<int>(m_Curve.size());
    const int upper = CountKeysAfterMiss(m_Cache, time);
    if (static_cast<unsigned>(upper - 1) >= static_cast<unsigned>(n - 1))
        return EvaluateAtEnds(time);
    return FillSegmentCache(m_Cache, upper - 1, upper, 0.0f, time);
}

template <class T>
float AnimationCurveTpl<T>::EvaluateAtEnds(float time)
    requires std::is_same_v<T, float>
{
    const int n = static_cast<int>(m_Curve.size());
    if (!(n >= 2 && m_Curve[0].time <= time && time < m_Curve[n - 1].time))
    {
        if (n == 0)
            return 0.0f;
        // One key, and a NaN time that no search can place: no cache is touched.
        if (n == 1 || std::isnan(time))
            return m_Curve[0].value;
        const float first = m_Curve[0].time;
        const float last = m_Curve[n - 1].time;

        int mode = -1;
        if (time >= last)
        {
            mode = m_PostInfinity;
            if (mode == kInfinityClamp)
            {
                // An infinite time would make the cubic 0 · infinity.
                if (!std::isinf(time))
                    SetConstant(m_Cache, last, kInfinity, m_Curve[n - 1].value);
                return m_Curve[n - 1].value;
            }
        }
        else if (time < first)
        {
            mode = m_PreInfinity;
            if (mode == kInfinityClamp)
            {
                // The cache also serves later queries down to 1000 s below this one.
                if (!std::isinf(time))
                    SetConstant(m_Cache, time - 1000.0f, first, m_Curve[0].value);
                return m_Curve[0].value;
            }
        }
        // Neither (end keys whose time is NaN) is searched as a time inside.
        if (mode != -1)
        {
            if (mode != kInfinityLoop)
                return EvaluateUncached(time);
            // The segment is cached shifted into the loop cycle that holds the
            // time, so later times of the same cycle hit it.
            const float wrapped = first + Repeat(time - first, last - first);
            if (std::isnan(wrapped))
                return m_Curve[0].value;
            int lhs, rhs;
            FindSegment(wrapped, lhs, rhs);
            return FillSegmentCache(m_Cache, lhs, rhs, time - wrapped, time);
        }
    }
    int lhs, rhs;
    FindSegment(time, lhs, rhs);
    return FillSegmentCache(m_Cache, lhs, rhs, 0.0f, time);
}

template <class T>
float AnimationCurveTpl<T>::WrapIntoKeyRange(float time) const
{
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    int mode;
    if (time < first)
        mode = m_PreInfinity;
    else if (time > last)
        mode = m_PostInfinity;
    else
        return time;
    if (mode == kInfinityClamp)
        return time < first ? first : last;
    if (mode == kInfinityPingPong)
        return first + PingPongTime(time - first, last - first);
    return first + Repeat(time - first, last - first);
}

template <class T>
float AnimationCurveTpl<T>::EvaluateUncached(float time)
    requires std::is_same_v<T, float>
{
    const float wrapped = WrapIntoKeyRange(time);
    if (std::isnan(wrapped))
        return m_Curve[0].value;
    int lhs, rhs;
    FindSegment(wrapped, lhs, rhs);
    const Key& left = m_Curve[lhs];
    const Key& right = m_Curve[rhs];
    if (left.outSlope == kInfinity || right.inSlope == kInfinity)
        return left.value;
    const float dx = right.time - left.time;
    float t = 0.0f, m0 = 0.0f, m1 = 0.0f;
    if (dx != 0.0f)
    {
        t = (wrapped - left.time) / dx;
        m0 = dx * left.outSlope;
        m1 = dx * right.inSlope;
    }
    return CubicHermite(t, left.value, m0, m1, right.value);
}

// As EvaluateMissed: the search first, the ends only when it finds none or
// all of the keys at or before the time.
template <class T>
T AnimationCurveTpl<T>::SampleClampedMissed(float time)
{
    const int n = static_cast<int>(m_Curve.size());
    const int upper = CountKeysAfterMiss(m_ClampCache, time);
    if (static_cast<unsigned>(upper - 1) >= static_cast<unsigned>(n - 1))
        return SampleClampedAtEnds(time);
    return FillSegmentCache(m_ClampCache, upper - 1, upper, 0.0f, time);
}

template <class T>
T AnimationCurveTpl<T>::SampleClampedAtEnds(float time)
{
    const int n = static_cast<int>(m_Curve.size());
    if (!(n >= 1 && m_Curve[0].time <= time && time <= m_Curve[n - 1].time))
    {
        if (n == 0)
            return ValueTraits::Zero();
        if (std::isnan(time))
            return m_Curve[0].value;
        const float first = m_Curve[0].time;
        const float last = m_Curve[n - 1].time;
        // An infinite time would make the constant's cubic 0 · infinity.
        if (time > last)
        {
            if (!std::isinf(time))
                SetConstant(m_ClampCache, last, kInfinity, m_Curve[n - 1].value);
            return m_Curve[n - 1].value;
        }
        if (time < first)
        {
            if (!std::isinf(time))
                SetConstant(m_ClampCache, time - 1000.0f, first, m_Curve[0].value);
            return m_Curve[0].value;
        }
    }
    int lhs, rhs;
    FindSegment(time, lhs, rhs);
    return FillSegmentCache(m_ClampCache, lhs, rhs, 0.0f, time);
}

// Editing -----------------------------------------------------------------------------

template <class T>
void AnimationCurveTpl<T>::MakeKeysOwned()
{
    if (m_Curve.owns_data())
        return;
    Keyframes owned(m_Curve.get_label());
    owned.assign(m_Curve.begin(), m_Curve.end());
    m_Curve.swap(owned);
}

template <class T>
int AnimationCurveTpl<T>::AddKey(const Key& key)
    requires std::is_same_v<T, float>
{
    InvalidateCache();
    if (!IsUsableKey(key))
        return -1;
    Key* position = std::lower_bound(m_Curve.begin(), m_Curve.end(), key, KeyTimeLess());
    if (position != m_Curve.end() && key.time >= position->time)
        return -1;
    const size_t index = static_cast<size_t>(position - m_Curve.begin());
    MakeKeysOwned();
    const size_t before = m_Curve.size();
    m_Curve.insert(m_Curve.begin() + index, key);
    return m_Curve.size() == before + 1 ? static_cast<int>(index) : -1;
}

template <class T>
int AnimationCurveTpl<T>::AddKeySmoothed(float time, float value)
    requires std::is_same_v<T, float>
{
    const int index = AddKey(Key(time, value));
    if (index < 0)
        return -1;
    if (index > 0)
        SmoothTangents(index - 1, 0.0f);
    SmoothTangents(index, 0.0f);
    if (index + 1 < GetKeyCount())
        SmoothTangents(index + 1, 0.0f);
    return index;
}

template <class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
    requires std::is_same_v<T, float>
{
    first = std::clamp(first, 0, GetKeyCount());
    last = std::clamp(last, first, GetKeyCount());
    MakeKeysOwned();
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InvalidateCache();
}

template <class T>
int AnimationCurveTpl<T>::FindInsertSegment(float time) const
    requires std::is_same_v<T, float>
{
    const std::pair<float, float> range = GetTimeRange();
    if (time <= range.first || time >= range.second)
        return -1;
    const Key probe(time, 0.0f);
    const int bound =
        static_cast<int>(std::lower_bound(m_Curve.begin(), m_Curve.end(), probe, KeyTimeLess()) - m_Curve.begin());
    return std::clamp(bound - 1, 0, GetKeyCount() - 2);
}

template <class T>
int AnimationCurveTpl<T>::MoveKey(int index, const Key& key)
    requires std::is_same_v<T, float>
{
    if (index < 0 || index >= GetKeyCount() || !IsUsableKey(key))
        return -1;
    const Key original = m_Curve[index];
    RemoveKeys(index, index + 1);
    const int n = GetKeyCount();

    Key moved = key;
    const int segment = FindInsertSegment(moved.time);
    auto near = [&](int i) { return std::fabs(moved.time - m_Curve[i].time) < kMoveKeyTolerance; };
    if (segment >= 0)
    {
        if ((segment > 0 && near(segment - 1)) || near(segment) || (segment + 1 < n && near(segment + 1)) ||
            near(n - 1))
            moved.time = original.time;
    }
    else if (n > 0 && (moved.time == m_Curve[0].time || moved.time == m_Curve[n - 1].time))
    {
        moved.time = original.time;
    }
    const int result = AddKey(moved);
    if (result < 0)
    {
        // The time is taken (keys set with equal times): the key stays where it was.
        m_Curve.insert(m_Curve.begin() + index, original);
        InvalidateCache();
    }
    return result;
}

template <class T>
void AnimationCurveTpl<T>::SmoothTangents(int index, float bias)
    requires std::is_same_v<T, float>
{
    const int n = GetKeyCount();
    if (n <= 1 || index < 0 || index >= n)
        return;
    // Keys at one time (set so by scripts) give no slope rather than a NaN one.
    auto slope = [this](int from, int to) {
        const float dt = m_Curve[to].time - m_Curve[from].time;
        return dt == 0.0f ? 0.0f : (m_Curve[to].value - m_Curve[from].value) / dt;
    };
    float s;
    if (index == 0)
    {
        s = slope(0, 1);
    }
    else if (index == n - 1)
    {
        s = slope(n - 2, n - 1);
    }
    else
    {
        const float leftDt = m_Curve[index].time - m_Curve[index - 1].time;
        const float rightDt = m_Curve[index + 1].time - m_Curve[index].time;
        const float left = std::fabs(leftDt) > kMoveKeyTolerance ? slope(index - 1, index) : 0.0f;
        const float right = std::fabs(rightDt) > kMoveKeyTolerance ? slope(index, index + 1) : 0.0f;
        s = left * ((bias + 1.0f) * 0.5f) + right * ((1.0f - bias) * 0.5f);
    }
    MakeKeysOwned();
    m_Curve[index].inSlope = s;
    m_Curve[index].outSlope = s;
    InvalidateCache();
}

template <class T>
CurveKeyRepair AnimationCurveTpl<T>::SetKeys(const Key* keys, size_t count)
{
    Keyframes copy(m_Curve.get_label());
    copy.assign(keys, keys + count);
    m_Curve.swap(copy);
    return RepairKeys();
}

template <class T>
CurveKeyRepair AnimationCurveTpl<T>::RepairKeys()
{
    CurveKeyRepair repair;
    InvalidateCache();
    const bool allUsable = std::all_of(m_Curve.begin(), m_Curve.end(), IsUsableKey<T>);
    const bool inOrder = std::is_sorted(m_Curve.begin(), m_Curve.end(), KeyTimeLess());
    if (allUsable && inOrder)
        return repair;
    MakeKeysOwned();
    if (!allUsable)
    {
        Key* kept = std::remove_if(m_Curve.begin(), m_Curve.end(), [](const Key& key) { return !IsUsableKey(key); });
        repair.droppedKeys = static_cast<int>(m_Curve.end() - kept);
        m_Curve.resize_uninitialized(static_cast<size_t>(kept - m_Curve.begin()));
    }
    if (!std::is_sorted(m_Curve.begin(), m_Curve.end(), KeyTimeLess()))
    {
        std::stable_sort(m_Curve.begin(), m_Curve.end(), KeyTimeLess());
        repair.sorted = true;
    }
    return repair;
}

template class AnimationCurveTpl<float>;
// The vector types have no float-only members to instantiate.
#define ORVEX_INSTANTIATE_CURVE_MEMBERS(T)                                 \
    template std::pair<float, float> AnimationCurveTpl<T>::GetTimeRange() const; \
    template T AnimationCurveTpl<T>::SampleClampedMissed(float);           \
    template T AnimationCurveTpl<T>::SampleClampedAtEnds(float);           \
    template CurveKeyRepair AnimationCurveTpl<T>::SetKeys(const Key*, size_t); \
    template CurveKeyRepair AnimationCurveTpl<T>::RepairKeys();
ORVEX_INSTANTIATE_CURVE_MEMBERS(Vector3f)
ORVEX_INSTANTIATE_CURVE_MEMBERS(Quaternionf)
#undef ORVEX_INSTANTIATE_CURVE_MEMBERS
