// The components that draw meshes: the filter handing its mesh to the
// renderer, the renderer's bounds and scaled copy, the game object bounds
// queries, and the mesh's buffer uploads as drawing asks for them.

#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Filters/Mesh/GameObjectBounds.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Mesh/MeshRendererClasses.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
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
[[maybe_unused]] const bool s_MeshRendererClasses = AddObjectModelTestClass(&RegisterMeshRendererTestClasses, &InitializeMeshRendererTestClasses);

// Counts uploads and draws; can pretend its device buffer was lost.
class CountingVBO : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData&) override { ++vertexUploads; lost = false; }
    void UpdateIndexData(const IndexBufferData&) override { ++indexUploads; }
    void DrawVBO(const ChannelBinding&, uint32_t, uint32_t indexCount, bool, uint32_t, uint32_t, uint32_t,
                 uint32_t missing, uint32_t, int) override
    {
        drawnIndices.push_back(indexCount);
        lastMissing = missing;
    }
    void DrawCustomIndexed(const ChannelBinding&, const uint16_t*, uint32_t, bool, uint32_t, uint32_t, uint32_t,
                           uint32_t, uint32_t) override
    {
    }
    bool IsVertexBufferLost() const override { return lost; }
    bool MapVertexStream(VertexBufferData&) override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }
    void UnmapVertexStream() override {}

    int vertexUploads = 0;
    int indexUploads = 0;
    bool lost = false;
    uint32_t lastMissing = 0;
    std::vector<uint32_t> drawnIndices;
};

class CountingDevice : public RecordingDevice
{
public:
    VBO* CreateVBO() override
    {
        auto* vbo = new CountingVBO();
        RegisterVBO(*vbo);
        vbos.push_back(vbo);
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override
    {
        std::erase(vbos, vbo);
        delete vbo;
    }
    std::vector<CountingVBO*> vbos;
};

class MeshRendererTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        countingDevice = new CountingDevice();
        SetGfxDevice(countingDevice);
    }
    void TearDown() override
    {
        // Tests may delete meshes themselves.
        for (int id : m_Meshes)
        {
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
            positions.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
            normals.emplace_back(0.0f, 0.0f, -1.0f);
        }
        // Sub-mesh s shifted by s along x.
        for (int s = 1; s < subMeshes; ++s)
            positions.push_back(Vector3f(static_cast<float>(s) * 4.0f, 0.0f, 0.0f));
        normals.resize(positions.size(), Vector3f(0.0f, 0.0f, -1.0f));
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetNormals(normals.data(), normals.size());
        mesh->SetSubMeshCount(static_cast<UInt32>(subMeshes));
        const UInt16 first[] = {0, 1, 2, 1, 3, 2};
        mesh->SetIndices16(first, 6, 0, false);
        for (int s = 1; s < subMeshes; ++s)
        {
            const UInt16 tri[] = {0, 1, static_cast<UInt16>(7 + s)};
            mesh->SetIndices16(tri, 3, static_cast<UInt32>(s), false);
        }
        mesh->RecalculateBounds();
        m_Meshes.push_back(mesh->GetInstanceID());
        return *mesh;
    }
    CountingVBO& VBOOf(Mesh& mesh)
    {
        uint32_t missing = 0;
        return *static_cast<CountingVBO*>(mesh.GetSharedVBO(kShaderChannelMaskVertex, missing));
    }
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

