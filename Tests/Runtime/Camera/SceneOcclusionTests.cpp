// The scene's occlusion data over a toy kit: the static set arranged in the
// kit's order with placeholders, static slots that survive removal, gate
// states read from the checked portal entries, the cull that takes the kit's
// list and box test, and blobs or lists that are corrupt.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "Runtime/Camera/OrvexScene.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The toy kit's blob, as int32 words: N, G, N object user indices, G gate
// user indices, V, V pairs (object, gate or -1: listed while that gate is
// open), frustum-culled flag, and the z beyond which boxes are occluded.
struct ToyBlob
{
    // Entry i is the position in the scene's renderer list of the kit's object i. It may lie past
    // that list, which the tests use to get placeholders.
    std::vector<int32_t> userIndices;
    // Gates are numbered after the renderers: with two renderers, portal 0 has user index 2 and
    // portal 1 has 3.
    std::vector<int32_t> gateUserIndices;
    std::vector<std::pair<int32_t, int32_t>> visible;
    int32_t frustumCulled = 1;
    // The default is so far away that no box in these tests is occluded unless a test lowers it.
    float occludedBeyondZ = 1e9f;

    // The blob takes 5 + N + G + 2V words. Two objects with no gates and no visible pairs make 7
    // words, or 28 bytes, and LoadData insists on exactly that length.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<int32_t> words = {static_cast<int32_t>(userIndices.size()),
                                      static_cast<int32_t>(gateUserIndices.size())};
        words.insert(words.end(), userIndices.begin(), userIndices.end());
        words.insert(words.end(), gateUserIndices.begin(), gateUserIndices.end());
        words.push_back(static_cast<int32_t>(visible.size()));
        for (const auto& [object, gate] : visible)
            words.insert(words.end(), {object, gate});
        words.push_back(frustumCulled);
        int32_t z;
        // The float travels as its raw bits in an int32 word. TestBox copies them back into a
        // float.
        std::memcpy(&z, &occludedBeyondZ, 4);
        words.push_back(z);
        std::vector<uint8_t> bytes(words.size() * 4);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        return bytes;
    }
};

// The input is kept twice: as words for parsing, and as the untouched bytes that GetDataBytes
// returns when the scene is stored.
class ToyData : public OcclusionData
{
public:
    std::vector<uint8_t> bytes;
    std::vector<int32_t> words;
    int objects = 0, gates = 0, visibleCount = 0;
    int32_t Word(size_t i) const { return words[i]; }
    // Two counts, the object and gate indices and the pair count come before the pairs. With N = 2
    // and G = 0 the first pair is at word 5 and V itself is at word 4, one below this base.
    size_t VisibleBase() const { return 3 + static_cast<size_t>(objects) + gates; }
};

class ToyQuery : public OcclusionQuery
{
public:
    explicit ToyQuery(const ToyData& d) : data(d) {}
    // The query refers to the data and does not copy it, so the data has to outlive the query.
    const ToyData& data;
    // This and the buffer are borrowed from the scene. Both are null until attached, and the tests
    // read them to see what the scene has attached.
    const uint8_t* gateStates = nullptr;
    void* buffer = nullptr;
    int queries = 0;
    int mode = -1;
};

// Tells a buffer that a query has filled from one that InitBuffer has merely zeroed.
constexpr uint32_t kFilled = 0x70794B21;

