#pragma once
// A node of the kit's mixing tree. The system's master group is the root;
// every other group hangs below one parent. A group mixes its voices and its
// child groups, runs its effect units in the order they were added, and
// scales the result by its volume. Groups without active units cost nothing
// of their own: their voices mix straight into the nearest group that has.

#include <string>
#include <vector>

#include "Runtime/Audio/Mixer/MixerTypes.h"

namespace Mixer
{
class ChannelGroup
{
public:
    Result setVolume(float volume);
    Result getVolume(float* volume);
    // Moves the group from its parent to this one.
    Result addGroup(ChannelGroup* group);
    Result getParentGroup(ChannelGroup** group);
    // Appends the unit, taking it from where it was.
    Result addDSP(DSP* dsp);
    // The voices and child groups move to the parent and the group is
    // deleted. The master group lives as long as the system is initialised:
    // its release is accepted and changes nothing.
    Result release();
    Result getName(char* name, int length);
    Result getNumChannels(int* count);

private:
    friend class System;
    friend class DSP;
    ChannelGroup(System* system, const char* name) : m_System(system), m_Name(name ? name : "") {}

    System* m_System;
    std::string m_Name;
    float m_Volume = 1.0f;
    ChannelGroup* m_Parent = nullptr;
    std::vector<ChannelGroup*> m_Children;
    std::vector<DSP*> m_DSPs;
    std::vector<uint32_t> m_Voices;
};
} // namespace Mixer
