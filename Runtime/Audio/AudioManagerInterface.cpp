#include "Runtime/Audio/AudioManagerInterface.h"

AudioManagerInterface* GetAudioManagerIfExists()
{
    // Only an audio manager is ever stored in its slot.
    return static_cast<AudioManagerInterface*>(GetGlobalManagerIfExists(kAudioManager));
}
