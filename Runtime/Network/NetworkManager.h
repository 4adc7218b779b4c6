#pragma once
// The global manager (slot 15) that owns the game's network peer. The game is
// a server, a client or neither. Each playing frame the manager takes the
// packets the peer received and dispatches them by their identifier, keeps
// the table of connected players, carries out the handshake between client
// and server, tells scripts about connection events by message, and at the
// send rate asks every synchronised network view to send its state.
//
// A client's handshake: connect → kMessageConnectionRequestAccepted → 131
// (init request) → 129 (init: player IDs and view ID batches) → client. The
// server's view of it: kMessageNewIncomingConnection → 131 → a player record,
// 129 sent, "OnPlayerConnected".
//
// Threads: everything runs on the main thread (the player loop, the quit
// sequence, the load of the settings file). The ping thread is the only one
// the manager starts; it shares nothing with it but PingTime requests.
//
// Index: NetworkManager.cpp (life, pump, disconnect, players, scopes, views),
// NetworkManagerDispatch.cpp (the packet table and the handshake),
// NetworkManagerViewIDs.cpp (batches, view ID allocation, scene IDs),
// NetworkViewState.cpp (state messages), NetworkManagerRPC.cpp (remote
// procedure calls and their buffer), NetworkManagerInstantiate.cpp (network
// instantiation and destruction, the prefab table), NetworkManagerServices.cpp
// (NAT facilitation, the relay proxy, the connection tester).
//
// Who may do what: a client touches only its own views, plus remote procedure
// calls on the server's views (scene views and the server's own), which is
// how it talks to the server. The server refuses, with a log line, state and
// destruction of views that are not the sender's, calls on another client's
// view, instantiations whose view IDs are not the sender's unused ones and
// buffer removals of other players' calls. A client takes calls and state
// only from its server (or the relay proxy it uses).

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkScriptHost.h"
#include "Runtime/Network/NetworkViewIDPool.h"
#include "Runtime/Network/Transport/BitStream.h"
#include "Runtime/Network/Transport/Peer.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LinkedList.h"

class ConnectionTester;
class NetworkBitPacker;
class NetworkView;
class PingTime;
class Transform;

// One remote system this side knows: on a client exactly one, its server.
struct NetworkPlayerRecord
{
    int playerID = -1;
    // This player's bit in the views' scope and initial-state bit sets; the
    // server's record on a client has 0.
    int scopeIndex = 0;
    SystemAddress address;
    // Bit g set: messages of views in group g are accepted from this player.
    uint32_t receiveGroupMask = 0xFFFFFFFFu;
    // Bit g set: calls and state of group g are sent to this player.
    uint32_t sendGroupMask = 0xFFFFFFFFu;
    bool disconnected = false;
    // Reached through the relay proxy: everything for it goes to the proxy.
    bool throughProxy = false;
    // On the server, the client's transport identifier as text.
    std::string identifierText;
};

// A network view's place in one of the manager's lists.
struct NetworkViewLink : LinkedListElement
{
    explicit NetworkViewLink(NetworkView* owner) : view(owner) {}
    NetworkView* view;
};
using NetworkViewList = LinkedList<NetworkViewLink>;

// A call the server keeps for players who join later, in arrival order.
struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID;
    int sender = -1;
    int group = 0;
    // The whole parameter stream as it arrived.
    BitStream payload;
};

// The asset identifier of a prefab that network instantiation clones: the
// same on every machine of the game.
struct NetworkAssetID
{
    uint32_t data[4] = {};
    auto operator<=>(const NetworkAssetID& other) const = default;
};

// Where a remote procedure call goes (script side: RPCMode, or a player).
// The low two bits are the target, the bit of 4 asks the server to buffer.
enum RPCRouting
{
    kRPCToServer = 0,
    kRPCToOthers = 1,
    kRPCToAll = 2,
    kRPCToPlayer = 3,
    kRPCBuffered = 4,
};

