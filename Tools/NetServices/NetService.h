#pragma once
// The outside services of networked games, each over a transport peer of its
// own, as small servers a test or `make play-net` starts:
//
//     MasterServerService      the lobby: one table per game type (MasterServerProtocol.h)
//     FacilitatorService       finds a server for a client by its transport identifier
//     RelayProxyService        carries everything between a server and clients that
//                              cannot reach it (messages 132 to 136)
//     ConnectionTesterService  tells a machine how it can be reached
//
// A service is driven by Pump, from one thread; it starts no thread itself.
// What peers send is hostile: every reader checks what it reads, nobody may
// change what another peer registered, what one peer may store is bounded,
// and the lines a flood of packets would repeat are written a few times a
// second with a count of the rest.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Network/MasterServerProtocol.h"
#include "Runtime/Network/Transport/LogRateLimit.h"
#include "Runtime/Network/Transport/Peer.h"

// Addresses as map keys.
struct AddressOrder
{
    bool operator()(const SystemAddress& a, const SystemAddress& b) const
    {
        return a.binaryAddress != b.binaryAddress ? a.binaryAddress < b.binaryAddress : a.port < b.port;
    }
};

class NetService
{
public:
    // Lines the service logs; the default writes them to the standard output.
    using LogSink = std::function<void(const std::string& line)>;

    explicit NetService(const char* name);
    virtual ~NetService() = default;
    NetService(const NetService&) = delete;
    NetService& operator=(const NetService&) = delete;

    // Listens on the port (0: one the system chooses) for up to that many peers.
    bool Start(uint16_t port, int maxConnections = 256);
    uint16_t GetPort() const { return m_Peer.GetInternalID().port; }
    // Handles every packet that has arrived and sends what that queued.
    void Pump();
    void SetLogSink(LogSink sink) { m_Log = std::move(sink); }
    Peer& GetPeer() { return m_Peer; }

protected:
    virtual void HandlePacket(const Packet& packet) = 0;
    void Log(const std::string& line) const;
    // A line of a kind hostile packets can repeat: rate limited per kind.
    void LogLimited(const std::string& kind, const std::string& line);
    bool SendTo(const SystemAddress& address, const BitStream& message);

    Peer m_Peer;

private:
    std::string m_Name;
    LogSink m_Log;
    std::map<std::string, LogRateLimit> m_LogLimits;
};

// What the master server keeps for its peers; beyond it updates are refused.
struct MasterServerLimits
{
    // Rows (one per game type) one connection may have.
    size_t rowsPerPeer = 16;
    // Rows of all peers together.
    size_t rows = 10000;
    // Bytes of a game type's name, and of a row's text and binary cells.
    size_t tableNameBytes = 256;
    size_t rowBytes = 2048;
};

class MasterServerService : public NetService
{
public:
    MasterServerService();
    // A text every peer is sent when it connects (message 202); empty: none.
    void SetWelcomeText(const std::string& text) { m_WelcomeText = text; }
    size_t CountRows(const std::string& gameType) const;
    size_t CountAllRows() const { return m_RowCount; }
    // A table goes when its last row does.
    size_t CountTables() const { return m_Tables.size(); }

protected:
    void HandlePacket(const Packet& packet) override;

private:
    struct Row
    {
        uint32_t id = 0;
        SystemAddress owner;
        PeerGUID guid;
        double registered = 0.0;
        double updated = 0.0;
        // The host record's cells, by column.
        std::vector<DatabaseCell> cells;
    };

    void UpdateRow(const Packet& packet, BitStream& message);
    void RemoveRow(const Packet& packet, BitStream& message);
    void Query(const Packet& packet, BitStream& message);
    void RemoveRowsOf(const SystemAddress& owner);
    void FillCells(Row& row, const std::vector<DatabaseCell>& cells, const SystemAddress& sender);

    using Tables = std::map<std::string, std::vector<Row>>;
    // Removes the rows the predicate picks in the tables [first, last), and
    // the tables left empty.
    template <class Predicate>
    void RemoveRowsWhere(Tables::iterator first, Tables::iterator last, Predicate picks);

    Tables m_Tables;
    std::map<SystemAddress, size_t, AddressOrder> m_RowsPerPeer;
    size_t m_RowCount = 0;
    const MasterServerLimits m_Limits;
    uint32_t m_NextRowID = 1;
    std::string m_WelcomeText;
};

class FacilitatorService : public NetService
{
public:
    FacilitatorService();

protected:
    void HandlePacket(const Packet& packet) override;

private:
    std::map<uint64_t, SystemAddress> m_Connected;
};

class RelayProxyService : public NetService
{
public:
    RelayProxyService();
    size_t CountServers() const { return m_Servers.size(); }
    size_t CountClients() const { return m_Clients.size(); }

protected:
    void HandlePacket(const Packet& packet) override;

private:
    struct Server
    {
        uint16_t relayPort = 0;
        bool hasPassword = false;
        std::string password;
    };

    void RegisterServer(const Packet& packet);
    void AttachClient(const Packet& packet);
    void FromServer(const Packet& packet);
    void FromClient(const Packet& packet, const SystemAddress& server);
    void Forget(const SystemAddress& address);

    std::map<SystemAddress, Server, AddressOrder> m_Servers;
    std::map<SystemAddress, SystemAddress, AddressOrder> m_Clients;
    uint16_t m_NextRelayPort = 0;
};

class ConnectionTesterService : public NetService
{
public:
    enum Answer
    {
        kConnectBack,
        kPortBlocked,
    };
    ConnectionTesterService();
    // How a request test (253) is answered; a NAT test (252) gets the NAT type.
    void SetAnswer(Answer answer) { m_Answer = answer; }
    void SetNATType(int type) { m_NATType = type; }

protected:
    void HandlePacket(const Packet& packet) override;

private:
    Answer m_Answer = kConnectBack;
    int m_NATType = 0;
    // Machines connected back to; their connections close once made.
    std::vector<SystemAddress> m_ConnectingBack;
};