class ToyKit : public OcclusionKit
{
public:
    OcclusionData* LoadData(const uint8_t* bytes, size_t count) override
    {
        // Twelve bytes are the three counts N, G and V, the least that the reads below need. A
        // length that is not a multiple of four cannot be a list of words.
        if (count % 4 != 0 || count < 12)
            return nullptr;
        auto data = std::make_unique<ToyData>();
        data->bytes.assign(bytes, bytes + count);
        data->words.resize(count / 4);
        std::memcpy(data->words.data(), bytes, count);
        const size_t words = data->words.size();
        data->objects = data->words[0];
        data->gates = data->words[1];
        // The counts come from the blob, so they are checked before they are used to find the pair
        // count. The sum is made in size_t: N = 2^31 - 1 gives a large number that exceeds the
        // word count, where int arithmetic would overflow.
        if (data->objects < 0 || data->gates < 0 || 3 + static_cast<size_t>(data->objects) + data->gates > words)
            return nullptr;
        data->visibleCount = data->words[data->VisibleBase() - 1];
        // The length has to match exactly, the two trailing words included, so a blob that is one
        // word short or long is refused.
        if (data->visibleCount < 0 || data->VisibleBase() + 2 * static_cast<size_t>(data->visibleCount) + 2 != words)
            return nullptr;
        ++loads;
        // Ownership passes to the caller, who gives the data back through DestroyData.
        return data.release();
    }
    void DestroyData(OcclusionData* data) override { delete data; }
    size_t GetDataSize(const OcclusionData& data) const override { return Toy(data).bytes.size(); }
    const uint8_t* GetDataBytes(const OcclusionData& data) const override { return Toy(data).bytes.data(); }
    int GetStaticObjectCount(const OcclusionData& data) const override { return Toy(data).objects; }
    int GetGateCount(const OcclusionData& data) const override { return Toy(data).gates; }
    // The conversion to unsigned turns a stored -1 into 4294967295, so a check against the list's
    // size is enough to reject it.
    uint32_t GetObjectUserIndex(const OcclusionData& data, int i) const override
    {
        return static_cast<uint32_t>(Toy(data).Word(2 + i));
    }
    uint32_t GetGateUserIndex(const OcclusionData& data, int k) const override
    {
        return static_cast<uint32_t>(Toy(data).Word(2 + Toy(data).objects + k));
    }
    // One bit per gate, rounded up to whole 32-bit words: five gates need 4 bytes, 33 need 8 and
    // none need 0.
    size_t GetGateStateSize(const OcclusionData& data) const override { return (Toy(data).gates + 31) / 32 * 4; }
    OcclusionQuery* CreateQuery(const OcclusionData& data) override
    {
        // The pointer is remembered so that tests can look into the scene's query. The scene still
        // owns it until DestroyQuery.
        query = new ToyQuery(Toy(data));
        return query;
    }
    void DestroyQuery(OcclusionQuery* q) override
    {
        // The pointer is cleared only for the query it refers to, so destroying an older query
        // does not hide a newer one.
        if (q == query)
            query = nullptr;
        delete q;
    }
    void AttachGateStates(OcclusionQuery& q, const uint8_t* states) override
    {
        static_cast<ToyQuery&>(q).gateStates = states;
    }
    // A zeroed buffer lacks the marker, so TestBox lets all boxes through until a query has
    // written its result.
    void InitBuffer(void* buffer) override { std::memset(buffer, 0, kBufferSize); }
    void AttachBuffer(OcclusionQuery& q, void* buffer) override { static_cast<ToyQuery&>(q).buffer = buffer; }
    // Objects are listed in the order of the blob's pairs, up to the list's capacity. Their
    // indices are not checked, so a blob can make the kit answer with -1 or with a number past N,
    // and the scene has to cope. The camera is ignored.
    void Query(OcclusionQuery& q, int mode, OcclusionIndexList& list, const OcclusionCamera&) override
    {
        auto& toy = static_cast<ToyQuery&>(q);
        ++toy.queries;
        toy.mode = mode;
        list.count = 0;
        for (int i = 0; i < toy.data.visibleCount && list.count < list.capacity; ++i)
        {
            const size_t at = toy.data.VisibleBase() + 2 * static_cast<size_t>(i);
            const int gate = toy.data.Word(at + 1);
            // Gate 10 is bit 2 of byte 1. A pair without a gate is listed regardless, while a
            // gated pair stays hidden when no gate states are attached.
            const bool open = gate < 0 || (toy.gateStates && (toy.gateStates[gate / 8] >> (gate % 8) & 1));
            if (open)
                list.indices[list.count++] = toy.data.Word(at);
        }
        // The occlusion result goes into the buffer as the marker followed by the limit's raw
        // bits, the layout that TestBox expects.
        if (toy.buffer)
        {
            const int32_t z = toy.data.Word(toy.data.words.size() - 1);
            std::memcpy(toy.buffer, &kFilled, 4);
            std::memcpy(static_cast<uint8_t*>(toy.buffer) + 4, &z, 4);
        }
    }
    bool AreResultsFrustumCulled(const OcclusionQuery& q) const override
    {
        const auto& toy = static_cast<const ToyQuery&>(q);
        return toy.data.Word(toy.data.words.size() - 2) != 0;
    }
    bool TestBox(const void* buffer, const Vector3f& minimum, const Vector3f&) const override
    {
        uint32_t marker;
        std::memcpy(&marker, buffer, 4);
        if (marker != kFilled)
            return true;
        float z;
        std::memcpy(&z, static_cast<const uint8_t*>(buffer) + 4, 4);
        // The near side of the box decides. With a limit of 25, a box centred at z = 30 with half
        // extent 0.5 starts at 29.5 and is occluded.
        return minimum.z < z;
    }

