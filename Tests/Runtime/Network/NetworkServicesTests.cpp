// The engine with the outside services: the relay proxy (its messages 132 to
// 136 byte by byte against a bare proxy, and state and calls relayed both
// ways through the real one), the connection tester and NAT facilitation.

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
const SystemAddress kProxiedClient{0x0A000009, 7000};

std::vector<uint8_t> FromClient(const SystemAddress& client, const std::vector<uint8_t>& message)
{
    BitStream wrapped;
    wrapped.Write(static_cast<uint8_t>(kMessageProxyFromClient));
    wrapped.Write(client);
    wrapped.WriteBytes(message.data(), message.size());
    return BytesOf(wrapped);
}

std::vector<uint8_t> InitialPose(const NetworkViewID& viewID, Vector3f position)
{
    BitStream message;
    message.Write(static_cast<uint8_t>(kMessageTimestamp));
    message.Write(uint64_t(1));
    message.Write(static_cast<uint8_t>(kMessageInitialState));
    viewID.Write(message);
    dynamic_array<uint8_t> state;
    NetworkBitPacker packer(message, &state, nullptr, 0, false);
    Quaternionf rotation(0, 0, 0, 1);
    Vector3f scale(1, 1, 1);
    packer.Serialize(position, 0.00001f);
    packer.Serialize(rotation, 0.0001f);
    packer.Serialize(scale, 0.00001f);
    return BytesOf(message);
}

std::vector<uint8_t> NoteCall(const NetworkViewID& viewID, uint32_t mode, const char* text)
{
    BitStream parameters = RPCHeader(viewID, mode);
    parameters.WriteString(text);
    return RPCPacket("Note", parameters);
}

TEST_F(NetworkManagerTest, AServerBehindTheProxySpeaksItsMessages)
{
    FixedTransportClock clock(0x10);
    TestPeer& proxy = AddBarePeer();
    Manager().SetUseProxy(true);
    ASSERT_TRUE(Manager().SetProxyAddress("127.0.0.1", proxy.Port()));
    Manager().SetIncomingPassword("pw");
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return proxy.Has(kMessageProxyServerInit); }));
    // 136, version 1, then the password clients must give: present, length 2, "pw".
    EXPECT_EQ(Hex(PacketsOf(proxy, kMessageProxyServerInit)[0].data), "88 00 00 00 01 80 00 00 01 38 3B 80");
    const SystemAddress server = PacketsOf(proxy, kMessageProxyServerInit)[0].from;

    NetworkLogCapture log;
    Send(proxy, server, {kMessageProxyServerInit, 0, 0, 0, 3, 0x12, 0x34});
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetRelayPort() == 0x1234; }));
    EXPECT_EQ(DrainTrace(), "OnServerInitialized -2");
    EXPECT_TRUE(log.Contains("Successfully initialized relay service from proxy server. Using port 4660."));

    // A client of the proxy asks to join: 135, its address, 131, the proxy's version, ours.
    Send(proxy, server, FromClient(kProxiedClient, {kMessageClientInitRequest, 0, 0, 0, 1, 0, 0, 0, 1}));
    ASSERT_TRUE(PumpUntil([&] { return proxy.Has(kMessageProxyRelay); }));
    const std::vector<uint8_t> init = PacketsOf(proxy, kMessageProxyRelay)[0].data;
    // 134, the client's address (inverted IPv4, port), then the init for it.
    EXPECT_EQ(Hex(std::vector<uint8_t>(init.begin(), init.begin() + 8)), "86 F5 FF FF F6 1B 58 81");
    ASSERT_NE(Manager().FindPlayerByAddress(kProxiedClient), nullptr);
    EXPECT_TRUE(Manager().FindPlayerByAddress(kProxiedClient)->throughProxy);
    EXPECT_EQ(DrainTrace(), "OnPlayerConnected 1 from 10.0.0.9");

    // Its state (inner identifier behind a timestamp) and its calls.
    GameObject& owned = NewGameObject("Owned");
    AddNetworkView(owned, NetworkViewID::Allocated(50));
    Send(proxy, server, FromClient(kProxiedClient, InitialPose(NetworkViewID::Allocated(50), Vector3f(3, 2, 1))));
    ASSERT_TRUE(PumpUntil([&] { return owned.GetComponent<Transform>().GetLocalPosition() == Vector3f(3, 2, 1); }));
    GameObject& target = NewGameObject("Target");
    NetworkView& targetView = AddNetworkView(target, NetworkViewID::Scene(1), kStateSyncOff);
    AddScript(target, "RPCTarget");
    Send(proxy, server, FromClient(kProxiedClient, NoteCall(NetworkViewID::Scene(1), kRPCToServer, "via proxy")));
    ASSERT_TRUE(PumpUntil([&] { return DrainTrace() == "Note via proxy from 1 at SceneID: 1 Level Prefix: 0"; }));

    // The server's calls for it go to the proxy as 134, its address, the call.
    BitStream arguments;
    arguments.WriteString("back");
    ASSERT_TRUE(Manager().SendRPC(targetView, "Note", kRPCToOthers, -1, arguments));
    ASSERT_TRUE(PumpUntil([&] { return PacketsOf(proxy, kMessageProxyRelay).size() == 2; }));
    const std::vector<uint8_t> call = PacketsOf(proxy, kMessageProxyRelay)[1].data;
    EXPECT_EQ(GetPacketIdentifier(call.data() + 7, static_cast<uint32_t>(call.size() - 7)), kMessageRemoteProcedureCall);

    // Only the proxy in use speaks for its clients.
    Inject(FromClient(kProxiedClient, {kMessageDisconnectionNotification}), SystemAddress{0x0A000001, 4000});
    EXPECT_TRUE(log.Contains("which is not the proxy server in use"));
    EXPECT_EQ(Manager().GetPlayerCount(), 1);
    Send(proxy, server, FromClient(kProxiedClient, {kMessageDisconnectionNotification}));
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetPlayerCount() == 0; }));
    EXPECT_EQ(DrainTrace(), "OnPlayerDisconnected 1");
}

