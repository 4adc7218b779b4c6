// Remote procedure calls by name. A call is one packet:
//
//     [kMessageTimestamp, time (64 bits)]  optional
//     kMessageRemoteProcedureCall
//     name (string)
//     parameter bit count (32 bits), then the parameter bits
//
// The receiving engine hands the packet back to HandleRPCPacket, which runs
// the function registered under the name.

#include "Runtime/Network/Transport/PeerImplementation.h"

using namespace transport;

// A second registration under the same name replaces the first. userData is kept as a bare pointer
// and handed back on each call, so it has to stay valid for as long as the entry does.
void Peer::RegisterAsRemoteProcedureCall(const char* name, RPCFunction function, void* userData)
{
    if (name && function)
        m_Implementation->procedures[name] = RPCEntry{function, userData};
}

void Peer::UnregisterAsRemoteProcedureCall(const char* name)
{
    if (name)
        m_Implementation->procedures.erase(name);
}

// HandleRPCPacket reads back what is written here, so the order and width of the fields must
// change in both together. The name is checked before the first write, and a refused one leaves
// the packet untouched.
bool Peer::WriteRPCPacket(BitStream& packet, const char* name, const BitStream* parameters, const uint64_t* timestamp)
{
    if (!name || std::strlen(name) > BitStream::kMaximumStringLength)
        return false;
    if (timestamp)
    {
        packet.Write(static_cast<uint8_t>(kMessageTimestamp));
        packet.Write(*timestamp);
    }
    packet.Write(static_cast<uint8_t>(kMessageRemoteProcedureCall));
    packet.WriteString(name, std::strlen(name));
    // Null parameters go out as a count of 0, because the reader expects a count in every call. A
    // stream of 12 bits gives the count 12, then those 12 bits.
    const uint32_t bitCount = parameters ? parameters->GetNumberOfBitsUsed() : 0;
    packet.Write(bitCount);
    if (bitCount)
        packet.WriteBits(parameters->GetData(), bitCount, false);
    return true;
}

bool Peer::RPC(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
               int channel, const SystemAddress& address, bool broadcast, bool includeTimestamp)
{
    const uint64_t now = GetTime();
    BitStream call;
    if (!WriteRPCPacket(call, name, parameters, includeTimestamp ? &now : nullptr))
        return false;
    return Send(call, priority, reliability, channel, address, broadcast);
}

// Returns an empty string once the procedure has run, otherwise the text of the error for the
// caller to report.
std::string Peer::HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender)
{
    BitStream call(data, length, false);
    uint8_t identifier = 0;
    uint64_t timestamp = 0;
    bool hasTimestamp = false;
    if (call.Read(identifier) && identifier == kMessageTimestamp)
    {
        hasTimestamp = call.Read(timestamp);
        if (!hasTimestamp || !call.Read(identifier))
            identifier = 0;
    }
    std::string name;
    uint32_t bitCount = 0;
    // The reads run in wire order and stop at the first that fails. The count is the sender's
    // claim, so it is held against the bits really left: 4000 claimed with 40 unread is turned
    // down before anything is copied.
    if (identifier != kMessageRemoteProcedureCall || !call.ReadString(name) || !call.Read(bitCount) ||
        bitCount > call.GetNumberOfUnreadBits())
        return "Received a malformed remote procedure call from " + sender.ToString() + ".";
    const auto found = m_Implementation->procedures.find(name);
    if (found == m_Implementation->procedures.end())
        return "Received a call of the unregistered remote procedure '" + PrintableName(name) + "' from " +
               sender.ToString() + ".";
    // The parameters start at byte 0 of their own stream.
    BitStream parameters;
    parameters.Write(call, bitCount);
    // The name points into the map's key and the data into the local stream, so a function that
    // needs either later must copy it.
    RPCParameters arguments{found->first.c_str(),
                            parameters.GetData(),
                            bitCount,
                            sender,
                            GetGuidFromSystemAddress(sender),
                            timestamp,
                            hasTimestamp,
                            this,
                            found->second.userData};
    found->second.function(&arguments);
    return std::string();
}
