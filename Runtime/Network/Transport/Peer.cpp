// The transport over ENet: start and shutdown, connections and their
// handshake, sending and receiving. Remote procedure calls are in
// PeerRemoteProcedureCalls.cpp, unconnected pings in PeerPing.cpp.

#include "Runtime/Network/Transport/Peer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Network/Transport/PeerImplementation.h"
#include "Runtime/Network/Transport/TransportSeams.h"

using namespace transport;

namespace
{
// Handshake messages travel on the control channel, each starting with its
// kind and our protocol mark, so that a socket connection from anything else
// than this layer never gets past the handshake.
enum HandshakeKind : uint8_t
{
    kHandshakeHello = 1,   // connecting side: protocol mark, identifier, password
    kHandshakeWelcome = 2, // accepting side: protocol mark, identifier
    kHandshakeRefusal = 3, // accepting side: protocol mark, reason (a connection message)
};
constexpr uint32_t kProtocolMark = 0x4F52564E; // "ORVN", version 1 of the handshake

PeerGUID NewPeerGUID()
{
    std::random_device random;
    PeerGUID guid;
    do
        guid.g = (static_cast<uint64_t>(random()) << 32) | random();
    while (guid == kUnassignedPeerGUID || guid.g == 0);
    return guid;
}

void ConfigureConnectedTimeouts(ENetPeer* peer, const PeerSettings& settings)
{
    const enet_uint32 lostAfter = settings.connectionLostAfterMilliseconds;
    enet_peer_timeout(peer, 0, lostAfter, lostAfter);
    enet_peer_ping_interval(peer, std::max<enet_uint32>(10, std::min<enet_uint32>(500, lostAfter / 4)));
}
} // namespace

bool PasswordsMatch(const std::string& expected, const std::string& given)
{
    const size_t length = std::max(expected.size(), given.size());
    unsigned difference = expected.size() != given.size() ? 1u : 0u;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char a = i < expected.size() ? static_cast<unsigned char>(expected[i]) : 0;
        const unsigned char b = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference |= static_cast<unsigned>(a ^ b);
    }
    return difference == 0;
}

namespace transport
{
SystemAddress ToSystemAddress(const ENetAddress& address)
{
    return SystemAddress{ENET_NET_TO_HOST_32(address.host), address.port};
}

ENetAddress ToENetAddress(const SystemAddress& address)
{
    ENetAddress result;
    result.host = ENET_HOST_TO_NET_32(address.binaryAddress);
    result.port = address.port;
    return result;
}

uint64_t SteadyMilliseconds()
{
    static const auto s_Start = std::chrono::steady_clock::now();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_Start).count());
}

std::string PrintableName(const std::string& text)
{
    constexpr size_t kShown = 64;
    std::string shown;
    for (size_t i = 0; i < text.size() && i < kShown; ++i)
        shown += (text[i] >= 0x20 && text[i] < 0x7F) ? text[i] : '?';
    if (text.size() > kShown)
        shown += "...";
    return shown;
}
} // namespace transport

// Peer ----------------------------------------------------------------------------

Peer::Peer(const PeerSettings& settings) : m_Implementation(std::make_unique<Implementation>())
{
    m_Implementation->settings = settings;
    m_Implementation->guid = NewPeerGUID();
    m_Implementation->owner = this;
}

Peer::~Peer()
{
    Shutdown(0);
}