TEST_F(NetworkManagerTest, AClientUsingTheProxyNamesItsServerAndPrefixesItsState)
{
    FixedTransportClock clock(0x10);
    TestPeer& proxy = AddBarePeer();
    Manager().SetUseProxy(true);
    ASSERT_TRUE(Manager().SetProxyAddress("127.0.0.1", proxy.Port()));
    ASSERT_EQ(Manager().Connect("127.0.0.1", 25000, "pw"), 0);
    ASSERT_TRUE(PumpUntil([&] { return proxy.Has(kMessageProxyClientInit); }));
    // 132, version, the server (127.0.0.1 inverted, 25000), the password
    // (present, length 2, "pw"), no NAT, version.
    EXPECT_EQ(Hex(PacketsOf(proxy, kMessageProxyClientInit)[0].data),
              "84 00 00 00 01 80 FF FF FE 61 A8 80 00 00 01 38 3B 80 00 00 00 40");
    const SystemAddress engine = PacketsOf(proxy, kMessageProxyClientInit)[0].from;
    Send(proxy, engine, ClientInit(0, 1, 50, {2, 3}));
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetPeerType() == kNetworkRoleClient; }));
    EXPECT_EQ(Manager().GetServerAddress(), Manager().GetProxyAddress()) << "everything for the server goes to the proxy";

    GameObject& mine = NewGameObject("Mine");
    NetworkView& view = AddNetworkView(mine, NetworkViewID::Allocated(100));
    view.SendState(Manager().GetServerAddress(), false);
    ASSERT_TRUE(PumpUntil([&] { return proxy.Has(kMessageProxyClientState); }));
    const std::vector<uint8_t> state = PacketsOf(proxy, kMessageProxyClientState)[0].data;
    EXPECT_EQ(Hex(std::vector<uint8_t>(state.begin(), state.begin() + 13)),
              "85 1B 00 00 00 00 00 00 00 10 80 59 00")
        << "133, then the state message: marker, time, 128, allocated ID 100";
}