    // The query created last, or null once it has been destroyed. Tests must assert that a query
    // exists before they follow this pointer.
    ToyQuery* query = nullptr;
    int loads = 0;

private:
    static const ToyData& Toy(const OcclusionData& data) { return static_cast<const ToyData&>(data); }
};

// A minimal portal: a component that can be attached to a game object and is also reached through
// the OcclusionPortal interface. It records the gate index it is given and reports whatever open
// state the test has set.
class TestPortal : public Orvex::Component, public OcclusionPortal
{
    ORVEX_DECLARE_OBJECT(TestPortal, Component, 41)
public:
    TestPortal(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    void SetGateIndex(int gate) override { gateIndex = gate; }
    bool GetOpen() const override { return open; }
    // Stays at -1 until the scene assigns a gate, so a test can tell that no assignment took
    // place.
    int gateIndex = -1;
    bool open = true;
};
} // namespace

ORVEX_IMPLEMENT_OBJECT(TestPortal)

namespace
{
// Only the side effect of the initialiser matters: it hands over the class's registration during
// static initialisation, before a test can create a portal. The variable itself is never read,
// hence the attribute.
[[maybe_unused]] const bool s_PortalRegistered = AddObjectModelTestClass(&TestPortal::RegisterClass);

// The scene's own fields after its manager part, in their stored order.
struct OcclusionFields
{
    static const char* GetTypeString() { return "OcclusionFields"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data, "m_PVSData");
        // The blob may have any byte length, such as the three bytes of a refused one, so the
        // stream is padded before the integer that follows.
        transfer.Align();
        transfer.Transfer(queryMode, "m_QueryMode");
        transfer.Transfer(objects, "m_PVSObjectsArray");
        transfer.Transfer(portals, "m_PVSPortalsArray");
    }
    std::vector<uint8_t> data;
    int queryMode = 1;
    std::vector<PPtr<Renderer>> objects;
    std::vector<PPtr<OcclusionPortal>> portals;
};

// Passes every box; the far plane at 100 along +z.
CullingParameters OcclusionView()
{
    CullingParameters parameters;
    parameters.planeCount = 1;
    // A point is inside while -z + 100 is not negative, that is up to z = 100. A smaller d brings
    // the far plane closer.
    parameters.cullingPlanes[0] = Plane{Vector3f(0.0f, 0.0f, -1.0f), 100.0f};
    parameters.cullingMask = 0xFFFFFFFFu;
    parameters.useOcclusionCulling = true;
    return parameters;
}

class SceneOcclusionTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The optional lets the kit be installed here and removed at a chosen point in TearDown.
        // The cast registers it under its interface type, which is what the scene asks for.
        m_Kit.emplace(static_cast<OcclusionKit&>(kit));
        // The manager part before the occlusion fields, from the scene without data.
        WriteObjectToBytes(*scene, 0, m_ManagerPart);
        OcclusionFields empty;
        // The occlusion fields come last in the stored scene. With no data loaded they take as
        // many bytes as an empty OcclusionFields, so cutting that many off the end leaves the
        // manager part alone.
        m_ManagerPart.resize(m_ManagerPart.size() - WriteField(empty).size());
    }
    void TearDown() override
    {
        // Without data the placeholders go at the next camera and removals
        // shrink the scene again.
        Load(OcclusionFields());
        // Loading empty fields does not remove the placeholders by itself. It takes this call to
        // do it, before the base class tears the scene down.
        scene->BeginCameraRender();
        CameraTest::TearDown();
        // The kit is withdrawn last, so it is still available while the base class tears down.
        m_Kit.reset();
    }

    // The scene read from its stored form with these occlusion fields.
    void Load(const OcclusionFields& fields)
    {
        // The manager part saved in SetUp goes in front, so the scene reads a complete stored form
        // in which only the occlusion fields differ.
        std::vector<uint8_t> bytes = m_ManagerPart;
        OcclusionFields copy = fields;
        const std::vector<uint8_t> own = WriteField(copy);
        bytes.insert(bytes.end(), own.begin(), own.end());
        // The bytes are served in blocks of 64, so longer data is read across block borders.
        BlockStream stream(bytes, 64);
        MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 64);
        ReadTransfer transfer;
        transfer.GetCache().Begin(reader, 0, bytes.size());
        scene->VirtualTransfer(transfer);
        transfer.GetCache().End();
        // Reading the fields and finishing the load are separate steps, and this one must come
        // second. The static set is arranged later still, so tests call BeginCameraRender before
        // they look at the nodes.
        scene->OnAfterLoad(0);
    }

    TestRenderer& Static(const char* name, float z)
    {
        // Flushing after each renderer gives the nodes their handles in the order of creation. The
        // name tells what the tests mostly use it for: a renderer becomes static when the blob
        // names it.
        TestRenderer& renderer = NewRenderer(name, Vector3f(0.0f, 0.0f, z));
        Renderer::FlushPendingUpdates();
        return renderer;
    }

    std::vector<const BaseRenderer*> Cull(CullingParameters parameters = OcclusionView())
    {
        std::vector<const BaseRenderer*> seen;
        // The callback has no captures, so the result list travels through the user pointer.
        // Renderers are collected in the order the scene reports them, and the tests compare that
        // order as well.
        scene->CullScene(
            parameters,
            [](void* user, const SceneNode& node, const AABB&) {
                static_cast<std::vector<const BaseRenderer*>*>(user)->push_back(node.renderer);
                return true;
            },
            &seen);
        return seen;
    }

    // Checks the rule that holds after arranging and after removals: the static nodes fill the
    // handles from 0 up to the static count, each with its own handle as its pvsIndex, and the
    // nodes after them have -1. Renderers must also know the handle they ended up with, or later
    // moves and removals would hit another node.
    void ExpectStaticSetArranged()
    {
        const int count = scene->GetStaticObjectCount();
        ASSERT_GE(scene->GetNodeCount(), count);
        for (int handle = 0; handle < scene->GetNodeCount(); ++handle)
        {
            const SceneNode& node = scene->GetRendererNode(handle);
            EXPECT_EQ(node.pvsIndex, handle < count ? handle : -1) << handle;
            // Placeholders have no renderer, so there is no handle to compare.
            if (node.renderer)
            {
                EXPECT_EQ(static_cast<const Renderer*>(node.renderer)->GetSceneHandle(), handle) << handle;
            }
        }
    }

    ToyKit kit;
    std::vector<uint8_t> m_ManagerPart;

private:
    // Declared after the kit, so it is destroyed before the kit it refers to.
    std::optional<ScopedService<OcclusionKit>> m_Kit;
};

TEST_F(SceneOcclusionTest, TheStaticSetTakesTheKitsOrderWithPlaceholdersForMissingRenderers)
{
    TestRenderer& a = Static("A", 10.0f);
    TestRenderer& b = Static("B", 20.0f);
    TestRenderer& c = Static("C", 30.0f);
    TestRenderer& dynamic = Static("Dynamic", 40.0f);
    TestRenderer& disabled = Static("Disabled", 50.0f);
    // It keeps its place in the stored renderer list but has no node in the scene when the set is
    // arranged.
    disabled.SetEnabled(false);

    ToyBlob blob;
    // Object 0 is C, 1 is A, 2 lies past the list, 3 is disabled, 4 is B.
    blob.userIndices = {2, 0, 7, 3, 1};
    OcclusionFields fields;
    fields.data = blob.Bytes();
    fields.objects = {&a, &b, &c, &disabled};
    Load(fields);
    scene->BeginCameraRender();

    ASSERT_EQ(scene->GetStaticObjectCount(), 5);
    // Five static slots, two of them placeholders, and one dynamic node behind them.
    ASSERT_EQ(scene->GetNodeCount(), 6);
    EXPECT_EQ(scene->GetRendererNode(0).renderer, static_cast<BaseRenderer*>(&c));
    EXPECT_EQ(scene->GetRendererNode(1).renderer, static_cast<BaseRenderer*>(&a));
    EXPECT_EQ(scene->GetRendererNode(2).renderer, nullptr);
    EXPECT_EQ(scene->GetRendererNode(3).renderer, nullptr) << "a disabled renderer is a placeholder";
    EXPECT_EQ(scene->GetRendererNode(4).renderer, static_cast<BaseRenderer*>(&b));
    EXPECT_EQ(scene->GetRendererNode(5).renderer, static_cast<BaseRenderer*>(&dynamic));
    EXPECT_EQ(scene->GetRendererAABB(0).m_Center.z, 30.0f) << "bounds move with their nodes";
    ExpectStaticSetArranged();

    // Another load and camera: the old placeholders go, the set is rebuilt.
    blob.userIndices = {1, 0};
    fields.data = blob.Bytes();
    Load(fields);
    scene->BeginCameraRender();
    // Both placeholders are gone. B and A fill the two static slots, and C, which the new blob no
    // longer names, stays in the scene as a dynamic node beside the other one.
    ASSERT_EQ(scene->GetNodeCount(), 4);
    EXPECT_EQ(scene->GetRendererNode(0).renderer, static_cast<BaseRenderer*>(&b));
    EXPECT_EQ(scene->GetRendererNode(1).renderer, static_cast<BaseRenderer*>(&a));
    ExpectStaticSetArranged();
}

