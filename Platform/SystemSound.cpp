#include "Platform/SystemSound.h"

#include <map>
#include <mutex>

namespace Platform
{
namespace
{
std::mutex s_SystemSoundMutex;
std::map<uint32_t, int> s_SystemSoundPlayCounts;
} // namespace

void PlaySystemSound(uint32_t soundID)
{
    std::lock_guard<std::mutex> lock(s_SystemSoundMutex);
    ++s_SystemSoundPlayCounts[soundID];
}

int GetSystemSoundPlayCount(uint32_t soundID)
{
    std::lock_guard<std::mutex> lock(s_SystemSoundMutex);
    auto found = s_SystemSoundPlayCounts.find(soundID);
    return found == s_SystemSoundPlayCounts.end() ? 0 : found->second;
}
} // namespace Platform
