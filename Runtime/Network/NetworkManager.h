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
// NetworkManagerViewIDs.cpp (batches, view ID allocation, scene IDs).

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkViewIDPool.h"
#include "Runtime/Network/Transport/BitStream.h"
#include "Runtime/Network/Transport/Peer.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LinkedList.h"

class NetworkView;
class PingTime;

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

class NetworkManager : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(NetworkManager, GlobalGameManager, 149)
public:
    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    // The calls by which the server hands out view ID batches.
    static constexpr const char* kRequestViewIDBatch = "__RPCRequestViewIDBatch";
    static constexpr const char* kReceiveViewIDBatch = "__RPCReceiveViewIDBatch";

    // The transport opens with the class and closes with it.
    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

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
    int InitializeServer(int connections, int listenPort);
    // Starts the peer when needed, then StartClientConnection.
    int Connect(const std::string& host, int port, const std::string& password);
    int StartClientConnection(const std::string& host, uint16_t port, const std::string& password);
    // The password clients must give when this side is a server.
    void SetIncomingPassword(const std::string& password);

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
    // How many batches one player may hold; further requests are refused.
    void SetMaximumBatchesPerPlayer(int count) { m_MaximumBatchesPerPlayer = count; }
    int GetMaximumBatchesPerPlayer() const { return m_MaximumBatchesPerPlayer; }
    int GetMinimumViewIDs() const { return m_MinimumViewIDs; }
    void SetMinimumViewIDs(int count);

    // Pings ------------------------------------------------------------------------
    // The queue takes a reference; the pump starts one ping thread at a time.
    void QueuePing(PingTime& request);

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
    void HandleNewIncomingConnection();
    void HandleConnectionFailure(int identifier);
    void HandleDisconnection();
    void HandleRemoteProcedureCall();
    void AcceptNewClient();
    void CompleteClientConnection();
    void RemovePlayer(const SystemAddress& address);
    void LoseServer(int reason);
    void RemovePlayerRecord(int playerID);

    // View ID batches (NetworkManagerViewIDs.cpp).
    static void ServeViewIDBatchRequest(RPCParameters* call);
    static void ReceiveViewIDBatch(RPCParameters* call);
    void RequestViewIDBatch();

    bool SetPlayerGroupBit(int playerID, uint32_t NetworkPlayerRecord::*mask, int group, bool enabled);
    void CreatePeer();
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
    // The outside services' endpoints; their hosts are settings, empty here.
    SystemAddress m_FacilitatorAddress{0, kDefaultFacilitatorPort};
    SystemAddress m_ConnectionTesterAddress{0, kDefaultConnectionTesterPort};
    SystemAddress m_ProxyAddress{0, kDefaultProxyPort};
    int m_ConnectionTesterStatus = -1;
    Thread m_PingThread;
    std::deque<PingTime*> m_PingQueue;
    Timeouts m_Timeouts;
};

// Null while the build or the settings file has no network manager.
NetworkManager* GetNetworkManagerPtr();
