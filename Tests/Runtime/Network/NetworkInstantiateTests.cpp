// Network instantiation and destruction against bare peers: a prefab's
// network views take the received view IDs in walk order, the server passes
// the call on and keeps it for later players, and refuses IDs that are not
// the sender's unused ones; destruction reaches everyone, from the owner only.

#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Network/NetworkInstantiateMessage.h"
#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// Sends instantiate and destroy calls from two bare clients to a server, and once starts both on
// the server itself, then looks at the clones, the forwarded calls and the buffer. The fixture
// registers a prefab of three views, starts the server and joins the clients in a fixed order.
// Batches of 50 IDs, two to a player, thus give player 1 the IDs below 100, player 2 those from
// 100 to 199 and the server those from 200. Since the server passes a call on to the other client,
// a call counted there is the usual sign that it was accepted.
NetworkAssetID PrefabID()
{
    NetworkAssetID id;
    // The values only have to differ from a default ID, which a later test uses as an asset that
    // cannot be found.
    id.data[0] = 0xCAFE;
    id.data[3] = 7;
    return id;
}

// 255 is the index the server itself writes when a whole GameObject is instantiated; an index such
// as 9, which the prefab has no component for, is refused.
BitStream InstantiateCall(const std::vector<NetworkViewID>& viewIDs, uint8_t componentIndex = 255,
                          NetworkAssetID asset = PrefabID())
{
    NetworkInstantiateMessage message;
    message.assetID = asset;
    message.componentIndex = componentIndex;
    message.position = {1, 2, 3};
    message.viewIDs = viewIDs;
    BitStream stream;
    message.Write(stream);
    return stream;
}

std::vector<NetworkViewID> Allocated(std::initializer_list<uint32_t> ids)
{
    std::vector<NetworkViewID> viewIDs;
    for (uint32_t id : ids)
        viewIDs.push_back(NetworkViewID::Allocated(id));
    return viewIDs;
}

class NetworkInstantiateTest : public NetworkManagerTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the steps below already use its objects and
        // manager.
        NetworkManagerTest::SetUp();
        // Root, child and grandchild, each with a network view.
        m_Prefab = &NewGameObject("Prefab");
        GameObject& child = NewGameObject("Child");
        GameObject& grandchild = NewGameObject("Grandchild");
        // A single chain makes the walk order unambiguous: root, child, grandchild.
        child.GetComponent<Transform>().SetParent(&m_Prefab->GetComponent<Transform>(), Transform::kLocalPoseStays);
        grandchild.GetComponent<Transform>().SetParent(&child.GetComponent<Transform>(), Transform::kLocalPoseStays);
        // The prefab's own views stay unassigned, so looking up a received ID finds the clone and
        // never the prefab.
        for (GameObject* part : {m_Prefab, &child, &grandchild})
            AddNetworkView(*part, NetworkViewID(), kStateSyncOff);
        AddScript(*m_Prefab, "InstantiateListener");
        // The message carries only the asset ID, so the server has to know the prefab under it
        // before a call arrives.
        Manager().AddNetworkPrefab(PrefabID(), *m_Prefab);
        ASSERT_EQ(Manager().InitializeServer(8, 0), 0);
        m_First = &JoinBareClient();
        m_Second = &JoinBareClient();
        m_Server = m_First->received.front().from;
        // Drops the events of the two joins, so each test's trace begins with its own.
        DrainTrace();
    }

    // The clone whose root view has the ID, and its views' IDs in walk order.
    GameObject* CloneWith(const NetworkViewID& rootID)
    {
        NetworkView* view = Manager().FindNetworkViewQuietly(rootID);
        return view ? view->GetGameObjectPtr() : nullptr;
    }
    // Gives an empty list if there is no clone, so a comparison fails instead of reading through
    // null.
    std::vector<NetworkViewID> CloneViewIDs(const NetworkViewID& rootID)
    {
        std::vector<NetworkViewID> viewIDs;
        if (GameObject* clone = CloneWith(rootID))
        {
            EXPECT_STREQ(clone->GetName(), "Prefab(Clone)");
            for (NetworkView* view : CollectNetworkViewsInWalkOrder(clone->GetComponent<Transform>()))
                viewIDs.push_back(view->GetViewID());
        }
        return viewIDs;
    }

    // Remote calls share one identifier, so the name has to be read out of each packet. The count
    // covers everything the peer has received so far; callers wait for it to grow or to reach a
    // total.
    size_t CountCalls(const TestPeer& peer, const char* name)
    {
        size_t count = 0;
        for (const ReceivedPacket& packet : PacketsOf(peer, kMessageRemoteProcedureCall))
        {
            std::string called;
            RPCParametersOfPacket(packet.data, &called);
            count += called == name;
        }
        return count;
    }

    GameObject* m_Prefab = nullptr;
    TestPeer* m_First = nullptr;
    TestPeer* m_Second = nullptr;
    SystemAddress m_Server;
};

