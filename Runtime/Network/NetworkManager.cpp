// The network manager's life, its pump, disconnecting, the player table and
// scope indices. The packet table is in NetworkManagerDispatch.cpp, view ID
// batches in NetworkManagerViewIDs.cpp.

#include "Runtime/Network/NetworkManager.h"

#include <enet/enet.h>

#include <chrono>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(NetworkManager)

namespace
{
double SecondsSinceStart()
{
    // The start is taken at the first call, not at program start, so the first result is close to
    // 0. The steady clock does not jump when the system time is set.
    static const auto s_Start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_Start).count();
}

// The prefab table as it is stored: a map whose elements are pairs of the
// asset identifier ("GUID", four words) and the prefab.
struct AssetGUID
{
    ORVEX_DECLARE_SERIALIZE(GUID)
    NetworkAssetID id;
};

template <class TransferFunction>
void AssetGUID::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(id.data[0], "data[0]");
    transfer.Transfer(id.data[1], "data[1]");
    transfer.Transfer(id.data[2], "data[2]");
    transfer.Transfer(id.data[3], "data[3]");
}

struct AssetToPrefabEntry
{
    ORVEX_DECLARE_SERIALIZE(pair)
    AssetGUID first;
    PPtr<GameObject> second;
};

template <class TransferFunction>
void AssetToPrefabEntry::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(first, "first");
    transfer.Transfer(second, "second");
}

struct AssetToPrefabMap
{
    ORVEX_DECLARE_SERIALIZE(map)
    std::vector<AssetToPrefabEntry> entries;
};

template <class TransferFunction>
void AssetToPrefabMap::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(entries);
}
} // namespace

NetworkManager* GetNetworkManagerPtr()
{
    GameManager* manager = GetGlobalManagerIfExists(kNetworkManager);
    // The class ID is compared before the cast, so a manager of another class in this slot gives
    // null instead of a wrongly typed pointer.
    return manager && manager->GetClassIDVirtual() == NetworkManager::kClassID ? static_cast<NetworkManager*>(manager)
                                                                               : nullptr;
}

// Life ------------------------------------------------------------------------------

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // The peer must exist first, because Disconnect uses it without a test. Disconnect then serves
    // as the common reset, giving a new manager the same state as one that has left a game.
    CreatePeer();
    Disconnect(0, true);
}

NetworkManager::~NetworkManager()
{
    // The ping thread is joined before the queue is emptied. Requests still queued never reached
    // the thread, so the references QueuePing took for them are released here; a started request's
    // reference belongs to the thread.
    m_ConnectionTester.reset();
    JoinPingThread();
    for (PingTime* request : m_PingQueue)
        request->Release();
    m_PingQueue.clear();
    m_Peer.reset();
}

void NetworkManager::InitializeClass()
{
    // ENet needs this once per process before any host is made. A failure is only reported, and
    // the engine goes on without stopping.
    if (enet_initialize() != 0)
        ErrorString("The network library could not be initialised.");
}

void NetworkManager::CleanupClass()
{
    enet_deinitialize();
}

template <class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    // Every kind of transfer walks the same entries: written from the map,
    // read (or remapped) back into it.
    AssetToPrefabMap assetToPrefab;
    for (const auto& [assetID, prefab] : m_AssetToPrefab)
        assetToPrefab.entries.push_back({AssetGUID{assetID}, prefab});
    transfer.Transfer(assetToPrefab, "m_AssetToPrefab");
    m_AssetToPrefab.clear();
    for (const AssetToPrefabEntry& entry : assetToPrefab.entries)
        m_AssetToPrefab.emplace(entry.first.id, entry.second);
    // The negated comparison also catches a NaN. PumpNetwork divides by the rate, so a stored 0
    // must not get through; the check runs only when reading, as SetSendRate guards changes made
    // at run time.
    if (transfer.IsReading() && !(m_Sendrate > 0.0f))
    {
        ErrorString(FormatString("The network send rate %g is not above 0; using 15.", m_Sendrate).c_str());
        m_Sendrate = 15.0f;
    }
}

void NetworkManager::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Transfer fills only m_AssetToPrefab, so what is derived from it has to be built again after
    // each load.
    RebuildPrefabToAsset();
}

