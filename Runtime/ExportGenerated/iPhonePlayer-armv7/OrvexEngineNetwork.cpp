// OrvexEngine.Network, NetworkPlayer, NetworkViewID, NetworkView, Ping and
// GameObject.networkView: the networked game from scripts, over the network
// manager of global slot 15 (remote procedure calls, network instantiation,
// the outside services' settings). Without that manager every call reports
// it and answers as a machine that is not connected.

#include <type_traits>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/PackMonoRPC.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"

// The script side's NetworkViewID is the engine's three words.
static_assert(sizeof(NetworkViewID) == 12 && std::is_standard_layout_v<NetworkViewID>);

namespace
{
NetworkManager* RequireNetworkManager()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        ErrorString("There is no network manager in this player's settings; networking is not available.");
    return manager;
}

// OrvexEngine.Network --------------------------------------------------------------

int Network_InitializeServer(int connections, int listenPort, ScriptingBool useNAT)
{
    NetworkManager* manager = RequireNetworkManager();
    return manager ? manager->InitializeServer(connections, listenPort, useNAT != 0) : kNetworkStartSocketFailure;
}

int Network_Connect(MonoString* ip, int remotePort, MonoString* password)
{
    NetworkManager* manager = RequireNetworkManager();
    return manager ? manager->Connect(MonoStringToCpp(ip), remotePort, MonoStringToCpp(password))
                   : kNetworkStartSocketFailure;
}

int Network_Internal_ConnectToAddresses(MonoArray* addresses, int remotePort, MonoString* password)
{
    NetworkManager* manager = RequireNetworkManager();
    if (!manager)
        return kNetworkStartSocketFailure;
    std::vector<std::string> hosts;
    for (int i = 0; i < GetMonoArrayLength(addresses); ++i)
        hosts.push_back(MonoStringToCpp(mono_array_get(addresses, MonoString*, i)));
    return manager->Connect(hosts, remotePort, MonoStringToCpp(password));
}

int Network_Internal_ConnectToGUID(MonoString* guid, MonoString* password)
{
    NetworkManager* manager = RequireNetworkManager();
    return manager ? manager->ConnectThroughNAT(MonoStringToCpp(guid), MonoStringToCpp(password))
                   : kNetworkStartSocketFailure;
}

void Network_Disconnect(int timeout)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->Disconnect(timeout, true);
}

void Network_Set_incomingPassword(MonoString* password)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetIncomingPassword(MonoStringToCpp(password));
}

int Network_Get_peerType()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetPeerType() : kNetworkRoleDisconnected;
}

int Network_Internal_GetPlayer()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetOwnPlayerID() : -1;
}

MonoArray* Network_Internal_GetConnections()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    const size_t count = manager ? manager->GetPlayers().size() : 0;
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), count);
    for (size_t i = 0; i < count; ++i)
        mono_array_set(array, int32_t, i, manager->GetPlayers()[i].playerID);
    return array;
}

float Network_Get_sendRate()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetSendRate() : 0.0f;
}

void Network_Set_sendRate(float rate)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetSendRate(rate);
}

int Network_Get_logLevel()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetDebugLevel() : 0;
}

void Network_Set_logLevel(int level)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetDebugLevel(level);
}

ScriptingBool Network_Get_isMessageQueueRunning()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager && manager->IsMessageQueueRunning();
}

void Network_Set_isMessageQueueRunning(ScriptingBool running)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetMessageQueueRunning(running != 0);
}

void Network_SetLevelPrefix(int prefix)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetLevelPrefix(prefix);
}

void Network_SetSendingEnabled(int group, ScriptingBool enabled)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetSendingEnabled(group, enabled != 0);
}

void Network_Internal_SetSendingEnabled(int playerIndex, int group, ScriptingBool enabled)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetSendingEnabled(playerIndex, group, enabled != 0);
}

void Network_Internal_SetReceivingEnabled(int playerIndex, int group, ScriptingBool enabled)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetReceivingEnabled(playerIndex, group, enabled != 0);
}

