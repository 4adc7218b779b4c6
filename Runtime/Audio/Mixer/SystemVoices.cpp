// Voices: handing them out (taking over the least important one when all are
// busy), their settings through Channel handles, their place in the group
// tree, and the 3D pass that turns positions into gains.

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/Mixer/System.h"

namespace Mixer
{
namespace
{
// One NaN or infinite component is enough to refuse the vector, so it can't spread through the
// distance and angle arithmetic in Place3D.
bool IsFinite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector Subtract(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Operand order sets the sign: up (0, 1, 0) crossed with forward (0, 0, 1) gives (1, 0, 0), which
// Place3D takes as the listener's right.
Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector Normalized(const Vector& v)
{
    const float length = std::sqrt(Dot(v, v));
    // The negated test also catches a NaN length. A vector too short to have a direction becomes
    // zero, so later dot products with it come out as 0.
    if (!(length > 1e-6f))
        return {0.0f, 0.0f, 0.0f};
    return {v.x / length, v.y / length, v.z / length};
}

// In metres per second; Place3D multiplies it by m_DistanceFactor to bring it to world units.
constexpr float kSpeedOfSound = 340.0f;
constexpr float kRadiansToDegrees = 57.2957795f;
} // namespace

// Resolves a handle to its voice, or to null once the handle is stale. StopVoice raises the slot's
// generation, so a handle taken at generation 4 no longer matches when the slot is at 5, even if
// another sound is playing there by then.
Voice* System::FindVoice(const Channel& channel)
{
    if (channel.m_Index >= m_Voices.size())
        return nullptr;
    Voice& voice = m_Voices[channel.m_Index];
    return voice.inUse && voice.generation == channel.m_Generation ? &voice : nullptr;
}

// The index must be in range, as it is not checked here. The handle carries the slot's present
// generation and so lasts until the voice is next stopped.
Channel System::HandleOf(uint32_t index)
{
    return Channel(this, index, m_Voices[index].generation);
}

// Finds a slot, empties it and puts it in the master group; the caller fills in what is played. A
// channelID of zero or more names the slot and ends whatever plays there, whatever its priority. A
// negative one means any slot. index is written only when the result is kOK.
Result System::AllocateVoice(int channelID, int priority, uint32_t& index)
{
    if (channelID >= 0)
    {
        if (static_cast<size_t>(channelID) >= m_Voices.size())
            return kErrInvalidParam;
        index = static_cast<uint32_t>(channelID);
        StopVoice(index);
    }
    else
    {
        // -1 means nothing chosen yet, and the scan ends at the first free slot.
        int chosen = -1;
        for (uint32_t i = 0; i < m_Voices.size() && chosen < 0; ++i)
        {
            if (!m_Voices[i].inUse)
                chosen = static_cast<int>(i);
        }
        if (chosen < 0)
        {
            // The least important voice: highest priority number, then the
            // quietest, then the oldest; never one more important than the new.
            auto audibility = [](const Voice& v) { return v.mute ? 0.0f : v.volume * v.distanceGain; };
            // The first voice only seeds the comparison. With priorities 128, 200 and 200 the
            // choice falls between the last two: the quieter one goes, and if they are equally
            // loud, the one with the lower order. A muted voice counts as silent.
            for (uint32_t i = 0; i < m_Voices.size(); ++i)
            {
                const Voice& v = m_Voices[i];
                if (chosen < 0)
                {
                    chosen = static_cast<int>(i);
                    continue;
                }
                const Voice& best = m_Voices[static_cast<size_t>(chosen)];
                if (v.priority != best.priority ? v.priority > best.priority
                    : audibility(v) != audibility(best) ? audibility(v) < audibility(best)
                                                        : v.order < best.order)
                    chosen = static_cast<int>(i);
            }
            // Lower numbers matter more. If the best candidate has priority 100 and the new sound
            // 128, every voice outranks the newcomer and the call fails; at equal priority the old
            // voice gives way. chosen is still -1 only when there are no voices at all.
            if (chosen < 0 || m_Voices[static_cast<size_t>(chosen)].priority < priority)
                return kErrChannelAlloc;
            StopVoice(static_cast<uint32_t>(chosen));
        }
        index = static_cast<uint32_t>(chosen);
    }
    Voice& voice = m_Voices[index];
    voice.inUse = true;
    ++m_VoicesInUse;
    // The counter only goes up, so a smaller order means an earlier start; the choice of a voice
    // to take over relies on this.
    voice.order = ++m_VoiceOrder;
    MoveVoice(index, m_Master);
    return kOK;
}

// Ends a voice and returns its slot to the free ones. Stopping a free slot does nothing, so the
// generation and the counters change once per playback.
void System::StopVoice(uint32_t index)
{
    Voice& voice = m_Voices[index];
    if (!voice.inUse)
        return;
    // This has to come before the reset below, while voice.group still tells which list holds the
    // index.
    MoveVoice(index, nullptr);
    if (Sound* sound = voice.sound)
    {
        --sound->m_VoiceCount;
        // Compared before the generation changes, because HandleOf must still produce the handle
        // that playSound stored. If the sound already points to another playback, that handle is
        // kept.
        if (sound->m_StreamChannel == HandleOf(index))
            sound->m_StreamChannel = Channel();
    }
    // Carried over the reset by hand; with the default generation back in place, old handles could
    // match again.
    const uint32_t generation = voice.generation + 1;
    // Resets every setting for the next user of the slot and frees the decoder that ownedStream
    // holds.
    voice = Voice();
    --m_VoicesInUse;
    voice.generation = generation;
}

// Changes voice.group and the group's index list together, so the two agree. A null group takes
// the voice out of the tree, and moving to the present group returns early, which keeps the index
// from being listed twice.
void System::MoveVoice(uint32_t index, ChannelGroup* group)
{
    Voice& voice = m_Voices[index];
    if (voice.group == group)
        return;
    if (voice.group)
    {
        auto& voices = voice.group->m_Voices;
        voices.erase(std::remove(voices.begin(), voices.end(), index), voices.end());
    }
    voice.group = group;
    if (group)
        group->m_Voices.push_back(index);
}

// The listener-relative placing of a 3D voice: distance gain (the rolloff
// callback for custom rolloff), direction, cone and Doppler.
void System::Place3D(uint32_t index)
{
    Voice& voice = m_Voices[index];
    // Set on the 2D path as well, since setMode may just have switched the voice away from 3D.
    voice.gainsDirty = true;
    if (!voice.Is3D())
    {
        voice.distanceGain = 1.0f;
        voice.coneGain = 1.0f;
        voice.dopplerFactor = 1.0f;
        return;
    }
    // Points from the listener to the voice; the signs in the azimuth, cone and Doppler steps
    // below all depend on this direction.
    const Vector relative = Subtract(voice.worldPosition, m_ListenerPosition);
    const float distance = std::sqrt(Dot(relative, relative));

    // Full gain up to minDistance, then inverse rolloff: with minDistance 1, m_RolloffScale 1 and
    // distance 4 the gain is 1 / (1 + 3) = 0.25.
    float gain = 1.0f;
    if ((voice.mode & kMode3DCustomRolloff) && m_RolloffCallback)
        gain = m_RolloffCallback(HandleOf(index), distance);
    else if (distance > voice.minDistance)
        gain = voice.minDistance / (voice.minDistance + m_RolloffScale * (distance - voice.minDistance));
    // The callback may have ended or replaced the voice.
    Voice& placed = m_Voices[index];
    // A callback can return any number, and the formula gives 0 / 0 when minDistance and the
    // rolloff scale are both 0. Whatever is not finite becomes silence.
    placed.distanceGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;

    const Vector forward = Normalized(m_ListenerForward);
    // Normalized once more because up need not be at a right angle to forward, and a tilted pair
    // gives a shorter cross product.
    const Vector right = Normalized(Cross(Normalized(m_ListenerUp), forward));
    const float x = Dot(relative, right);
    const float z = Dot(relative, forward);
    // In radians, 0 straight ahead and positive to the right: x = 1, z = 1 gives about 0.785, or
    // 45 degrees. Directly above or below the listener there is no horizontal direction, so the
    // voice counts as ahead.
    placed.azimuth = x * x + z * z > 1e-12f ? std::atan2(x, z) : 0.0f;

    placed.coneGain = 1.0f;
    // Two angles of 360 degrees mean there is no cone. At almost no distance the direction to the
    // listener is undefined, and the division below would blow up.
    if ((placed.coneInside < 360.0f || placed.coneOutside < 360.0f) && distance > 1e-6f)
    {
        const Vector toListener = {-relative.x / distance, -relative.y / distance, -relative.z / distance};
        // Rounding can push the dot product slightly past 1, where acos returns NaN; hence the
        // clamp.
        const float cosine = std::clamp(Dot(Normalized(placed.coneOrientation), toListener), -1.0f, 1.0f);
        // Cone angles are full widths, so the angle off the axis is doubled: a listener 45 degrees
        // off the axis is compared as 90. A zero orientation gives cosine 0 and therefore 180.
        const float angle = 2.0f * std::acos(cosine) * kRadiansToDegrees;
        const float inside = std::min(placed.coneInside, placed.coneOutside);
        const float outside = placed.coneOutside;
        if (angle > inside)
        {
            // Blends linearly between the two edges. With inside 90, outside 180 and outside
            // volume 0.2, an angle of 135 gives t = 0.5 and a gain of 1 - 0.8 * 0.5 = 0.6. Equal
            // edges leave no room to blend, so t jumps to 1 instead of dividing by zero.
            const float t = angle >= outside || outside <= inside ? 1.0f : (angle - inside) / (outside - inside);
            placed.coneGain = 1.0f + (placed.coneOutsideVolume - 1.0f) * t;
        }
    }

    placed.dopplerFactor = 1.0f;
    const float scale = m_DopplerScale * placed.dopplerLevel;
    if (scale > 0.0f && distance > 1e-6f && IsFinite(placed.worldVelocity))
    {
        const float speed = kSpeedOfSound * m_DistanceFactor;
        const Vector direction = {relative.x / distance, relative.y / distance, relative.z / distance};
        // Both speeds are taken along the line from listener to voice. A listener closing in is
        // positive and raises the pitch; a voice coming closer is negative and shrinks the
        // divisor. At speed 340 and scale 1, a voice approaching at 34 gives 340 / 306, about
        // 1.11. Clamping to 0.9 of the speed of sound keeps the divisor above zero for faster
        // objects.
        const float listenerSpeed = std::clamp(scale * Dot(m_ListenerVelocity, direction), -0.9f * speed, 0.9f * speed);
        const float sourceSpeed = std::clamp(scale * Dot(placed.worldVelocity, direction), -0.9f * speed, 0.9f * speed);
        const float factor = (speed + listenerSpeed) / (speed + sourceSpeed);
        placed.dopplerFactor = std::isfinite(factor) ? factor : 1.0f;
    }
}

// Starts a sound on a new or a named voice. The sound is checked and its decoder made ready first,
// then a voice is allocated, filled from the sound's settings and placed.
Result System::playSound(int channelID, Sound* sound, bool paused, Channel* channel)
{
    if (!sound || !channel)
        return kErrInvalidParam;
    // The caller's handle is cleared right after locking, so the failures below leave it empty
    // instead of pointing to an earlier playback.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    *channel = Channel();
    if (!IsInitialized())
        return kErrUninitialized;
    // Looked up by address before any field is read, so a pointer the system doesn't know is
    // refused without being followed.
    if (!m_Sounds.count(sound))
        return kErrInvalidHandle;
    // A stream has one decoding state: a new playback takes it over.
    if (sound->m_Kind == Sound::kStream)
    {
        // StopVoice takes a bare index, so the stored handle is checked first; a stale one could
        // end a different sound that now has the slot.
        if (FindVoice(sound->m_StreamChannel))
            StopVoice(sound->m_StreamChannel.m_Index);
        if (!sound->m_Stream->Rewind())
            return kErrFileBad;
    }
    // Each voice of a compressed sample gets its own decoder, so several can play at different
    // positions. It is opened before AllocateVoice so that a sound that fails to open doesn't cost
    // another voice its slot.
    std::unique_ptr<VoiceStream> ownStream;
    if (sound->m_Kind == Sound::kCompressedSample)
    {
        Result opened = kOK;
        std::string error;
        ownStream = std::make_unique<VoiceStream>();
        ownStream->decoder = sound->OpenDecoder(opened, error);
        if (!ownStream->decoder)
            return opened;
        ownStream->channels = sound->m_Channels;
    }
    uint32_t index = 0;
    const Result allocated = AllocateVoice(channelID, sound->m_Priority, index);
    if (allocated != kOK)
        return allocated;
    Voice& voice = m_Voices[index];
    voice.sound = sound;
    voice.channels = sound->m_Channels;
    voice.frequency = sound->m_Frequency;
    voice.priority = sound->m_Priority;
    // Only the loop, 2D/3D and custom rolloff bits carry over to the voice; setMode can change the
    // first two pairs later without touching the sound.
    voice.mode = sound->m_Mode & (kModeLoopNormal | kModeLoopOff | kMode2D | kMode3D | kMode3DCustomRolloff);
    voice.paused = paused;
    voice.ownedStream = std::move(ownStream);
    // Read back from the voice because ownStream is empty after the move. Without a stream of its
    // own, the voice borrows the sound's.
    voice.stream = voice.ownedStream ? voice.ownedStream.get() : sound->m_Stream.get();
    // Paired with the decrement in StopVoice.
    ++sound->m_VoiceCount;
    if (sound->m_Kind == Sound::kStream)
        sound->m_StreamChannel = HandleOf(index);
    // Needs the mode copied above, and may call the rolloff callback with this voice's handle.
    Place3D(index);
    *channel = HandleOf(index);
    return kOK;
}

// Plays a DSP as a source. No sound is attached, so getCurrentSound gives null on such a voice and
// setPosition refuses it.
Result System::playDSP(int channelID, DSP* dsp, bool paused, Channel* channel)
{
    if (!dsp || !channel)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    *channel = Channel();
    if (!IsInitialized())
        return kErrUninitialized;
    if (!m_DSPs.count(dsp))
        return kErrInvalidHandle;
    uint32_t index = 0;
    // A DSP voice competes at 128, the middle of the 0 to 256 range that setPriority allows.
    const Result allocated = AllocateVoice(channelID, 128, index);
    if (allocated != kOK)
        return allocated;
    Voice& voice = m_Voices[index];
    voice.dsp = dsp;
    // A description with no channel count follows the output's; a larger one is capped at
    // kMaxSoundChannels.
    voice.channels = dsp->m_Description.channels > 0 ? std::min(dsp->m_Description.channels, kMaxSoundChannels)
                                                     : m_OutputChannels;
    voice.frequency = static_cast<float>(m_Rate);
    voice.mode = kMode2D | kModeLoopNormal;
    voice.paused = paused;
    *channel = HandleOf(index);
    return kOK;
}

// Paused voices are counted too, because they keep their slots.
Result System::getChannelsPlaying(int* count)
{
    if (!count)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    *count = static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return v.inUse; }));
    return kOK;
}

