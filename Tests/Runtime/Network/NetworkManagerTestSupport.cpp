/*
 * Runs one engine's network manager in either role against transport peers that the test steers by
 * hand over the loopback address. A test starts a role, joins the other side with a helper, pumps
 * both until something shows, then reads the listener script's trace or the bytes a peer received.
 * The managers outlive each test, so the tear-down puts back settings and clears what was left.
 * The free functions build and take apart the messages as bytes, and the two clock types replace a
 * global clock for as long as an object of theirs lives.
 */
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
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Transport/TransportSeams.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// Initialising this constant is what runs the registrations; its value is not read. The chain
// stops at the first call that returns false.
[[maybe_unused]] const bool s_NetworkClassesRegistered =
    AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
    AddObjectModelTestClass(&MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass) &&
    AddObjectModelTestClass(&TimeManager::RegisterClass) && AddObjectModelTestClass(&InputManager::RegisterClass) &&
    AddObjectModelTestClass(&DelayedCallManager::RegisterClass) &&
    AddObjectModelTestClass(&NetworkView::RegisterClass) &&
    AddObjectModelTestClass(&NetworkManager::RegisterClass, &NetworkManager::InitializeClass) &&
    AddObjectModelTestClass(&MasterServerInterface::RegisterClass);

// Integers travel big-endian, so 50 is appended as 00 00 00 32 on any host; ReadInts is the
// inverse.
void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint32_t big = htonl(static_cast<uint32_t>(value));
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&big);
    bytes.insert(bytes.end(), raw, raw + 4);
}
} // namespace

// Runs once for the suite, so a setting changed by one test is still there for the next unless
// TearDown resets it.
void NetworkManagerTest::SetUpTestSuite()
{
    InstallGlobalManager<TimeManager>(kTimeManager);
    InstallGlobalManager<InputManager>(kInputManager);
    InstallGlobalManager<DelayedCallManager>(kDelayedCallManager);
    InstallGlobalManager<NetworkManager>(kNetworkManager);
    InstallGlobalManager<MasterServerInterface>(kMasterServerInterface);
}

void NetworkManagerTest::SetUp()
{
    ASSERT_TRUE(ScriptingRuntimeStarted());
    ASSERT_EQ(ScriptingSetupReloadResult(), MonoManager::kReloadSucceeded);
    // Taken before the listener is created, so that TearDown destroys the listener along with
    // whatever the test adds.
    m_ExistingGameObjects = CollectGameObjectIDs();
    NetworkManager& manager = Manager();
    NetworkManager::Timeouts timeouts;
    // Three attempts 100 ms apart fail after about 300 ms, and a silent connection is lost after
    // 300 ms, both well inside the 3000 ms that PumpUntil allows by default.
    timeouts.connectAttempts = 3;
    timeouts.connectIntervalMilliseconds = 100;
    timeouts.connectionLostAfterMilliseconds = 300;
    manager.SetTimeouts(timeouts);
    manager.SetDebugLevel(2);
    // With batches of 50 IDs this gives a joining player two batches.
    manager.SetMinimumViewIDs(100);
    manager.SetMaximumBatchesPerPlayer(1000);
    // Views send their state when a test says so, not at the pump's pace.
    manager.SetSendRate(0.001f);
    m_Listener = &NewGameObject("Listener");
    std::string error;
    // Static, so the script is made by the first SetUp and shared by later ones, while the
    // component is new for each test.
    static MonoScript* s_ListenerScript = CreateScriptForClass(GetTestClass("NetworkTests", "NetworkListener"));
    ASSERT_NE(AddComponentToGameObject(*m_Listener, MonoBehaviour::kClassID, s_ListenerScript, &error), nullptr)
        << error;
    // Drops anything recorded while the listener was being added; the test begins with an empty
    // trace.
    DrainTrace();
}

void NetworkManagerTest::TearDown()
{
    // Comes first, while the bare peers, the services and the listener's game object still exist.
    Manager().Disconnect(0, true);
    Manager().SetUseProxy(false);
    Manager().SetUseNAT(false);
    GetMasterServerInterfacePtr()->ShutdownForQuit();
    Manager().SetDebugLevel(0);
    Manager().SetSendRate(15.0f);
    m_BarePeers.clear();
    m_Services.clear();
    GetTimeManager().SetTimeSource(nullptr);
    GetInputManager().SetShouldQuit(false);
    DestroyGameObjectsExcept(m_ExistingGameObjects);
    // Follows the destruction so that releases queued by it run too. The trace is drained last, or
    // messages from the tear-down would show up in the next test.
    ProcessQueuedMainThreadReleases();
    DrainTrace();
}

