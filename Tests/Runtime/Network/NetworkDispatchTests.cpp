// Every row of the manager's packet table, injected as the transport would
// deliver it; the messages that come from the wrong side or the wrong
// sender; and packets that lie about their counts.

#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Feeds the manager packets by two routes and checks the log, the script trace and the manager's
// state afterwards. Inject hands over raw bytes with a sender address of the test's choice and
// needs no connection, while a bare peer sends over a real local one, where arrival has to be
// awaited with PumpUntil. DrainTrace returns what the scripts heard and empties it, so draining
// after the setup leaves only the events of the step under test. Rows of a table share one
// manager, so each row has to leave it fit for the next.
struct DispatchCase
{
    const char* what;
    std::vector<uint8_t> packet;
    const char* logged; // null: nothing is logged
    const char* heard;  // what the scripts hear
};

TEST_F(NetworkManagerTest, EachIdentifierIsHandledByItsRow)
{
    // The identifier and eight bytes of time; the identifier that decides the handling is the byte
    // after them, at index 9.
    const std::vector<uint8_t> timestamp = {kMessageTimestamp, 0, 0, 0, 0, 0, 0, 0, 9};
    auto behindTimestamp = [&](uint8_t identifier) {
        std::vector<uint8_t> bytes = timestamp;
        bytes.push_back(identifier);
        return bytes;
    };
    // The calls are laid out as identifier, two bytes of name length, name and 32 bits of
    // parameter size. The malformed one claims a name of 9 bytes and carries none; the
    // unregistered one is complete, with the name 'x' and no parameters. A timestamp with nothing
    // behind it is reported under its own number, 27.
    const DispatchCase cases[] = {
        {"a transport message", {kMessageInternalPing}, nullptr, ""},
        {"attempt failed", {15}, "The connection request to 1.2.3.4:5 failed.", "OnFailedToConnect ConnectionFailed"},
        {"already connected", {16}, "Failed to connect to 1.2.3.4:5 because this system is already connected.",
         "OnFailedToConnect AlreadyConnectedToServer"},
        {"server full", {18}, "is not accepting new connections.", "OnFailedToConnect TooManyConnectedPlayers"},
        {"key mismatch", {21}, "RSA public key", "OnFailedToConnect RSAPublicKeyMismatch"},
        {"banned", {22}, "We are banned", "OnFailedToConnect ConnectionBanned"},
        {"wrong password", {23}, "did not set the correct password.", "OnFailedToConnect InvalidPassword"},
        {"tampered", {26}, "A packet has been tampered with in transit.", ""},
        {"pong", {28, 0, 0, 0, 0, 0, 0, 0, 0}, "Received pong from 1.2.3.4:5", ""},
        {"a connection to a machine that is no server", {17}, "New incoming connection but not a server.", ""},
        {"the server said goodbye", {19}, "The server has disconnected from the client.",
         "OnDisconnectedFromServer Disconnected"},
        {"the server was lost", {20}, "The server has disconnected from the client.",
         "OnDisconnectedFromServer LostConnection"},
        {"an unknown identifier", {200, 1}, "Unhandled message 200 from 1.2.3.4:5", ""},
        {"an identifier behind a timestamp", behindTimestamp(15), "The connection request to 1.2.3.4:5 failed.",
         "OnFailedToConnect ConnectionFailed"},
        {"a timestamp with nothing behind it", timestamp, "Unhandled message 27 from 1.2.3.4:5", ""},
        {"a malformed call", {kMessageRemoteProcedureCall, 0, 9}, "Received a malformed remote procedure call", ""},
        {"a call of no registered name", {kMessageRemoteProcedureCall, 0, 1, 'x', 0, 0, 0, 0},
         "unregistered remote procedure 'x'", ""},
        {"an init request on a machine that is no server", ClientInitRequest(), "but this is not a server", ""},
        {"an init from a machine that is not our server", ClientInit(0, 1, 50, {0, 1}),
         "which is not the server we connect to", ""},
    };
    for (const DispatchCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        NetworkLogCapture log;
        Inject(row.packet);
        if (row.logged)
        {
            // Exactly one line is expected, so a packet that is handled by two rows, or also
            // reported as unhandled, fails here.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find(row.logged), std::string::npos) << log.Lines()[0];
        }
        else
            EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(DrainTrace(), row.heard);
        // No row may connect the manager or add a player, which also lets the next row start from
        // the same state.
        EXPECT_EQ(Manager().GetPeerType(), kNetworkRoleDisconnected);
        EXPECT_EQ(Manager().GetPlayerCount(), 0);
    }
}

