// The scene registry on its own, with plain fake renderers: handles and
// their moves, removals while locked, the culls, and the visibility bits
// across frames.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Drives a scene through adding, removing, culling and the end of a frame, and reads the outcome
// from the scene's node arrays and from counters in a fake renderer. A renderer's handle is its
// index in those arrays, so removing one renderer can change the handle of another. A cull both
// collects what passes the tests and sends notices to renderers that come into view, and
// NotifyBecameInvisible then closes the frame for those that were lost. Removals asked for while
// the scene is locked wait for EndCameraRender. The fixture owns most renderers and empties the
// scene while they still exist.
class FakeRenderer : public BaseRenderer
{
public:
    FakeRenderer(const Vector3f& center, int layer = 0)
        : BaseRenderer(kRendererMesh)
        , m_Layer(layer)
    {
        // UpdateTransformInfo is empty in this class, so the box is written directly and stays as
        // it is until MoveTo changes it.
        m_TransformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        ClearDirtyFlags();
    }
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Orvex::Material> GetMaterial(int) const override { return {}; }
    // The scene calls this when a removal moves a node to another index, which keeps handle usable
    // for the next RemoveRenderer.
    void SetSceneHandle(int h) override { handle = h; }
    void RendererBecameVisible() override
    {
        // The hook runs last, so one that removes renderers does so after this notice has been
        // counted.
        BaseRenderer::RendererBecameVisible();
        ++visibleNotices;
        if (onVisible)
            onVisible();
    }
    void RendererBecameInvisible() override
    {
        BaseRenderer::RendererBecameInvisible();
        ++invisibleNotices;
        if (onInvisible)
            onInvisible();
    }
    // Changes the box in the renderer only and tells the scene nothing: SetDirtyAABB has to follow
    // before the next cull.
    void MoveTo(const Vector3f& center) { m_TransformInfo.worldAABB.m_Center = center; }

    // -1 marks a renderer that is outside the scene. The removal hooks below write it back
    // themselves.
    int handle = -1;
    int visibleNotices = 0;
    int invisibleNotices = 0;
    // The hooks are called from inside the scene's own notice pass, so whatever they remove is
    // removed while that pass is under way.
    std::function<void()> onVisible;
    std::function<void()> onInvisible;

private:
    int m_Layer;
};

// Looks down +z from the origin: the far plane at 100, every layer seen.
CullingParameters FrontView()
{
    CullingParameters parameters;
    // Normals point inwards: a point is inside when dot(normal, point) plus the distance is not
    // negative. At z 10 the near plane gives 10 - 0.3 = 9.7 and the far plane -10 + 100 = 90; at z
    // 150 the far plane gives -50, which is outside. The four side planes let through |x| <= z and
    // |y| <= z, and the factor 0.7071 keeps their normals at unit length.
    const Plane planes[6] = {
        {Vector3f(1.0f, 0.0f, 1.0f) * 0.70710678f, 0.0f}, {Vector3f(-1.0f, 0.0f, 1.0f) * 0.70710678f, 0.0f},
        {Vector3f(0.0f, 1.0f, 1.0f) * 0.70710678f, 0.0f}, {Vector3f(0.0f, -1.0f, 1.0f) * 0.70710678f, 0.0f},
        {Vector3f(0.0f, 0.0f, 1.0f), -0.3f},            {Vector3f(0.0f, 0.0f, -1.0f), 100.0f},
    };
    std::copy(planes, planes + 6, parameters.cullingPlanes);
    parameters.planeCount = 6;
    parameters.cullingMask = 0xFFFFFFFFu;
    return parameters;
}

// Returns the renderers in the order the scene reports them, those from the extra list included.
// The callback captures nothing, so the vector reaches it through the user pointer. The call is
// more than a query: it marks nodes as visible and sends the visible notices, which is why some
// tests call it and drop the result.
std::vector<BaseRenderer*> Cull(Orvex::Scene& scene, CullingParameters parameters,
                                const IntermediateRenderers* extra = nullptr)
{
    std::vector<BaseRenderer*> seen;
    scene.CullScene(
        parameters,
        [](void* user, const SceneNode& node, const AABB&) {
            static_cast<std::vector<BaseRenderer*>*>(user)->push_back(node.renderer);
            return true;
        },
        &seen, extra);
    return seen;
}

class SceneTest : public CameraTest
{
protected:
    // The renderers are held by unique_ptr, so the returned references stay valid while the vector
    // grows.
    FakeRenderer& Add(const Vector3f& center, int layer = 0)
    {
        m_Renderers.push_back(std::make_unique<FakeRenderer>(center, layer));
        FakeRenderer& renderer = *m_Renderers.back();
        renderer.handle = scene->AddRenderer(renderer);
        return renderer;
    }
    void TearDown() override
    {
        // Taking the last index each time means that no node has to move into a hole. The scene
        // must be unlocked here: a locked removal leaves the count unchanged and the loop would
        // not end.
        while (scene->GetNodeCount() > 0)
            scene->RemoveRenderer(scene->GetNodeCount() - 1);
        CameraTest::TearDown();
    }
    std::vector<std::unique_ptr<FakeRenderer>> m_Renderers;
};

