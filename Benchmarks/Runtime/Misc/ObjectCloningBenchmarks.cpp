// Cloning a hierarchy of 1,000 game objects (each with its Transform)
// against a direct field copy of the same objects: the same shells, links
// and awake, with the fields copied by assignment instead of being written
// to memory, read back and remapped. Destroying the copies is not timed.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ObjectCloning.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Both benchmarks copy the same source tree, built once by the fixture, and differ only in how the
// copy is made. BM_CloneHierarchy goes through CloneObject; BM_DirectFieldCopy lets
// CopyHierarchyDirectly build the tree recursively while a PostLoadQueue collects the new objects,
// and runs that queue once the tree is linked. Each copy is destroyed before the next is made,
// with the timer paused, so copies do not pile up. One item is one game object together with its
// Transform.
constexpr int kGameObjects = 1000;
// With 1,000 nodes the levels hold 1, 10, 100 and 889 of them, so the last is only partly filled.
constexpr int kBranching = 10;

// Defaults are left to the caller: the source nodes call ResetDefaults, the direct copy assigns
// fields instead.
template <class T>
T* ProduceObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

GameObject* NewSourceGameObject(int index)
{
    auto* gameObject = ProduceObject<GameObject>();
    gameObject->ResetDefaults();
    gameObject->SetName(("Node" + std::to_string(index)).c_str());
    auto* transform = ProduceObject<Transform>();
    transform->ResetDefaults();
    gameObject->AddComponentInternal(transform);
    gameObject->Activate();
    transform->SetLocalTRS(Vector3f(0.1f * index, 1.0f, 0.0f), Quaternionf::identity, Vector3f::one);
    return gameObject;
}

void RegisterClonedClasses()
{
    GameObject::RegisterClass();
    Transform::RegisterClass();
}

struct ClonedHierarchyFixture
{
    ClonedHierarchyFixture()
    {
        // Through the callbacks, so that the hierarchy builds the derivation table.
        RegisterClassCallbacks(GameObject::kClassID, &RegisterClonedClasses, nullptr, nullptr);
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        BuildMessageHandler();
        // Node i hangs below node (i - 1) / kBranching: four levels.
        for (int i = 0; i < kGameObjects; ++i)
        {
            GameObject* gameObject = NewSourceGameObject(i);
            if (i > 0)
            {
                // The father's index is always below i, so it is already in nodes: nodes 11 to 20
                // hang below node 1, node 999 below node 99.
                gameObject->GetComponent<Transform>().SetParent(
                    &nodes[(i - 1) / kBranching]->GetComponent<Transform>(), Transform::kLocalPoseStays);
            }
            nodes.push_back(gameObject);
        }
    }
    GameObject& Root() { return *nodes.front(); }
    // What a copy of the root must come to.
    static int CountGameObjects() { return Object::FindInstanceIDsDerivedFrom(GameObject::kClassID, nullptr, false); }

    std::vector<GameObject*> nodes;
};

ClonedHierarchyFixture& GetClonedHierarchy()
{
    static ClonedHierarchyFixture fixture;
    return fixture;
}

// The direct copy: fields by assignment, links as the clone makes them.
GameObject* CopyHierarchyDirectly(GameObject& source, PostLoadQueue& queue)
{
    auto* copy = ProduceObject<GameObject>();
    copy->SetName(source.GetName());
    copy->SetLayer(source.GetLayer());
    Transform& sourceTransform = source.GetComponent<Transform>();
    auto* transform = ProduceObject<Transform>();
    // Only local values are copied, so it does not matter that the father is linked later, by the
    // caller.
    transform->SetLocalTRS(sourceTransform.GetLocalPosition(), sourceTransform.GetLocalRotation(),
                           sourceTransform.GetLocalScale());
    copy->GetComponentContainer().push_back(
        GameObject::ComponentPair(Transform::kClassID, LazyPPtr<Component>(transform)));
    // The component pair above links only from game object to transform; this sets the way back.
    transform->SetGameObjectInternal(copy);
    copy->SetActiveFlagInternal(true);
    // Two entries per node, which is why the benchmark reserves 2 * kGameObjects.
    queue.Add(*copy);
    queue.Add(*transform);

    Transform::TransformComList& children = transform->GetChildrenInternal();
    children.reserve(sourceTransform.GetChildrenCount());
    for (int i = 0; i < sourceTransform.GetChildrenCount(); ++i)
    {
        // The child returns with its whole subtree built, but without a father. The two lines
        // below store the link in both directions, and the topmost copy stays a root.
        GameObject* child = CopyHierarchyDirectly(sourceTransform.GetChild(i).GetGameObject(), queue);
        Transform& childTransform = child->GetComponent<Transform>();
        childTransform.GetFatherInternal() = LazyPPtr<Transform>(transform);
        children.push_back(LazyPPtr<Transform>(&childTransform));
    }
    return copy;
}

void BM_CloneHierarchy(benchmark::State& state)
{
    GameObject& root = GetClonedHierarchy().Root();
    auto* check = static_cast<GameObject*>(CloneObject(root));
    // The count takes in the source as well as the copy, so a whole clone gives 2,000. It must be
    // read before the check copy is destroyed.
    const bool whole = ClonedHierarchyFixture::CountGameObjects() == 2 * kGameObjects;
    DestroyGameObjectHierarchy(*check);
    if (!whole)
    {
        state.SkipWithError("the clone does not hold the whole hierarchy");
        return;
    }
    for (auto _ : state)
    {
        Object* clone = CloneObject(root);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        DestroyGameObjectHierarchy(*static_cast<GameObject*>(clone));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGameObjects);
}
BENCHMARK(BM_CloneHierarchy)->Unit(benchmark::kMicrosecond);

void BM_DirectFieldCopy(benchmark::State& state)
{
    GameObject& root = GetClonedHierarchy().Root();
    for (auto _ : state)
    {
        PostLoadQueue queue;
        queue.Reserve(2 * kGameObjects);
        GameObject* copy = CopyHierarchyDirectly(root, queue);
        // Run waits until the recursion is over, so no object is processed while its father or
        // children are still unlinked.
        queue.Run(kAfterLoadCreatedInCode);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyGameObjectHierarchy(*copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGameObjects);
}
BENCHMARK(BM_DirectFieldCopy)->Unit(benchmark::kMicrosecond);
} // namespace