bool Peer::Startup(int maxConnections, uint16_t port)
{
    Implementation& self = *m_Implementation;
    if (self.host || maxConnections <= 0 || maxConnections >= ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return false;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    // One slot more than asked, so that a system beyond the limit is told
    // so instead of never being answered.
    self.host = enet_host_create(&address, static_cast<size_t>(maxConnections) + 1, kENetChannelCount, 0, 0);
    if (!self.host)
        return false;
    self.host->maximumPacketSize = self.settings.maximumPacketSize;
    self.host->maximumWaitingData = self.settings.maximumWaitingData;
    self.host->intercept = &InterceptDatagram;
    self.maximumIncoming = maxConnections;
    self.halfOpen.assign(self.host->peerCount, HalfOpenSlot());
    return true;
}

bool Peer::IsActive() const
{
    return m_Implementation->host != nullptr;
}

void Peer::Shutdown(int blockMilliseconds)
{
    Implementation& self = *m_Implementation;
    if (!self.host)
        return;
    if (blockMilliseconds > 0)
    {
        for (auto& connection : self.connections)
            enet_peer_disconnect(connection->enetPeer, kGoodbyeData);
        // Wait for the goodbyes to be confirmed; nothing received now matters.
        const uint64_t end = SteadyMilliseconds() + static_cast<uint64_t>(blockMilliseconds);
        ENetEvent event;
        while (enet_host_service(self.host, &event, 1) >= 0 && SteadyMilliseconds() < end)
        {
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            bool anyLeft = false;
            for (size_t i = 0; i < self.host->peerCount; ++i)
                anyLeft |= self.host->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
            if (!anyLeft)
                break;
        }
    }
    for (size_t i = 0; i < self.host->peerCount; ++i)
        enet_peer_disconnect_now(&self.host->peers[i], kGoodbyeData);
    enet_host_destroy(self.host);
    self.host = nullptr;
    self.connections.clear();
    self.ClearReceived();
}

void Peer::SetMaximumIncomingConnections(int count)
{
    m_Implementation->maximumIncoming = std::max(0, count);
}

int Peer::GetMaximumIncomingConnections() const
{
    return m_Implementation->maximumIncoming;
}

void Peer::SetIncomingPassword(const char* password, size_t length)
{
    m_Implementation->incomingPassword.assign(password ? password : "", password ? length : 0);
}

const std::string& Peer::GetIncomingPassword() const
{
    return m_Implementation->incomingPassword;
}

void Peer::DisableSecurity()
{
    // The layer has no encryption to switch off; nothing else depends on it.
}

bool Peer::Connect(const char* host, uint16_t port, const char* password, size_t passwordLength, int attempts,
                   int intervalMilliseconds)
{
    Implementation& self = *m_Implementation;
    uint32_t binaryAddress = 0;
    if (!self.host || !ResolveHostName(host, binaryAddress) || port == 0)
        return false;
    const SystemAddress address{binaryAddress, port};
    if (Connection* existing = self.Find(address))
    {
        self.QueueEvent(kMessageAlreadyConnected, address, existing->guid);
        return true;
    }
    const ENetAddress target = ToENetAddress(address);
    ENetPeer* enetPeer = enet_host_connect(self.host, &target, kENetChannelCount, 0);
    if (!enetPeer)
        return false;
    const uint64_t total = static_cast<uint64_t>(std::max(1, attempts)) * std::max(1, intervalMilliseconds);
    enet_peer_timeout(enetPeer, 0, static_cast<enet_uint32>(total), static_cast<enet_uint32>(total));
    auto connection = std::make_unique<Connection>();
    connection->enetPeer = enetPeer;
    connection->address = address;
    connection->outgoing = true;
    connection->deadline = SteadyMilliseconds() + total;
    connection->password.assign(password ? password : "", password ? passwordLength : 0);
    enetPeer->data = connection.get();
    self.connections.push_back(std::move(connection));
    return true;
}

void Peer::CloseConnection(const SystemAddress& address, bool notify)
{
    Implementation& self = *m_Implementation;
    Connection* connection = self.Find(address);
    if (!connection)
        return;
    if (notify)
    {
        // Stays listed until ENet confirms, so that its end is not reported.
        connection->state = Connection::kClosing;
        enet_peer_disconnect(connection->enetPeer, kGoodbyeData);
        return;
    }
    enet_peer_reset(connection->enetPeer);
    self.Remove(connection);
}

int Peer::GetConnectionCount() const
{
    int count = 0;
    for (const auto& connection : m_Implementation->connections)
        count += connection->state == Connection::kConnected ? 1 : 0;
    return count;
}

bool Peer::Send(const uint8_t* data, size_t length, PacketPriority priority, PacketReliability reliability,
                int channel, const SystemAddress& address, bool broadcast)
{
    Implementation& self = *m_Implementation;
    if (!self.host || length == 0 || channel < 0 || channel >= kChannelCount ||
        length > self.settings.maximumPacketSize)
        return false;
    // ENet has no priorities: every packet of a channel keeps its order.
    (void)priority;
    const enet_uint32 flags = reliability == kReliableOrdered ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(data, length, flags);
    if (!packet)
        return false;
    bool queued = false;
    bool failed = false;
    for (const auto& connection : self.connections)
    {
        if (connection->state != Connection::kConnected)
            continue;
        if (broadcast ? connection->address == address : !(connection->address == address))
            continue;
        if (enet_peer_send(connection->enetPeer, static_cast<enet_uint8>(channel), packet) == 0)
            queued = true;
        else
            failed = true;
    }
    if (!queued)
        enet_packet_destroy(packet);
    return broadcast ? !failed : queued;
}

void Peer::Flush()
{
    if (m_Implementation->host)
        enet_host_flush(m_Implementation->host);
}

Packet* Peer::Receive()
{
    Implementation& self = *m_Implementation;
    if (self.received.empty() && self.host)
        self.Service();
    if (self.received.empty())
        return nullptr;
    Packet* packet = self.received.front();
    self.received.pop_front();
    return packet;
}

void Peer::DeallocatePacket(Packet* packet)
{
    if (!packet)
        return;
    constexpr size_t kSparePacketsKept = 1024;
    auto* owned = static_cast<OwnedPacket*>(packet);
    if (owned->enetPacket)
        enet_packet_destroy(owned->enetPacket);
    std::vector<OwnedPacket*>& spare = m_Implementation->sparePackets;
    if (spare.size() < kSparePacketsKept)
        spare.push_back(owned);
    else
        delete owned;
}

SystemAddress Peer::GetInternalID() const
{
    const ENetHost* host = m_Implementation->host;
    if (!host)
        return kUnassignedSystemAddress;
    SystemAddress address = ToSystemAddress(host->address);
    if (address.binaryAddress == 0)
        address.binaryAddress = 0x7F000001;
    return address;
}

PeerGUID Peer::GetMyGUID() const
{
    return m_Implementation->guid;
}

PeerGUID Peer::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    const Connection* connection = m_Implementation->FindConnected(address);
    return connection ? connection->guid : kUnassignedPeerGUID;
}