TEST_F(SceneTest, RemovingMovesTheLastNodeIntoTheHoleWithItsBits)
{
    // The handles are 0, 1 and 2 in this order, so removing b opens a hole at 1 and c is the node
    // that fills it.
    FakeRenderer& a = Add(Vector3f(0.0f, 0.0f, 10.0f));
    FakeRenderer& b = Add(Vector3f(0.0f, 0.0f, 20.0f));
    FakeRenderer& c = Add(Vector3f(0.0f, 0.0f, 30.0f));
    Cull(*scene, FrontView());
    EXPECT_EQ(c.visibleNotices, 1);
    scene->NotifyBecameInvisible();
    // c was seen last frame and notified: bits 1 and 2 move with it.
    scene->RemoveRenderer(b.handle);
    EXPECT_EQ(c.handle, 1);
    EXPECT_EQ(scene->GetRendererNode(1).renderer, &c);
    // The renderer, its box and its visibility bits have to move together: index 1 held b's z of
    // 20 and must now hold c's 30.
    EXPECT_EQ(scene->GetRendererAABB(1).m_Center.z, 30.0f);
    EXPECT_EQ(scene->GetVisibility(1), kVisiblePreviousFrame);
    Cull(*scene, FrontView());
    EXPECT_EQ(c.visibleNotices, 1) << "no second OnBecameVisible after the move";

    // c is now the last node, so nothing moves and a keeps its index.
    scene->RemoveRenderer(c.handle);
    EXPECT_EQ(scene->GetNodeCount(), 1);
    EXPECT_EQ(a.handle, 0);
}

TEST_F(SceneTest, AHandleOutOfRangeIsRefusedWithAnError)
{
    Add(Vector3f::zero);
    LogCapture log;
    // With one node, 0 is the only valid handle: -1 lies below the range, 1 is the first value
    // past its end and 1000 is far beyond it.
    for (int handle : {-1, 1, 1000})
        EXPECT_EQ(scene->RemoveRenderer(handle), nullptr);
    EXPECT_EQ(log.Messages(), std::vector<std::string>(3, "Invalid SceneHandle"));
    EXPECT_EQ(scene->GetNodeCount(), 1);
}

TEST_F(SceneTest, WhileLockedRemovalsWaitAndAdditionsAreRefused)
{
    FakeRenderer& a = Add(Vector3f(0.0f, 0.0f, 10.0f));
    FakeRenderer& b = Add(Vector3f(0.0f, 0.0f, 20.0f));
    FakeRenderer& c = Add(Vector3f(0.0f, 0.0f, 30.0f));
    scene->SetLocked(true);
    // A locked removal still returns the renderer, but only disables its node; the count of 3
    // below shows that the node keeps its place.
    EXPECT_EQ(scene->RemoveRenderer(a.handle), &a);
    EXPECT_EQ(scene->RemoveRenderer(c.handle), &c);
    FakeRenderer late(Vector3f::zero);
    EXPECT_EQ(scene->AddRenderer(late), kInvalidSceneHandle);
    EXPECT_EQ(scene->GetNodeCount(), 3);
    EXPECT_TRUE(scene->IsPendingRemoval(&a));
    // Unlocking does not apply the removals. The cull that follows still walks three nodes and has
    // to pass over a and c.
    scene->SetLocked(false);
    EXPECT_EQ(Cull(*scene, FrontView()), std::vector<BaseRenderer*>{&b}) << "disabled nodes are never culled in";
    scene->EndCameraRender();
    // Indices 0 and 2 were waiting. Had 0 been removed first with the stored 2 used afterwards, c
    // would already sit at 0 and index 2 would be past the end, so the removals have to allow for
    // nodes that move.
    EXPECT_EQ(scene->GetNodeCount(), 1);
    EXPECT_EQ(b.handle, 0);
    EXPECT_EQ(scene->GetRendererNode(0).renderer, &b);
}