TEST_F(MeshRendererTest, TheFilterHandsItsMeshToARendererAddedLater)
{
    Mesh& mesh = NewBoxMesh();
    GameObject& gameObject = NewMeshObject("Box", &mesh);
    MeshRenderer& renderer = gameObject.GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer.GetSharedMesh().GetInstanceID(), mesh.GetInstanceID());
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), &mesh);

    Mesh& other = NewBoxMesh(Vector3f(2.0f, 2.0f, 2.0f));
    gameObject.GetComponent<MeshFilter>().SetSharedMesh(&other);
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), &other);
    ExpectNear(renderer.GetWorldAABB().m_Extent, Vector3f(1.0f, 1.0f, 1.0f));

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
    Vector3f corner = -Vector3f::infinityVec;
    for (auto it = copy->GetVertexBegin(); it != copy->GetVertexEnd(); ++it)
        corner = Max(corner, *it);
    ExpectNear(corner, Vector3f(0.5f, 1.0f, 0.5f));
    ExpectNear(renderer.GetTransformInfo().localAABB.m_Extent, Vector3f(0.5f, 1.0f, 0.5f));

    transform.SetLocalScale(Vector3f(1.0f, 2.000001f, 1.0f));
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), copy) << "a change below 1e-5 keeps the copy";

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
    Mesh& twoParts = NewBoxMesh(Vector3f(2.0f, 2.0f, 2.0f), 2);
    renderer.SetSharedMesh(&twoParts);
    // Statically batched: the union of the sub-meshes, from the renderer, not
    // the filter; its vertices are in world space already.
    dynamic_array<uint32_t> subsets;
    subsets.push_back(1);
    subsets.push_back(1);
    renderer.SetSubsetIndices(subsets);
    renderer.SetBoundsDirty();

    AABB box;
    ASSERT_TRUE(CalculateLocalAABB(gameObject, box));
    ExpectNear(box.m_Center, twoParts.GetSubMesh(1).localAABB.m_Center - Vector3f(5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(CalculateWorldAABB(gameObject, box));
    ExpectNear(box.m_Center, twoParts.GetSubMesh(1).localAABB.m_Center);

    renderer.SetVisible(false);
    ASSERT_TRUE(CalculateWorldAABB(gameObject, box)) << "the filter mesh answers";
    ExpectNear(box.m_Center, Vector3f(5.0f, 0.0f, 0.0f));
    ExpectNear(box.m_Extent, Vector3f(1.0f, 1.0f, 1.0f));

    gameObject.GetComponent<MeshFilter>().SetSharedMesh(static_cast<Mesh*>(nullptr));
    EXPECT_FALSE(CalculateLocalAABB(gameObject, box));
    EXPECT_EQ(box, AABB::zero);
}

TEST_F(MeshRendererTest, UploadsFollowWhatChangedAndALostBufferGoesUpWhole)
{
    Mesh& mesh = NewBoxMesh();
    CountingVBO& vbo = VBOOf(mesh);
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
        EXPECT_EQ(mesh.GetSharedVBO(step.channels, missing), &vbo) << step.what;
        expectedVertices += step.vertexUploads;
        expectedIndices += step.indexUploads;
        EXPECT_EQ(vbo.vertexUploads, expectedVertices) << step.what;
        EXPECT_EQ(vbo.indexUploads, expectedIndices) << step.what;
    }
    EXPECT_EQ(mesh.GetSharedVBO(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0, missing), &vbo);
    EXPECT_EQ(missing, uint32_t(kShaderChannelMaskTexCoord0));
}

TEST_F(MeshRendererTest, RenderDrawsTheClampedSubMesh)
{
    Mesh& mesh = NewBoxMesh(Vector3f(1.0f, 1.0f, 1.0f), 2);
    GameObject& gameObject = NewMeshObject("Box", &mesh);
    MeshRenderer& renderer = gameObject.GetComponent<MeshRenderer>();
    ShaderLang::ChannelAssigns channels;
    channels.Bind(0, 1);
    renderer.Render(0, channels);
    renderer.Render(7, channels);
    EXPECT_EQ(VBOOf(mesh).drawnIndices, (std::vector<uint32_t>{6, 3}));

    Mesh& empty = NewBoxMesh();
    empty.Clear(false);
    renderer.SetSharedMesh(&empty);
    renderer.Render(0, channels);
    EXPECT_EQ(VBOOf(mesh).drawnIndices.size(), 2u) << "a mesh without indices draws nothing";
}
} // namespace
