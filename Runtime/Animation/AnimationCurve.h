#pragma once
// The engine's keyframed cubic curve over float, Vector3f or Quaternionf:
// keys in ascending time order, read as cubic Hermite segments between
// neighbouring keys, with wrap modes before the first and after the last key.
//
// Evaluation keeps the segment it last used as a ready-made cubic (a
// SegmentCache), so slowly advancing times cost two comparisons and one
// polynomial. Two paths with one cache each:
// - Evaluate (float curves) honours the wrap modes outside the keys;
// - SampleClamped (all three types) holds the end keys' values outside them.
// Evaluating writes the cache: a curve is used on one thread at a time, and
// takes no locks. Evaluation allocates nothing.
//
// A quaternion key is four independent numbers: it is interpolated component
// by component and never renormalised. A slope of exactly +infinity on the
// left key's out-slope or the right key's in-slope makes a segment a step
// that holds the left value up to the right key.
//
// Stored wrap modes ("infinity" modes): 0 ping-pong, 1 loop, 2 clamp.
// Scripts speak WrapMode numbers, mapped by WrapModeToInfinity and back.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

// The script wrap modes; how playback reads them belongs to animation states.
enum WrapMode
{
    kWrapModeDefault = 0,
    kWrapModeOnce = 1,
    kWrapModeLoop = 2,
    kWrapModePingPong = 4,
    kWrapModeHoldAtEnd = 8,
};

enum InfinityMode
{
    kInfinityPingPong = 0,
    kInfinityLoop = 1,
    kInfinityClamp = 2,
};

// Loop and ping-pong keep their meaning; every other script mode clamps.
int WrapModeToInfinity(int wrapMode);
// So a mode set from Default or Once reads back as HoldAtEnd.
int InfinityToWrapMode(int infinityMode);

// Per-type access to the numbers of a curve value.
template <class T>
struct CurveValueTraits;
template <>
struct CurveValueTraits<float>
{
    static constexpr int kComponents = 1;
    static constexpr float Zero() { return 0.0f; }
    static float& At(float& value, int) { return value; }
    static float At(const float& value, int) { return value; }
};
template <>
struct CurveValueTraits<Vector3f>
{
    static constexpr int kComponents = 3;
    static constexpr Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
    static float& At(Vector3f& value, int i) { return value[i]; }
    static float At(const Vector3f& value, int i) { return value[i]; }
};
template <>
struct CurveValueTraits<Quaternionf>
{
    static constexpr int kComponents = 4;
    static constexpr Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
    static float& At(Quaternionf& value, int i) { return value[i]; }
    static float At(const Quaternionf& value, int i) { return value[i]; }
};

template <class T>
struct KeyframeTpl
{
    float time = 0.0f;
    T value = CurveValueTraits<T>::Zero();
    // Value units per second arriving at the key: the right-end tangent of
    // the segment that ends here.
    T inSlope = CurveValueTraits<T>::Zero();
    // Leaving the key: the left-end tangent of the segment that starts here.
    T outSlope = CurveValueTraits<T>::Zero();

    KeyframeTpl() = default;
    KeyframeTpl(float inTime, const T& inValue) : time(inTime), value(inValue) {}
    KeyframeTpl(float inTime, const T& inValue, const T& inIn, const T& inOut)
        : time(inTime)
        , value(inValue)
        , inSlope(inIn)
        , outSlope(inOut)
    {
    }
};

using Keyframe = KeyframeTpl<float>;
static_assert(sizeof(Keyframe) == 16, "a key is four floats, its script layout");
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40 && sizeof(KeyframeTpl<Quaternionf>) == 52,
              "keys are whole words with nothing between them: arrays move as one block");

// Keys are their stream form: key arrays move as one block. Quaternion nodes
// carry the vector mark that Vector3f nodes carry.
template <class T>
struct SerializeTraits<KeyframeTpl<T>>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = true;
    static constexpr bool kMayContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = sizeof(KeyframeTpl<T>);

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    static void Transfer(KeyframeTpl<T>& data, TransferFunction& transfer)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        {
            transfer.Transfer(data.time, "time");
            DescribeValue(data.value, "value", transfer);
            DescribeValue(data.inSlope, "inSlope", transfer);
            DescribeValue(data.outSlope, "outSlope", transfer);
        }
        else if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        {
            transfer.TransferBasicData(data);
        }
    }

private:
    static void DescribeValue(T& value, const char* name, TypeTreeTransfer& transfer)
    {
        if constexpr (std::is_same_v<T, Quaternionf>)
        {
            transfer.BeginNode(name, "Quaternionf", &value, 0);
            transfer.AddMetaFlagToCurrentNode(kVectorTypeFlag);
            SerializeTraits<Quaternionf>::Transfer(value, transfer);
            transfer.EndNode();
        }
        else
        {
            transfer.Transfer(value, name);
        }
    }
};