void NetworkManager::CreatePeer()
{
    PeerSettings settings;
    settings.connectionLostAfterMilliseconds = m_Timeouts.connectionLostAfterMilliseconds;
    // The handshake may last as long as all connection attempts together: 10 attempts at 500 ms
    // each would give 5000 ms. The settings go in when the peer is made, so changed timeouts reach
    // the transport only with the next peer.
    settings.handshakeMilliseconds =
        static_cast<uint32_t>(m_Timeouts.connectAttempts * m_Timeouts.connectIntervalMilliseconds);
    // The incoming password lives in the peer alone. It is copied out before the old peer is
    // destroyed and handed to the new one, so a password set before InitializeServer still
    // applies. The constructor's call finds no peer and starts with an empty one.
    std::string password = m_Peer ? m_Peer->GetIncomingPassword() : std::string();
    m_Peer = std::make_unique<Peer>(settings);
    m_Peer->SetIncomingPassword(password.data(), password.size());
    // The engine's calls are registered with a particular peer, so every replacement needs them
    // again.
    RegisterEngineRPCs(*m_Peer);
}

// Starting a game -------------------------------------------------------------------

int NetworkManager::InitializeServer(int connections, int listenPort, bool useNAT)
{
    if (m_Peer->IsActive())
    {
        NetLogAlwaysError("Cannot start a server while the network is running. Call Network.Disconnect first.");
        return kNetworkStartSocketFailure;
    }
    // The range is checked before the port is narrowed to 16 bits, where 65537 would otherwise
    // become 1. Zero connections and port 0 are accepted here, while Connect refuses port 0.
    if (connections < 0 || listenPort < 0 || listenPort > 0xFFFF)
    {
        NetLogAlwaysError(FormatString("Cannot start a server for %d connections on port %d.", connections, listenPort));
        return kNetworkStartIncorrectParameters;
    }
    CreatePeer();
    // Room beyond the players for the connections a server makes itself
    // (master server, facilitator, proxy), and at least one socket
    // connection, so that refused clients hear why.
    constexpr int kServiceConnections = 3;
    if (!m_Peer->Startup(connections + kServiceConnections, static_cast<uint16_t>(listenPort)))
    {
        NetLogAlwaysError("Failed to initialize network interface. Is the listen port already in use?");
        return kNetworkStartSocketFailure;
    }
    // For 8 connections the peer starts with room for 11, but incoming ones stay limited to 8, so
    // players cannot use up the places kept for the services.
    m_Peer->SetMaximumIncomingConnections(connections);
    // The role is set only once the peer runs, so the failures above leave the previous role in
    // place.
    m_PeerType = kNetworkRoleServer;
    m_OwnPlayerID = 0;
    m_MaximumConnections = connections;
    m_SendGroupMask = 0xFFFFFFFFu;
    // A new game: no batch of an earlier one has an owner any more.
    m_ViewIDPool = NetworkViewIDPool();
    // The server is player 0 and owns the batches it draws from, hence its own ID for both of the
    // last arguments.
    m_ViewIDPool.Reset(NetworkViewIDPool::kDefaultBatchSize, m_MinimumViewIDs, m_OwnPlayerID, m_OwnPlayerID);
    NetLogInfo(FormatString("Running as server on port %d. Player ID is 0.", GetOwnPort()));
    SetUseNAT(useNAT);
    if (useNAT)
        ConnectToFacilitator();
    if (m_UseProxy)
    {
        ResolveDefaultEndpoint(m_ProxyAddress, GetProxyHostName(),
                               "Cannot resolve proxy address, make sure you are connected to the internet before "
                               "connecting to a server.");
        if (!ConnectPeer(m_ProxyAddress, m_ProxyPassword))
        {
            NetLogAlwaysError(FormatString("Failed to connect to proxy server at %s\n",
                                           m_ProxyAddress.ToString().c_str()));
            return kNetworkStartProxyFailure;
        }
    }
    return kNetworkStartOK;
}

int NetworkManager::StartClientPeer()
{
    // A peer that already runs is used as it is; making a new one would drop its connections.
    if (m_Peer->IsActive())
        return kNetworkStartOK;
    CreatePeer();
    // A client needs one connection, to the server or to the proxy, and port 0 lets the system
    // choose a free local port.
    if (m_Peer->Startup(1, 0))
        return kNetworkStartOK;
    NetLogAlwaysError("Failed to initialize network interface for a client connection.");
    return kNetworkStartSocketFailure;
}

