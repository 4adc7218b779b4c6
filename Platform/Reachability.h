#pragma once
// Network reachability as the system reports it in flag words.

#include <cstdint>
#include <optional>

namespace Platform
{
enum ReachabilityFlags : uint32_t
{
    kReachabilityReachable = 0x2,
    kReachabilityConnectionRequired = 0x4,
    kReachabilityIsCarrierNetwork = 0x40000,
};

// The flags for the zero address, i.e. for the internet at large; nullopt when
// they cannot be read. Default: reachable over Wi-Fi (kReachabilityReachable).
std::optional<uint32_t> GetReachabilityFlagsForZeroAddress();
void SetReachabilityFlagsForZeroAddress(std::optional<uint32_t> flags);
} // namespace Platform
