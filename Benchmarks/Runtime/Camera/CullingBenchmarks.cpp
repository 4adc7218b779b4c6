// The scene registry's cull of one camera over 1,000 to 100,000 nodes, half
// of them in view, against the plain box-against-planes loop over a
// contiguous array of boxes; the cost of adding and removing a renderer; and
// a camera's WorldToScreenPoint against the projection written out by hand.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
// Times scene culling, scene membership and point projection, using one world that is built on
// first use and holds the scene and the render manager. The scene benchmarks fill that shared
// scene with renderers they own and empty it again before those renderers are destroyed, so the
// next benchmark starts from no nodes. The scene's cull and the plain loop get their boxes and
// planes from the same two helpers. The two projection benchmarks place their cameras alike and
// move the same point by the same steps.
class BoxRenderer final : public BaseRenderer
{
public:
    explicit BoxRenderer(const Vector3f& center) : BaseRenderer(kRendererMesh)
    {
        m_TransformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        ClearDirtyFlags();
    }
    void Render(int, const ChannelAssigns&) override {}
    // The constructor sets the world box once and these renderers never move, so there is nothing
    // to recompute.
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Orvex::Material> GetMaterial(int) const override { return {}; }
};

struct World
{
    World()
    {
        GameObject::RegisterClass();
        Transform::RegisterClass();
        Behaviour::RegisterClass();
        RegisterCameraClassesNow();
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        InitializeCameraClasses();
        BuildMessageHandler();
        scene = CreateObject<Orvex::Scene>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kScene, scene);
        manager = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kRenderManager, manager);
        // The hand-written projection below has half of this size built in, as 240 and 160; change
        // them together.
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    }
    Orvex::Scene* scene;
    RenderManager* manager;
};

World& GetWorld()
{
    static World world;
    return world;
}

// Looks down +z from the origin with a 90 degree view and its far plane at 100.
CullingParameters FrontView()
{
    CullingParameters parameters;
    const float s = 0.70710678f;
    // A point is inside a plane when Dot(normal, p) + distance is not negative. The sides keep |x|
    // and |y| up to z, the fifth plane keeps z from 0.3 and the last keeps z up to 100.
    const Plane planes[6] = {
        {Vector3f(s, 0.0f, s), 0.0f},  {Vector3f(-s, 0.0f, s), 0.0f}, {Vector3f(0.0f, s, s), 0.0f},
        {Vector3f(0.0f, -s, s), 0.0f}, {Vector3f(0.0f, 0.0f, 1.0f), -0.3f}, {Vector3f(0.0f, 0.0f, -1.0f), 100.0f},
    };
    std::copy(planes, planes + 6, parameters.cullingPlanes);
    parameters.planeCount = 6;
    // All bits set, so layer 0, which the box renderers report, is not masked out.
    parameters.cullingMask = 0xFFFFFFFFu;
    parameters.layerCullMode = kLayerCullNone;
    return parameters;
}

// Every other box in front of the camera, the others behind it.
Vector3f BoxCenter(int i)
{
    // x stays within -8 to 8 and y within -6 to 6, while the view at z = 20 already reaches 20 to
    // each side, so the boxes in front are well inside it. Box 0 lies at (-8, -6, 20) and box 1 at
    // (-7, -5, -21).
    const float x = static_cast<float>(i % 17) - 8.0f;
    const float y = static_cast<float>(i % 13) - 6.0f;
    const float z = 20.0f + static_cast<float>(i % 50);
    return Vector3f(x, y, i % 2 == 0 ? z : -z);
}

bool Keep(void* count, const SceneNode&, const AABB&)
{
    // The untyped pointer is the one handed to CullScene, so it must point to an int.
    ++*static_cast<int*>(count);
    return true;
}

