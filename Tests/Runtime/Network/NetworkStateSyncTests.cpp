// State synchronisation between the engine and bare peers: what a view
// sends (the initial state against zero, then only what changed), what it
// applies, and what it refuses.

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
constexpr uint64_t kClock = 0x0102030405ull;

// A state message as a peer builds it: marker, time, identifier, view ID,
// then the packed values (delta against nothing in mode 1).
std::vector<uint8_t> StateMessage(uint8_t identifier, const NetworkViewID& viewID,
                                  const std::function<void(NetworkBitPacker&)>& pack, bool delta = true,
                                  dynamic_array<uint8_t>* previous = nullptr)
{
    BitStream message;
    message.Write(static_cast<uint8_t>(kMessageTimestamp));
    message.Write(uint64_t(5000));
    message.Write(identifier);
    viewID.Write(message);
    dynamic_array<uint8_t> state;
    NetworkBitPacker packer = delta ? NetworkBitPacker(message, &state, previous ? previous->data() : nullptr,
                                                       previous ? static_cast<uint32_t>(previous->size()) : 0, false)
                                    : NetworkBitPacker(message, false);
    pack(packer);
    if (previous)
        previous->swap(state);
    return BytesOf(message);
}

void PackPose(NetworkBitPacker& packer, Vector3f position, Quaternionf rotation, Vector3f scale)
{
    packer.Serialize(position, 0.00001f);
    packer.Serialize(rotation, 0.0001f);
    packer.Serialize(scale, 0.00001f);
}

class NetworkStateSyncTest : public NetworkManagerTest
{
protected:
    std::vector<ReceivedPacket> StatePackets(const TestPeer& peer)
    {
        std::vector<ReceivedPacket> packets = PacketsOf(peer, kMessageStateUpdate);
        for (const ReceivedPacket& initial : PacketsOf(peer, kMessageInitialState))
            packets.push_back(initial);
        return packets;
    }
    // Sends the view's state now and waits for what arrives.
    void SendAndWait(NetworkView& view, TestPeer& client, size_t expectedPackets)
    {
        view.SendStateToAll();
        Manager().GetPeer().Flush();
        PumpUntil([&] { return client.received.size() >= expectedPackets; }, 500);
    }
};

TEST_F(NetworkStateSyncTest, ANewPlayerGetsTheStateAgainstZeroThenOnlyWhatMovedPastItsThreshold)
{
    FixedTransportClock clock(kClock);
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    GameObject& cube = NewGameObject("Cube");
    NetworkView& view = AddNetworkView(cube, NetworkViewID::Scene(1));
    TestPeer& client = JoinBareClient();
    const size_t joined = client.received.size();

    SendAndWait(view, client, joined + 1);
    ASSERT_EQ(client.received.size(), joined + 1);
    // Marker and time, 128, scene ID 1 in 16 bits, then position (three zero
    // bits against zero), rotation (x, y, z zero, w changed), scale (three changed).
    EXPECT_EQ(Hex(client.received.back().data),
              "1B 00 00 00 01 02 03 04 05 80 00 04 02 7F 00 00 01 3F 80 00 00 9F C0 00 00 4F E0 00 00 00");
    EXPECT_EQ(client.received.back().identifier, kMessageInitialState);

    Transform& transform = cube.GetComponent<Transform>();
    transform.SetLocalPosition(Vector3f(0.000005f, 0, 0));
    SendAndWait(view, client, joined + 2);
    EXPECT_EQ(client.received.size(), joined + 1) << "a move below the threshold sends nothing";

    transform.SetLocalPosition(Vector3f(0.00002f, 0, 0));
    SendAndWait(view, client, joined + 2);
    ASSERT_EQ(client.received.size(), joined + 2);
    EXPECT_EQ(client.received.back().identifier, kMessageStateUpdate);
    BitStream update(client.received.back().data.data(), client.received.back().data.size(), true);
    update.IgnoreBits(10 * 8 + 16);
    bool changed = false;
    float x = 0;
    ASSERT_TRUE(update.Read(changed) && update.Read(x));
    EXPECT_TRUE(changed);
    EXPECT_EQ(x, 0.00002f);
    EXPECT_EQ(update.GetNumberOfUnreadBits() / 8, 1u) << "nine change bits follow, nothing else";
}

