// The relay proxy. A server registers (136) and is given a relay port; a
// client connects to the proxy and names the server it wants (132), with
// that server's password when it has one, compared here in constant time
// and never logged. From then on:
//
//     client -> proxy -> server   135, the client's address, the client's
//                                 message (a state message loses its 133)
//     server -> proxy -> client   134, the client's address, the message:
//                                 the proxy sends the message alone
//
// A server reaches only its own clients; a client only its server.

#include "Runtime/Network/NetworkEnums.h"
#include "Tools/NetServices/NetService.h"

namespace
{
// The proxy's own version, sent to a server in the answer to its registration and again, ahead of
// the client's version, in each client request passed on to it.
constexpr int32_t kProxyVersion = 1;

// Reads a presence flag and, only when it is set, a length and that many bytes. Without a password
// it succeeds and leaves the string as it was; false means the message was cut short or its length
// was impossible. Registrations and client requests share this layout.
bool ReadPassword(BitStream& message, bool& present, std::string& password)
{
    int32_t length = 0;
    if (!message.Read(present))
        return false;
    if (!present)
        return true;
    // The length comes from the peer, so it is held against what is left of the message before any
    // memory is taken: 10 bytes need 80 unread bits. The product is made in 64 bits because
    // 536870912 * 8 would wrap to 0 in 32 and pass.
    if (!message.Read(length) || length < 0 || static_cast<uint64_t>(length) * 8 > message.GetNumberOfUnreadBits())
        return false;
    password.assign(static_cast<size_t>(length), '\0');
    return message.ReadBytes(password.data(), password.size());
}
} // namespace

RelayProxyService::RelayProxyService() : NetService("Proxy") {}

// The sender's address decides its role, and the message identifier matters only for a sender not
// yet known. A role therefore lasts until the peer disconnects: a server that registers again
// lands in FromServer, which drops the message, and it keeps its first relay port.
void RelayProxyService::HandlePacket(const Packet& packet)
{
    const uint8_t identifier = packet.data[0];
    // Tested ahead of the other connection messages, which are ignored, so that a departure always
    // reaches Forget and its entries are removed.
    if (identifier == kMessageDisconnectionNotification || identifier == kMessageConnectionLost)
    {
        Forget(packet.systemAddress);
        return;
    }
    if (IsConnectionMessage(identifier))
        return;
    if (m_Servers.count(packet.systemAddress))
    {
        FromServer(packet);
        return;
    }
    const auto client = m_Clients.find(packet.systemAddress);
    if (client != m_Clients.end())
    {
        FromClient(packet, client->second);
        return;
    }
    if (identifier == kMessageProxyServerInit)
        RegisterServer(packet);
    else if (identifier == kMessageProxyClientInit)
        AttachClient(packet);
    else
        LogLimited("ignored", "ignored message " + std::to_string(identifier) + " from " +
                                  packet.systemAddress.ToString() + ", which is neither a server nor a client here");
}

// Records the sender as a server under its own address and answers with the relay port chosen for
// it. A malformed registration changes nothing and leaves the connection open, unlike a malformed
// client request.
void RelayProxyService::RegisterServer(const Packet& packet)
{
    BitStream message(packet.data, packet.length, false);
    int32_t version = 0;
    Server server;
    if (!message.IgnoreBits(8) || !message.Read(version) || !ReadPassword(message, server.hasPassword, server.password))
    {
        LogLimited("malformed", "refused a malformed server registration from " + packet.systemAddress.ToString());
        return;
    }
    // Zero means that no port has been given out yet. Numbering starts one above the listening
    // port, taken here at the first registration: a proxy on 10746 gives 10747, then 10748.
    if (m_NextRelayPort == 0)
        m_NextRelayPort = static_cast<uint16_t>(GetPort() + 1);
    server.relayPort = m_NextRelayPort++;
    m_Servers[packet.systemAddress] = server;
    BitStream answer;
    answer.Write(static_cast<uint8_t>(kMessageProxyServerInit));
    answer.Write(kProxyVersion);
    answer.Write(server.relayPort);
    SendTo(packet.systemAddress, answer);
    Log("server " + packet.systemAddress.ToString() + " relayed on port " + std::to_string(server.relayPort) +
        (server.hasPassword ? ", password protected" : ""));
}

