// The components that draw meshes: the filter handing its mesh to the
// renderer, the renderer's bounds and scaled copy, the game object bounds
// queries, and the mesh's buffer uploads as drawing asks for them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Runtime/Filters/Mesh/GameObjectBounds.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Mesh/MeshRendererClasses.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// Registration and initialisation are two separate callbacks. The object model support gets both
// through AddObjectModelTestClass, so neither is called directly in this file.
void RegisterMeshRendererTestClasses()
{
    MeshFilter::RegisterClass();
    MeshRenderer::RegisterClass();
}
void InitializeMeshRendererTestClasses()
{
    MeshFilter::InitializeClass();
    MeshRenderer::InitializeClass();
}
// The call runs during static initialisation, before any test body. The constant exists only to
// trigger it and its value is never read, hence maybe_unused.
[[maybe_unused]] const bool s_MeshRendererClasses = AddObjectModelTestClass(&RegisterMeshRendererTestClasses, &InitializeMeshRendererTestClasses);

// Counts uploads and draws; can pretend its device buffer was lost.
class CountingVBO : public VBO
{
public:
    // A vertex upload is what ends the lost state. Without the reset the buffer would report
    // itself lost for good, and each later request would look like another loss.
    void UpdateVertexData(const VertexBufferData&) override { ++vertexUploads; lost = false; }
    void UpdateIndexData(const IndexBufferData&) override { ++indexUploads; }
    // Records only how many indices were asked for, one entry per draw, so a test can check both
    // the number of draws and which sub-mesh each one used.
    void DrawVBO(const ChannelBinding&, uint32_t, uint32_t indexCount, bool, uint32_t, uint32_t, uint32_t,
                 uint32_t missing, uint32_t, int) override
    {
        drawnIndices.push_back(indexCount);
        lastMissing = missing;
    }
    // Kept in a list apart from drawnIndices, so a draw with a caller's own index list, as static
    // batching makes, can't be mistaken for a plain draw of one sub-mesh.
    void DrawCustomIndexed(const ChannelBinding&, const uint16_t*, uint32_t indexCount, bool, uint32_t, uint32_t,
                           uint32_t, uint32_t, uint32_t) override
    {
        customIndexCounts.push_back(indexCount);
    }
    // The flag is set by a test and stays set until the next vertex upload; an index upload alone
    // does not clear it.
    bool IsVertexBufferLost() const override { return lost; }
    bool MapVertexStream(VertexBufferData&) override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }
    void UnmapVertexStream() override {}

    int vertexUploads = 0;
    int indexUploads = 0;
    bool lost = false;
    uint32_t lastMissing = 0;
    std::vector<uint32_t> drawnIndices;
    std::vector<uint32_t> customIndexCounts;
};

// Keeps what dynamic batches write; can refuse to lend a chunk.
class CapturingDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override
    {
        m_LendsChunk = true;
        // With refuse set, the output pointers are left untouched and the caller gets false, so it
        // must not write through them.
        if (refuse)
            return false;
        strips = renderMode == 3;
        // Reserves 64 bytes per vertex whatever the real stride. Vertices are written packed from
        // the front, so with 24-byte vertices the fifth one starts at byte 96. Each successful
        // call replaces the contents of the previous chunk, so a test sees only the last one.
        vertices.assign(size_t{maxVertices} * 64, 0);
        indices.assign(maxIndices, 0);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        m_LendsChunk = false;
        // The vertex array keeps its full reserved size and only the count is noted, while the
        // index array is cut to what was really used. Tests can therefore compare indices.size()
        // directly, but must use releasedVertices for vertices.
        releasedVertices = vertexCount;
        indices.resize(indexCount);
    }
    void DrawChunk(const ChannelBinding&, int) override { ++draws; }

    bool refuse = false;
    bool strips = false;
    int draws = 0;
    uint32_t releasedVertices = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
};

