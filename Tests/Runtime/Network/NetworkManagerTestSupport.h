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
#include "Tests/Runtime/Network/Transport/PeerTestSupport.h"

class GameObject;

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

    // What the listener script heard since the last call, " | " between messages.
    static std::string DrainTrace();
    static std::string CallScript(const char* method, std::vector<void*> arguments = {});

    // A packet as the transport delivers it, run through the manager.
    void Inject(const std::vector<uint8_t>& bytes, const SystemAddress& from = SystemAddress{0x01020304, 5});

    // A bare client that completed the engine's handshake: connected, init
    // request sent, init received. Its init message is kept.
    TestPeer& JoinBareClient(std::vector<uint8_t>* initMessage = nullptr);

    GameObject& NewGameObject(const char* name);

    // The script that records the messages, on a game object of its own.
    GameObject* m_Listener = nullptr;

private:
    std::vector<std::unique_ptr<TestPeer>> m_BarePeers;
    std::set<int> m_ExistingGameObjects;
};

// Every main-thread log line while it lives.
using NetworkLogCapture = TransportLogCapture;

// Bytes of the engine's messages, as a bare peer writes them.
std::vector<uint8_t> ClientInitRequest();
std::vector<uint8_t> ClientInit(int serverID, int ownID, int batchSize, const std::vector<int32_t>& batches,
                                int claimedCount = -1);
std::vector<int32_t> ReadInts(const std::vector<uint8_t>& bytes, size_t firstByte);
