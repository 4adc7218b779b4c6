// NAT facilitation: servers stay connected; a client asks for the server of
// a transport identifier (68). Both ends then hear of each other (74, with
// the other end's address and identifier), or the client hears that the
// target is not connected (69). On one machine or an open network nothing
// needs punching: the client connects to the address it was given.

#include "Runtime/Network/NetworkEnums.h"
#include "Tools/NetServices/NetService.h"

namespace
{
BitStream Success(bool started, const SystemAddress& otherEnd, PeerGUID otherGUID)
{
    BitStream message;
    message.Write(static_cast<uint8_t>(kMessageNATPunchthroughSucceeded));
    message.Write(static_cast<uint8_t>(started ? 1 : 0));
    message.Write(otherEnd);
    message.Write(otherGUID.g);
    return message;
}
} // namespace

FacilitatorService::FacilitatorService() : NetService("Facilitator") {}

void FacilitatorService::HandlePacket(const Packet& packet)
{
    switch (packet.data[0])
    {
    case kMessageNewIncomingConnection: m_Connected[packet.guid.g] = packet.systemAddress; return;
    case kMessageDisconnectionNotification:
    case kMessageConnectionLost: m_Connected.erase(packet.guid.g); return;
    case kMessageNATPunchthroughRequest:
    {
        BitStream request(packet.data, packet.length, false);
        uint64_t target = 0;
        if (!request.IgnoreBits(8) || !request.Read(target))
            return;
        const auto found = m_Connected.find(target);
        if (found == m_Connected.end())
        {
            BitStream answer;
            answer.Write(static_cast<uint8_t>(kMessageNATTargetNotConnected));
            answer.Write(target);
            SendTo(packet.systemAddress, answer);
            Log("target " + PeerGUID{target}.ToString() + " is not connected");
            return;
        }
        SendTo(found->second, Success(false, packet.systemAddress, packet.guid));
        SendTo(packet.systemAddress, Success(true, found->second, PeerGUID{target}));
        Log("introduced " + packet.systemAddress.ToString() + " to " + found->second.ToString());
        return;
    }
    default: return;
    }
}