class NetworkManager : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(NetworkManager, GlobalGameManager, 149)
public:
    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    // The calls by which the server hands out view ID batches, and those of
    // network instantiation and destruction.
    static constexpr const char* kRequestViewIDBatch = "__RPCRequestViewIDBatch";
    static constexpr const char* kReceiveViewIDBatch = "__RPCReceiveViewIDBatch";
    static constexpr const char* kNetworkInstantiate = "__RPCNetworkInstantiate";
    static constexpr const char* kNetworkDestroy = "__RPCNetworkDestroy";

    // The transport opens with the class and closes with it.
    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Rebuilds the table from prefabs to their asset identifiers.
    void OnAfterLoad(int mode) override;

    // The player loop reaches the manager through these.
    void NetworkUpdateHook() override { PumpNetwork(); }
    void QuitHook() override { ShutdownForQuit(); }

    // Once per playing frame, after the update scripts.
    void PumpNetwork();
    // On application quit, after "OnApplicationQuit": back to the defaults.
    // Does nothing unless the engine is quitting.
    void ShutdownForQuit();
    // Every reset of the network state ends here; the peer is shut down
    // waiting up to blockMilliseconds for remote systems to hear it.
    void Disconnect(int blockMilliseconds, bool resetPassword = true);

    // Starting a game -------------------------------------------------------------
    // The server is player 0. Returns 0 or a NetworkConnectionError value.
    // With NAT the server stays connected to the facilitator, through which
    // clients reach it; with the proxy flag it registers with the proxy.
    int InitializeServer(int connections, int listenPort, bool useNAT = false);
    // Starts the peer when needed, then StartClientConnection.
    int Connect(const std::string& host, int port, const std::string& password);
    // To the first of the addresses that answers a ping, within 5 seconds
    // ("OnFailedToConnect" -5 otherwise); one address connects at once.
    int Connect(const std::vector<std::string>& hosts, int port, const std::string& password);
    // To the server of that transport identifier, through the facilitator.
    int ConnectThroughNAT(const std::string& guid, const std::string& password);
    int StartClientConnection(const std::string& host, uint16_t port, const std::string& password);
    // The password clients must give when this side is a server.
    void SetIncomingPassword(const std::string& password);
    bool HasIncomingPassword() const;

    // One received packet: its identifier is its first byte, or byte 9 behind
    // a timestamp. The pump passes every packet here; so can tests.
    void ProcessPacket(Packet& packet);
    // The current packet, by its identifier.
    void DispatchPacket(int identifier);

    // Players ------------------------------------------------------------------
    int GetPlayerIDFromAddress(const SystemAddress& address) const;
    SystemAddress GetAddressFromPlayerID(int playerID) const;
    NetworkPlayerRecord* FindPlayerByID(int playerID);
    NetworkPlayerRecord* FindPlayerByAddress(const SystemAddress& address);
    bool IsReceivingEnabled(const SystemAddress& address, int group) const;
    bool IsSendingEnabled(const SystemAddress& address, int group) const;
    // The same for a player of the table, without looking it up.
    static bool IsSendingEnabled(const NetworkPlayerRecord& player, int group)
    {
        return group >= 0 && group < kNetworkGroupCount && (player.sendGroupMask & (1u << group));
    }
    const std::vector<NetworkPlayerRecord>& GetPlayers() const { return m_Players; }
    int GetPlayerCount() const { return static_cast<int>(m_Players.size()); }
    // False (with an error) for an unknown player or a group outside 0..31.
    bool SetSendingEnabled(int playerID, int group, bool enabled);
    bool SetReceivingEnabled(int playerID, int group, bool enabled);
    bool SetSendingEnabled(int group, bool enabled);
    uint32_t GetSendGroupMask() const { return m_SendGroupMask; }

    // Scope indices --------------------------------------------------------------
    int AllocateScopeIndex();
    int GetScopeIndexCount() const { return static_cast<int>(m_UsedScopeIndices.size()); }
    bool IsScopeIndexUsed(int index) const;

    // State (NetworkViewState.cpp) ----------------------------------------------------
    // The state message in the scratch stream, from the sender (127 or 128).
    void HandleStateMessage(const SystemAddress& sender);
    // The stream views build their state messages in.
    BitStream& GetScratchStream() { return m_Scratch; }
    // A packet for the player, or for the proxy wrapped for it.
    bool SendToPlayer(const SystemAddress& address, bool throughProxy, const BitStream& message,
                      PacketReliability reliability);

    // Remote procedure calls (NetworkManagerRPC.cpp) -------------------------------------
    // Every script method with the "RPC" attribute; the name then reaches
    // every peer the manager makes.
    static void RegisterRPCName(const char* name);
    static bool IsRPCNameRegistered(const std::string& name);
    // A script's call on the view: routing is an RPCRouting (target 3 takes
    // the player), the arguments are their plain packer forms. Runs here
    // too when this machine is one of the targets. False (logged) when
    // nothing could be sent.
    bool SendRPC(NetworkView& view, const char* name, int routing, int targetPlayer, const BitStream& arguments);
    // The call that arrived, run or passed on.
    void ReceiveRPC(const RPCParameters& call);
    void ForwardIncomingRPC(const char* name, int mode, const NetworkViewID& viewID, int group,
                            const uint64_t* timestamp, const SystemAddress& sender, const BitStream& payload);
    // To every player but the excluded address whose send mask has the
    // group; returns the number of table entries visited.
    int SendRPCToPlayers(const char* name, const BitStream& payload, const SystemAddress& excluded,
                         const uint64_t* timestamp, int group);
    void RelayRPCToPlayer(const char* name, const BitStream& payload, int playerID);
    // False (logged) once a player other than the server has the maximum.
    bool BufferRPC(const char* name, int senderPlayerID, const NetworkViewID& viewID, int group,
                   const BitStream& payload);
    void SendBufferedRPCs(const NetworkPlayerRecord& player);
    // On a server: every entry of the player (-1: any), the view (all zero:
    // any) and the groups of the mask goes. A client asks its server.
    void RemoveBufferedRPCs(int playerID, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<BufferedRPC>& GetBufferedRPCs() const { return m_BufferedRPCs; }
    void SetMaximumBufferedRPCsPerPlayer(int count) { m_MaximumBufferedRPCsPerPlayer = count; }

    // Network instantiation (NetworkManagerInstantiate.cpp) ---------------------------
    // The prefab's clone here and on every other machine, its network views
    // given new view IDs of this player in walk order. The prefab (a game
    // object or one of its components) must be in the prefab table. Null
    // (logged) when it cannot be sent.
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group);
    // The view's game object here and on the others; only the owner of the
    // view may do so.
    bool Destroy(const NetworkViewID& viewID);
    void AddNetworkPrefab(const NetworkAssetID& assetID, GameObject& prefab);
    const std::map<NetworkAssetID, PPtr<GameObject>>& GetNetworkPrefabs() const { return m_AssetToPrefab; }
    // The instantiation message read from the stream (its group already
    // checked), cloned with the sender's view IDs; the clone's root, or null.
    Transform* InstantiateFromMessage(BitStream& message, const SystemAddress& sender, double timestamp);

    // View IDs (NetworkManagerViewIDs.cpp) ------------------------------------------
    NetworkViewIDPool& GetViewIDPool() { return m_ViewIDPool; }
    const NetworkViewIDPool& GetViewIDPool() const { return m_ViewIDPool; }
    // A new allocated view ID of this player; unassigned (with an error) when
    // none is free. A client asks the server for more before it runs out.
    NetworkViewID AllocateViewID();
    bool IsViewIDMine(const NetworkViewID& viewID) const;
    NetworkViewID NextFreeSceneViewID();
    NetworkViewID ValidateSceneViewID(NetworkView& view, const NetworkViewID& viewID);
    NetworkView* FindNetworkView(const NetworkViewID& viewID);
    // The same, silent: for checks that an ID is unused.
    NetworkView* FindNetworkViewQuietly(const NetworkViewID& viewID);
    // The listed views by view ID, kept by the views as they join and leave
    // the lists and change their IDs: a lookup costs the same with ten views
    // or ten thousand.
    void IndexView(NetworkView& view, const NetworkViewID& viewID);
    void UnindexView(NetworkView& view, const NetworkViewID& viewID);
    // How many batches one player may hold; further requests are refused.
    void SetMaximumBatchesPerPlayer(int count) { m_MaximumBatchesPerPlayer = count; }
    int GetMaximumBatchesPerPlayer() const { return m_MaximumBatchesPerPlayer; }
    int GetMinimumViewIDs() const { return m_MinimumViewIDs; }
    void SetMinimumViewIDs(int count);

    // Pings ------------------------------------------------------------------------
    // The queue takes a reference; the pump starts one ping thread at a time.
    void QueuePing(PingTime& request);

    // Outside services (NetworkManagerServices.cpp) ------------------------------------
    bool GetUseNAT() const { return m_UseNAT; }
    void SetUseNAT(bool use);
    const SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    // An address of dotted text; a host name is resolved first. False (logged) when it does not resolve.
    bool SetFacilitatorAddress(const std::string& host, int port);
    // Closes the connection to the current facilitator and uses the new one.
    void ChangeFacilitator(const SystemAddress& address);
    bool GetUseProxy() const { return m_UseProxy; }
    void SetUseProxy(bool use) { m_UseProxy = use; }
    const SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    bool SetProxyAddress(const std::string& host, int port);
    // The proxy's host when no address is set: a setting, empty until set.
    const std::string& GetProxyHostName() const { return m_ProxyHostName; }
    void SetProxyHostName(const std::string& host) { m_ProxyHostName = host; }
    // The password of the proxy itself; it is never logged.
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    const SystemAddress& GetConnectionTesterAddress() const { return m_ConnectionTesterAddress; }
    bool SetConnectionTesterAddress(const std::string& host, int port);
    // The tester's latest result; the first call (and one with forceTest)
    // starts a test. With NAT the tester is asked about this machine's NAT.
    int TestConnection(bool forceTest, bool testNAT);
    int GetConnectionTesterStatus() const { return m_ConnectionTesterStatus; }
    bool IsNATConnectPending() const { return m_NATConnectPending; }
    // The addresses a master server redirect replaced; their notices are not news.
    void SetOldMasterServerAddress(const SystemAddress& address) { m_OldMasterServerAddress = address; }

    // Settings and state -----------------------------------------------------------
    Peer& GetPeer() { return *m_Peer; }
    NetworkRole GetPeerType() const { return m_PeerType; }
    int GetOwnPlayerID() const { return m_OwnPlayerID; }
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate);
    bool IsMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    int GetLevelPrefix() const { return m_LevelPrefix; }
    // False (with an error) beyond what a scene view ID can carry.
    bool SetLevelPrefix(int prefix);
    int GetMaximumConnections() const { return m_MaximumConnections; }
    const SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    double GetLastStateSendTime() const { return m_LastStateSendTime; }
    uint16_t GetOwnPort() const;
    NetworkViewList& GetSynchronisedViews() { return m_SynchronisedViews; }
    NetworkViewList& GetUnsynchronisedViews() { return m_UnsynchronisedViews; }
    NetworkViewList& GetAllViews() { return m_AllViews; }

    // How long the transport gives a connection: the handshake, its attempts,
    // and a connected system that falls silent. Takes effect with the next
    // peer start.
    struct Timeouts
    {
        int connectAttempts = 12;
        int connectIntervalMilliseconds = 500;
        uint32_t connectionLostAfterMilliseconds = 10000;
    };
    void SetTimeouts(const Timeouts& timeouts) { m_Timeouts = timeouts; }
    const Timeouts& GetTimeouts() const { return m_Timeouts; }