// Hands out the recording buffers above and remembers them. The raw pointers in vbos are valid
// only until DeleteVBO, which takes a buffer off the list and frees it; the dynamic chunk is a
// plain member and lives as long as the device.
class CountingDevice : public RecordingDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return chunks; }
    CapturingDynamicVBO chunks;
    VBO* CreateVBO() override
    {
        auto* vbo = new CountingVBO();
        RegisterVBO(*vbo);
        vbos.push_back(vbo);
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override
    {
        // Taken off the list before it is freed, because SetMaterialProperties reads through
        // vbos.back() and must not meet a dead buffer.
        std::erase(vbos, vbo);
        delete vbo;
    }
    // Stores the address of the block, not a copy, so tests compare identity. The draw count comes
    // from the most recently created buffer, or is 0 when there is none, so it is only meaningful
    // in a test that draws a single mesh.
    void SetMaterialProperties(const RendererPropertyBlock& block) override
    {
        // With the draw count at the time, to tell before from after.
        propertyBlocks.push_back({&block, vbos.empty() ? 0 : vbos.back()->drawnIndices.size()});
    }
    std::vector<CountingVBO*> vbos;
    std::vector<std::pair<const RendererPropertyBlock*, size_t>> propertyBlocks;
};

// Gives every test a counting device and helpers for box meshes and objects that draw them. Meshes
// made by NewBoxMesh are remembered by instance ID and deleted in TearDown.
class MeshRendererTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Installed after the base set-up and before the test body, so the buffers of meshes made
        // by the test come from this device. VBOOf relies on that for its cast.
        countingDevice = new CountingDevice();
        SetGfxDevice(countingDevice);
    }
    void TearDown() override
    {
        // Tests may delete meshes themselves.
        for (int id : m_Meshes)
        {
            // Looking the mesh up by ID gives null for one the test has already deleted. A stored
            // pointer would dangle here and be deleted twice.
            if (Object* mesh = Object::InstanceIDToLoadedObject(id))
                DeleteObject(mesh);
        }
        CameraTest::TearDown();
    }

    // A box of the size with positions and normals, one triangle list per sub-mesh.
    Mesh& NewBoxMesh(const Vector3f& size = Vector3f(1.0f, 1.0f, 1.0f), int subMeshes = 1)
    {
        auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->OnAfterLoad(kAfterLoadCreatedInCode);
        const Vector3f h = size * 0.5f;
        std::vector<Vector3f> positions, normals;
        for (int i = 0; i < 8; ++i)
        {
            // The bits of i choose the sign on each axis: bit 0 for x, bit 1 for y, bit 2 for z.
            // Corner 5 (binary 101) is (+h.x, -h.y, +h.z), and corners 0 to 3 form the face at
            // -h.z.
            positions.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
            normals.emplace_back(0.0f, 0.0f, -1.0f);
        }
        // Sub-mesh s shifted by s along x.
        for (int s = 1; s < subMeshes; ++s)
            positions.push_back(Vector3f(static_cast<float>(s) * 4.0f, 0.0f, 0.0f));
        // Each sub-mesh after the first added one vertex, so the normals are padded to the same
        // count: three sub-meshes give 8 + 2 = 10 of each.
        normals.resize(positions.size(), Vector3f(0.0f, 0.0f, -1.0f));
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetNormals(normals.data(), normals.size());
        // Set before any indices, since the SetIndices16 calls below address sub-meshes up to
        // subMeshes - 1.
        mesh->SetSubMeshCount(static_cast<UInt32>(subMeshes));
        // Sub-mesh 0 is only the quad on corners 0 to 3, not the whole box: 6 indices over four
        // vertices. The batching tests count on both numbers.
        const UInt16 first[] = {0, 1, 2, 1, 3, 2};
        mesh->SetIndices16(first, 6, 0, false);
        for (int s = 1; s < subMeshes; ++s)
        {
            // The extra vertex of sub-mesh s has index 7 + s. For s = 1 that is vertex 8 at (4, 0,
            // 0), joined to corners 0 and 1, so every later sub-mesh has 3 indices and can be told
            // from the first by its count.
            const UInt16 tri[] = {0, 1, static_cast<UInt16>(7 + s)};
            mesh->SetIndices16(tri, 3, static_cast<UInt32>(s), false);
        }
        mesh->RecalculateBounds();
        m_Meshes.push_back(mesh->GetInstanceID());
        return *mesh;
    }
    // Asks for positions alone, the smallest request, so calling it after a draw adds no upload
    // for further channels. The first call on a mesh may itself create and fill the buffer, so
    // baselines must be read after it. The mesh must have a buffer to give, as the result is
    // dereferenced unchecked.
    CountingVBO& VBOOf(Mesh& mesh)
    {
        uint32_t missing = 0;
        return *static_cast<CountingVBO*>(mesh.GetSharedVBO(kShaderChannelMaskVertex, missing));
    }
    // The filter gets its mesh before the renderer exists. The renderer is never given one here,
    // so it has to obtain the mesh from the filter when it is added.
    GameObject& NewMeshObject(const char* name, Mesh* mesh, const Vector3f& position = Vector3f::zero)
    {
        GameObject& gameObject = NewObject(name, position);
        auto* filter = static_cast<MeshFilter*>(AddComponentToGameObject(gameObject, MeshFilter::kClassID, nullptr, nullptr));
        filter->SetSharedMesh(mesh);
        AddComponentToGameObject(gameObject, MeshRenderer::kClassID, nullptr, nullptr);
        return gameObject;
    }

    CountingDevice* countingDevice = nullptr;

