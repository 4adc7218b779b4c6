// A connected player that sends every request the server refuses: each is
// logged and nothing changes.

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Network/NetworkInstantiateMessage.h"
#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Lets a properly joined client, player 1, send one refused message after another to a server that
// also has a second player. The helpers build the packets as raw bytes, since an engine acting
// normally would not send them. Each row waits for its own log line, which proves that the message
// arrived and was turned down. The state is checked once after the loop, so a change made by any
// row still shows there.
std::vector<uint8_t> StateFor(const NetworkViewID& viewID)
{
    BitStream message;
    message.Write(static_cast<uint8_t>(kMessageInitialState));
    viewID.Write(message);
    dynamic_array<uint8_t> state;
    // A delta against nothing, so the message can be read without an earlier state.
    NetworkBitPacker packer(message, &state, nullptr, 0, false);
    // Far from the origin, where both objects stand, so a state that was applied would show in
    // their positions.
    Vector3f far(99, 99, 99);
    Quaternionf rotation(0, 0, 0, 1);
    packer.Serialize(far, 0.00001f);
    packer.Serialize(rotation, 0.0001f);
    packer.Serialize(far, 0.00001f);
    return BytesOf(message);
}

// The prefix is taken by value, so the caller's bytes are left alone and the copy can be extended
// and returned.
std::vector<uint8_t> Prefixed(std::vector<uint8_t> prefix, const std::vector<uint8_t>& rest)
{
    prefix.insert(prefix.end(), rest.begin(), rest.end());
    return prefix;
}

TEST_F(NetworkManagerTest, AHostilePlayersRefusedRequestsAreLoggedAndChangeNothing)
{
    ASSERT_EQ(Manager().InitializeServer(8, 0), 0);
    GameObject& scene = NewGameObject("Scene");
    AddNetworkView(scene, NetworkViewID::Scene(1));
    AddScript(scene, "RPCTarget");
    TestPeer& hostile = JoinBareClient();
    // Join order fixes the ownership: the hostile client is player 1 with batches 0 and 1. The
    // second client is player 2 and owns the IDs from 100 to 199, among them the 120 and 121 used
    // below.
    JoinBareClient();
    GameObject& others = NewGameObject("Others");
    // Player 2's batches are 2 and 3.
    AddNetworkView(others, NetworkViewID::Allocated(120), kStateSyncOff);
    AddScript(others, "RPCTarget");
    const SystemAddress server = hostile.received.front().from;
    DrainTrace();

    // If it were accepted, this call would run the script here and stay in the buffer, so it would
    // show both in the trace and in the buffered calls.
    BitStream note = RPCHeader(NetworkViewID::Allocated(120), kRPCToAll | kRPCBuffered);
    note.WriteString("mine now");
    BitStream relay = RPCHeader(NetworkViewID::Allocated(120), kRPCToPlayer, 2);
    relay.WriteString("psst");
    // ID 121 is in player 2's range but on no view, so the refusal has to rest on whose ID it is
    // and not on its being in use.
    NetworkInstantiateMessage stolen;
    stolen.viewIDs = {NetworkViewID::Allocated(121)};
    BitStream instantiate;
    stolen.Write(instantiate);
    BitStream destroy;
    NetworkViewID::Scene(1).Write(destroy);
    BitStream batch;
    batch.Write(int32_t(40));
    BitStream remove;
    remove.Write(static_cast<uint8_t>(kMessageRemoveRPCs));
    remove.Write(int32_t(2));
    NetworkViewID().Write(remove);
    remove.Write(uint32_t(0xFFFFFFFF));

    struct RefusedCase
    {
        const char* what;
        std::vector<uint8_t> packet;
        const char* logged;
    };
    // The relayed message wraps identifier 19, the server's goodbye. If it were unwrapped for a
    // sender that is not the proxy, the inner byte would be handled as a disconnection.
    const RefusedCase cases[] = {
        {"the state of a scene view", StateFor(NetworkViewID::Scene(1)), "from player 1, who does not own it"},
        {"the state of another player's view", StateFor(NetworkViewID::Allocated(120)), "who does not own it"},
        {"a call on another player's view", RPCPacket("Note", note), "who may call only its own views"},
        {"a relay through another player's view", RPCPacket("Note", relay), "who may call only its own views"},
        {"an instantiation with another player's view ID",
         RPCPacket(NetworkManager::kNetworkInstantiate, instantiate), "Network.Instantiate from player 1 was refused"},
        {"the destruction of a scene view", RPCPacket(NetworkManager::kNetworkDestroy, destroy),
         "the view is not its own"},
        {"another player's buffered calls", BytesOf(remove), "asked to remove the buffered RPCs of player 2"},
        {"a view ID batch for itself", RPCPacket(NetworkManager::kReceiveViewIDBatch, batch),
         "Failed receiving RPC batch index"},
        {"a second init request", ClientInitRequest(), "asked to be initialized again"},
        {"an init as if it were the server", ClientInit(0, 5, 50, {9}), "which is not the server we connect to"},
        {"a proxy's relayed message", Prefixed({kMessageProxyFromClient, 0xF5, 0xFF, 0xFF, 0xF6, 0x1B, 0x58}, {19}),
         "which is not the proxy server in use"},
        {"a proxy's answer", {kMessageProxyServerInit, 0, 0, 0, 1, 0x12, 0x34}, "which is not the proxy server in use"},
        {"a NAT result", {kMessageNATPunchthroughSucceeded, 1, 0x80, 0xFF, 0xFF, 0xFE, 0, 9},
         "which is not the NAT facilitator"},
        {"an unregistered call", RPCPacket("DestroyEverything", note), "unregistered remote procedure"},
    };
    for (const RefusedCase& refused : cases)
    {
        SCOPED_TRACE(refused.what);
        // A new capture for each row, because several rows expect the same text and an earlier
        // line would end the wait at once.
        NetworkLogCapture log;
        Send(hostile, server, refused.packet);
        ASSERT_TRUE(PumpUntil([&] { return log.Contains(refused.logged); })) << refused.logged;
    }
    // The log line shows only the refusal; the extra pumping gives a late side effect time to
    // appear before the checks.
    PumpFor(50);
    EXPECT_EQ(DrainTrace(), "");
    // Both players are still there: a refusal does not disconnect the sender, and the forged
    // goodbye removed nobody.
    EXPECT_EQ(Manager().GetPlayerCount(), 2);
    EXPECT_TRUE(Manager().GetBufferedRPCs().empty());
    EXPECT_EQ(scene.GetComponent<Transform>().GetLocalPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(others.GetComponent<Transform>().GetLocalPosition(), Vector3f(0, 0, 0));
    // These are the two batches of its init; nothing was added or taken away.
    EXPECT_EQ(Manager().GetViewIDPool().CountBatchesOfPlayer(1), 2);
    // A relay port would be set if the proxy's answer had been believed.
    EXPECT_EQ(Manager().GetRelayPort(), 0);
    EXPECT_EQ(Manager().FindNetworkViewQuietly(NetworkViewID::Allocated(121)), nullptr);
}
} // namespace
