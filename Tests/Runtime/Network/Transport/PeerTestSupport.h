#pragma once
// Two or more peers of the layer on 127.0.0.1, serviced by the test's thread
// until what it waits for has arrived. Time-outs are short so that losses
// and failures show within a fraction of a second.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Network/Transport/Peer.h"

struct ReceivedPacket
{
    uint8_t identifier;
    SystemAddress from;
    PeerGUID guid;
    std::vector<uint8_t> data;
};

struct TestPeer
{
    explicit TestPeer(const PeerSettings& settings) : peer(settings) {}

    void Pump()
    {
        while (Packet* packet = peer.Receive())
        {
            received.push_back({GetPacketIdentifier(packet->data, packet->length), packet->systemAddress,
                                packet->guid, std::vector<uint8_t>(packet->data, packet->data + packet->length)});
            peer.DeallocatePacket(packet);
        }
    }
    bool Has(uint8_t identifier) const
    {
        for (const ReceivedPacket& packet : received)
        {
            if (packet.identifier == identifier)
                return true;
        }
        return false;
    }
    std::vector<uint8_t> Identifiers() const
    {
        std::vector<uint8_t> identifiers;
        for (const ReceivedPacket& packet : received)
            identifiers.push_back(packet.identifier);
        return identifiers;
    }
    uint16_t Port() const { return peer.GetInternalID().port; }

    Peer peer;
    std::vector<ReceivedPacket> received;
    // A peer the test stops servicing behaves as a process that was killed.
    bool serviced = true;
};

// Services every serviced peer (and runs the extra step, when given) until
// the condition holds; false when it did not within the time.
inline bool PumpPeersUntil(const std::vector<std::unique_ptr<TestPeer>>& peers,
                           const std::function<bool()>& condition, int milliseconds,
                           const std::function<void()>& extraStep = {})
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        if (extraStep)
            extraStep();
        for (const auto& peer : peers)
        {
            if (peer->serviced)
                peer->Pump();
        }
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

inline PeerSettings ShortTimeouts()
{
    PeerSettings settings;
    settings.connectionLostAfterMilliseconds = 300;
    settings.handshakeMilliseconds = 300;
    return settings;
}

class PeerTest : public testing::Test
{
protected:
    TestPeer& AddPeer(int maxConnections, const PeerSettings& settings = ShortTimeouts())
    {
        m_Peers.push_back(std::make_unique<TestPeer>(settings));
        EXPECT_TRUE(m_Peers.back()->peer.Startup(maxConnections, 0));
        return *m_Peers.back();
    }

    // Services every serviced peer until the condition holds; false after the time.
    bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 3000)
    {
        return PumpPeersUntil(m_Peers, condition, milliseconds);
    }
    void PumpFor(int milliseconds)
    {
        PumpUntil([] { return false; }, milliseconds);
    }

    // Connects and waits for both ends to see it.
    bool Connect(TestPeer& client, TestPeer& server, const std::string& password = "")
    {
        if (!client.peer.Connect("127.0.0.1", server.Port(), password.data(), password.size(), 3, 100))
            return false;
        return PumpUntil([&] {
            return client.Has(kMessageConnectionRequestAccepted) && server.Has(kMessageNewIncomingConnection);
        });
    }

private:
    std::vector<std::unique_ptr<TestPeer>> m_Peers;
};

// Every line logged on the main thread while it lives.
class TransportLogCapture
{
public:
    TransportLogCapture()
    {
        s_Current = this;
        SetLogCallback(&Record, false);
    }
    ~TransportLogCapture()
    {
        SetLogCallback(nullptr, false);
        s_Current = nullptr;
    }
    bool Contains(const std::string& text) const
    {
        for (const std::string& line : m_Lines)
        {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    static void Record(const char* message, const char*, LogType) { s_Current->m_Lines.push_back(message); }
    std::vector<std::string> m_Lines;
    static inline TransportLogCapture* s_Current = nullptr;
};
