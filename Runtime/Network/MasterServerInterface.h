#pragma once
// The client of a master server (global manager slot 16): a lobby service
// that keeps one table per game type, in which running game servers keep a
// host record and from which players fetch the list of hosts
// (MasterServerProtocol.h).
//
// Registration goes over the game's own peer, so that the master server
// sees the game server's address and port; host list queries go over a
// second peer this manager owns and starts on demand. Events reach scripts
// as "OnMasterServerEvent", "OnFailedToConnectToMasterServer" and
// "OnDisconnectedFromMasterServer".
//
// Main thread only.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Network/MasterServerProtocol.h"
#include "Runtime/Network/Transport/Peer.h"

// One host of a query reply.
struct HostData
{
    int useNAT = 0;
    std::string gameType;
    std::string gameName;
    int connectedPlayers = 0;
    int playerLimit = 0;
    std::vector<std::string> ipAddresses;
    int port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// The values of "OnMasterServerEvent" (script side: MasterServerEvent).
enum MasterServerEventValue
{
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4,
};

class MasterServerInterface : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(MasterServerInterface, GlobalGameManager, 155)
public:
    // The eight cells of a host record, in order.
    static constexpr int kHostRecordCells = 8;
    // Reply columns: 0 to 3 are the master server's, 4 to 11 the host
    // record, 12 the host's transport identifier.
    static constexpr int kFirstHostColumn = 4;
    static constexpr int kIdentifierColumn = 12;

    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void NetworkUpdateHook() override { PumpNetwork(); }
    void QuitHook() override { ShutdownForQuit(); }

    // Registration ---------------------------------------------------------------
    // Refused within 2 seconds of the last registration or update.
    void RegisterGameHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void UnregisterGameHost();
    // Queries -----------------------------------------------------------------------
    void QueryHostList(const std::string& gameType);
    void RequeryHostList();
    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }

    // Once per frame after the network manager's pump.
    void PumpNetwork();
    void ShutdownForQuit();
    void ShutdownQueryPeer();
    // What the master server sent, on the query peer or the game's peer.
    void HandleMasterServerPacket(const Packet& packet, bool fromQueryPeer);

    // Settings -----------------------------------------------------------------------
    const SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    // Dotted text or a host name; false (logged) when it does not resolve.
    bool SetMasterServerAddress(const std::string& host, int port);
    void SetMasterServerPort(int port);
    // The master server's host when no address is set: a setting, empty until set.
    void SetDefaultHostName(const std::string& host) { m_DefaultHostName = host; }
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool IsDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    int GetRowID() const { return m_RowID; }
    bool IsRegistered() const { return m_Registered; }
    const std::vector<DatabaseCell>& GetHostRecord() const { return m_HostRecord; }
    Peer& GetQueryPeer() { return m_QueryPeer; }

private:
    bool ResolveMasterServerAddress();
    bool EnsureRegistrationConnection();
    void ConnectForRegistration();
    bool BuildHostRecord(const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void SendHostRecord(bool withRowID);
    void ConnectQueryPeer();
    void HandleQueryReply(const Packet& packet);
    void HandleRedirect(const Packet& packet);

    Peer m_QueryPeer;
    bool m_Connecting = false;
    bool m_QueryPending = false;
    bool m_UpdatePending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int m_RowID = -1;
    bool m_Registered = false;
    // Never, at first: the first registration is not held back.
    double m_LastUpdateTime = -std::numeric_limits<double>::infinity();
    SystemAddress m_MasterServerAddress{0, kDefaultMasterServerPort};
    std::string m_DefaultHostName;
    int m_UpdateRate = 10;
    std::vector<DatabaseCell> m_HostRecord;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0.0;
};

// Null while the build or the settings file has no master server interface.
MasterServerInterface* GetMasterServerInterfacePtr();