// Channel ----------------------------------------------------------------------------------

Result Channel::stop()
{
    return System::WithVoice(*this, [&](System& system, Voice&) {
        // Raises the generation, so this handle and every copy of it are stale from here on.
        system.StopVoice(m_Index);
        return kOK;
    });
}

Result Channel::setPaused(bool paused)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.paused = paused;
        return kOK;
    });
}

Result Channel::getPaused(bool* paused)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        if (paused)
            *paused = voice.paused;
        return kOK;
    });
}

Result Channel::isPlaying(bool* playing)
{
    // Cleared up front, so a handle whose voice is gone reads as not playing. A paused voice still
    // counts as playing.
    if (playing)
        *playing = false;
    return System::WithVoice(*this, [&](System&, Voice&) {
        if (playing)
            *playing = true;
        return kOK;
    });
}

Result Channel::setVolume(float volume)
{
    // Written as a negated comparison so that NaN fails as well. There is no upper limit, so
    // values above 1 amplify.
    if (!(volume >= 0.0f) || !std::isfinite(volume))
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.volume = volume;
        // Volume feeds the voice's gains, as do mute, pan, pan level and spread; each of their
        // setters raises this flag.
        voice.gainsDirty = true;
        return kOK;
    });
}

Result Channel::getVolume(float* volume)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        if (volume)
            *volume = voice.volume;
        return kOK;
    });
}