TEST_F(SceneTest, AnUnlockedRemovalNeverMovesANodeThatWaitsForItsOwn)
{
    FakeRenderer& a = Add(Vector3f(0.0f, 0.0f, 10.0f));
    Add(Vector3f(0.0f, 0.0f, 20.0f));
    // Held by a raw pointer instead of through Add, so that the test can destroy it while its node
    // still waits in the scene.
    auto* doomed = new FakeRenderer(Vector3f(0.0f, 0.0f, 30.0f));
    doomed->handle = scene->AddRenderer(*doomed);
    scene->SetLocked(true);
    scene->RemoveRenderer(doomed->handle);
    scene->SetLocked(false);
    delete doomed; // destroyed before the camera's render ended
    // a leaves index 0 while the last node belongs to the destroyed renderer. Filling the hole
    // with that node would mean calling SetSceneHandle on freed memory.
    scene->RemoveRenderer(a.handle);
    scene->EndCameraRender();
    EXPECT_EQ(scene->GetNodeCount(), 1);
    EXPECT_EQ(scene->GetRendererAABB(0).m_Center.z, 20.0f);
}

TEST_F(SceneTest, CullsByPlanesLayersDistancesAndLevels)
{
    const struct
    {
        const char* name;
        Vector3f center;
        int layer;
        // Changes the query, the node or both; a null entry uses the front view as it stands.
        std::function<void(CullingParameters&, SceneNode&)> setUp;
        bool kept;
    } cases[] = {
        {"in front", Vector3f(0.0f, 0.0f, 10.0f), 0, nullptr, true},
        {"behind", Vector3f(0.0f, 0.0f, -10.0f), 0, nullptr, false},
        {"beyond far", Vector3f(0.0f, 0.0f, 150.0f), 0, nullptr, false},
        {"layer not in mask", Vector3f(0.0f, 0.0f, 10.0f), 3, [](CullingParameters& p, SceneNode&) { p.cullingMask = ~(1u << 3); }, false},
        {"layer 32 and above", Vector3f(0.0f, 0.0f, 10.0f), 0, [](CullingParameters&, SceneNode& n) { n.layer = 40; }, false},
        {"planar layer distance", Vector3f(0.0f, 0.0f, 50.0f), 2,
         [](CullingParameters& p, SceneNode&) { p.layerCullMode = kLayerCullPlanar; p.layerCullDistances[2] = 20.0f; }, false},
        {"sphere layer distance", Vector3f(0.0f, 0.0f, 50.0f), 2,
         [](CullingParameters& p, SceneNode&) { p.layerCullMode = kLayerCullSpherical; p.layerCullDistances[2] = 20.0f; }, false},
        {"sphere distance 0", Vector3f(0.0f, 0.0f, 50.0f), 2,
         [](CullingParameters& p, SceneNode&) { p.layerCullMode = kLayerCullSpherical; }, true},
        {"LOD level not shown", Vector3f(0.0f, 0.0f, 10.0f), 0,
         [](CullingParameters&, SceneNode& n) { n.lodGroup = 0; n.lodIndexMask = 1; }, false},
    };
    // At z 50 a layer distance of 20 drops the renderer in both modes, while a distance left at 0
    // sets no limit. Layer 40 has no bit in a 32-bit mask, so it is dropped even though all the
    // bits are set.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeRenderer& renderer = Add(c.center, c.layer);
        CullingParameters parameters = FrontView();
        // Has to come after Add, because some cases overwrite the layer or the LOD fields of the
        // node that Add creates.
        if (c.setUp)
            c.setUp(parameters, scene->GetRendererNode(renderer.handle));
        EXPECT_EQ(Cull(*scene, parameters).size(), c.kept ? 1u : 0u);
        // Gives the next case an empty scene, so its count of 1 or 0 speaks for its own renderer
        // alone.
        scene->RemoveRenderer(renderer.handle);
    }
}

TEST_F(SceneTest, IntermediateListsAreCulledAndTheirNullEntriesSkipped)
{
    // Nulls stand on both sides of the real entry, so the cull has to go on past one as well as
    // end on one.
    IntermediateRenderers extra = {nullptr,
                                   new IntermediateRenderer(Matrix4x4f::MakeTranslation(Vector3f(0.0f, 0.0f, 10.0f)),
                                                            AABB(Vector3f::zero, Vector3f::one), {}, 0),
                                   nullptr};
    scene->GetIntermediateRenderers().push_back(nullptr);
    // The box is centred on the origin and the matrix carries it to z -10, behind the view. Only
    // extra[1], carried to z 10, can be seen.
    scene->GetIntermediateRenderers().push_back(new IntermediateRenderer(
        Matrix4x4f::MakeTranslation(Vector3f(0.0f, 0.0f, -10.0f)), AABB(Vector3f::zero, Vector3f::one), {}, 0));
    const std::vector<BaseRenderer*> seen = Cull(*scene, FrontView(), &extra);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], extra[1]);
    scene->ClearIntermediateRenderers();
    EXPECT_TRUE(scene->GetIntermediateRenderers().empty());
    // The extra list belongs to the test, so the scene's own clearing leaves it alone and its
    // entry is destroyed here.
    Clear(extra, 0);
}

