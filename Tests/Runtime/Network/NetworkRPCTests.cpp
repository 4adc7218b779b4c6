// Remote procedure calls between the engine and bare peers: routing through
// the server, relays, the buffer and its removal, the arguments as the
// method declares them, and the calls the server refuses.

#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
const NetworkViewID kTargetView = NetworkViewID::Scene(1);

BitStream NoteCall(uint32_t mode, const char* text, int relayTo = -1, const NetworkViewID& viewID = kTargetView)
{
    BitStream parameters = RPCHeader(viewID, mode, relayTo);
    parameters.WriteString(text);
    return parameters;
}

class NetworkRPCTest : public NetworkManagerTest
{
protected:
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        ASSERT_EQ(Manager().InitializeServer(8, 0), 0);
        m_Target = &NewGameObject("Target");
        m_View = &AddNetworkView(*m_Target, kTargetView, kStateSyncOff);
        AddScript(*m_Target, "RPCTarget");
        m_First = &JoinBareClient();
        m_Second = &JoinBareClient();
        m_Server = m_First->received.front().from;
        DrainTrace();
    }

    std::vector<ReceivedPacket> Calls(const TestPeer& peer) { return PacketsOf(peer, kMessageRemoteProcedureCall); }

    std::string CallScript(const char* method, std::vector<void*> arguments)
    {
        MonoObject* result = mono_runtime_invoke(GetTestMethod("NetworkTests", "ReplicationCalls", method), nullptr,
                                                 arguments.data(), nullptr);
        return MonoStringToCpp(reinterpret_cast<MonoString*>(result));
    }

    GameObject* m_Target = nullptr;
    NetworkView* m_View = nullptr;
    TestPeer* m_First = nullptr;
    TestPeer* m_Second = nullptr;
    SystemAddress m_Server;
};

TEST_F(NetworkRPCTest, ACallForEverybodyFromAPlayerRunsEverywhereAndReachesALateJoinerWithItsInit)
{
    const uint64_t sent = 7000;
    const BitStream call = NoteCall(kRPCToAll | kRPCBuffered, "hello");
    // The view ID (scene 1), mode 6, then the text: length 5 and its bytes.
    EXPECT_EQ(Hex(BytesOf(call)), "00 04 C0 00 AD 0C AD 8D 8D E0");
    Send(*m_Second, m_Server, RPCPacket("Note", call, &sent));
    ASSERT_TRUE(PumpUntil([&] { return !Calls(*m_First).empty(); }));
    EXPECT_EQ(DrainTrace(), "Note hello from 2 at SceneID: 1 Level Prefix: 0");
    std::string name;
    EXPECT_EQ(Hex(BytesOf(RPCParametersOfPacket(Calls(*m_First)[0].data, &name))), Hex(BytesOf(call)));
    EXPECT_EQ(name, "Note");
    EXPECT_EQ(Calls(*m_First)[0].data[0], kMessageTimestamp) << "the sender's time goes along";
    PumpFor(50);
    EXPECT_TRUE(Calls(*m_Second).empty()) << "not back to its sender";
    ASSERT_EQ(Manager().GetBufferedRPCs().size(), 1u);
    EXPECT_EQ(Manager().GetBufferedRPCs()[0].sender, 2);

    TestPeer& late = JoinBareClient();
    ASSERT_TRUE(PumpUntil([&] { return !Calls(late).empty(); }));
    const std::vector<uint8_t> order = late.Identifiers();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[1], kMessageClientInit);
    EXPECT_EQ(order[2], kMessageRemoteProcedureCall) << "the buffered call comes right after the init";
    EXPECT_EQ(DrainTrace(), "OnPlayerConnected 3 from 127.0.0.1");
}

