#pragma once
// One engine per test program, with the network manager in slot 15 and a
// script that records every networking message, against bare peers of the
// transport that the tests drive by hand. Time-outs are short, so failures
// and losses show within a fraction of a second.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Network/Transport/PeerTestSupport.h"
#include "Tools/NetServices/NetService.h"

class GameObject;
class NetService;

class NetworkManagerTest : public testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    NetworkManager& Manager();
    // A bare peer of the transport, started, with the same short time-outs.
    TestPeer& AddBarePeer(int maxConnections = 4);
    // One engine frame's pump and every bare peer's, until the condition
    // holds; false when it did not within the time.
    bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 3000);
    void PumpFor(int milliseconds);
    // An outside service of this process, pumped with the peers; started on a free port.
    template <class Service>
    Service& AddService()
    {
        auto service = std::make_unique<Service>();
        Service& added = *service;
        service->SetLogSink([](const std::string& line) { LogString(line.c_str()); });
        EXPECT_TRUE(service->Start(0));
        m_Services.push_back(std::move(service));
        return added;
    }

    // What the listener script heard since the last call, " | " between messages.
    static std::string DrainTrace();
    static std::string CallScript(const char* method, std::vector<void*> arguments = {});

    // A packet as the transport delivers it, run through the manager.
    void Inject(const std::vector<uint8_t>& bytes, const SystemAddress& from = SystemAddress{0x01020304, 5});

    // A bare client that completed the engine's handshake: connected, init
    // request sent, init received. Its init message is kept.
    TestPeer& JoinBareClient(std::vector<uint8_t>* initMessage = nullptr);
    // The engine as a client of the bare server, given player ID 1 and
    // batches 2 and 3; the engine's address as the server sees it.
    SystemAddress JoinEngineAsClient(TestPeer& server);

    GameObject& NewGameObject(const char* name);
    // A script component of the test assembly's class (namespace NetworkTests).
    Component& AddScript(GameObject& gameObject, const char* className);
    // A network view on the game object with the ID and mode, in the lists.
    NetworkView& AddNetworkView(GameObject& gameObject, const NetworkViewID& viewID,
                                int mode = kStateSyncReliableDeltaCompressed);
    // Every packet of the peer with the identifier, in arrival order.
    static std::vector<ReceivedPacket> PacketsOf(const TestPeer& peer, uint8_t identifier);
    static void Send(TestPeer& peer, const SystemAddress& to, const std::vector<uint8_t>& bytes);

    // The script that records the messages, on a game object of its own.
    GameObject* m_Listener = nullptr;

private:
    std::vector<std::unique_ptr<TestPeer>> m_BarePeers;
    std::vector<std::unique_ptr<NetService>> m_Services;
    std::set<int> m_ExistingGameObjects;
};

// Every main-thread log line while it lives.
using NetworkLogCapture = TransportLogCapture;

// Bytes of the engine's messages, as a bare peer writes them.
std::vector<uint8_t> ClientInitRequest();
std::vector<uint8_t> ClientInit(int serverID, int ownID, int batchSize, const std::vector<int32_t>& batches,
                                int claimedCount = -1);
std::vector<int32_t> ReadInts(const std::vector<uint8_t>& bytes, size_t firstByte);
std::vector<uint8_t> BytesOf(const BitStream& stream);
// A call's packet as the transport sends it.
std::vector<uint8_t> RPCPacket(const char* name, const BitStream& parameters, const uint64_t* timestamp = nullptr);
// The parameter stream of a received call's packet.
BitStream RPCParametersOfPacket(const std::vector<uint8_t>& packet, std::string* name = nullptr);
// A script call's parameter stream header: view ID, mode, relay bit and player.
BitStream RPCHeader(const NetworkViewID& viewID, uint32_t mode, int relayTo = -1);
// Hexadecimal bytes, "00 1F ...", for goldens.
std::string Hex(const std::vector<uint8_t>& bytes);

// The transport clock stays at this many milliseconds while it lives.
class FixedTransportClock
{
public:
    explicit FixedTransportClock(uint64_t milliseconds);
    ~FixedTransportClock();
};

// The networking time-outs' clock, moved by hand while it lives; each one
// starts later than the one before.
class ManualNetworkClock
{
public:
    ManualNetworkClock();
    ~ManualNetworkClock();
    void Advance(double seconds) { s_Now += seconds; }

private:
    static double Now() { return s_Now; }
    static inline double s_Now = 1000.0;
};