TEST_F(NetworkManagerTest, TheDebugLevelChoosesTheLinesButNotTheAlwaysLoggedOnes)
{
    struct LevelCase
    {
        int level;
        bool alreadyConnectedLogged; // an error at level 0 and up
        bool alwaysLogged;           // attempt failed: always
        bool infoLogged;             // a new connection on a server: level 1 and up
    };
    // At level -1 only the always logged line remains, level 0 adds the error and level 1 adds the
    // information.
    const LevelCase cases[] = {{-1, false, true, false}, {0, true, true, false}, {1, true, true, true}};
    // Identifier 17 logs the new connection only on a server; on any other machine it gives the
    // "not a server" line of the table above.
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    for (const LevelCase& level : cases)
    {
        SCOPED_TRACE(level.level);
        // Set before the capture and the three packets, so one row's level covers all of its
        // lines.
        Manager().SetDebugLevel(level.level);
        NetworkLogCapture log;
        Inject({16});
        EXPECT_EQ(log.Contains("already connected"), level.alreadyConnectedLogged);
        Inject({15});
        EXPECT_EQ(log.Contains("The connection request to"), level.alwaysLogged);
        Inject({17});
        EXPECT_EQ(log.Contains("New connection established (1.2.3.4:5)"), level.infoLogged);
        DrainTrace();
    }
}

TEST_F(NetworkManagerTest, AServerIgnoresASecondInitRequestFromOnePlayer)
{
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    // Joining already includes the first init request, so the one sent below is the second.
    TestPeer& client = JoinBareClient();
    // Removes the events of the join, so the empty trace at the end speaks for the second request
    // alone.
    DrainTrace();
    NetworkLogCapture log;
    const std::vector<uint8_t> request = ClientInitRequest();
    // The peer knows the server by the sender address of the first packet it received.
    client.peer.Send(request.data(), request.size(), kHighPriority, kReliableOrdered, 0, client.received.front().from,
                     false);
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("asked to be initialized again"); }));
    EXPECT_EQ(Manager().GetPlayerCount(), 1);
    EXPECT_EQ(DrainTrace(), "");
}

TEST_F(NetworkManagerTest, AnInitThatCannotBeSentMakesNoPlayer)
{
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    NetworkLogCapture log;
    // Nobody is connected from this address: the init has nowhere to go.
    Inject(ClientInitRequest(), SystemAddress{0x0A000001, 4000});
    EXPECT_TRUE(log.Contains("Failed to send initialization message to new client"));
    EXPECT_EQ(Manager().GetPlayerCount(), 0);
    // Index 0 is the one the first player would get. If it stayed taken, a failed join would use
    // up a scope index that belongs to nobody.
    EXPECT_FALSE(Manager().IsScopeIndexUsed(0));
    EXPECT_EQ(DrainTrace(), "") << "no OnPlayerConnected for a player that never got its init";
}

TEST_F(NetworkManagerTest, AnInitRequestThatCannotBeSentEndsTheAttempt)
{
    NetworkLogCapture log;
    // The acceptance makes the manager answer with its init request, but there is no connection to
    // this address, so that send fails.
    Inject({kMessageConnectionRequestAccepted}, SystemAddress{0x0A000001, 4000});
    EXPECT_TRUE(log.Contains("Failed to send client init to server."));
    EXPECT_FALSE(log.Contains("Connected to")) << "it did not connect";
    EXPECT_EQ(DrainTrace(), "OnFailedToConnect ConnectionFailed");
    // The address was set for the attempt and has to go with it, or the manager would still name a
    // server it has no link to.
    EXPECT_EQ(Manager().GetServerAddress(), kUnassignedSystemAddress);
}

