#pragma once
// One end of the engine's network traffic: a UDP socket shared by every
// connection of this machine, reliable and unreliable packets on numbered
// channels, and remote procedure calls by name.
//
// Connections start with a handshake of our own: the connecting side's first
// message holds its identifier and the password; the accepting side answers
// with its own identifier or with the reason it refuses. Only then does
// either side see the connection (kMessageConnectionRequestAccepted on the
// connecting side, kMessageNewIncomingConnection on the other), and packets
// that arrive before it are dropped. Every connection event is a packet made
// by this layer; a packet from the wire that claims to be one is dropped.
//
// Threads: everything runs on the thread that calls Receive, which services
// the socket; the layer starts no thread of its own. Sends are queued and go
// out at the next Receive or Flush.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/Network/Transport/BitStream.h"
#include "Runtime/Network/Transport/MessageIdentifiers.h"
#include "Runtime/Network/Transport/SystemAddress.h"

struct Packet
{
    SystemAddress systemAddress;
    PeerGUID guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
};

class Peer;

// Compares every byte of the longer text whatever the content, so the time
// taken tells a guesser nothing about how much of a guess was right.
bool PasswordsMatch(const std::string& expected, const std::string& given);

// What an RPC handler receives: the parameter bits, who sent them and when.
struct RPCParameters
{
    const char* functionName;
    const uint8_t* input;
    uint32_t numberOfBitsOfData;
    SystemAddress sender;
    PeerGUID senderGUID;
    // The sender's clock in milliseconds when the call carried a time, else 0.
    uint64_t remoteTimestamp;
    bool hasTimestamp;
    Peer* recipient;
    void* userData;
};

using RPCFunction = void (*)(RPCParameters* parameters);

struct PeerSettings
{
    // Larger packets are neither sent nor accepted.
    uint32_t maximumPacketSize = 1u << 20;
    // What one remote system may keep waiting in our buffers.
    uint32_t maximumWaitingData = 4u << 20;
    // A connected system that answers nothing for this long is lost.
    uint32_t connectionLostAfterMilliseconds = 10000;
    // An accepted socket connection must complete the handshake in this time.
    uint32_t handshakeMilliseconds = 6000;
    // A connection request answered but never confirmed (as spoofed senders
    // leave them) holds a slot this long at most; when every slot is taken,
    // a new request takes the oldest such slot at once.
    uint32_t halfOpenMilliseconds = 2000;
};

class Peer
{
public:
    // Channels 0 .. kChannelCount - 1 carry the engine's packets.
    static constexpr int kChannelCount = 8;

    explicit Peer(const PeerSettings& settings = PeerSettings());
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Opens the socket on the port (0: one the system chooses) for at most
    // maxConnections systems at once, incoming and outgoing together.
    bool Startup(int maxConnections, uint16_t port);
    bool IsActive() const;
    // Ends every connection, telling each remote system, and closes the
    // socket. Waits up to blockMilliseconds for them to confirm.
    void Shutdown(int blockMilliseconds);

    // How many incoming connections are accepted; the default is the
    // maxConnections of Startup.
    void SetMaximumIncomingConnections(int count);
    int GetMaximumIncomingConnections() const;
    // The password incoming connections must give; empty takes any.
    void SetIncomingPassword(const char* password, size_t length);
    const std::string& GetIncomingPassword() const;
    void DisableSecurity();

    // Starts a connection; its outcome arrives as a packet. The handshake must
    // complete within attempts × intervalMilliseconds. False when the peer is
    // not started, the host does not resolve or no connection slot is free.
    bool Connect(const char* host, uint16_t port, const char* password, size_t passwordLength, int attempts,
                 int intervalMilliseconds);
    // Without notify the remote system finds out only when it stops hearing
    // from us. No packet reports the closing on this side.
    void CloseConnection(const SystemAddress& address, bool notify);
    int GetConnectionCount() const;

    // Sends to one connected system, or with broadcast to every connected
    // system but that one. False when nothing could be queued.
    bool Send(const uint8_t* data, size_t length, PacketPriority priority, PacketReliability reliability,
              int channel, const SystemAddress& address, bool broadcast);
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, int channel,
              const SystemAddress& address, bool broadcast)
    {
        return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, channel, address,
                    broadcast);
    }
    // Sends queued packets now.
    void Flush();

    // The next packet, or null. Services the socket first.
    Packet* Receive();
    void DeallocatePacket(Packet* packet);

    // Asks a system that need not be connected to answer; the answer arrives
    // as a kMessagePong packet.
    bool Ping(const char* host, uint16_t port);

    // This machine as the engine names it: the bound port, and 127.0.0.1 when
    // the socket listens on every interface. Unassigned while not started.
    SystemAddress GetInternalID() const;
    PeerGUID GetMyGUID() const;
    // The identifier of a connected system; kUnassignedPeerGUID when none.
    PeerGUID GetGuidFromSystemAddress(const SystemAddress& address) const;

    // Remote procedure calls --------------------------------------------------------
    // Calls arrive as kMessageRemoteProcedureCall packets; HandleRPCPacket
    // runs the registered function of the call's name.
    void RegisterAsRemoteProcedureCall(const char* name, RPCFunction function, void* userData);
    void UnregisterAsRemoteProcedureCall(const char* name);
    // With a timestamp the call carries our current time.
    bool RPC(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
             int channel, const SystemAddress& address, bool broadcast, bool includeTimestamp);
    // The packet of a call, for senders that wrap it or pass on a time of
    // their own: with a time, the timestamp marker and that time lead it.
    // False (nothing written) for a name longer than a string can be.
    static bool WriteRPCPacket(BitStream& packet, const char* name, const BitStream* parameters,
                               const uint64_t* timestamp);
    // Runs the call in the packet; the error text when it cannot (malformed,
    // or no function of that name), empty on success.
    std::string HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender);

    // The transport clock (TransportSeams.h).
    static uint64_t GetTime();

    // Defined inside the transport only.
    struct Implementation;

private:
    std::unique_ptr<Implementation> m_Implementation;
};