int NetworkManager::Connect(const std::string& host, int port, const std::string& password)
{
    if (IsServer())
    {
        NetLogAlwaysError("Cannot connect to a server while running as a server. Call Network.Disconnect first.");
        return kNetworkStartIncorrectParameters;
    }
    if (port <= 0 || port > 0xFFFF)
    {
        NetLogAlwaysError(FormatString("Cannot connect to port %d.", port));
        return kNetworkStartIncorrectParameters;
    }
    // A running server was refused above, so an active peer found by StartClientPeer does not
    // belong to a server.
    if (const int started = StartClientPeer(); started != kNetworkStartOK)
        return started;
    return StartClientConnection(host, static_cast<uint16_t>(port), password);
}

int NetworkManager::StartClientConnection(const std::string& host, uint16_t port, const std::string& password)
{
    // Nothing here sets the role or the player ID: a successful return means only that a
    // connection request is under way, and its outcome comes later as a packet through
    // PumpNetwork.
    m_ClientFlag = 1;
    SetUseNAT(false);
    if (m_UseProxy)
    {
        ResolveDefaultEndpoint(m_ProxyAddress, GetProxyHostName(),
                               "Cannot resolve proxy address, make sure you are connected to the internet before "
                               "connecting to a server.");
        SystemAddress server;
        uint32_t binaryAddress = 0;
        // The game server's name is resolved first, and if that fails the proxy is not contacted
        // at all. The transport connects to the proxy, while the resolved address is kept below as
        // the server to reach through it.
        if (!ResolveHostName(host.c_str(), binaryAddress) || !ConnectPeer(m_ProxyAddress, m_ProxyPassword))
        {
            NetLogAlwaysError(FormatString("Failed to connect to proxy server at %s\n",
                                           m_ProxyAddress.ToString().c_str()));
            return kNetworkStartProxyFailure;
        }
        NetLogInfo(FormatString("Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str()));
        m_ServerAddress = SystemAddress{binaryAddress, port};
        // An empty password leaves the stored one as it was; Disconnect is what clears it.
        if (!password.empty())
            m_ServerPassword = password;
        return kNetworkStartOK;
    }
    // The attempts and interval are the ones CreatePeer multiplied into the handshake time, so the
    // two limits agree as long as the timeouts have not changed since the peer was made.
    if (!m_Peer->Connect(host.c_str(), port, password.data(), password.size(), m_Timeouts.connectAttempts,
                         m_Timeouts.connectIntervalMilliseconds))
    {
        NetLogAlwaysError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                          "existing connections.");
        return kNetworkStartIncorrectParameters;
    }
    NetLogInfo("Running as client. No player ID set yet.");
    return kNetworkStartOK;
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password.data(), password.size());
}

bool NetworkManager::HasIncomingPassword() const
{
    return !m_Peer->GetIncomingPassword().empty();
}

// The pump ------------------------------------------------------------------------

void NetworkManager::PumpNetwork()
{
    m_CurrentPacket = nullptr;
    CheckNATConnectTimeout();
    if (m_ConnectionTester)
        m_ConnectionTesterStatus = m_ConnectionTester->Update();
    StartQueuedPing();
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    // The flag is tested again before each packet, so a script that stops the queue from within a
    // handler leaves the remaining packets waiting in the peer for a later frame.
    while (m_MessageQueueRunning)
    {
        Packet* packet = m_Peer->Receive();
        if (!packet)
            break;
        // The master server is told apart by its address alone, so its packets do not reach the
        // engine's packet table even when their identifiers coincide.
        if (masterServer && packet->systemAddress == masterServer->GetMasterServerAddress())
            masterServer->HandleMasterServerPacket(*packet, false);
        else
            ProcessPacket(*packet);
        // The peer may have been started anew by a script meanwhile; packets
        // do not depend on the peer that made them.
        m_Peer->DeallocatePacket(packet);
        // The packet is gone now, so no later code may find it through this pointer.
        m_CurrentPacket = nullptr;
    }
    // A handler in the loop may have disconnected; without a running peer there is nothing to send
    // or flush.
    if (!m_Peer->IsActive())
        return;
    const float now = static_cast<float>(GetRealtime());
    // At a rate of 15 the interval is about 0.067 s, so after a send at 2.0 the next comes in the
    // first frame later than 2.067. Disconnect sets the last time to -1, which makes the first
    // send at that rate due at once.
    if (1.0f / m_Sendrate + static_cast<float>(m_LastStateSendTime) < now && !m_Players.empty())
        SendPeriodicState(now);
    // The transport has no threads of its own to yield to: what the frame
    // queued goes out now.
    m_Peer->Flush();
}