// What tidying a curve's keys did (AnimationCurveTpl::RepairKeys).
struct CurveKeyRepair
{
    // Keys whose time is not finite, or whose value or slope is NaN.
    int droppedKeys = 0;
    // The keys were out of time order and were sorted (stably).
    bool sorted = false;
};

// Logs the repair of keys from outside (a file, a script): one error for the
// dropped keys and one warning for the sorting, each starting with `subject`
// (which names the curve), about the object with the instance ID.
void ReportCurveKeyRepair(const CurveKeyRepair& repair, const std::string& subject, int contextInstanceID = 0);

template <class T>
class AnimationCurveTpl
{
    using ValueTraits = CurveValueTraits<T>;

public:
    using Key = KeyframeTpl<T>;
    using Keyframes = dynamic_array<Key>;

    // One segment as a cubic in t = time − start, valid for start ≤ time < end.
    struct SegmentCache
    {
        // The left key's index.
        int segment = 0;
        float start = std::numeric_limits<float>::infinity();
        float end = 0.0f;
        // value = ((c0·t + c1)·t + c2)·t + c3
        T coefficients[4] = {ValueTraits::Zero(), ValueTraits::Zero(), ValueTraits::Zero(), ValueTraits::Zero()};

        // No time can hit an invalid cache: start is +infinity.
        void Invalidate()
        {
            segment = 0;
            start = std::numeric_limits<float>::infinity();
        }
        // One branch for both ends, which predicts well both while time advances
        // (nearly always a hit) and while it jumps (nearly always a miss).
        bool Contains(float time) const { return (start <= time) & (time < end); }
        T Evaluate(float time) const;
    };

    // No keys, both caches invalid, clamped at both ends.
    AnimationCurveTpl() = default;

    static const char* GetTypeString() { return "AnimationCurve"; }

    // Runs after every change of the keys or the wrap modes, and after reading.
    void InvalidateCache()
    {
        m_Cache.Invalidate();
        m_ClampCache.Invalidate();
    }

    // With the wrap modes outside the keys: 0 without keys, the one key's
    // value with one. A time that is NaN gives the first key's value.
    float Evaluate(float time)
        requires std::is_same_v<T, float>
    {
        if (m_Cache.Contains(time))
            return m_Cache.Evaluate(time);
        return EvaluateMissed(time);
    }

    // With both ends clamped and the wrap modes ignored. Callers sample curves
    // that have keys; an empty curve gives zero.
    T SampleClamped(float time)
    {
        if (m_ClampCache.Contains(time))
            return m_ClampCache.Evaluate(time);
        return SampleClampedMissed(time);
    }

    // (first key's time, last key's time), or (+infinity, −infinity) without keys.
    std::pair<float, float> GetTimeRange() const;

    // Editing (float curves). Keys whose time is not finite, or whose value
    // or slope is NaN, are refused with −1, as is a time already taken.
    // Inserts in time order; returns the index. The caches are invalidated
    // even when the key is refused.
    int AddKey(const Key& key)
        requires std::is_same_v<T, float>;
    // A key with zero slopes, then smooths it and its neighbours.
    int AddKeySmoothed(float time, float value)
        requires std::is_same_v<T, float>;
    // Erases [first, last).
    void RemoveKeys(int first, int last)
        requires std::is_same_v<T, float>;
    // Replaces the key, which may move in time. A time within 0.00001 of a
    // neighbour, or exactly on an end key, keeps the old time. Returns the new
    // index, or −1 with the curve as it was when the key cannot be stored.
    int MoveKey(int index, const Key& key)
        requires std::is_same_v<T, float>;
    // Sets the key's two slopes from its neighbours; bias −1 to 1 weighs left or right.
    void SmoothTangents(int index, float bias)
        requires std::is_same_v<T, float>;
    // The segment a key at the time would split, or −1 at or beyond the ends.
    int FindInsertSegment(float time) const
        requires std::is_same_v<T, float>;

    // Copies the keys (into owned memory), then repairs them: dropped keys and
    // sorting are reported to the caller, who says who gave them.
    CurveKeyRepair SetKeys(const Key* keys, size_t count);
    // Drops keys the curve cannot use (time not finite, value or slope NaN)
    // and sorts the rest stably by time.
    CurveKeyRepair RepairKeys();

    // In script wrap-mode numbers (float curves); the setters invalidate both caches.
    void SetPreWrapMode(int wrapMode)
        requires std::is_same_v<T, float>
    {
        SetPreInfinity(WrapModeToInfinity(wrapMode));
    }
    void SetPostWrapMode(int wrapMode)
        requires std::is_same_v<T, float>
    {
        SetPostInfinity(WrapModeToInfinity(wrapMode));
    }
    int GetPreWrapMode() const
        requires std::is_same_v<T, float>
    {
        return InfinityToWrapMode(m_PreInfinity);
    }
    int GetPostWrapMode() const
        requires std::is_same_v<T, float>
    {
        return InfinityToWrapMode(m_PostInfinity);
    }

