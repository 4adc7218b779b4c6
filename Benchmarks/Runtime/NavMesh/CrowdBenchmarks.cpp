// The crowd against the kit's own crowd (dtCrowd) on one 40 x 40 floor:
// 25 and 100 members on a grid, each sent to the mirrored point so that they
// all cross the middle, with flags 1|2|4|8|16 and the same avoidance set;
// 60 updates of 1/30 s per iteration (set-up not timed). The velocity
// samples each scored are reported beside the times.
//
// Then the runtime's frame step with 100 placed agents writing their
// transforms, against the crowd update plus a hand loop writing the same
// poses into the same transforms.

#include <benchmark/benchmark.h>

#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/NavMesh/Crowd.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavigationRuntime.h"
#include "Tests/Runtime/NavMesh/NavMeshTestSupport.h"
#include "math/Quaternion.h"

namespace
{
// Steps two crowds, and then the engine's navigation runtime, over one shared floor mesh, so that
// the timings differ by the code that moves the members and not by their input. Floor() and
// Routes() feed every benchmark here. The two crowd benchmarks build a fresh crowd per iteration
// with the clock paused, while the two agent benchmarks share one AgentWorld and call its
// Restart() instead. Each iteration must begin from the starting grid, because an update moves the
// members and a second run over the same crowd would measure a different situation.
constexpr int kUpdates = 60;
// With 60 updates this makes 2 simulated seconds per iteration. At speed 3.5 a member covers about
// 7 units, so a corner member of the 25 grid, with about 17 units to go, is still walking when the
// iteration ends.
constexpr float kDt = 1.0f / 30.0f;
// The five lowest bits, 31 in all. Both crowds get the same value, so neither skips a step the
// other pays for.
constexpr unsigned char kFlags = 1 | 2 | 4 | 8 | 16;
constexpr float kRadius = 0.4f;
constexpr float kSpeed = 3.5f;

// Built on the first call and kept for the process. The tiles are made for agents of kRadius, the
// radius the crowd members also use, so change both through the constant.
const NavMeshTileSet& FloorTiles()
{
    static const NavMeshTileSet s_Tiles = [] {
        NavMeshSourceGeometry geometry;
        geometry.AddQuad(0, 0, 40, 40, 0);
        NavMeshBuildSettings settings;
        settings.agentRadius = kRadius;
        NavMeshTileSet tiles;
        BuildNavMeshTiles(geometry, {}, settings, tiles);
        return tiles;
    }();
    return s_Tiles;
}

// One mesh serves the engine's crowd, the kit's crowd and the navigation runtime. It lives on the
// heap and is never deleted, so crowds that still point to it stay valid while static objects are
// destroyed at exit.
dtTiledNavMesh& Floor()
{
    static dtTiledNavMesh* s_Mesh = [] {
        auto* mesh = new dtTiledNavMesh();
        NavMeshFixture::BuildMesh(*mesh, FloorTiles());
        return mesh;
    }();
    return *s_Mesh;
}

struct Route
{
    float start[3];
    float end[3];
};

// A square grid of starts 3 apart around the middle, each ending at its mirror.
std::vector<Route> Routes(int count)
{
    std::vector<Route> routes;
    // The smallest square that holds count: 25 gives 5, 100 gives 10, and 26 would give 6 with the
    // last row left short.
    int side = 1;
    while (side * side < count)
        ++side;
    for (int i = 0; i < count; ++i)
    {
        // Column i % side and row i / side, shifted by half the grid's width to centre it on 20.
        // With 25 members, number 7 is column 2, row 1: it starts at (20, 17) and ends at (20,
        // 23). With 100 the grid runs from 6.5 to 33.5, still inside the floor.
        const float x = 20.0f + 3.0f * (i % side - (side - 1) * 0.5f);
        const float z = 20.0f + 3.0f * (i / side - (side - 1) * 0.5f);
        routes.push_back({{x, 0.0f, z}, {40.0f - x, 0.0f, 40.0f - z}});
    }
    return routes;
}

// Turns a point into the polygon and the position on it that a move request needs. The kit's crowd
// can take the reference too, since it walks the kit mesh inside the same Floor().
void TargetOf(const dtMeshQuery& query, const float* extents, const float* point, dtPolyId* ref, float* nearest)
{
    dtAreaFilter filter;
    query.NearestPolygon(point, extents, filter, ref, nearest);
}

void BM_UpdateCrowd(benchmark::State& state)
{
    const std::vector<Route> routes = Routes(static_cast<int>(state.range(0)));
    long samples = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Declared inside the loop so that no member, path or target is carried over from the
        // iteration before.
        auto crowd = std::make_unique<dtAgentCrowd>();
        // Room for exactly as many members as there are routes, and a largest radius of 0.8, twice
        // what the members use. The kit's crowd gets the same two values.
        crowd->InitCrowd(static_cast<int>(routes.size()), 2.0f * kRadius, &Floor(), 100);
        for (const Route& route : routes)
        {
            dtCrowdMemberParams params;
            params.radius = kRadius;
            params.queryRadius = kRadius;
            params.maxSpeed = kSpeed;
            params.updateFlags = kFlags;
            const int index = crowd->AddMember(route.start, params);
            dtPolyId ref = 0;
            float nearest[3];
            TargetOf(*crowd->GetMeshQuery(), crowd->GetQueryExtents(), route.end, &ref, nearest);
            crowd->RequestMoveTarget(index, ref, nearest);
        }
        state.ResumeTiming();
        for (int i = 0; i < kUpdates; ++i)
        {
            crowd->UpdateCrowd(kDt, nullptr, nullptr);
            // Summed over the updates of all iterations, then divided by iterations times 60
            // below, so the counter is a mean per update that doesn't depend on how many
            // iterations the library chose.
            samples += crowd->GetVelocitySampleCount();
        }
    }
    state.counters["velocity samples per update"] =
        static_cast<double>(samples) / static_cast<double>(state.iterations() * kUpdates);
}
BENCHMARK(BM_UpdateCrowd)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_KitCrowdUpdate(benchmark::State& state)
{
    const std::vector<Route> routes = Routes(static_cast<int>(state.range(0)));
    // The kit's init takes a mutable mesh, while the accessor returns a const one, hence the cast.
    dtNavMesh* kitMesh = const_cast<dtNavMesh*>(Floor().GetKitMesh());
    dtMeshQuery targets;
    // The engine's query looks up the targets for the kit's crowd as well, so both sides get their
    // destinations from the same lookup. It is set up once, outside the loop, because it holds
    // nothing that belongs to one crowd.
    targets.InitQuery(&Floor(), 512);
    long samples = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        dtCrowd* crowd = dtAllocCrowd();
        crowd->init(static_cast<int>(routes.size()), 2.0f * kRadius, kitMesh);
        // The same adaptive set as the engine crowd's set 0.
        dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
        // Starts from a copy of the kit's own set 0, so fields not named here keep their defaults,
        // and is written back after the last change. The members use it because their
        // zero-initialised parameters select set 0.
        avoidance.velBias = 0.7f;
        avoidance.weightDesVel = 1.0f;
        avoidance.weightCurVel = 0.0f;
        avoidance.weightSide = 0.8f;
        avoidance.weightToi = 1.0f;
        avoidance.horizTime = 2.0f;
        avoidance.gridSize = 0;
        avoidance.adaptiveDivs = 7;
        avoidance.adaptiveRings = 3;
        avoidance.adaptiveDepth = 3;
        crowd->setObstacleAvoidanceParams(0, &avoidance);
        const float extents[3] = {4 * kRadius, 3 * kRadius, 4 * kRadius};
        for (const Route& route : routes)
        {
            dtCrowdAgentParams params{};
            params.radius = kRadius;
            params.height = 2.0f;
            params.maxAcceleration = 8.0f;
            params.maxSpeed = kSpeed;
            // The engine's reach at full speed: 2 x 2 x |v|.
            params.collisionQueryRange = 4.0f * kSpeed;
            params.pathOptimizationRange = 30.0f * kRadius;
            params.separationWeight = 0.7f;
            params.updateFlags = kFlags;
            const int index = crowd->addAgent(route.start, &params);
            dtPolyId ref = 0;
            float nearest[3];
            TargetOf(targets, extents, route.end, &ref, nearest);
            crowd->requestMoveTarget(index, ref, nearest);
        }
        state.ResumeTiming();
        for (int i = 0; i < kUpdates; ++i)
        {
            crowd->update(kDt, nullptr);
            samples += crowd->getVelocitySampleCount();
        }
        state.PauseTiming();
        // The crowd came from dtAllocCrowd, so it goes back through dtFreeCrowd, with the clock
        // stopped to keep the release out of the update times.
        dtFreeCrowd(crowd);
        state.ResumeTiming();
    }
    state.counters["velocity samples per update"] =
        static_cast<double>(samples) / static_cast<double>(state.iterations() * kUpdates);
}
BENCHMARK(BM_KitCrowdUpdate)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// Handed over as a callback by AgentWorld. Object comes first, and Component comes before the
// component classes registered after it.
void RegisterAgentClasses()
{
    Object::RegisterObjectClass();
    GameObject::RegisterClass();
    Component::RegisterClass();
    Transform::RegisterClass();
    Behaviour::RegisterClass();
    NavMeshAgent::RegisterClass();
}

