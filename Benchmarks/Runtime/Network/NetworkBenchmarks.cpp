// The network layer's costs against the work done by hand:
//
// - 10,000 reliable packets of 200 bytes from one end to the other on
//   127.0.0.1, through the transport and through ENet alone;
// - delta-packing the states of 1,000 transforms (position and rotation, a
//   third of them moved) with the packer and with a bit loop written for
//   exactly this state.

#include <benchmark/benchmark.h>

#include <enet/enet.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Benchmarks/Runtime/Network/RawENetPair.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Network/Transport/Peer.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Measures two separate costs, each beside a hand-written counterpart: moving reliable packets
// over the loopback address and packing transform states into bits. The packet benchmarks connect
// first, then queue a whole batch and pump both ends until the receiver has counted it. The
// packing benchmarks share RunDeltaPacking, which supplies the same states to either writer and
// reports the bits used, so equal bit counts show that both did the same job.
constexpr int kPacketCount = 10000;
constexpr size_t kPacketSize = 200;
constexpr int kTransformCount = 1000;

// Transport ------------------------------------------------------------------------------

struct ConnectedPeers
{
    Peer server;
    Peer client;
    SystemAddress serverAddress;
    bool connected = false;

    // Leaves connected false if either end fails to start or the handshake doesn't finish within
    // the round limit; callers must test it before sending.
    ConnectedPeers()
    {
        if (!server.Startup(2, 0) || !client.Startup(1, 0))
            return;
        // The server was started with port 0, so the port to connect to is read back from it here.
        client.Connect("127.0.0.1", server.GetInternalID().port, "", 0, 12, 500);
        bool accepted = false;
        bool incoming = false;
        // Each end learns of the connection through its own message, and the two may arrive in
        // different rounds. The flags only ever go from false to true, and the loop ends once both
        // are set.
        for (int i = 0; i < 100000 && !(accepted && incoming); ++i)
        {
            while (Packet* packet = client.Receive())
            {
                accepted |= packet->data[0] == kMessageConnectionRequestAccepted;
                // Read before the packet is given back, since it lies inside the packet.
                // BM_TransportReliablePackets sends to this address.
                serverAddress = packet->systemAddress;
                client.DeallocatePacket(packet);
            }
            while (Packet* packet = server.Receive())
            {
                incoming |= packet->data[0] == kMessageNewIncomingConnection;
                server.DeallocatePacket(packet);
            }
        }
        connected = accepted && incoming;
    }
};