uint64_t Peer::GetTime()
{
    return GetTransportTime();
}

// Peer::Implementation -------------------------------------------------------------

Peer::Implementation::~Implementation()
{
    for (OwnedPacket* packet : sparePackets)
        delete packet;
}

OwnedPacket* Peer::Implementation::NewPacket()
{
    if (sparePackets.empty())
        return new OwnedPacket();
    OwnedPacket* packet = sparePackets.back();
    sparePackets.pop_back();
    *packet = OwnedPacket();
    return packet;
}

Connection* Peer::Implementation::Find(const SystemAddress& address) const
{
    for (const auto& connection : connections)
    {
        if (connection->address == address)
            return connection.get();
    }
    return nullptr;
}

Connection* Peer::Implementation::FindConnected(const SystemAddress& address) const
{
    Connection* connection = Find(address);
    return connection && connection->state == Connection::kConnected ? connection : nullptr;
}

void Peer::Implementation::Remove(Connection* connection)
{
    if (connection->enetPeer)
        connection->enetPeer->data = nullptr;
    std::erase_if(connections, [connection](const auto& held) { return held.get() == connection; });
}

void Peer::Implementation::Service()
{
    ENetEvent event;
    int result;
    {
        ServicingScope servicing(*this);
        while ((result = enet_host_service(host, &event, 0)) > 0)
            HandleEvent(event);
    }
    if (result < 0)
        ErrorString("The network socket failed while receiving.");
    ExpireHandshakes();
    ExpireHalfOpenSlots();
    const uint64_t now = GetTransportTime();
    for (LogRateLimit* limit : {&droppedEarlyLog, &droppedClaimLog})
    {
        const std::string held = limit->Flush(now);
        if (!held.empty())
            ErrorString(held);
    }
}