TEST_F(NetworkRPCTest, ARelayedCallRunsOnlyOnItsTarget)
{
    Send(*m_First, m_Server, RPCPacket("Note", NoteCall(kRPCToPlayer, "psst", 2)));
    ASSERT_TRUE(PumpUntil([&] { return !Calls(*m_Second).empty(); }));
    EXPECT_EQ(DrainTrace(), "") << "the server only passes it on";
    // Mode 3, the relay bit now clear, the text as it came.
    EXPECT_EQ(Hex(BytesOf(RPCParametersOfPacket(Calls(*m_Second)[0].data))), Hex(BytesOf(NoteCall(kRPCToPlayer, "psst"))));
    PumpFor(50);
    EXPECT_TRUE(Calls(*m_First).empty());

    // A call for the server itself runs there and goes nowhere.
    Send(*m_First, m_Server, RPCPacket("Note", NoteCall(kRPCToServer, "just you")));
    ASSERT_TRUE(PumpUntil([&] { return !DrainTrace().empty(); }));
    EXPECT_EQ(Calls(*m_Second).size(), 1u);
}

TEST_F(NetworkRPCTest, ArgumentsArriveAsTheMethodDeclaresThemOrTheCallFails)
{
    struct ArgumentCase
    {
        const char* what;
        const char* method;
        void (*write)(BitStream&);
        const char* heard;
        const char* logged;
    };
    const ArgumentCase cases[] = {
        {"a view ID and what the receiver knows", "TakesViewID",
         [](BitStream& s) { NetworkViewID::Allocated(77).Write(s); },
         "TakesViewID AllocatedID: 77 from 1 for SceneID: 1 Level Prefix: 0 sent at 7.5", nullptr},
        {"a long is not a network type", "TakesLong", [](BitStream& s) { s.Write(uint64_t(5)); }, "",
         "Failed to invoke arriving RPC method because the parameters didn't match the function declaration. "
         "'TakesLong' of 'RPCTarget'."},
        {"bytes into a byte array", "TakesBytes",
         [](BitStream& s) {
             s.Write(int32_t(3));
             s.WriteBytes("\x01\x02\xFF", 3);
         },
         "TakesBytes 01-02-FF", nullptr},
        {"bytes never into an int array", "TakesInts",
         [](BitStream& s) {
             s.Write(int32_t(3));
             s.WriteBytes("\x01\x02\xFF", 3);
         },
         "", "the parameters didn't match the function declaration. 'TakesInts' of 'RPCTarget'."},
        {"a count beyond the bytes there", "TakesBytes",
         [](BitStream& s) {
             s.Write(int32_t(1000000));
             s.WriteBytes("\x01", 1);
         },
         "", "the parameters didn't match the function declaration. 'TakesBytes' of 'RPCTarget'."},
        {"every plain type", "TakesAll",
         [](BitStream& s) {
             s.Write1();
             s.Write(int32_t(-4));
             s.Write(0.5f);
             s.Write(int32_t(2));
             s.Write(3.0f), s.Write(0.0f), s.Write(0.0f);
             s.Write(0.0f), s.Write(0.0f), s.Write(0.0f), s.Write(1.0f);
         },
         "TakesAll True -4 0.5 2 3 1", nullptr},
        {"arguments cut short", "TakesAll", [](BitStream& s) { s.Write1(); }, "",
         "the parameters didn't match the function declaration. 'TakesAll' of 'RPCTarget'."},
    };
    for (const ArgumentCase& argument : cases)
    {
        SCOPED_TRACE(argument.what);
        NetworkLogCapture log;
        BitStream call = RPCHeader(kTargetView, kRPCToServer);
        argument.write(call);
        const uint64_t sent = 7500;
        Send(*m_First, m_Server, RPCPacket(argument.method, call, &sent));
        ASSERT_TRUE(PumpUntil([&] { return log.Contains("Received RPC"); }));
        PumpFor(20);
        EXPECT_EQ(DrainTrace(), argument.heard);
        if (argument.logged)
        {
            EXPECT_TRUE(log.Contains(argument.logged)) << argument.logged;
        }
    }
}