private:
    std::vector<int> m_Meshes;
};

// Covers both directions of the hand-over: a renderer added after the mesh was set, and a mesh
// replaced while the renderer is already there.
TEST_F(MeshRendererTest, TheFilterHandsItsMeshToARendererAddedLater)
{
    Mesh& mesh = NewBoxMesh();
    GameObject& gameObject = NewMeshObject("Box", &mesh);
    MeshRenderer& renderer = gameObject.GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer.GetSharedMesh().GetInstanceID(), mesh.GetInstanceID());
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), &mesh);

    // A box of size 2 has half extents of 1, where the first box has 0.5, so the world bounds show
    // which mesh the renderer measured.
    Mesh& other = NewBoxMesh(Vector3f(2.0f, 2.0f, 2.0f));
    gameObject.GetComponent<MeshFilter>().SetSharedMesh(&other);
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), &other);
    ExpectNear(renderer.GetWorldAABB().m_Extent, Vector3f(1.0f, 1.0f, 1.0f));

    // The ID of this mesh stays in the fixture's list; TearDown finds no loaded object for it and
    // moves on.
    DeleteObject(&other);
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), nullptr) << "a deleted mesh is not drawn";
}

TEST_F(MeshRendererTest, ANonUniformScaleDrawsAScaledCopyUntilTheScaleIsUniformAgain)
{
    Mesh& mesh = NewBoxMesh();
    GameObject& gameObject = NewMeshObject("Box", &mesh);
    MeshRenderer& renderer = gameObject.GetComponent<MeshRenderer>();
    Transform& transform = TransformOf(gameObject);

    transform.SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    Mesh* copy = renderer.GetMeshUsedForRendering();
    ASSERT_NE(copy, &mesh);
    // Starts below every possible vertex so the component-wise maximum ends at the box's upper
    // corner. The scale is baked into the copy: 0.5 * (1, 2, 1) = (0.5, 1, 0.5).
    Vector3f corner = -Vector3f::infinityVec;
    for (auto it = copy->GetVertexBegin(); it != copy->GetVertexEnd(); ++it)
        corner = Max(corner, *it);
    ExpectNear(corner, Vector3f(0.5f, 1.0f, 0.5f));
    ExpectNear(renderer.GetTransformInfo().localAABB.m_Extent, Vector3f(0.5f, 1.0f, 0.5f));

    // The step is about 1e-6, a tenth of the tolerance. Getting the same pointer back means the
    // copy was not rebuilt.
    transform.SetLocalScale(Vector3f(1.0f, 2.000001f, 1.0f));
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), copy) << "a change below 1e-5 keeps the copy";

    // Equal factors on all axes need no baked vertices, whatever their size, so the renderer must
    // go back to the shared mesh and also let go of its copy.
    transform.SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), &mesh) << "uniform scale draws the shared mesh";
    EXPECT_EQ(renderer.GetScaledMesh(), nullptr);
}