void Peer::Implementation::LogLimited(LogRateLimit& limit, const std::string& line)
{
    const std::string text = limit.Pass(line, GetTransportTime());
    if (!text.empty())
        ErrorString(text);
}

bool Peer::Implementation::IsHalfOpen(size_t slot, uint64_t now, uint64_t& since)
{
    const ENetPeer& enetPeer = host->peers[slot];
    HalfOpenSlot& halfOpenSlot = halfOpen[slot];
    if (enetPeer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT)
    {
        halfOpenSlot.tracked = false;
        return false;
    }
    if (!halfOpenSlot.tracked || halfOpenSlot.connectID != enetPeer.connectID)
    {
        halfOpenSlot.tracked = true;
        halfOpenSlot.connectID = enetPeer.connectID;
        halfOpenSlot.since = now;
    }
    since = halfOpenSlot.since;
    return true;
}

void Peer::Implementation::ExpireHalfOpenSlots()
{
    const uint64_t now = SteadyMilliseconds();
    for (size_t slot = 0; slot < host->peerCount && slot < halfOpen.size(); ++slot)
    {
        uint64_t since = 0;
        if (IsHalfOpen(slot, now, since) && now - since >= settings.halfOpenMilliseconds)
        {
            enet_peer_reset(&host->peers[slot]);
            halfOpen[slot].tracked = false;
        }
    }
}

void Peer::Implementation::MakeRoomForRequest()
{
    const uint64_t now = SteadyMilliseconds();
    size_t oldest = host->peerCount;
    uint64_t oldestSince = UINT64_MAX;
    for (size_t slot = 0; slot < host->peerCount && slot < halfOpen.size(); ++slot)
    {
        if (host->peers[slot].state == ENET_PEER_STATE_DISCONNECTED)
            return;
        uint64_t since = 0;
        if (IsHalfOpen(slot, now, since) && since < oldestSince)
        {
            oldest = slot;
            oldestSince = since;
        }
    }
    if (oldest == host->peerCount)
        return;
    enet_peer_reset(&host->peers[oldest]);
    halfOpen[oldest].tracked = false;
}

void Peer::Implementation::HandleEvent(ENetEvent& event)
{
    auto* connection = static_cast<Connection*>(event.peer->data);
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
        if (connection && connection->state == Connection::kConnecting)
        {
            // Our own connection attempt reached the other side: say who we are.
            BitStream hello;
            hello.Write(static_cast<uint8_t>(kHandshakeHello));
            hello.Write(kProtocolMark);
            hello.Write(guid.g);
            hello.WriteString(connection->password);
            connection->password.clear();
            connection->state = Connection::kHandshaking;
            SendControl(*connection, hello);
        }
        else if (!connection)
        {
            auto incoming = std::make_unique<Connection>();
            incoming->enetPeer = event.peer;
            incoming->address = transport::ToSystemAddress(event.peer->address);
            incoming->state = Connection::kHandshaking;
            incoming->deadline = SteadyMilliseconds() + settings.handshakeMilliseconds;
            event.peer->data = incoming.get();
            connections.push_back(std::move(incoming));
        }
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        if (!connection)
            enet_packet_destroy(event.packet);
        else if (event.channelID == kControlChannel)
        {
            HandleControl(*connection, *event.packet);
            enet_packet_destroy(event.packet);
        }
        else
            HandleData(*connection, event.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        HandleDisconnect(connection, event.data);
        break;
    case ENET_EVENT_TYPE_NONE:
        break;
    }
}