void Network_Internal_AllocateViewID(NetworkViewID* value)
{
    NetworkManager* manager = RequireNetworkManager();
    *value = manager ? manager->AllocateViewID() : NetworkViewID();
}

int Network_Get_minimumAllocatableViewIDs()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetMinimumViewIDs() : NetworkViewIDPool::kDefaultMinimumFreeIDs;
}

void Network_Set_minimumAllocatableViewIDs(int count)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetMinimumViewIDs(count);
}

MonoObject* Network_Internal_Instantiate(MonoObject* prefab, const Vector3f* position, const Quaternionf* rotation,
                                         int group)
{
    NetworkManager* manager = RequireNetworkManager();
    Object* source = ScriptingObjectToObject(prefab);
    if (!source)
    {
        RaiseNullException("The prefab you want to instantiate is null.");
        return nullptr;
    }
    return manager ? ObjectToScriptingObject(manager->Instantiate(*source, *position, *rotation, group)) : nullptr;
}

void Network_Internal_Destroy(const NetworkViewID* viewID)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->Destroy(*viewID);
}

void Network_Internal_RemoveRPCs(int playerIndex, const NetworkViewID* viewID, int groupMask)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->RemoveBufferedRPCs(playerIndex, *viewID, static_cast<uint32_t>(groupMask));
}

// The outside services' addresses: dotted text (or a host name) and a port.
MonoString* AddressText(const SystemAddress& address)
{
    return CreateScriptingString(address.binaryAddress ? address.ToString(false) : std::string());
}

MonoString* Network_Get_natFacilitatorIP()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return AddressText(manager ? manager->GetFacilitatorAddress() : SystemAddress());
}

void Network_Set_natFacilitatorIP(MonoString* host)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetFacilitatorAddress(MonoStringToCpp(host), manager->GetFacilitatorAddress().port);
}

int Network_Get_natFacilitatorPort()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetFacilitatorAddress().port : kDefaultFacilitatorPort;
}

void Network_Set_natFacilitatorPort(int port)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetFacilitatorAddress(manager->GetFacilitatorAddress().ToString(false), port);
}

MonoString* Network_Get_connectionTesterIP()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return AddressText(manager ? manager->GetConnectionTesterAddress() : SystemAddress());
}

void Network_Set_connectionTesterIP(MonoString* host)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetConnectionTesterAddress(MonoStringToCpp(host), manager->GetConnectionTesterAddress().port);
}

int Network_Get_connectionTesterPort()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetConnectionTesterAddress().port : kDefaultConnectionTesterPort;
}

void Network_Set_connectionTesterPort(int port)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetConnectionTesterAddress(manager->GetConnectionTesterAddress().ToString(false), port);
}

MonoString* Network_Get_proxyIP()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return AddressText(manager ? manager->GetProxyAddress() : SystemAddress());
}

void Network_Set_proxyIP(MonoString* host)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetProxyAddress(MonoStringToCpp(host), manager->GetProxyAddress().port);
}

int Network_Get_proxyPort()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetProxyAddress().port : kDefaultProxyPort;
}

void Network_Set_proxyPort(int port)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetProxyAddress(manager->GetProxyAddress().ToString(false), port);
}

ScriptingBool Network_Get_useProxy()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager && manager->GetUseProxy();
}

void Network_Set_useProxy(ScriptingBool use)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetUseProxy(use != 0);
}

void Network_Set_proxyPassword(MonoString* password)
{
    if (NetworkManager* manager = RequireNetworkManager())
        manager->SetProxyPassword(MonoStringToCpp(password));
}

int Network_Internal_TestConnection(ScriptingBool forceTest, ScriptingBool testNAT)
{
    NetworkManager* manager = RequireNetworkManager();
    return manager ? manager->TestConnection(forceTest != 0, testNAT != 0) : kConnectionTesterError;
}

// OrvexEngine.NetworkPlayer --------------------------------------------------------------

// Where the player is reached: its record, or this machine for its own player.
SystemAddress PlayerAddress(NetworkManager& manager, int playerIndex)
{
    if (playerIndex == manager.GetOwnPlayerID() && manager.GetPeer().IsActive())
        return manager.GetPeer().GetInternalID();
    return manager.GetAddressFromPlayerID(playerIndex);
}

