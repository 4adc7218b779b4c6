// Writes the seed corpus of the network packet fuzzer into a folder: the
// handshake's messages, a batch call and its answer, connection events and
// a timestamped packet, as a server and as a machine waiting for its server;
// state messages, script and engine calls, the relay proxy's and the NAT
// facilitator's messages, and the master server's answers.
//
//     network_packet_fuzz_seeds <folder>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Network/MasterServerProtocol.h"
#include "Runtime/Network/NetworkInstantiateMessage.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Transport/BitStream.h"
#include "Tests/Fuzz/NetworkPacketFuzzInput.h"

namespace
{
// Copies the stream's bytes, so the result outlives the local stream of the builder that calls it.
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// Builds the handshake's answer: identifier 129, five integers, then the batches. The fifth
// integer is the number of batches that follow, so Init(2) ends with 50, 2, 4, 5.
std::vector<uint8_t> Init(int32_t batchCount)
{
    BitStream init;
    init.Write(uint8_t(129));
    for (int32_t value : {1, 0, 3, 50, batchCount})
        init.Write(value);
    for (int32_t i = 0; i < batchCount; ++i)
        init.Write(int32_t(4 + i));
    return Bytes(init);
}

// Builds a call by hand with one integer argument. A timestamp, when wanted, goes in front of the
// call's own identifier, so the packet then starts with the timestamp's identifier.
std::vector<uint8_t> Call(const char* name, int32_t argument, bool timestamp)
{
    BitStream call;
    if (timestamp)
    {
        call.Write(uint8_t(kMessageTimestamp));
        call.Write(uint64_t(123456));
    }
    call.Write(uint8_t(kMessageRemoteProcedureCall));
    call.WriteString(name);
    // The argument's length is given in bits: 32 for the one int32_t that follows.
    call.Write(uint32_t(32));
    call.Write(argument);
    return Bytes(call);
}

// Leaves the framing to the transport's own packet writer, which suits parameters of differing
// lengths; Call above writes the fields itself.
std::vector<uint8_t> CallWith(const char* name, const BitStream& parameters)
{
    BitStream call;
    Peer::WriteRPCPacket(call, name, &parameters, nullptr);
    return Bytes(call);
}

// The two state identifiers used in main share this body: a timestamp, the identifier, a view ID
// and ten values.
std::vector<uint8_t> State(uint8_t identifier)
{
    BitStream state;
    state.Write(uint8_t(kMessageTimestamp));
    state.Write(uint64_t(99));
    state.Write(identifier);
    NetworkViewID::Scene(1).Write(state);
    for (int i = 0; i < 10; ++i)
    {
        // A single set bit goes ahead of each value, so the body isn't made of whole bytes alone.
        state.Write1();
        state.Write(1.5f);
    }
    return Bytes(state);
}

std::vector<uint8_t> HostTable()
{
    DatabaseTable table;
    table.columns = {{"Row ID", kCellNumber}, {"Game name", kCellText}, {"IP address", kCellBinary}};
    DatabaseCell name;
    name.type = kCellText;
    name.isSet = true;
    name.text = "Race";
    DatabaseCell address;
    address.type = kCellBinary;
    address.isSet = true;
    // Sixteen characters '1', that is bytes of 0x31, not of value 1.
    address.binary.assign(16, '1');
    // Cells have to stand in the order of the columns; the row ID cell is left as constructed.
    table.rows = {{DatabaseCell(), name, address}};
    BitStream reply;
    reply.Write(uint8_t(kMessageDatabaseQueryReply));
    WriteDatabaseTable(reply, table);
    return Bytes(reply);
}

bool WriteSeed(const std::string& folder, const std::string& name, const std::vector<uint8_t>& input)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Identifier 131 followed by a 32-bit big-endian 1. Several server seeds send it first, so
    // that the sender has asked to join before its other packets arrive.
    const std::vector<uint8_t> request = {131, 0, 0, 0, 1};
    bool written = true;
    // On disk this begins 0 (flags), 0 (sender), 0, 1 (length) and 14 (the packet), followed by
    // the frame of Init(2).
    written &= WriteSeed(folder, "client-init", NetworkFuzzInput(0, {{0, {14}}, {0, Init(2)}}));
    // The handshake comes first and hands over a single batch; the call then delivers another one,
    // 9.
    written &= WriteSeed(folder, "client-batch", NetworkFuzzInput(0, {{0, Init(1)},
                                                                      {0, Call(NetworkManager::kReceiveViewIDBatch, 9, false)}}));
    // The request is sent twice from one sender, which covers a repeated join.
    written &= WriteSeed(folder, "server-join", NetworkFuzzInput(kFuzzServer, {{1, {17}}, {1, request}, {1, request}}));
    written &= WriteSeed(folder, "server-batch",
                         NetworkFuzzInput(kFuzzServer, {{1, request}, {1, Call(NetworkManager::kRequestViewIDBatch, 0, true)}}));
    written &= WriteSeed(folder, "events", NetworkFuzzInput(0, {{1, {15}}, {1, {19}}, {1, {20}}, {1, {28, 0, 0}}}));
    written &= WriteSeed(folder, "timestamped",
                         NetworkFuzzInput(kFuzzServer, {{2, {27, 0, 0, 0, 0, 0, 0, 0, 1, 131, 0, 0, 0, 1}}}));

