/*
 * Keeps a game server's host record up to date at the master server and fetches the list of hosts
 * from it. Both jobs are asynchronous: a call made without a connection starts one and leaves a
 * flag (m_Connecting, m_UpdatePending or m_QueryPending), and HandleMasterServerPacket resumes the
 * work once the connection is accepted. Registration uses the network manager's peer and queries
 * use m_QueryPeer, but both share m_MasterServerAddress and m_GameType. PumpNetwork drives the
 * periodic update and reads the query peer's packets. The row ID sent back by the master server
 * lets later sends update the same row.
 */
#include "Runtime/Network/MasterServerInterface.h"

#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/Transport/TransportSeams.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(MasterServerInterface)

namespace
{
// Checked in RegisterGameHost alone; the periodic updates follow m_UpdateRate.
constexpr double kRegistrationPauseSeconds = 2.0;
// Counted from the last QueryHostList call, whether or not that call sent anything.
constexpr double kQueryPeerIdleSeconds = 20.0;

// The host record's columns: names are the master server's literal texts.
const std::pair<const char*, DatabaseCellType> kHostRecordColumns[MasterServerInterface::kHostRecordCells] = {
    {"NAT", kCellNumber},
    {"Game name", kCellText},
    {"Connected players", kCellNumber},
    {"Player limit", kCellNumber},
    {"Password protected", kCellNumber},
    {"IP address", kCellBinary},
    {"Port", kCellNumber},
    {"Comment", kCellText},
};
// Indexes into kHostRecordColumns, m_HostRecord and, after an offset of kFirstHostColumn, the rows
// of a query reply. The order must stay that of the columns, and BuildHostRecord must push its
// cells in it too.
enum HostCell
{
    kCellNAT,
    kCellGameName,
    kCellConnectedPlayers,
    kCellPlayerLimit,
    kCellPasswordProtected,
    kCellIPAddress,
    kCellPort,
    kCellComment,
};

// The type is fixed and not looked up, so index must belong to a number column of
// kHostRecordColumns.
DatabaseCell NumberCell(int index, double value)
{
    DatabaseCell cell;
    cell.name = kHostRecordColumns[index].first;
    cell.type = kCellNumber;
    cell.isSet = true;
    cell.number = value;
    return cell;
}

DatabaseCell TextCell(int index, const std::string& text)
{
    DatabaseCell cell;
    cell.name = kHostRecordColumns[index].first;
    cell.type = kCellText;
    cell.isSet = true;
    cell.text = text;
    return cell;
}

// A number from the other machine as an int: what is not finite or does not
// fit counts as 0.
int NumberAsInt(const DatabaseCell& cell)
{
    // The range test comes before the cast because converting a double that does not fit an int is
    // undefined. The fraction is cut off: 3.9 gives 3 and -2.5 gives -2, while 3e9, infinity and
    // NaN give 0.
    const double value = cell.number;
    return std::isfinite(value) && std::fabs(value) < 2147483647.0 ? static_cast<int>(value) : 0;
}

// Runs in the constructor's initializer list, so the network manager's timeouts are read once, and
// a later change there does not come through here. Without a manager the peer keeps its default
// settings.
PeerSettings QueryPeerSettings()
{
    PeerSettings settings;
    if (NetworkManager* manager = GetNetworkManagerPtr())
    {
        const NetworkManager::Timeouts& timeouts = manager->GetTimeouts();
        settings.connectionLostAfterMilliseconds = timeouts.connectionLostAfterMilliseconds;
        // The whole handshake may take as long as all attempts together: 12 attempts 500 ms apart
        // would give 6000 ms.
        settings.handshakeMilliseconds =
            static_cast<uint32_t>(timeouts.connectAttempts * timeouts.connectIntervalMilliseconds);
    }
    return settings;
}
} // namespace

MasterServerInterface* GetMasterServerInterfacePtr()
{
    GameManager* manager = GetGlobalManagerIfExists(kMasterServerInterface);
    // The class ID is compared first because the static_cast itself checks nothing: the slot holds
    // a plain GameManager pointer.
    return manager && manager->GetClassIDVirtual() == MasterServerInterface::kClassID
               ? static_cast<MasterServerInterface*>(manager)
               : nullptr;
}

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_QueryPeer(QueryPeerSettings())
    , m_LastQueryTime(GetNetworkWallTime())
{
    // Gives the record its eight named columns from the start, so that an index from HostCell is
    // in range even before BuildHostRecord has run.
    for (const auto& [name, type] : kHostRecordColumns)
    {
        DatabaseCell cell;
        cell.name = name;
        cell.type = type;
        m_HostRecord.push_back(cell);
    }
}