TEST_F(NetworkManagerTest, AnInitWhoseCountsLieAllocatesNothing)
{
    struct LyingInit
    {
        const char* what;
        std::vector<uint8_t> packet;
    };
    // Two bytes off the end leave the last batch incomplete while the header still promises two.
    std::vector<uint8_t> cut = ClientInit(0, 3, 50, {4, 7});
    cut.resize(cut.size() - 2);
    const LyingInit cases[] = {
        {"a million batches in 30 bytes", ClientInit(0, 3, 50, {4}, 1000000)},
        {"a negative count", ClientInit(0, 3, 50, {}, -1 & 0x7FFFFFFF)},
        {"a batch size of 0", ClientInit(0, 3, 0, {4})},
        {"cut inside the header", std::vector<uint8_t>(cut.begin(), cut.begin() + 12)},
        {"cut inside a batch", cut},
    };
    for (const LyingInit& init : cases)
    {
        SCOPED_TRACE(init.what);
        // Each row connects to a new peer, so the received count starts at zero and no earlier
        // packet can satisfy the wait.
        TestPeer& server = AddBarePeer();
        ASSERT_EQ(Manager().Connect("127.0.0.1", server.Port(), ""), 0);
        // Once both packets of the engine's side have arrived, the manager is waiting for an init
        // and will look at the one sent next.
        ASSERT_TRUE(PumpUntil([&] { return server.received.size() == 2; }));
        NetworkLogCapture log;
        server.peer.Send(init.packet.data(), init.packet.size(), kHighPriority, kReliableOrdered, 0,
                         server.received[0].from, false);
        ASSERT_TRUE(PumpUntil([&] { return log.Contains("malformed initialization"); }));
        EXPECT_EQ(Manager().GetOwnPlayerID(), -1);
        // The pool has to stay empty even for the row that cuts the second batch: the first,
        // readable one must not be kept.
        EXPECT_TRUE(Manager().GetViewIDPool().GetOwnBatches().empty());
        EXPECT_EQ(Manager().GetPlayerCount(), 0);
        EXPECT_EQ(Manager().GetPeerType(), kNetworkRoleDisconnected);
        EXPECT_EQ(DrainTrace(), "");
        // Ends the attempt, so the next row can connect again.
        Manager().Disconnect(0);
    }
}

TEST_F(NetworkManagerTest, ViewIDBatchesAreServedToPlayersOnlyUpToTheLimit)
{
    // The init takes up two of the three batches, so of the three requests below one is granted
    // and two are refused.
    Manager().SetMaximumBatchesPerPlayer(3);
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    TestPeer& client = JoinBareClient();
    const SystemAddress server = client.received.front().from;
    NetworkLogCapture log;
    for (int i = 0; i < 3; ++i)
        client.peer.RPC(NetworkManager::kRequestViewIDBatch, nullptr, kHighPriority, kReliableOrdered, 0, server,
                        false, false);
    // The refusal comes after the granted request, so the pool and the log already show the grant
    // by then.
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("already holds 3 view ID batches"); }));
    int replies = 0;
    // The init has an identifier of its own, so only batches sent in answer to a request are
    // counted.
    for (const ReceivedPacket& packet : client.received)
        replies += packet.identifier == kMessageRemoteProcedureCall ? 1 : 0;
    EXPECT_EQ(replies, 1) << "two batches came with the init, one more was allowed";
    EXPECT_EQ(Manager().GetViewIDPool().CountBatchesOfPlayer(1), 3);
    // Batches 0 and 1 went out with the init, so the next free one is 2.
    EXPECT_TRUE(log.Contains("Sent batch 2 of size 50 to 1"));
}