void NetworkManager::SendPeriodicState(double now)
{
    const SystemAddress own = m_Peer->GetInternalID();
    for (auto it = m_SynchronisedViews.begin(); it != m_SynchronisedViews.end();)
    {
        NetworkView& view = *(it->view);
        // The iterator moves on before the view sends, so the loop still holds a valid position if
        // the view leaves the list meanwhile.
        ++it;
        const int group = view.GetGroup();
        // The range test must come before the shift, which is undefined for a negative group or
        // one of 32 and more. A group switched off by SetSendingEnabled is skipped here.
        if (group < 0 || group >= kNetworkGroupCount || !(m_SendGroupMask & (1u << group)))
            continue;
        // The server passes on the state of every view, whoever owns it; a client sends only the
        // views it owns, and only to the server.
        if (IsServer())
            view.SendStateToAll();
        else if (view.GetOwnerAddress() == own)
            view.SendState(m_ServerAddress, false);
    }
    // The time stored is that of the pump, not the moment the send was due, so a late frame is not
    // made up for by sends in quick succession.
    m_LastStateSendTime = now;
}

double NetworkManager::GetRealtime() const
{
    GameManager* time = GetGlobalManagerIfExists(kTimeManager);
    return time ? static_cast<TimeManager*>(time)->GetRealtime() : SecondsSinceStart();
}

// Quitting and disconnecting ------------------------------------------------------------

void NetworkManager::ShutdownForQuit()
{
    GameManager* input = GetGlobalManagerIfExists(kInputManager);
    // Called without a quit request, this does nothing, so a running game is kept.
    if (!input || !static_cast<InputManager*>(input)->GetShouldQuit())
        return;
    Disconnect(100, true);
    m_MinimumViewIDs = NetworkViewIDPool::kDefaultMinimumFreeIDs;
    SetUseNAT(false);
    // Host 0 with the default port is the unresolved form of a service address; the tester and the
    // proxy below get the same.
    m_FacilitatorAddress = SystemAddress{0, kDefaultFacilitatorPort};
    m_ConnectionTesterAddress = SystemAddress{0, kDefaultConnectionTesterPort};
    m_ConnectionTester.reset();
    m_ConnectionTesterStatus = -1;
    m_MaximumConnections = 0;
    JoinPingThread();
    m_ProxyAddress = SystemAddress{0, kDefaultProxyPort};
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

void NetworkManager::Disconnect(int blockMilliseconds, bool resetPassword)
{
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr())
    {
        // The game is unregistered while the peer still runs, because the server's link to the
        // master server is one of that peer's own connections and ends with the shutdown.
        masterServer->UnregisterGameHost();
        masterServer->ShutdownQueryPeer();
    }
    m_Peer->Shutdown(blockMilliseconds);
    // Scripts are told before the resets below, so in the handler the role, the players and the
    // own player ID still show the game that is ending.
    if (m_PeerType == kNetworkRoleServer || m_PeerType == kNetworkRoleClient)
        SendNetworkMessage(kOnDisconnectedFromServer, kMessageDisconnectionNotification);
    // Without the reset the incoming password stays in the peer, and CreatePeer carries it over to
    // the next game.
    if (resetPassword)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword("", 0);
    }
    m_Players.clear();
    m_PeerType = kNetworkRoleDisconnected;
    // A queue left stopped by the old game would keep PumpNetwork from receiving anything in the
    // next one.
    m_MessageQueueRunning = true;
    m_SendGroupMask = 0;
    m_LevelPrefix = 0;
    m_BufferedRPCs.clear();
    m_ServerAddress = kUnassignedSystemAddress;
    m_ServerPassword.clear();
    // The ID is -1 because 0 is a real one, the server's.
    m_OwnPlayerID = -1;
    m_LastPlayerID = 0;
    m_NATConnectPending = false;
    m_PingedAddresses.clear();
    m_RelayPort = 0;
    m_LastStateSendTime = -1.0;
    // The indices start over from 0, so the views' network state has to be reset along with them;
    // otherwise flags kept for an earlier player would count for a new one.
    m_UsedScopeIndices.clear();
    for (NetworkViewLink& link : m_AllViews)
        link.view->ResetNetworkState();
}