Result Channel::setFrequency(float frequency)
{
    // Only NaN and infinity are refused; the value applies to this voice and leaves the sound's
    // own frequency alone.
    if (!std::isfinite(frequency))
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.frequency = frequency;
        return kOK;
    });
}

Result Channel::getFrequency(float* frequency)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        if (frequency)
            *frequency = voice.frequency;
        return kOK;
    });
}

Result Channel::setPriority(int priority)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        // Out of range values are pulled in, not refused: 300 becomes 256, the first to be taken
        // over.
        voice.priority = std::clamp(priority, 0, 256);
        return kOK;
    });
}

Result Channel::setMute(bool mute)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.mute = mute;
        voice.gainsDirty = true;
        return kOK;
    });
}

// Changes only the pairs that are mentioned: passing kModeLoopOff leaves 2D or 3D as it was. The
// two bits of a pair exclude each other, so setting one clears the other. If both are passed,
// kModeLoopNormal and kMode2D win, being handled last.
Result Channel::setMode(uint32_t mode)
{
    return System::WithVoice(*this, [&](System& system, Voice& voice) {
        if (mode & kModeLoopOff)
            voice.mode = (voice.mode & ~kModeLoopNormal) | kModeLoopOff;
        if (mode & kModeLoopNormal)
            voice.mode = (voice.mode & ~kModeLoopOff) | kModeLoopNormal;
        if (mode & kMode3D)
            voice.mode = (voice.mode & ~kMode2D) | kMode3D;
        if (mode & kMode2D)
            voice.mode = (voice.mode & ~kMode3D) | kMode2D;
        // Distance, cone and Doppler factors depend on the 2D or 3D bit, so they are worked out
        // again at once.
        system.Place3D(m_Index);
        return kOK;
    });
}

