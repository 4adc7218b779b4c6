#pragma once
// The engine's float animation curve: keys in ascending time order, the wrap
// modes before the first and after the last key, and two evaluation caches.
// Only what serialized script fields need lives here so far: the record, its
// empty state and its transfer.
//
// Stored wrap modes: 0 ping-pong, 1 loop, 2 clamp.

#include <limits>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/dynamic_array.h"

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = 0.0f;
    float outSlope = 0.0f;
};
static_assert(sizeof(Keyframe) == 16, "a key is four floats, its script layout");

// Keys are four floats in memory and in the stream: key arrays move as one block.
template <>
struct SerializeTraits<Keyframe>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = true;
    static constexpr bool kMayContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = sizeof(Keyframe);

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    static void Transfer(Keyframe& data, TransferFunction& transfer)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        {
            transfer.Transfer(data.time, "time");
            transfer.Transfer(data.value, "value");
            transfer.Transfer(data.inSlope, "inSlope");
            transfer.Transfer(data.outSlope, "outSlope");
        }
        else if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        {
            transfer.TransferBasicData(data);
        }
    }
};

class AnimationCurve
{
public:
    enum WrapMode
    {
        kPingPong = 0,
        kRepeat = 1,
        kClamp = 2,
    };
    using Keyframes = dynamic_array<Keyframe>;

    // The segment of the curve last evaluated, as a cubic from `start`.
    struct SegmentCache
    {
        int segment = 0;
        float start = std::numeric_limits<float>::infinity();
        float end = 0.0f;
        float coefficients[4] = {};
        // No time can hit an invalid cache: start is +infinity.
        void Invalidate()
        {
            segment = 0;
            start = std::numeric_limits<float>::infinity();
        }
    };

    // No keys, both caches invalid, clamped at both ends.
    AnimationCurve() = default;

    static const char* GetTypeString() { return "AnimationCurve"; }

    void InvalidateCache()
    {
        m_Cache.Invalidate();
        m_ClampCache.Invalidate();
    }

    Keyframes& GetKeys() { return m_Curve; }
    const Keyframes& GetKeys() const { return m_Curve; }
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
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

    // Reference remapping visits nothing: a curve holds no references.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        {
            transfer.SetVersion(2);
            transfer.Transfer(m_Curve, "m_Curve", kInternalFieldFlag);
            transfer.TransferWithTypeString(m_PreInfinity, "m_PreInfinity", "int", kInternalFieldFlag);
            transfer.TransferWithTypeString(m_PostInfinity, "m_PostInfinity", "int", kInternalFieldFlag);
            // Readers trust the stored keys to be in time order.
            if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
                InvalidateCache();
        }
    }

private:
    SegmentCache m_Cache;
    SegmentCache m_ClampCache;
    Keyframes m_Curve;
    int m_PreInfinity = kClamp;
    int m_PostInfinity = kClamp;
};
