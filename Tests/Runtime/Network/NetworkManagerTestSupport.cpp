#include "Tests/Runtime/Network/NetworkManagerTestSupport.h"

#include <arpa/inet.h>

#include <cstring>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
[[maybe_unused]] const bool s_NetworkClassesRegistered =
    AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
    AddObjectModelTestClass(&MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass) &&
    AddObjectModelTestClass(&TimeManager::RegisterClass) && AddObjectModelTestClass(&InputManager::RegisterClass) &&
    AddObjectModelTestClass(&DelayedCallManager::RegisterClass) &&
    AddObjectModelTestClass(&NetworkView::RegisterClass) &&
    AddObjectModelTestClass(&NetworkManager::RegisterClass, &NetworkManager::InitializeClass);

template <class Manager>
void InstallGlobalManager(int slot)
{
    if (!GetGlobalManagerPtr(slot))
        SetGlobalManager(slot, CreateObject<Manager>(kAfterLoadCreatedInCode, kMemBaseObject));
}

void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint32_t big = htonl(static_cast<uint32_t>(value));
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&big);
    bytes.insert(bytes.end(), raw, raw + 4);
}
} // namespace

void NetworkManagerTest::SetUpTestSuite()
{
    InstallGlobalManager<TimeManager>(kTimeManager);
    InstallGlobalManager<InputManager>(kInputManager);
    InstallGlobalManager<DelayedCallManager>(kDelayedCallManager);
    InstallGlobalManager<NetworkManager>(kNetworkManager);
}

void NetworkManagerTest::SetUp()
{
    ASSERT_TRUE(ScriptingRuntimeStarted());
    ASSERT_EQ(ScriptingSetupReloadResult(), MonoManager::kReloadSucceeded);
    m_ExistingGameObjects = CollectGameObjectIDs();
    NetworkManager& manager = Manager();
    NetworkManager::Timeouts timeouts;
    timeouts.connectAttempts = 3;
    timeouts.connectIntervalMilliseconds = 100;
    timeouts.connectionLostAfterMilliseconds = 300;
    manager.SetTimeouts(timeouts);
    manager.SetDebugLevel(2);
    manager.SetMinimumViewIDs(100);
    manager.SetMaximumBatchesPerPlayer(1000);
    m_Listener = &NewGameObject("Listener");
    std::string error;
    static MonoScript* s_ListenerScript = CreateScriptForClass(GetTestClass("NetworkTests", "NetworkListener"));
    ASSERT_NE(AddComponentToGameObject(*m_Listener, MonoBehaviour::kClassID, s_ListenerScript, &error), nullptr)
        << error;
    DrainTrace();
}

void NetworkManagerTest::TearDown()
{
    Manager().Disconnect(0, true);
    Manager().SetDebugLevel(0);
    m_BarePeers.clear();
    GetTimeManager().SetTimeSource(nullptr);
    GetInputManager().SetShouldQuit(false);
    DestroyGameObjectsExcept(m_ExistingGameObjects);
    ProcessQueuedMainThreadReleases();
    DrainTrace();
}

NetworkManager& NetworkManagerTest::Manager()
{
    return *GetNetworkManagerPtr();
}

TestPeer& NetworkManagerTest::AddBarePeer(int maxConnections)
{
    m_BarePeers.push_back(std::make_unique<TestPeer>(ShortTimeouts()));
    EXPECT_TRUE(m_BarePeers.back()->peer.Startup(maxConnections, 0));
    return *m_BarePeers.back();
}

bool NetworkManagerTest::PumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    return PumpPeersUntil(m_BarePeers, condition, milliseconds, [this] { Manager().PumpNetwork(); });
}

void NetworkManagerTest::PumpFor(int milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

std::string NetworkManagerTest::DrainTrace()
{
    MonoObject* text = CallStaticMonoMethod(GetTestMethod("NetworkTests", "Trace", "Drain"), nullptr);
    return MonoStringToCpp(reinterpret_cast<MonoString*>(text));
}

std::string NetworkManagerTest::CallScript(const char* method, std::vector<void*> arguments)
{
    MonoMethod* found = GetTestMethod("NetworkTests", "NetworkCalls", method);
    MonoObject* exception = nullptr;
    MonoObject* result =
        mono_runtime_invoke(found, nullptr, arguments.empty() ? nullptr : arguments.data(), &exception);
    if (exception)
    {
        ADD_FAILURE() << method << " threw";
        return std::string();
    }
    return MonoStringToCpp(reinterpret_cast<MonoString*>(result));
}

void NetworkManagerTest::Inject(const std::vector<uint8_t>& bytes, const SystemAddress& from)
{
    std::vector<uint8_t> data = bytes;
    Packet packet;
    packet.systemAddress = from;
    packet.data = data.data();
    packet.length = static_cast<uint32_t>(data.size());
    packet.bitSize = packet.length * 8;
    Manager().ProcessPacket(packet);
}

TestPeer& NetworkManagerTest::JoinBareClient(std::vector<uint8_t>* initMessage)
{
    TestPeer& client = AddBarePeer(1);
    EXPECT_TRUE(client.peer.Connect("127.0.0.1", Manager().GetOwnPort(), "", 0, 3, 100));
    EXPECT_TRUE(PumpUntil([&] { return client.Has(kMessageConnectionRequestAccepted); }));
    const std::vector<uint8_t> request = ClientInitRequest();
    client.peer.Send(request.data(), request.size(), kHighPriority, kReliableOrdered, 0, client.received.front().from,
                     false);
    EXPECT_TRUE(PumpUntil([&] { return client.Has(129); }));
    for (const ReceivedPacket& packet : client.received)
    {
        if (packet.identifier == 129 && initMessage)
            *initMessage = packet.data;
    }
    return client;
}

GameObject& NetworkManagerTest::NewGameObject(const char* name)
{
    return *NewTestGameObject(name);
}

std::vector<uint8_t> ClientInitRequest()
{
    std::vector<uint8_t> bytes = {131};
    AppendInt(bytes, 1);
    return bytes;
}

std::vector<uint8_t> ClientInit(int serverID, int ownID, int batchSize, const std::vector<int32_t>& batches,
                                int claimedCount)
{
    std::vector<uint8_t> bytes = {129};
    AppendInt(bytes, 1);
    AppendInt(bytes, serverID);
    AppendInt(bytes, ownID);
    AppendInt(bytes, batchSize);
    AppendInt(bytes, claimedCount >= 0 ? claimedCount : static_cast<int>(batches.size()));
    for (int32_t batch : batches)
        AppendInt(bytes, batch);
    return bytes;
}

std::vector<int32_t> ReadInts(const std::vector<uint8_t>& bytes, size_t firstByte)
{
    std::vector<int32_t> values;
    for (size_t i = firstByte; i + 4 <= bytes.size(); i += 4)
    {
        uint32_t big;
        std::memcpy(&big, bytes.data() + i, 4);
        values.push_back(static_cast<int32_t>(ntohl(big)));
    }
    return values;
}