TEST_F(NetworkStateSyncTest, AnUnreliableViewSendsTheWholeStateEveryTime)
{
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    GameObject& cube = NewGameObject("Cube");
    NetworkView& view = AddNetworkView(cube, NetworkViewID::Scene(1), kStateSyncUnreliable);
    TestPeer& client = JoinBareClient();
    const size_t joined = client.received.size();
    for (size_t send = 1; send <= 3; ++send)
        SendAndWait(view, client, joined + send);
    const std::vector<ReceivedPacket> states = StatePackets(client);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(PacketsOf(client, kMessageInitialState).size(), 1u);
    for (const ReceivedPacket& state : states)
        EXPECT_EQ(state.data.size(), 10u + 2 + 40) << "ten plain floats, unchanged or not";
}

TEST_F(NetworkStateSyncTest, AClientAppliesOnlyWholeStatesFromItsServer)
{
    TestPeer& server = AddBarePeer();
    const SystemAddress engine = JoinEngineAsClient(server);
    ASSERT_EQ(Manager().GetPeerType(), kNetworkRoleClient);
    GameObject& cube = NewGameObject("Cube");
    AddNetworkView(cube, NetworkViewID::Scene(1));
    Transform& transform = cube.GetComponent<Transform>();
    const Vector3f one(1, 1, 1);
    const Quaternionf identity(0, 0, 0, 1);

    NetworkLogCapture log;
    dynamic_array<uint8_t> base;
    auto update = [&](Vector3f position) {
        return StateMessage(kMessageStateUpdate, NetworkViewID::Scene(1),
                            [&](NetworkBitPacker& p) { PackPose(p, position, identity, one); }, true, &base);
    };
    Send(server, engine, update(Vector3f(9, 9, 9)));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("but no initial state has ever been sent"); }));
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(0, 0, 0));

    base.clear();
    Send(server, engine,
         StateMessage(kMessageInitialState, NetworkViewID::Scene(1),
                      [&](NetworkBitPacker& p) { PackPose(p, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 0), one); },
                      true, &base));
    ASSERT_TRUE(PumpUntil([&] { return transform.GetLocalPosition() == Vector3f(1, 2, 3); }));
    EXPECT_EQ(transform.GetLocalRotation().w, 1.0f) << "a rotation without length becomes the identity";

    // A state cut short changes nothing and leaves the base as it was.
    dynamic_array<uint8_t> kept = base;
    std::vector<uint8_t> cut = update(Vector3f(4, 5, 6));
    cut.resize(cut.size() - 6);
    Send(server, engine, cut);
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("does not hold the whole state"); }));
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(1, 2, 3));
    base = kept;
    Send(server, engine, update(Vector3f(7, 2, 3)));
    ASSERT_TRUE(PumpUntil([&] { return transform.GetLocalPosition() == Vector3f(7, 2, 3); }));

    // From anybody but the server, nothing.
    Inject(update(Vector3f(8, 8, 8)), SystemAddress{0x0A000001, 4000});
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(7, 2, 3));
}

TEST_F(NetworkStateSyncTest, TheServerTakesStateOnlyForTheSendersOwnViewsAndPassesItToTheOthers)
{
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    GameObject& sceneCube = NewGameObject("SceneCube");
    AddNetworkView(sceneCube, NetworkViewID::Scene(1));
    GameObject& playerCube = NewGameObject("PlayerCube");
    // Player 1 gets batches 0 and 1: ID 50 is its own.
    TestPeer& owner = JoinBareClient();
    TestPeer& other = JoinBareClient();
    NetworkView& owned = AddNetworkView(playerCube, NetworkViewID::Allocated(50));
    EXPECT_EQ(owned.GetOwnerAddress(), Manager().GetAddressFromPlayerID(1));
    const SystemAddress server = owner.received.front().from;
    const Vector3f one(1, 1, 1);

    NetworkLogCapture log;
    auto moveTo = [&](const NetworkViewID& viewID, Vector3f position) {
        return StateMessage(kMessageInitialState, viewID,
                            [&](NetworkBitPacker& p) { PackPose(p, position, Quaternionf(0, 0, 0, 1), one); });
    };
    Send(owner, server, moveTo(NetworkViewID::Scene(1), Vector3f(5, 5, 5)));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("from player 1, who does not own it"); }));
    EXPECT_EQ(sceneCube.GetComponent<Transform>().GetLocalPosition(), Vector3f(0, 0, 0));

    Send(owner, server, moveTo(NetworkViewID::Allocated(50), Vector3f(2, 4, 6)));
    ASSERT_TRUE(PumpUntil(
        [&] { return playerCube.GetComponent<Transform>().GetLocalPosition() == Vector3f(2, 4, 6); }));

    const size_t ownerBefore = owner.received.size();
    owned.SendStateToAll();
    ASSERT_TRUE(PumpUntil([&] { return !PacketsOf(other, kMessageInitialState).empty(); }));
    PumpFor(50);
    EXPECT_EQ(owner.received.size(), ownerBefore) << "the owner is not sent its own view's state";
}