// Players --------------------------------------------------------------------------

NetworkPlayerRecord* NetworkManager::FindPlayerByID(int playerID)
{
    // The result points into m_Players and must not be used after the record is removed. Scripts
    // can cause that, so callers that send messages look the record up again.
    for (NetworkPlayerRecord& player : m_Players)
    {
        if (player.playerID == playerID)
            return &player;
    }
    return nullptr;
}

NetworkPlayerRecord* NetworkManager::FindPlayerByAddress(const SystemAddress& address)
{
    for (NetworkPlayerRecord& player : m_Players)
    {
        if (player.address == address)
            return &player;
    }
    return nullptr;
}

int NetworkManager::GetPlayerIDFromAddress(const SystemAddress& address) const
{
    // The cast only lets const methods share the one lookup; the record is read and not changed.
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayerByAddress(address);
    return player ? player->playerID : -1;
}

SystemAddress NetworkManager::GetAddressFromPlayerID(int playerID) const
{
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayerByID(playerID);
    return player ? player->address : kUnassignedSystemAddress;
}

bool NetworkManager::IsReceivingEnabled(const SystemAddress& address, int group) const
{
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayerByAddress(address);
    // An address without a record receives nothing, and an invalid group answers false instead of
    // reaching the shift.
    return player && group >= 0 && group < kNetworkGroupCount && (player->receiveGroupMask & (1u << group));
}

bool NetworkManager::IsSendingEnabled(const SystemAddress& address, int group) const
{
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayerByAddress(address);
    if (!player)
    {
        NetLogInfo(FormatString("NetworkPlayer instance not found for address %s, probably not connected",
                                address.ToString().c_str()));
        return false;
    }
    return IsSendingEnabled(*player, group);
}

namespace
{
bool SetGroupBit(uint32_t& mask, int group, bool enabled)
{
    if (group < 0 || group >= kNetworkGroupCount)
    {
        NetLogAlwaysError(FormatString("The network group %d does not exist; groups are 0 to 31.", group));
        return false;
    }
    // Only the one bit changes: with a mask of 0xF, disabling group 3 clears bit 8 and leaves 0x7,
    // and enabling it again gives back 0xF.
    mask = enabled ? (mask | (1u << group)) : (mask & ~(1u << group));
    return true;
}
} // namespace

// The pointer to member picks the mask, so sending and receiving share the player lookup and its
// error.
bool NetworkManager::SetPlayerGroupBit(int playerID, uint32_t NetworkPlayerRecord::*mask, int group, bool enabled)
{
    NetworkPlayerRecord* player = FindPlayerByID(playerID);
    if (!player)
    {
        NetLogAlwaysError(FormatString("Player %d is not connected.", playerID));
        return false;
    }
    return SetGroupBit(player->*mask, group, enabled);
}

bool NetworkManager::SetSendingEnabled(int playerID, int group, bool enabled)
{
    return SetPlayerGroupBit(playerID, &NetworkPlayerRecord::sendGroupMask, group, enabled);
}

bool NetworkManager::SetReceivingEnabled(int playerID, int group, bool enabled)
{
    return SetPlayerGroupBit(playerID, &NetworkPlayerRecord::receiveGroupMask, group, enabled);
}

bool NetworkManager::SetSendingEnabled(int group, bool enabled)
{
    // This is the manager's own mask, which SendPeriodicState tests for every view, independent of
    // the masks kept per player.
    return SetGroupBit(m_SendGroupMask, group, enabled);
}

void NetworkManager::RemovePlayerRecord(int playerID)
{
    for (auto it = m_Players.begin(); it != m_Players.end(); ++it)
    {
        if (it->playerID != playerID)
            continue;
        // The slot is marked free rather than erased, since erasing it would shift the indices of
        // the players after it. A negative index means there is no slot to free.
        if (it->scopeIndex >= 0 && it->scopeIndex < static_cast<int>(m_UsedScopeIndices.size()))
            m_UsedScopeIndices[static_cast<size_t>(it->scopeIndex)] = false;
        m_Players.erase(it);
        // The loop must end here, as the erased iterator cannot be advanced.
        return;
    }
}

