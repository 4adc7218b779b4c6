// The network manager's side of the outside services: NAT facilitation (a
// facilitator finds a server for a client by its identifier; a pending
// connection by ping takes the first address that answers), the relay proxy
// (132 to 136) and the connection tester.
//
// What these services send is taken only from the service as configured:
// NAT results from the facilitator, proxy messages from the proxy, pongs
// from the addresses that were pinged.

#include <algorithm>
#include <cstdlib>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/Transport/TransportSeams.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr double kNATConnectTimeoutSeconds = 5.0;
// Where the client's address starts in 135, and where its message starts.
constexpr uint32_t kProxyClientAddressByte = 1;
// The identifier takes 1 byte and the address 6, 4 for the host and 2 for the port, so the relayed
// message starts at byte 7.
constexpr uint32_t kProxyInnerMessageByte = 7;

// Writes the address only on success, so a bad host or port leaves the earlier setting in force.
bool ResolveServiceAddress(const std::string& host, int port, SystemAddress& address, const char* service)
{
    uint32_t binaryAddress = 0;
    // The port is checked before it is narrowed to 16 bits below; 65537 would otherwise turn into
    // port 1. The check also spares a name lookup that could not help.
    if (port <= 0 || port > 0xFFFF || !ResolveHostName(host.c_str(), binaryAddress))
    {
        NetLogAlwaysError(FormatString("Cannot use %s:%d as the %s's address.", host.c_str(), port, service));
        return false;
    }
    address = SystemAddress{binaryAddress, static_cast<uint16_t>(port)};
    return true;
}
} // namespace

// Settings ---------------------------------------------------------------------------

void NetworkManager::SetUseNAT(bool use)
{
    m_UseNAT = use;
}

bool NetworkManager::SetFacilitatorAddress(const std::string& host, int port)
{
    return ResolveServiceAddress(host, port, m_FacilitatorAddress, "NAT facilitator");
}

bool NetworkManager::SetProxyAddress(const std::string& host, int port)
{
    return ResolveServiceAddress(host, port, m_ProxyAddress, "proxy server");
}

bool NetworkManager::SetConnectionTesterAddress(const std::string& host, int port)
{
    return ResolveServiceAddress(host, port, m_ConnectionTesterAddress, "connection tester");
}

// Shared by the connections to the facilitator and to a server found through it. It starts the
// peer if it is idle, and a failed start counts as a failed connection.
bool NetworkManager::ConnectPeer(const SystemAddress& address, const std::string& password)
{
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 0))
        return false;
    // The text is wanted without the port, which is passed as a number of its own.
    const std::string host = address.ToString(false);
    return m_Peer->Connect(host.c_str(), address.port, password.data(), password.size(), m_Timeouts.connectAttempts,
                           m_Timeouts.connectIntervalMilliseconds);
}

// NAT ------------------------------------------------------------------------------------

int NetworkManager::Connect(const std::vector<std::string>& hosts, int port, const std::string& password)
{
    // A single address needs no race between hosts, so it takes the direct way without a ping.
    if (hosts.size() == 1)
        return Connect(hosts.front(), port, password);
    if (IsServer() || hosts.empty() || port <= 0 || port > 0xFFFF)
    {
        NetLogAlwaysError("Cannot connect to no address, to an invalid port, or while running as a server.");
        return kNetworkStartIncorrectParameters;
    }
    // The peer has to be running before it can ping.
    if (const int started = StartClientPeer(); started != kNetworkStartOK)
        return started;
    // Addresses left from an earlier attempt must go, or an answer from one of them could be taken
    // for this attempt.
    m_PingedAddresses.clear();
    for (const std::string& host : hosts)
    {
        uint32_t binaryAddress = 0;
        // A host that does not resolve or cannot be pinged is skipped; one usable host is enough
        // to go on.
        if (ResolveHostName(host.c_str(), binaryAddress) && m_Peer->Ping(host.c_str(), static_cast<uint16_t>(port)))
            m_PingedAddresses.push_back(SystemAddress{binaryAddress, static_cast<uint16_t>(port)});
    }
    if (m_PingedAddresses.empty())
    {
        NetLogAlwaysError("None of the addresses could be asked for an answer.");
        return kNetworkStartIncorrectParameters;
    }
    // The attempt counts as pending only once at least one ping is out. Success here means no more
    // than that: the connection follows an answer, or CheckNATConnectTimeout reports the failure.
    m_ServerPassword = password;
    m_NATConnectPending = true;
    m_NATConnectStart = GetNetworkWallTime();
    return kNetworkStartOK;
}

