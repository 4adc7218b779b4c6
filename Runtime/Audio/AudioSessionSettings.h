#pragma once
// The player setting "Override IPod Music": whether the game's sound takes
// the phone's audio session for itself or mixes with other apps' audio. The
// player settings hand it over when they load (they sit in the runtime above
// audio); the audio manager reads it at every start of the kit.

void SetAudioOverridesIPodMusic(bool overrides);
bool GetAudioOverridesIPodMusic();
