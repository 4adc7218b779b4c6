// The physics step through the engine against Bullet driven by hand, and
// the interpolation pass against a hand-written blend loop.
//
// Step: 200 and 1,000 unit boxes (columns of 2 and 10 over a 10 x 10 grid)
// fall onto a static floor and settle. One iteration is a scene's 100 fixed
// steps from a fresh build (untimed): the engine's FixedStepHook (simulate,
// write every awake pose back into its Transform with the colliders'
// messages off, the report dispatch) against stepSimulation on a world of
// the same bodies and Bullet settings, copying every body's pose into an
// array. Each body has a box shape of its own, as the engine must give each
// collider one: the shape carries the collider's size, margin and the link
// back to it, and a shape shared by every body would keep the hand side's
// collision data in a fraction of the cache. A step's cost changes as the boxes fall, land and settle, so both
// sides time the whole stretch: timing single steps let each side's
// iteration count decide which part of it was measured.
//
// Rays: 100 closest-hit rays straight down into 1,000 static boxes (a
// 10 x 10 x 10 lattice), through the engine's query against Bullet's own
// rayTest with its closest-hit callback on a world of the same boxes.
//
// Cooking: a 10,000-triangle grid mesh through the engine (weld, cook into
// the stream, build the mesh from it) against building Bullet's triangle
// array and tree straight from the arrays.
//
// Dispatch: one touching pair of four points reported and dispatched
// (nobody listens) against copying the same record by a direct call.
//
// Interpolation: 1,000 awake interpolated bodies; the engine's
// AfterFixedStepsHook against a loop over plain arrays that reads each
// body's simulated pose, blends it with the previous one (Lerp, Slerp) and
// writes the Transform.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Benchmarks/Support/ObjectModelBenchmarkClasses.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CollisionMeshData.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "math/Ray.h"
#include "Runtime/Dynamics/DynamicsClasses.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
constexpr float kStep = 0.02f;
constexpr int kStepsPerScene = 100;
constexpr int kGrid = 10;

Vector3f BoxPosition(int index)
{
    const int column = index % (kGrid * kGrid);
    const int level = index / (kGrid * kGrid);
    return Vector3f(1.5f * (column % kGrid), 0.5f + 1.5f * level, 1.5f * (column / kGrid));
}

// The engine -----------------------------------------------------------------------

void RegisterClasses()
{
    RegisterObjectModelBenchmarkClasses();
    Behaviour::RegisterClass();
    Mesh::RegisterClass();
    RegisterDynamicsClassesNow();
}

struct Engine
{
    Engine()
    {
        RegisterMaximumClassID(221);
        RegisterClassCallbacks(GameObject::kClassID, &RegisterClasses, nullptr, nullptr);
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        InitializeGlobalManagerClassIDs();
        Behaviour::InitializeClass();
        InitializeDynamicsClasses();
        BuildMessageHandler();
        SetGlobalManager(kTimeManager, CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        manager = CreateObject<PhysicsManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kPhysicsManager, manager);
        manager->OnAfterLoad(kAfterLoadDefault);
    }

    GameObject& NewObject(const Vector3f& position)
    {
        auto* gameObject =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->ResetDefaults();
        gameObject->Activate();
        Add<Transform>(*gameObject).SetPosition(position);
        objects.push_back(gameObject);
        return *gameObject;
    }

    template <class T>
    T& Add(GameObject& gameObject)
    {
        auto* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        component->ResetDefaults();
        gameObject.AddComponentInternal(component);
        return *component;
    }

    void Clear()
    {
        for (GameObject* gameObject : objects)
        {
            gameObject->WillDestroyGameObject();
            while (gameObject->GetComponentCount() > 0)
            {
                Component* component = &gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
                gameObject->RemoveComponentAtIndex(gameObject->GetComponentCount() - 1);
                DeleteObject(component);
            }
            DeleteObject(gameObject);
        }
        objects.clear();
        bodies.clear();
    }