TEST_F(NetworkManagerTest, AClientAsksForBatchesAndTakesThemOnlyFromItsServer)
{
    TestPeer& server = AddBarePeer();
    ASSERT_EQ(Manager().Connect("127.0.0.1", server.Port(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return server.received.size() == 2; }));
    const SystemAddress engine = server.received[0].from;
    // Batches 4 and 5 of 50 IDs each give 100 free IDs starting at 4 * 50 = 200. Taking the first
    // leaves 99, one below the minimum, which sets off the request.
    const std::vector<uint8_t> init = ClientInit(0, 2, 50, {4, 5});
    server.peer.Send(init.data(), init.size(), kHighPriority, kReliableOrdered, 0, engine, false);
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetPeerType() == kNetworkRoleClient; }));

    // Below the minimum of 100 free IDs after the first: one request.
    EXPECT_EQ(Manager().AllocateViewID(), NetworkViewID::Allocated(200));
    EXPECT_EQ(Manager().GetViewIDPool().GetOutstandingRequests(), 1);
    ASSERT_TRUE(PumpUntil([&] { return server.received.size() == 3; }));
    EXPECT_EQ(server.received[2].identifier, kMessageRemoteProcedureCall);

    BitStream batch;
    // The reply carries nothing but the index of the batch.
    batch.Write(int32_t(9));
    server.peer.RPC(NetworkManager::kReceiveViewIDBatch, &batch, kHighPriority, kReliableOrdered, 0, engine, false,
                    false);
    // The reply has to settle the open request; a count that stayed at 1 would show a batch taken
    // without being matched to it.
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetViewIDPool().GetOutstandingRequests() == 0; }));
    EXPECT_EQ(Manager().GetViewIDPool().GetOwnBatches(), (std::vector<int>{4, 5, 9}));

    // The same reply from a machine that is not the server is refused.
    NetworkLogCapture log;
    // The same call put together by hand, because Inject takes the whole packet: identifier, name,
    // parameter size in bits (32 for one int32) and the index 11.
    BitStream call;
    call.Write(static_cast<uint8_t>(kMessageRemoteProcedureCall));
    call.WriteString(NetworkManager::kReceiveViewIDBatch);
    call.Write(uint32_t(32));
    call.Write(int32_t(11));
    Inject(std::vector<uint8_t>(call.GetData(), call.GetData() + call.GetNumberOfBytesUsed()),
           SystemAddress{0x0A000001, 4000});
    EXPECT_TRUE(log.Contains("Failed receiving RPC batch index"));
    // Still 4, 5 and 9; batch 11 was not taken.
    EXPECT_EQ(Manager().GetViewIDPool().GetOwnBatches().size(), 3u);
}

TEST_F(NetworkManagerTest, APacketClaimingToBeAConnectionEventNeverReachesTheManager)
{
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    TestPeer& client = JoinBareClient();
    DrainTrace();
    NetworkLogCapture log;
    // The same single byte, coming from the transport, is how the manager learns that a peer has
    // left. The manager could not tell the two apart, so the packet has to be stopped before the
    // dispatch.
    const uint8_t forged[] = {kMessageDisconnectionNotification};
    client.peer.Send(forged, sizeof(forged), kHighPriority, kReliableOrdered, 0, client.received.front().from, false);
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("claims to be connection message 19"); }));
    EXPECT_EQ(Manager().GetPlayerCount(), 1) << "the player was not removed";
    EXPECT_EQ(DrainTrace(), "");
}

TEST_F(NetworkManagerTest, AFreedScopeIndexGoesToTheNextPlayerWithItsInitialStateOwed)
{
    ASSERT_EQ(Manager().InitializeServer(8, 0), 0);
    GameObject& holder = NewGameObject("Synchronised");
    auto* view = static_cast<NetworkView*>(AddTestComponent(holder, NetworkView::kClassID));
    view->AssignViewID(NetworkViewID::Scene(1));
    // The three joins take scope indices 0, 1 and 2 and player IDs 1, 2 and 3, so the first peer
    // holds index 0.
    TestPeer& first = JoinBareClient();
    JoinBareClient();
    JoinBareClient();
    // Marks the initial state as sent for the connected players, which gives the reuse below
    // something to clear.
    view->SendStateToAll();
    EXPECT_TRUE(view->HasInitialStateBeenSent(0));
    first.peer.Shutdown(100);
    // The index is free only once the server has noticed the departure; joining earlier would give
    // the new player index 3.
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetPlayerCount() == 2; }));
    JoinBareClient();
    // Player IDs go on counting while scope indices are reused: the fourth player has ID 4 and
    // index 0.
    EXPECT_EQ(Manager().FindPlayerByID(4)->scopeIndex, 0);
    // A mark left from the first player would make the server believe that the newcomer already
    // has the full state.
    EXPECT_FALSE(view->HasInitialStateBeenSent(0)) << "the new player is owed the initial state";
    EXPECT_TRUE(view->HasInitialStateBeenSent(1));
    // Reusing index 0 keeps the range at three; a fresh index would have made it four.
    EXPECT_EQ(Manager().GetScopeIndexCount(), 3);
}
} // namespace