TEST_F(NetworkInstantiateTest, APrefabsViewsTakeTheReceivedViewIDsInWalkOrder)
{
    struct WalkCase
    {
        const char* what;
        std::vector<NetworkViewID> sent;
        std::vector<NetworkViewID> assigned;
        bool mismatch;
    };
    // A wrong number of IDs is logged but does not undo the clone. With two IDs the grandchild
    // stays unassigned, and with four the last one, 83, is left over.
    const WalkCase cases[] = {
        {"three views, three IDs", Allocated({60, 61, 62}), Allocated({60, 61, 62}), false},
        {"two IDs: the walk stops", Allocated({70, 71}), {NetworkViewID::Allocated(70), NetworkViewID::Allocated(71), {}},
         true},
        {"four IDs", Allocated({80, 81, 82, 83}), Allocated({80, 81, 82}), true},
    };
    // CountCalls never goes back, so the calls of earlier rows have to be subtracted: the first
    // row waits for more than 0, the second for more than 1.
    size_t forwarded = 0;
    for (const WalkCase& walk : cases)
    {
        SCOPED_TRACE(walk.what);
        NetworkLogCapture log;
        Send(*m_First, m_Server, RPCPacket(NetworkManager::kNetworkInstantiate, InstantiateCall(walk.sent)));
        ASSERT_TRUE(PumpUntil([&] { return CountCalls(*m_Second, NetworkManager::kNetworkInstantiate) > forwarded; }));
        ++forwarded;
        EXPECT_EQ(CloneViewIDs(walk.sent[0]), walk.assigned);
        EXPECT_EQ(log.Contains("Network.Instantiate received non-matching number of view id's as contained in prefab"),
                  walk.mismatch);
        EXPECT_EQ(DrainTrace(), "OnNetworkInstantiate Prefab(Clone) " + walk.sent[0].ToString() + " from 1");
        EXPECT_EQ(CloneWith(walk.sent[0])->GetComponent<Transform>().GetPosition(), Vector3f(1, 2, 3));
    }
    EXPECT_EQ(CountCalls(*m_First, NetworkManager::kNetworkInstantiate), 0u) << "not back to the sender";
    // The two calls with a wrong number of IDs are kept for later players as well, so that those
    // end up with the same clones.
    ASSERT_EQ(Manager().GetBufferedRPCs().size(), 3u);
    EXPECT_EQ(Manager().GetBufferedRPCs()[0].name, NetworkManager::kNetworkInstantiate);
}

TEST_F(NetworkInstantiateTest, TheServerRefusesViewIDsThatAreNotTheSendersUnusedOnes)
{
    // A valid call first, which puts 60 to 62 in use for the second row below.
    Send(*m_First, m_Server, RPCPacket(NetworkManager::kNetworkInstantiate, InstantiateCall(Allocated({60, 61, 62}))));
    ASSERT_TRUE(PumpUntil([&] { return CountCalls(*m_Second, NetworkManager::kNetworkInstantiate) == 1; }));
    DrainTrace();
    struct RefusedCase
    {
        const char* what;
        std::vector<NetworkViewID> sent;
    };
    // One bad ID is enough to refuse the whole call: of 62, 63 and 64 only the first is in use,
    // and 65, 65 and 66 are all the sender's and free but not distinct.
    const RefusedCase cases[] = {
        {"another player's IDs", Allocated({120, 121, 122})},
        {"IDs in use", Allocated({62, 63, 64})},
        {"one ID twice", Allocated({65, 65, 66})},
        {"scene IDs", {NetworkViewID::Scene(5), NetworkViewID::Scene(6), NetworkViewID::Scene(7)}},
    };
    for (const RefusedCase& refused : cases)
    {
        SCOPED_TRACE(refused.what);
        NetworkLogCapture log;
        Send(*m_First, m_Server, RPCPacket(NetworkManager::kNetworkInstantiate, InstantiateCall(refused.sent)));
        ASSERT_TRUE(PumpUntil([&] { return log.Contains("Network.Instantiate from player 1 was refused"); }));
    }
    PumpFor(30);
    EXPECT_EQ(DrainTrace(), "");
    // The one forwarded call and the one buffered call are those of the valid instantiation at the
    // start.
    EXPECT_EQ(CountCalls(*m_Second, NetworkManager::kNetworkInstantiate), 1u);
    EXPECT_EQ(Manager().GetBufferedRPCs().size(), 1u);

    NetworkLogCapture log;
    // IDs 70 and 71 are the sender's own and free, so both calls get past the ID check and fail
    // later, one on the asset and the other on the component index.
    Send(*m_First, m_Server,
         RPCPacket(NetworkManager::kNetworkInstantiate, InstantiateCall(Allocated({70}), 255, NetworkAssetID())));
    Send(*m_First, m_Server, RPCPacket(NetworkManager::kNetworkInstantiate, InstantiateCall(Allocated({71}), 9)));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("component index is out of bounds"); }));
    EXPECT_TRUE(log.Contains("failed because the asset couldn't be found in the project"));
}

