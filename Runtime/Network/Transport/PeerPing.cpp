// Unconnected pings: a datagram of our own straight on the host's socket,
// answered from the datagram hook before ENet sees it, so a system can be
// asked whether it is there without connecting to it.

#include <cstring>

#include "Runtime/Network/Transport/PeerImplementation.h"
#include "Runtime/Network/Transport/TransportSeams.h"

using namespace transport;

namespace
{
// Magic, then the asker's time (8 bytes, big-endian), echoed in the answer.
// ENet's own datagrams never have this exact size and start.
constexpr uint8_t kPingMagic[8] = {'O', 'R', 'V', 'X', 'P', 'I', 'N', 'G'};
constexpr uint8_t kPongMagic[8] = {'O', 'R', 'V', 'X', 'P', 'O', 'N', 'G'};
constexpr size_t kDatagramSize = 16;

thread_local Peer::Implementation* t_Servicing = nullptr;

bool SendDatagram(ENetHost* host, const ENetAddress& to, const uint8_t (&magic)[8], const uint8_t* time)
{
    uint8_t datagram[kDatagramSize];
    std::memcpy(datagram, magic, sizeof(magic));
    std::memcpy(datagram + sizeof(magic), time, 8);
    ENetBuffer buffer;
    buffer.data = datagram;
    buffer.dataLength = sizeof(datagram);
    return enet_socket_send(host->socket, &to, &buffer, 1) == static_cast<int>(sizeof(datagram));
}
} // namespace

namespace transport
{
ServicingScope::ServicingScope(Peer::Implementation& peer) : m_Previous(t_Servicing)
{
    t_Servicing = &peer;
}

ServicingScope::~ServicingScope()
{
    t_Servicing = m_Previous;
}

Peer::Implementation* ServicingScope::Current()
{
    return t_Servicing;
}

int ENET_CALLBACK InterceptDatagram(ENetHost* host, ENetEvent*)
{
    Peer::Implementation* peer = ServicingScope::Current();
    return peer && peer->host == host ? peer->Intercept() : 0;
}
} // namespace transport

int Peer::Implementation::Intercept()
{
    // ENet's header: the peer ID (its flags on top, the ID of no peer yet in
    // a connection request), the sending time when flagged, then the first
    // command. Only an uncompressed request is looked at; ENet handles it.
    const uint8_t* bytes = host->receivedData;
    const size_t length = host->receivedDataLength;
    if (length >= 4)
    {
        const enet_uint16 peerID = static_cast<enet_uint16>((bytes[0] << 8) | bytes[1]);
        const size_t header = (peerID & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
        if ((peerID & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) == 0 &&
            (peerID & ENET_PROTOCOL_MAXIMUM_PEER_ID) == ENET_PROTOCOL_MAXIMUM_PEER_ID && length > header &&
            (bytes[header] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT)
            MakeRoomForRequest();
    }
    if (host->receivedDataLength != kDatagramSize)
        return 0;
    const uint8_t* data = host->receivedData;
    const uint8_t* time = data + sizeof(kPingMagic);
    if (std::memcmp(data, kPingMagic, sizeof(kPingMagic)) == 0)
    {
        SendDatagram(host, host->receivedAddress, kPongMagic, time);
        return 1;
    }
    if (std::memcmp(data, kPongMagic, sizeof(kPongMagic)) == 0)
    {
        QueueEvent(kMessagePong, ToSystemAddress(host->receivedAddress), kUnassignedPeerGUID, time, 8);
        return 1;
    }
    return 0;
}

bool Peer::Ping(const char* hostName, uint16_t port)
{
    Implementation& self = *m_Implementation;
    uint32_t binaryAddress = 0;
    if (!self.host || port == 0 || !ResolveHostName(hostName, binaryAddress))
        return false;
    const uint64_t now = GetTime();
    uint8_t time[8];
    for (int i = 0; i < 8; ++i)
        time[i] = static_cast<uint8_t>(now >> (56 - 8 * i));
    return SendDatagram(self.host, ToENetAddress(SystemAddress{binaryAddress, port}), kPingMagic, time);
}