MasterServerInterface::~MasterServerInterface() = default;

template <class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    // Only the base class's data is transferred. The address, update rate and dedicated flag are
    // set at run time and are not serialized here.
    Super::Transfer(transfer);
}

// Settings ---------------------------------------------------------------------------------

bool MasterServerInterface::SetMasterServerAddress(const std::string& host, int port)
{
    uint32_t binaryAddress = 0;
    // The port is tested first, so a bad one costs no name lookup. On failure the address set
    // before stays in use.
    if (port <= 0 || port > 0xFFFF || !ResolveHostName(host.c_str(), binaryAddress))
    {
        NetLogAlwaysError(FormatString("Cannot use %s:%d as the master server's address.", host.c_str(), port));
        return false;
    }
    m_MasterServerAddress = SystemAddress{binaryAddress, static_cast<uint16_t>(port)};
    return true;
}

void MasterServerInterface::SetMasterServerPort(int port)
{
    // The range is checked on the int, since the cast below keeps just 16 bits: 70000 would turn
    // into port 4464, and 65536 into 0.
    if (port <= 0 || port > 0xFFFF)
    {
        NetLogAlwaysError(FormatString("Cannot use port %d for the master server.", port));
        return;
    }
    m_MasterServerAddress.port = static_cast<uint16_t>(port);
}

bool MasterServerInterface::ResolveMasterServerAddress()
{
    ResolveDefaultEndpoint(m_MasterServerAddress, m_DefaultHostName,
                           "Cannot resolve master server address, you must be connected to the internet before using "
                           "it or set the address to something accessible to you.");
    // A binary address of 0 stands for "not set", so this tells whether there is now an address to
    // connect to.
    return m_MasterServerAddress.binaryAddress != 0;
}

// Registration -----------------------------------------------------------------------------