TEST_F(MeshRendererTest, BoundsPreferTheRendererThenTheFilterMesh)
{
    Mesh& mesh = NewBoxMesh(Vector3f(2.0f, 2.0f, 2.0f));
    GameObject& gameObject = NewMeshObject("Box", &mesh, Vector3f(5.0f, 0.0f, 0.0f));
    MeshRenderer& renderer = gameObject.GetComponent<MeshRenderer>();
    renderer.SetMaterialCount(2);
    // The renderer now draws a different mesh from the filter's, so the answers below show which
    // of the two components was asked.
    Mesh& twoParts = NewBoxMesh(Vector3f(2.0f, 2.0f, 2.0f), 2);
    renderer.SetSharedMesh(&twoParts);
    // Statically batched: the union of the sub-meshes, from the renderer, not
    // the filter; its vertices are in world space already.
    dynamic_array<uint32_t> subsets;
    // Both materials name sub-mesh 1, so the union is just that triangle's box. Its corners (-1,
    // -1, -1), (1, -1, -1) and (4, 0, 0) give a centre of (1.5, -0.5, -0.5).
    subsets.push_back(1);
    subsets.push_back(1);
    renderer.SetSubsetIndices(subsets);
    // The subsets changed what the renderer covers, so its bounds are marked for recomputing
    // before the queries read them.
    renderer.SetBoundsDirty();

    AABB box;
    ASSERT_TRUE(CalculateLocalAABB(gameObject, box));
    // The vertices are already in world space, so the local box is found by undoing the object's
    // position: centre x is 1.5 - 5 = -3.5.
    ExpectNear(box.m_Center, twoParts.GetSubMesh(1).localAABB.m_Center - Vector3f(5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(CalculateWorldAABB(gameObject, box));
    ExpectNear(box.m_Center, twoParts.GetSubMesh(1).localAABB.m_Center);

    // A hidden renderer no longer counts, and the query falls back to the filter's mesh, which is
    // still the first box and is placed by the object's transform at x = 5.
    renderer.SetVisible(false);
    ASSERT_TRUE(CalculateWorldAABB(gameObject, box)) << "the filter mesh answers";
    ExpectNear(box.m_Center, Vector3f(5.0f, 0.0f, 0.0f));
    ExpectNear(box.m_Extent, Vector3f(1.0f, 1.0f, 1.0f));

    gameObject.GetComponent<MeshFilter>().SetSharedMesh(static_cast<Mesh*>(nullptr));
    // With no visible renderer and no filter mesh there is nothing to measure. The box still holds
    // the previous answer, so this also checks that a failed query resets it to zero.
    EXPECT_FALSE(CalculateLocalAABB(gameObject, box));
    EXPECT_EQ(box, AABB::zero);
}

TEST_F(MeshRendererTest, UploadsFollowWhatChangedAndALostBufferGoesUpWhole)
{
    Mesh& mesh = NewBoxMesh();
    CountingVBO& vbo = VBOOf(mesh);
    // Read after VBOOf has caused the first upload; everything below is counted from here.
    const int vertices = vbo.vertexUploads, indices = vbo.indexUploads;
    uint32_t missing = 0;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        uint32_t channels;
        int vertexUploads, indexUploads;
    };
    const Vector3f moved[8] = {};
    const UInt16 tris[] = {0, 2, 1};
    // The steps run in order on one buffer and build on each other. "fewer channels" costs nothing
    // only because the step before it left normals in the buffer beside the positions, and "lost"
    // expects indices as well as vertices to go up although only the vertex buffer reports the
    // loss.
    const Step steps[] = {
        {"unchanged", [] {}, kShaderChannelMaskVertex, 0, 0},
        {"a new channel", [] {}, kShaderChannelMaskVertex | kShaderChannelMaskNormal, 1, 0},
        {"fewer channels", [] {}, kShaderChannelMaskVertex, 0, 0},
        {"positions", [&] { mesh.SetVertices(moved, 8); }, kShaderChannelMaskVertex, 1, 0},
        {"indices", [&] { mesh.SetIndices16(tris, 3, 0, false); }, kShaderChannelMaskVertex, 0, 1},
        {"lost", [&] { vbo.lost = true; }, kShaderChannelMaskVertex, 1, 1},
    };
    int expectedVertices = vertices, expectedIndices = indices;
    for (const Step& step : steps)
    {
        step.change();
        // The same buffer object must come back at every step: changes refill it and never replace
        // it.
        EXPECT_EQ(mesh.GetSharedVBO(step.channels, missing), &vbo) << step.what;
        expectedVertices += step.vertexUploads;
        expectedIndices += step.indexUploads;
        EXPECT_EQ(vbo.vertexUploads, expectedVertices) << step.what;
        EXPECT_EQ(vbo.indexUploads, expectedIndices) << step.what;
    }
    EXPECT_EQ(mesh.GetSharedVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0, missing), &vbo);
    // A channel the mesh doesn't have is reported in missing, and the buffer is still returned.
    // Only the texture coordinate bit is set, since positions are present.
    EXPECT_EQ(missing, uint32_t(kShaderChannelMaskTexCoord0));
}