TEST_F(NetworkInstantiateTest, DestroysReachEveryoneButOnlyFromTheOwner)
{
    Send(*m_First, m_Server, RPCPacket(NetworkManager::kNetworkInstantiate, InstantiateCall(Allocated({60, 61, 62}))));
    ASSERT_TRUE(PumpUntil([&] { return CloneWith(NetworkViewID::Allocated(60)) != nullptr; }));
    // The watch tells whether the object still exists without touching it, which a plain pointer
    // could not do after the destruction.
    const AliveWatch clone(*CloneWith(NetworkViewID::Allocated(60)));
    BitStream destroy;
    NetworkViewID::Allocated(60).Write(destroy);

    NetworkLogCapture log;
    // The wrong player goes first, while there is still a clone that a missing check would
    // destroy.
    Send(*m_Second, m_Server, RPCPacket(NetworkManager::kNetworkDestroy, destroy));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("from player 2 was refused: the view is not its own"); }));
    EXPECT_TRUE(clone);

    // The same parameters as before, so only the sender makes the difference.
    Send(*m_First, m_Server, RPCPacket(NetworkManager::kNetworkDestroy, destroy));
    ASSERT_TRUE(PumpUntil([&] { return CountCalls(*m_Second, NetworkManager::kNetworkDestroy) == 1; }));
    EXPECT_FALSE(clone);
    // The owner gets no echo of its own call.
    EXPECT_EQ(CountCalls(*m_First, NetworkManager::kNetworkDestroy), 0u);
}

TEST_F(NetworkInstantiateTest, TheServersOwnInstantiationAllocatesViewIDsInWalkOrderForEveryone)
{
    // Runs at once on the server, so the clone and its IDs can be checked before anything is
    // pumped.
    Object* clone = Manager().Instantiate(*m_Prefab, Vector3f(4, 5, 6), Quaternionf(0, 0, 0, 1), 0);
    ASSERT_NE(clone, nullptr);
    // Batches 0 to 3 went to the two players; the server's own start at 4.
    EXPECT_EQ(CloneViewIDs(NetworkViewID::Allocated(200)), Allocated({200, 201, 202}));
    EXPECT_EQ(CloneWith(NetworkViewID::Allocated(200)), clone);
    // The server counts as player 0 in the message to the scripts.
    EXPECT_EQ(DrainTrace(), "OnNetworkInstantiate Prefab(Clone) AllocatedID: 200 from 0");
    ASSERT_TRUE(PumpUntil([&] {
        return CountCalls(*m_First, NetworkManager::kNetworkInstantiate) == 1 &&
               CountCalls(*m_Second, NetworkManager::kNetworkInstantiate) == 1;
    }));
    // The wait above makes sure that the instantiation has arrived; it is the last remote call
    // this client received.
    BitStream parameters = RPCParametersOfPacket(PacketsOf(*m_First, kMessageRemoteProcedureCall).back().data);
    NetworkInstantiateMessage message;
    ASSERT_TRUE(message.Read(parameters));
    EXPECT_EQ(message.viewIDs, Allocated({200, 201, 202}));
    // The whole prefab object was instantiated, not one of its components, hence 255.
    EXPECT_EQ(message.componentIndex, 255);
    EXPECT_EQ(message.position, Vector3f(4, 5, 6));
    EXPECT_EQ(Manager().GetBufferedRPCs().size(), 1u) << "for players who join later";

    const AliveWatch alive(*clone);
    EXPECT_TRUE(Manager().Destroy(NetworkViewID::Allocated(200)));
    // Checked before any pumping: the server destroys its own copy inside the call, and the
    // clients hear of it afterwards.
    EXPECT_FALSE(alive);
    ASSERT_TRUE(PumpUntil([&] {
        return CountCalls(*m_First, NetworkManager::kNetworkDestroy) == 1 &&
               CountCalls(*m_Second, NetworkManager::kNetworkDestroy) == 1;
    }));
}
} // namespace