void BM_TransportReliablePackets(benchmark::State& state)
{
    ConnectedPeers peers;
    if (!peers.connected)
    {
        state.SkipWithError("the peers did not connect");
        return;
    }
    std::vector<uint8_t> payload(kPacketSize, 0x5A);
    // The first byte is where a receiver looks for the kind of message, as the handshake above
    // does, so it is set apart from the filler.
    payload[0] = 200;
    for (auto _ : state)
    {
        for (int i = 0; i < kPacketCount; ++i)
            peers.client.Send(payload.data(), payload.size(), kHighPriority, kReliableOrdered, 0, peers.serverAddress,
                              false);
        int received = 0;
        // Ends only when the whole batch of 10,000 has arrived, so no packet is left over to be
        // counted in the next iteration. This relies on reliable delivery and on the connection
        // staying up.
        while (received < kPacketCount)
        {
            peers.client.Flush();
            while (Packet* packet = peers.server.Receive())
            {
                // Packets of another length, such as the transport's own messages, are not
                // counted, but they are still given back.
                received += packet->length == kPacketSize ? 1 : 0;
                peers.server.DeallocatePacket(packet);
            }
            while (Packet* packet = peers.client.Receive())
                peers.client.DeallocatePacket(packet);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPacketCount);
}
BENCHMARK(BM_TransportReliablePackets)->Unit(benchmark::kMillisecond);

void BM_RawENetReliablePackets(benchmark::State& state)
{
    RawENetPair pair;
    if (!pair.connected)
    {
        state.SkipWithError("the hosts did not connect");
        return;
    }
    std::vector<uint8_t> payload(kPacketSize, 0x5A);
    payload[0] = 200;
    for (auto _ : state)
    {
        // ENet copies the payload into each packet, so one buffer serves the whole batch, and
        // sending hands the packet over to the peer. Only received packets are destroyed here.
        for (int i = 0; i < kPacketCount; ++i)
            enet_peer_send(pair.toServer, 0,
                           enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
        int received = 0;
        ENetEvent event;
        while (received < kPacketCount)
        {
            enet_host_flush(pair.client);
            while (enet_host_service(pair.server, &event, 0) > 0)
            {
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    received += event.packet->dataLength == kPacketSize ? 1 : 0;
                    enet_packet_destroy(event.packet);
                }
            }
            // The sender must be serviced too: this is where it takes in acknowledgements and
            // sends the packets still queued behind its window. Without it the receiver would stop
            // getting new ones.
            while (enet_host_service(pair.client, &event, 0) > 0)
            {
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kPacketCount);
}
BENCHMARK(BM_RawENetReliablePackets)->Unit(benchmark::kMillisecond);

// Delta packing ---------------------------------------------------------------------------

struct TransformState
{
    Vector3f position;
    Quaternionf rotation;
};

constexpr float kPositionDelta = 0.001f;
constexpr float kRotationDelta = 0.0001f;

// Every transform's previous state bytes, and its new values: a third moved.
struct TransformStates
{
    std::vector<std::vector<uint8_t>> previous;
    std::vector<TransformState> current;

    TransformStates()
    {
        for (int i = 0; i < kTransformCount; ++i)
        {
            // Number i stands at (i, 1, -i) with a rotation about y. The 28 bytes of this old
            // state are copied first, and only then is the value changed, so previous and current
            // differ by exactly the change below.
            TransformState old{{float(i), 1.0f, -float(i)}, {0.0f, std::sin(i * 0.01f), 0.0f, std::cos(i * 0.01f)}};
            std::vector<uint8_t> bytes(sizeof(float) * 7);
            std::memcpy(bytes.data(), &old.position, sizeof(float) * 3);
            std::memcpy(bytes.data() + sizeof(float) * 3, &old.rotation, sizeof(float) * 4);
            previous.push_back(bytes);
            // Numbers 0, 3, 6 up to 999, 334 in all. Two of their seven floats change, each by far
            // more than its threshold.
            if (i % 3 == 0)
            {
                old.position.x += 0.5f;
                old.rotation.y += 0.01f;
            }
            current.push_back(old);
        }
    }
};

// Packs each transform's state with the pack function (stream-like writer,
// the new-state bytes, the transform, its previous state) and counts the bits.
template <class Writer, class Pack>
void RunDeltaPacking(benchmark::State& state, Pack pack)
{
    TransformStates states;
    // One writer and one state buffer are reused for all transforms, so the loop measures packing
    // and not repeated allocation. Each pack function has to clear its writer itself.
    Writer writer;
    dynamic_array<uint8_t> newState;
    newState.reserve(64);
    size_t bits = 0;
    for (auto _ : state)
    {
        // Reset per pass, so the counter shows the bits of one pass over the 1,000 transforms,
        // however many iterations ran.
        bits = 0;
        for (int i = 0; i < kTransformCount; ++i)
        {
            newState.clear();
            bits += pack(writer, newState, states.current[i], states.previous[i]);
            benchmark::DoNotOptimize(newState.data());
        }
    }
    state.counters["bits"] = static_cast<double>(bits);
    state.SetItemsProcessed(state.iterations() * kTransformCount);
}

void BM_DeltaPackTransforms(benchmark::State& state)
{
    // The transform is taken by value, so the packer works on a copy and the shared states stay
    // the same for the next pass.
    RunDeltaPacking<BitStream>(state, [](BitStream& stream, dynamic_array<uint8_t>& newState, TransformState value,
                                         const std::vector<uint8_t>& previous) {
        stream.Reset();
        NetworkBitPacker packer(stream, &newState, previous.data(), static_cast<uint32_t>(previous.size()), false);
        packer.Serialize(value.position, kPositionDelta);
        packer.Serialize(value.rotation, kRotationDelta);
        benchmark::DoNotOptimize(stream.GetData());
        return stream.GetNumberOfBitsUsed();
    });
}
BENCHMARK(BM_DeltaPackTransforms);

// The same bits and state bytes without the packer: a byte buffer, a 64-bit
// accumulator, and the comparisons written out for seven floats.
class BitWriter
{
public:
    void Clear()
    {
        m_Bytes.clear();
        m_Accumulator = 0;
        m_Pending = 0;
        m_Bits = 0;
    }
    // Appends the low count bits, highest first; value must have no bits set above them. At most 7
    // bits wait from before, so adding 32 makes 39 and fits the accumulator. Put(1, 1) and then
    // Put(0x3F800000, 32) emit the bytes 9F C0 00 00 and leave one bit waiting.
    void Put(uint32_t value, uint32_t count)
    {
        m_Accumulator = (m_Accumulator << count) | value;
        m_Pending += count;
        m_Bits += count;
        while (m_Pending >= 8)
        {
            m_Pending -= 8;
            m_Bytes.push_back(static_cast<uint8_t>(m_Accumulator >> m_Pending));
        }
    }
    // Pads the last byte with zeros at its low end. The padding isn't added to m_Bits, so Bits()
    // still gives the exact count. Call it once, before Data() is read, and Clear() before writing
    // again.
    void Finish()
    {
        if (m_Pending)
            m_Bytes.push_back(static_cast<uint8_t>(m_Accumulator << (8 - m_Pending)));
        m_Pending = 0;
    }
    size_t Bits() const { return m_Bits; }
    const uint8_t* Data() const { return m_Bytes.data(); }

private:
    std::vector<uint8_t> m_Bytes;
    uint64_t m_Accumulator = 0;
    uint32_t m_Pending = 0;
    size_t m_Bits = 0;
};

void BM_HandDeltaPackTransforms(benchmark::State& state)
{
    RunDeltaPacking<BitWriter>(state, [](BitWriter& writer, dynamic_array<uint8_t>& newState,
                                         const TransformState& value, const std::vector<uint8_t>& previous) {
        writer.Clear();
        float now[7];
        float before[7];
        std::memcpy(now, &value.position, sizeof(float) * 3);
        std::memcpy(now + 3, &value.rotation, sizeof(float) * 4);
        std::memcpy(before, previous.data(), sizeof(before));
        for (int member = 0; member < 7; ++member)
        {
            const float limit = member < 3 ? kPositionDelta : kRotationDelta;
            // Written as a negated "less than" so that a NaN counts as changed and is sent.
            const bool changed = !(std::fabs(now[member] - before[member]) < limit);
            // An unchanged float keeps its old value in the new state, not the current one. Were
            // the state carried forward, small steps would add up: three of 0.0004 make 0.0012,
            // which passes the position limit of 0.001 and is sent.
            const float kept = changed ? now[member] : before[member];
            if (changed)
            {
                uint32_t raw;
                std::memcpy(&raw, &kept, sizeof(raw));
                // One flag bit goes before each float, and the raw 32 bits follow only if it is 1.
                // An unmoved transform takes 7 bits and a moved one 7 + 2 x 32 = 71, so a pass
                // makes 7,000 + 334 x 64 = 28,376 bits.
                writer.Put(1, 1);
                writer.Put(raw, 32);
            }
            else
                writer.Put(0, 1);
            const size_t size = newState.size();
            // All seven floats are appended, changed or not, so the new state is always a full 28
            // bytes and has the layout of previous.
            newState.resize_uninitialized(size + sizeof(kept), true);
            std::memcpy(newState.data() + size, &kept, sizeof(kept));
        }
        writer.Finish();
        benchmark::DoNotOptimize(writer.Data());
        return writer.Bits();
    });
}
BENCHMARK(BM_HandDeltaPackTransforms);
} // namespace
