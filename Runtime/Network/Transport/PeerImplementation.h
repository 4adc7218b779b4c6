#pragma once
// Inside the transport: the ENet host behind a Peer, its connections and the
// packets waiting for Receive. Private to Runtime/Network/Transport.

#include <enet/enet.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Network/Transport/LogRateLimit.h"
#include "Runtime/Network/Transport/Peer.h"

namespace transport
{
// ENet channel that carries the handshake; the engine's channels lie below it.
constexpr enet_uint8 kControlChannel = Peer::kChannelCount;
constexpr size_t kENetChannelCount = Peer::kChannelCount + 1;
// Disconnect data of a goodbye; ENet reports a time-out with 0.
constexpr enet_uint32 kGoodbyeData = 0x4F52;

struct Connection
{
    enum State
    {
        kConnecting,  // outgoing, the socket connection not yet made
        kHandshaking, // socket connected, waiting for the other side's answer
        kConnected,   // announced to the engine
        kClosing,     // closed by us or refused; its end is not reported
    };

    ENetPeer* enetPeer = nullptr;
    SystemAddress address;
    PeerGUID guid = kUnassignedPeerGUID;
    State state = kConnecting;
    bool outgoing = false;
    // Steady milliseconds by which the handshake must be done.
    uint64_t deadline = 0;
    // Outgoing only, until the handshake has sent it.
    std::string password;
};

// A packet handed to the engine. Received ones keep ENet's buffer; the ones
// the layer makes carry their few bytes inline.
struct OwnedPacket : Packet
{
    ENetPacket* enetPacket = nullptr;
    uint8_t inlineData[16];
};

// An ENet slot's connection request that ENet has answered and the other
// side has not yet confirmed, since when we know of it.
struct HalfOpenSlot
{
    bool tracked = false;
    enet_uint32 connectID = 0;
    uint64_t since = 0;
};

struct RPCEntry
{
    RPCFunction function;
    void* userData;
};

// The host's raw datagram hook: answers and collects unconnected pings while
// a Peer services its socket (ServicingScope), leaves the rest to ENet.
int ENET_CALLBACK InterceptDatagram(ENetHost* host, ENetEvent* event);

SystemAddress ToSystemAddress(const ENetAddress& address);
ENetAddress ToENetAddress(const SystemAddress& address);
uint64_t SteadyMilliseconds();
// Hostile text for a log line: printable ASCII only, at most 64 characters.
std::string PrintableName(const std::string& text);
} // namespace transport

struct Peer::Implementation
{
    PeerSettings settings;
    ENetHost* host = nullptr;
    int maximumIncoming = 0;
    std::string incomingPassword;
    PeerGUID guid;
    std::vector<std::unique_ptr<transport::Connection>> connections;
    std::deque<Packet*> received;
    std::unordered_map<std::string, transport::RPCEntry> procedures;
    // Packets handed back, kept for the next ones: a burst of packets costs
    // no allocation of its own per packet.
    std::vector<transport::OwnedPacket*> sparePackets;
    Peer* owner = nullptr;
    // One per ENet slot.
    std::vector<transport::HalfOpenSlot> halfOpen;
    // The lines a flood of hostile packets would repeat.
    LogRateLimit droppedEarlyLog;
    LogRateLimit droppedClaimLog;

    ~Implementation();
    transport::OwnedPacket* NewPacket();

    transport::Connection* Find(const SystemAddress& address) const;
    transport::Connection* FindConnected(const SystemAddress& address) const;
    void Remove(transport::Connection* connection);
    void Service();
    void HandleEvent(ENetEvent& event);
    void HandleControl(transport::Connection& connection, const ENetPacket& packet);
    void HandleIncomingHello(transport::Connection& connection, BitStream& message);
    void HandleAnswer(transport::Connection& connection, BitStream& message, uint8_t kind);
    void HandleData(transport::Connection& connection, ENetPacket* packet);
    void HandleDisconnect(transport::Connection* connection, enet_uint32 data);
    void ExpireHandshakes();
    // Whether the slot's request is half open, and since when.
    bool IsHalfOpen(size_t slot, uint64_t now, uint64_t& since);
    void ExpireHalfOpenSlots();
    // A connection request arrives: when no slot is free, the oldest half
    // open one is freed for it.
    void MakeRoomForRequest();
    void LogLimited(LogRateLimit& limit, const std::string& line);
    void SendControl(transport::Connection& connection, const BitStream& message);
    void Refuse(transport::Connection& connection, uint8_t reason);
    void Accept(transport::Connection& connection);
    // A packet of the layer's own: the identifier and up to 15 more bytes.
    void QueueEvent(uint8_t identifier, const SystemAddress& address, PeerGUID guid, const uint8_t* extra = nullptr,
                    uint32_t extraLength = 0);
    void Queue(Packet* packet) { received.push_back(packet); }
    void ClearReceived();
    int Intercept();
};

namespace transport
{
// Which Peer the datagram hook works for while it services its socket.
class ServicingScope
{
public:
    explicit ServicingScope(Peer::Implementation& peer);
    ~ServicingScope();
    static Peer::Implementation* Current();

private:
    Peer::Implementation* m_Previous;
};
} // namespace transport