// Starts the way to a server known only by its identifier. The connection made here is to the
// facilitator; the target and the password are stored for the steps after it, and HandleNATResult
// connects to the server once the punchthrough has succeeded.
int NetworkManager::ConnectThroughNAT(const std::string& guid, const std::string& password)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(guid.c_str(), &end, 10);
    // The identifier must be decimal throughout: for "12a" the parser stops at the a, which is not
    // the end of the text. An empty text needs its own test, because there the parser stops right
    // at the end.
    if (IsServer() || guid.empty() || *end != '\0')
    {
        NetLogAlwaysError(FormatString("Cannot connect through NAT to '%s'.", guid.c_str()));
        return kNetworkStartIncorrectParameters;
    }
    if (!m_Peer->IsActive())
        CreatePeer();
    // Stored before connecting, so that they are in place whenever the facilitator answers.
    m_NATTarget = PeerGUID{value};
    m_ServerPassword = password;
    m_ClientFlag = 1;
    SetUseNAT(true);
    if (!ConnectPeer(m_FacilitatorAddress, std::string()))
    {
        NetLogAlwaysError(FormatString("Failed to connect to the NAT facilitator at %s",
                                       m_FacilitatorAddress.ToString().c_str()));
        return kNetworkStartIncorrectParameters;
    }
    return kNetworkStartOK;
}

void NetworkManager::ConnectToFacilitator()
{
    if (!ConnectPeer(m_FacilitatorAddress, std::string()))
        NetLogAlwaysError(FormatString("Failed to connect to the NAT facilitator at %s",
                                       m_FacilitatorAddress.ToString().c_str()));
}

void NetworkManager::CheckNATConnectTimeout()
{
    if (!m_NATConnectPending || GetNetworkWallTime() - m_NATConnectStart <= kNATConnectTimeoutSeconds)
        return;
    // Cleared before the message goes out, so the failure is reported once and a new Connect made
    // in answer to it keeps its own state.
    m_NATConnectPending = false;
    m_PingedAddresses.clear();
    NetLogError("Unable to connect internally to NAT target(s), no response.");
    SendNetworkMessage(kOnFailedToConnect, kNetworkNATTargetGaveNoAnswer);
}

// Moves to another facilitator, keeping the former address in m_OldFacilitatorAddress. A new
// connection is made only if there was one before.
void NetworkManager::ChangeFacilitator(const SystemAddress& address)
{
    // Has to be asked before the connection is closed and the address replaced; afterwards the
    // answer would be lost.
    const bool wasConnected = !(m_Peer->GetGuidFromSystemAddress(m_FacilitatorAddress) == kUnassignedPeerGUID);
    m_Peer->CloseConnection(m_FacilitatorAddress, true);
    m_OldFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (wasConnected && !ConnectPeer(address, std::string()))
        NetLogAlwaysError("Internal problem connecting to new facilitator address");
}

// Takes the facilitator's verdict on a punchthrough. Failures are logged and, where this side had
// asked for the connection, passed to the scripts; a success leads the side that started it to
// connect to the other end.
void NetworkManager::HandleNATResult()
{
    const Packet& packet = *m_CurrentPacket;
    const uint8_t identifier = packet.data[0];
    // A success makes this machine connect to an address named in the message, so the sender is
    // checked before anything else is read.
    if (!(packet.systemAddress == m_FacilitatorAddress))
    {
        NetLogError(FormatString("Received NAT message %d from %s, which is not the NAT facilitator. It was ignored.",
                                 identifier, packet.systemAddress.ToString().c_str()));
        return;
    }
    BitStream message(packet.data, packet.length, false);
    message.IgnoreBits(8);
    switch (identifier)
    {
    case kMessageNATTargetNotConnected:
    case kMessageNATConnectionToTargetLost:
    {
        uint64_t target = 0;
        message.Read(target);
        const std::string text = PeerGUID{target}.ToString();
        if (identifier == kMessageNATTargetNotConnected)
            NetLogAlwaysError(FormatString("NAT target %s not connected to NAT facilitator %s\n", text.c_str(),
                                           packet.systemAddress.ToString().c_str()));
        else
            NetLogAlwaysError(FormatString("Connection to target %s lost\n", text.c_str()));
        // The message identifier itself serves as the error code the scripts receive.
        SendNetworkMessage(kOnFailedToConnect, identifier);
        return;
    }
    case kMessageNATPunchthroughFailed:
    {
        bool weStarted = false;
        message.Read(weStarted);
        const std::string text = packet.guid.ToString();
        // Only the side that started the attempt is waiting for a connection, so only its scripts
        // hear of the failure; the other side just logs it.
        if (weStarted)
        {
            NetLogAlwaysError(FormatString("Initiating NAT punchthrough attempt to target %s failed\n", text.c_str()));
            SendNetworkMessage(kOnFailedToConnect, identifier);
        }
        else
            NetLogAlwaysError(FormatString("Receiving NAT punchthrough attempt from target %s failed\n", text.c_str()));
        return;
    }
    // Any other identifier is handled as the success result below.
    default:
        break;
    }
    // 74: whether we started, then the other end as the facilitator sees it.
    // The result counts as coming from the other end.
    uint8_t weStarted = 0;
    SystemAddress otherEnd;
    if (!message.Read(weStarted) || !message.Read(otherEnd))
    {
        NetLogError(FormatString("Received a malformed NAT result from %s. It was ignored.",
                                 packet.systemAddress.ToString().c_str()));
        return;
    }
    // The accepting side has nothing to do: the connection comes from the other end.
    if (!weStarted)
    {
        NetLogInfo(FormatString("Successfully accepted NAT punchthrough connection from %s\n",
                                otherEnd.ToString().c_str()));
        return;
    }
    NetLogInfo(FormatString("Successfully performed NAT punchthrough to %s\n", otherEnd.ToString().c_str()));
    // From here on the server is the address the facilitator reported, the one the punchthrough
    // was made to.
    m_ServerAddress = otherEnd;
    // The password kept since ConnectThroughNAT is used here, for the server itself.
    if (!ConnectPeer(otherEnd, m_ServerPassword))
        NetLogAlwaysError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                          "existing connections.");
}