MonoString* NetworkPlayer_Internal_GetIPAddress(int playerIndex)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        return CreateScriptingString("");
    const SystemAddress address = PlayerAddress(*manager, playerIndex);
    return CreateScriptingString(address == kUnassignedSystemAddress ? std::string() : address.ToString(false));
}

int NetworkPlayer_Internal_GetPort(int playerIndex)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        return 0;
    const SystemAddress address = PlayerAddress(*manager, playerIndex);
    return address == kUnassignedSystemAddress ? 0 : address.port;
}

MonoString* NetworkPlayer_Internal_GetGUID(int playerIndex)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        return CreateScriptingString("");
    if (playerIndex == manager->GetOwnPlayerID())
        return CreateScriptingString(manager->GetPeer().GetMyGUID().ToString());
    const NetworkPlayerRecord* player = manager->FindPlayerByID(playerIndex);
    if (!player)
        return CreateScriptingString("");
    if (!player->identifierText.empty())
        return CreateScriptingString(player->identifierText);
    return CreateScriptingString(manager->GetPeer().GetGuidFromSystemAddress(player->address).ToString());
}

// OrvexEngine.NetworkViewID ------------------------------------------------------------

ScriptingBool NetworkViewID_Internal_IsMine(const NetworkViewID* value)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager && manager->IsViewIDMine(*value);
}

int NetworkViewID_Internal_GetOwner(const NetworkViewID* value)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetViewIDPool().FindOwner(*value) : -1;
}

MonoString* NetworkViewID_Internal_GetString(const NetworkViewID* value)
{
    return CreateScriptingString(value->ToString());
}

// OrvexEngine.NetworkView -----------------------------------------------------------------

void NetworkView_Internal_GetViewID(MonoObject* self, NetworkViewID* value)
{
    if (NetworkView* view = ResolveScriptingSelf<NetworkView>(self))
        *value = view->GetViewID();
}

void NetworkView_Internal_SetViewID(MonoObject* self, const NetworkViewID* value)
{
    if (NetworkView* view = ResolveScriptingSelf<NetworkView>(self))
        view->AssignViewID(*value);
}

int NetworkView_Get_group(MonoObject* self)
{
    NetworkView* view = ResolveScriptingSelf<NetworkView>(self);
    return view ? view->GetGroup() : 0;
}

void NetworkView_Set_group(MonoObject* self, int group)
{
    if (NetworkView* view = ResolveScriptingSelf<NetworkView>(self))
        view->SetGroup(group);
}

int NetworkView_Get_stateSynchronization(MonoObject* self)
{
    NetworkView* view = ResolveScriptingSelf<NetworkView>(self);
    return view ? view->GetStateSynchronization() : kStateSyncOff;
}

void NetworkView_Set_stateSynchronization(MonoObject* self, int mode)
{
    if (NetworkView* view = ResolveScriptingSelf<NetworkView>(self))
        view->SetStateSynchronization(mode);
}

MonoObject* NetworkView_Get_observed(MonoObject* self)
{
    NetworkView* view = ResolveScriptingSelf<NetworkView>(self);
    return view ? ObjectToScriptingObject(view->GetObserved()) : nullptr;
}

void NetworkView_Set_observed(MonoObject* self, MonoObject* observed)
{
    if (NetworkView* view = ResolveScriptingSelf<NetworkView>(self))
        view->SetObserved(ScriptingObjectToObject<Component>(observed));
}

void NetworkView_Internal_SetScope(MonoObject* self, int playerIndex, ScriptingBool relevancy)
{
    NetworkView* view = ResolveScriptingSelf<NetworkView>(self);
    NetworkManager* manager = view ? RequireNetworkManager() : nullptr;
    if (!manager)
        return;
    const NetworkPlayerRecord* player = manager->FindPlayerByID(playerIndex);
    if (!player)
    {
        ErrorStringObject("The scope of a network view can only be set for a connected player.", view->GetInstanceID());
        return;
    }
    view->SetScope(static_cast<uint32_t>(player->scopeIndex), relevancy != 0);
}

