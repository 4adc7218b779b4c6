/*
 * Keeps one process-wide flag word behind a mutex; an empty optional is stored like any other
 * value, and the getter hands back a copy taken under the lock.
 */
#include "Platform/Reachability.h"

#include <mutex>

namespace Platform
{
namespace
{
std::mutex s_ReachabilityMutex;
std::optional<uint32_t> s_ZeroAddressFlags = kReachabilityReachable;
} // namespace

std::optional<uint32_t> GetReachabilityFlagsForZeroAddress()
{
    std::lock_guard<std::mutex> lock(s_ReachabilityMutex);
    return s_ZeroAddressFlags;
}

void SetReachabilityFlagsForZeroAddress(std::optional<uint32_t> flags)
{
    std::lock_guard<std::mutex> lock(s_ReachabilityMutex);
    s_ZeroAddressFlags = flags;
}
} // namespace Platform