void MasterServerInterface::RegisterGameHost(const std::string& gameType, const std::string& gameName,
                                             const std::string& comment)
{
    const double now = GetNetworkWallTime();
    // Refuses without a log line or event. With the last send at 10.0, a call at 11.5 is dropped
    // (10.0 > 9.5) and one at 12.0 goes through.
    if (m_Connecting || m_LastUpdateTime > now - kRegistrationPauseSeconds)
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    if (gameType.empty())
    {
        NetLogAlwaysError("Empty game type given during host registration, aborting");
        SendNetworkMessage(kOnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        NetLogAlwaysError("Empty game name given during host registration, aborting");
        SendNetworkMessage(kOnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    // A port of 0 means that the server is not running. The null test also covers the helpers
    // called below, which use the manager without testing it.
    if (!manager || manager->GetOwnPort() == 0)
    {
        NetLogAlwaysError("It's not possible to register a host until it is running.");
        SendNetworkMessage(kOnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    // Stored before the connection is checked: if one has to be made first, the handler for the
    // accepted connection repeats this call with these members.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    if (!EnsureRegistrationConnection())
        return;
    // The result is ignored on purpose of a registration: the record is sent even when nothing in
    // it has changed, because the master server may not have it yet.
    BuildHostRecord(m_GameName, m_Comment);
    m_LastUpdateTime = now;
    // Sent without a row ID; the master server answers with one, which HandleMasterServerPacket
    // keeps in m_RowID.
    SendHostRecord(false);
    NetLogFull(FormatString("Sent host registration to master server, registering a %sNAT assisted game as\n "
                            "\"%s\", %d, %d, %s, \"%s\"",
                            m_HostRecord[kCellNAT].number != 0.0 ? "" : "non-", m_GameName.c_str(),
                            NumberAsInt(m_HostRecord[kCellConnectedPlayers]),
                            NumberAsInt(m_HostRecord[kCellPlayerLimit]),
                            m_HostRecord[kCellPasswordProtected].number != 0.0 ? "password protected"
                                                                               : "not password protected",
                            m_Comment.c_str()));
    m_Registered = true;
}

// Tells the master server to drop the row if there is a known row and a connection, and forgets
// the registration locally in either case.
void MasterServerInterface::UnregisterGameHost()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager && m_RowID >= 0 &&
        !(manager->GetPeer().GetGuidFromSystemAddress(m_MasterServerAddress) == kUnassignedPeerGUID))
    {
        DatabaseRemoveRow remove;
        // The message needs the game type as its table, so it is built before the members are
        // cleared below.
        remove.table = m_GameType;
        remove.rowID = static_cast<uint32_t>(m_RowID);
        BitStream message;
        WriteDatabaseMessage(message, remove);
        manager->GetPeer().Send(message, kHighPriority, kReliableOrdered, 0, m_MasterServerAddress, false);
        manager->GetPeer().Flush();
    }
    m_RowID = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

// True when a message can be sent now. False means that the caller must stop: either the address
// did not resolve, or a connection was begun and the work goes on when it is accepted. The network
// manager must exist.
bool MasterServerInterface::EnsureRegistrationConnection()
{
    if (!ResolveMasterServerAddress())
        return false;
    NetworkManager* manager = GetNetworkManagerPtr();
    Peer& peer = manager->GetPeer();
    // A peer that knows no GUID for the address is not connected to it.
    if (peer.IsActive() && !(peer.GetGuidFromSystemAddress(m_MasterServerAddress) == kUnassignedPeerGUID))
        return true;
    ConnectForRegistration();
    return false;
}

// Only starts the attempt. The outcome arrives later as a packet, accepted or failed, in
// HandleMasterServerPacket.
void MasterServerInterface::ConnectForRegistration()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    const NetworkManager::Timeouts& timeouts = manager->GetTimeouts();
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!manager->GetPeer().Connect(host.c_str(), m_MasterServerAddress.port, "", 0, timeouts.connectAttempts,
                                    timeouts.connectIntervalMilliseconds))
    {
        NetLogAlwaysError("Internal error while attempting to connect to master server\n");
        SendNetworkMessage(kOnFailedToConnectToMasterServer, kNetworkNATTargetGaveNoAnswer);
    }
    NetLogInfo(FormatString("Attempting to connect to master server at %s:%d", host.c_str(),
                            m_MasterServerAddress.port));
    // While this is set, RegisterGameHost returns at once and PumpNetwork sends no periodic
    // update.
    m_Connecting = true;
}

// Collects the current state of the server into m_HostRecord and returns whether it differs from
// the record held before. The cells are pushed in the order of HostCell. The network manager must
// exist.
bool MasterServerInterface::BuildHostRecord(const std::string& gameName, const std::string& comment)
{
    NetworkManager& manager = *GetNetworkManagerPtr();
    char addresses[kMaximumLocalAddresses * kLocalAddressSlotSize];
    const int addressCount = GetLocalIPAddresses(addresses);
    if (addressCount == 0)
        NetLogAlwaysError("Could not retrieve internal IP address. Host registration failed.");
    // A server that is not dedicated has a player of its own, who is added to both the count and
    // the limit: 3 connections out of 8 are listed as 4 of 9.
    const int host = m_DedicatedServer ? 0 : 1;
    std::vector<DatabaseCell> record;
    record.push_back(NumberCell(kCellNAT, manager.GetUseNAT() ? 1.0 : 0.0));
    record.push_back(TextCell(kCellGameName, gameName));
    record.push_back(NumberCell(kCellConnectedPlayers, manager.GetPlayerCount() + host));
    record.push_back(NumberCell(kCellPlayerLimit, manager.GetMaximumConnections() + host));
    // Only whether a password is needed goes into the record, not the password.
    record.push_back(NumberCell(kCellPasswordProtected, manager.HasIncomingPassword() ? 1.0 : 0.0));
    DatabaseCell address;
    address.name = kHostRecordColumns[kCellIPAddress].first;
    address.type = kCellBinary;
    address.isSet = true;
    // Just the slots that were filled are sent, each kLocalAddressSlotSize bytes wide.
    // HandleQueryReply splits the cell by the same size.
    address.binary.assign(addresses, addresses + addressCount * kLocalAddressSlotSize);
    record.push_back(address);
    record.push_back(NumberCell(kCellPort, manager.GetOwnPort()));
    record.push_back(TextCell(kCellComment, comment));
    // This comparison is what keeps an unchanged server from sending the same record again and
    // again.
    if (record == m_HostRecord)
        return false;
    m_HostRecord = record;
    return true;
}

// Sends m_HostRecord as it stands, so BuildHostRecord comes first. The caller has made sure of the
// connection, and passes true only when m_RowID is not negative.
void MasterServerInterface::SendHostRecord(bool withRowID)
{
    DatabaseUpdateRow update;
    update.table = m_GameType;
    update.updateMode = 1;
    update.hasRowID = withRowID;
    // Without a row the ID is -1, which the cast would turn into 4294967295; 0 is put in instead,
    // and WriteDatabaseMessage leaves it out of the message.
    update.rowID = withRowID ? static_cast<uint32_t>(m_RowID) : 0;
    update.cells = m_HostRecord;
    BitStream message;
    WriteDatabaseMessage(message, update);
    GetNetworkManagerPtr()->GetPeer().Send(message, kHighPriority, kReliableOrdered, 0, m_MasterServerAddress, false);
}

// Sends the record again if it has changed. Called by PumpNetwork when the update interval is
// over, and by the packet handlers after a lost connection or a redirect.
void MasterServerInterface::SendHostUpdate()
{
    if (m_UpdatePending)
    {
        NetLogInfo("Still waiting for a master server reponse to another host update, ignoring this update.");
        return;
    }
    if (!GetNetworkManagerPtr())
        return;
    if (!EnsureRegistrationConnection())
    {
        // Sent when the connection is accepted.
        m_UpdatePending = true;
        return;
    }
    // Returns before m_LastUpdateTime moves on, so once the interval is over PumpNetwork calls
    // this every frame, and a change is sent in the frame that sees it.
    if (!BuildHostRecord(m_GameName, m_Comment))
        return;
    m_LastUpdateTime = GetNetworkWallTime();
    // The row ID comes in a message of its own; until it is here the update has to go without one.
    if (m_RowID < 0)
    {
        SendHostRecord(false);
        NetLogInfo("Sent new host update to master server");
    }
    else
    {
        SendHostRecord(true);
        NetLogInfo(FormatString("Sent host update to master server with identifier %d", m_RowID));
    }
    m_Registered = true;
}

// Queries ----------------------------------------------------------------------------------

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Set before any early return, so that even a call that sends nothing puts off the idle
    // shutdown in PumpNetwork.
    m_LastQueryTime = GetNetworkWallTime();
    // The query already waiting goes out with the game type it was given; the type passed to this
    // call is dropped.
    if (m_QueryPending)
        return;
    if (gameType.empty())
    {
        NetLogAlwaysError("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    if (!ResolveMasterServerAddress())
        return;
    if (m_QueryPeer.IsActive() && !(m_QueryPeer.GetGuidFromSystemAddress(m_MasterServerAddress) == kUnassignedPeerGUID))
    {
        DatabaseQuery query;
        query.table = gameType;
        BitStream message;
        WriteDatabaseMessage(message, query);
        m_QueryPeer.Send(message, kHighPriority, kReliableOrdered, 0, m_MasterServerAddress, false);
        return;
    }
    // Nothing can be sent yet. The accepted connection calls QueryHostList again with m_GameType.
    ConnectQueryPeer();
    m_QueryPending = true;
}

void MasterServerInterface::RequeryHostList()
{
    // The argument is a reference to the member that QueryHostList assigns to; assigning a
    // std::string to itself is allowed.
    QueryHostList(m_GameType);
}

// Starts the query peer if it is not running and begins to connect. The peer then stays up for
// further queries until PumpNetwork finds it idle.
void MasterServerInterface::ConnectQueryPeer()
{
    if (!ResolveMasterServerAddress())
        return;
    if (!m_QueryPeer.IsActive() && !m_QueryPeer.Startup(1, 0))
    {
        SendNetworkMessage(kOnFailedToConnectToMasterServer, kNetworkStartProxyFailure);
        return;
    }
    const std::string host = m_MasterServerAddress.ToString(false);
    // Up to 12 attempts 500 ms apart, about 6 seconds, whatever the network manager's own attempt
    // settings are.
    if (m_QueryPeer.Connect(host.c_str(), m_MasterServerAddress.port, "", 0, 12, 500))
        return;
    if (m_QueryPeer.GetConnectionCount() >= 1)
        NetLogAlwaysError("Internal error while connecting to master server. Too many connected peers.");
    else
    {
        NetLogAlwaysError("Internal error while attempting to connect to master server.");
        SendNetworkMessage(kOnFailedToConnectToMasterServer, kNetworkStartIncorrectParameters);
    }
}

void MasterServerInterface::ShutdownQueryPeer()
{
    m_QueryPeer.Shutdown(200);
}

// The pump -----------------------------------------------------------------------------------

void MasterServerInterface::PumpNetwork()
{
    // A frame with neither a registration to keep up nor a query peer reads
    // no clock: most frames of most games.
    const bool registered = m_UpdateRate > 0 && m_Registered && m_GameName.size() > 1 && !m_Connecting;
    if (!registered && !m_QueryPeer.IsActive())
        return;
    const double now = GetNetworkWallTime();
    // m_UpdateRate is in seconds, and 0 or less turns the periodic update off. At a rate of 10, a
    // record sent at 100.0 is looked at again just after 110.0.
    if (registered && now - m_LastUpdateTime > m_UpdateRate)
        SendHostUpdate();
    if (!m_QueryPeer.IsActive())
        return;
    // A game that is registered, or is connecting to register, keeps its query peer open however
    // long ago the last query was.
    if (!m_Registered && !m_Connecting && now - m_LastQueryTime > kQueryPeerIdleSeconds)
    {
        m_QueryPeer.Shutdown(50);
        return;
    }
    // Tested again for each packet because handling one can shut the peer down, as a redirect
    // does.
    while (m_QueryPeer.IsActive())
    {
        Packet* packet = m_QueryPeer.Receive();
        if (!packet)
            break;
        HandleMasterServerPacket(*packet, true);
        m_QueryPeer.DeallocatePacket(packet);
    }
    m_QueryPeer.Flush();
}

// Puts the state back to what the header's member initializers give, so a default changed there
// has to be changed here as well. The default host name is kept.
void MasterServerInterface::ShutdownForQuit()
{
    m_QueryPeer.Shutdown(100);
    m_HostList.clear();
    m_MasterServerAddress = SystemAddress{0, kDefaultMasterServerPort};
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RowID = -1;
    m_Connecting = false;
    m_UpdatePending = false;
    m_QueryPending = false;
    m_Registered = false;
    m_UpdateRate = 10;
    m_DedicatedServer = false;
}

// Packets ------------------------------------------------------------------------------------

void MasterServerInterface::HandleMasterServerPacket(const Packet& packet, bool fromQueryPeer)
{
    // An empty packet has no first byte to read.
    const uint8_t identifier = packet.length ? packet.data[0] : 0;
    const std::string sender = packet.systemAddress.ToString();
    NetworkManager* manager = GetNetworkManagerPtr();
    const bool server = manager && manager->GetPeerType() == kNetworkRoleServer;
    switch (identifier)
    {
    case kMessageConnectionRequestAccepted:
        NetLogInfo(FormatString("Connected to master server at %s", sender.c_str()));
        // Each peer's connection serves its own work: registration on the
        // game's peer, queries on the query peer.
        if (fromQueryPeer && m_QueryPending)
        {
            // Cleared before the call, since QueryHostList returns at once while a query is
            // pending.
            m_QueryPending = false;
            QueryHostList(m_GameType);
        }
        if (!fromQueryPeer && m_Connecting)
        {
            m_Connecting = false;
            // Copies, because RegisterGameHost takes references and assigns to these same members.
            const std::string type = m_GameType, name = m_GameName, comment = m_Comment;
            // Lifts the pause between registrations, which would drop this one if the last record
            // was sent less than 2 seconds ago, for instance just before a redirect.
            m_LastUpdateTime = -std::numeric_limits<double>::infinity();
            RegisterGameHost(type, name, comment);
        }
        if (!fromQueryPeer && m_UpdatePending)
        {
            // Cleared first because SendHostUpdate gives up while it is set. If the registration
            // above has just sent the same record, BuildHostRecord finds no change and no second
            // message goes out.
            m_UpdatePending = false;
            SendHostUpdate();
        }
        return;
    case kMessageConnectionAttemptFailed:
        NetLogAlwaysError(FormatString("Failed to connect to master server at %s", sender.c_str()));
        SendNetworkMessage(kOnFailedToConnectToMasterServer, identifier);
        m_Connecting = m_UpdatePending = m_Registered = false;
        // A failed attempt on the game's peer leaves a waiting query alone.
        if (fromQueryPeer)
            m_QueryPending = false;
        return;
    case kMessageAlreadyConnected:
        NetLogError("Already connected to the master server, the server probably hasn't cleaned up because of an "
                    "abrupt disconnection.");
        SendNetworkMessage(kOnFailedToConnectToMasterServer, identifier);
        m_QueryPending = false;
        return;
    case kMessageDisconnectionNotification:
        NetLogInfo("Disconnected from master server");
        SendNetworkMessage(kOnDisconnectedFromMasterServer, identifier);
        m_QueryPending = false;
        return;
    case kMessageConnectionLost:
        if (server && !fromQueryPeer)
        {
            NetLogInfo("Lost connection to master server, reconnecting and resending host info");
            // With m_UpdatePending still set, SendHostUpdate would return without reconnecting. It
            // finds no connection, starts one and marks the update as pending again.
            m_Connecting = m_UpdatePending = m_Registered = false;
            SendHostUpdate();
            return;
        }
        NetLogAlwaysError("Connection with master server lost");
        SendNetworkMessage(kOnDisconnectedFromMasterServer, identifier);
        m_QueryPending = false;
        return;
    case kMessageConnectionBanned:
        NetLogAlwaysError("Temporarily banned from the master server");
        SendNetworkMessage(kOnFailedToConnectToMasterServer, identifier);
        return;
    case kMessageDatabaseQueryReply: HandleQueryReply(packet); return;
    case kMessageDatabaseUnknownTable: NetLogAlwaysError("Unkown game type"); return;
    case kMessageDatabaseIncorrectPassword: NetLogAlwaysError("Incorrect master server password"); return;
    case kMessageMasterServerRowID:
    {
        BitStream message(packet.data, packet.length, false);
        uint32_t rowID = 0;
        // The first 8 bits are the identifier read above. A message that is too short leaves the
        // switch and is logged as unknown.
        if (!message.IgnoreBits(8) || !message.Read(rowID))
            break;
        NetLogInfo(FormatString("Received identifier %u from master server", rowID));
        SendNetworkMessage(kOnMasterServerEvent, kRegistrationSucceeded);
        // The top bit is dropped because a negative m_RowID means "no row": 0x80000005 is kept as
        // 5, and 0xFFFFFFFF does not become -1.
        m_RowID = static_cast<int>(rowID & 0x7FFFFFFFu);
        return;
    }
    case kMessageMasterServerRedirect: HandleRedirect(packet); return;
    case kMessageMasterServerText:
    {
        BitStream message(packet.data, packet.length, false);
        int32_t length = 0;
        if (!message.IgnoreBits(8) || !message.Read(length))
            break;
        // The length comes from the master server: only what is there is read.
        if (length > 0 && static_cast<uint64_t>(length) * 8 <= message.GetNumberOfUnreadBits())
        {
            // The allocation is bounded by the size of the packet. The check multiplies in 64 bits
            // because 536870912 * 8 is already 2 to the power of 32.
            std::string text(static_cast<size_t>(length), '\0');
            message.ReadBytes(text.data(), text.size());
            NetLogAlways(FormatString("Message from master server: %s", EscapeForLog(text).c_str()));
        }
        else if (length > 0)
            NetLogError("Received a text from the master server that is shorter than it says. It was ignored.");
        return;
    }
    default: break;
    }
    // Reached by unknown identifiers and by known ones whose content could not be read.
    NetLogError(FormatString("Unknown message from master server (%s) %d", sender.c_str(), identifier));
}

// Moves to another master server and facilitator. A server takes its registration along; any other
// peer repeats its host list query at the new address.
void MasterServerInterface::HandleRedirect(const Packet& packet)
{
    BitStream message(packet.data, packet.length, false);
    SystemAddress masterServer;
    SystemAddress facilitator;
    // Both addresses are read before anything is changed, so a malformed redirect leaves the
    // current state as it was.
    if (!message.IgnoreBits(8) || !message.Read(masterServer) || !message.Read(facilitator))
    {
        NetLogError("Received a malformed redirect from the master server. It was ignored.");
        return;
    }
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        return;
    manager->ChangeFacilitator(facilitator);
    // Copied because the member is overwritten below, while the connection to close is still the
    // one to this address.
    const SystemAddress old = m_MasterServerAddress;
    manager->SetOldMasterServerAddress(old);
    m_MasterServerAddress = masterServer;
    // Lets SendHostUpdate start over with the new address, and stops the periodic updates until a
    // record has been sent there.
    m_Connecting = m_UpdatePending = m_Registered = false;
    if (manager->GetPeerType() == kNetworkRoleServer)
    {
        manager->GetPeer().CloseConnection(old, true);
        NetLogInfo(FormatString("Redirecting master server host updates to %s", masterServer.ToString().c_str()));
        NetLogInfo(FormatString("Changing facilitator location to %s", facilitator.ToString().c_str()));
        SendHostUpdate();
        return;
    }
    NetLogInfo(FormatString("Redirecting master server host list queries to %s", masterServer.ToString().c_str()));
    NetLogInfo(FormatString("Changing facilitator location to %s", facilitator.ToString().c_str()));
    // Closed first, so that the repeated query starts the peer again and connects to the new
    // address.
    ShutdownQueryPeer();
    RequeryHostList();
}

void MasterServerInterface::HandleQueryReply(const Packet& packet)
{
    NetLogInfo("Incoming host list query response from master server.");
    BitStream message(packet.data, packet.length, false);
    DatabaseTable table;
    // The old list goes even if the reply cannot be read; scripts then get the event with an empty
    // list.
    m_HostList.clear();
    if (!message.IgnoreBits(8) || !ReadDatabaseTable(message, table) ||
        table.columns.size() <= static_cast<size_t>(kIdentifierColumn))
    {
        SendNetworkMessage(kOnMasterServerEvent, kHostListReceived);
        return;
    }
    for (const std::vector<DatabaseCell>& row : table.rows)
    {
        // Skips the master server's own columns, so that HostCell can be used as the index:
        // cells[kCellPort] is row[10]. ReadDatabaseTable gives each row as many cells as there are
        // columns, and the check above asks for at least 13.
        const DatabaseCell* cells = row.data() + kFirstHostColumn;
        const DatabaseCell& identifier = row[kIdentifierColumn];
        // The column types come from the sender, so they are checked before text or binary is
        // used. A row that fails is skipped and the others are still listed.
        const bool accepted = cells[kCellGameName].isSet && cells[kCellGameName].type == kCellText &&
                              cells[kCellIPAddress].type == kCellBinary && !cells[kCellIPAddress].binary.empty() &&
                              NumberAsInt(cells[kCellPort]) != 0 && identifier.isSet;
        if (!accepted)
        {
            NetLogAlwaysError("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.useNAT = NumberAsInt(cells[kCellNAT]);
        host.gameType = m_GameType;
        host.gameName = cells[kCellGameName].text;
        host.connectedPlayers = NumberAsInt(cells[kCellConnectedPlayers]);
        host.playerLimit = NumberAsInt(cells[kCellPlayerLimit]);
        const std::vector<uint8_t>& addresses = cells[kCellIPAddress].binary;
        // The host stays in the list in this case, but without addresses.
        if (addresses.size() % kLocalAddressSlotSize != 0)
            NetLogAlwaysError(FormatString("Malformed data inside IP information packet. Size was %f",
                                           static_cast<double>(addresses.size())));
        else
        {
            for (size_t at = 0; at < addresses.size(); at += kLocalAddressSlotSize)
            {
                const char* slot = reinterpret_cast<const char*>(addresses.data() + at);
                // strnlen stops at the end of the slot, since an address that fills it has no
                // terminating zero. The first empty slot ends the list.
                const std::string address(slot, strnlen(slot, kLocalAddressSlotSize));
                if (address.empty())
                    break;
                host.ipAddresses.push_back(address);
            }
        }
        host.port = NumberAsInt(cells[kCellPort]);
        host.passwordProtected = NumberAsInt(cells[kCellPasswordProtected]) != 0;
        host.comment = cells[kCellComment].isSet && cells[kCellComment].type == kCellText ? cells[kCellComment].text
                                                                                          : std::string();
        // An identifier that is set but is not text still lets the host in, with an empty guid.
        host.guid = identifier.type == kCellText ? identifier.text : std::string();
        m_HostList.push_back(host);
        SendNetworkMessage(kOnMasterServerEvent, kHostListReceived);
    }
}
