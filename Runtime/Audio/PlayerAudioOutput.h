#pragma once
// The player's audio flags, applied before the engine starts its audio:
//
//     --audio-output device|loopback|null   where the mix goes (device falls
//                                           back to null without a card)
//     --audio-wav FILE                      the final mix, recorded as WAV
//     --audio-stats                         per mixed second: voices, RMS per channel
//
// Headless, the loopback and null outputs render as the player's frame clock
// advances, so a run on the fixed clock mixes the same on every machine.

#include <string>

struct PlayerAudioOptions
{
    std::string output = "device";
    std::string wavPath;
    bool stats = false;
};

// Takes the flag at argv[index] (and its value) when it is an audio flag;
// false leaves index alone. A bad value is reported through ok.
bool ParsePlayerAudioOption(int argc, char** argv, int& index, PlayerAudioOptions& options, bool& ok);
// The output settings the audio manager's kit starts with.
bool ApplyPlayerAudioOptions(const PlayerAudioOptions& options);
// After the engine has shut down: completes the WAV file.
void FinishPlayerAudioOutput();