Result Channel::getMode(uint32_t* mode)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        if (mode)
            *mode = voice.mode;
        return kOK;
    });
}

Result Channel::setPan(float pan)
{
    if (!std::isfinite(pan))
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        // Clamped after the finite check, so 1.5 becomes 1 while NaN is an error.
        voice.pan = std::clamp(pan, -1.0f, 1.0f);
        voice.gainsDirty = true;
        return kOK;
    });
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    // Either pointer may be null, which leaves that attribute unchanged. Both are checked before
    // anything is written, so a bad velocity doesn't let a new position through.
    if ((position && !IsFinite(*position)) || (velocity && !IsFinite(*velocity)))
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        if (position)
            voice.worldPosition = *position;
        if (velocity)
            voice.worldVelocity = *velocity;
        return kOK;
    });
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    // Checking that maxDistance is finite covers minDistance too, which can't be larger. Equal
    // distances are accepted.
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance) || !std::isfinite(maxDistance))
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System& system, Voice& voice) {
        voice.minDistance = minDistance;
        voice.maxDistance = maxDistance;
        system.Place3D(m_Index);
        return kOK;
    });
}

Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    // The angles are full cone widths in degrees. They may come in either order, since Place3D
    // limits the inside angle to the outside one.
    if (!(insideAngle >= 0.0f && insideAngle <= 360.0f) || !(outsideAngle >= 0.0f && outsideAngle <= 360.0f) ||
        !(outsideVolume >= 0.0f && outsideVolume <= 1.0f))
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.coneInside = insideAngle;
        voice.coneOutside = outsideAngle;
        voice.coneOutsideVolume = outsideVolume;
        return kOK;
    });
}