void SendScriptRPC(MonoObject* self, MonoString* name, int routing, int target, MonoArray* arguments)
{
    NetworkView* view = ResolveScriptingSelf<NetworkView>(self);
    NetworkManager* manager = view ? RequireNetworkManager() : nullptr;
    if (!manager)
        return;
    BitStream stream;
    if (!PackRPCArguments(arguments, stream, view->GetInstanceID()))
        return;
    const std::string method = MonoStringToCpp(name);
    manager->SendRPC(*view, method.c_str(), routing, target, stream);
}

void NetworkView_Internal_RPC(MonoObject* self, MonoString* name, int mode, MonoArray* arguments)
{
    if (mode < kRPCToServer || mode > (kRPCToAll | kRPCBuffered) || (mode & 3) == kRPCToPlayer)
    {
        RaiseSystemException("ArgumentException", "%d is not an RPCMode.", mode);
        return;
    }
    SendScriptRPC(self, name, mode, -1, arguments);
}

void NetworkView_Internal_RPCToPlayer(MonoObject* self, MonoString* name, int target, MonoArray* arguments)
{
    SendScriptRPC(self, name, kRPCToPlayer, target, arguments);
}

MonoObject* NetworkView_Internal_Find(const NetworkViewID* viewID)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? ObjectToScriptingObject(manager->FindNetworkViewQuietly(*viewID)) : nullptr;
}

// OrvexEngine.GameObject ------------------------------------------------------------------

MonoObject* GameObject_Get_networkView(MonoObject* self)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    return gameObject ? ObjectToScriptingObject(gameObject->FindComponentDerived(NetworkView::kClassID)) : nullptr;
}

// OrvexEngine.Ping ---------------------------------------------------------------------------

// The request behind the handle: its first field.
PingTime** PingField(MonoObject* self)
{
    const int offset = self ? GetFirstInstanceFieldOffset(mono_object_get_class(self)) : -1;
    return offset >= 0 ? reinterpret_cast<PingTime**>(reinterpret_cast<char*>(self) + offset) : nullptr;
}

PingTime* PingOf(MonoObject* self)
{
    PingTime** field = PingField(self);
    return field ? *field : nullptr;
}

void Ping_Internal_Create(MonoObject* self, MonoString* address)
{
    PingTime** field = PingField(self);
    if (!field)
        return;
    auto* request = new PingTime(MonoStringToCpp(address));
    *field = request;
    if (NetworkManager* manager = RequireNetworkManager())
    {
        manager->QueuePing(*request);
        return;
    }
    // Nobody will measure it: it ends at once, so that pollers do not wait.
    request->SetDone(true);
}

// Also the finaliser's, on the runtime's finaliser thread: a request is
// released under its own lock, from any thread.
void Ping_DestroyPing(MonoObject* self)
{
    PingTime** field = PingField(self);
    if (!field || !*field)
        return;
    PingTime* request = *field;
    *field = nullptr;
    request->Release();
}

ScriptingBool Ping_Get_isDone(MonoObject* self)
{
    PingTime* request = PingOf(self);
    return !request || request->IsDone();
}

int Ping_Get_time(MonoObject* self)
{
    PingTime* request = PingOf(self);
    return request ? request->GetTime() : -1;
}

MonoString* Ping_Get_ip(MonoObject* self)
{
    PingTime* request = PingOf(self);
    return CreateScriptingString(request ? request->GetIP() : std::string());
}

