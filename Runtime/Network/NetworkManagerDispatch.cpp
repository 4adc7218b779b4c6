// The packet table of the network manager and the handshake between client
// and server.
//
// Everything read here comes from another machine: every count is checked
// against the bits that are left before anything is made of it, and an
// engine message from the wrong side or the wrong sender is logged and
// dropped.

#include <algorithm>
#include <iterator>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct DispatchRow
{
    // The identifier that the message must carry for this row to match.
    uint8_t identifier;
    // Handlers take no arguments and read the packet through m_CurrentPacket. A null handler marks
    // a message that is recognised and ignored, so it does not end up in the unhandled message
    // error.
    void (NetworkManager::*handler)();
};

// The refusals of a connection attempt: what is logged, on which channel,
// whether the line names the address; each ends in "OnFailedToConnect".
struct ConnectionFailure
{
    uint8_t identifier;
    // Picks the channel: true goes through NetLogAlwaysError, false through NetLogError.
    bool alwaysLogged;
    // A format string that gets the sender's address as its one argument. A text may hold one %s
    // or none, and no other conversion.
    const char* text;
};

// Both DispatchPacket, to recognise a refusal, and HandleConnectionFailure, to word it, search
// this table. A new refusal needs only an entry here; a row for it in the dispatch table would be
// found first and keep it from arriving here.
const ConnectionFailure kConnectionFailures[] = {
    {kMessageConnectionAttemptFailed, true,
     "The connection request to %s failed. Are you sure the server can be connected to?"},
    {kMessageAlreadyConnected, false,
     "Failed to connect to %s because this system is already connected. This can occur when the network connection "
     "is disconnected too quickly for the remote system to receive the disconnect notification, for example when "
     "using Network.Disconnect(0)."},
    {kMessageNoFreeIncomingConnections, true,
     "The system we attempted to connect to is not accepting new connections."},
    {kMessageRSAPublicKeyMismatch, true,
     "We preset an RSA public key which does not match what the system we connected to is using."},
    {kMessageConnectionBanned, true, "We are banned from the system we attempted to connect to."},
    {kMessageInvalidPassword, true,
     "The remote system is using a password and has refused our connection because we did not set the correct "
     "password."},
};

// Where an engine message's fields start: after its identifier, which may
// sit behind a timestamp.
uint32_t FirstFieldBit(const Packet& packet)
{
    // With a timestamp the identifier is byte 9, so the fields start at byte 10, bit 80; otherwise
    // they start at bit 8. The length must exceed 9 for byte 9 to exist, and it is tested before
    // data[0] is read, so an empty packet is not touched.
    return packet.length > 9 && packet.data[0] == kMessageTimestamp ? 10 * 8 : 8;
}
} // namespace

// Publishes the packet for the handlers and then dispatches on its identifier. The manager only
// borrows the packet and does not clear the pointer here, so m_CurrentPacket means something only
// while a handler runs.
void NetworkManager::ProcessPacket(Packet& packet)
{
    m_CurrentPacket = &packet;
    DispatchPacket(GetPacketIdentifier(packet.data, packet.length));
}

