// Renderer components in the scene: membership through the pending list,
// dirtiness, the scale split, lightmap indices and materials.

#include <gtest/gtest.h>

#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using RendererTest = CameraTest;

// Joining the scene and leaving it are not symmetrical: joining waits for FlushPendingUpdates,
// while leaving takes effect inside the setter. A handle of -1 means the renderer has no node.
TEST_F(RendererTest, EnablingQueuesAndDisablingRemovesAtOnce)
{
    TestRenderer& renderer = NewRenderer("Box", Vector3f(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(renderer.GetSceneHandle(), -1) << "joins at the next flush";
    Renderer::FlushPendingUpdates();
    ASSERT_EQ(renderer.GetSceneHandle(), 0);
    EXPECT_EQ(scene->GetRendererAABB(0).m_Center, Vector3f(0.0f, 0.0f, 10.0f));

    renderer.SetEnabled(false);
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    EXPECT_EQ(scene->GetNodeCount(), 0);
    renderer.SetEnabled(true);
    // Enabling again goes through the pending list just like the first time, so the scene is still
    // empty here.
    EXPECT_EQ(scene->GetNodeCount(), 0);
    Renderer::FlushPendingUpdates();
    EXPECT_EQ(scene->GetNodeCount(), 1);
    // Hiding an enabled renderer takes its node out at once too, with no flush in between.
    renderer.SetVisible(false);
    EXPECT_EQ(scene->GetNodeCount(), 0);
}

TEST_F(RendererTest, ARendererRefusedByALockedSceneIsQueuedAgain)
{
    TestRenderer& renderer = NewRenderer("Box", Vector3f(0.0f, 0.0f, 10.0f));
    scene->SetLocked(true);
    // The flush cannot add the node while the scene is locked. The renderer has to stay pending,
    // or it would be lost from the scene until something else queued it.
    Renderer::FlushPendingUpdates();
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    EXPECT_TRUE(renderer.IsPendingUpdate());
    scene->SetLocked(false);
    // Nothing touches the renderer between the two flushes, so it is the entry kept from the
    // refused attempt that brings it in.
    Renderer::FlushPendingUpdates();
    EXPECT_EQ(renderer.GetSceneHandle(), 0);
}

TEST_F(RendererTest, MovesQueueOneBoundsRefreshUntilTheNextCull)
{
    TestRenderer& renderer = NewRenderer("Box", Vector3f::zero);
    // The node must exist before the moves, since the dirty flag is read from node 0.
    Renderer::FlushPendingUpdates();
    Transform& transform = TransformOf(renderer.GetGameObject());
    for (float z : {1.0f, 2.0f, 3.0f})
        transform.SetPosition(Vector3f(0.0f, 0.0f, z));
    // Three moves leave the value at 1, not 3: it marks the bounds as stale and does not count the
    // changes.
    EXPECT_EQ(scene->GetRendererNode(0).dirtyBounds, 1);
    Camera& camera = NewCamera("Camera", Vector3f(0.0f, 0.0f, -10.0f));
    camera.StandaloneCull();
    EXPECT_EQ(scene->GetRendererNode(0).dirtyBounds, 0);
    // The cull reads the position as it stands then, so the centre is at z = 3 and the positions 1
    // and 2 leave no trace.
    EXPECT_EQ(scene->GetRendererAABB(0).m_Center, Vector3f(0.0f, 0.0f, 3.0f));
}

TEST_F(RendererTest, ScaleIsSplitFromTheWorldMatrix)
{
    // A uniform scale stays in the matrix, and invScale is its reciprocal: 2 gives 0.5. A
    // non-uniform scale is taken out of the matrix and put into the local box instead: x scale 2
    // turns the half extent 0.5 into 1, while the matrix diagonal stays 1.
    const struct
    {
        Vector3f parentScale;
        float invScale;
        Vector3f drawnScale;
        Vector3f localExtent;
    } cases[] = {
        {Vector3f(2.0f, 1.0f, 1.0f), 1.0f, Vector3f(1.0f, 1.0f, 1.0f), Vector3f(1.0f, 0.5f, 0.5f)},
        {Vector3f(2.0f, 2.0f, 2.0f), 0.5f, Vector3f(2.0f, 2.0f, 2.0f), Vector3f(0.5f, 0.5f, 0.5f)},
        {Vector3f(1.0f, 1.0f, 1.0f), 1.0f, Vector3f(1.0f, 1.0f, 1.0f), Vector3f(0.5f, 0.5f, 0.5f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.parentScale.x + c.parentScale.y);
        GameObject& parent = NewObject("Parent");
        TransformOf(parent).SetLocalScale(c.parentScale);
        TestRenderer& renderer = NewRenderer("Box", Vector3f(1.0f, 0.0f, 0.0f));
        TransformOf(renderer.GetGameObject()).SetParent(&TransformOf(parent), 0);
        const TransformInfo& info = renderer.GetTransformInfo();
        EXPECT_FLOAT_EQ(info.invScale, c.invScale);
        EXPECT_FLOAT_EQ(info.worldMatrix.Get(0, 0), c.drawnScale.x);
        EXPECT_FLOAT_EQ(info.worldMatrix.Get(1, 1), c.drawnScale.y);
        ExpectNear(info.localAABB.m_Extent, c.localExtent);
        // The world box comes out the same whichever side carries the scale, so one formula covers
        // all three cases.
        ExpectNear(info.worldAABB.m_Extent, Scale(c.parentScale, Vector3f(0.5f, 0.5f, 0.5f)));
        Destroy(parent);
    }
}

TEST_F(RendererTest, LightmapIndicesOutsideAByteAreRefused)
{
    TestRenderer& renderer = NewRenderer("Box", Vector3f::zero);
    // 253 is the highest index here that counts as lightmapped. 254 reads back unchanged but is
    // not lightmapped, and 255 reads back as -1 without an error. 300 and -7 log the error and
    // read back as -1.
    const struct
    {
        int set;
        int read;
        bool lightmapped;
        bool error;
    } cases[] = {
        {3, 3, true, false}, {253, 253, true, false}, {254, 254, false, false}, {-1, -1, false, false},
        {300, -1, false, true}, {-7, -1, false, true}, {255, -1, false, false},
    };
    // One renderer serves all the cases, so each starts from the index that the case before it
    // left. The log capture is fresh every time.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.set);
        LogCapture log;
        renderer.SetLightmapIndexInt(c.set);
        EXPECT_EQ(renderer.GetLightmapIndexInt(), c.read);
        EXPECT_EQ(renderer.IsLightmappedForRendering(), c.lightmapped);
        // The whole list of messages is compared, so an unexpected message fails a case as much as
        // a missing one.
        EXPECT_EQ(log.Messages(), c.error ? std::vector<std::string>{"Lightmap index must be less than 256"}
                                          : std::vector<std::string>{});
    }
}

TEST_F(RendererTest, SubsetIndicesFollowTheMaterialCount)
{
    TestRenderer& renderer = NewRenderer("Box", Vector3f::zero);
    // Without batching a subset has the same index as its material, which gives 0 and 1 here.
    renderer.SetMaterialCount(2);
    EXPECT_EQ(renderer.GetSubsetIndex(0), 0);
    EXPECT_EQ(renderer.GetSubsetIndex(1), 1);
    dynamic_array<uint32_t> batched;
    batched.push_back(5);
    batched.push_back(6);
    renderer.SetSubsetIndices(batched);
    // Growing from two materials to three keeps the batched indices 5 and 6, and the new entry
    // takes its own position, 2.
    renderer.SetMaterialCount(3);
    ASSERT_EQ(renderer.GetSubsetIndices().size(), 3u);
    EXPECT_EQ(renderer.GetSubsetIndex(0), 5);
    EXPECT_EQ(renderer.GetSubsetIndex(1), 6);
    EXPECT_EQ(renderer.GetSubsetIndex(2), 2);
    // Statically batched without a root: placed by the identity transform.
    EXPECT_EQ(renderer.GetRenderTransform().GetPosition(), Vector3f::zero);
}

TEST_F(RendererTest, AnInstantiatedMaterialIsStoredAtItsIndex)
{
    // The class must be registered before CreateObject can make a material.
    Orvex::Material::RegisterClass();
    TestRenderer& renderer = NewRenderer("Box", Vector3f::zero);
    auto* material = CreateObject<Orvex::Material>(kAfterLoadCreatedInCode, kMemBaseObject);
    renderer.SetMaterialCount(1);
    material->SetName("Crate");
    renderer.SetMaterial(material, 0);
    // The first request copies the material and puts the copy into entry 0. The source material
    // stays as it was and still has to be deleted by the test.
    Orvex::Material* instance = renderer.GetAndAssignInstantiatedMaterial(0, false);
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, material);
    EXPECT_STREQ(instance->GetName(), "Crate (Instance)");
    EXPECT_EQ(renderer.GetMaterial(0).GetInstanceID(), instance->GetInstanceID());
    // The renderer's own copy is handed back, not copied again.
    EXPECT_EQ(renderer.GetAndAssignInstantiatedMaterial(0, false), instance);
    EXPECT_EQ(renderer.GetMaterialCount(), 1);
    // A negative index gives null and does not touch the entries.
    EXPECT_EQ(renderer.GetAndAssignInstantiatedMaterial(-1, false), nullptr);

    // The copy handed out last is not handed out again once the entry holds
    // another material, nor once it is destroyed.
    auto* other = CreateObject<Orvex::Material>(kAfterLoadCreatedInCode, kMemBaseObject);
    other->SetName("Stone");
    renderer.SetMaterial(other, 0);
    Orvex::Material* otherCopy = renderer.GetAndAssignInstantiatedMaterial(0, false);
    ASSERT_NE(otherCopy, nullptr);
    EXPECT_STREQ(otherCopy->GetName(), "Stone (Instance)");
    EXPECT_EQ(renderer.GetAndAssignInstantiatedMaterial(0, false), otherCopy);
    // The entry still refers to the copy when it is destroyed. The next call must notice that and
    // not return the dead pointer it handed out last.
    DeleteObject(otherCopy);
    EXPECT_EQ(renderer.GetAndAssignInstantiatedMaterial(0, false), nullptr) << "no material, no default to copy";
    // This is an earlier copy, not the one handed out most recently. It is still recognised as an
    // instance and returned as it is, so no "(Instance) (Instance)" copy appears.
    renderer.SetMaterial(instance, 0);
    EXPECT_EQ(renderer.GetAndAssignInstantiatedMaterial(0, false), instance);
    DeleteObject(other);
    DeleteObject(instance);
    DeleteObject(material);
}
} // namespace