// The relay proxy -------------------------------------------------------------------------

bool NetworkManager::IsFromProxy(const SystemAddress& sender) const
{
    // With the proxy switched off nothing counts as coming from it, even if the configured address
    // matches.
    return m_UseProxy && sender == m_ProxyAddress;
}

// Asks the proxy to relay for this server. The outcome arrives later in HandleProxyInitAnswer,
// which then tells the scripts that the server is initialized.
void NetworkManager::SendProxyServerInit()
{
    // 136, the version, then (ours) the password clients must give, which
    // the proxy checks for the clients it relays.
    const std::string& password = m_Peer->GetIncomingPassword();
    BitStream init;
    init.Write(static_cast<uint8_t>(kMessageProxyServerInit));
    init.Write(kNetworkProtocolVersion);
    // This flag tells the reader whether a length and the password's bytes follow; without a
    // password the message ends here.
    init.Write(!password.empty());
    if (!password.empty())
    {
        init.Write(static_cast<int32_t>(password.size()));
        init.WriteBytes(password.data(), password.size());
    }
    if (m_Peer->Send(init, kHighPriority, kReliableOrdered, 0, m_ProxyAddress, false))
        NetLogInfo(FormatString("Sending init req. to proxy server at %s", m_ProxyAddress.ToString().c_str()));
    else
        NetLogAlwaysError("Failed to send server init to proxy server.");
}

// Completes the server's start with a proxy. The scripts get kOnServerInitialized in both
// outcomes, and the number with it tells them apart: -1 without a relay port, -2 with one.
void NetworkManager::HandleProxyInitAnswer()
{
    const Packet& packet = *m_CurrentPacket;
    if (!IsFromProxy(packet.systemAddress) || !IsServer())
    {
        NetLogError(FormatString("Received a proxy answer from %s, which is not the proxy server in use. It was "
                                 "ignored.",
                                 packet.systemAddress.ToString().c_str()));
        return;
    }
    BitStream answer(packet.data, packet.length, false);
    int32_t version = 0;
    uint16_t relayPort = 0;
    if (!answer.IgnoreBits(8) || !answer.Read(version) || !answer.Read(relayPort))
    {
        NetLogError("Received a malformed answer from the proxy server. It was ignored.");
        return;
    }
    NetLogFull(FormatString("Proxy version %d", version));
    // Port 0 is the proxy's way of saying that it has none free. m_RelayPort is left as it was.
    if (relayPort == 0)
    {
        NetLogFull("Failed to initialize relay service from proxy server. No available ports reported.");
        SendNetworkMessage(kOnServerInitialized, -1);
        return;
    }
    // Stored before the message is sent, so a script that reacts to it can already find the port.
    m_RelayPort = relayPort;
    NetLogFull(FormatString("Successfully initialized relay service from proxy server. Using port %u.",
                            static_cast<unsigned>(relayPort)));
    SendNetworkMessage(kOnServerInitialized, -2);
}

