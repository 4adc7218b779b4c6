// The network manager against bare peers of the transport: the handshake in
// both roles up to the scripts' messages, how connections fail and end,
// quitting, and the pace of state sends.

#include <cmath>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
TEST_F(NetworkManagerTest, AClientJoiningTheServerBecomesPlayerOneWithTwoBatches)
{
    // Port 0 leaves the choice of port to the system; JoinBareClient asks the manager which one it
    // got.
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    EXPECT_EQ(Manager().GetPeerType(), kNetworkRoleServer);
    EXPECT_EQ(Manager().GetOwnPlayerID(), 0);

    std::vector<uint8_t> init;
    TestPeer& client = JoinBareClient(&init);
    // 129, version, server 0, new player 1, batch size 50, (100 - 1) / 50 + 1 batches.
    ASSERT_EQ(init.size(), 1u + 4 * 7);
    EXPECT_EQ(ReadInts(init, 1), (std::vector<int32_t>{1, 0, 1, 50, 2, 0, 1}));
    EXPECT_EQ(DrainTrace(), "OnPlayerConnected 1 from 127.0.0.1");
    ASSERT_EQ(Manager().GetPlayerCount(), 1);
    const NetworkPlayerRecord& record = Manager().GetPlayers()[0];
    // Scope indices count from 0 while client player IDs start at 1, so player 1 holds index 0.
    EXPECT_EQ(record.scopeIndex, 0);
    EXPECT_EQ(record.identifierText, client.peer.GetMyGUID().ToString());
    // Batches 0 and 1 cover the IDs 0 to 99, which makes 99 the last one that belongs to the new
    // player.
    EXPECT_EQ(Manager().GetViewIDPool().FindOwner(NetworkViewID::Allocated(99)), 1);

    client.peer.Shutdown(100);
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetPlayerCount() == 0; }));
    EXPECT_EQ(DrainTrace(), "OnPlayerDisconnected 1");
    // The index is given back when the player goes, so it is free for the next one to join.
    EXPECT_FALSE(Manager().IsScopeIndexUsed(0));
}

TEST_F(NetworkManagerTest, TheBatchCountCoversTheMinimumOfViewIDs)
{
    // One more than two batches can hold: (101 - 1) / 50 + 1 = 3. It is set before the client
    // joins because the batches are handed out in the init message.
    Manager().SetMinimumViewIDs(101);
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    std::vector<uint8_t> init;
    JoinBareClient(&init);
    EXPECT_EQ(ReadInts(init, 1), (std::vector<int32_t>{1, 0, 1, 50, 3, 0, 1, 2}));
}

TEST_F(NetworkManagerTest, TheEngineAsClientTakesItsPlayerIDAndBatchesFromTheServer)
{
    TestPeer& server = AddBarePeer();
    // The second argument is the length of the password in bytes.
    server.peer.SetIncomingPassword("open sesame", 11);
    ASSERT_EQ(Manager().Connect("127.0.0.1", server.Port(), "open sesame"), 0);
    ASSERT_TRUE(PumpUntil([&] { return server.received.size() == 2; }));
    EXPECT_EQ(server.received[0].identifier, kMessageNewIncomingConnection);
    EXPECT_EQ(server.received[1].data, ClientInitRequest());
    EXPECT_EQ(Manager().GetPeerType(), kNetworkRoleDisconnected) << "a client only once it has its init";

    // Player 3 with batches 4 and 7 are values that no counting from zero would produce, so
    // finding them in the manager shows that they were read from this message.
    const std::vector<uint8_t> init = ClientInit(0, 3, 50, {4, 7});
    server.peer.Send(init.data(), init.size(), kHighPriority, kReliableOrdered, 0, server.received[0].from, false);
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetPeerType() == kNetworkRoleClient; }));
    EXPECT_EQ(DrainTrace(), "OnConnectedToServer as 3, Client");
    EXPECT_EQ(Manager().GetOwnPlayerID(), 3);
    EXPECT_EQ(Manager().GetViewIDPool().GetOwnBatches(), (std::vector<int>{4, 7}));
    // Two batches of 50, with none of the IDs used yet.
    EXPECT_EQ(Manager().GetViewIDPool().GetFreeIDCount(), 100);
    // On a client the player list holds the server alone, with ID 0.
    ASSERT_EQ(Manager().GetPlayerCount(), 1);
    EXPECT_EQ(Manager().GetPlayers()[0].playerID, 0);
    EXPECT_EQ(Manager().GetPlayers()[0].scopeIndex, 0);
    EXPECT_EQ(Manager().GetSendGroupMask(), 0xFFFFFFFFu);

    // The server goes away: the client is told and is nobody's client any more.
    server.peer.Shutdown(100);
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetPeerType() == kNetworkRoleDisconnected; }));
    EXPECT_EQ(DrainTrace(), "OnDisconnectedFromServer Disconnected");
    EXPECT_EQ(Manager().GetPlayerCount(), 0);
}

