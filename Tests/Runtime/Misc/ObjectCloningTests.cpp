/*
 * Exercises CloneObject and InstantiateObject on small scenes built from game objects, probe
 * components and a test asset, and checks a remap table on its own. The hierarchy tests share a
 * fixture whose references deliberately cross the boundary of the copied subtree. Each of them
 * clones one part of it and checks which pointers move to the copies and which still name the
 * originals. The remaining tests build their own scene under a SceneGuard and look at activation,
 * flags, names, lone assets and the table's lookup rules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ObjectCloning.h"
#include "Tests/Runtime/Misc/GameObjectTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// The Transform is needed because SetFather, TransformOf and ChildGameObject all work on the
// hierarchy that transforms form.
GameObject* NewCloneSource(const char* name)
{
    return CreateGameObjectWithComponents(name, "Transform", nullptr);
}

// The cast is unchecked, so the component name passed here has to stay in step with the
// ReferenceProbe type.
ReferenceProbe* AddReferences(GameObject& gameObject)
{
    return static_cast<ReferenceProbe*>(AddComponentByName(gameObject, "ReferenceProbe", nullptr));
}

// Tests compare this count before and after a clone instead of expecting a fixed total, so objects
// that already exist do not affect the result.
int CountGameObjects()
{
    return Object::FindInstanceIDsDerivedFrom(GameObject::kClassID, nullptr, false);
}

GameObject& ChildGameObject(GameObject& gameObject, int index)
{
    return TransformOf(gameObject).GetChild(index).GetGameObject();
}
} // namespace

// Outside { Root { Child { Grandchild }, Second } }, with references from the
// root and the child to objects inside and outside the hierarchy.
class CloneHierarchyTest : public testing::Test
{
protected:
    // Attachment order matters: Child is attached to Root before Second, so the tests find them at
    // indices 0 and 1.
    CloneHierarchyTest()
    {
        outside = NewCloneSource("Outside");
        root = NewCloneSource("Root");
        child = NewCloneSource("Child");
        grandchild = NewCloneSource("Grandchild");
        second = NewCloneSource("Second");
        SetFather(*root, *outside);
        SetFather(*child, *root);
        SetFather(*grandchild, *child);
        SetFather(*second, *root);
        TransformOf(*child).SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        asset = NewTestAsset("Texture");

        rootReferences = AddReferences(*root);
        rootReferences->m_Inner = &TransformOf(*child);
        rootReferences->m_Outer = outside;
        // One list mixes the three cases: an object deep inside Root's hierarchy, an asset outside
        // it, and the cloned root itself.
        rootReferences->m_List = {PPtr<Object>(grandchild), PPtr<Object>(asset), PPtr<Object>(root)};
        rootReferences->m_Value = 42;
        childReferences = AddReferences(*child);
        // This points upwards, so whether it is inner depends on what is cloned: inside when Root
        // is copied, outside when only Child is.
        childReferences->m_Inner = rootReferences;
        childReferences->m_Outer = asset;
    }

    // As a member, the guard exists before the constructor body creates the first object and lasts
    // until the test body has finished. The raw pointers below own nothing.
    SceneGuard scene;
    GameObject* outside;
    GameObject* root;
    GameObject* child;
    GameObject* grandchild;
    GameObject* second;
    TestAsset* asset;
    ReferenceProbe* rootReferences;
    ReferenceProbe* childReferences;
};

TEST_F(CloneHierarchyTest, InnerReferencesNameTheCopiesOuterOnesStay)
{
    Object* result = CloneObject(*root);
    ASSERT_NE(result, nullptr);
    // Checked before the cast because CloneObject returns a plain Object.
    ASSERT_TRUE(result->IsDerivedFrom(GameObject::kClassID));
    auto& clone = static_cast<GameObject&>(*result);
    EXPECT_STREQ(clone.GetName(), "Root(Clone)");
    EXPECT_EQ(ComponentClassIDs(clone), ComponentClassIDs(*root));

    ASSERT_EQ(TransformOf(clone).GetChildrenCount(), 2);
    GameObject& cloneChild = ChildGameObject(clone, 0);
    GameObject& cloneSecond = ChildGameObject(clone, 1);
    EXPECT_STREQ(cloneChild.GetName(), "Child") << "only the root is renamed";
    EXPECT_STREQ(cloneSecond.GetName(), "Second");
    ASSERT_EQ(TransformOf(cloneChild).GetChildrenCount(), 1);
    GameObject& cloneGrandchild = ChildGameObject(cloneChild, 0);
    EXPECT_STREQ(cloneGrandchild.GetName(), "Grandchild");
    EXPECT_EQ(TransformOf(cloneChild).GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_NE(&cloneChild, child);

    auto* cloneRootReferences = clone.QueryComponentExact<ReferenceProbe>();
    auto* cloneChildReferences = cloneChild.QueryComponentExact<ReferenceProbe>();
    ASSERT_NE(cloneRootReferences, nullptr);
    ASSERT_NE(cloneChildReferences, nullptr);
    EXPECT_EQ(cloneRootReferences->m_Inner.Get(), &TransformOf(cloneChild));
    EXPECT_EQ(cloneRootReferences->m_Outer.Get(), outside);
    // Element order must survive as well: grandchild becomes its copy, the asset stays, and root
    // becomes the clone.
    EXPECT_EQ(cloneRootReferences->m_List,
              (std::vector<PPtr<Object>>{PPtr<Object>(&cloneGrandchild), PPtr<Object>(asset), PPtr<Object>(&clone)}));
    EXPECT_EQ(cloneRootReferences->m_Value, 42);
    EXPECT_EQ(cloneChildReferences->m_Inner.Get(), cloneRootReferences);
    EXPECT_EQ(cloneChildReferences->m_Outer.Get(), asset);

    // The sources are as they were.
    EXPECT_EQ(rootReferences->m_Inner.Get(), &TransformOf(*child));
    EXPECT_EQ(childReferences->m_Inner.Get(), rootReferences);
    EXPECT_EQ(TransformOf(*root).GetChildrenCount(), 2);
}

TEST_F(CloneHierarchyTest, CopiesAreLinkedToEachOtherAndNotToTheSourceFather)
{
    // The two offsets tell the cases apart: Root sits at 10 + 1 = 11 in the world, while a copy
    // without a father keeps its local 1 as its world position.
    TransformOf(*outside).SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    TransformOf(*root).SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    auto& clone = static_cast<GameObject&>(*CloneObject(*root));
    EXPECT_EQ(TransformOf(clone).GetParent(), nullptr);
    EXPECT_EQ(TransformOf(*outside).GetChildrenCount(), 1) << "the source's father does not list the copy";
    // Every component's back pointer must name the copy that holds it, at all three depths: clone,
    // child and grandchild.
    for (GameObject* gameObject : {&clone, &ChildGameObject(clone, 0), &ChildGameObject(ChildGameObject(clone, 0), 0)})
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            EXPECT_EQ(gameObject->GetComponentAtIndex(i).GetGameObjectPtr(), gameObject);
    }
    EXPECT_EQ(TransformOf(ChildGameObject(clone, 1)).GetParent(), &TransformOf(clone));
    EXPECT_EQ(TransformOf(clone).GetPosition(), Vector3f(1.0f, 0.0f, 0.0f))
        << "local values as copied, now at the root";
}

TEST_F(CloneHierarchyTest, CloningAComponentCopiesItsGameObjectAndReturnsTheCopiedComponent)
{
    // Taken after the fixture has built its five objects, so the difference is what the clone
    // adds. Copying from Root would add 4, not 2.
    const int before = CountGameObjects();
    Object* result = CloneObject(*childReferences);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetClassIDVirtual(), ReferenceProbe::kClassID);
    auto* copy = static_cast<ReferenceProbe*>(result);
    GameObject* copyGameObject = copy->GetGameObjectPtr();
    ASSERT_NE(copyGameObject, nullptr);
    EXPECT_STREQ(copyGameObject->GetName(), "Child(Clone)") << "the component's game object is renamed";
    EXPECT_EQ(CountGameObjects(), before + 2) << "the child with its grandchild";
    EXPECT_EQ(copy->m_Inner.Get(), rootReferences) << "the root lies outside the copied hierarchy";
}

TEST_F(CloneHierarchyTest, InstantiatePlacesTheCopyInTheWorld)
{
    const Vector3f position(5.0f, -1.0f, 2.0f);
    const Quaternionf rotation = EulerToQuaternion(Vector3f(0.0f, 1.5707964f, 0.0f));
    auto& clone = static_cast<GameObject&>(*InstantiateObject(*root, position, rotation));
    EXPECT_STREQ(clone.GetName(), "Root(Clone)");
    const Vector3f placed = TransformOf(clone).GetPosition();
    EXPECT_NEAR(placed.x, position.x, 1e-5f);
    EXPECT_NEAR(placed.y, position.y, 1e-5f);
    EXPECT_NEAR(placed.z, position.z, 1e-5f);
    const Quaternionf turned = TransformOf(clone).GetRotation();
    // A quaternion and its negation describe the same rotation, so the dot product may be near 1
    // or -1; the absolute value accepts both.
    EXPECT_NEAR(std::abs(Dot(turned, rotation)), 1.0f, 1e-5f);
    // Placement changes only the root of the copy; the child keeps its offset relative to it.
    EXPECT_EQ(TransformOf(ChildGameObject(clone, 0)).GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
}

// The source is inactive and flagged, so an active clone with flags 0 shows that neither state is
// carried over.
TEST(CloneObjectTest, CopiesAreActiveUnflaggedAndAwakenedOnce)
{
    SceneGuard scene;
    GameObject* source = NewCloneSource("Sleeper");
    AddProbe(*source, "probe");
    source->Deactivate(kNormalDeactivate);
    source->SetObjectFlags(kHideFlagsDontSave);
    // Cleared after the setup so that the exact comparison at the end sees only events from
    // cloning; a second awakening would add entries and fail it.
    ProbeEvents().clear();

    auto& clone = static_cast<GameObject&>(*CloneObject(*source));
    EXPECT_TRUE(clone.IsActive());
    EXPECT_FALSE(source->IsActive());
    EXPECT_EQ(clone.GetObjectFlags(), 0);
    EXPECT_EQ(clone.QueryComponentExact<UtilityProbe>()->GetObjectFlags(), 0);
    bool listed = false;
    for (GameObjectListNode& node : GetActiveUntaggedGameObjects())
        listed = listed || node.gameObject == &clone;
    EXPECT_TRUE(listed) << "awakened as an active game object";
    // The copy's probe has an empty label: labels are not serialized.
    EXPECT_EQ(ProbeEvents(), (std::vector<std::string>{" CheckConsistency", " OnAfterLoad 4"}));
}

TEST(CloneObjectTest, NamesGrowWithEveryCopy)
{
    SceneGuard scene;
    GameObject* enemy = NewCloneSource("Enemy");
    Object* first = CloneObject(*enemy);
    // Cloned from the first copy, not from the enemy, so the suffix is appended to a name that
    // already has one.
    Object* second = CloneObject(*first);
    EXPECT_STREQ(first->GetName(), "Enemy(Clone)");
    EXPECT_STREQ(second->GetName(), "Enemy(Clone)(Clone)");
}

TEST(CloneObjectTest, AssetIsCopiedAlone)
{
    SceneGuard scene;
    GameObject* user = NewCloneSource("User");
    TestAsset* asset = NewTestAsset("Rock", 9);
    AddReferences(*user)->m_Outer = asset;
    // Counted once the user exists. An unchanged count afterwards shows that cloning an asset does
    // not pull in the game object that refers to it.
    const int before = CountGameObjects();
    Object* result = CloneObject(*asset);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetClassIDVirtual(), TestAsset::kClassID);
    EXPECT_NE(result, asset);
    EXPECT_STREQ(result->GetName(), "Rock(Clone)");
    EXPECT_EQ(static_cast<TestAsset*>(result)->m_Value, 9);
    EXPECT_EQ(CountGameObjects(), before);
    EXPECT_EQ(user->QueryComponentExact<ReferenceProbe>()->m_Outer.Get(), asset);
}

TEST(TempRemapTableTest, SortedUniqueAndAnsweredByTheFunctor)
{
    TempRemapTable table;
    // Keys arrive out of order and -10 arrives twice. Iteration yields -30, -10, 20, and the first
    // value for -10, -100, wins over -999.
    table.Insert(-10, -100);
    table.Insert(-30, -300);
    table.Insert(20, -200);
    table.Insert(-10, -999);
    EXPECT_EQ(std::vector<TempRemapTable::Pair>(table.begin(), table.end()),
              (std::vector<TempRemapTable::Pair>{{-30, -300}, {-10, -100}, {20, -200}}));
    EXPECT_EQ(table.FindClone(-10), -100);
    // -20 falls between two stored keys, and a miss is reported as 0.
    EXPECT_EQ(table.FindClone(-20), 0);
    RemapFunctorTempRemapTable functor(table);
    // Unlike FindClone, the functor answers a miss with the ID it was given: 20 maps to -200, but
    // the unknown 44 stays 44. An ID of 0 stays 0.
    EXPECT_EQ(functor.GenerateInstanceID(20, 0), -200);
    EXPECT_EQ(functor.GenerateInstanceID(44, 0), 44);
    EXPECT_EQ(functor.GenerateInstanceID(0, 0), 0);
}
