#pragma once
// The network packet fuzzer's input, shared with the program that writes its
// seed corpus:
//
//     flags (1 byte: bit 0 the manager runs a server, bit 1 it uses the
//     relay proxy, bit 2 NAT)
//     packets, each: sender (1 byte, see kFuzzSenders), length (16 bits,
//     big-endian), the packet's bytes
//
// A sender of 0 is the unassigned address, which is also where a manager
// that never connected expects its server: packets from it reach the
// client's side of the handshake. Sender 3 is the relay proxy, 4 the NAT
// facilitator and 5 the master server the manager is set up with.

#include <cstdint>
#include <vector>

#include "Runtime/Network/Transport/SystemAddress.h"

inline const SystemAddress kFuzzSenders[] = {
    kUnassignedSystemAddress,
    SystemAddress{0x01020304, 5},
    SystemAddress{0x7F000001, 25000},
    SystemAddress{0x7F000001, 10746},
    SystemAddress{0x7F000001, 50005},
    SystemAddress{0x7F000001, 23466},
};

struct FuzzPacket
{
    uint8_t sender;
    std::vector<uint8_t> bytes;
};

enum FuzzFlags : uint8_t
{
    kFuzzServer = 1,
    kFuzzProxy = 2,
    kFuzzNAT = 4,
};

inline std::vector<uint8_t> NetworkFuzzInput(uint8_t flags, const std::vector<FuzzPacket>& packets)
{
    std::vector<uint8_t> input = {flags};
    for (const FuzzPacket& packet : packets)
    {
        input.push_back(packet.sender);
        input.push_back(static_cast<uint8_t>(packet.bytes.size() >> 8));
        input.push_back(static_cast<uint8_t>(packet.bytes.size()));
        input.insert(input.end(), packet.bytes.begin(), packet.bytes.end());
    }
    return input;
}
