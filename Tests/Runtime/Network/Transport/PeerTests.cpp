// The transport on 127.0.0.1: the handshake and what it refuses, how a
// connection ends, what a hostile sender cannot make us deliver, pings and
// remote procedure calls.

#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "Runtime/Network/Transport/TransportSeams.h"

#include "Tests/Runtime/Network/Transport/PeerTestSupport.h"

namespace
{
TEST_F(PeerTest, AcceptedConnectionIsAnnouncedOnBothEndsWithTheOtherSidesIdentifier)
{
    TestPeer& server = AddPeer(4);
    TestPeer& client = AddPeer(1);
    server.peer.SetIncomingPassword("secret", 6);
    ASSERT_TRUE(Connect(client, server, "secret"));
    EXPECT_EQ(client.received.front().identifier, kMessageConnectionRequestAccepted);
    EXPECT_EQ(client.received.front().guid, server.peer.GetMyGUID());
    EXPECT_EQ(client.received.front().from, (SystemAddress{0x7F000001, server.Port()}));
    EXPECT_EQ(server.received.front().guid, client.peer.GetMyGUID());
    const SystemAddress clientAddress = server.received.front().from;
    EXPECT_EQ(server.peer.GetGuidFromSystemAddress(clientAddress), client.peer.GetMyGUID());
    EXPECT_EQ(server.peer.GetConnectionCount(), 1);

    // Both reliabilities arrive, in order per channel.
    const uint8_t first[] = {200, 1};
    const uint8_t second[] = {200, 2};
    const SystemAddress serverAddress = client.received.front().from;
    EXPECT_TRUE(client.peer.Send(first, sizeof(first), kHighPriority, kReliableOrdered, 0, serverAddress, false));
    EXPECT_TRUE(client.peer.Send(second, sizeof(second), kHighPriority, kUnreliableSequenced, 0, serverAddress, false));
    ASSERT_TRUE(PumpUntil([&] { return server.received.size() == 3; }));
    EXPECT_EQ(server.received[1].data, (std::vector<uint8_t>{200, 1}));
    EXPECT_EQ(server.received[2].data, (std::vector<uint8_t>{200, 2}));
    EXPECT_EQ(server.received[1].guid, client.peer.GetMyGUID());

    // Nobody else is connected: a broadcast that leaves the client out reaches nobody.
    EXPECT_TRUE(server.peer.Send(first, sizeof(first), kHighPriority, kReliableOrdered, 0, clientAddress, true));
    EXPECT_FALSE(server.peer.Send(first, sizeof(first), kHighPriority, kReliableOrdered, Peer::kChannelCount,
                                  clientAddress, false))
        << "the handshake's channel is not the engine's";
    PumpFor(50);
    EXPECT_EQ(client.received.size(), 1u);
}

TEST_F(PeerTest, RefusedConnectionsReportTheirReasonAndAreNeverAnnounced)
{
    struct Refusal
    {
        const char* what;
        const char* password;
        int maximumIncoming;
        uint8_t expected;
    };
    const Refusal refusals[] = {
        {"wrong password", "guess", 4, kMessageInvalidPassword},
        {"a password too long by one byte", "secret!", 4, kMessageInvalidPassword},
        {"no password", "", 4, kMessageInvalidPassword},
        {"server full", "secret", 0, kMessageNoFreeIncomingConnections},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.what);
        TestPeer& server = AddPeer(4);
        TestPeer& client = AddPeer(1);
        server.peer.SetIncomingPassword("secret", 6);
        server.peer.SetMaximumIncomingConnections(refusal.maximumIncoming);
        TransportLogCapture log;
        ASSERT_TRUE(client.peer.Connect("127.0.0.1", server.Port(), refusal.password, std::strlen(refusal.password),
                                        3, 100));
        ASSERT_TRUE(PumpUntil([&] { return !client.received.empty(); }));
        PumpFor(100);
        EXPECT_EQ(client.Identifiers(), (std::vector<uint8_t>{refusal.expected}));
        EXPECT_TRUE(server.received.empty());
        EXPECT_EQ(server.peer.GetConnectionCount(), 0);
        for (const std::string& line : log.Lines())
            EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

TEST_F(PeerTest, ASecondConnectionToTheSameSystemIsReportedAsAlreadyConnected)
{
    TestPeer& server = AddPeer(4);
    TestPeer& client = AddPeer(2);
    ASSERT_TRUE(Connect(client, server));
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", server.Port(), "", 0, 3, 100));
    ASSERT_TRUE(PumpUntil([&] { return client.Has(kMessageAlreadyConnected); }));
    EXPECT_EQ(server.peer.GetConnectionCount(), 1);
}

TEST_F(PeerTest, AConnectionToAClosedPortFailsAfterItsAttempts)
{
    TestPeer& client = AddPeer(1);
    uint16_t closedPort = 0;
    {
        Peer probe;
        ASSERT_TRUE(probe.Startup(1, 0));
        closedPort = probe.GetInternalID().port;
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", closedPort, "", 0, 2, 100));
    ASSERT_TRUE(PumpUntil([&] { return !client.received.empty(); }));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(client.Identifiers(), (std::vector<uint8_t>{kMessageConnectionAttemptFailed}));
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_FALSE(client.peer.Connect("no.such.host.invalid", closedPort, "", 0, 2, 100));
}

TEST_F(PeerTest, AGoodbyeIsADisconnectionAndSilenceALoss)
{
    TestPeer& server = AddPeer(4);
    TestPeer& leaving = AddPeer(1);
    TestPeer& killed = AddPeer(1);
    ASSERT_TRUE(Connect(leaving, server));
    ASSERT_TRUE(Connect(killed, server));
    server.received.clear();

    leaving.peer.Shutdown(100);
    ASSERT_TRUE(PumpUntil([&] { return server.Has(kMessageDisconnectionNotification); }));
    EXPECT_FALSE(server.Has(kMessageConnectionLost));

    killed.serviced = false;
    ASSERT_TRUE(PumpUntil([&] { return server.Has(kMessageConnectionLost); }));
    EXPECT_EQ(server.peer.GetConnectionCount(), 0);

    // The server closing on its own side reports nothing there.
    TestPeer& closed = AddPeer(1);
    ASSERT_TRUE(Connect(closed, server));
    server.received.clear();
    server.peer.CloseConnection(SystemAddress{0x7F000001, closed.Port()}, true);
    ASSERT_TRUE(PumpUntil([&] { return closed.Has(kMessageDisconnectionNotification); }));
    PumpFor(50);
    EXPECT_TRUE(server.received.empty());
}

TEST_F(PeerTest, PacketsClaimingToBeConnectionEventsAreDropped)
{
    TestPeer& server = AddPeer(4);
    TestPeer& client = AddPeer(1);
    ASSERT_TRUE(Connect(client, server));
    server.received.clear();
    const SystemAddress serverAddress = client.received.front().from;

    std::vector<std::vector<uint8_t>> hostile = {
        {kMessageConnectionAttemptFailed},
        {kMessageNewIncomingConnection, 1, 2, 3},
        {kMessageTimestamp, 0, 0, 0, 0, 0, 0, 0, 1, kMessageConnectionLost},
        {kMessagePong, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    const std::vector<uint8_t> honest = {kMessageTimestamp, 0, 0, 0, 0, 0, 0, 0, 1, 200};
    TransportLogCapture log;
    for (const std::vector<uint8_t>& packet : hostile)
        client.peer.Send(packet.data(), packet.size(), kHighPriority, kReliableOrdered, 0, serverAddress, false);
    client.peer.Send(honest.data(), honest.size(), kHighPriority, kReliableOrdered, 0, serverAddress, false);
    ASSERT_TRUE(PumpUntil([&] { return !server.received.empty(); }));
    ASSERT_EQ(server.received.size(), 1u);
    EXPECT_EQ(server.received[0].data, honest);
    EXPECT_TRUE(log.Contains("claims to be connection message 15"));
    EXPECT_TRUE(log.Contains("claims to be connection message 20"));
}

// A plain ENet host speaks the socket protocol but not our handshake: it is
// never announced, what it sends is dropped, and it is let go in the end.
TEST_F(PeerTest, ASystemThatSkipsTheHandshakeIsNeverLetIn)
{
    TestPeer& server = AddPeer(4);
    ENetHost* raw = enet_host_create(nullptr, 1, 9, 0, 0);
    ASSERT_NE(raw, nullptr);
    ENetAddress address;
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = server.Port();
    ENetPeer* rawPeer = enet_host_connect(raw, &address, 9, 0);
    ASSERT_NE(rawPeer, nullptr);
    TransportLogCapture log;
    bool rawConnected = false;
    bool rawDisconnected = false;
    auto serviceRaw = [&] {
        ENetEvent event;
        while (enet_host_service(raw, &event, 0) > 0)
        {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
            {
                rawConnected = true;
                const uint8_t payload[] = {200, 0};
                enet_peer_send(rawPeer, 0, enet_packet_create(payload, sizeof(payload), ENET_PACKET_FLAG_RELIABLE));
            }
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                rawDisconnected = true;
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
    };
    EXPECT_TRUE(PumpUntil([&] {
        serviceRaw();
        return rawDisconnected;
    }));
    EXPECT_TRUE(rawConnected);
    EXPECT_TRUE(server.received.empty());
    EXPECT_TRUE(log.Contains("arrived before its connection was accepted"));
    enet_host_destroy(raw);
}

// ENet's connection request (its header, then the connect command) as a
// forger sends it from addresses that never answer.
std::vector<uint8_t> ConnectRequest(enet_uint32 connectID)
{
    std::vector<uint8_t> datagram(sizeof(ENetProtocolHeader) + sizeof(ENetProtocolConnect), 0);
    auto* header = reinterpret_cast<ENetProtocolHeader*>(datagram.data());
    header->peerID = ENET_HOST_TO_NET_16(ENET_PROTOCOL_MAXIMUM_PEER_ID | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
    header->sentTime = ENET_HOST_TO_NET_16(1);
    auto* connect = reinterpret_cast<ENetProtocolConnect*>(datagram.data() + sizeof(ENetProtocolHeader));
    connect->header.command = ENET_PROTOCOL_COMMAND_CONNECT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
    connect->header.channelID = 0xFF;
    connect->header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    connect->incomingSessionID = connect->outgoingSessionID = 0xFF;
    connect->mtu = ENET_HOST_TO_NET_32(1400);
    connect->windowSize = ENET_HOST_TO_NET_32(32768);
    connect->channelCount = ENET_HOST_TO_NET_32(9);
    connect->packetThrottleInterval = ENET_HOST_TO_NET_32(5000);
    connect->packetThrottleAcceleration = ENET_HOST_TO_NET_32(2);
    connect->packetThrottleDeceleration = ENET_HOST_TO_NET_32(2);
    connect->connectID = connectID;
    return datagram;
}

// 300 forged connection requests (15 KB) take every slot of a server and
// are never confirmed. A real peer still gets in, within the one second its
// own attempts allow, and does so again once the forged ones have expired.
TEST_F(PeerTest, AFloodOfForgedConnectionRequestsKeepsNoRealPeerOut)
{
    PeerSettings settings = ShortTimeouts();
    settings.halfOpenMilliseconds = 200;
    TestPeer& server = AddPeer(32, settings);
    TestPeer& first = AddPeer(1);
    TestPeer& second = AddPeer(1);
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(server.Port());
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto flood = [&](enet_uint32 firstID) {
        for (enet_uint32 id = firstID; id < firstID + 300; ++id)
        {
            const std::vector<uint8_t> request = ConnectRequest(id);
            sendto(socket, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                   sizeof(target));
        }
        PumpFor(20);
    };
    flood(1);
    ASSERT_TRUE(first.peer.Connect("127.0.0.1", server.Port(), "", 0, 2, 500));
    EXPECT_TRUE(PumpUntil([&] { return first.Has(kMessageConnectionRequestAccepted); }, 1500));
    EXPECT_FALSE(first.Has(kMessageConnectionAttemptFailed));

    flood(1000);
    PumpFor(300); // the forged requests expire
    ASSERT_TRUE(second.peer.Connect("127.0.0.1", server.Port(), "", 0, 2, 500));
    EXPECT_TRUE(PumpUntil([&] { return second.Has(kMessageConnectionRequestAccepted); }, 1500));
    EXPECT_FALSE(second.Has(kMessageConnectionAttemptFailed));
    close(socket);
}

// A connected system sending thousands of packets that claim to be
// connection events: each is dropped, but the line saying so is written a
// few times a second, with the count of the others.
TEST_F(PeerTest, ALineThatAFloodRepeatsIsWrittenAFewTimesASecond)
{
    static uint64_t s_Now = 5000;
    SetTransportClock([] { return s_Now; });
    TestPeer& server = AddPeer(4);
    TestPeer& client = AddPeer(1);
    ASSERT_TRUE(Connect(client, server));
    const SystemAddress serverAddress = client.received.front().from;
    TransportLogCapture log;
    const uint8_t claim[] = {kMessageConnectionLost};
    constexpr int kPackets = 2000;
    for (int i = 0; i < kPackets; ++i)
        client.peer.Send(claim, sizeof(claim), kHighPriority, kReliableOrdered, 0, serverAddress, false);
    const uint8_t honest[] = {200};
    client.peer.Send(honest, sizeof(honest), kHighPriority, kReliableOrdered, 0, serverAddress, false);
    ASSERT_TRUE(PumpUntil([&] { return server.Has(200); }, 10000));
    EXPECT_EQ(log.Lines().size(), 4u);
    s_Now += 1000;
    PumpFor(10);
    ASSERT_EQ(log.Lines().size(), 5u);
    EXPECT_EQ(log.Lines().back().rfind(std::to_string(kPackets - 4) + " more like it: Dropped a packet from ", 0), 0u)
        << log.Lines().back();
    SetTransportClock(nullptr);
}

TEST_F(PeerTest, APingIsAnsweredWithoutAConnection)
{
    TestPeer& asked = AddPeer(1);
    TestPeer& asking = AddPeer(1);
    ASSERT_TRUE(asking.peer.Ping("127.0.0.1", asked.Port()));
    ASSERT_TRUE(PumpUntil([&] { return asking.Has(kMessagePong); }));
    EXPECT_EQ(asking.received[0].from, (SystemAddress{0x7F000001, asked.Port()}));
    EXPECT_EQ(asking.received[0].data.size(), 9u);
    EXPECT_TRUE(asked.received.empty());
    EXPECT_EQ(asked.peer.GetConnectionCount(), 0);
}

struct CallRecord
{
    std::string name;
    std::vector<uint8_t> parameters;
    uint32_t bits = 0;
    bool hasTimestamp = false;
    uint64_t timestamp = 0;
    PeerGUID sender;
};

void RecordCall(RPCParameters* call)
{
    auto* record = static_cast<CallRecord*>(call->userData);
    record->name = call->functionName;
    record->bits = call->numberOfBitsOfData;
    record->parameters.assign(call->input, call->input + (call->numberOfBitsOfData + 7) / 8);
    record->hasTimestamp = call->hasTimestamp;
    record->timestamp = call->remoteTimestamp;
    record->sender = call->senderGUID;
}

uint64_t FixedTime()
{
    return 0x1122334455ull;
}

TEST_F(PeerTest, ARemoteProcedureCallRunsTheFunctionOfItsName)
{
    TestPeer& server = AddPeer(4);
    TestPeer& client = AddPeer(1);
    ASSERT_TRUE(Connect(client, server));
    server.received.clear();
    CallRecord record;
    server.peer.RegisterAsRemoteProcedureCall("Greet", &RecordCall, &record);

    BitStream parameters;
    parameters.Write(true);
    parameters.Write(int32_t(42));
    SetTransportClock(&FixedTime);
    ASSERT_TRUE(client.peer.RPC("Greet", &parameters, kHighPriority, kReliableOrdered, 0,
                                client.received.front().from, false, true));
    SetTransportClock(nullptr);
    ASSERT_TRUE(client.peer.RPC("Unknown", nullptr, kHighPriority, kReliableOrdered, 0, client.received.front().from,
                                false, false));
    ASSERT_TRUE(PumpUntil([&] { return server.received.size() == 2; }));
    EXPECT_EQ(server.received[0].identifier, kMessageRemoteProcedureCall);
    EXPECT_EQ(server.received[0].data[0], kMessageTimestamp);

    const SystemAddress from = server.received[0].from;
    EXPECT_EQ(server.peer.HandleRPCPacket(server.received[0].data.data(),
                                          static_cast<uint32_t>(server.received[0].data.size()), from),
              "");
    EXPECT_EQ(record.name, "Greet");
    EXPECT_EQ(record.bits, 33u);
    EXPECT_EQ(record.parameters, (std::vector<uint8_t>{0x80, 0x00, 0x00, 0x15, 0x00}));
    EXPECT_TRUE(record.hasTimestamp);
    EXPECT_EQ(record.timestamp, 0x1122334455ull);
    EXPECT_EQ(record.sender, client.peer.GetMyGUID());

    const std::string unknown = server.peer.HandleRPCPacket(
        server.received[1].data.data(), static_cast<uint32_t>(server.received[1].data.size()), from);
    EXPECT_NE(unknown.find("unregistered remote procedure 'Unknown'"), std::string::npos) << unknown;

    // A bit count beyond the packet, and a name that is no string.
    const std::vector<std::vector<uint8_t>> malformed = {
        {kMessageRemoteProcedureCall, 0, 5, 'G', 'r', 'e', 'e', 't', 0, 0, 1, 0},
        {kMessageRemoteProcedureCall, 0x0F, 0xFF, 'G'},
        {kMessageTimestamp, 1, 2},
    };
    record.name.clear();
    for (const std::vector<uint8_t>& packet : malformed)
    {
        const std::string error =
            server.peer.HandleRPCPacket(packet.data(), static_cast<uint32_t>(packet.size()), from);
        EXPECT_NE(error.find("malformed"), std::string::npos) << error;
    }
    EXPECT_EQ(record.name, "") << "no malformed call reached the function";
}
} // namespace
