// Writes the seed corpus of the network packet fuzzer into a folder: the
// handshake's messages, a batch call and its answer, connection events and
// a timestamped packet, as a server and as a machine waiting for its server.
//
//     network_packet_fuzz_seeds <folder>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Transport/BitStream.h"
#include "Tests/Fuzz/NetworkPacketFuzzInput.h"

namespace
{
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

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
    call.Write(uint32_t(32));
    call.Write(argument);
    return Bytes(call);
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
    const std::vector<uint8_t> request = {131, 0, 0, 0, 1};
    bool written = true;
    written &= WriteSeed(folder, "client-init", NetworkFuzzInput(false, {{0, {14}}, {0, Init(2)}}));
    written &= WriteSeed(folder, "client-batch", NetworkFuzzInput(false, {{0, Init(1)},
                                                                          {0, Call(NetworkManager::kReceiveViewIDBatch, 9, false)}}));
    written &= WriteSeed(folder, "server-join", NetworkFuzzInput(true, {{1, {17}}, {1, request}, {1, request}}));
    written &= WriteSeed(folder, "server-batch",
                         NetworkFuzzInput(true, {{1, request}, {1, Call(NetworkManager::kRequestViewIDBatch, 0, true)}}));
    written &= WriteSeed(folder, "events", NetworkFuzzInput(false, {{1, {15}}, {1, {19}}, {1, {20}}, {1, {28, 0, 0}}}));
    written &= WriteSeed(folder, "timestamped", NetworkFuzzInput(true, {{2, {27, 0, 0, 0, 0, 0, 0, 0, 1, 131, 0, 0, 0, 1}}}));
    return written ? 0 : 1;
}