TEST_F(MeshRendererTest, RenderDrawsTheClampedSubMesh)
{
    Mesh& mesh = NewBoxMesh(Vector3f(1.0f, 1.0f, 1.0f), 2);
    GameObject& gameObject = NewMeshObject("Box", &mesh);
    MeshRenderer& renderer = gameObject.GetComponent<MeshRenderer>();
    ShaderLang::ChannelAssigns channels;
    // Drawing needs at least one bound channel; the fake buffer ignores the binding and records
    // only the counts.
    channels.Bind(0, 1);
    renderer.Render(0, channels);
    // Index 7 is past the end and is clamped to the last sub-mesh, number 1, which has 3 indices.
    // The first call draws the 6 of sub-mesh 0.
    renderer.Render(7, channels);
    EXPECT_EQ(VBOOf(mesh).drawnIndices, (std::vector<uint32_t>{6, 3}));

    Mesh& empty = NewBoxMesh();
    empty.Clear(false);
    renderer.SetSharedMesh(&empty);
    renderer.Render(0, channels);
    EXPECT_EQ(VBOOf(mesh).drawnIndices.size(), 2u) << "a mesh without indices draws nothing";
}

TEST_F(MeshRendererTest, ARendererHandsItsOwnValuesToTheDeviceBeforeItsDraw)
{
    Mesh& mesh = NewBoxMesh();
    GameObject& gameObject = NewMeshObject("Box", &mesh);
    MeshRenderer& renderer = gameObject.GetComponent<MeshRenderer>();
    ShaderLang::ChannelAssigns channels;
    channels.Bind(0, 1);
    renderer.Render(0, channels);
    // A renderer without values of its own must not call the device at all, rather than pass an
    // empty block.
    EXPECT_TRUE(countingDevice->propertyBlocks.empty());

    auto* block = new RendererPropertyBlock;
    block->values = {1, 0, 0, 1};
    block->properties = {{7, kRendererPropertyVector, 0}};
    renderer.SetCustomProperties(block);
    renderer.Render(0, channels);
    using Handed = std::pair<const RendererPropertyBlock*, size_t>;
    // The 1 is the number of draws already made when the block arrived: the first Render had drawn
    // and the second had not yet. A block handed over after its draw would show 2.
    EXPECT_EQ(countingDevice->propertyBlocks, (std::vector<Handed>{{block, 1}}));
    EXPECT_EQ(VBOOf(mesh).drawnIndices.size(), 2u);
}

// Batch drawing ----------------------------------------------------------------------------

// A mesh of `count` vertices along x with positions, normals and uvs, and one
// triangle (0, 1, count - 1).
Mesh& NewStripOfVertices(std::vector<int>& owned, uint32_t count)
{
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->OnAfterLoad(kAfterLoadCreatedInCode);
    std::vector<Vector3f> positions(count), normals(count, Vector3f(0, 0, -1));
    std::vector<Vector2f> uvs(count);
    for (uint32_t i = 0; i < count; ++i)
        positions[i] = Vector3f(static_cast<float>(i), 0, 0);
    mesh->SetVertices(positions.data(), count);
    mesh->SetNormals(normals.data(), count);
    mesh->SetUv(0, uvs.data(), count);
    // The last index makes the triangle span the whole vertex range. A batch copies the range a
    // sub-mesh spans, so a mesh of 900 vertices costs 900 in the chunk although it draws only 3
    // indices.
    const UInt16 triangle[] = {0, 1, static_cast<UInt16>(count - 1)};
    mesh->SetIndices16(triangle, 3, 0, false);
    // This free function can't reach the fixture's private list, so the caller passes its own and
    // has to delete the meshes by these IDs.
    owned.push_back(mesh->GetInstanceID());
    return *mesh;
}

