/*
 * Pump hands received packets to the derived service's HandlePacket, flushes the peer, then writes
 * the log lines the rate limits held back. Without regular calls, nothing is answered and held
 * lines stay unwritten.
 */
#include "Tools/NetServices/NetService.h"

#include <cstdio>

#include "Runtime/Network/Transport/TransportSeams.h"

NetService::NetService(const char* name) : m_Name(name) {}

bool NetService::Start(uint16_t port, int maxConnections)
{
    return m_Peer.Startup(maxConnections, port);
}

void NetService::Pump()
{
    while (Packet* packet = m_Peer.Receive())
    {
        // Handlers read the first byte unchecked, so empty packets stop here.
        if (packet->length)
            HandlePacket(*packet);
        // The packet goes back to the peer now, so a handler must copy what it wants to keep.
        m_Peer.DeallocatePacket(packet);
    }
    m_Peer.Flush();
    const uint64_t now = GetTransportTime();
    for (auto& [kind, limit] : m_LogLimits)
    {
        const std::string held = limit.Flush(now);
        if (!held.empty())
            Log(held);
    }
}

void NetService::LogLimited(const std::string& kind, const std::string& line)
{
    // Each kind gets its own limit on first use.
    const std::string text = m_LogLimits[kind].Pass(line, GetTransportTime());
    if (!text.empty())
        Log(text);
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