const InternalCallEntry kNetworkInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::InitializeServer", Network_InitializeServer),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Connect", Network_Connect),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_ConnectToAddresses", Network_Internal_ConnectToAddresses),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_ConnectToGUID", Network_Internal_ConnectToGUID),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_Instantiate", Network_Internal_Instantiate),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_Destroy", Network_Internal_Destroy),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_RemoveRPCs", Network_Internal_RemoveRPCs),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_natFacilitatorIP", Network_Get_natFacilitatorIP),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_natFacilitatorIP", Network_Set_natFacilitatorIP),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_natFacilitatorPort", Network_Get_natFacilitatorPort),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_natFacilitatorPort", Network_Set_natFacilitatorPort),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_connectionTesterIP", Network_Get_connectionTesterIP),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_connectionTesterIP", Network_Set_connectionTesterIP),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_connectionTesterPort", Network_Get_connectionTesterPort),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_connectionTesterPort", Network_Set_connectionTesterPort),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_proxyIP", Network_Get_proxyIP),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_proxyIP", Network_Set_proxyIP),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_proxyPort", Network_Get_proxyPort),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_proxyPort", Network_Set_proxyPort),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_useProxy", Network_Get_useProxy),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_useProxy", Network_Set_useProxy),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_proxyPassword", Network_Set_proxyPassword),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_TestConnection", Network_Internal_TestConnection),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Disconnect", Network_Disconnect),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_incomingPassword", Network_Set_incomingPassword),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_peerType", Network_Get_peerType),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_GetPlayer", Network_Internal_GetPlayer),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_GetConnections", Network_Internal_GetConnections),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_sendRate", Network_Get_sendRate),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_sendRate", Network_Set_sendRate),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_logLevel", Network_Get_logLevel),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_logLevel", Network_Set_logLevel),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_isMessageQueueRunning", Network_Get_isMessageQueueRunning),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_isMessageQueueRunning", Network_Set_isMessageQueueRunning),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::SetLevelPrefix", Network_SetLevelPrefix),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::SetSendingEnabled", Network_SetSendingEnabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_SetSendingEnabled", Network_Internal_SetSendingEnabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_SetReceivingEnabled", Network_Internal_SetReceivingEnabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::Internal_AllocateViewID", Network_Internal_AllocateViewID),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::get_minimumAllocatableViewIDs",
                        Network_Get_minimumAllocatableViewIDs),
    ORVEX_INTERNAL_CALL("OrvexEngine.Network::set_minimumAllocatableViewIDs",
                        Network_Set_minimumAllocatableViewIDs),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkPlayer::Internal_GetIPAddress", NetworkPlayer_Internal_GetIPAddress),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkPlayer::Internal_GetPort", NetworkPlayer_Internal_GetPort),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkPlayer::Internal_GetGUID", NetworkPlayer_Internal_GetGUID),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkViewID::Internal_IsMine", NetworkViewID_Internal_IsMine),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkViewID::Internal_GetOwner", NetworkViewID_Internal_GetOwner),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkViewID::Internal_GetString", NetworkViewID_Internal_GetString),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::Internal_GetViewID", NetworkView_Internal_GetViewID),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::Internal_SetViewID", NetworkView_Internal_SetViewID),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::get_group", NetworkView_Get_group),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::set_group", NetworkView_Set_group),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::get_stateSynchronization", NetworkView_Get_stateSynchronization),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::set_stateSynchronization", NetworkView_Set_stateSynchronization),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::get_observed", NetworkView_Get_observed),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::set_observed", NetworkView_Set_observed),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::Internal_SetScope", NetworkView_Internal_SetScope),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::Internal_RPC", NetworkView_Internal_RPC),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::Internal_RPCToPlayer", NetworkView_Internal_RPCToPlayer),
    ORVEX_INTERNAL_CALL("OrvexEngine.NetworkView::Internal_Find", NetworkView_Internal_Find),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_networkView", GameObject_Get_networkView),
    ORVEX_INTERNAL_CALL("OrvexEngine.Ping::Internal_Create", Ping_Internal_Create),
    ORVEX_INTERNAL_CALL("OrvexEngine.Ping::DestroyPing", Ping_DestroyPing),
    ORVEX_INTERNAL_CALL("OrvexEngine.Ping::get_isDone", Ping_Get_isDone),
    ORVEX_INTERNAL_CALL("OrvexEngine.Ping::get_time", Ping_Get_time),
    ORVEX_INTERNAL_CALL("OrvexEngine.Ping::get_ip", Ping_Get_ip),
};
} // namespace

InternalCallTable GetNetworkInternalCalls()
{
    return MakeInternalCallTable(kNetworkInternalCalls);
}