    BitStream note;
    NetworkViewID::Scene(1).Write(note);
    // Puts a group of bits shorter than a byte between the view ID and the text.
    note.AppendBits(6, 3);
    note.WriteString("hello");
    NetworkInstantiateMessage instantiate;
    instantiate.viewIDs = {NetworkViewID::Allocated(60), NetworkViewID::Allocated(61)};
    BitStream instantiateCall;
    instantiate.Write(instantiateCall);
    // Both state identifiers are sent with the same body, after the request and before the calls.
    written &= WriteSeed(folder, "server-replication",
                         NetworkFuzzInput(kFuzzServer, {{1, request}, {1, State(128)}, {1, State(127)},
                                                        {1, CallWith("Note", note)},
                                                        {1, CallWith(NetworkManager::kNetworkInstantiate, instantiateCall)},
                                                        {1, {130, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}}));
    // The flags are 1 | 2 = 3, a server behind the relay. Both 135 packets carry the same six
    // bytes and then an inner message: one starts with the join request's bytes, the other is the
    // lone 19 also sent directly in the events seed.
    written &= WriteSeed(folder, "proxy",
                         NetworkFuzzInput(kFuzzServer | kFuzzProxy,
                                          {{3, {136, 0, 0, 0, 1, 0x12, 0x34}},
                                           {3, {135, 0xF5, 0xFF, 0xFF, 0xF6, 0x1B, 0x58, 131, 0, 0, 0, 1, 0, 0, 0, 1}},
                                           {3, {135, 0xF5, 0xFF, 0xFF, 0xF6, 0x1B, 0x58, 19}}}));
    written &= WriteSeed(folder, "nat", NetworkFuzzInput(kFuzzNAT, {{4, {69, 0, 0, 0, 0, 0, 0, 0, 7}},
                                                                   {4, {73, 0x80}},
                                                                   {4, {74, 1, 0x80, 0xFF, 0xFF, 0xFE, 0x61, 0xA8}}}));
    // The 202 packet carries a 32-bit length, 3, and then that many characters.
    written &= WriteSeed(folder, "master-server",
                         NetworkFuzzInput(kFuzzServer, {{5, {200, 0, 0, 0, 7}},
                                                        {5, {202, 0, 0, 0, 3, 'h', 'i', '\n'}},
                                                        {5, HostTable()},
                                                        {5, {201, 0x80, 0xFF, 0xFF, 0xFE, 0x5B, 0xAA, 0x80, 0xFF, 0xFF,
                                                             0xFE, 0xC3, 0x55}}}));
    // One failed seed makes the exit status 1, though the others have still been attempted.
    return written ? 0 : 1;
}