// Looks for a handler first, then for a connection refusal, and logs what is left. The identifier
// is an int while the tables hold bytes, so a value outside 0 to 255 matches no row and falls
// through to the error at the end.
void NetworkManager::DispatchPacket(int identifier)
{
    // The first matching row ends the search, so a second row for the same identifier would never
    // run. Where several identifiers share a handler that has to tell them apart, the handler
    // reads the identifier again, as HandleDisconnection does.
    static const DispatchRow kRows[] = {
        {kMessageInternalPing, nullptr},
        {kMessageRemoteProcedureCall, &NetworkManager::HandleRemoteProcedureCall},
        {kMessageConnectionRequestAccepted, &NetworkManager::HandleConnectionAccepted},
        {kMessageNewIncomingConnection, &NetworkManager::HandleNewIncomingConnection},
        {kMessageDisconnectionNotification, &NetworkManager::HandleDisconnection},
        {kMessageConnectionLost, &NetworkManager::HandleDisconnection},
        {kMessagePong, &NetworkManager::HandlePong},
        {kMessageNATTargetNotConnected, &NetworkManager::HandleNATResult},
        {kMessageNATConnectionToTargetLost, &NetworkManager::HandleNATResult},
        {kMessageNATPunchthroughFailed, &NetworkManager::HandleNATResult},
        {kMessageNATPunchthroughSucceeded, &NetworkManager::HandleNATResult},
        {kMessageStateUpdate, &NetworkManager::HandleStateUpdate},
        {kMessageInitialState, &NetworkManager::HandleStateUpdate},
        {kMessageClientInit, &NetworkManager::CompleteClientConnection},
        {kMessageRemoveRPCs, &NetworkManager::HandleRemoveRPCsMessage},
        {kMessageClientInitRequest, &NetworkManager::AcceptNewClient},
        {kMessageProxyFromClient, &NetworkManager::HandleProxyMessage},
        {kMessageProxyServerInit, &NetworkManager::HandleProxyInitAnswer},
    };
    const Packet& packet = *m_CurrentPacket;
    for (const DispatchRow& row : kRows)
    {
        if (row.identifier != identifier)
            continue;
        if (row.handler)
            (this->*row.handler)();
        // Returning here, and not inside the test above, is what makes a null row count as
        // handled.
        return;
    }
    for (const ConnectionFailure& failure : kConnectionFailures)
    {
        if (failure.identifier == identifier)
        {
            HandleConnectionFailure(identifier);
            return;
        }
    }
    // The unhandled case logs the raw first byte, not the parsed identifier, so a message behind a
    // timestamp shows the timestamp's number. An empty packet has no first byte and shows 0.
    if (identifier == kMessageModifiedPacket)
        NetLogAlwaysError("A packet has been tampered with in transit.");
    else
        NetLogError(FormatString("Unhandled message %d from %s", packet.length ? packet.data[0] : 0,
                                 packet.systemAddress.ToString().c_str()));
}

// Words the refusal for the log and passes its identifier to the scripts as the reason.
// DispatchPacket calls this only after it has found the identifier in kConnectionFailures, so the
// loop has a text to log.
void NetworkManager::HandleConnectionFailure(int identifier)
{
    const SystemAddress& sender = m_CurrentPacket->systemAddress;
    for (const ConnectionFailure& failure : kConnectionFailures)
    {
        if (failure.identifier != identifier)
            continue;
        // A wrong password can be reported by the proxy or by the game server, and both use the
        // same identifier. Only the sender's address tells which of the two passwords was refused.
        const bool proxyRefusedUs = identifier == kMessageInvalidPassword && sender == m_ProxyAddress;
        const std::string line =
            proxyRefusedUs ? "The proxy server is using a password and has refused our connection because we did not "
                             "set it correctly."
                           : FormatString(failure.text, sender.ToString().c_str());
        if (failure.alwaysLogged)
            NetLogAlwaysError(line);
        else
            NetLogError(line);
    }
    // Sent after the loop, so the scripts hear of a refusal once, whatever the table holds.
    SendNetworkMessage(kOnFailedToConnect, identifier);
}

// The peer gets the whole packet, identifier included, and reports a failure as text; an empty
// text means there is nothing to log.
void NetworkManager::HandleRemoteProcedureCall()
{
    const std::string error =
        m_Peer->HandleRPCPacket(m_CurrentPacket->data, m_CurrentPacket->length, m_CurrentPacket->systemAddress);
    if (!error.empty())
        NetLogError(error);
}

// Client side --------------------------------------------------------------------

