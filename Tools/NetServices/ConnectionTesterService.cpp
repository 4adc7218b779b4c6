// The connection tester: a request test (253, the game's port) is answered
// by connecting back to that port (the machine then hears from the tester:
// it can be reached) or by 254 (the port is blocked); a NAT test (252) by
// 108 and the configured NAT type.

#include "Runtime/Network/NetworkEnums.h"
#include "Tools/NetServices/NetService.h"

ConnectionTesterService::ConnectionTesterService() : NetService("Connection tester") {}

void ConnectionTesterService::HandlePacket(const Packet& packet)
{
    BitStream message(packet.data, packet.length, false);
    message.IgnoreBits(8);
    switch (packet.data[0])
    {
    case kMessageTesterNATRequest:
    {
        BitStream answer;
        answer.Write(static_cast<uint8_t>(kMessageTesterNATType));
        answer.Write(static_cast<uint8_t>(m_NATType));
        SendTo(packet.systemAddress, answer);
        return;
    }
    case kMessageTesterRequest:
    {
        int32_t port = 0;
        if (!message.Read(port) || port <= 0 || port > 0xFFFF)
            return;
        if (m_Answer == kPortBlocked)
        {
            BitStream answer;
            answer.Write(static_cast<uint8_t>(kMessageTesterPortBlocked));
            SendTo(packet.systemAddress, answer);
            return;
        }
        const std::string host = packet.systemAddress.ToString(false);
        if (m_Peer.Connect(host.c_str(), static_cast<uint16_t>(port), "", 0, 12, 500))
            m_ConnectingBack.push_back(SystemAddress{packet.systemAddress.binaryAddress, static_cast<uint16_t>(port)});
        Log("connecting back to " + host + ":" + std::to_string(port));
        return;
    }
    case kMessageConnectionRequestAccepted:
        // The machine could be reached; that was all.
        if (std::erase(m_ConnectingBack, packet.systemAddress))
            m_Peer.CloseConnection(packet.systemAddress, true);
        return;
    default: return;
    }
}
