/*
 * Turns a direction or a pan position into one gain per output channel. The speaker mode picks a
 * row of speaker angles, and the length of that row picks the panning law: full gain for mono, a
 * sine law for two channels, and a pair of neighbours on the ring for more. A wide sound is
 * sampled as several such points whose powers are averaged. No state is kept between calls, and
 * the caller's gains array must have room for the mode's channels.
 */
#include "Runtime/Audio/Mixer/MixerSpeakers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Runtime/Audio/Mixer/MixerTypes.h"
#include "Runtime/Audio/Mixer/MixerVoice.h"

namespace Mixer
{
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;
// Far outside the angles in the table, which stay within pi either way, so an exact compare tells
// it apart.
constexpr float kNoSpeaker = 1000.0f;

struct Layout
{
    int channels;
    // Per output channel; kNoSpeaker for the low-frequency channel.
    float azimuths[kMaxOutputChannels];
};

// Indexed by speaker mode. Raw and the stereo matrix play on two channels.
const Layout kLayouts[kSpeakerModeCount] = {
    {2, {-30 * kDegrees, 30 * kDegrees}},
    {1, {0}},
    {2, {-30 * kDegrees, 30 * kDegrees}},
    {4, {-45 * kDegrees, 45 * kDegrees, -135 * kDegrees, 135 * kDegrees}},
    {6, {-30 * kDegrees, 30 * kDegrees, 0, kNoSpeaker, -110 * kDegrees, 110 * kDegrees}},
    {6, {-30 * kDegrees, 30 * kDegrees, 0, kNoSpeaker, -110 * kDegrees, 110 * kDegrees}},
    {8, {-30 * kDegrees, 30 * kDegrees, 0, kNoSpeaker, -150 * kDegrees, 150 * kDegrees, -90 * kDegrees, 90 * kDegrees}},
    {2, {-30 * kDegrees, 30 * kDegrees}},
};

const Layout& LayoutOf(int speakerMode)
{
    // A mode outside the table plays as stereo instead of reading past its end.
    return kLayouts[speakerMode >= 0 && speakerMode < kSpeakerModeCount ? speakerMode : kSpeakerModeStereo];
}

// The angle in [0, 2 pi).
float PositiveAngle(float angle)
{
    // For -90 degrees the floor is -1, so a full turn is added and the result is 270 degrees.
    return angle - 2.0f * kPi * std::floor(angle / (2.0f * kPi));
}

void StereoGains(float azimuth, float* gains)
{
    const float pan = std::sin(azimuth);
    // Maps the sine from [-1, 1] to a quarter circle. At 30 degrees right the pan is 0.5 and the
    // angle 67.5 degrees, giving gains of about 0.38 and 0.92, whose squares add up to 1.
    const float angle = (pan + 1.0f) * kPi * 0.25f;
    gains[0] = std::cos(angle);
    gains[1] = std::sin(angle);
}

// Pairwise panning between the nearest speakers on either side of the azimuth.
void RingGains(const Layout& layout, float azimuth, float* gains)
{
    std::fill(gains, gains + layout.channels, 0.0f);
    int left = -1;
    int right = -1;
    float leftGap = 2.0f * kPi;
    float rightGap = 2.0f * kPi;
    for (int i = 0; i < layout.channels; ++i)
    {
        if (layout.azimuths[i] == kNoSpeaker)
            continue;
        const float toLeft = PositiveAngle(azimuth - layout.azimuths[i]);
        const float toRight = PositiveAngle(layout.azimuths[i] - azimuth);
        if (toLeft < leftGap)
        {
            leftGap = toLeft;
            left = i;
        }
        if (toRight < rightGap)
        {
            rightGap = toRight;
            right = i;
        }
    }
    if (left < 0)
        return;
    // A speaker exactly at the azimuth has both gaps at 0 and wins both sides; the division below
    // would then be 0 by 0.
    if (left == right || leftGap + rightGap <= 0.0f)
    {
        gains[left] = 1.0f;
        return;
    }
    // In quad, straight ahead is 45 degrees from both front speakers, so t is 45 degrees and each
    // gets about 0.71.
    const float t = leftGap / (leftGap + rightGap) * kPi * 0.5f;
    gains[left] = std::cos(t);
    gains[right] = std::sin(t);
}

void PointGains(const Layout& layout, float azimuth, float* gains)
{
    if (layout.channels == 1)
        gains[0] = 1.0f;
    else if (layout.channels == 2)
        StereoGains(azimuth, gains);
    else
        RingGains(layout, azimuth, gains);
}
} // namespace

int OutputChannelCount(int speakerMode)
{
    return LayoutOf(speakerMode).channels;
}

void SpeakerGains(int speakerMode, float azimuth, float width, float* gains)
{
    const Layout& layout = LayoutOf(speakerMode);
    // Written as a negated test so that a NaN width also takes the point path.
    if (!(width > 1e-4f))
    {
        PointGains(layout, azimuth, gains);
        return;
    }
    // A spread sound is the power average of points across its width.
    constexpr int kPoints = 8;
    width = std::min(width, 2.0f * kPi);
    float power[kMaxOutputChannels] = {};
    for (int p = 0; p < kPoints; ++p)
    {
        float point[kMaxOutputChannels] = {};
        // The points sit in the middle of equal slices: a width of 80 degrees puts them at -35,
        // -25 and so on up to 35 degrees from the azimuth.
        const float at = azimuth - width * 0.5f + width * (p + 0.5f) / kPoints;
        PointGains(layout, at, point);
        for (int k = 0; k < layout.channels; ++k)
            power[k] += point[k] * point[k];
    }
    for (int k = 0; k < layout.channels; ++k)
        gains[k] = std::sqrt(power[k] / kPoints);
}

void PanGains(int speakerMode, float pan, float* gains)
{
    const Layout& layout = LayoutOf(speakerMode);
    std::fill(gains, gains + layout.channels, 0.0f);
    if (layout.channels == 1)
    {
        gains[0] = 1.0f;
        return;
    }
    // Without the clamp a pan beyond either end would turn one gain negative.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
    gains[0] = std::cos(angle);
    gains[1] = std::sin(angle);
}
} // namespace Mixer