void NetworkManager::HandleConnectionAccepted()
{
    // The accepted connection may lead to the facilitator, the proxy or the server, and only the
    // address tells which. The helpers are tested first because the last step takes whoever is
    // left for the server.
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    if (sender == m_FacilitatorAddress && (m_UseNAT || IsServer()))
    {
        NetLogInfo(FormatString("Connected to facilitator at %s\n", sender.ToString().c_str()));
        // For a server the connection itself is enough. A client goes on to ask the facilitator
        // for a path to m_NATTarget.
        if (m_UseNAT && !IsServer())
        {
            NetLogInfo(FormatString("Doing NAT punch through to %s using %s\n", m_NATTarget.ToString().c_str(),
                                    sender.ToString().c_str()));
            BitStream request;
            request.Write(static_cast<uint8_t>(kMessageNATPunchthroughRequest));
            request.Write(m_NATTarget.g);
            if (!m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, sender, false))
                NetLogError("Failed to ask the NAT facilitator for a path to the server.");
        }
        return;
    }
    if (sender == m_ProxyAddress && IsServer())
    {
        // Without proxy support the server does not register with the proxy; the error is all that
        // happens.
        if (!m_UseProxy)
        {
            NetLogAlwaysError("Connected to proxy server but proxy support not enabled.");
            return;
        }
        SendProxyServerInit();
        return;
    }
    SendClientInitRequest(sender);
}