class MeshBatchingTest : public MeshRendererTest
{
protected:
    static MeshRenderer& MeshRendererOf(const BatchInstance& instance)
    {
        // Valid because InstancesOf puts nothing but MeshRenderers into the instances.
        return *static_cast<MeshRenderer*>(instance.renderer);
    }
    void TearDown() override
    {
        for (int id : owned)
        {
            if (Object* mesh = Object::InstanceIDToLoadedObject(id))
                DeleteObject(mesh);
        }
        MeshRendererTest::TearDown();
    }
    // One instance per mesh, each moved by (10 i, 0, 0).
    std::vector<BatchInstance> InstancesOf(const std::vector<Mesh*>& meshes)
    {
        std::vector<BatchInstance> instances;
        for (size_t i = 0; i < meshes.size(); ++i)
        {
            const Vector3f position(10.0f * static_cast<float>(i), 0, 0);
            GameObject& object = NewMeshObject("Batched", meshes[i], position);
            BatchInstance instance;
            // The matrix repeats the position given to the object, as RenderMultiple places
            // vertices by the instance and not by looking up the transform. Instance 1 sits at
            // (10, 0, 0).
            instance.matrix = Matrix4x4f::MakeTranslation(position);
            instance.renderer = &object.GetComponent<MeshRenderer>();
            instance.transformFlags = kNoScaleTransform;
            instances.push_back(instance);
        }
        return instances;
    }
    // Adds up the plain draws that reached each mesh's own buffer; batched draws don't count. A
    // mesh listed twice would be counted twice, so pass each one once however many instances share
    // it.
    int SingleDraws(const std::vector<Mesh*>& meshes)
    {
        int draws = 0;
        for (Mesh* mesh : meshes)
            draws += static_cast<int>(VBOOf(*mesh).drawnIndices.size());
        return draws;
    }
    ShaderLang::ChannelAssigns PositionsNormalsUvs()
    {
        ShaderLang::ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kInputTargetVertex);
        channels.Bind(kShaderChannelNormal, kInputTargetNormal);
        channels.Bind(kShaderChannelTexCoord0, kInputTargetTexCoord0);
        return channels;
    }
    std::vector<int> owned;
};

TEST_F(MeshBatchingTest, TwentyCubesBecomeOneDrawInWorldSpace)
{
    std::vector<Mesh*> cubes;
    for (int i = 0; i < 20; ++i)
        cubes.push_back(&NewBoxMesh());
    const std::vector<BatchInstance> instances = InstancesOf(cubes);
    ShaderLang::ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kInputTargetVertex);
    channels.Bind(kShaderChannelNormal, kInputTargetNormal);

    // Collected and flushed the way a render loop does.
    BatchRenderer batch;
    // One node is reused for all cubes, so Add has to take the matrix at the call. If it kept only
    // a reference, the second cube would end up at the last cube's x of 190.
    VisibleNode node;
    for (const BatchInstance& instance : instances)
    {
        node.transformInfo.worldMatrix = instance.matrix;
        batch.Add(instance.renderer, 0, &channels, node, kNoScaleTransform);
    }
    batch.Flush();

    CapturingDynamicVBO& chunk = countingDevice->chunks;
    EXPECT_EQ(chunk.draws, 1);
    EXPECT_EQ(SingleDraws(cubes), 0);
    EXPECT_EQ(countingDevice->GetFrameStats().batches, 1);
    // The cube's one sub-mesh spans its vertices 0 to 3: four vertices each.
    EXPECT_EQ(chunk.releasedVertices, 80u);
    // Twenty cubes of 6 indices each. This is an ASSERT because the next check reads indices 6 to
    // 8 and needs them to exist.
    ASSERT_EQ(chunk.indices.size(), 120u);
    // The second cube's first triangle: its vertices 0, 1, 2 are chunk vertices 4, 5, 6.
    EXPECT_EQ(std::vector<uint16_t>(chunk.indices.begin() + 6, chunk.indices.begin() + 9),
              (std::vector<uint16_t>{4, 5, 6}));
    // Chunk vertex 4 (position and normal, 24 bytes each) is the second cube's
    // corner (-0.5, -0.5, -0.5) moved by (10, 0, 0).
    float corner[3];
    std::memcpy(corner, chunk.vertices.data() + 4 * 24, sizeof(corner));
    EXPECT_FLOAT_EQ(corner[0], 9.5f);
    EXPECT_FLOAT_EQ(corner[1], -0.5f);
}