TEST_F(NetworkManagerTest, TheProxyRelaysStateAndCallsBothWaysAndKeepsTheServersPassword)
{
    RelayProxyService& relay = AddService<RelayProxyService>();
    Manager().SetUseProxy(true);
    ASSERT_TRUE(Manager().SetProxyAddress("127.0.0.1", relay.GetPort()));
    Manager().SetIncomingPassword("secret");
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetRelayPort() != 0; }));
    DrainTrace();
    GameObject& target = NewGameObject("Target");
    NetworkView& targetView = AddNetworkView(target, NetworkViewID::Scene(1));
    AddScript(target, "RPCTarget");
    GameObject& owned = NewGameObject("Owned");
    AddNetworkView(owned, NetworkViewID::Allocated(50));

    auto join = [&](const std::string& password) -> TestPeer& {
        TestPeer& client = AddBarePeer(1);
        EXPECT_TRUE(client.peer.Connect("127.0.0.1", relay.GetPort(), "", 0, 3, 100));
        EXPECT_TRUE(PumpUntil([&] { return client.Has(kMessageConnectionRequestAccepted); }));
        BitStream request;
        request.Write(static_cast<uint8_t>(kMessageProxyClientInit));
        request.Write(int32_t(1));
        request.Write(SystemAddress{0x7F000001, Manager().GetOwnPort()});
        request.Write(true);
        request.Write(static_cast<int32_t>(password.size()));
        request.WriteBytes(password.data(), password.size());
        request.Write(false);
        request.Write(int32_t(1));
        Send(client, client.received.front().from, BytesOf(request));
        return client;
    };
    NetworkLogCapture log;
    TestPeer& refused = join("guess");
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("it did not give the server's password"); }));
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("secret"), std::string::npos) << "no password is logged: " << line;
    EXPECT_EQ(Manager().GetPlayerCount(), 0);
    (void)refused;

    TestPeer& client = join("secret");
    ASSERT_TRUE(PumpUntil([&] { return client.Has(kMessageClientInit); }));
    const SystemAddress proxy = client.received.front().from;
    ASSERT_EQ(Manager().GetPlayerCount(), 1);

    // Server to client: the state and a call, as plain messages.
    targetView.SendStateToAll();
    BitStream arguments;
    arguments.WriteString("down");
    Manager().SendRPC(targetView, "Note", kRPCToOthers, -1, arguments);
    ASSERT_TRUE(PumpUntil([&] { return client.Has(kMessageInitialState) && client.Has(kMessageRemoteProcedureCall); }));

    // Client to server: its state (with the 133 the proxy takes off) and a call.
    std::vector<uint8_t> state = InitialPose(NetworkViewID::Allocated(50), Vector3f(5, 6, 7));
    state.insert(state.begin(), kMessageProxyClientState);
    Send(client, proxy, state);
    Send(client, proxy, NoteCall(NetworkViewID::Scene(1), kRPCToServer, "up"));
    ASSERT_TRUE(PumpUntil([&] { return owned.GetComponent<Transform>().GetLocalPosition() == Vector3f(5, 6, 7); }));
    ASSERT_TRUE(PumpUntil([&] { return DrainTrace().find("Note up from 1") != std::string::npos; }));
    EXPECT_EQ(relay.CountClients(), 1u);
}

TEST_F(NetworkManagerTest, TheConnectionTesterTellsHowThisMachineIsReached)
{
    struct TesterCase
    {
        const char* what;
        bool natTest;
        int natType;
        ConnectionTesterService::Answer answer;
        int result;
    };
    const TesterCase cases[] = {
        {"NAT type 3", true, 3, ConnectionTesterService::kConnectBack, kConnectionTesterLimitedNATPortRestricted},
        {"NAT type 0", true, 0, ConnectionTesterService::kConnectBack, kConnectionTesterPublicIPIsConnectable},
        {"reached from outside", false, 0, ConnectionTesterService::kConnectBack,
         kConnectionTesterPublicIPIsConnectable},
        {"port blocked", false, 0, ConnectionTesterService::kPortBlocked, kConnectionTesterPublicIPPortBlocked},
    };
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    ConnectionTesterService& tester = AddService<ConnectionTesterService>();
    ASSERT_TRUE(Manager().SetConnectionTesterAddress("127.0.0.1", tester.GetPort()));
    for (const TesterCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        tester.SetNATType(test.natType);
        tester.SetAnswer(test.answer);
        EXPECT_EQ(Manager().TestConnection(true, test.natTest), kConnectionTesterUndetermined);
        ASSERT_TRUE(PumpUntil([&] { return Manager().GetConnectionTesterStatus() != kConnectionTesterUndetermined; }));
        EXPECT_EQ(Manager().TestConnection(false, test.natTest), test.result) << "kept until the next forced test";
    }
}