TEST_F(NetworkStateSyncTest, AScriptPacksItsOwnStateBothWays)
{
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    TestPeer& client = JoinBareClient();
    GameObject& sent = NewGameObject("Sent");
    NetworkView& sentView = AddNetworkView(sent, NetworkViewID::Scene(1));
    sentView.SetObserved(&AddScript(sent, "StateScript"));
    DrainTrace();
    sentView.SendStateToAll();
    EXPECT_EQ(DrainTrace(), "wrote 5 1.5 for SceneID: 1 Level Prefix: 0");
    ASSERT_TRUE(PumpUntil([&] { return !PacketsOf(client, kMessageInitialState).empty(); }));
    BitStream initial(PacketsOf(client, kMessageInitialState)[0].data.data(),
                      PacketsOf(client, kMessageInitialState)[0].data.size(), true);
    initial.IgnoreBits(12 * 8);
    dynamic_array<uint8_t> state;
    NetworkBitPacker reader(initial, &state, nullptr, 0, true);
    int32_t counter = 0;
    float speed = 0;
    reader.Serialize(counter);
    reader.Serialize(speed, 0.01f);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(speed, 1.5f);

    GameObject& received = NewGameObject("Received");
    NetworkView& receivedView = AddNetworkView(received, NetworkViewID::Allocated(50));
    receivedView.SetObserved(&AddScript(received, "StateScript"));
    Send(client, client.received.front().from,
         StateMessage(kMessageInitialState, NetworkViewID::Allocated(50), [](NetworkBitPacker& p) {
             int32_t counter = 9;
             float speed = 2.5f;
             p.Serialize(counter);
             p.Serialize(speed, 0.01f);
         }));
    DrainTrace();
    ASSERT_TRUE(PumpUntil([&] { return receivedView.HasReceivedInitialState(); }));
    EXPECT_EQ(DrainTrace(), "read 9 2.5 for AllocatedID: 50");

    // A stream kept past its call has no packer behind it.
    GameObject& keeper = NewGameObject("Keeper");
    NetworkView& keeperView = AddNetworkView(keeper, NetworkViewID::Scene(2));
    keeperView.SetObserved(&AddScript(keeper, "KeepsTheStream"));
    keeperView.SendStateToAll();
    MonoObject* result = mono_runtime_invoke(GetTestMethod("NetworkTests", "ReplicationCalls", "UseKeptStream"),
                                             nullptr, nullptr, nullptr);
    EXPECT_EQ(MonoStringToCpp(reinterpret_cast<MonoString*>(result)), "OrvexException");
}

TEST_F(NetworkStateSyncTest, AComponentOfAnotherClassIsRefusedAndAScriptWithoutTheMethodSendsOnlyInitialStates)
{
    ASSERT_EQ(Manager().InitializeServer(4, 0), 0);
    TestPeer& client = JoinBareClient();
    GameObject& holder = NewGameObject("Holder");
    NetworkView& view = AddNetworkView(holder, NetworkViewID::Scene(1));
    NetworkLogCapture log;
    view.SetObserved(&view);
    view.SendStateToAll();
    EXPECT_TRUE(log.Contains("Network View synchronization of  NetworkView is not supported."));

    GameObject& silent = NewGameObject("Silent");
    NetworkView& silentView = AddNetworkView(silent, NetworkViewID::Scene(2));
    silentView.SetObserved(&AddScript(silent, "RPCTarget"));
    for (int i = 0; i < 3; ++i)
        silentView.SendStateToAll();
    PumpFor(100);
    EXPECT_EQ(PacketsOf(client, kMessageStateUpdate).size(), 0u) << "nothing changed, no update";
    EXPECT_EQ(PacketsOf(client, kMessageInitialState).size(), 2u) << "both views' initial states went out";
}
} // namespace