TEST_F(NetworkRPCTest, TheCallRunsOnTheFirstScriptThatTakesItAndStopsAtOneWithoutTheAttribute)
{
    GameObject& both = NewGameObject("Both");
    AddNetworkView(both, NetworkViewID::Scene(2), kStateSyncOff);
    AddScript(both, "RPCFirstTarget");
    AddScript(both, "RPCTarget");
    NetworkLogCapture log;
    Send(*m_First, m_Server, RPCPacket("Note", NoteCall(kRPCToServer, "second", -1, NetworkViewID::Scene(2))));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("didn't match"); }));
    PumpFor(20);
    EXPECT_TRUE(log.Contains("'Note' of 'RPCFirstTarget'")) << "the first could not take a text";
    EXPECT_EQ(DrainTrace(), "Note second from 1 at SceneID: 2 Level Prefix: 0");

    GameObject& unmarked = NewGameObject("Unmarked");
    AddNetworkView(unmarked, NetworkViewID::Scene(3), kStateSyncOff);
    AddScript(unmarked, "NoteWithoutAttribute");
    AddScript(unmarked, "RPCTarget");
    Send(*m_First, m_Server, RPCPacket("Note", NoteCall(kRPCToServer, "third", -1, NetworkViewID::Scene(3))));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("does not have the RPC attribute"); }));
    EXPECT_TRUE(log.Contains("the function 'Note' in 'NoteWithoutAttribute' does not have the RPC attribute"));
    EXPECT_EQ(DrainTrace(), "");

    GameObject& lonely = NewGameObject("Lonely");
    AddNetworkView(lonely, NetworkViewID::Scene(4), kStateSyncOff);
    AddScript(lonely, "NoteWithoutAttribute");
    Send(*m_First, m_Server, RPCPacket("TakesLong", RPCHeader(NetworkViewID::Scene(4), kRPCToServer)));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("does not exist in any script attached to'Lonely'"); }));
}

TEST_F(NetworkRPCTest, TheServersOwnCallsReachTheirTargets)
{
    MonoObject* view = ObjectToScriptingObject(m_View);
    int mode = kRPCToAll;
    CallScript("SendRPC", {view, CreateScriptingString("Note"), &mode});
    EXPECT_EQ(DrainTrace(), "Note hello from 0 at SceneID: 1 Level Prefix: 0") << "All runs here too";
    ASSERT_TRUE(PumpUntil([&] { return Calls(*m_First).size() == 1 && Calls(*m_Second).size() == 1; }));

    int player = 2;
    EXPECT_EQ(CallScript("SendToPlayer", {view, &player}), "sent to 2");
    ASSERT_TRUE(PumpUntil([&] { return Calls(*m_Second).size() == 2; }));
    EXPECT_EQ(Hex(BytesOf(RPCParametersOfPacket(Calls(*m_Second)[1].data))),
              Hex(BytesOf(NoteCall(kRPCToPlayer, "to one"))));
    EXPECT_EQ(Calls(*m_First).size(), 1u);

    NetworkLogCapture log;
    CallScript("SendUnsendable", {view});
    EXPECT_TRUE(log.Contains("An RPC argument of type StringBuilder cannot be sent"));
    mode = kRPCToPlayer;
    MonoObject* exception = nullptr;
    void* arguments[] = {view, CreateScriptingString("Note"), &mode};
    mono_runtime_invoke(GetTestMethod("NetworkTests", "ReplicationCalls", "SendRPC"), nullptr, arguments, &exception);
    EXPECT_NE(exception, nullptr) << "mode 3 is not an RPCMode";
}

TEST_F(NetworkRPCTest, BufferedCallsAreRemovedByPlayerViewAndGroupAndEachPlayerRemovesOnlyItsOwn)
{
    for (TestPeer* player : {m_First, m_Second})
        for (const char* text : {"a", "b"})
            Send(*player, m_Server, RPCPacket("Note", NoteCall(kRPCToOthers | kRPCBuffered, text)));
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetBufferedRPCs().size() == 4; }));

    NetworkLogCapture log;
    auto removal = [](int32_t player, const NetworkViewID& viewID, uint32_t mask) {
        BitStream message;
        message.Write(static_cast<uint8_t>(kMessageRemoveRPCs));
        message.Write(player);
        viewID.Write(message);
        message.Write(mask);
        return BytesOf(message);
    };
    // 130, player 2, view scene 1, group mask: ask for the other player's calls.
    EXPECT_EQ(Hex(removal(2, kTargetView, 1)), "82 00 00 00 02 00 04 00 00 00 01");
    Send(*m_First, m_Server, removal(2, NetworkViewID(), 0xFFFFFFFFu));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("Player 1 asked to remove the buffered RPCs of player 2."); }));
    EXPECT_EQ(Manager().GetBufferedRPCs().size(), 4u);

    Send(*m_First, m_Server, removal(-1, NetworkViewID(), 0xFFFFFFFFu));
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetBufferedRPCs().size() == 2; }));
    for (const BufferedRPC& entry : Manager().GetBufferedRPCs())
        EXPECT_EQ(entry.sender, 2) << "-1 from a player is its own";

    Manager().RemoveBufferedRPCs(2, NetworkViewID::Scene(9), 0xFFFFFFFFu);
    Manager().RemoveBufferedRPCs(2, kTargetView, 0xFFFFFFFEu);
    EXPECT_EQ(Manager().GetBufferedRPCs().size(), 2u) << "another view, or a mask without group 0";
    Manager().RemoveBufferedRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
    EXPECT_TRUE(Manager().GetBufferedRPCs().empty());
    EXPECT_TRUE(log.Contains("2 RPC function were removed with RemoveRPC"));
}