Result Channel::set3DConeOrientation(const Vector* orientation)
{
    // Any length will do, because Place3D normalizes the orientation before using it.
    if (!orientation || !IsFinite(*orientation))
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.coneOrientation = *orientation;
        return kOK;
    });
}

Result Channel::set3DDopplerLevel(float level)
{
    // Multiplied with the system's Doppler scale in Place3D; 0 switches the effect off for this
    // voice.
    if (!(level >= 0.0f && level <= 5.0f))
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.dopplerLevel = level;
        return kOK;
    });
}

Result Channel::set3DPanLevel(float level)
{
    if (!(level >= 0.0f && level <= 1.0f))
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.panLevel = level;
        voice.gainsDirty = true;
        return kOK;
    });
}

Result Channel::set3DSpread(float angle)
{
    if (!(angle >= 0.0f && angle <= 360.0f))
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.spread = angle;
        voice.gainsDirty = true;
        return kOK;
    });
}

Result Channel::setChannelGroup(ChannelGroup* group)
{
    return System::WithVoice(*this, [&](System& system, Voice&) {
        // A null group means the master group, so a playing voice is not left outside the tree.
        system.MoveVoice(m_Index, group ? group : system.m_Master);
        return kOK;
    });
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        if (group)
            *group = voice.group;
        return kOK;
    });
}