// Finds the wanted server, checks the password and only then records the client and tells the
// server of it. Each refusal closes the connection and leaves m_Clients untouched.
void RelayProxyService::AttachClient(const Packet& packet)
{
    BitStream message(packet.data, packet.length, false);
    int32_t version = 0;
    int32_t trailer = 0;
    SystemAddress wanted;
    bool hasPassword = false;
    bool useNAT = false;
    std::string password;
    // The fields must be read in this order, as each read starts where the last one ended. The
    // last two are not used further, but a message without them is refused as incomplete.
    if (!message.IgnoreBits(8) || !message.Read(version) || !message.Read(wanted) ||
        !ReadPassword(message, hasPassword, password) || !message.Read(useNAT) || !message.Read(trailer))
    {
        LogLimited("malformed", "refused a malformed client request from " + packet.systemAddress.ToString());
        m_Peer.CloseConnection(packet.systemAddress, true);
        return;
    }
    const Server* server = nullptr;
    SystemAddress serverAddress;
    for (const auto& [address, candidate] : m_Servers)
    {
        // A server can be named by its own address or by its relay port alone. In the second case
        // the host is not compared: any address with port 10747 finds the server that was given
        // 10747.
        if (address == wanted || candidate.relayPort == wanted.port)
        {
            server = &candidate;
            serverAddress = address;
        }
    }
    if (!server)
    {
        Log("client " + packet.systemAddress.ToString() + " asked for " + wanted.ToString() +
            ", which is not a server here");
        m_Peer.CloseConnection(packet.systemAddress, true);
        return;
    }
    // Both are compared whatever they hold, so that the time tells nothing.
    const bool passwordMatches = PasswordsMatch(server->password, hasPassword ? password : std::string());
    if (!passwordMatches)
    {
        Log("refused client " + packet.systemAddress.ToString() + ": it did not give the server's password");
        m_Peer.CloseConnection(packet.systemAddress, true);
        return;
    }
    // From here on HandlePacket sends everything from this address to FromClient, so the client
    // cannot ask for another server without connecting again.
    m_Clients[packet.systemAddress] = serverAddress;
    // The server gets the request wrapped like any later client message, with the client's address
    // in front. The password stays here and is not passed on.
    BitStream request;
    request.Write(static_cast<uint8_t>(kMessageProxyFromClient));
    request.Write(packet.systemAddress);
    request.Write(static_cast<uint8_t>(kMessageClientInitRequest));
    request.Write(kProxyVersion);
    request.Write(version);
    SendTo(serverAddress, request);
    Log("client " + packet.systemAddress.ToString() + " relayed to " + serverAddress.ToString());
}

void RelayProxyService::FromServer(const Packet& packet)
{
    BitStream message(packet.data, packet.length, false);
    SystemAddress target;
    constexpr uint32_t kRelayedMessageByte = 7;
    // The message starts at byte 7, after the identifier and the six bytes of the address. A
    // packet of 7 bytes carries no message and is dropped; one of 8 passes on a single byte.
    if (packet.data[0] != kMessageProxyRelay || !message.IgnoreBits(8) || !message.Read(target) ||
        packet.length <= kRelayedMessageByte)
        return;
    const auto client = m_Clients.find(target);
    // Being a known client is not enough: the entry must also name this sender as its server,
    // which keeps one server from reaching the clients of another.
    if (client == m_Clients.end() || !(client->second == packet.systemAddress))
    {
        LogLimited("foreign", "server " + packet.systemAddress.ToString() + " sent for " + target.ToString() +
                                  ", which is not one of its clients");
        return;
    }
    // What the server sent keeps its reliability class: state updates of
    // unreliable views are still the newest that arrived.
    m_Peer.Send(packet.data + kRelayedMessageByte, packet.length - kRelayedMessageByte, kHighPriority,
                kReliableOrdered, 0, target, false);
}

// The server address refers to the client's entry in m_Clients, so that entry must not be erased
// before the send.
void RelayProxyService::FromClient(const Packet& packet, const SystemAddress& server)
{
    const bool state = packet.data[0] == kMessageProxyClientState;
    BitStream wrapped;
    wrapped.Write(static_cast<uint8_t>(kMessageProxyFromClient));
    wrapped.Write(packet.systemAddress);
    // A state message loses its first byte, so 20 bytes arrive as 19 after the header; any other
    // message goes whole, its own identifier included.
    wrapped.WriteBytes(packet.data + (state ? 1 : 0), packet.length - (state ? 1 : 0));
    SendTo(server, wrapped);
}

// Works for both roles and does nothing for an address that has neither. A leaving client is
// reported to its server; a leaving server takes all its clients with it.
void RelayProxyService::Forget(const SystemAddress& address)
{
    const auto client = m_Clients.find(address);
    if (client != m_Clients.end())
    {
        // The server sees a disconnection message in the usual wrapping, as if the client had sent
        // it. It must go out before the erase, since the entry holds the server's address.
        BitStream gone;
        gone.Write(static_cast<uint8_t>(kMessageProxyFromClient));
        gone.Write(address);
        gone.Write(static_cast<uint8_t>(kMessageDisconnectionNotification));
        SendTo(client->second, gone);
        m_Clients.erase(client);
        return;
    }
    if (m_Servers.erase(address) == 0)
        return;
    // Gathered first, because erasing from the map inside the loop over it would invalidate the
    // loop's iterator.
    std::vector<SystemAddress> orphans;
    for (const auto& [clientAddress, server] : m_Clients)
    {
        if (server == address)
            orphans.push_back(clientAddress);
    }
    for (const SystemAddress& orphan : orphans)
    {
        // Erased before closing, so that a later notice about this client finds no entry and sends
        // nothing to the server that has gone.
        m_Clients.erase(orphan);
        m_Peer.CloseConnection(orphan, true);
    }
}