void Peer::Implementation::HandleControl(Connection& connection, const ENetPacket& packet)
{
    BitStream message(packet.data, packet.dataLength, false);
    uint8_t kind = 0;
    uint32_t mark = 0;
    if (!message.Read(kind) || !message.Read(mark) || mark != kProtocolMark ||
        connection.state != Connection::kHandshaking)
    {
        // Not our handshake, or a second one: nobody speaking it is let in.
        if (connection.state != Connection::kConnected)
            Refuse(connection, kMessageConnectionAttemptFailed);
        return;
    }
    if (connection.outgoing)
        HandleAnswer(connection, message, kind);
    else if (kind == kHandshakeHello)
        HandleIncomingHello(connection, message);
    else
        Refuse(connection, kMessageConnectionAttemptFailed);
}

void Peer::Implementation::HandleIncomingHello(Connection& connection, BitStream& message)
{
    uint64_t remoteGUID = 0;
    std::string password;
    if (!message.Read(remoteGUID) || !message.ReadString(password))
    {
        Refuse(connection, kMessageConnectionAttemptFailed);
        return;
    }
    if (!incomingPassword.empty() && !PasswordsMatch(incomingPassword, password))
    {
        Refuse(connection, kMessageInvalidPassword);
        return;
    }
    int incoming = 0;
    for (const auto& other : connections)
    {
        if (other->state != Connection::kConnected)
            continue;
        if (other->guid.g == remoteGUID)
        {
            Refuse(connection, kMessageAlreadyConnected);
            return;
        }
        incoming += other->outgoing ? 0 : 1;
    }
    if (incoming >= maximumIncoming)
    {
        Refuse(connection, kMessageNoFreeIncomingConnections);
        return;
    }
    connection.guid.g = remoteGUID;
    Accept(connection);
    QueueEvent(kMessageNewIncomingConnection, connection.address, connection.guid);
}

void Peer::Implementation::HandleAnswer(Connection& connection, BitStream& message, uint8_t kind)
{
    if (kind == kHandshakeWelcome)
    {
        uint64_t remoteGUID = 0;
        if (!message.Read(remoteGUID))
        {
            Refuse(connection, kMessageConnectionAttemptFailed);
            return;
        }
        connection.guid.g = remoteGUID;
        connection.state = Connection::kConnected;
        ConfigureConnectedTimeouts(connection.enetPeer, settings);
        QueueEvent(kMessageConnectionRequestAccepted, connection.address, connection.guid);
        return;
    }
    uint8_t reason = kMessageConnectionAttemptFailed;
    if (kind != kHandshakeRefusal || !message.Read(reason) ||
        (reason != kMessageInvalidPassword && reason != kMessageNoFreeIncomingConnections &&
         reason != kMessageAlreadyConnected))
        reason = kMessageConnectionAttemptFailed;
    QueueEvent(reason, connection.address, connection.guid);
    connection.state = Connection::kClosing;
    enet_peer_disconnect(connection.enetPeer, kGoodbyeData);
}

void Peer::Implementation::HandleData(Connection& connection, ENetPacket* packet)
{
    const uint8_t identifier = GetPacketIdentifier(packet->data, static_cast<uint32_t>(packet->dataLength));
    if (connection.state != Connection::kConnected)
    {
        // Nothing counts before the handshake, and nothing after we closed.
        if (connection.state != Connection::kClosing)
            LogLimited(droppedEarlyLog, "Dropped a packet from " + connection.address.ToString() +
                                            " that arrived before its connection was accepted.");
        enet_packet_destroy(packet);
        return;
    }
    if (packet->dataLength == 0 || IsConnectionMessage(identifier))
    {
        LogLimited(droppedClaimLog, "Dropped a packet from " + connection.address.ToString() +
                                        " that claims to be connection message " + std::to_string(identifier) + ".");
        enet_packet_destroy(packet);
        return;
    }
    OwnedPacket* delivered = NewPacket();
    delivered->systemAddress = connection.address;
    delivered->guid = connection.guid;
    delivered->data = packet->data;
    delivered->length = static_cast<uint32_t>(packet->dataLength);
    delivered->bitSize = delivered->length * 8;
    delivered->enetPacket = packet;
    Queue(delivered);
}

