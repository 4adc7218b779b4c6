// Hierarchies far deeper than a machine stack could recurse, walked on a
// thread whose stack is small on purpose: a walk that recursed once per level
// would overflow it. The deepest is written to a level file, loaded the way a
// level loads, asked what scripts ask and destroyed; a shallower one (its
// activation and cloning tell each level's subtree that it moved, which costs
// depth squared) is deactivated, activated and cloned.

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <set>
#include <vector>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ObjectCloning.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
constexpr int kDepth = 100000;
constexpr const char* kLevel = "level0";

// Runs the work on a thread with the given stack and waits for it.
void RunOnStackOf(size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    auto entry = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, entry, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Level i sits one unit above level i - 1. The links are made directly, as a
// load makes them: re-parenting one level at a time would tell the whole
// chain below about each step.
std::vector<GameObject*> MakeChain(int depth)
{
    std::vector<GameObject*> chain;
    Transform* father = nullptr;
    for (int level = 0; level < depth; ++level)
    {
        GameObject* gameObject = NewTestGameObject(level == 0 ? "Root" : "Level");
        Transform& transform = gameObject->GetComponent<Transform>();
        transform.SetLocalPosition(Vector3f(0, 1, 0));
        if (father)
        {
            transform.GetFatherInternal() = LazyPPtr<Transform>(father);
            father->GetChildrenInternal().push_back(LazyPPtr<Transform>(&transform));
        }
        father = &transform;
        chain.push_back(gameObject);
    }
    return chain;
}

class DeepHierarchyTest : public PersistentManagerFixture
{
protected:
    void WriteChain()
    {
        const std::vector<GameObject*> chain = MakeChain(kDepth);
        {
            DataFolderWriter writer(Folder());
            writer.AddHierarchy(kLevel, *chain.front());
            ASSERT_TRUE(writer.Write());
        }
        DestroyObjectImmediate(chain.front());
        Manager().UnloadStream(kLevel);
    }

    GameObject* LoadChain()
    {
        Manager().ReserveInstanceIDs();
        std::vector<int> pathIDs;
        Manager().GetSerializedFile(kLevel)->GetAllPathIDs(pathIDs);
        std::vector<int> instanceIDs(pathIDs.size());
        Manager().LoadWholeFileThreaded(kLevel, pathIDs.data(), instanceIDs.data(), static_cast<int>(pathIDs.size()),
                                        true, nullptr);
        Manager().IntegrateAllNow();
        return static_cast<GameObject*>(Object::InstanceIDToLoadedObject(instanceIDs.front()));
    }
};
} // namespace

TEST_F(DeepHierarchyTest, AHundredThousandLevelsLoadAnswerAndAreDestroyed)
{
    RunOnStackOf(1 << 20, [this] {
        const int objectsBefore = Object::GetLoadedObjectCount();
        WriteChain();
        EXPECT_EQ(Object::GetLoadedObjectCount(), objectsBefore) << "the written chain is destroyed whole";

        GameObject* root = LoadChain();
        ASSERT_NE(root, nullptr);
        ASSERT_STREQ(root->GetName(), "Root");
        EXPECT_EQ(Object::GetLoadedObjectCount(), objectsBefore + 2 * kDepth);
        Transform& top = root->GetComponent<Transform>();
        Transform* leaf = &top;
        while (leaf->GetChildrenCount() > 0)
            leaf = &leaf->GetChild(0);

        EXPECT_EQ(leaf->GetDepth(), kDepth - 1);
        EXPECT_EQ(&leaf->GetRoot(), &top);
        EXPECT_TRUE(leaf->IsChildOf(&top));
        EXPECT_EQ(leaf->GetPosition(), Vector3f(0, kDepth, 0));
        EXPECT_EQ(leaf->GetLocalToWorldMatrix().GetPosition(), Vector3f(0, kDepth, 0));
        EXPECT_EQ(leaf->InverseTransformPoint(Vector3f(0, kDepth, 0)), Vector3f(0, 0, 0));
        EXPECT_EQ(FindTransformByPath("Root"), &top);

        // A move of the root reaches every level, the cached matrices included.
        top.SetLocalPosition(Vector3f(5, 1, 0));
        EXPECT_EQ(leaf->GetLocalToWorldMatrix().GetPosition(), Vector3f(5, kDepth, 0));
        MessageData none;
        top.BroadcastMessageToHierarchy(kOnLayersChanged, none);

        // What a level load keeps of a kept object: the whole hierarchy below it.
        std::set<int> kept;
        CollectReferencedObjects(*root, kept);
        EXPECT_EQ(kept.size(), static_cast<size_t>(2 * kDepth));

        DestroyObjectImmediate(root);
        EXPECT_EQ(Object::GetLoadedObjectCount(), objectsBefore);
    });
}

TEST(DeepHierarchyWalkTest, ActivationAndCloningOfADeepHierarchyNeedNoStack)
{
    RunOnStackOf(256 << 10, [] {
        constexpr int kCloneDepth = 8000;
        const int objectsBefore = Object::GetLoadedObjectCount();
        const std::vector<GameObject*> chain = MakeChain(kCloneDepth);
        GameObject& root = *chain.front();
        root.SetActiveRecursively(false);
        EXPECT_FALSE(chain.back()->IsActive());
        root.SetActiveRecursively(true);
        EXPECT_TRUE(chain.back()->IsActive());

        Object* copy = CloneObject(root);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Object::GetLoadedObjectCount(), objectsBefore + 4 * kCloneDepth);
        Transform* leaf = &static_cast<GameObject*>(copy)->GetComponent<Transform>();
        while (leaf->GetChildrenCount() > 0)
            leaf = &leaf->GetChild(0);
        EXPECT_EQ(leaf->GetDepth(), kCloneDepth - 1);

        DestroyObjectImmediate(copy);
        DestroyObjectImmediate(&root);
        EXPECT_EQ(Object::GetLoadedObjectCount(), objectsBefore);
    });
}