// Asks to be made a player, in one of two layouts. A direct request holds the identifier and
// protocol version and goes to the sender, which becomes m_ServerAddress. A relayed one names the
// real server and goes to m_ProxyAddress; m_ServerAddress keeps naming the server until
// CompleteClientConnectionFrom puts the proxy there.
void NetworkManager::SendClientInitRequest(const SystemAddress& sender)
{
    m_Scratch.Reset();
    SystemAddress destination = sender;
    if (m_UseProxy)
    {
        // 132: the server the proxy is to reach, its password (when one was
        // given), whether NAT is in use.
        m_Scratch.Write(static_cast<uint8_t>(kMessageProxyClientInit));
        m_Scratch.Write(kNetworkProtocolVersion);
        m_Scratch.Write(m_ServerAddress);
        // The flag tells the reader whether a length and the bytes follow. The password "abc" is
        // written as true, 3 and three bytes; without a password there is just false.
        m_Scratch.Write(!m_ServerPassword.empty());
        if (!m_ServerPassword.empty())
        {
            m_Scratch.Write(static_cast<int32_t>(m_ServerPassword.size()));
            m_Scratch.WriteBytes(m_ServerPassword.data(), m_ServerPassword.size());
        }
        m_Scratch.Write(m_UseNAT);
        m_Scratch.Write(kNetworkProtocolVersion);
        destination = m_ProxyAddress;
        NetLogInfo(FormatString("Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str()));
    }
    else
    {
        m_Scratch.Write(static_cast<uint8_t>(kMessageClientInitRequest));
        m_Scratch.Write(kNetworkProtocolVersion);
        // Set before the request goes out, because IsFromServer compares the answer's sender with
        // this address.
        m_ServerAddress = sender;
    }
    if (!m_Peer->Send(m_Scratch, kHighPriority, kReliableOrdered, 0, destination, false))
    {
        // Without the request the server never makes us a player: give up
        // on this connection instead of waiting for nothing.
        NetLogAlwaysError("Failed to send client init to server.");
        m_Peer->CloseConnection(destination, true);
        // Undoes only what this function set: in the relayed case m_ServerAddress was there before
        // the call and stays.
        if (!m_UseProxy)
            m_ServerAddress = kUnassignedSystemAddress;
        // No refusal packet exists for a request that never left, so the scripts get the general
        // connection failure as the reason.
        SendNetworkMessage(kOnFailedToConnect, kMessageConnectionAttemptFailed);
        return;
    }
    NetLogInfo(FormatString("Connected to %s\n", sender.ToString().c_str()));
}

// Decides whose engine messages a client obeys; initialization, instantiation and destruction all
// ask here. Relayed messages carry the proxy's address as their sender, so that address counts
// too, but only while a proxy is in use.
bool NetworkManager::IsFromServer(const SystemAddress& sender) const
{
    return sender == m_ServerAddress || (m_UseProxy && sender == m_ProxyAddress);
}

// No read offset is set here, unlike in the initialization handlers, so HandleStateMessage gets
// the message with its identifier and any timestamp still in front.
void NetworkManager::HandleStateUpdate()
{
    m_Scratch.SetData(m_CurrentPacket->data, m_CurrentPacket->length);
    HandleStateMessage(m_CurrentPacket->systemAddress);
}

// Outside a pending NAT connection a pong is only logged. While one is pending, the first pong
// from an address in m_PingedAddresses decides where to connect, and an unasked pong leaves the
// attempt pending.
void NetworkManager::HandlePong()
{
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    NetLogAlways(FormatString("Received pong from %s", sender.ToString().c_str()));
    if (!m_NATConnectPending)
        return;
    // Only a machine we asked may take the connection over.
    if (std::find(m_PingedAddresses.begin(), m_PingedAddresses.end(), sender) == m_PingedAddresses.end())
    {
        NetLogError(FormatString("Received a pong from %s, which was not asked. It was ignored.",
                                 sender.ToString().c_str()));
        return;
    }
    // Clearing the flag and the list before connecting makes later pongs harmless: they stop at
    // the pending test and start no second connection.
    m_NATConnectPending = false;
    m_PingedAddresses.clear();
    StartClientConnection(sender.ToString(false), sender.port, m_ServerPassword);
}

// Admits an initialization only from the server or its proxy, then places m_Scratch behind the
// identifier, where CompleteClientConnectionFrom starts to read.
void NetworkManager::CompleteClientConnection()
{
    const Packet& packet = *m_CurrentPacket;
    if (!IsFromServer(packet.systemAddress))
    {
        NetLogError(FormatString("Received an initialization from %s, which is not the server we connect to. It was "
                                 "ignored.",
                                 packet.systemAddress.ToString().c_str()));
        return;
    }
    m_Scratch.SetData(packet.data, packet.length);
    m_Scratch.SetReadOffset(FirstFieldBit(packet));
    CompleteClientConnectionFrom(packet.systemAddress);
}

// Expects m_Scratch to stand at the protocol version and reads the fields in the order
// AcceptClient writes them. The player ID, view ID pool, player list and role change only after
// the header has passed its checks, so a malformed one leaves them as they were.
void NetworkManager::CompleteClientConnectionFrom(const SystemAddress& sender)
{
    int32_t version = 0;
    int32_t serverPlayerID = 0;
    int32_t ownPlayerID = 0;
    int32_t batchSize = 0;
    int32_t batchCount = 0;
    // The chain stops at the first field that cannot be read. With 64 bits left after the header,
    // a count of 2 passes and 3 is refused; a count of 0 is accepted, a batch size of 0 is not.
    const bool headerRead = m_Scratch.Read(version) && m_Scratch.Read(serverPlayerID) &&
                            m_Scratch.Read(ownPlayerID) && m_Scratch.Read(batchSize) && m_Scratch.Read(batchCount);
    // Each batch number is 32 bits: a count the packet cannot hold is a lie.
    if (!headerRead || batchSize <= 0 || batchCount < 0 ||
        static_cast<uint32_t>(batchCount) > m_Scratch.GetNumberOfUnreadBits() / 32)
    {
        NetLogAlwaysError(
            FormatString("Received a malformed initialization from %s. It was ignored.", sender.ToString().c_str()));
        return;
    }
    m_OwnPlayerID = ownPlayerID;
    // Must come before the loop, since it gives the pool the batch size and player IDs that the
    // added batches belong to.
    m_ViewIDPool.Reset(batchSize, m_MinimumViewIDs, serverPlayerID, ownPlayerID);
    for (int32_t i = 0; i < batchCount; ++i)
    {
        int32_t batch = 0;
        // Needs no check of its own: the header test has shown that 32 bits are there for each
        // batch.
        m_Scratch.Read(batch);
        // One refused batch does not end the connection; the remaining ones are still added.
        if (!m_ViewIDPool.AddBatch(batch))
            NetLogError(FormatString("The server gave view ID batch %d, whose IDs cannot be sent. It was ignored.",
                                     batch));
    }
    NetworkPlayerRecord server;
    server.playerID = serverPlayerID;
    server.scopeIndex = 0;
    server.address = sender;
    m_Players.push_back(server);
    // The role, player ID and view IDs are in place before the scripts are told, so a handler of
    // kOnConnectedToServer may already call Instantiate, which refuses to work without a role.
    m_PeerType = kNetworkRoleClient;
    m_SendGroupMask = 0xFFFFFFFFu;
    // Instantiate and Destroy send a client's calls to m_ServerAddress, so with a proxy it has to
    // name the proxy from here on.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    SendNetworkMessage(kOnConnectedToServer);
    NetLogInfo(FormatString("Set player ID to %d\n", ownPlayerID));
}

// Server side ----------------------------------------------------------------------

void NetworkManager::HandleNewIncomingConnection()
{
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    // Tested before the role, because the tester's connection is no client even when this machine
    // is a server.
    if (sender == m_ConnectionTesterAddress)
    {
        // The tester reached us: this machine can be connected to.
        m_ConnectionTesterStatus = kConnectionTesterPublicIPIsConnectable;
        // The status is kept in the manager as well, since there may be no tester object to
        // finish.
        if (m_ConnectionTester)
            m_ConnectionTester->Finish(kConnectionTesterPublicIPIsConnectable);
        return;
    }
    // A connection alone makes no player. The record is created when the client's request reaches
    // AcceptClient.
    if (IsServer())
    {
        NetLogInfo(FormatString("New connection established (%s)", sender.ToString().c_str()));
        return;
    }
    m_Peer->CloseConnection(sender, true);
    NetLogError("New incoming connection but not a server.");
}

// The entry for clients connected directly: the null address says that the sender is itself the
// player. m_Scratch is left at the protocol version, which AcceptClient reads first.
void NetworkManager::AcceptNewClient()
{
    const Packet& packet = *m_CurrentPacket;
    m_Scratch.SetData(packet.data, packet.length);
    m_Scratch.SetReadOffset(FirstFieldBit(packet));
    AcceptClient(packet.systemAddress, nullptr);
}

// Creates the player record, hands out view ID batches, sends the initialization and the buffered
// calls, and only then tells the scripts. For a relayed client proxiedAddress is the player and
// sender is the proxy the answer goes to. m_Scratch holds the request on entry and the answer
// later, so everything wanted from the request must be read before the Reset.
void NetworkManager::AcceptClient(const SystemAddress& sender, const SystemAddress* proxiedAddress)
{
    const SystemAddress playerAddress = proxiedAddress ? *proxiedAddress : sender;
    if (!IsServer())
    {
        NetLogError(FormatString("Received a request to be initialized from %s, but this is not a server. It was "
                                 "ignored.",
                                 playerAddress.ToString().c_str()));
        return;
    }
    // A repeated request would otherwise give one address two records and a second set of view
    // IDs.
    if (const NetworkPlayerRecord* known = FindPlayerByAddress(playerAddress))
    {
        NetLogError(FormatString("Player %d at %s asked to be initialized again. The request was ignored.",
                                 known->playerID, playerAddress.ToString().c_str()));
        return;
    }
    // The number is not taken back when the initialization fails below, so player IDs may have
    // gaps.
    const int playerID = ++m_LastPlayerID;
    int32_t version = 0;
    m_Scratch.Read(version);
    NetLogFull(FormatString("Network protocol version %d connected", version));

    NetworkPlayerRecord record;
    record.playerID = playerID;
    record.scopeIndex = AllocateScopeIndex();
    record.address = playerAddress;
    record.throughProxy = proxiedAddress != nullptr;
    // Asked for the sender, since that is the connection the peer holds; for a relayed client it
    // is the proxy's.
    record.identifierText = m_Peer->GetGuidFromSystemAddress(sender).ToString();
    if (proxiedAddress)
        NetLogInfo(FormatString("Registering new proxied client %s", playerAddress.ToString().c_str()));
    m_Players.push_back(record);

    const int batchSize = m_ViewIDPool.GetBatchSize();
    // Rounds up to whole batches: with a batch size of 50, a minimum of 100 gives 99 / 50 + 1 = 2
    // batches and a minimum of 101 gives 3.
    const int batchCount = (m_MinimumViewIDs - 1) / batchSize + 1;
    m_Scratch.Reset();
    if (proxiedAddress)
    {
        // This prefix tells the proxy whom the rest is for. What follows is the same message a
        // direct client gets.
        m_Scratch.Write(static_cast<uint8_t>(kMessageProxyRelay));
        m_Scratch.Write(playerAddress);
    }
    m_Scratch.Write(static_cast<uint8_t>(kMessageClientInit));
    m_Scratch.Write(kNetworkProtocolVersion);
    m_Scratch.Write(static_cast<int32_t>(m_OwnPlayerID));
    m_Scratch.Write(static_cast<int32_t>(playerID));
    m_Scratch.Write(static_cast<int32_t>(batchSize));
    m_Scratch.Write(static_cast<int32_t>(batchCount));
    bool batchesGiven = true;
    for (int i = 0; i < batchCount && batchesGiven; ++i)
    {
        // A negative batch means none is left. It ends the loop, and the test below then skips the
        // Send, so the half-written message never leaves.
        const int batch = m_ViewIDPool.AllocateBatchForPlayer(playerID);
        batchesGiven = batch >= 0;
        m_Scratch.Write(static_cast<int32_t>(batch));
    }
    NetLogFull(FormatString("Allocated %d batches of size %d for player %d", batchCount, batchSize, playerID));

    if (!batchesGiven || !m_Peer->Send(m_Scratch, kHighPriority, kReliableOrdered, 0, sender, false))
    {
        // A player that never got its initialization is no player: nobody
        // hears of it, and its connection goes.
        NetLogAlwaysError(batchesGiven ? "Failed to send initialization message to new client"
                                       : "No view ID batches are left for a new client");
        RemovePlayerRecord(playerID);
        // A relayed client's sender is the proxy, whose connection may serve other players and has
        // to stay open.
        if (!proxiedAddress)
            m_Peer->CloseConnection(sender, true);
        return;
    }
    NetLogInfo(FormatString("Sent initalization to player %d", playerID));
    // Calls buffered before it came reach the new player before anybody
    // hears of it.
    if (const NetworkPlayerRecord* player = FindPlayerByID(playerID))
        SendBufferedRPCs(*player);
    SendNetworkMessage(kOnPlayerConnected, playerID);
}

// Both sides -------------------------------------------------------------------------

void NetworkManager::HandleDisconnection()
{
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    // Read again because two identifiers lead here, a notified disconnection and a lost
    // connection, and the scripts are told which one it was.
    const int identifier = GetPacketIdentifier(m_CurrentPacket->data, m_CurrentPacket->length);
    // These connections may end without a word. The test comes before the facilitator's below,
    // which would reconnect.
    if (IsServer() && (sender == m_OldMasterServerAddress || sender == m_OldFacilitatorAddress))
        return;
    if (sender == m_ConnectionTesterAddress)
        return;
    if (sender == m_FacilitatorAddress && IsServer())
    {
        // If the new connection is accepted, that arrives as a separate packet in
        // HandleConnectionAccepted.
        if (ConnectPeer(m_FacilitatorAddress, std::string()))
            NetLogAlways("Connection lost to NAT facilitator, reconnecting.\n");
        else
            NetLogAlwaysError(
                FormatString("Failed to reconnect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str()));
        return;
    }
    if (sender == m_FacilitatorAddress && m_UseNAT)
    {
        // The facilitator only found the server for us: losing it loses no server.
        NetLogInfo(FormatString("Lost connection to NAT facilitator at %s", sender.ToString().c_str()));
        return;
    }
    if (sender == m_ProxyAddress)
    {
        NetLogFull(FormatString("Lost connection to proxy server at %s", sender.ToString().c_str()));
        // To a client the proxy was the way to the server, so the scripts are told the server is
        // gone. A server only logs the loss.
        if (!IsServer())
            SendNetworkMessage(kOnDisconnectedFromServer, identifier);
        return;
    }
    if (IsServer())
    {
        // The player ID must be looked up before RemovePlayer, after which the address no longer
        // leads to a player.
        NetLogInfo(FormatString("A client has disconnected from this server. Player ID %d, IP %s",
                                GetPlayerIDFromAddress(sender), sender.ToString(false).c_str()));
        RemovePlayer(sender);
        return;
    }
    NetLogAlways("The server has disconnected from the client. Most likely the server has shut down.");
    LoseServer(identifier);
}