TEST_F(SceneTest, VisibilityIsAnnouncedOncePerFrameAcrossCameras)
{
    FakeRenderer& box = Add(Vector3f(0.0f, 0.0f, 10.0f));
    Cull(*scene, FrontView());
    // Plays a second camera in the same frame, which must not announce the box again.
    Cull(*scene, FrontView());
    EXPECT_EQ(box.visibleNotices, 1);
    scene->NotifyBecameInvisible();
    Cull(*scene, FrontView());
    EXPECT_EQ(box.visibleNotices, 1) << "still visible: no new notice";
    // The cull just above saw the box in this frame too, so it does not count as lost.
    scene->NotifyBecameInvisible();
    EXPECT_EQ(box.invisibleNotices, 0);
    box.MoveTo(Vector3f(0.0f, 0.0f, -10.0f));
    scene->SetDirtyAABB(box.handle);
    Cull(*scene, FrontView());
    // Seen in the last frame but not in this one: this is the change that sends the single
    // invisible notice.
    scene->NotifyBecameInvisible();
    EXPECT_EQ(box.invisibleNotices, 1);
    EXPECT_FALSE(box.IsVisibleInSceneFlag());
}

TEST_F(SceneTest, RenderersRemovedFromVisibilityNoticesLeaveTheArraysSound)
{
    FakeRenderer& a = Add(Vector3f(0.0f, 0.0f, 10.0f));
    FakeRenderer& b = Add(Vector3f(0.0f, 0.0f, 20.0f));
    FakeRenderer& c = Add(Vector3f(0.0f, 0.0f, 30.0f));
    // Each removes the others as it hears.
    const auto removeAll = [&] {
        for (FakeRenderer* renderer : {&a, &b, &c})
        {
            // Passing -1 to RemoveRenderer would log an error, so a renderer that is already out
            // is skipped.
            if (renderer->handle != -1)
            {
                scene->RemoveRenderer(renderer->handle);
                renderer->handle = -1;
            }
        }
    };
    a.onVisible = removeAll;
    Cull(*scene, FrontView());
    // a has the lowest index and hears first. Its hook removes b and c before the pass reaches
    // them, although both lie in view.
    EXPECT_EQ(a.visibleNotices, 1);
    EXPECT_EQ(b.visibleNotices, 0) << "removed before its turn";
    scene->EndCameraRender();
    EXPECT_EQ(scene->GetNodeCount(), 0);

    FakeRenderer& d = Add(Vector3f(0.0f, 0.0f, 10.0f));
    FakeRenderer& e = Add(Vector3f(0.0f, 0.0f, 20.0f));
    Cull(*scene, FrontView());
    // Closes the frame in which d and e were seen. No cull follows before the next call, so that
    // call finds both of them lost.
    scene->NotifyBecameInvisible();
    d.onInvisible = [&] {
        for (FakeRenderer* renderer : {&d, &e})
        {
            scene->RemoveRenderer(renderer->handle);
            renderer->handle = -1;
        }
    };
    scene->NotifyBecameInvisible();
    EXPECT_EQ(d.invisibleNotices, 1);
    // d hears first and removes e, whose own notice must then be left out.
    EXPECT_EQ(e.invisibleNotices, 0);
    EXPECT_EQ(scene->GetNodeCount(), 0) << "the removals apply as the pass ends";
}

TEST_F(SceneTest, ClearDestroysFromTheFirstIndexAndGrowsWithNulls)
{
    IntermediateRenderers list;
    for (int i = 0; i < 5; ++i)
        list.push_back(i == 3 ? nullptr : new IntermediateRenderer(Matrix4x4f::identity, AABB(), {}, 0));
    IntermediateRenderer* kept = list[1];
    // Keeps the first two entries and destroys the rest, stepping over the null at index 3.
    Clear(list, 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], kept);
    // The list is shorter than the given index, so it grows from 2 to 4 entries, and the new ones
    // are null.
    Clear(list, 4);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3], nullptr);
    Clear(list, 0);
    EXPECT_TRUE(list.empty());

    Mesh* mesh = CreateObject<Mesh>(kAfterLoadCreatedInCode, kMemBaseObject);
    list.push_back(new MeshIntermediateRenderer(Matrix4x4f::identity, mesh, AABB(), {}, 0));
    list.push_back(new MeshIntermediateRenderer(Matrix4x4f::identity, mesh, AABB(), {}, 0));
    Clear(list, 1); // the cleared one leaves the mesh's users
    auto* meshBacked = static_cast<MeshIntermediateRenderer*>(list[0]);
    meshBacked->OnMeshChanged();
    EXPECT_EQ(meshBacked->GetMesh(), mesh);
    // The mesh tells its remaining users that it is going, and they drop their pointer. The
    // renderer destroyed above must have left that list, or the mesh would call into freed memory.
    DeleteObject(mesh);
    EXPECT_EQ(meshBacked->GetMesh(), nullptr);
    Clear(list, 0);
}
} // namespace