    void BuildBoxes(int count)
    {
        Clear();
        Add<BoxCollider>(NewObject(Vector3f(6.75f, -0.5f, 6.75f))).SetSize(Vector3f(20, 1, 20));
        for (int i = 0; i < count; ++i)
        {
            GameObject& box = NewObject(BoxPosition(i));
            Add<BoxCollider>(box);
            bodies.push_back(&Add<Rigidbody>(box));
        }
    }

    PhysicsManager* manager = nullptr;
    std::vector<GameObject*> objects;
    std::vector<Rigidbody*> bodies;
};

Engine& GetEngine()
{
    static Engine engine;
    return engine;
}

// Bullet by hand, configured as the engine configures it ----------------------------------

// Bullet multiplies the two frictions of a contact: each side's square root
// gives the engine's 0.6 of two default materials.
const float kRawFriction = std::sqrt(0.6f);

struct Pose
{
    btVector3 position;
    btQuaternion rotation;
};

struct RawWorld
{
    RawWorld()
        : dispatcher(&configuration)
        , world(&dispatcher, &broadphase, &solver, &configuration)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_USE_2_FRICTION_DIRECTIONS |
                                             SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
        world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        box.setMargin(0.01f);
        floorShape.setMargin(0.01f);
    }
    ~RawWorld() { Clear(); }

    void Clear()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        bodies.clear();
        shapes.clear();
        if (floor)
            world.removeCollisionObject(floor.get());
        floor.reset();
    }

    void BuildBoxes(int count)
    {
        Clear();
        floor = std::make_unique<btCollisionObject>();
        floor->setCollisionShape(&floorShape);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(6.75f, -0.5f, 6.75f)));
        floor->setFriction(kRawFriction);
        world.addCollisionObject(floor.get());
        btVector3 inertia;
        box.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < count; ++i)
        {
            const Vector3f p = BoxPosition(i);
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            shapes.back()->setMargin(0.01f);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_angularDamping = 0.05f;
            info.m_friction = kRawFriction;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setSleepingThresholds(0.15f, 0.14f);
            world.addRigidBody(bodies.back().get());
        }
        poses.resize(count);
    }

    void Step()
    {
        world.stepSimulation(kStep, 0);
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            const btTransform& transform = bodies[i]->getWorldTransform();
            poses[i] = {transform.getOrigin(), transform.getRotation()};
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape floorShape{btVector3(10.0f, 0.5f, 10.0f)};
    std::unique_ptr<btCollisionObject> floor;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<Pose> poses;
};