TEST_F(NetworkManagerTest, ATestThatHearsNothingEndsAfterAMinute)
{
    ManualNetworkClock clock;
    TestPeer& silent = AddBarePeer();
    ASSERT_TRUE(Manager().SetConnectionTesterAddress("127.0.0.1", silent.Port()));
    EXPECT_EQ(Manager().TestConnection(true, false), kConnectionTesterUndetermined);
    ASSERT_TRUE(PumpUntil([&] { return silent.Has(kMessageTesterRequest); }));
    clock.Advance(59);
    PumpFor(20);
    EXPECT_EQ(Manager().GetConnectionTesterStatus(), kConnectionTesterUndetermined);
    NetworkLogCapture log;
    clock.Advance(2);
    PumpFor(20);
    EXPECT_EQ(Manager().GetConnectionTesterStatus(), kConnectionTesterError);
    EXPECT_TRUE(log.Contains("Timeout during connection test"));
}

TEST_F(NetworkManagerTest, TheFacilitatorFindsAServerByItsIdentifier)
{
    FacilitatorService& facilitator = AddService<FacilitatorService>();
    TestPeer& server = AddBarePeer();
    ASSERT_TRUE(server.peer.Connect("127.0.0.1", facilitator.GetPort(), "", 0, 3, 100));
    ASSERT_TRUE(PumpUntil([&] { return server.Has(kMessageConnectionRequestAccepted); }));
    ASSERT_TRUE(Manager().SetFacilitatorAddress("127.0.0.1", facilitator.GetPort()));

    NetworkLogCapture log;
    ASSERT_EQ(Manager().ConnectThroughNAT("12345", ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return !DrainTrace().empty() || log.Contains("not connected to NAT facilitator"); }));
    EXPECT_TRUE(log.Contains("NAT target 12345 not connected to NAT facilitator"));
    Manager().Disconnect(0);
    DrainTrace();

    ASSERT_EQ(Manager().ConnectThroughNAT(server.peer.GetMyGUID().ToString(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return server.Has(kMessageClientInitRequest); }))
        << "the facilitator gave the server's address and the engine connected there";
    EXPECT_TRUE(log.Contains("Successfully performed NAT punchthrough to 127.0.0.1:" + std::to_string(server.Port())));
    EXPECT_TRUE(server.Has(kMessageNATPunchthroughSucceeded)) << "the server heard of the client too";
}

TEST_F(NetworkManagerTest, AConnectionByPingTakesTheFirstAskedAddressThatAnswersWithinFiveSeconds)
{
    ManualNetworkClock clock;
    TestPeer& server = AddBarePeer();
    NetworkLogCapture log;
    // A pong from anybody not asked is no answer.
    ASSERT_EQ(Manager().Connect(std::vector<std::string>{"127.0.0.3", "127.0.0.4"}, 9, ""), 0);
    Inject({kMessagePong, 0, 0, 0, 0, 0, 0, 0, 0}, SystemAddress{0x0A000001, 9});
    EXPECT_TRUE(log.Contains("which was not asked"));
    EXPECT_TRUE(Manager().IsNATConnectPending());
    clock.Advance(5.5);
    PumpFor(10);
    EXPECT_FALSE(Manager().IsNATConnectPending());
    EXPECT_EQ(DrainTrace(), "OnFailedToConnect NATTargetGaveNoAnswer");

    ASSERT_EQ(Manager().Connect(std::vector<std::string>{"127.0.0.2", "127.0.0.1"}, server.Port(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return server.Has(kMessageClientInitRequest); }));
    EXPECT_FALSE(Manager().IsNATConnectPending());
}
} // namespace
