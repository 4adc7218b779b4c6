/*
 * Holds one process-wide flag, false until set; setting it only stores the value.
 */
#include "Runtime/Audio/AudioSessionSettings.h"

namespace
{
bool s_OverridesIPodMusic = false;
} // namespace

void SetAudioOverridesIPodMusic(bool overrides)
{
    s_OverridesIPodMusic = overrides;
}

bool GetAudioOverridesIPodMusic()
{
    return s_OverridesIPodMusic;
}
