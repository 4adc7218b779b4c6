#pragma once
// The first byte of every packet the transport delivers. The transport makes
// the connection events itself; the engine's own messages start at
// kFirstEngineMessage and are the engine's business.

#include <cstdint>

enum TransportMessage : uint8_t
{
    kMessageInternalPing = 1,
    kMessageRemoteProcedureCall = 11,
    kMessageConnectionRequestAccepted = 14,
    kMessageConnectionAttemptFailed = 15,
    kMessageAlreadyConnected = 16,
    kMessageNewIncomingConnection = 17,
    kMessageNoFreeIncomingConnections = 18,
    kMessageDisconnectionNotification = 19,
    kMessageConnectionLost = 20,
    kMessageRSAPublicKeyMismatch = 21,
    kMessageConnectionBanned = 22,
    kMessageInvalidPassword = 23,
    kMessageModifiedPacket = 26,
    // Marks a packet whose next 8 bytes are the sender's time in milliseconds
    // (big-endian); the packet's own identifier follows them.
    kMessageTimestamp = 27,
    kMessagePong = 28,
    kFirstEngineMessage = 127,
};

// The connection events: only the transport makes them, so a packet from the
// wire that starts with one of these is dropped on arrival.
constexpr bool IsConnectionMessage(uint8_t identifier)
{
    return (identifier >= kMessageConnectionRequestAccepted && identifier <= kMessageInvalidPassword) ||
           identifier == kMessageModifiedPacket || identifier == kMessagePong;
}

// The identifier of a packet: its first byte, or the byte after the time when
// it starts with a timestamp and is long enough to hold one.
inline uint8_t GetPacketIdentifier(const uint8_t* data, uint32_t length)
{
    if (length == 0)
        return 0;
    if (data[0] == kMessageTimestamp && length > 9)
        return data[9];
    return data[0];
}

enum PacketPriority
{
    kHighPriority,
    kMediumPriority,
    kLowPriority,
};

enum PacketReliability
{
    kUnreliableSequenced,
    kReliableOrdered,
};