TEST_F(SceneOcclusionTest, RemovedStaticRenderersKeepTheirSlotsAndPlaceholdersAreNeverDrawn)
{
    TestRenderer& a = Static("A", 10.0f);
    TestRenderer& b = Static("B", 20.0f);
    TestRenderer& dynamic1 = Static("Dynamic1", 30.0f);
    TestRenderer& dynamic2 = Static("Dynamic2", 40.0f);
    ToyBlob blob;
    // User indices 5 and 6 lie past the list of two, so slots 1 and 3 become placeholders. A has
    // handle 0, B has 2 and the dynamic nodes have 4 and 5.
    blob.userIndices = {0, 5, 1, 6};
    // Two answers the kit may not give: 4, past N (a dynamic node's handle),
    // and a negative one.
    blob.visible = {{4, -1}, {-1, -1}, {0, -1}, {2, -1}};
    // Both dynamic nodes lie behind the occluder.
    blob.occludedBeyondZ = 25.0f;
    OcclusionFields fields;
    fields.data = blob.Bytes();
    fields.objects = {&a, &b};
    Load(fields);
    scene->BeginCameraRender();
    ASSERT_TRUE(scene->HasOcclusionQuery());
    ASSERT_EQ(scene->GetNodeCount(), 6);
    ASSERT_EQ(dynamic1.GetSceneHandle(), 4);

    // The kit's answers 4 and -1 must be dropped, as 4 would otherwise bring in Dynamic1. The
    // dynamic nodes go through the box test instead and fail it, since their near sides at 29.5
    // and 39.5 lie beyond 25.
    EXPECT_EQ(Cull(), (std::vector<const BaseRenderer*>{&a, &b}));
    EXPECT_EQ(kit.query->queries, 1);
    EXPECT_EQ(kit.query->mode, 1);
    EXPECT_EQ(kit.query->buffer, nullptr) << "the buffer is detached after the query";

    a.SetEnabled(false);
    // The static slot is emptied and not closed up. Moving another node into it would break the
    // match between handles and the kit's object numbers, and B would lose handle 2.
    EXPECT_EQ(scene->GetNodeCount(), 6);
    EXPECT_EQ(scene->GetRendererNode(0).renderer, nullptr);
    EXPECT_EQ(scene->GetVisibility(0), 0);
    EXPECT_EQ(b.GetSceneHandle(), 2);
    dynamic1.SetEnabled(false);
    // Behind the static set nodes may move: the last one fills the gap, so Dynamic2 goes from
    // handle 5 to 4.
    EXPECT_EQ(scene->GetNodeCount(), 5);
    EXPECT_EQ(dynamic2.GetSceneHandle(), 4);
    ExpectStaticSetArranged();

    // Not frustum-culled by the kit: static objects take the plane test too.
    blob.frustumCulled = 0;
    blob.occludedBeyondZ = 35.0f;
    fields.data = blob.Bytes();
    a.SetEnabled(true);
    // A has to be back in the scene before the next arrangement, or its slot would become a
    // placeholder again.
    Renderer::FlushPendingUpdates();
    Load(fields);
    scene->BeginCameraRender();
    ExpectStaticSetArranged();
    CullingParameters near = OcclusionView();
    // The far plane is now at z = 15. A at 10 passes, while B at 20 is dropped by the plane
    // although the kit lists it. Dynamic2 at 40 fails the plane as well as the occlusion limit of
    // 35.
    near.cullingPlanes[0].d = 15.0f;
    EXPECT_EQ(Cull(near), (std::vector<const BaseRenderer*>{&a}));
}

