#pragma once
// Where a remote system is reached (an IPv4 address and a UDP port) and who it
// is (a 64-bit identifier each peer draws at start-up). Both are plain values:
// the engine keeps them in its player table and compares them freely.

#include <cstdint>
#include <string>

struct SystemAddress
{
    // Host byte order: 127.0.0.1 is 0x7F000001. 0 means "not known".
    uint32_t binaryAddress = 0;
    uint16_t port = 0;

    bool operator==(const SystemAddress& other) const = default;

    // "127.0.0.1", or "127.0.0.1:25000" with the port.
    std::string ToString(bool withPort = true) const;
    // Dotted IPv4 text, optionally followed by ":port"; false (value
    // unchanged) for anything else. Host names go through ResolveHostName.
    bool FromString(const char* text);
};

// The address nobody has: what lookups return when they find no system.
inline constexpr SystemAddress kUnassignedSystemAddress{0xFFFFFFFFu, 0xFFFFu};

struct PeerGUID
{
    uint64_t g = 0;

    bool operator==(const PeerGUID& other) const = default;
    // Decimal text.
    std::string ToString() const;
};

inline constexpr PeerGUID kUnassignedPeerGUID{~0ull};