TEST_F(NetworkManagerTest, FailedConnectionsAndALostServerReachTheScripts)
{
    struct FailureCase
    {
        const char* what;
        bool serverRuns;
        const char* password;
        const char* expected;
        const char* logged;
    };
    const FailureCase cases[] = {
        {"wrong password", true, "guess", "OnFailedToConnect InvalidPassword", "did not set the correct password"},
        {"closed port", false, "", "OnFailedToConnect ConnectionFailed", "Are you sure the server can be connected to?"},
    };
    for (const FailureCase& failure : cases)
    {
        SCOPED_TRACE(failure.what);
        TestPeer& server = AddBarePeer();
        server.peer.SetIncomingPassword("right", 5);
        // Read while the peer still runs, because the closed-port case shuts it down and then
        // connects to this same port.
        const uint16_t port = server.Port();
        if (!failure.serverRuns)
            server.peer.Shutdown(0);
        NetworkLogCapture log;
        ASSERT_EQ(Manager().Connect("127.0.0.1", port, failure.password), 0);
        // The peer type cannot be waited on here: it is disconnected before the attempt and stays
        // so when the attempt fails. The log line is what marks the end.
        ASSERT_TRUE(PumpUntil([&] { return log.Contains(failure.logged); }));
        EXPECT_EQ(DrainTrace(), failure.expected);
        for (const std::string& line : log.Lines())
            EXPECT_EQ(line.find("right"), std::string::npos) << "a password is never logged: " << line;
        // Ends the failed attempt so that the next case connects from a clean start.
        Manager().Disconnect(0);
    }

    // Connected, then the server stops answering as a killed process would.
    TestPeer& server = AddBarePeer();
    ASSERT_EQ(Manager().Connect("127.0.0.1", server.Port(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return server.received.size() == 2; }));
    const std::vector<uint8_t> init = ClientInit(0, 1, 50, {0, 1});
    server.peer.Send(init.data(), init.size(), kHighPriority, kReliableOrdered, 0, server.received[0].from, false);
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetPeerType() == kNetworkRoleClient; }));
    // Removes the message about connecting, leaving only the loss for the last check.
    DrainTrace();
    // The peer is no longer pumped, so it neither answers nor says goodbye. The engine notices
    // after the 300 ms of silence set in SetUp, and the reason is LostConnection instead of the
    // Disconnected that an orderly shutdown gives.
    server.serviced = false;
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetPeerType() == kNetworkRoleDisconnected; }));
    EXPECT_EQ(DrainTrace(), "OnDisconnectedFromServer LostConnection");
}

