// The audio source's 3D update: each frame, or each fixed step under a
// Rigidbody, every channel gets the source's position, velocity and cone
// direction, and its pan level and spread from the curves at the distance to
// the listener. The distance gain is the rolloff the kit asks for through its
// rolloff callback.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
// One key: its value; more: the curve at the distance over the maximum
// distance, held inside the curve's time range.
float CurveAtDistance(AnimationCurve& curve, float distance, float maxDistance)
{
    // An empty curve gives 0, and a single key gives the same value at every distance, so neither
    // case needs a time.
    if (curve.GetKeyCount() <= 1)
        return curve.GetKeyCount() == 1 ? curve.GetKeys()[0].value : 0.0f;
    const auto [first, last] = curve.GetTimeRange();
    // With a maximum of 500, a distance of 50 looks up time 0.1. A maximum of zero or less uses
    // time 0 instead of dividing by it.
    const float time = maxDistance > 0.0f ? distance / maxDistance : 0.0f;
    return curve.Evaluate(std::clamp(time, first, last));
}
} // namespace

void AudioSource::Update()
{
    // Whichever of Update and FixedUpdate runs first looks up the mode and caches it. The two
    // compare it with different values, so a source is refreshed by one of them and not by both.
    if (m_VelocityUpdateMode == kVelocityUpdateUnknown)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == kVelocityUpdateDynamic)
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == kVelocityUpdateUnknown)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == kVelocityUpdateFixed)
        UpdateChannels();
}

void AudioSource::UpdateChannels()
{
    if (!GetEnabled() || !IsActive())
        return;
    // The iterator moves on only past a kept record, because erase already returns the next one. A
    // record stays while its channel reports that it is playing and UpdateChannel accepts the
    // handle.
    for (auto record = m_OneShots.begin(); record != m_OneShots.end();)
    {
        bool playing = false;
        if ((*record)->channel.isPlaying(&playing) == Mixer::kOK && playing && UpdateChannel((*record)->channel))
        {
            ++record;
            continue;
        }
        (*record)->channel.stop();
        // The list holds plain pointers, so the record is freed here. The channel is stopped first
        // because its user data holds the record's address, which GetSourceFromChannel would
        // follow.
        delete *record;
        record = m_OneShots.erase(record);
    }
    if (!m_Channel)
        return;
    bool paused = false;
    const Mixer::Result result = m_Channel.getPaused(&paused);
    // A handle the mixer no longer knows is replaced by an empty one, so later calls leave at the
    // null check above. A paused channel keeps its handle and is skipped.
    if (result == Mixer::kErrInvalidHandle)
        m_Channel = Mixer::Channel();
    else if (!paused)
        UpdateChannel(m_Channel);
}

bool AudioSource::UpdateChannel(Mixer::Channel channel)
{
    bool playing = false;
    // False means a null or invalid handle, which tells UpdateChannels to drop a one-shot. A valid
    // channel that is not playing is still updated.
    if (!channel || channel.isPlaying(&playing) == Mixer::kErrInvalidHandle)
        return false;
    GameObject& gameObject = GetGameObject();
    const Transform& transform = gameObject.GetComponent<Transform>();
    const Vector3f position = transform.GetPosition();
    const Rigidbody* body = gameObject.QueryComponentExact<Rigidbody>();
    const Vector3f velocity = body ? body->GetVelocity() : AudioVelocityOver(position, m_LastPosition);
    const Vector3f forward = NormalizeSafe(transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    const Mixer::Vector kitForward{forward.x, forward.y, forward.z};
    const Mixer::Vector kitPosition{position.x, position.y, position.z};
    const Mixer::Vector kitVelocity{velocity.x, velocity.y, velocity.z};
    channel.set3DConeOrientation(&kitForward);
    channel.set3DAttributes(&kitPosition, &kitVelocity);

    AudioManager* manager = GetAudioManagerPtr();
    // Without a manager or a listener there is no distance to measure, so the channel's pan level
    // and spread stay as they were last set.
    if (AudioListener* listener = manager ? manager->GetFirstListener() : nullptr)
    {
        const float distance = Magnitude(position - listener->GetPosition());
        const float panLevel = CurveAtDistance(m_PanLevelCustomCurve, distance, m_MaxDistance);
        // The finite test comes first because clamp lets NaN through.
        channel.set3DPanLevel(std::isfinite(panLevel) ? std::clamp(panLevel, 0.0f, 1.0f) : 1.0f);
        if (!m_AudioClip.IsNull())
        {
            // The curve holds the spread as a fraction of a full circle: 0.25 becomes 90 degrees.
            const float spread = CurveAtDistance(m_SpreadCustomCurve, distance, m_MaxDistance) * 360.0f;
            channel.set3DSpread(std::isfinite(spread) ? std::clamp(spread, 0.0f, 360.0f) : 0.0f);
        }
    }
    m_LastPosition = position;
    return true;
}

float AudioSource::EvaluateRolloff(AudioSource& source, float distance)
{
    const float minimum = source.m_MinDistance;
    const float maximum = source.m_MaxDistance;
    AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager ? manager->GetRolloffScale() : 1.0f;
    float gain = 1.0f;
    switch (source.m_RolloffMode)
    {
    case kRolloffLogarithmic:
        // The rolloff scale stretches only the part beyond the minimum distance. With minimum 1,
        // distance 11 and scale 2, the distance becomes 1 + 2 × 10 = 21 and the gain 1/21 instead
        // of 1/11.
        if (distance > minimum && scale != 1.0f)
            distance = minimum + scale * (distance - minimum);
        // The floor keeps a distance of 0 from dividing by zero. Inside the minimum distance the
        // quotient exceeds 1, and the final clamp brings it back to full gain.
        gain = minimum / std::max(distance, 0.000001f);
        break;
    case kRolloffLinear:
        // With minimum 1 and maximum 500, a distance of 250.5 gives 249.5 / 499 = 0.5. A maximum
        // not above the minimum gives full gain at every distance.
        gain = maximum - minimum <= 0.0f ? 1.0f : (maximum - distance) / (maximum - minimum);
        break;
    case kRolloffCustom:
        gain = maximum <= 0.0f ? 1.0f : source.m_RolloffCustomCurve.Evaluate(distance / maximum);
        break;
    default: break;
    }
    return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

AudioSource* AudioSource::GetSourceFromChannel(Mixer::Channel channel)
{
    void* userData = nullptr;
    if (!channel || channel.getUserData(&userData) != Mixer::kOK || !userData)
        return nullptr;
    const uintptr_t address = reinterpret_cast<uintptr_t>(userData);
    // Both kinds of object are aligned to more than one byte, so the lowest address bit is free to
    // mark a one-shot. It must be cleared before the pointer is followed: 0x1001 names the record
    // at 0x1000.
    if (address & 1u)
        return reinterpret_cast<OneShot*>(address & ~static_cast<uintptr_t>(1))->source;
    return static_cast<AudioSource*>(userData);
}
