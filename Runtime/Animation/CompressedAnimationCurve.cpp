/*
 * Packs a quaternion track into three bit vectors for times, values and slopes, and rebuilds it
 * from them. Compression turns key times into differences of whole hundredths and appends
 * out-slopes only if some key needs them. Decompression first runs CheckConsistency, because the
 * counts of the three vectors decide how far it reads, and then sums the differences back into
 * times. The round trip is lossy: times lose what is finer than a hundredth, and a shift of
 * negative times is not undone.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <algorithm>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"

namespace
{
constexpr int kSlopeBitSize = 6;
constexpr int kFloatsPerSlope = 4;
// Keys whose slopes, in and out, an int still counts.
constexpr uint64_t kMaxKeys = 0x7FFFFFFF / (2 * kFloatsPerSlope);

// Hundredths of a second from the base, toward zero; beyond what 32 bits
// hold it saturates.
UInt32 TimeInHundredths(float time, float base)
{
    const float hundredths = (time - base) * 100.0f;
    // Written as a negation so that NaN also ends up as 0.
    if (!(hundredths > 0.0f))
        return 0;
    // Converting a float beyond 32 bits to an integer is undefined, so it saturates first. The
    // comparison is in double because float cannot hold 4294967295 exactly.
    if (static_cast<double>(hundredths) >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<UInt32>(hundredths);
}

void AppendSlope(std::vector<float>& slopes, const Quaternionf& slope)
{
    slopes.insert(slopes.end(), {slope.x, slope.y, slope.z, slope.w});
}

Quaternionf SlopeAt(const std::vector<float>& slopes, size_t key)
{
    const float* s = slopes.data() + key * kFloatsPerSlope;
    return Quaternionf(s[0], s[1], s[2], s[3]);
}
} // namespace

// Fills the whole record even when it returns false. Keys at -0.25 and 0.5 become 0 and 75
// hundredths, stored as differences 0 and 75.
bool CompressedAnimationCurve::CompressQuaternionCurve(const QuaternionCurve& track)
{
    const AnimationCurveQuat::Keyframes& keys = track.curve.GetKeys();
    const size_t count = keys.size();

    // Starts at 0, so a track whose first key lies after 0 keeps its offset.
    float base = 0.0f;
    for (const auto& key : keys)
        base = std::min(base, key.time);
    std::vector<UInt32> differences(count);
    UInt32 previous = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const UInt32 hundredths = TimeInHundredths(keys[i].time, base);
        // Unsigned arithmetic: keys out of order wrap here and wrap back when summed.
        differences[i] = hundredths - previous;
        // For hundredths 50 then 20 the difference wraps to 4294967266, and adding it to 50 gives
        // 20 again.
        previous = hundredths;
    }
    m_Times.Pack(differences.data(), count);

    std::vector<Quaternionf> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = keys[i].value;
    m_Values.Pack(values.data(), count);

    // One key with differing slopes makes all keys store both: 3 keys take 24 floats instead of
    // 12.
    const bool brokenTangents = std::any_of(keys.begin(), keys.end(),
                                            [](const auto& key) { return key.inSlope != key.outSlope; });
    std::vector<float> slopes;
    slopes.reserve(count * kFloatsPerSlope * (brokenTangents ? 2 : 1));
    for (const auto& key : keys)
        AppendSlope(slopes, key.inSlope);
    if (brokenTangents)
    {
        for (const auto& key : keys)
            AppendSlope(slopes, key.outSlope);
    }
    const bool finite = m_Slopes.Pack(slopes.data(), 1, sizeof(float), static_cast<int>(slopes.size()),
                                      kSlopeBitSize, false);

    m_PreInfinity = track.curve.GetPreInfinity();
    m_PostInfinity = track.curve.GetPostInfinity();
    m_Path = track.path;
    return finite;
}

const char* CompressedAnimationCurve::CheckConsistency() const
{
    if (const char* problem = m_Times.CheckConsistency())
        return problem;
    if (const char* problem = m_Values.CheckConsistency())
        return problem;
    if (const char* problem = m_Slopes.CheckConsistency())
        return problem;
    const uint64_t keys = m_Times.m_NumItems;
    const uint64_t slopes = m_Slopes.m_NumItems;
    // This limit keeps the slope count within an int, as the cast in DecompressQuaternionCurve
    // requires.
    if (keys > kMaxKeys)
        return "it counts more keys than a track can hold";
    // Two keys need 8 slopes, or 16 with separate out-slopes. An empty track passes with 0 of
    // each.
    if (m_Values.m_NumItems != keys || (slopes != keys * kFloatsPerSlope && slopes != keys * kFloatsPerSlope * 2))
        return "its times, values and slopes disagree in key count";
    return nullptr;
}

// On an early return the keys are not filled, and the track's path and wrap modes keep their
// former values.
void CompressedAnimationCurve::DecompressQuaternionCurve(QuaternionCurve& track) const
{
    AnimationCurveQuat::Keyframes& keys = track.curve.GetKeys();
    keys.clear();
    track.curve.InvalidateCache();
    // Consistent vectors hold every item they count, so nothing below reads
    // past them; a record that is not is left empty.
    if (CheckConsistency())
        return;
    const size_t count = m_Times.m_NumItems;
    keys.resize_initialized(count);
    // Checks that the resize delivered the full count before the loops index that far.
    if (keys.size() != count)
        return;

    std::vector<UInt32> differences(count);
    m_Times.Unpack(differences.data());
    UInt32 sum = 0;
    for (size_t i = 0; i < count; ++i)
    {
        sum += differences[i];
        // A key at 0.337 was stored as 33 and comes back as 0.33.
        keys[i].time = static_cast<float>(static_cast<double>(sum) * 0.01);
    }

    std::vector<Quaternionf> values(count);
    m_Values.Unpack(values.data());
    for (size_t i = 0; i < count; ++i)
        keys[i].value = values[i];

    std::vector<float> slopes(m_Slopes.m_NumItems);
    m_Slopes.Unpack(slopes.data(), 1, sizeof(float), 0, static_cast<int>(slopes.size()));
    // The slope count alone tells the two layouts apart; no flag is stored. Out-slopes begin after
    // the in-slopes of all keys, at index count.
    const bool separateOutSlopes = slopes.size() == count * kFloatsPerSlope * 2;
    for (size_t i = 0; i < count; ++i)
    {
        keys[i].inSlope = SlopeAt(slopes, i);
        keys[i].outSlope = separateOutSlopes ? SlopeAt(slopes, count + i) : keys[i].inSlope;
    }

    track.curve.SetPreInfinity(m_PreInfinity);
    track.curve.SetPostInfinity(m_PostInfinity);
    track.path = m_Path;
}