TEST_F(SceneOcclusionTest, GateBitsComeFromTheCheckedPortalEntries)
{
    TestRenderer& a = Static("A", 10.0f);
    TestRenderer& b = Static("B", 20.0f);
    GameObject& closedObject = NewObject("Closed");
    GameObject& openObject = NewObject("Open");
    GameObject& inactiveObject = NewObject("Inactive");
    auto* closed = static_cast<TestPortal*>(AddTestComponent(closedObject, TestPortal::kClassID));
    auto* open = static_cast<TestPortal*>(AddTestComponent(openObject, TestPortal::kClassID));
    auto* inactive = static_cast<TestPortal*>(AddTestComponent(inactiveObject, TestPortal::kClassID));
    closed->open = false;
    inactive->open = false;
    // The portal reports itself as closed, so a set bit for its gate can come only from its object
    // being inactive.
    inactiveObject.Deactivate(0);

    ToyBlob blob;
    blob.userIndices = {0, 1};
    // Gate k's entry is its user index minus the two static renderers: gate 0
    // reads entry 1 (open), gate 1 entry 0 (closed), gate 2 entry 2 (an
    // inactive portal counts as open), gate 3 lies past the list and gate 4
    // below the renderers (an unsigned wrap).
    blob.gateUserIndices = {3, 2, 4, 9, 1};
    // A is listed while gate 0 is open and B while gate 1 is open, which makes the two gate bits
    // visible in the cull's result.
    blob.visible = {{0, 0}, {1, 1}};
    OcclusionFields fields;
    fields.data = blob.Bytes();
    fields.objects = {&a, &b};
    fields.portals = {PPtr<OcclusionPortal>::FromInstanceID(closed->GetInstanceID()),
                      PPtr<OcclusionPortal>::FromInstanceID(open->GetInstanceID()),
                      PPtr<OcclusionPortal>::FromInstanceID(inactive->GetInstanceID())};
    Load(fields);
    scene->BeginCameraRender();

    ASSERT_NE(scene->GetGateStates(), nullptr);
    // The query is given the scene's own array, so both look at the same bits.
    EXPECT_EQ(kit.query->gateStates, scene->GetGateStates());
    // Bit 0 is the open portal and bit 2 the inactive one. Gate 1 is closed, and gates 3 and 4,
    // which have no valid entry, stay closed too.
    EXPECT_EQ(scene->GetGateStates()[0], 0b00101);
    EXPECT_EQ(open->gateIndex, 0);
    EXPECT_EQ(closed->gateIndex, 1);
    EXPECT_EQ(inactive->gateIndex, 2);
    EXPECT_EQ(Cull(), (std::vector<const BaseRenderer*>{&a})) << "B waits behind the closed gate";
}

TEST_F(SceneOcclusionTest, NoGateStatesWithoutGatesOrPortals)
{
    TestRenderer& a = Static("A", 10.0f);
    GameObject& portalObject = NewObject("Portal");
    auto* portal = static_cast<TestPortal*>(AddTestComponent(portalObject, TestPortal::kClassID));
    // Either side may be missing: two gates with an empty portal list, or a portal with no gate in
    // the blob. In the first case user index 1 would be portal entry 0, right after the single
    // renderer.
    const struct
    {
        std::vector<int32_t> gates;
        bool withPortal;
    } kCases[] = {{{1, 1}, false}, {{}, true}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.gates.size());
        ToyBlob blob;
        blob.userIndices = {0};
        blob.gateUserIndices = c.gates;
        OcclusionFields fields;
        fields.data = blob.Bytes();
        fields.objects = {&a};
        if (c.withPortal)
            fields.portals = {PPtr<OcclusionPortal>::FromInstanceID(portal->GetInstanceID())};
        Load(fields);
        scene->BeginCameraRender();
        // The query itself must exist in both cases. The lack of gate states does not switch
        // occlusion off.
        ASSERT_TRUE(scene->HasOcclusionQuery());
        EXPECT_EQ(scene->GetGateStates(), nullptr);
        EXPECT_EQ(kit.query->gateStates, nullptr);
    }
    // With no gates in the data, the portal in the list is never given an index.
    EXPECT_EQ(portal->gateIndex, -1);
}

