// Replication through the engine against ENet doing the same sends by hand:
//
//  - BM_StateSyncEngine/<mode>: one send round of 1,000 network views that
//    observe moving transforms (mode 1, delta compressed, every view moving;
//    mode 2, the whole state unreliably) from a server to one player: the
//    packing, the messages and their sends. Counter "bytes": per view.
//  - BM_StateSyncRawENet/<mode>: ENet sending the same 1,000 messages.
//  - BM_StateSyncHandPackedENet/<mode>: ENet sending the same messages,
//    each packed by a hand-written bit loop from plain arrays as it goes.
//  - BM_RPCRoundTripEngine: a bare peer calls "Ping" on a script of the
//    server, which answers with "Pong" (one iteration: one round trip).
//  - BM_RawENetPingPong: two ENet hosts bounce the same bytes.

#include <benchmark/benchmark.h>

#include <enet/enet.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/Runtime/Network/RawENetPair.h"
#include "Benchmarks/Support/ScriptingBenchmarkHost.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkStatePacking.h"
#include "Runtime/Network/NetworkView.h"

namespace
{
constexpr int kViewCount = 1000;

// Gives back an object that is already active and holds a Transform; callers add their NetworkView
// or script to it afterwards.
GameObject* NewGameObject()
{
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetDefaults();
    gameObject->SetName("Replicated");
    std::string error;
    AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr, &error);
    gameObject->Activate();
    return gameObject;
}

// A server with one bare player that completed the engine's handshake.
struct Game
{
    // Stays null when the scripting host fails to start, so test ready before going through it.
    NetworkManager* manager = nullptr;
    std::unique_ptr<Peer> player;
    SystemAddress server;
    bool ready = false;

    // Both ends take in what arrived (the player its states, the server
    // the acknowledgements), as between two frames.
    void Settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            while (Packet* packet = player->Receive())
                player->DeallocatePacket(packet);
            manager->PumpNetwork();
        }
    }
};

// Builds the game on the first call and hands out the same one from then on, so all benchmarks
// here share one server and one player. Each failing step returns early with ready still false;
// that result is kept too, and later calls don't try again.
Game& TheGame()
{
    static Game game = [] {
        Game g;
        if (!StartScriptingBenchmarkHost())
            return g;
        if (!GetGlobalManagerPtr(kNetworkManager))
            SetGlobalManager(kNetworkManager, CreateObject<NetworkManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        g.manager = GetNetworkManagerPtr();
        // Views send when the benchmark says so.
        g.manager->SetSendRate(0.001f);
        // Port 0 leaves the choice of port to the system, which is why the player connects to
        // GetOwnPort().
        if (g.manager->InitializeServer(4, 0) != 0)
            return g;
        g.player = std::make_unique<Peer>();
        if (!g.player->Startup(1, 0) || !g.player->Connect("127.0.0.1", g.manager->GetOwnPort(), "", 0, 12, 500))
            return g;
        // Both ends live on this thread, so they are polled in turn: the player's accept message
        // triggers its init request, and a later pump lets the server take that in. The bound
        // turns a handshake that never completes into ready == false instead of an endless wait.
        for (int i = 0; i < 100000 && g.manager->GetPlayerCount() == 0; ++i)
        {
            g.manager->PumpNetwork();
            while (Packet* packet = g.player->Receive())
            {
                if (packet->data[0] == kMessageConnectionRequestAccepted)
                {
                    g.server = packet->systemAddress;
                    const uint8_t request[] = {kMessageClientInitRequest, 0, 0, 0, 1};
                    g.player->Send(request, sizeof(request), kHighPriority, kReliableOrdered, 0, g.server, false);
                }
                g.player->DeallocatePacket(packet);
            }
        }
        g.ready = g.manager->GetPlayerCount() == 1;
        return g;
    }();
    return game;
}

// Parallel arrays: views[i] observes transforms[i], and both sit on the same game object.
struct Views
{
    std::vector<NetworkView*> views;
    std::vector<Transform*> transforms;
};

// Makes the views of a mode once and returns the same ones to every later benchmark, so their
// positions and last sent states carry over from one to the next. The mode indexes s_Views and
// must lie in 0 to 2.
Views& ViewsOfMode(int mode)
{
    static Views s_Views[3];
    Views& views = s_Views[mode];
    if (!views.views.empty())
        return views;
    for (int i = 0; i < kViewCount; ++i)
    {
        GameObject* gameObject = NewGameObject();
        std::string error;
        auto* view = static_cast<NetworkView*>(
            AddComponentToGameObject(*gameObject, NetworkView::kClassID, nullptr, &error));
        view->SetObserved(gameObject->QueryComponentExact<Transform>());
        view->SetStateSynchronization(mode);
        // The mode keeps the ID ranges apart: mode 1 takes 1001 to 2000 and mode 2 takes 2001 to
        // 3000. Both stay clear of the echoing view's 9000.
        view->AssignViewID(NetworkViewID::Scene(static_cast<uint32_t>(mode * kViewCount + i + 1)));
        views.views.push_back(view);
        views.transforms.push_back(gameObject->QueryComponentExact<Transform>());
    }
    // The initial states go out before the measurement.
    for (NetworkView* view : views.views)
        view->SendStateToAll();
    TheGame().manager->GetPeer().Flush();
    return views;
}

void MoveAll(Views& views, float step)
{
    for (Transform* transform : views.transforms)
    {
        Vector3f position = transform->GetLocalPosition();
        position.x += step;
        transform->SetLocalPosition(position);
    }
}

void BM_StateSyncEngine(benchmark::State& state)
{
    Game& game = TheGame();
    if (!game.ready)
    {
        state.SkipWithError("the game did not start");
        return;
    }
    Views& views = ViewsOfMode(static_cast<int>(state.range(0)));
    Peer& peer = game.manager->GetPeer();
    size_t bytes = 0;
    for (auto _ : state)
    {
        // Untimed: the moves give every view a new position to send, and settling takes in the
        // traffic of the previous round so that it doesn't build up from one iteration to the
        // next.
        state.PauseTiming();
        MoveAll(views, 0.01f);
        game.Settle();
        state.ResumeTiming();
        for (NetworkView* view : views.views)
        {
            view->SendStateToAll();
            // The scratch stream is shared by all views, so its size has to be read after each
            // send, before the next view packs over it.
            bytes += game.manager->GetScratchStream().GetNumberOfBytesUsed();
        }
        peer.Flush();
    }
    // An average: the total over iterations times 1,000 views, so two rounds of 50,000 bytes each
    // would give 50.
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations() * kViewCount);
    state.SetItemsProcessed(state.iterations() * kViewCount);
}
BENCHMARK(BM_StateSyncEngine)->Arg(kStateSyncReliableDeltaCompressed)->Arg(kStateSyncUnreliable)->Unit(benchmark::kMicrosecond);