TEST_F(NetworkRPCTest, AFloodOfBufferedCallsStopsAtThePlayersShare)
{
    Manager().SetMaximumBufferedRPCsPerPlayer(2);
    NetworkLogCapture log;
    for (int i = 0; i < 3; ++i)
        Send(*m_First, m_Server, RPCPacket("Note", NoteCall(kRPCToOthers | kRPCBuffered, "again")));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("Player 1 already has 2 buffered calls"); }));
    EXPECT_EQ(Manager().GetBufferedRPCs().size(), 2u);
    EXPECT_TRUE(PumpUntil([&] { return Calls(*m_Second).size() == 3; })) << "the calls themselves still went on";
}

TEST_F(NetworkRPCTest, APlayerCallsOnlyItsOwnViewsAndTheServers)
{
    GameObject& owned = NewGameObject("Owned");
    // Player 1 holds batches 0 and 1, player 2 batches 2 and 3.
    AddNetworkView(owned, NetworkViewID::Allocated(60), kStateSyncOff);
    AddScript(owned, "RPCTarget");
    NetworkLogCapture log;
    Send(*m_Second, m_Server, RPCPacket("Note", NoteCall(kRPCToAll, "not mine", -1, NetworkViewID::Allocated(60))));
    Send(*m_Second, m_Server, RPCPacket("Note", NoteCall(kRPCToPlayer, "relay", 1, NetworkViewID::Allocated(60))));
    ASSERT_TRUE(PumpUntil([&] { return log.Lines().size() >= 2; }));
    PumpFor(30);
    EXPECT_TRUE(log.Contains("RPC 'Note' for view 'AllocatedID: 60' came from player 2, who may call only its own "
                             "views and the server's."));
    EXPECT_EQ(DrainTrace(), "");
    EXPECT_TRUE(Calls(*m_First).empty()) << "neither passed on nor relayed";

    Send(*m_First, m_Server, RPCPacket("Note", NoteCall(kRPCToServer, "mine", -1, NetworkViewID::Allocated(60))));
    ASSERT_TRUE(PumpUntil([&] { return DrainTrace() == "Note mine from 1 at AllocatedID: 60"; }));
}

TEST_F(NetworkManagerTest, AClientRunsCallsOnlyFromItsServer)
{
    TestPeer& server = AddBarePeer();
    const SystemAddress engine = JoinEngineAsClient(server);
    ASSERT_EQ(Manager().GetPeerType(), kNetworkRoleClient);
    GameObject& target = NewGameObject("Target");
    AddNetworkView(target, kTargetView, kStateSyncOff);
    AddScript(target, "RPCTarget");
    DrainTrace();

    NetworkLogCapture log;
    Inject(RPCPacket("Note", NoteCall(kRPCToAll, "forged")), SystemAddress{0x0A000001, 4000});
    EXPECT_TRUE(log.Contains("Received RPC 'Note' from 10.0.0.1:4000, which is not the server."));
    Send(server, engine, RPCPacket("Note", NoteCall(kRPCToPlayer, "relay me", 1)));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("asks to be relayed, which only the server does"); }));
    EXPECT_EQ(DrainTrace(), "");
    Send(server, engine, RPCPacket("Note", NoteCall(kRPCToAll, "real")));
    ASSERT_TRUE(PumpUntil([&] { return DrainTrace() == "Note real from 0 at SceneID: 1 Level Prefix: 0"; }));
}
} // namespace