TEST_F(SceneOcclusionTest, TheStoredBlobIsTheDatasOwnBytes)
{
    TestRenderer& a = Static("A", 10.0f);
    ToyBlob blob;
    blob.userIndices = {0};
    OcclusionFields fields;
    fields.data = blob.Bytes();
    // Differs from the default of 1, so a mode that was lost on the way would show.
    fields.queryMode = 3;
    fields.objects = {&a};
    Load(fields);

    std::vector<uint8_t> bytes;
    WriteObjectToBytes(*scene, 0, bytes);
    OcclusionFields stored;
    // The manager part in front has the length measured in SetUp, so skipping that many bytes
    // leaves the occlusion fields to be read on their own.
    ReadField(std::vector<uint8_t>(bytes.begin() + static_cast<long>(m_ManagerPart.size()), bytes.end()), stored);
    EXPECT_EQ(stored.data, fields.data);
    EXPECT_EQ(stored.queryMode, 3);
    ASSERT_EQ(stored.objects.size(), 1u);
    EXPECT_EQ(stored.objects[0].GetInstanceID(), a.GetInstanceID());
}

// Hostile input: blobs the kit refuses, and data whose lists disagree with
// the scene's.
TEST_F(SceneOcclusionTest, CorruptOcclusionDataLeavesThePlaneCullOrASoundStaticSet)
{
    TestRenderer& a = Static("A", 10.0f);
    // Beyond the far plane at 100, so the result shows whether the plane test still runs when
    // there is no occlusion data.
    TestRenderer& b = Static("B", 200.0f);
    std::vector<uint8_t> truncated = [] {
        ToyBlob blob;
        blob.userIndices = {0, 1};
        std::vector<uint8_t> bytes = blob.Bytes();
        // The last word is dropped, leaving six where the counts ask for seven. The counts
        // themselves remain plausible, so only the exact length check refuses this blob.
        bytes.resize(bytes.size() - 4);
        return bytes;
    }();
    const std::vector<uint8_t> kRefused[] = {
        truncated,
        {1, 2, 3},
        {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}, // N = 2^31 - 1 in twelve bytes
    };
    for (const std::vector<uint8_t>& bytes : kRefused)
    {
        OcclusionFields fields;
        fields.data = bytes;
        fields.objects = {&a, &b};
        Load(fields);
        scene->BeginCameraRender();
        EXPECT_FALSE(scene->HasOcclusionQuery());
        // A refused blob adds no placeholders, so the scene holds just the two renderers.
        EXPECT_EQ(scene->GetNodeCount(), 2);
        EXPECT_EQ(Cull(), (std::vector<const BaseRenderer*>{&a})) << "the planes still cull";
    }

    // Every object names renderer 0, and the renderer list holds a null and
    // a non-renderer: one node for A, placeholders for the rest.
    ToyBlob blob;
    // Object 0 takes A's node, and object 1 finds it already taken. Entry 1 is null, entry 2
    // refers to a game object, and -1 read as unsigned lies past the list. That leaves four
    // placeholders.
    blob.userIndices = {0, 0, 1, 2, -1};
    // The kit lists all five objects, so the cull has to skip the four placeholders itself.
    blob.visible = {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}};
    blob.occludedBeyondZ = 100.0f;
    OcclusionFields fields;
    fields.data = blob.Bytes();
    fields.objects = {&a, PPtr<Renderer>(), PPtr<Renderer>::FromInstanceID(a.GetGameObject().GetInstanceID())};
    Load(fields);
    {
        LogCapture log;
        scene->BeginCameraRender();
        // Only the reference to the wrong kind of object is reported. The null entry, the repeated
        // index and the index out of range pass silently.
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_NE(log.Messages()[0].find("stands where a Renderer belongs"), std::string::npos);
    }
    // Five static slots plus B, which the blob does not name and which therefore stays dynamic.
    ASSERT_EQ(scene->GetNodeCount(), 6);
    ExpectStaticSetArranged();
    EXPECT_EQ(scene->GetRendererNode(0).renderer, static_cast<BaseRenderer*>(&a));
    for (int handle = 1; handle < 5; ++handle)
        EXPECT_EQ(scene->GetRendererNode(handle).renderer, nullptr) << handle;
    // A appears once although two objects name it. B starts at 199.5, beyond both the occlusion
    // limit and the far plane.
    EXPECT_EQ(Cull(), (std::vector<const BaseRenderer*>{&a}));
}
} // namespace