TEST_F(MeshBatchingTest, ThreeHundredVerticesUnderThreeChannelsBatchAndOneMoreDoesNot)
{
    const ShaderLang::ChannelAssigns channels = PositionsNormalsUvs();
    // The limit depends on vertices times channels: 300 * 3 = 900 still batches and 301 * 3 = 903
    // does not. The run-length test further down uses 900 vertices under one channel, the same
    // product.
    for (const auto& [vertices, batched] : {std::pair{300u, true}, std::pair{301u, false}})
    {
        SCOPED_TRACE(vertices);
        // Both rounds share one device, so the count of the first must not leak into the second.
        countingDevice->chunks.draws = 0;
        std::vector<Mesh*> meshes = {&NewStripOfVertices(owned, vertices), &NewStripOfVertices(owned, vertices)};
        const std::vector<BatchInstance> instances = InstancesOf(meshes);
        instances[0].renderer->RenderMultiple(instances.data(), 2, channels);
        EXPECT_EQ(countingDevice->chunks.draws, batched ? 1 : 0);
        EXPECT_EQ(SingleDraws(meshes), batched ? 0 : 2);
    }
}

TEST_F(MeshBatchingTest, ARefusedChunkDrawsTheRunOneByOne)
{
    countingDevice->chunks.refuse = true;
    std::vector<Mesh*> cubes = {&NewBoxMesh(), &NewBoxMesh(), &NewBoxMesh()};
    const std::vector<BatchInstance> instances = InstancesOf(cubes);
    ShaderLang::ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kInputTargetVertex);
    // The three cubes qualify for a batch, so only the refused chunk stands in the way.
    // RenderMultiple must then fall back to single draws without losing an instance or counting a
    // batch.
    instances[0].renderer->RenderMultiple(instances.data(), 3, channels);
    EXPECT_EQ(SingleDraws(cubes), 3);
    EXPECT_EQ(countingDevice->chunks.draws, 0);
    EXPECT_EQ(countingDevice->GetFrameStats().batches, 0);
}

TEST_F(MeshBatchingTest, RunsEndAtAMissingChannelAScaleChangeAndBeforeSixteenBitIndicesWrap)
{
    // A pass reading uvs the cubes lack is never batched.
    std::vector<Mesh*> cubes = {&NewBoxMesh(), &NewBoxMesh()};
    std::vector<BatchInstance> instances = InstancesOf(cubes);
    instances[0].renderer->RenderMultiple(instances.data(), 2, PositionsNormalsUvs());
    EXPECT_EQ(SingleDraws(cubes), 2);
    EXPECT_EQ(countingDevice->chunks.draws, 0);

    // Scale kinds 1, 1, 2: one batch of two, then a single draw.
    std::vector<Mesh*> three = {&NewBoxMesh(), &NewBoxMesh(), &NewBoxMesh()};
    instances = InstancesOf(three);
    // Only the flag changes, not the matrix, so the flag alone is what ends the run.
    instances[2].transformFlags = kUniformScaleTransform;
    ShaderLang::ChannelAssigns positions;
    positions.Bind(kShaderChannelVertex, kInputTargetVertex);
    instances[0].renderer->RenderMultiple(instances.data(), 3, positions);
    EXPECT_EQ(countingDevice->chunks.draws, 1);
    EXPECT_EQ(SingleDraws(three), 1);

    // 900 vertices each under one channel: 72 meshes make 64,800 vertices, a
    // 73rd would pass 65,535 and is drawn on its own.
    Mesh& big = NewStripOfVertices(owned, 900);
    // The same mesh 73 times, each with its own object and matrix. Sharing a mesh does not shrink
    // the chunk, because every instance writes its own transformed vertices.
    std::vector<Mesh*> many(73, &big);
    instances = InstancesOf(many);
    countingDevice->chunks.draws = 0;
    instances[0].renderer->RenderMultiple(instances.data(), 73, positions);
    EXPECT_EQ(countingDevice->chunks.draws, 1);
    EXPECT_EQ(countingDevice->chunks.releasedVertices, 64800u);
    // The mesh is passed once, not 73 times, so the single leftover draw is counted once.
    EXPECT_EQ(SingleDraws({&big}), 1);
}

