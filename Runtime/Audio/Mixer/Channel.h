#pragma once
// A playing voice of the kit, as a handle: the system, the voice's slot and
// the slot's generation when the handle was given out. A voice that ends or
// is taken over by another sound moves its slot to a new generation, so
// every older handle answers kErrInvalidHandle from then on.
//
// A default handle is none. Calls lock the system; they are safe from any
// thread.

#include <cstdint>

#include "Runtime/Audio/Mixer/MixerTypes.h"

namespace Mixer
{
class Channel
{
public:
    Channel() = default;

    explicit operator bool() const { return m_System != nullptr; }
    bool operator==(const Channel& other) const = default;

    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    // True while the voice exists, paused or not.
    Result isPlaying(bool* playing);

    Result setVolume(float volume);
    Result getVolume(float* volume);
    // Samples per second it reads its sound at; negative plays backwards.
    Result setFrequency(float frequency);
    Result getFrequency(float* frequency);
    // 0 is the most important, 256 the least.
    Result setPriority(int priority);
    Result setMute(bool mute);
    // Only the loop and 2D/3D bits take effect.
    Result setMode(uint32_t mode);
    Result getMode(uint32_t* mode);
    // -1 left to 1 right; a balance for sounds of two or more channels.
    Result setPan(float pan);

    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    Result set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    Result set3DConeOrientation(const Vector* orientation);
    Result set3DDopplerLevel(float level);
    // 0 plays as 2D, 1 as placed in 3D.
    Result set3DPanLevel(float level);
    // Degrees the sound is spread over around the listener.
    Result set3DSpread(float angle);

    Result setChannelGroup(ChannelGroup* group);
    Result getChannelGroup(ChannelGroup** group);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getCurrentSound(Sound** sound);

    Result setPosition(unsigned position, TimeUnit unit);
    Result getPosition(unsigned* position, TimeUnit unit);
    // Starts the voice at the mixer clock's frame (high and low words).
    Result setDelay(DelayType type, unsigned clockHigh, unsigned clockLow);

    uint32_t GetIndex() const { return m_Index; }

private:
    friend class System;
    Channel(System* system, uint32_t index, uint32_t generation)
        : m_System(system)
        , m_Index(index)
        , m_Generation(generation)
    {
    }

    System* m_System = nullptr;
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};
} // namespace Mixer
