#pragma once
// System sounds. Nothing is heard here; each play is counted so callers can be
// checked.

#include <cstdint>

namespace Platform
{
// The system sound that vibrates the device.
constexpr uint32_t kSystemSoundVibrate = 4095;

void PlaySystemSound(uint32_t soundID);
// How many times the sound was played since the process started.
int GetSystemSoundPlayCount(uint32_t soundID);
} // namespace Platform