// Unwraps a message that a client sent through the proxy and hands it to the code that serves
// direct clients, with the client's address in place of the proxy's. Players behind the proxy are
// thus told apart, although their packets share one connection.
void NetworkManager::HandleProxyMessage()
{
    const Packet& packet = *m_CurrentPacket;
    if (!IsFromProxy(packet.systemAddress) || !IsServer())
    {
        NetLogError(FormatString("Received a relayed message from %s, which is not the proxy server in use. It was "
                                 "ignored.",
                                 packet.systemAddress.ToString().c_str()));
        return;
    }
    BitStream message(packet.data, packet.length, false);
    SystemAddress client;
    message.IgnoreBits(kProxyClientAddressByte * 8);
    // At least one byte must follow the 7 of the envelope: a packet of 8 bytes holds an inner
    // message of 1. The test also keeps the unsigned subtraction below from wrapping around.
    if (!message.Read(client) || packet.length <= kProxyInnerMessageByte)
    {
        NetLogError("Received a malformed relayed message from the proxy server. It was ignored.");
        return;
    }
    const uint8_t* inner = packet.data + kProxyInnerMessageByte;
    const uint32_t innerLength = packet.length - kProxyInnerMessageByte;
    const uint8_t identifier = GetPacketIdentifier(inner, innerLength);
    switch (identifier)
    {
    case kMessageRemoteProcedureCall:
    {
        // The call runs with the client as its sender, so ReceiveRPC applies the same ownership
        // check as to a direct player.
        const std::string error = m_Peer->HandleRPCPacket(inner, innerLength, client);
        if (!error.empty())
            NetLogError(FormatString("Error receiving proxy RPC: %s", error.c_str()));
        return;
    }
    case kMessageDisconnectionNotification:
        // Logged before the removal, while the address still leads to a player ID.
        NetLogInfo(FormatString("A proxied client has disconnected from this server. Player ID %d, IP %s",
                                GetPlayerIDFromAddress(client), client.ToString(false).c_str()));
        RemovePlayer(client);
        return;
    case kMessageStateUpdate:
    case kMessageInitialState:
        NetLogFull(FormatString("State update from client %s, through proxy", client.ToString().c_str()));
        // The state handler is given only the address, so the message itself has to be placed in
        // m_Scratch first.
        m_Scratch.SetData(inner, innerLength);
        HandleStateMessage(client);
        return;
    case kMessageClientInitRequest:
    {
        m_Scratch.SetData(inner, innerLength);
        // The identifier and the version are consumed here, which leaves the reading position
        // behind them when AcceptClient is called.
        m_Scratch.IgnoreBits(8);
        int32_t proxyVersion = 0;
        m_Scratch.Read(proxyVersion);
        NetLogFull(FormatString("Proxy version %d", proxyVersion));
        // Both addresses are needed: the proxy's, over which the packet came, and that of the
        // client behind it.
        AcceptClient(packet.systemAddress, &client);
        return;
    }
    default:
        NetLogError(FormatString("Unhandled relayed message %d from %s", identifier, client.ToString().c_str()));
    }
}

// The connection tester ------------------------------------------------------------------

int NetworkManager::TestConnection(bool forceTest, bool testNAT)
{
    // A running test is never replaced, even when forced. A finished one keeps its result until a
    // caller forces a new test, so repeated calls are a cheap way to ask for the status.
    const bool running = m_ConnectionTester && m_ConnectionTester->IsRunning();
    if ((m_ConnectionTester && !forceTest) || running)
        return m_ConnectionTesterStatus;
    // A zero address means that none was set. No tester is created then, so a first test can be
    // tried again once the address is known.
    if (m_ConnectionTesterAddress.binaryAddress == 0)
    {
        NetLogAlwaysError("The connection tester's address is not set; the connection cannot be tested.");
        m_ConnectionTesterStatus = kConnectionTesterError;
        return m_ConnectionTesterStatus;
    }
    PeerSettings settings;
    settings.connectionLostAfterMilliseconds = m_Timeouts.connectionLostAfterMilliseconds;
    // The time for a handshake is that of all connection attempts together: 10 attempts 500
    // milliseconds apart give 5000.
    settings.handshakeMilliseconds =
        static_cast<uint32_t>(m_Timeouts.connectAttempts * m_Timeouts.connectIntervalMilliseconds);
    // The assignment destroys the previous, finished tester. The new one is given this machine's
    // own port and the same timeouts as a normal connection.
    m_ConnectionTester = std::make_unique<ConnectionTester>(m_ConnectionTesterAddress, testNAT, GetOwnPort(), settings);
    m_ConnectionTesterStatus = m_ConnectionTester->GetStatus();
    return m_ConnectionTesterStatus;
}