void NetworkManager::RemovePlayer(const SystemAddress& address)
{
    NetworkPlayerRecord* player = FindPlayerByAddress(address);
    if (!player)
    {
        NetLogAlwaysError("A client which was not in the connected player list disconnected. ???");
        return;
    }
    player->disconnected = true;
    // The ID is copied because the handler below may remove the record and leave the pointer
    // dangling. During the handler the record can still be found, but is marked as disconnected.
    const int playerID = player->playerID;
    SendNetworkMessage(kOnPlayerDisconnected, playerID);
    // Scripts had their say: look the record up again.
    RemovePlayerRecord(playerID);
}

void NetworkManager::LoseServer(int reason)
{
    // As in Disconnect, the handler runs before the role changes. Only the role and the player
    // list are cleared here; the remaining game state stays until Disconnect.
    SendNetworkMessage(kOnDisconnectedFromServer, reason);
    m_PeerType = kNetworkRoleDisconnected;
    m_Players.clear();
}

// Scope indices ------------------------------------------------------------------

int NetworkManager::AllocateScopeIndex()
{
    for (size_t index = 0; index < m_UsedScopeIndices.size(); ++index)
    {
        // The lowest free slot wins: with slots 0 and 2 taken the result is 1, and with 0 to 2 all
        // taken a slot 3 is added below.
        if (m_UsedScopeIndices[index])
            continue;
        m_UsedScopeIndices[index] = true;
        // A reused index is a new player: every view owes it the initial state.
        for (NetworkViewLink& link : m_AllViews)
        {
            link.view->SetInitialStateSent(static_cast<uint32_t>(index), false);
            link.view->SetScope(static_cast<uint32_t>(index), true);
        }
        return static_cast<int>(index);
    }
    m_UsedScopeIndices.push_back(true);
    const int index = static_cast<int>(m_UsedScopeIndices.size()) - 1;
    // A slot added at the end has had no player in this game, so there is no sent flag to take
    // back and only the scope is switched on.
    for (NetworkViewLink& link : m_AllViews)
        link.view->SetScope(static_cast<uint32_t>(index), true);
    return index;
}

bool NetworkManager::IsScopeIndexUsed(int index) const
{
    return index >= 0 && index < static_cast<int>(m_UsedScopeIndices.size()) && m_UsedScopeIndices[index];
}

// Settings -------------------------------------------------------------------------

void NetworkManager::SetSendRate(float rate)
{
    // The negated comparison refuses a NaN along with 0 and negative rates. An infinite rate would
    // make the interval 0 and send state every frame.
    if (!(rate > 0.0f) || std::isinf(rate))
    {
        NetLogAlwaysError(FormatString("The network send rate must be above 0; %g is ignored.", rate));
        return;
    }
    m_Sendrate = rate;
}

bool NetworkManager::SetLevelPrefix(int prefix)
{
    if (prefix < 0 || prefix > static_cast<int>(NetworkViewID::kMaximumLevelPrefix))
    {
        NetLogAlwaysError(FormatString("The level prefix %d lies outside 0..%u.", prefix,
                                       NetworkViewID::kMaximumLevelPrefix));
        return false;
    }
    // Reached only for a prefix that view IDs can hold; a refused one leaves the current prefix
    // unchanged.
    m_LevelPrefix = prefix;
    return true;
}

void NetworkManager::SetMinimumViewIDs(int count)
{
    if (count < 1)
    {
        NetLogAlwaysError("At least one view ID must be kept available.");
        return;
    }
    // This only stores the count; InitializeServer hands it to the view ID pool when a server
    // starts.
    m_MinimumViewIDs = count;
}

uint16_t NetworkManager::GetOwnPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0;
}

// Pings ------------------------------------------------------------------------

void NetworkManager::QueuePing(PingTime& request)
{
    // The queue holds its own reference, so the request outlives a caller that lets go of it
    // before the ping starts.
    request.Retain();
    m_PingQueue.push_back(&request);
}

void NetworkManager::StartQueuedPing()
{
    // One ping runs at a time and PumpNetwork calls this once a frame, so queued requests start
    // one by one in the order they came.
    if (m_PingQueue.empty() || m_PingThread.IsRunning())
        return;
    // The previous ping has ended; its thread is joined before the next starts.
    JoinPingThread();
    PingTime* request = m_PingQueue.front();
    m_PingQueue.pop_front();
    m_PingThread.ChangePriority(Thread::kNormalPriority);
    // The queue's reference passes to the thread.
    m_PingThread.Start(&PingThreadMain, request);
}

void NetworkManager::JoinPingThread()
{
    m_PingThread.Join(false);
}