void Peer::Implementation::HandleDisconnect(Connection* connection, enet_uint32 data)
{
    if (!connection)
        return;
    if (connection->state == Connection::kConnected)
        QueueEvent(data == kGoodbyeData ? kMessageDisconnectionNotification : kMessageConnectionLost,
                   connection->address, connection->guid);
    else if (connection->outgoing && connection->state != Connection::kClosing)
        QueueEvent(kMessageConnectionAttemptFailed, connection->address, connection->guid);
    Remove(connection);
}

void Peer::Implementation::ExpireHandshakes()
{
    const uint64_t now = SteadyMilliseconds();
    std::vector<Connection*> expired;
    for (const auto& connection : connections)
    {
        const bool pending =
            connection->state == Connection::kConnecting || connection->state == Connection::kHandshaking;
        if (pending && now >= connection->deadline)
            expired.push_back(connection.get());
    }
    for (Connection* connection : expired)
    {
        if (connection->outgoing)
            QueueEvent(kMessageConnectionAttemptFailed, connection->address, connection->guid);
        enet_peer_disconnect_now(connection->enetPeer, 0);
        Remove(connection);
    }
}

void Peer::Implementation::SendControl(Connection& connection, const BitStream& message)
{
    ENetPacket* packet =
        enet_packet_create(message.GetData(), message.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(connection.enetPeer, kControlChannel, packet) != 0)
        enet_packet_destroy(packet);
}

void Peer::Implementation::Refuse(Connection& connection, uint8_t reason)
{
    if (!connection.outgoing)
    {
        BitStream refusal;
        refusal.Write(static_cast<uint8_t>(kHandshakeRefusal));
        refusal.Write(kProtocolMark);
        refusal.Write(reason);
        SendControl(connection, refusal);
    }
    else if (connection.state != Connection::kClosing)
        QueueEvent(reason, connection.address, connection.guid);
    connection.state = Connection::kClosing;
    // After the refusal has been delivered.
    enet_peer_disconnect_later(connection.enetPeer, kGoodbyeData);
}

void Peer::Implementation::Accept(Connection& connection)
{
    BitStream welcome;
    welcome.Write(static_cast<uint8_t>(kHandshakeWelcome));
    welcome.Write(kProtocolMark);
    welcome.Write(guid.g);
    SendControl(connection, welcome);
    connection.state = Connection::kConnected;
    ConfigureConnectedTimeouts(connection.enetPeer, settings);
}

void Peer::Implementation::QueueEvent(uint8_t identifier, const SystemAddress& address, PeerGUID remote,
                                      const uint8_t* extra, uint32_t extraLength)
{
    OwnedPacket* packet = NewPacket();
    packet->systemAddress = address;
    packet->guid = remote;
    extraLength = std::min<uint32_t>(extraLength, sizeof(packet->inlineData) - 1);
    packet->inlineData[0] = identifier;
    if (extraLength)
        std::memcpy(packet->inlineData + 1, extra, extraLength);
    packet->data = packet->inlineData;
    packet->length = 1 + extraLength;
    packet->bitSize = packet->length * 8;
    Queue(packet);
}

void Peer::Implementation::ClearReceived()
{
    for (Packet* packet : received)
        owner->DeallocatePacket(packet);
    received.clear();
}