TEST_F(MeshBatchingTest, StaticallyBatchedRenderersOfOneMeshShareOneIndexedDraw)
{
    // Two sub-meshes of one combined mesh (6 and 3 indices), one renderer
    // each; a third renderer of another mesh ends the run.
    Mesh& combined = NewBoxMesh(Vector3f(1, 1, 1), 2);
    Mesh& other = NewBoxMesh(Vector3f(1, 1, 1), 2);
    std::vector<BatchInstance> instances = InstancesOf({&combined, &combined, &other});
    for (int i = 0; i < 3; ++i)
    {
        MeshRenderer& renderer = MeshRendererOf(instances[i]);
        renderer.SetSharedMesh(i < 2 ? &combined : &other);
        dynamic_array<uint32_t> subsets;
        // Gives subsets 0, 1 and 0. The third renderer therefore draws the 6-index sub-mesh of the
        // other mesh.
        subsets.push_back(static_cast<uint32_t>(i % 2));
        renderer.SetSubsetIndices(subsets);
        instances[i].subsetIndex = i % 2;
        // The vertices of a statically batched mesh are already in world space, so the instances
        // share one identity matrix in place of the offsets InstancesOf gave them.
        instances[i].matrix = Matrix4x4f::identity;
    }
    ShaderLang::ChannelAssigns positions;
    positions.Bind(kShaderChannelVertex, kInputTargetVertex);
    instances[0].renderer->RenderMultiple(instances.data(), 3, positions);
    // One draw with both index lists joined: 6 + 3 = 9. It goes through the mesh's own buffer, so
    // no vertex is copied into a chunk.
    EXPECT_EQ(VBOOf(combined).customIndexCounts, (std::vector<uint32_t>{9}));
    EXPECT_TRUE(VBOOf(combined).drawnIndices.empty());
    EXPECT_EQ(VBOOf(other).drawnIndices, (std::vector<uint32_t>{6})) << "a run of one draws on its own";
    EXPECT_EQ(countingDevice->GetFrameStats().batches, 1);
    EXPECT_EQ(countingDevice->chunks.draws, 0) << "never a dynamic batch";
}
// Through the vertex-lit loop: five cubes of one mesh and material in a
// row batch into one draw; a renderer with values of its own in the middle
// is taken out of the run and drawn on its own (a batch would not carry its
// values), splitting the rest into two batches.
TEST_F(MeshBatchingTest, ARendererWithItsOwnValuesIsDrawnOnItsOwnByTheLoop)
{
    ShaderLang::InitShaderLang();
    auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    // Compiling the script may print, so the output is captured and dropped. The capture has to be
    // closed again before any other can start.
    testing::internal::CaptureStdout();
    shader->SetScript(R"_(Shader "Test/Vertex" {
SubShader { Pass { Tags { "LightMode" = "Vertex" } Lighting Off } }
Fallback Off
})_");
    testing::internal::GetCapturedStdout();
    Orvex::Material* material = Orvex::Material::CreateMaterial(shader, 0);
    Mesh& mesh = NewStripOfVertices(owned, 4);
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 5; ++i)
    {
        // Depths 10 to 14 give the five a definite order, which decides who is neighbour to whom
        // in the run.
        GameObject& object = NewMeshObject("Cube", &mesh, Vector3f(0, 0, 10.0f + static_cast<float>(i)));
        MeshRenderer& renderer = object.GetComponent<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Orvex::Material>(material), 0);
        renderers.push_back(&renderer);
    }
    Camera& camera = NewCamera("Camera");
    camera.SetRenderingPath(kRenderPathVertexLit);
    // One whole frame. Pending renderer updates are flushed first so that culling, and then
    // drawing, work from the current state.
    const auto frame = [&] {
        Renderer::FlushPendingUpdates();
        camera.StandaloneCull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    };
    frame();
    CapturingDynamicVBO& chunks = countingDevice->chunks;
    EXPECT_EQ(chunks.draws, 1) << "all five in one batch";
    EXPECT_TRUE(VBOOf(mesh).drawnIndices.empty());

    auto* block = new RendererPropertyBlock;
    block->values = {1, 0, 0, 1};
    block->properties = {{7, kRendererPropertyVector, 0}};
    // The third of five, at depth 12, leaves two on each side. An end position would leave only
    // one batch of four.
    renderers[2]->SetCustomProperties(block);
    chunks.draws = 0;
    frame();
    EXPECT_EQ(chunks.draws, 2) << "the two nearer and the two farther";
    EXPECT_EQ(VBOOf(mesh).drawnIndices.size(), 1u) << "the middle one alone";
    using Handed = std::pair<const RendererPropertyBlock*, size_t>;
    // The 0 says that no plain draw had reached the mesh's buffer yet: the earlier frame and the
    // nearer pair went through the dynamic chunk, which is not counted there.
    EXPECT_EQ(countingDevice->propertyBlocks, (std::vector<Handed>{{block, 0}})) << "its values, before its draw";
    // The material goes before the shader it was created from.
    DeleteObject(material);
    DeleteObject(shader);
    Shader::CleanupShaders();
}
} // namespace