void BM_StateSyncRawENet(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    Game& game = TheGame();
    RawENetPair pair;
    if (!game.ready || !pair.connected)
    {
        state.SkipWithError("the hosts did not connect");
        return;
    }
    // The engine's own messages of one round, sent as they are.
    Views& views = ViewsOfMode(mode);
    // One move before packing gives the delta messages a change to carry. The loop then repeats
    // these same bytes, so no packing falls into its time.
    MoveAll(views, 0.01f);
    std::vector<std::vector<uint8_t>> messages;
    for (NetworkView* view : views.views)
    {
        BitStream& stream = game.manager->GetScratchStream();
        // Receives the new state in delta mode and is dropped afterwards; only the packed bytes
        // are wanted here.
        dynamic_array<uint8_t> newState;
        const bool delta = mode == kStateSyncReliableDeltaCompressed;
        view->PackState(stream, delta ? &newState : nullptr, view->GetLastSentState().data(),
                        static_cast<uint32_t>(view->GetLastSentState().size()), kMessageStateUpdate);
        // Copied out because the next view packs into the same scratch stream.
        messages.emplace_back(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    }
    const enet_uint32 flags = mode == kStateSyncReliableDeltaCompressed ? ENET_PACKET_FLAG_RELIABLE : 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The server goes first: servicing it takes in the messages and sends acknowledgements,
        // which the client's turn then reads. Only then can ENet release the client's reliable
        // packets; without this they would pile up from round to round.
        for (int round = 0; round < 3; ++round)
        {
            RawENetPair::Drain(pair.server);
            RawENetPair::Drain(pair.client);
        }
        state.ResumeTiming();
        // enet_packet_create copies the bytes, as no flag tells it otherwise, so the messages can
        // be sent again in the next iteration.
        for (const std::vector<uint8_t>& message : messages)
            enet_peer_send(pair.toServer, 0, enet_packet_create(message.data(), message.size(), flags));
        // enet_peer_send only queues; the flush does the socket work, so it belongs inside the
        // timed part.
        enet_host_flush(pair.client);
    }
    state.SetItemsProcessed(state.iterations() * kViewCount);
}
BENCHMARK(BM_StateSyncRawENet)->Arg(kStateSyncReliableDeltaCompressed)->Arg(kStateSyncUnreliable)->Unit(benchmark::kMicrosecond);