Result Channel::setUserData(void* userData)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.userData = userData;
        return kOK;
    });
}

Result Channel::getUserData(void** userData)
{
    if (userData)
        *userData = nullptr;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        if (userData)
            *userData = voice.userData;
        return kOK;
    });
}

Result Channel::getCurrentSound(Sound** sound)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        if (sound)
            *sound = voice.sound;
        return kOK;
    });
}

// Moves the playing position, given in milliseconds or sample frames. Voices without a sound are
// refused, as they have no timeline.
Result Channel::setPosition(unsigned position, TimeUnit unit)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        if (!voice.sound)
            return kErrBadCommand;
        int64_t frame = position;
        // Uses the sound's own rate, not the voice's, so a changed pitch doesn't shift the target:
        // 500 ms at 44100 Hz is frame 22050.
        if (unit == kTimeUnitMS)
            frame = static_cast<int64_t>(static_cast<double>(position) * voice.sound->m_Frequency / 1000.0);
        else if (unit != kTimeUnitPCM)
            return kErrInvalidParam;
        // A negative length switches this check off. The end itself is allowed, so a sound of 1000
        // frames accepts 1000 but not 1001.
        if (voice.sound->m_Length >= 0 && frame > voice.sound->m_Length)
            return kErrInvalidParam;
        if (voice.stream)
        {
            // Frames decoded before the jump belong to the old place, and an end found there no
            // longer holds, so both are dropped before the seek.
            voice.stream->buffered = 0;
            voice.stream->endFrame = -1;
            if (!voice.stream->decoder->Seek(frame))
                return kErrFileBad;
            voice.position = 0;
            return kOK;
        }
        // The position is fixed point with 32 fraction bits, so whole frames sit in the upper
        // half; getPosition shifts them back down.
        voice.position = frame << 32;
        return kOK;
    });
}

Result Channel::getPosition(unsigned* position, TimeUnit unit)
{
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        if (unit != kTimeUnitPCM)
            return kErrInvalidParam;
        if (position)
            *position = voice.stream ? 0u : static_cast<unsigned>(voice.position >> 32);
        return kOK;
    });
}

Result Channel::setDelay(DelayType type, unsigned clockHigh, unsigned clockLow)
{
    if (type != kDelayDSPClockStart)
        return kErrInvalidParam;
    return System::WithVoice(*this, [&](System&, Voice& voice) {
        voice.hasDelay = true;
        // Joins two 32-bit halves into one clock value: high 1 and low 2 give 4294967298. The cast
        // must come before the shift, which would otherwise exceed the width of unsigned.
        voice.delayStart = (static_cast<uint64_t>(clockHigh) << 32) | clockLow;
        return kOK;
    });
}

// ChannelGroup -----------------------------------------------------------------------------

Result ChannelGroup::setVolume(float volume)
{
    if (!(volume >= 0.0f) || !std::isfinite(volume))
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    m_Volume = volume;
    return kOK;
}

Result ChannelGroup::getVolume(float* volume)
{
    if (volume)
        *volume = m_Volume;
    return kOK;
}

Result ChannelGroup::addGroup(ChannelGroup* group)
{
    if (!group || group == this)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    // Walks up from this group to the root. If the new child is found on the way, adding it would
    // close a loop: with A above B, B can't take A as its child.
    for (ChannelGroup* above = this; above; above = above->m_Parent)
    {
        if (above == group)
            return kErrInvalidParam;
    }
    // A group has one parent at a time, so it leaves the old one before joining this one.
    m_System->DetachGroup(group);
    group->m_Parent = this;
    m_Children.push_back(group);
    return kOK;
}

Result ChannelGroup::getParentGroup(ChannelGroup** group)
{
    if (!group)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    *group = m_Parent;
    return kOK;
}

Result ChannelGroup::addDSP(DSP* dsp)
{
    if (!dsp)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    // Takes the unit out of the group it is in, so it is listed once; adding it again to the same
    // group moves it to the end.
    dsp->remove();
    m_DSPs.push_back(dsp);
    dsp->m_Group = this;
    return kOK;
}