TEST_F(NetworkManagerTest, QuittingDisconnectsOnlyWhenTheEngineQuits)
{
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    Manager().QuitHook();
    EXPECT_EQ(Manager().GetPeerType(), kNetworkRoleServer) << "a quit that was cancelled leaves the game running";
    // This flag is what QuitHook goes by: the same call did nothing while it was false. TearDown
    // clears it again, as the input manager lives on.
    GetInputManager().SetShouldQuit(true);
    Manager().QuitHook();
    EXPECT_EQ(Manager().GetPeerType(), kNetworkRoleDisconnected);
    EXPECT_FALSE(Manager().GetPeer().IsActive());
    EXPECT_EQ(DrainTrace(), "OnDisconnectedFromServer Disconnected");
}

// Kept outside the test because the time source is a plain function pointer that cannot carry
// state.
double s_Clock = 0.0;
double ReadClock()
{
    return s_Clock;
}

TEST_F(NetworkManagerTest, StateIsSentAtTheSendRateWhateverTheFrameRate)
{
    s_Clock = 500.0;
    // SetUp slowed the sends to almost none, so this test needs the usual rate back.
    Manager().SetSendRate(15.0f);
    GetTimeManager().SetTimeSource(&ReadClock);
    // Follows the change of time source, so that the time manager starts counting from the
    // hand-moved clock.
    GetTimeManager().ResetTime();
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    EXPECT_EQ(Manager().GetLastStateSendTime(), -1.0) << "nothing sent since the reset";
    GameObject& holder = NewGameObject("Synchronised");
    auto* view = static_cast<NetworkView*>(AddTestComponent(holder, NetworkView::kClassID));
    view->AssignViewID(NetworkViewID::Scene(1));
    ASSERT_EQ(Manager().GetSynchronisedViews().Size(), 1u);
    JoinBareClient();
    // The clock stood still while the client joined: the first pump with a
    // player sent at once, and none after it.
    const double joined = GetTimeManager().GetRealtime();
    EXPECT_EQ(Manager().GetLastStateSendTime(), joined);
    // The argument is the scope index, which is 0 for player 1.
    EXPECT_TRUE(view->HasInitialStateBeenSent(0)) << "player 1 was counted as a recipient";

    std::vector<int> sendingFrames;
    double lastSend = Manager().GetLastStateSendTime();
    // A send is due after 66.7 ms: frame 6 is at 60 ms, frame 7 at 70 ms. The next is due by 137
    // ms at the latest, which frame 13 at 130 ms has not reached and frame 14 at 140 ms has.
    for (int frame = 1; frame <= 14; ++frame)
    {
        s_Clock += 0.010;
        // Pumped directly and not through PumpUntil, so that each step of the clock gets exactly
        // one pump.
        Manager().PumpNetwork();
        // A send is recognised by its new time, which works because the clock moves in every
        // frame.
        if (Manager().GetLastStateSendTime() != lastSend)
            sendingFrames.push_back(frame);
        lastSend = Manager().GetLastStateSendTime();
    }
    // 15 sends a second: 1/15 s is passed on the 7th frame of 10 ms.
    EXPECT_EQ(sendingFrames, (std::vector<int>{7, 14}));
}

// Every channel names the network manager as its source and the line it was
// called from, whichever file calls it.
TEST(NetworkLog, LinesNameTheNetworkManagerAndTheLineOfTheCall)
{
    testing::internal::CaptureStdout();
    // The call must stay on the very next line, or the expected number no longer matches; the same
    // goes for logLine below.
    const int errorLine = __LINE__ + 1;
    NetLogAlwaysError("an error from a network class");
    const int logLine = __LINE__ + 1;
    NetLogAlways("an entry from a network class", 0);
    const std::string out = testing::internal::GetCapturedStdout();
    for (const auto& [text, line] : {std::pair{"an error from a network class", errorLine},
                                     std::pair{"an entry from a network class", logLine}})
    {
        // The expected text ties each message to its own line number, so swapped or shared numbers
        // fail as well.
        const std::string expected =
            std::string(text) + "\n \n(Filename: Runtime/Network/NetworkManager Line: " + std::to_string(line) + ")";
        EXPECT_NE(out.find(expected), std::string::npos) << out;
    }
}
} // namespace