// 100 agents on game objects, placed by the runtime.
struct AgentWorld
{
    // Does the process-wide set-up and then makes the objects. The class registration has to come
    // before the first Produce call, which looks a class up by its id. The crowd isn't made here:
    // Restart() must run before the first update.
    AgentWorld()
    {
        RegisterClassCallbacks(1, &RegisterAgentClasses, nullptr, nullptr);
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        Behaviour::InitializeClass();
        BuildMessageHandler();
        CreateNavigationRuntime();
        for (const Route& route : Routes(100))
        {
            auto* gameObject = static_cast<GameObject*>(
                Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            gameObject->ResetDefaults();
            auto* transform =
                static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            transform->ResetDefaults();
            gameObject->AddComponentInternal(transform);
            transform->SetPosition(Vector3f(route.start[0], route.start[1], route.start[2]));
            gameObject->Activate();
            auto* agent = static_cast<NavMeshAgent*>(
                Object::Produce(NavMeshAgent::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            agent->ResetDefaults();
            gameObject->AddComponentInternal(agent);
            // The four vectors are filled together, so index i names the same agent, transform,
            // start and end in each. Restart() and the pose loop rely on that.
            agents.push_back(agent);
            transforms.push_back(transform);
            starts.push_back(Vector3f(route.start[0], route.start[1], route.start[2]));
            ends.push_back(Vector3f(route.end[0], route.end[1], route.end[2]));
        }
    }

    // A new crowd under the same agents, back at their starts, all sent again.
    void Restart()
    {
        for (size_t i = 0; i < agents.size(); ++i)
            transforms[i]->SetPosition(starts[i]);
        // Sits between the two loops on purpose: the transforms are back at their starts before
        // the crowd is renewed, and the destinations follow because a target given earlier would
        // belong to the crowd being replaced.
        LoadNavigation(&Floor(), nullptr, false);
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination(ends[i]);
    }

    std::vector<NavMeshAgent*> agents;
    std::vector<Transform*> transforms;
    std::vector<Vector3f> starts;
    std::vector<Vector3f> ends;
};

// Constructed once and shared by both agent benchmarks, since its constructor registers classes
// for the whole process and must not run twice.
AgentWorld& Agents()
{
    static AgentWorld s_World;
    return s_World;
}

void BM_UpdateNavigation(benchmark::State& state)
{
    AgentWorld& world = Agents();
    for (auto _ : state)
    {
        state.PauseTiming();
        world.Restart();
        state.ResumeTiming();
        for (int i = 0; i < kUpdates; ++i)
            UpdateNavigation(kDt);
    }
}
BENCHMARK(BM_UpdateNavigation)->Unit(benchmark::kMillisecond);

// The same crowd step, then each member's pose written by hand.
void BM_UpdateCrowdWritingPoses(benchmark::State& state)
{
    AgentWorld& world = Agents();
    for (auto _ : state)
    {
        state.PauseTiming();
        world.Restart();
        state.ResumeTiming();
        // Fetched again after each Restart(), which puts a new crowd in place; a reference kept
        // from an earlier iteration would point to the old one.
        dtAgentCrowd& crowd = *GetCrowd();
        for (int i = 0; i < kUpdates; ++i)
        {
            crowd.UpdateCrowd(kDt, nullptr, nullptr);
            for (size_t k = 0; k < world.agents.size(); ++k)
            {
                // The crowd slot is asked from the agent, as the position k in these vectors need
                // not equal the member's index.
                const dtCrowdMember& member = *crowd.CrowdMemberAt(world.agents[k]->GetMemberIndex());
                world.transforms[k]->SetPosition(Vector3f(member.position[0], member.position[1], member.position[2]));
                const float heading = TurnHeading(0.0f, member.velocity, 120.0f, kDt);
                // A rotation about the unit y axis is already of unit length, so the normalising
                // step can be left out.
                world.transforms[k]->SetRotationWithoutNormalizing(AxisAngleToQuaternion(Vector3f::yAxis, heading));
            }
        }
    }
}
BENCHMARK(BM_UpdateCrowdWritingPoses)->Unit(benchmark::kMillisecond);
} // namespace