    // The stored modes.
    int GetPreInfinity() const { return m_PreInfinity; }
    int GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(int mode)
    {
        m_PreInfinity = mode;
        InvalidateCache();
    }
    void SetPostInfinity(int mode)
    {
        m_PostInfinity = mode;
        InvalidateCache();
    }

    // Whoever changes keys through GetKeys invalidates the caches.
    Keyframes& GetKeys() { return m_Curve; }
    const Keyframes& GetKeys() const { return m_Curve; }
    const Key& GetKey(int index) const { return m_Curve[static_cast<size_t>(index)]; }
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const SegmentCache& GetEvaluationCache() const { return m_Cache; }
    const SegmentCache& GetClampedCache() const { return m_ClampCache; }

    // Key count, then the keys; the two modes. Reference remapping visits
    // nothing. Readers trust the stored order; owners repair what they read.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        {
            transfer.SetVersion(2);
            transfer.Transfer(m_Curve, "m_Curve", kInternalFieldFlag);
            transfer.TransferWithTypeString(m_PreInfinity, "m_PreInfinity", "int", kInternalFieldFlag);
            transfer.TransferWithTypeString(m_PostInfinity, "m_PostInfinity", "int", kInternalFieldFlag);
            if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
                InvalidateCache();
        }
    }

private:
    // Each miss path starts on a cache line of its own, so that its search
    // loop keeps one placement whatever else a program links. (Readings of
    // 1.1x in one build and 1.4x in the next, once put down to placement,
    // were a benchmark's repeated batch of times, which the branch predictor
    // learnt to a degree that moved with the code.)
    [[gnu::aligned(64)]] float EvaluateMissed(float time)
        requires std::is_same_v<T, float>;
    // The ping-pong path (and unknown modes): wraps, then plain Hermite; no cache is written.
    float EvaluateUncached(float time)
        requires std::is_same_v<T, float>;
    [[gnu::aligned(64)]] T SampleClampedMissed(float time);
    // The misses the search leaves to them: times at or outside the end keys,
    // NaN times, curves of fewer than two keys.
    [[gnu::noinline, gnu::cold]] float EvaluateAtEnds(float time)
        requires std::is_same_v<T, float>;
    [[gnu::noinline, gnu::cold]] T SampleClampedAtEnds(float time);
    float WrapIntoKeyRange(float time) const;

    // The number of keys whose time is at or before the time, by a binary
    // search over the keys: 0 for a NaN time.
    // It and the fill are inlined into each evaluation path: a miss costs a
    // handful of loads and one division, and calls would add half again.
    [[gnu::always_inline]] inline int CountKeysAtOrBefore(float time) const;
    // The same count for a time the cache missed, trying the segment after
    // the cached one first.
    [[gnu::always_inline]] inline int CountKeysAfterMiss(const SegmentCache& cache, float time) const;
    // The segment (lhs, rhs) holding the time. Needs keys and a time that is
    // not NaN.
    [[gnu::always_inline]] inline void FindSegment(float time, int& lhs, int& rhs) const;
    // Fills the cache with segment (lhs, rhs) shifted by the offset, and gives
    // its value at the time.
    [[gnu::always_inline]] inline T FillSegmentCache(SegmentCache& cache, int lhs, int rhs, float offset,
                                                     float time) const;
    static void SetConstant(SegmentCache& cache, float start, float end, const T& value);
    // A curve whose keys lie in a loaded file's memory copies them out before
    // any change.
    void MakeKeysOwned();

    SegmentCache m_Cache;
    SegmentCache m_ClampCache;
    Keyframes m_Curve;
    int m_PreInfinity = kInfinityClamp;
    int m_PostInfinity = kInfinityClamp;
};

template <class T>
inline T AnimationCurveTpl<T>::SegmentCache::Evaluate(float time) const
{
    const float t = time - start;
    if constexpr (std::is_same_v<T, float>)
    {
        return ((coefficients[0] * t + coefficients[1]) * t + coefficients[2]) * t + coefficients[3];
    }
    else
    {
        T result;
        for (int i = 0; i < ValueTraits::kComponents; ++i)
        {
            ValueTraits::At(result, i) = ((ValueTraits::At(coefficients[0], i) * t + ValueTraits::At(coefficients[1], i)) * t +
                                          ValueTraits::At(coefficients[2], i)) *
                                             t +
                                         ValueTraits::At(coefficients[3], i);
        }
        return result;
    }
}

// The float curve is the serialized field type used across the engine; the
// others carry an animation clip's position, scale and rotation tracks.
using AnimationCurve = AnimationCurveTpl<float>;
using AnimationCurveVec3 = AnimationCurveTpl<Vector3f>;
using AnimationCurveQuat = AnimationCurveTpl<Quaternionf>;

// The out-of-line members are instantiated with the curve's source.
extern template class AnimationCurveTpl<float>;