// Deletes the group but keeps what was in it: voices and child groups move up to the parent, or to
// the master if there is none. DSPs are detached, not deleted. The master itself stays, and the
// call still reports success.
Result ChannelGroup::release()
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    System& system = *m_System;
    if (this == system.m_Master)
        return kOK;
    ChannelGroup* parent = m_Parent ? m_Parent : system.m_Master;
    // Loops over a copy because MoveVoice erases from m_Voices as it goes. The child list below is
    // copied for the same reason.
    for (uint32_t index : std::vector<uint32_t>(m_Voices))
        system.MoveVoice(index, parent);
    for (ChannelGroup* child : std::vector<ChannelGroup*>(m_Children))
        parent->addGroup(child);
    for (DSP* dsp : m_DSPs)
        dsp->m_Group = nullptr;
    system.DetachGroup(this);
    system.m_Groups.erase(std::remove(system.m_Groups.begin(), system.m_Groups.end(), this), system.m_Groups.end());
    delete this;
    return kOK;
}

Result ChannelGroup::getName(char* name, int length)
{
    if (!name || length <= 0)
        return kErrInvalidParam;
    // One place is kept for the terminator, so long names are cut: a length of 4 turns "Music"
    // into "Mus", and a length of 1 gives an empty string.
    const size_t count = std::min(m_Name.size(), static_cast<size_t>(length - 1));
    std::copy(m_Name.begin(), m_Name.begin() + static_cast<std::ptrdiff_t>(count), name);
    name[count] = '\0';
    return kOK;
}

Result ChannelGroup::getNumChannels(int* count)
{
    if (!count)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    *count = static_cast<int>(m_Voices.size());
    return kOK;
}

// DSP ------------------------------------------------------------------------------------------

Result DSP::remove()
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    if (m_Group)
    {
        auto& units = m_Group->m_DSPs;
        units.erase(std::remove(units.begin(), units.end(), this), units.end());
        m_Group = nullptr;
    }
    return kOK;
}

Result DSP::setBypass(bool bypass)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    m_Bypass = bypass;
    return kOK;
}

Result DSP::getBypass(bool* bypass)
{
    if (bypass)
        *bypass = m_Bypass;
    return kOK;
}

Result DSP::setParameter(int index, float value)
{
    if (index < 0 || index >= kMaxDSPParameters)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    m_Parameters[index] = value;
    return kOK;
}

Result DSP::getParameter(int index, float* value)
{
    if (index < 0 || index >= kMaxDSPParameters || !value)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    *value = m_Parameters[index];
    return kOK;
}

Result DSP::getType(int* type)
{
    if (!type)
        return kErrInvalidParam;
    *type = m_Type;
    return kOK;
}

Result DSP::getUserData(void** userData)
{
    if (userData)
        *userData = m_Description.userData;
    return kOK;
}

Result DSP::setUserData(void* userData)
{
    m_Description.userData = userData;
    return kOK;
}

Result DSP::release()
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    // Leaves its group before the delete, so the group's list keeps no pointer to it. remove locks
    // the mutex again, which a recursive mutex permits on the same thread.
    remove();
    m_System->ForgetDSP(this);
    delete this;
    return kOK;
}
} // namespace Mixer

namespace Mixer
{
// Reverb ---------------------------------------------------------------------------------------

Result Reverb::setActive(bool active)
{
    m_Active = active;
    return kOK;
}

Result Reverb::getActive(bool* active)
{
    if (!active)
        return kErrInvalidParam;
    *active = m_Active;
    return kOK;
}

Result Reverb::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    // A null position keeps the old one, while both distances are replaced on each call.
    if (position)
        m_Position = *position;
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
    return kOK;
}

Result Reverb::get3DAttributes(Vector* position, float* minDistance, float* maxDistance)
{
    if (position)
        *position = m_Position;
    if (minDistance)
        *minDistance = m_MinDistance;
    if (maxDistance)
        *maxDistance = m_MaxDistance;
    return kOK;
}

Result Reverb::setProperties(const ReverbProperties* properties)
{
    if (!properties)
        return kErrInvalidParam;
    m_Properties = *properties;
    return kOK;
}

Result Reverb::getProperties(ReverbProperties* properties)
{
    if (!properties)
        return kErrInvalidParam;
    *properties = m_Properties;
    return kOK;
}

Result Reverb::release()
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Mutex);
    // Taken out of the system's set before the object goes away; the lock refers to the system's
    // mutex, so it can still be released after the delete.
    m_System->m_Reverbs.erase(this);
    delete this;
    return kOK;
}
} // namespace Mixer