private:
    // Dispatch (NetworkManagerDispatch.cpp).
    void HandleConnectionAccepted();
    void SendClientInitRequest(const SystemAddress& sender);
    void HandleStateUpdate();
    void HandleRemoveRPCsMessage();
    void HandlePong();
    void HandleNewIncomingConnection();
    void HandleConnectionFailure(int identifier);
    void HandleDisconnection();
    void HandleRemoteProcedureCall();
    void AcceptNewClient();
    void CompleteClientConnection();
    void RemovePlayer(const SystemAddress& address);
    void LoseServer(int reason);
    void RemovePlayerRecord(int playerID);
    // The client side of the init message 129, in the scratch stream.
    void CompleteClientConnectionFrom(const SystemAddress& sender);
    // The server side of 131, in the scratch stream at its version; a
    // proxied client comes with its own address.
    void AcceptClient(const SystemAddress& sender, const SystemAddress* proxiedAddress);
    bool IsFromServer(const SystemAddress& sender) const;

    // Remote procedure calls (NetworkManagerRPC.cpp).
    static void ReceiveScriptRPC(RPCParameters* call);
    bool MayCallView(int senderPlayerID, const NetworkViewID& viewID) const;
    // The call's packet to the player, or wrapped for it to the proxy.
    bool SendRPCPacket(const NetworkPlayerRecord& player, const BitStream& packet);
    void InvokeRPCHere(NetworkView& view, const char* name, const BitStream& arguments, double timestamp);

    // Network instantiation (NetworkManagerInstantiate.cpp).
    static void ReceiveInstantiateRPC(RPCParameters* call);
    static void ReceiveDestroyRPC(RPCParameters* call);
    bool AreUnusedViewIDsOf(int playerID, const std::vector<NetworkViewID>& viewIDs);
    void RebuildPrefabToAsset();

    // Outside services (NetworkManagerServices.cpp).
    void HandleNATResult();
    void HandleProxyMessage();
    void HandleProxyInitAnswer();
    void SendProxyServerInit();
    bool IsFromProxy(const SystemAddress& sender) const;
    void CheckNATConnectTimeout();
    void ConnectToFacilitator();
    bool ConnectPeer(const SystemAddress& address, const std::string& password);

    // View ID batches (NetworkManagerViewIDs.cpp).
    static void ServeViewIDBatchRequest(RPCParameters* call);
    static void ReceiveViewIDBatch(RPCParameters* call);
    void RequestViewIDBatch();

    bool SetPlayerGroupBit(int playerID, uint32_t NetworkPlayerRecord::*mask, int group, bool enabled);
    void CreatePeer();
    // A peer for one outgoing connection, unless one is running.
    int StartClientPeer();
    void RegisterEngineRPCs(Peer& peer);
    void SendPeriodicState(double now);
    void StartQueuedPing();
    void JoinPingThread();
    double GetRealtime() const;
    bool IsServer() const { return m_PeerType == kNetworkRoleServer; }
    bool IsClient() const { return m_PeerType == kNetworkRoleClient; }

    bool m_MessageQueueRunning = true;
    float m_Sendrate = 15.0f;
    double m_LastStateSendTime = -1.0;
    NetworkRole m_PeerType = kNetworkRoleDisconnected;
    int m_OwnPlayerID = -1;
    int m_LastPlayerID = 0;
    int m_MinimumViewIDs = NetworkViewIDPool::kDefaultMinimumFreeIDs;
    std::unique_ptr<Peer> m_Peer;
    Packet* m_CurrentPacket = nullptr;
    int m_LevelPrefix = 0;
    BitStream m_Scratch;
    SystemAddress m_ServerAddress = kUnassignedSystemAddress;
    std::string m_ServerPassword;
    NetworkViewList m_SynchronisedViews;
    NetworkViewList m_UnsynchronisedViews;
    NetworkViewList m_AllViews;
    std::vector<NetworkPlayerRecord> m_Players;
    int m_DebugLevel = 0;
    NetworkViewIDPool m_ViewIDPool;
    uint32_t m_SendGroupMask = 0;
    int m_ClientFlag = 0;
    std::vector<bool> m_UsedScopeIndices;
    int m_MaximumConnections = 0;
    int m_MaximumBatchesPerPlayer = 1000;
    std::vector<BufferedRPC> m_BufferedRPCs;
    int m_MaximumBufferedRPCsPerPlayer = 1000;
    // The outside services' endpoints; their hosts are settings, empty here.
    bool m_UseNAT = false;
    PeerGUID m_NATTarget = kUnassignedPeerGUID;
    bool m_NATConnectPending = false;
    double m_NATConnectStart = 0.0;
    // A pong starts the pending connection only from one of these.
    std::vector<SystemAddress> m_PingedAddresses;
    SystemAddress m_FacilitatorAddress{0, kDefaultFacilitatorPort};
    SystemAddress m_OldMasterServerAddress = kUnassignedSystemAddress;
    SystemAddress m_OldFacilitatorAddress = kUnassignedSystemAddress;
    SystemAddress m_ConnectionTesterAddress{0, kDefaultConnectionTesterPort};
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    int m_ConnectionTesterStatus = -1;
    SystemAddress m_ProxyAddress{0, kDefaultProxyPort};
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    std::string m_ProxyHostName;
    uint16_t m_RelayPort = 0;
    struct IndexedView
    {
        NetworkView* view;
        // Views listed with this ID; with more than one the lists decide.
        int count;
    };
    std::unordered_map<NetworkViewID, IndexedView, NetworkViewIDHash> m_ViewIndex;
    std::map<NetworkAssetID, PPtr<GameObject>> m_AssetToPrefab;
    std::map<int, NetworkAssetID> m_PrefabToAsset;
    Thread m_PingThread;
    std::deque<PingTime*> m_PingQueue;
    Timeouts m_Timeouts;
};

// Null while the build or the settings file has no network manager.
NetworkManager* GetNetworkManagerPtr();
