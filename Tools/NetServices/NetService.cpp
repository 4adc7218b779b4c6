#include "Tools/NetServices/NetService.h"

#include <cstdio>

NetService::NetService(const char* name) : m_Name(name) {}

bool NetService::Start(uint16_t port, int maxConnections)
{
    return m_Peer.Startup(maxConnections, port);
}

void NetService::Pump()
{
    while (Packet* packet = m_Peer.Receive())
    {
        if (packet->length)
            HandlePacket(*packet);
        m_Peer.DeallocatePacket(packet);
    }
    m_Peer.Flush();
}

void NetService::Log(const std::string& line) const
{
    if (m_Log)
        m_Log(m_Name + ": " + line);
    else
        std::printf("%s: %s\n", m_Name.c_str(), line.c_str());
}

bool NetService::SendTo(const SystemAddress& address, const BitStream& message)
{
    return m_Peer.Send(message, kHighPriority, kReliableOrdered, 0, address, false);
}