void BM_CullScene(benchmark::State& state)
{
    World& world = GetWorld();
    const int count = static_cast<int>(state.range(0));
    // Held by pointer because the scene is given references: the renderers keep their addresses
    // when the vector grows.
    std::vector<std::unique_ptr<BoxRenderer>> renderers;
    for (int i = 0; i < count; ++i)
    {
        renderers.push_back(std::make_unique<BoxRenderer>(BoxCenter(i)));
        world.scene->AddRenderer(*renderers.back());
    }
    for (auto _ : state)
    {
        // Built inside the timed loop here and in the plain loop alike, so both sides pay for it.
        CullingParameters parameters = FrontView();
        int visible = 0;
        world.scene->CullScene(parameters, &Keep, &visible);
        benchmark::DoNotOptimize(visible);
    }
    // The scene outlives this function and the renderers do not, so every node must be out before
    // they are destroyed. Taking the last index each time keeps the index valid as the count
    // falls.
    while (world.scene->GetNodeCount() > 0)
        world.scene->RemoveRenderer(world.scene->GetNodeCount() - 1);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CullScene)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_PlainBoxCull(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<AABB> boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back(AABB(BoxCenter(i), Vector3f(0.5f, 0.5f, 0.5f)));
    std::vector<int> visible;
    // Room for every box up front, and clear() keeps the capacity, so the timed loop does not
    // allocate.
    visible.reserve(count);
    for (auto _ : state)
    {
        const CullingParameters parameters = FrontView();
        visible.clear();
        for (int i = 0; i < count; ++i)
        {
            if (IntersectAABBPlanes(boxes[i], parameters.cullingPlanes, parameters.planeCount))
                visible.push_back(i);
        }
        benchmark::DoNotOptimize(visible.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainBoxCull)->Arg(1000)->Arg(10000)->Arg(100000);

// One add and one remove of a renderer in a scene of 1,000.
void BM_SceneAddRemove(benchmark::State& state)
{
    World& world = GetWorld();
    std::vector<std::unique_ptr<BoxRenderer>> renderers;
    for (int i = 0; i < 1000; ++i)
    {
        renderers.push_back(std::make_unique<BoxRenderer>(BoxCenter(i)));
        world.scene->AddRenderer(*renderers.back());
    }
    BoxRenderer extra(Vector3f(0.0f, 0.0f, 10.0f));
    int next = 0;
    for (auto _ : state)
    {
        const SceneHandle handle = world.scene->AddRenderer(extra);
        // Alternate between the middle and the end: both removal paths.
        world.scene->RemoveRenderer((next++ & 1) ? handle : 500);
        if ((next & 1) == 0)
            world.scene->AddRenderer(*renderers[500]);
    }
    // Goes by the node count rather than by handles, so it empties the scene however many nodes
    // the loop left, before extra and the others are destroyed.
    while (world.scene->GetNodeCount() > 0)
        world.scene->RemoveRenderer(world.scene->GetNodeCount() - 1);
}
BENCHMARK(BM_SceneAddRemove);

Camera& NewCamera()
{
    // Called for its side effect: the classes and managers must be set up before the objects below
    // are created.
    GetWorld();
    auto* gameObject = CreateObject<GameObject>(kAfterLoadCreatedInCode, kMemBaseObject);
    auto* transform = CreateObject<Transform>(kAfterLoadCreatedInCode, kMemBaseObject);
    gameObject->AddComponentInternal(transform);
    auto* camera = CreateObject<Camera>(kAfterLoadCreatedInCode, kMemBaseObject);
    gameObject->AddComponentInternal(camera);
    transform->SetPosition(Vector3f(1.0f, 2.0f, -5.0f));
    camera->ResetAspect();
    return *camera;
}

void BM_WorldToScreenPoint(benchmark::State& state)
{
    Camera& camera = NewCamera();
    Vector3f point(0.5f, 0.25f, 10.0f);
    for (auto _ : state)
    {
        // A moving point keeps the projection from being computed once and reused.
        point.x += 0.0001f;
        benchmark::DoNotOptimize(camera.WorldToScreenPoint(point));
    }
}
BENCHMARK(BM_WorldToScreenPoint);

// The same answer from matrices the caller keeps: clip = M * p, divide,
// map to the viewport; depth along the viewing direction.
void BM_HandWrittenProjection(benchmark::State& state)
{
    Camera& camera = NewCamera();
    const Matrix4x4f m = camera.GetWorldToClipMatrix();
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f position = cameraToWorld.GetPosition();
    // The third column of the camera's matrix is its z axis in the world, which points away from
    // the view, hence the minus sign on the depth. With the camera at z = -5 looking along +z, a
    // point at z = 10 has depth 15.
    const Vector3f back(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10]);
    Vector3f point(0.5f, 0.25f, 10.0f);
    for (auto _ : state)
    {
        point.x += 0.0001f;
        // The matrix is stored by columns, so a row is read four elements apart. The row for clip
        // z is left out because the depth does not come from it.
        const float x = m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12];
        const float y = m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13];
        const float w = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
        // After the divide, -1 to 1 becomes 0 to 480 across and 0 to 320 up: an x / w of 0 lands
        // on 240.
        Vector3f screen((x / w + 1.0f) * 240.0f, (y / w + 1.0f) * 160.0f, -Dot(back, point - position));
        benchmark::DoNotOptimize(screen);
    }
}
BENCHMARK(BM_HandWrittenProjection);
} // namespace