// The same state written by hand ------------------------------------------------------------

// Bits highest first into bytes, through a 64-bit accumulator.
class BitWriter
{
public:
    // Clearing the vector keeps its capacity, so a writer reused for many messages soon stops
    // allocating.
    void Clear()
    {
        m_Bytes.clear();
        m_Accumulator = 0;
        m_Pending = 0;
    }
    // Appends the low count bits of value. No bit above them may be set, or it would be merged
    // into bits put earlier. At most 7 bits are pending on entry, so a count of up to 57 fits the
    // accumulator. Example: with the 4 bits 0xD pending, Put(0xAB, 8) makes 0xDAB and 12 pending
    // bits; 0xDA goes out and the 4 bits of 0xB remain. Bits already written stay above m_Pending,
    // where the cast to a byte cuts them off.
    void Put(uint64_t value, uint32_t count)
    {
        m_Accumulator = (m_Accumulator << count) | value;
        m_Pending += count;
        while (m_Pending >= 8)
        {
            m_Pending -= 8;
            m_Bytes.push_back(static_cast<uint8_t>(m_Accumulator >> m_Pending));
        }
    }
    void Finish()
    {
        // Pads the last byte with zeros at its low end: 4 pending bits 0xB become 0xB0. Nothing is
        // added when the bits already end on a byte.
        if (m_Pending)
            m_Bytes.push_back(static_cast<uint8_t>(m_Accumulator << (8 - m_Pending)));
        m_Pending = 0;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
    uint64_t m_Accumulator = 0;
    uint32_t m_Pending = 0;
};

// A view's transform and the state last sent, kept in plain arrays.
struct HandView
{
    // Position x, y, z, rotation x, y, z, w, then scale x, y, z; sent and kHandLimits use the same
    // order.
    float now[10];
    float sent[10];
    // The view ID as the engine writes it, in the low idBitCount bits, ready for BitWriter::Put.
    // It has to fit in 32 bits.
    uint32_t idBits;
    uint32_t idBitCount;
};

// The change from which a float counts as moved, indexed like HandView::now.
constexpr float kHandLimits[10] = {kPositionMaximumDelta, kPositionMaximumDelta, kPositionMaximumDelta,
                                   kRotationMaximumDelta, kRotationMaximumDelta, kRotationMaximumDelta,
                                   kRotationMaximumDelta, kScaleMaximumDelta,    kScaleMaximumDelta,
                                   kScaleMaximumDelta};

// The engine's message for one view: the timestamp marker and the time, the
// state marker, the view ID's bits, then the position, rotation and scale
// floats, each behind a change bit against the state last sent (delta) or
// all of them plain (unreliable).
void PackByHand(BitWriter& writer, HandView& view, bool delta, uint64_t time)
{
    writer.Clear();
    writer.Put(kMessageTimestamp, 8);
    // The time goes in as two halves, since a single Put of 64 bits would shift the accumulator by
    // its full width, which is undefined.
    writer.Put(time >> 32, 32);
    writer.Put(time & 0xFFFFFFFFu, 32);
    writer.Put(kMessageStateUpdate, 8);
    writer.Put(view.idBits, view.idBitCount);
    for (int i = 0; i < 10; ++i)
    {
        const float value = view.now[i];
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        if (!delta)
        {
            writer.Put(bits, 32);
            continue;
        }
        // Written as a negated "less than" so that a NaN, for which the comparison is false, is
        // sent instead of being taken for unchanged. A difference equal to the limit is sent too.
        if (!(std::fabs(value - view.sent[i]) < kHandLimits[i]))
        {
            // The change bit is bit 32, right above the float's own bits, so one Put writes both.
            writer.Put((uint64_t(1) << 32) | bits, 33);
            // Updated only when the value goes out, so small moves add up instead of getting lost:
            // with steps of 0.4 times the limit, the first two are held back and the third, at 1.2
            // times the limit, is sent.
            view.sent[i] = value;
        }
        else
            writer.Put(0, 1);
    }
    writer.Finish();
}

// The engine's work done by hand over the same ENet connection kind: each
// view's message packed from plain arrays by a hand-written bit loop (the
// clock read for its timestamp, the delta against the last sent state) and
// sent. The first round is checked against the engine's own bytes.
void BM_StateSyncHandPackedENet(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const bool delta = mode == kStateSyncReliableDeltaCompressed;
    Game& game = TheGame();
    RawENetPair pair;
    if (!game.ready || !pair.connected)
    {
        state.SkipWithError("the hosts did not connect");
        return;
    }
    Views& views = ViewsOfMode(mode);
    std::vector<HandView> hand(views.views.size());
    for (size_t v = 0; v < hand.size(); ++v)
    {
        const Transform& transform = *views.transforms[v];
        const Vector3f p = transform.GetLocalPosition(), s = transform.GetLocalScale();
        const Quaternionf q = transform.GetLocalRotation();
        const float now[10] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
        std::memcpy(hand[v].now, now, sizeof(now));
        // What the engine sent last: its state bytes are the ten floats.
        const dynamic_array<uint8_t>& sent = views.views[v]->GetLastSentState();
        // Only a state of exactly 40 bytes can be read as the ten floats. Otherwise the current
        // values serve as the baseline, so the first delta counts from them.
        if (sent.size() == sizeof(hand[v].sent))
            std::memcpy(hand[v].sent, sent.data(), sizeof(hand[v].sent));
        else
            std::memcpy(hand[v].sent, now, sizeof(now));
        // Let the engine write the ID into a stream and take the bits back from it, so its format
        // need not be repeated here.
        BitStream id;
        views.views[v]->GetViewID().Write(id);
        hand[v].idBitCount = id.GetNumberOfBitsUsed();
        uint32_t bits = 0;
        id.TakeBits(bits, hand[v].idBitCount);
        hand[v].idBits = bits;
    }
    {
        // The same bytes as the engine, but for the eight of the time.
        std::vector<HandView> probe = hand;
        BitWriter writer;
        for (size_t v = 0; v < probe.size(); ++v)
        {
            for (int i = 0; i < 3; ++i)
                probe[v].now[i] += i == 0 ? 0.01f : 0.0f;
            PackByHand(writer, probe[v], delta, 0);
            BitStream& stream = game.manager->GetScratchStream();
            dynamic_array<uint8_t> newState;
            Transform& transform = *views.transforms[v];
            // The engine packs from the live transform, so it is set to the probe's position for
            // this one call and then put back; the views are shared with the other benchmarks.
            const Vector3f before = transform.GetLocalPosition();
            transform.SetLocalPosition(Vector3f(probe[v].now[0], probe[v].now[1], probe[v].now[2]));
            views.views[v]->PackState(stream, delta ? &newState : nullptr, views.views[v]->GetLastSentState().data(),
                                      static_cast<uint32_t>(views.views[v]->GetLastSentState().size()),
                                      kMessageStateUpdate);
            transform.SetLocalPosition(before);
            std::vector<uint8_t> engine(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
            std::vector<uint8_t> mine = writer.Bytes();
            // Byte 0 is the timestamp marker and bytes 1 to 8 hold the time, which differs because
            // the hand-packed side passes 0. Everything from byte 9 on must match. The size tests
            // come first, as they keep both begin() + 9 within range.
            if (engine.size() != mine.size() || engine.size() < 9 ||
                !std::equal(engine.begin() + 9, engine.end(), mine.begin() + 9) || engine[0] != mine[0])
            {
                state.SkipWithError("the hand-packed message differs from the engine's");
                return;
            }
        }
    }
    const enet_uint32 flags = delta ? ENET_PACKET_FLAG_RELIABLE : 0;
    BitWriter writer;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Only the plain arrays move here; the engine's transforms stay where they are.
        for (HandView& view : hand)
            view.now[0] += 0.01f;
        for (int round = 0; round < 3; ++round)
        {
            RawENetPair::Drain(pair.server);
            RawENetPair::Drain(pair.client);
        }
        state.ResumeTiming();
        for (HandView& view : hand)
        {
            PackByHand(writer, view, delta, enet_time_get());
            // Refers to the writer's own buffer, which the next PackByHand clears; the packet made
            // from it holds its own copy.
            const std::vector<uint8_t>& bytes = writer.Bytes();
            enet_peer_send(pair.toServer, 0, enet_packet_create(bytes.data(), bytes.size(), flags));
        }
        enet_host_flush(pair.client);
    }
    state.SetItemsProcessed(state.iterations() * kViewCount);
}
BENCHMARK(BM_StateSyncHandPackedENet)
    ->Arg(kStateSyncReliableDeltaCompressed)
    ->Arg(kStateSyncUnreliable)
    ->Unit(benchmark::kMicrosecond);

// Round trips -----------------------------------------------------------------------------

struct Echoer
{
    NetworkView* view = nullptr;
    bool ready = false;
};

// Sets up the answering object once. It needs the game running first, and ready stays false if the
// host, the game, the script or its component could not be had.
Echoer& TheEchoer()
{
    static Echoer echoer = [] {
        Echoer e;
        MonoImage* image = StartScriptingBenchmarkHost();
        if (!image || !TheGame().ready)
            return e;
        MonoScript* script = CreateScriptForClass(mono_class_from_name(image, "ReplicationBenchmarks", "Echo"));
        GameObject* gameObject = NewGameObject();
        std::string error;
        e.view = static_cast<NetworkView*>(
            AddComponentToGameObject(*gameObject, NetworkView::kClassID, nullptr, &error));
        // The view is there only to address the call, so it sends no states of its own into the
        // measured traffic.
        e.view->SetStateSynchronization(kStateSyncOff);
        e.view->AssignViewID(NetworkViewID::Scene(9000));
        e.ready = script && AddComponentToGameObject(*gameObject, MonoBehaviour::kClassID, script, &error);
        return e;
    }();
    return echoer;
}

// Builds the bytes of the "Ping" call: view ID, 3 bits for the call mode and the integer 42,
// wrapped with the name by WriteRPCPacket. The ID must be the one TheEchoer assigns, or the call
// would not address its view. Both round-trip benchmarks send these bytes.
std::vector<uint8_t> PingPacket()
{
    BitStream parameters;
    NetworkViewID::Scene(9000).Write(parameters);
    parameters.AppendBits(kRPCToServer, 3);
    parameters.Write(int32_t(42));
    BitStream packet;
    Peer::WriteRPCPacket(packet, "Ping", &parameters, nullptr);
    return std::vector<uint8_t>(packet.GetData(), packet.GetData() + packet.GetNumberOfBytesUsed());
}

void BM_RPCRoundTripEngine(benchmark::State& state)
{
    Game& game = TheGame();
    if (!TheEchoer().ready)
    {
        state.SkipWithError("the echoing script could not be made");
        return;
    }
    // Clears out what earlier benchmarks left in the queues, so it is not handled within the first
    // round trip.
    game.Settle();
    const std::vector<uint8_t> ping = PingPacket();
    for (auto _ : state)
    {
        game.player->Send(ping.data(), ping.size(), kHighPriority, kReliableOrdered, 0, game.server, false);
        game.player->Flush();
        bool answered = false;
        while (!answered)
        {
            game.manager->PumpNetwork();
            // Empties the whole queue even once the answer is found, so nothing is left for the
            // next iteration. Other kinds of packets are released without ending the wait.
            while (Packet* packet = game.player->Receive())
            {
                answered |= GetPacketIdentifier(packet->data, packet->length) == kMessageRemoteProcedureCall;
                game.player->DeallocatePacket(packet);
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RPCRoundTripEngine)->Unit(benchmark::kMicrosecond);

void BM_RawENetPingPong(benchmark::State& state)
{
    RawENetPair pair;
    if (!pair.connected)
    {
        state.SkipWithError("the hosts did not connect");
        return;
    }
    const std::vector<uint8_t> ping = PingPacket();
    for (auto _ : state)
    {
        enet_peer_send(pair.toServer, 0, enet_packet_create(ping.data(), ping.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(pair.client);
        bool answered = false;
        ENetEvent event;
        while (!answered)
        {
            while (enet_host_service(pair.server, &event, 0) > 0)
            {
                if (event.type != ENET_EVENT_TYPE_RECEIVE)
                    continue;
                // The answer needs a packet of its own, copied from the received one before that
                // is destroyed.
                enet_peer_send(pair.toClient, 0,
                               enet_packet_create(event.packet->data, event.packet->dataLength,
                                                  ENET_PACKET_FLAG_RELIABLE));
                enet_packet_destroy(event.packet);
                // Sends the answer off at once; otherwise it would wait for the next service call
                // on the server.
                enet_host_flush(pair.server);
            }
            while (enet_host_service(pair.client, &event, 0) > 0)
            {
                if (event.type != ENET_EVENT_TYPE_RECEIVE)
                    continue;
                answered = true;
                enet_packet_destroy(event.packet);
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawENetPingPong)->Unit(benchmark::kMicrosecond);
} // namespace