NetworkManager& NetworkManagerTest::Manager()
{
    return *GetNetworkManagerPtr();
}

TestPeer& NetworkManagerTest::AddBarePeer(int maxConnections)
{
    // The vector holds pointers, so a reference returned here stays valid when later peers make
    // the vector grow. It ends with TearDown.
    m_BarePeers.push_back(std::make_unique<TestPeer>(ShortTimeouts()));
    EXPECT_TRUE(m_BarePeers.back()->peer.Startup(maxConnections, 0));
    return *m_BarePeers.back();
}

bool NetworkManagerTest::PumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    // The callback is the engine's half of each round: the manager, then the master server
    // interface, then the services.
    return PumpPeersUntil(m_BarePeers, condition, milliseconds, [this] {
        Manager().PumpNetwork();
        GetMasterServerInterfacePtr()->PumpNetwork();
        for (const auto& service : m_Services)
            service->Pump();
    });
}

void NetworkManagerTest::PumpFor(int milliseconds)
{
    // The condition never holds, so the pump runs for the whole time and its false result means
    // nothing.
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
    // A managed exception does not cross into the test: it becomes a test failure and an empty
    // result.
    if (exception)
    {
        ADD_FAILURE() << method << " threw";
        return std::string();
    }
    return MonoStringToCpp(reinterpret_cast<MonoString*>(result));
}

void NetworkManagerTest::Inject(const std::vector<uint8_t>& bytes, const SystemAddress& from)
{
    // Packet takes a writable pointer, hence the copy, which lives until ProcessPacket returns.
    // The bit size is derived from whole bytes: 5 bytes give 40 bits.
    std::vector<uint8_t> data = bytes;
    Packet packet;
    packet.systemAddress = from;
    packet.data = data.data();
    packet.length = static_cast<uint32_t>(data.size());
    packet.bitSize = packet.length * 8;
    Manager().ProcessPacket(packet);
}

// The engine must already be a server, since its own port is the target. The request goes out only
// after the transport has accepted the connection, and 129 is the engine's answer to it.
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

SystemAddress NetworkManagerTest::JoinEngineAsClient(TestPeer& server)
{
    EXPECT_EQ(Manager().Connect("127.0.0.1", server.Port(), ""), 0);
    // The two packets are the new connection and the engine's init request. The count is exact, so
    // the server must be one that has received nothing before.
    EXPECT_TRUE(PumpUntil([&] { return server.received.size() == 2; }));
    const SystemAddress engine = server.received.empty() ? SystemAddress() : server.received[0].from;
    Send(server, engine, ClientInit(0, 1, 50, {2, 3}));
    // The role changes only once the init has been processed, so waiting for it means the player
    // ID and batches are in place.
    EXPECT_TRUE(PumpUntil([&] { return Manager().GetPeerType() == kNetworkRoleClient; }));
    return engine;
}

GameObject& NetworkManagerTest::NewGameObject(const char* name)
{
    return *NewTestGameObject(name);
}

Component& NetworkManagerTest::AddScript(GameObject& gameObject, const char* className)
{
    std::string error;
    MonoScript* script = CreateScriptForClass(GetTestClass("NetworkTests", className));
    Component* component = AddComponentToGameObject(gameObject, MonoBehaviour::kClassID, script, &error);
    EXPECT_NE(component, nullptr) << error;
    return *component;
}

NetworkView& NetworkManagerTest::AddNetworkView(GameObject& gameObject, const NetworkViewID& viewID, int mode)
{
    auto* view = static_cast<NetworkView*>(AddTestComponent(gameObject, NetworkView::kClassID));
    // The defaults go in before the mode and the ID, so that the values passed in are the ones
    // that stay.
    view->ResetDefaults();
    view->SetStateSynchronization(mode);
    view->OnAfterLoad(kAfterLoadCreatedInCode);
    view->AssignViewID(viewID);
    return *view;
}

