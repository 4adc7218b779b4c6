// World position of a transform eight levels deep: from the cached matrix,
// and right after a change at the root, against the same eight local
// matrices multiplied by hand (general and affine products).

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
constexpr int kDepth = 8;

struct Level
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

Level LevelAt(int i)
{
    const float scale = i % 2 == 0 ? 1.0f : 1.1f;
    return {Vector3f(0.5f * i, 1.0f, -0.25f * i),
            EulerToQuaternion(Vector3f(0.1f * i, 0.2f, 0.05f * i)),
            Vector3f(scale, scale, scale)};
}

Transform* NewTransform()
{
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetDefaults();
    auto* transform =
        static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    transform->ResetDefaults();
    gameObject->AddComponentInternal(transform);
    gameObject->Activate();
    return transform;
}

struct Fixture
{
    Fixture()
    {
        GameObject::RegisterClass();
        Transform::RegisterClass();
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        BuildMessageHandler();
        Transform* father = nullptr;
        for (int i = 0; i < kDepth; ++i)
        {
            Transform* transform = NewTransform();
            transform->SetParent(father, Transform::kLocalPoseStays);
            const Level level = LevelAt(i);
            transform->SetLocalTRS(level.position, level.rotation, level.scale);
            levels.push_back(level);
            chain.push_back(transform);
            father = transform;
        }
    }
    Transform& Root() { return *chain.front(); }
    Transform& Leaf() { return *chain.back(); }

    std::vector<Level> levels;
    std::vector<Transform*> chain;
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

// The root is moved back and forth so every iteration invalidates the chain.
Vector3f NextRootPosition(int64_t iteration)
{
    return Vector3f(iteration & 1 ? 0.001f : 0.0f, 1.0f, 0.0f);
}

void BM_LocalToWorldCached(benchmark::State& state)
{
    Transform& leaf = GetFixture().Leaf();
    leaf.GetLocalToWorldMatrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf.GetLocalToWorldMatrix());
}
BENCHMARK(BM_LocalToWorldCached);

// The change alone: the notification walk and the cache invalidation.
void BM_RootChangeOnly(benchmark::State& state)
{
    Transform& root = GetFixture().Root();
    int64_t iteration = 0;
    for (auto _ : state)
        root.SetLocalPosition(NextRootPosition(iteration++));
}
BENCHMARK(BM_RootChangeOnly);

void BM_LocalToWorldAfterRootChange(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    int64_t iteration = 0;
    for (auto _ : state)
    {
        fixture.Root().SetLocalPosition(NextRootPosition(iteration++));
        benchmark::DoNotOptimize(fixture.Leaf().GetLocalToWorldMatrix());
    }
}
BENCHMARK(BM_LocalToWorldAfterRootChange);

// GetPosition has no cache: it walks the chain every time.
void BM_PositionWalk(benchmark::State& state)
{
    Transform& leaf = GetFixture().Leaf();
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf.GetPosition());
}
BENCHMARK(BM_PositionWalk);

void BM_PositionAfterRootChange(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    int64_t iteration = 0;
    for (auto _ : state)
    {
        fixture.Root().SetLocalPosition(NextRootPosition(iteration++));
        benchmark::DoNotOptimize(fixture.Leaf().GetPosition());
    }
}
BENCHMARK(BM_PositionAfterRootChange);

// The same eight levels as plain matrices, built and multiplied each time.
void BM_HandWrittenMatrixChain(benchmark::State& state)
{
    const std::vector<Level>& levels = GetFixture().levels;
    for (auto _ : state)
    {
        Matrix4x4f world = Matrix4x4f::MakeTRS(levels[0].position, levels[0].rotation, levels[0].scale);
        for (int i = 1; i < kDepth; ++i)
            world *= Matrix4x4f::MakeTRS(levels[i].position, levels[i].rotation, levels[i].scale);
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(BM_HandWrittenMatrixChain);

// The same with the affine product the transform's cache uses.
void BM_HandWrittenAffineChain(benchmark::State& state)
{
    const std::vector<Level>& levels = GetFixture().levels;
    for (auto _ : state)
    {
        Matrix4x4f world = Matrix4x4f::MakeTRS(levels[0].position, levels[0].rotation, levels[0].scale);
        for (int i = 1; i < kDepth; ++i)
            MultiplyMatrices3x4(world, Matrix4x4f::MakeTRS(levels[i].position, levels[i].rotation, levels[i].scale),
                                world);
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(BM_HandWrittenAffineChain);
} // namespace
