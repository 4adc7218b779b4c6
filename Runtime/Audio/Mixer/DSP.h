#pragma once
// An effect unit: a read callback that the mixer runs on a group's mixed
// block, or that plays as a voice's sound (System::playDSP). A bypassed unit
// passes its input through unchanged.
//
// The kit's built-in effect types (System::createDSPByType) have no effect of
// their own here: they keep the parameters set on them and pass sound
// through.

#include <string>

#include "Runtime/Audio/Mixer/MixerTypes.h"

namespace Mixer
{
class DSP
{
public:
    // Takes the unit out of its group; a unit in no group is left alone.
    Result remove();
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    // Indices 0 … kMaxDSPParameters − 1.
    Result setParameter(int index, float value);
    Result getParameter(int index, float* value);
    // The built-in type it was made as; 0 for a unit of a read callback.
    Result getType(int* type);
    Result getUserData(void** userData);
    Result setUserData(void* userData);
    // Removes the unit and deletes it; voices playing it stop.
    Result release();

private:
    friend class System;
    friend class ChannelGroup;
    DSP(System* system, const DSPDescription& description) : m_System(system), m_Description(description) {}

    System* m_System;
    DSPDescription m_Description;
    bool m_Bypass = false;
    int m_Type = 0;
    float m_Parameters[kMaxDSPParameters] = {};
    ChannelGroup* m_Group = nullptr;
};
} // namespace Mixer