void BM_EngineStepBoxes(benchmark::State& state)
{
    Engine& engine = GetEngine();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        engine.BuildBoxes(count);
        state.ResumeTiming();
        for (int step = 0; step < kStepsPerScene; ++step)
            engine.manager->FixedStepHook();
    }
    state.SetItemsProcessed(state.iterations() * kStepsPerScene);
    engine.Clear();
}
BENCHMARK(BM_EngineStepBoxes)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RawBulletStepBoxes(benchmark::State& state)
{
    GetEngine();
    RawWorld raw;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        raw.BuildBoxes(count);
        state.ResumeTiming();
        for (int step = 0; step < kStepsPerScene; ++step)
        {
            raw.Step();
            benchmark::DoNotOptimize(raw.poses.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kStepsPerScene);
}
BENCHMARK(BM_RawBulletStepBoxes)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// Interpolation ----------------------------------------------------------------------

constexpr int kInterpolatedBodies = 1000;

// Weightless bodies drifting and turning, so none falls asleep; the time
// manager stands half a step past the last fixed step.
void BuildDrifters(Engine& engine)
{
    engine.Clear();
    for (int i = 0; i < kInterpolatedBodies; ++i)
    {
        GameObject& object = engine.NewObject(BoxPosition(i) * 4.0f);
        Rigidbody& body = engine.Add<Rigidbody>(object);
        body.SetUseGravity(false);
        body.SetInterpolation(Rigidbody::kInterpolate);
        body.SetVelocity(Vector3f(1, 0, 0));
        body.SetAngularVelocity(Vector3f(0, 1, 0));
        engine.bodies.push_back(&body);
    }
    engine.manager->FixedStepHook();
    engine.manager->FixedStepHook();
    GetTimeManager().SetTime(GetTimeManager().GetCurTime() + kStep * 0.5);
}

void BM_EngineInterpolation(benchmark::State& state)
{
    Engine& engine = GetEngine();
    BuildDrifters(engine);
    for (auto _ : state)
        engine.manager->AfterFixedStepsHook();
    engine.Clear();
}
BENCHMARK(BM_EngineInterpolation)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenInterpolation(benchmark::State& state)
{
    Engine& engine = GetEngine();
    BuildDrifters(engine);
    PhysicsKit& kit = *GetPhysicsSDK();
    std::vector<Transform*> transforms;
    std::vector<KitActor*> actors;
    std::vector<Vector3f> previousPositions;
    std::vector<Quaternionf> previousRotations;
    for (Rigidbody* body : engine.bodies)
    {
        transforms.push_back(&body->GetGameObject().GetComponent<Transform>());
        actors.push_back(body->GetActor());
        previousPositions.push_back(body->GetInterpolationRecord()->previousPosition);
        previousRotations.push_back(body->GetInterpolationRecord()->previousRotation);
    }
    const float t = 0.5f;
    for (auto _ : state)
    {
        engine.manager->SetTransformMessagesEnabled(false);
        for (size_t i = 0; i < actors.size(); ++i)
        {
            const KitPose pose = kit.GetGlobalPose(actors[i]);
            transforms[i]->SetPositionAndRotation(previousPositions[i] * (1.0f - t) + pose.position * t,
                                                  Slerp(previousRotations[i], pose.rotation, t));
        }
        engine.manager->SetTransformMessagesEnabled(true);
    }
    engine.Clear();
}
BENCHMARK(BM_HandWrittenInterpolation)->Unit(benchmark::kMicrosecond);

// Rays ----------------------------------------------------------------------------------

constexpr int kRayLattice = 10;
constexpr int kRaysPerIteration = 100;

Vector3f LatticePosition(int index)
{
    return Vector3f(3.0f * (index % kRayLattice), 3.0f * (index / (kRayLattice * kRayLattice)),
                    3.0f * ((index / kRayLattice) % kRayLattice));
}

// Ray origins above the lattice, spread over it.
Vector3f RayOrigin(int ray)
{
    return Vector3f(0.37f * (ray * 7 % 81), 40.0f, 0.41f * (ray * 13 % 73));
}

void BM_EngineRaycasts(benchmark::State& state)
{
    Engine& engine = GetEngine();
    engine.Clear();
    for (int i = 0; i < kRayLattice * kRayLattice * kRayLattice; ++i)
        engine.Add<BoxCollider>(engine.NewObject(LatticePosition(i))).SetSize(Vector3f(2, 2, 2));
    int hits = 0;
    for (auto _ : state)
    {
        for (int r = 0; r < kRaysPerIteration; ++r)
        {
            Ray ray;
            ray.origin = RayOrigin(r);
            ray.direction = Vector3f(0, -1, 0);
            RaycastHit hit;
            hits += engine.manager->Raycast(ray, 100.0f, hit, -1);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRaysPerIteration);
    engine.Clear();
}
BENCHMARK(BM_EngineRaycasts)->Unit(benchmark::kMicrosecond);

void BM_RawBulletRaycasts(benchmark::State& state)
{
    GetEngine();
    RawWorld raw;
    btBoxShape shape(btVector3(1, 1, 1));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (int i = 0; i < kRayLattice * kRayLattice * kRayLattice; ++i)
    {
        const Vector3f p = LatticePosition(i);
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(&shape);
        objects.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        raw.world.addCollisionObject(objects.back().get());
    }
    raw.world.updateAabbs();
    int hits = 0;
    for (auto _ : state)
    {
        for (int r = 0; r < kRaysPerIteration; ++r)
        {
            const Vector3f o = RayOrigin(r);
            const btVector3 from(o.x, o.y, o.z);
            const btVector3 to(o.x, o.y - 100.0f, o.z);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            raw.world.rayTest(from, to, callback);
            hits += callback.hasHit();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRaysPerIteration);
    for (auto& object : objects)
        raw.world.removeCollisionObject(object.get());
}
BENCHMARK(BM_RawBulletRaycasts)->Unit(benchmark::kMicrosecond);

// Cooking ----------------------------------------------------------------------------------

constexpr int kGridColumns = 101;
constexpr int kGridRows = 51;

struct GridArrays
{
    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
};

GridArrays MakeGrid()
{
    GridArrays grid;
    for (int z = 0; z < kGridRows; ++z)
    {
        for (int x = 0; x < kGridColumns; ++x)
            grid.points.emplace_back(float(x), std::sin(x * 0.3f) * std::cos(z * 0.2f), float(z));
    }
    for (int z = 0; z + 1 < kGridRows; ++z)
    {
        for (int x = 0; x + 1 < kGridColumns; ++x)
        {
            const uint16_t a = uint16_t(z * kGridColumns + x);
            const uint16_t b = uint16_t(a + 1);
            const uint16_t c = uint16_t(a + kGridColumns);
            const uint16_t d = uint16_t(c + 1);
            grid.indices.insert(grid.indices.end(), {a, c, b, b, c, d});
        }
    }
    return grid;
}

void BM_EngineCookMesh(benchmark::State& state)
{
    GetEngine();
    const GridArrays grid = MakeGrid();
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetVertices(grid.points.data(), grid.points.size());
    mesh->SetIndices16(grid.indices.data(), grid.indices.size(), 0, false);
    PhysicsKit& kit = *GetPhysicsSDK();
    for (auto _ : state)
    {
        KitMesh* cooked = CookAndCreateMesh(*mesh, false, Matrix4x4f::identity, kNoScaleTransform);
        benchmark::DoNotOptimize(cooked);
        kit.ReleaseMesh(cooked);
    }
    DeleteObject(mesh);
}
BENCHMARK(BM_EngineCookMesh)->Unit(benchmark::kMicrosecond);

void BM_RawBulletCookMesh(benchmark::State& state)
{
    const GridArrays grid = MakeGrid();
    for (auto _ : state)
    {
        btIndexedMesh part;
        part.m_numTriangles = int(grid.indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(grid.indices.data());
        part.m_triangleIndexStride = 6;
        part.m_numVertices = int(grid.points.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(grid.points.data());
        part.m_vertexStride = sizeof(Vector3f);
        part.m_indexType = PHY_SHORT;
        btTriangleIndexVertexArray array;
        array.addIndexedMesh(part, PHY_SHORT);
        btBvhTriangleMeshShape shape(&array, true, true);
        benchmark::DoNotOptimize(&shape);
    }
}
BENCHMARK(BM_RawBulletCookMesh)->Unit(benchmark::kMicrosecond);

// Dispatch ----------------------------------------------------------------------------------

void BM_EngineContactDispatch(benchmark::State& state)
{
    Engine& engine = GetEngine();
    engine.BuildBoxes(1);
    Rigidbody& body = *engine.bodies[0];
    PhysicsKit& kit = *GetPhysicsSDK();
    KitContactPoint points[4];
    for (KitContactPoint& point : points)
        point.shape0 = point.shape1 = kit.GetShape(body.GetActor(), 0);
    KitContactPair pair;
    pair.actors[0] = pair.actors[1] = body.GetActor();
    pair.shapes[0] = pair.shapes[1] = points[0].shape0;
    pair.points = points;
    pair.pointCount = 4;
    for (auto _ : state)
    {
        GetPhysicsStepReports().OnContact(pair, kKitContactStartTouch);
        DispatchPhysicsReports();
    }
    engine.Clear();
}
BENCHMARK(BM_EngineContactDispatch);

[[gnu::noinline]] void CopyContact(const KitContactPair& pair, std::vector<KitContactPoint>& out)
{
    out.assign(pair.points, pair.points + pair.pointCount);
}

void BM_DirectContactCall(benchmark::State& state)
{
    KitContactPoint points[4];
    KitContactPair pair;
    pair.points = points;
    pair.pointCount = 4;
    std::vector<KitContactPoint> out;
    for (auto _ : state)
    {
        CopyContact(pair, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_DirectContactCall);
} // namespace