std::vector<ReceivedPacket> NetworkManagerTest::PacketsOf(const TestPeer& peer, uint8_t identifier)
{
    std::vector<ReceivedPacket> packets;
    for (const ReceivedPacket& packet : peer.received)
    {
        if (packet.identifier == identifier)
            packets.push_back(packet);
    }
    return packets;
}

void NetworkManagerTest::Send(TestPeer& peer, const SystemAddress& to, const std::vector<uint8_t>& bytes)
{
    EXPECT_TRUE(peer.peer.Send(bytes.data(), bytes.size(), kHighPriority, kReliableOrdered, 0, to, false));
}

std::vector<uint8_t> ClientInitRequest()
{
    // Five bytes, the identifier and then version 1: 83 00 00 00 01.
    std::vector<uint8_t> bytes = {131};
    AppendInt(bytes, 1);
    return bytes;
}

// After the identifier come version, server, own ID, batch size, count and the batches, so two
// batches make 1 + 7 * 4 = 29 bytes. A claimedCount of zero or more replaces the true count, which
// lets a test send a count that disagrees with the list.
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
    // Starting at byte 1 skips the identifier, and 29 bytes then give 7 values. A tail shorter
    // than 4 bytes is ignored, and a start past the end gives an empty list.
    for (size_t i = firstByte; i + 4 <= bytes.size(); i += 4)
    {
        uint32_t big;
        // Copied rather than cast, because an integer that starts at byte 1 is not aligned.
        std::memcpy(&big, bytes.data() + i, 4);
        values.push_back(static_cast<int32_t>(ntohl(big)));
    }
    return values;
}

std::vector<uint8_t> BytesOf(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

std::vector<uint8_t> RPCPacket(const char* name, const BitStream& parameters, const uint64_t* timestamp)
{
    BitStream packet;
    Peer::WriteRPCPacket(packet, name, &parameters, timestamp);
    return BytesOf(packet);
}

BitStream RPCParametersOfPacket(const std::vector<uint8_t>& packet, std::string* name)
{
    BitStream call(packet.data(), packet.size(), true);
    uint8_t identifier = 0;
    call.Read(identifier);
    // A timestamped call starts with its own identifier and 64 bits of time; the call's real
    // identifier follows them.
    if (identifier == kMessageTimestamp)
    {
        call.IgnoreBits(64);
        call.Read(identifier);
    }
    std::string read;
    uint32_t bits = 0;
    call.ReadString(read);
    call.Read(bits);
    if (name)
        *name = read;
    BitStream parameters;
    // Takes exactly the announced number of bits, which need not fill whole bytes: the mode in a
    // script call's header is only 3 bits wide.
    parameters.Write(call, bits);
    return parameters;
}

BitStream RPCHeader(const NetworkViewID& viewID, uint32_t mode, int relayTo)
{
    BitStream header;
    viewID.Write(header);
    header.AppendBits(mode, 3);
    // Only modes whose low two bits are both set, 3 and 7, carry the relay bit; for the others
    // relayTo is ignored. A negative relayTo writes the bit as 0 with no player after it.
    if ((mode & 3) == 3)
    {
        header.Write(relayTo >= 0);
        if (relayTo >= 0)
            header.Write(static_cast<int32_t>(relayTo));
    }
    return header;
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes)
    {
        if (!text.empty())
            text += ' ';
        // High digit first: 131 gives 8 and 3, so "83".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

namespace
{
// The transport clock is a plain function without context, so the time sits here and is shared: a
// second FixedTransportClock would change the time of the first.
uint64_t s_FixedMilliseconds = 0;
uint64_t FixedClock()
{
    return s_FixedMilliseconds;
}
} // namespace

FixedTransportClock::FixedTransportClock(uint64_t milliseconds)
{
    s_FixedMilliseconds = milliseconds;
    SetTransportClock(&FixedClock);
}

FixedTransportClock::~FixedTransportClock()
{
    SetTransportClock(nullptr);
}

// The time is static and is not wound back, so the first clock starts at 2000, and one made after
// an Advance(5) starts at 3005.
ManualNetworkClock::ManualNetworkClock()
{
    // Later than any time an earlier test left behind, as a real clock would be.
    s_Now += 1000.0;
    SetNetworkWallClock(&ManualNetworkClock::Now);
}

ManualNetworkClock::~ManualNetworkClock()
{
    SetNetworkWallClock(nullptr);
}
