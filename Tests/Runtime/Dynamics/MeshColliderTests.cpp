// Collision meshes: welding, the cooked-mesh stream, shared and private kit
// meshes of mesh colliders, and streams that are not cooked meshes.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Dynamics/CollisionMeshData.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Tests/Runtime/Dynamics/DynamicsTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "math/Ray.h"

namespace
{
Mesh* NewMesh(const std::vector<Vector3f>& positions, const std::vector<UInt16>& indices,
              const std::vector<Vector2f>& uvs = {})
{
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetVertices(positions.data(), positions.size());
    if (!uvs.empty())
        mesh->SetUv(0, uvs.data(), uvs.size());
    if (!indices.empty())
    {
        EXPECT_TRUE(mesh->SetIndices16(indices.data(), indices.size(), 0, false));
    }
    return mesh;
}

// A unit cube (half size 0.5) of 8 corners and 12 outward triangles.
Mesh* NewCube()
{
    std::vector<Vector3f> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    return NewMesh(corners, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                             2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

// A 10 x 10 floor quad at y = 0 with texture coordinates at its corners.
Mesh* NewQuad()
{
    return NewMesh({{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}}, {0, 2, 1, 1, 2, 3},
                   {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
}
} // namespace

TEST(CollisionMesh, WeldingMergesEqualPositionsOnly)
{
    std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    std::vector<uint16_t> triangles = {0, 1, 2, 2, 3, 0};
    std::vector<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, triangles, remap));
    EXPECT_EQ(positions.size(), 3u);
    EXPECT_EQ(triangles, (std::vector<uint16_t>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(remap, (std::vector<uint16_t>{0, 1, 2, 1}));

    std::vector<Vector3f> distinct = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<uint16_t> same = {0, 1, 2};
    EXPECT_FALSE(WeldVertices(distinct, same, remap));
    EXPECT_EQ(same, (std::vector<uint16_t>{0, 1, 2}));
}

TEST(CollisionMesh, StreamGrowsByAPageOrTwiceTheStore)
{
    Orvex::MemoryStream small(nullptr, 0);
    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    small.StoreBuffer(ten, sizeof(ten));
    EXPECT_EQ(small.GetCapacity(), 4096u);
    std::vector<uint8_t> large(5000, 7);
    Orvex::MemoryStream big(nullptr, 0);
    big.StoreBuffer(large.data(), 5000);
    EXPECT_EQ(big.GetCapacity(), 10000u);

    // Reads stop at what was written, not at the capacity.
    uint8_t out[16] = {};
    EXPECT_TRUE(small.ReadBuffer(out, 10));
    EXPECT_EQ(std::memcmp(out, ten, 10), 0);
    EXPECT_EQ(small.ReadDword(), 0u);
    EXPECT_FALSE(small.ReadBuffer(out, 1));

    // A caller's buffer is read up to its size and never written.
    const uint32_t words[2] = {11, 22};
    Orvex::MemoryStream given(words, sizeof(words));
    EXPECT_EQ(given.ReadDword(), 11u);
    EXPECT_EQ(given.ReadDword(), 22u);
    EXPECT_EQ(given.ReadDword(), 0u);
    given.StoreDword(33);
    EXPECT_EQ(words[0], 11u);
}

class MeshColliderTest : public PhysicsTest
{
};

// Streams that are no cooked mesh: cut short, counts past the bytes, an
// index past the points, a NaN point. None gives a mesh or crashes.
TEST_F(MeshColliderTest, StreamsThatAreNotCookedMeshesGiveNoMesh)
{
    Orvex::MemoryStream cooked(nullptr, 0);
    const Vector3f points[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 1};
    KitMeshDesc desc;
    desc.points = points;
    desc.pointCount = 3;
    desc.triangles = triangles;
    desc.triangleCount = 2;
    ASSERT_TRUE(GetPhysicsSDK()->CookMesh(desc, cooked));
    const std::vector<uint8_t> good(cooked.GetData(), cooked.GetData() + cooked.GetSize());

    struct Case
    {
        const char* what;
        size_t offset;
        uint32_t word;
        size_t keep;
    };
    const size_t header = 24;
    const Case cases[] = {
        {"cut short", 0, 0x484D434Fu, good.size() - 1},
        {"huge point count", 12, 0xFFFFFFFFu, good.size()},
        {"triangle count past the bytes", 16, 1000, good.size()},
        {"unknown kind", 8, 9, good.size()},
        {"NaN point", header, 0x7FC00000u, good.size()},
        {"index past the points", header + 36, 0x00070007u, good.size()},
        {"empty", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        if (c.offset + 4 <= bytes.size())
            std::memcpy(bytes.data() + c.offset, &c.word, 4);
        bytes.resize(c.keep);
        LogCapture log;
        Orvex::MemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(GetPhysicsSDK()->CreateMesh(stream), nullptr) << c.what;
        EXPECT_FALSE(log.Entries().empty()) << c.what;
    }
    Orvex::MemoryStream stream(good.data(), static_cast<uint32_t>(good.size()));
    KitMesh* mesh = GetPhysicsSDK()->CreateMesh(stream);
    ASSERT_NE(mesh, nullptr);
    GetPhysicsSDK()->ReleaseMesh(mesh);
}

TEST_F(MeshColliderTest, ACubeMeshStopsAFallingSphere)
{
    Mesh* cube = NewCube();
    GameObject& ground = NewObject("Ground", Vector3f(0, -0.5f, 0));
    MeshCollider& collider = Add<MeshCollider>(ground);
    collider.SetSharedMesh(cube);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.UsesSharedKitMesh());
    GameObject& ball = NewObject("Ball", Vector3f(0, 1, 0));
    Add<SphereCollider>(ball).SetRadius(0.25f);
    AddBody(ball);
    Step(100);
    EXPECT_NEAR(TransformOf(ball).GetPosition().y, 0.25f, 0.02f);
    Destroy(ball);
    Destroy(ground);
    DeleteObject(cube);
}

// Scaled: a private mesh with the scale baked in, released with the shape;
// unscaled colliders share the mesh's one.
TEST_F(MeshColliderTest, ScaledCollidersCookPrivateMeshes)
{
    Mesh* cube = NewCube();
    GameObject& shared = NewObject("Shared");
    Add<MeshCollider>(shared).SetSharedMesh(cube);
    GameObject& scaled = NewObject("Scaled", Vector3f(5, 0, 0));
    TransformOf(scaled).SetLocalScale(Vector3f(2, 2, 2));
    TestKit()->Clear();
    MeshCollider& collider = Add<MeshCollider>(scaled);
    collider.SetSharedMesh(cube);
    EXPECT_FALSE(collider.UsesSharedKitMesh());
    EXPECT_EQ(TestKit()->Count("CookMesh"), 1);
    ASSERT_EQ(TestKit()->lastCookedPoints.size(), 8u);
    EXPECT_EQ(TestKit()->lastCookedPoints[7], Vector3f(1, 1, 1));
    RaycastHit hit;
    Ray ray;
    ray.origin = Vector3f(5, 5, 0);
    ray.direction = Vector3f(0, -1, 0);
    ASSERT_TRUE(manager->Raycast(ray, 10, hit, -1));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    TestKit()->Clear();
    Destroy(scaled);
    EXPECT_EQ(TestKit()->Count("ReleaseMesh"), 1);
    // Destroying the mesh takes the shared shape with it.
    MeshCollider* sharedCollider = shared.QueryComponent<MeshCollider>();
    ASSERT_NE(sharedCollider->GetShape(), nullptr);
    DeleteObject(cube);
    EXPECT_EQ(sharedCollider->GetShape(), nullptr);
}

// A negative scale winds the private triangles the other way.
TEST_F(MeshColliderTest, NegativeScaleFlipsTheTriangles)
{
    Mesh* quad = NewQuad();
    GameObject& floor = NewObject("Floor");
    TransformOf(floor).SetLocalScale(Vector3f(1, -1, 1));
    Add<MeshCollider>(floor).SetSharedMesh(quad);
    EXPECT_TRUE(TestKit()->lastCookFlipped);
    Destroy(floor);
    DeleteObject(quad);
}

// Setting a mesh while inactive and back again must not lose it; meshes
// without indices, and no mesh, make no shape.
TEST_F(MeshColliderTest, SharedMeshChangesAndEmptyMeshes)
{
    Mesh* a = NewCube();
    Mesh* b = NewQuad();
    Mesh* noIndices = NewMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    GameObject& object = NewObject("Object");
    MeshCollider& collider = Add<MeshCollider>(object);
    collider.SetSharedMesh(a);
    object.Deactivate(kNormalDeactivate);
    collider.SetSharedMesh(b);
    collider.SetSharedMesh(a);
    EXPECT_EQ(collider.GetSharedMesh().GetInstanceID(), a->GetInstanceID());
    object.Activate();
    EXPECT_NE(collider.GetShape(), nullptr);
    collider.SetSharedMesh(noIndices);
    EXPECT_EQ(collider.GetShape(), nullptr);
    collider.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(collider.GetShape(), nullptr);
    Destroy(object);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(noIndices);
}

// Face index and barycentrics of a hit, and the texture coordinate there;
// a face index from a script past the mesh gives (0, 0).
TEST_F(MeshColliderTest, TextureCoordinatesAtAHit)
{
    Mesh* quad = NewQuad();
    GameObject& floor = NewObject("Floor");
    MeshCollider& collider = Add<MeshCollider>(floor);
    collider.SetSharedMesh(quad);
    struct Case
    {
        Vector3f point;
        Vector2f uv;
    };
    const Case cases[] = {{{-4.999f, 0, -4.999f}, {0, 0}}, {{4.999f, 0, -4.999f}, {1, 0}},
                          {{-4.999f, 0, 4.999f}, {0, 1}}, {{0, 0, 0}, {0.5f, 0.5f}}};
    for (const Case& c : cases)
    {
        Ray ray;
        ray.origin = c.point + Vector3f(0, 2, 0);
        ray.direction = Vector3f(0, -1, 0);
        RaycastHit hit;
        ASSERT_TRUE(manager->Raycast(ray, 10, hit, -1));
        EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
        const Vector2f uv = CalculateRaycastTexCoord(hit.collider, Vector2f(hit.barycentricU, hit.barycentricV),
                                                     hit.faceIndex, 0);
        EXPECT_NEAR(uv.x, c.uv.x, 1e-3f);
        EXPECT_NEAR(uv.y, c.uv.y, 1e-3f);
    }
    for (uint32_t face : {2u, 1000000u})
    {
        const Vector2f uv = CalculateRaycastTexCoord(&collider, Vector2f(0.5f, 0.5f), face, 0);
        EXPECT_EQ(uv.x, 0.0f);
        EXPECT_EQ(uv.y, 0.0f);
    }
    Destroy(floor);
    DeleteObject(quad);
}

// A level whose mesh asks to be cooked while it loads: the cooking happens
// in the load (on the loading thread, for a level read there), and the
// colliders the level brings take the meshes with nothing left to cook.
TEST_F(MeshColliderTest, APrecookingMeshIsCookedInTheLoadAndItsCollidersCookNothing)
{
    ScratchPersistentManager files;
    const char* kLevel = "precooked.level";
    {
        Mesh* cube = NewCube();
        cube->SetMeshUsageFlags(kMeshUsagePrecookConvex | kMeshUsagePrecookTriangles);
        GameObject& ground = NewObject("Ground");
        Add<MeshCollider>(ground).SetSharedMesh(cube);
        Object* objects[] = {cube, &ground, &TransformOf(ground), ground.QueryComponent<MeshCollider>()};
        int pathID = 1;
        for (Object* object : objects)
            files.Manager().MakeObjectPersistent(object->GetInstanceID(), kLevel, pathID++);
        ASSERT_TRUE(files.Manager().WriteFile(kLevel));
        for (Object* object : objects)
            files.Manager().MakeObjectUnpersistent(object->GetInstanceID(), 0);
        Destroy(ground);
        DeleteObject(cube);
        files.Manager().UnloadStream(kLevel);
    }

    TestKit()->Clear();
    files.Manager().ReserveInstanceIDs();
    int ids[4] = {};
    ASSERT_EQ(files.Manager().LoadWholeFileThreaded(kLevel, nullptr, ids, -1, true, nullptr), 0);
    EXPECT_EQ(TestKit()->Count("CookMesh"), 2) << "the triangle and the convex mesh, in the load";
    EXPECT_EQ(TestKit()->Count("CreateMesh"), 0) << "kit meshes are made on the main thread";
    TestKit()->Clear();
    files.Manager().IntegrateAllNow();
    EXPECT_EQ(TestKit()->Count("CookMesh"), 0) << "the level's frame cooks nothing";
    EXPECT_EQ(TestKit()->Count("CreateMesh"), 2);

    auto* mesh = dynamic_cast<Mesh*>(Object::InstanceIDToLoadedObject(ids[0]));
    auto* collider = dynamic_cast<MeshCollider*>(Object::InstanceIDToLoadedObject(ids[3]));
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(collider, nullptr);
    EXPECT_NE(collider->GetShape(), nullptr);
    EXPECT_TRUE(collider->UsesSharedKitMesh());
    GameObject& convex = NewObject("Convex", Vector3f(3, 0, 0));
    MeshCollider& convexCollider = Add<MeshCollider>(convex);
    convexCollider.SetConvex(true);
    convexCollider.SetSharedMesh(mesh);
    EXPECT_TRUE(convexCollider.UsesSharedKitMesh());
    EXPECT_EQ(TestKit()->Count("CookMesh"), 0) << "the convex mesh was cooked in the load too";
    Destroy(convex);
    Destroy(collider->GetGameObject());
}

// After a load its shared meshes stand for what was read; any other
// after-load step (set up in code, activated) may follow a change, so
// colliders made afterwards cook their own.
TEST_F(MeshColliderTest, SharedMeshesGoStaleAfterAnyAfterLoadButAFilesRead)
{
    const struct
    {
        int mode;
        bool stale;
    } modes[] = {{kAfterLoadFromDisk, false}, {kAfterLoadThreaded, false}, {kAfterLoadDefault, true},
                 {kAfterLoadCreatedInCode, true}, {kAfterLoadActivated, true}};
    for (const auto& m : modes)
    {
        SCOPED_TRACE(m.mode);
        Mesh* cube = NewCube();
        GameObject& first = NewObject("First");
        Add<MeshCollider>(first).SetSharedMesh(cube);
        EXPECT_FALSE(IsSharedCollisionStale(*cube));
        cube->OnAfterLoad(m.mode);
        EXPECT_EQ(IsSharedCollisionStale(*cube), m.stale);
        GameObject& later = NewObject("Later");
        TestKit()->Clear();
        MeshCollider& collider = Add<MeshCollider>(later);
        collider.SetSharedMesh(cube);
        EXPECT_EQ(collider.UsesSharedKitMesh(), !m.stale);
        EXPECT_EQ(TestKit()->Count("CookMesh"), m.stale ? 1 : 0);
        Destroy(later);
        Destroy(first);
        DeleteObject(cube);
    }
}
