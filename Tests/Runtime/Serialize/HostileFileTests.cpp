// Level files whose layout is valid but whose contents lie: references to
// objects of other classes, path IDs no batch can give an instance ID,
// broken hierarchies, a component listed twice. Each is written by the
// data-folder writer from objects tampered with in memory, then loaded the way
// a level loads (a whole-file load with contiguous IDs, integrated at once).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

// A component with a reference of each kind a level holds.
class HostileProbe : public Component
{
    ORVEX_DECLARE_OBJECT(HostileProbe, Component, 214)
public:
    HostileProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The base class holds the reference to the game object, so leaving this call out would
        // keep that reference from being written, loaded or retargeted. The row that points a
        // probe's game object at a transform depends on it.
        Super::Transfer(transfer);
        transfer.Transfer(m_Target, "m_Target");
        transfer.Transfer(m_Value, "m_Value");
    }

    PPtr<Transform> m_Target;
    int m_Value = 0;
};

ORVEX_IMPLEMENT_OBJECT(HostileProbe)

namespace
{
// The bool exists for its initializer, which hands over the registration function while statics
// are set up, before any test runs.
const bool s_HostileClassesRegistered = AddObjectModelTestClass(&HostileProbe::RegisterClass);

constexpr const char* kLevel = "level0";
constexpr const char* kBefore = "sharedassets1.assets";

// Replaces every reference to one instance ID inside an object with another.
class Retarget : public GenerateIDFunctor
{
public:
    Retarget(int from, int to) : m_From(from), m_To(to) {}
    // IDs other than m_From come back unchanged, so the object's remaining references survive the
    // pass.
    int GenerateInstanceID(int instanceID, int) override { return instanceID == m_From ? m_To : instanceID; }

private:
    int m_From;
    int m_To;
};

// Runs the object's own Transfer with a functor that swaps one instance ID for another in place.
// Nothing compares the new target with the type of the reference, so a component entry can be made
// to name a game object. Only this object changes: whatever points back at it stays as it was,
// which is how the one-sided links of the cases arise.
void RetargetReferences(Object& object, Object& from, Object& to)
{
    Retarget functor(from.GetInstanceID(), to.GetInstanceID());
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    object.VirtualTransfer(transfer);
}

// The objects of one fixture, made at run time, tampered with and written.
class HostileScene
{
public:
    explicit HostileScene(const std::string& folder) : m_Writer(folder) {}
    // Deletes object by object from m_Made and does not follow component or child lists, which a
    // case may have tampered with. A case must therefore not delete anything it got from Make or
    // AddProbe.
    ~HostileScene()
    {
        for (Object* object : m_Made)
            DeleteObject(object);
    }

    GameObject& Make(const char* name, GameObject* father = nullptr)
    {
        GameObject* gameObject = NewTestGameObject(name);
        Track(gameObject);
        // The Transform that comes with a new game object is tracked on its own, because the
        // destructor finds nothing through its owner. It is also the first entry of the component
        // list; probes follow it.
        Track(&gameObject->GetComponent<Transform>());
        if (father)
            Of(*gameObject).SetParent(&Of(*father), 0);
        return *gameObject;
    }
    HostileProbe& AddProbe(GameObject& gameObject)
    {
        auto* probe = static_cast<HostileProbe*>(AddTestComponent(gameObject, HostileProbe::kClassID));
        Track(probe);
        return *probe;
    }
    // Static, so that the checks can use it on loaded objects after the scene is gone.
    static Transform& Of(GameObject& gameObject) { return gameObject.GetComponent<Transform>(); }

    // Writes the game objects and their components in the order given, at
    // the next path IDs, unless a component was placed beforehand.
    void Place(Object& object, int pathID) { m_Placed[&object] = pathID; }
    // Components are found through the lists, so an object that no listed game object names
    // reaches the file only if it is placed. A placed game object must stay out of gameObjects,
    // since that loop does not look at m_Placed for the game objects themselves and would add it a
    // second time.
    void Write(const std::vector<GameObject*>& gameObjects)
    {
        for (GameObject* gameObject : gameObjects)
        {
            // An earlier game object may have named this one as a component, in which case it is
            // in the file already.
            if (m_Written.insert(gameObject).second)
                m_Writer.Add(kLevel, *gameObject);
            // The list is read as it stands: entries may name anything.
            for (GameObject::ComponentPair& entry : gameObject->GetComponentContainer())
            {
                // The entry is resolved by instance ID without regard to its type, so a game
                // object standing in a component list is written like a component. An entry that
                // names nothing loaded is skipped.
                Object* component = Object::InstanceIDToLoadedObject(entry.second.GetInstanceID());
                if (component && !m_Placed.count(component) && m_Written.insert(component).second)
                    m_Writer.Add(kLevel, *component);
            }
        }
        for (auto& [object, pathID] : m_Placed)
            m_Writer.Add(kLevel, *object, pathID);
        // A fatal assertion leaves only this function. The case goes on to the load, which then
        // fails its own checks.
        ASSERT_TRUE(m_Writer.Write());
    }
    DataFolderWriter& Writer() { return m_Writer; }

private:
    void Track(Object* object) { m_Made.push_back(object); }

    DataFolderWriter m_Writer;
    std::vector<Object*> m_Made;
    // Keyed by pointer, so the placed objects are added in no particular order. Where a case
    // depends on order, it is the path IDs that set it.
    std::map<Object*, int> m_Placed;
    // Keeps an object from being added twice when two entries name it, so the duplicates in a case
    // are duplicate references and not duplicate objects.
    std::set<Object*> m_Written;
};

// One row of the table. build makes and writes the level, and its scene is destroyed before the
// load, so check sees loaded objects only. The messages are fragments searched for in the log,
// which lets them leave out path IDs that the writer hands out.
struct HostileLevelCase
{
    const char* name;
    std::function<void(HostileScene&)> build;
    // Each appears in the log of the load.
    std::vector<std::string> messages;
    // May be null where the messages and ExpectSoundHierarchies say enough.
    std::function<void(const std::vector<GameObject*>&)> check;
};

// Returns the first match, or null. The checks use the result without testing it, so names must be
// unique within a case and the object must be expected to load.
GameObject* Named(const std::vector<GameObject*>& gameObjects, const char* name)
{
    for (GameObject* gameObject : gameObjects)
    {
        if (std::string(gameObject->GetName()) == name)
            return gameObject;
    }
    return nullptr;
}

const std::vector<HostileLevelCase>& HostileLevelCases()
{
    static const std::vector<HostileLevelCase> cases = {
        {"component entry names a game object",
         [](HostileScene& s) {
             GameObject& holder = s.Make("Holder");
             GameObject& other = s.Make("Other");
             // Holder's list now reads Transform, Other. The entry keeps the class ID of
             // HostileProbe, which is why the second message names that class. The probe itself is
             // no longer listed by anything and does not get into the file.
             RetargetReferences(holder, s.AddProbe(holder), other);
             s.Write({&holder, &other});
         },
         {"stands where a Component belongs; it reads as null.",
          "Failed to load component (HostileProbe)! Removing it!"},
         [](const std::vector<GameObject*>& loaded) {
             EXPECT_EQ(Named(loaded, "Holder")->GetComponentCount(), 1);
         }},
        {"component entry lies about its class",
         [](HostileScene& s) {
             GameObject& holder = s.Make("Holder");
             s.AddProbe(holder);
             // The probe is listed first, as a Transform.
             auto& list = holder.GetComponentContainer();
             std::swap(list[0], list[1]);
             // Both entries now claim to be a Transform: the probe at index 0 falsely, the real
             // Transform at index 1 truthfully.
             list[0].first = Transform::kClassID;
             s.Write({&holder});
         },
         {"(HostileProbe) of 'level0' as a Transform; the entry is corrected to its own class."},
         [](const std::vector<GameObject*>& loaded) {
             GameObject* holder = Named(loaded, "Holder");
             EXPECT_EQ(holder->GetComponentClassIDAtIndex(0), HostileProbe::kClassID);
             // A lookup that trusted the entry's class ID would return the probe as a Transform.
             // Asking the object for its own class shows that the right one was found.
             EXPECT_EQ(holder->GetComponent<Transform>().GetClassIDVirtual(), Transform::kClassID);
         }},
        {"father names a game object",
         [](HostileScene& s) {
             GameObject& father = s.Make("Father");
             GameObject& child = s.Make("Child", &father);
             // Only the child's side is changed; the father still lists the child. Once the
             // child's father reads as null the two disagree, and the child's side decides: the
             // father loses its entry.
             RetargetReferences(HostileScene::Of(child), HostileScene::Of(father), father);
             s.Write({&father, &child});
         },
         {"(GameObject) of 'level0' stands where a Transform belongs; it reads as null.",
          "CheckConsistency: Transform child has another parent"},
         [](const std::vector<GameObject*>& loaded) {
             EXPECT_EQ(HostileScene::Of(*Named(loaded, "Child")).GetParent(), nullptr);
             EXPECT_EQ(HostileScene::Of(*Named(loaded, "Father")).GetChildrenCount(), 0);
         }},
        {"child names a game object",
         [](HostileScene& s) {
             GameObject& father = s.Make("Father");
             GameObject& child = s.Make("Child", &father);
             // The reverse of the row before: the father's entry is unusable while the child still
             // names its father. Again the child's side decides, so the link is restored and not
             // dropped.
             RetargetReferences(HostileScene::Of(father), HostileScene::Of(child), child);
             s.Write({&father, &child});
         },
         {"stands where a Transform belongs; it reads as null.", "CheckConsistency: Transform child can't be loaded"},
         [](const std::vector<GameObject*>& loaded) {
             // The child's own father reference still names the father, which lists it again.
             Transform& father = HostileScene::Of(*Named(loaded, "Father"));
             ASSERT_EQ(father.GetChildrenCount(), 1);
             EXPECT_EQ(&father.GetChild(0), &HostileScene::Of(*Named(loaded, "Child")));
         }},
        {"component's game object names a transform",
         [](HostileScene& s) {
             GameObject& holder = s.Make("Holder");
             // The holder still lists the probe, so the load can put the reference back from the
             // list.
             RetargetReferences(s.AddProbe(holder), holder, HostileScene::Of(holder));
             s.Write({&holder});
         },
         {"(Transform) of 'level0' stands where a GameObject belongs; it reads as null.",
          "Component (HostileProbe) has a broken GameObject reference. Fixing!"},
         [](const std::vector<GameObject*>& loaded) {
             GameObject* holder = Named(loaded, "Holder");
             // Index 1 is the probe, as the Transform was there first.
             EXPECT_EQ(holder->GetComponentAtIndex(1).GetGameObjectPtr(), holder);
         }},
        {"path ID -1",
         [](HostileScene& s) {
             GameObject& holder = s.Make("Holder");
             // Place has to come before Write, which would otherwise give the Transform the next
             // path ID as part of Holder's list.
             s.Place(HostileScene::Of(holder), -1);
             s.Write({&holder});
         },
         {"The file 'level0' is corrupted! The object at path ID -1 (Transform) is not loaded: path IDs start at 1.",
          "Transform component could not be found on game object. Adding one!"},
         nullptr},
        {"path ID 0",
         [](HostileScene& s) {
             GameObject& holder = s.Make("Holder");
             // With the Transform not loaded, Holder is given a new one. ExpectSoundHierarchies
             // asserts that each loaded game object has a Transform, which stands in for a check
             // of this row's own.
             s.Place(HostileScene::Of(holder), 0);
             s.Write({&holder});
         },
         {"The object at path ID 0 (Transform) is not loaded: path IDs start at 1."}, nullptr},
        {"path ID 0x7FFFFFFE",
         [](HostileScene& s) {
             GameObject& holder = s.Make("Holder");
             // One below the largest int, 2147483647. Instance IDs are ints as well, so a batch
             // that starts above the IDs already taken has none left for a path ID this high.
             s.Place(HostileScene::Of(holder), 0x7FFFFFFE);
             s.Write({&holder});
         },
         {"The object at path ID 2147483646 (Transform) is not loaded: its path ID lies beyond the instance IDs left."},
         nullptr},
        {"path ID 0x7FFFFFFF",
         [](HostileScene& s) {
             GameObject& holder = s.Make("Holder");
             // This time the probe is the object that cannot be loaded, so its entry is removed
             // and the Transform alone remains.
             s.Place(s.AddProbe(holder), 0x7FFFFFFF);
             s.Write({&holder});
         },
         {"The object at path ID 2147483647 (HostileProbe) is not loaded: its path ID lies beyond the instance IDs "
          "left."},
         [](const std::vector<GameObject*>& loaded) {
             EXPECT_EQ(Named(loaded, "Holder")->GetComponentCount(), 1);
         }},
        {"a transform that is its own father",
         [](HostileScene& s) {
             GameObject& lone = s.Make("Lone");
             Transform& transform = HostileScene::Of(lone);
             transform.GetFatherInternal() = LazyPPtr<Transform>(&transform);
             // The transform is set as its own father and as its own child, so the two sides agree
             // and comparing them finds nothing wrong. Only following the father chain shows that
             // it leads back.
             transform.GetChildrenInternal().push_back(LazyPPtr<Transform>(&transform));
             s.Write({&lone});
         },
         {"(Transform) of 'level0' leads back to it; it becomes a root."},
         [](const std::vector<GameObject*>& loaded) {
             Transform& transform = HostileScene::Of(*Named(loaded, "Lone"));
             EXPECT_EQ(transform.GetParent(), nullptr);
             EXPECT_EQ(transform.GetChildrenCount(), 0);
         }},
        {"a two-node father cycle",
         [](HostileScene& s) {
             GameObject& first = s.Make("First");
             GameObject& second = s.Make("Second", &first);
             Transform& a = HostileScene::Of(first);
             Transform& b = HostileScene::Of(second);
             // Make has already made Second a child of First. These two assignments add the
             // opposite link, complete on both sides, so that each is father and child of the
             // other.
             a.GetFatherInternal() = LazyPPtr<Transform>(&b);
             b.GetChildrenInternal().push_back(LazyPPtr<Transform>(&a));
             s.Write({&first, &second});
         },
         {"leads back to it; it becomes a root."},
         [](const std::vector<GameObject*>& loaded) {
             Transform& a = HostileScene::Of(*Named(loaded, "First"));
             Transform& b = HostileScene::Of(*Named(loaded, "Second"));
             // Comparing the roots leaves open which of the two becomes the root, but a load that
             // tore the pair apart would fail.
             EXPECT_EQ(&b.GetRoot(), &a.GetRoot()) << "the two stay one hierarchy, with one root";
         }},
        {"a component listed twice",
         [](HostileScene& s) {
             GameObject& holder = s.Make("Holder");
             // The copy repeats the entry, not the object: the Transform is written once and
             // listed twice under the same path ID.
             holder.GetComponentContainer().push_back(holder.GetComponentContainer()[0]);
             s.Write({&holder});
         },
         {"' lists path ID ", "(Transform) of 'level0' twice; the second entry is dropped."},
         [](const std::vector<GameObject*>& loaded) {
             EXPECT_EQ(Named(loaded, "Holder")->GetComponentCount(), 1);
         }},
        {"a child listed twice",
         [](HostileScene& s) {
             GameObject& father = s.Make("Father");
             GameObject& child = s.Make("Child", &father);
             // Repeats the father's entry for the child while the child names its father once, so
             // both entries look right when taken singly.
             HostileScene::Of(father).GetChildrenInternal().push_back(LazyPPtr<Transform>(&HostileScene::Of(child)));
             s.Write({&father, &child});
         },
         {"twice; the second entry is dropped."},
         [](const std::vector<GameObject*>& loaded) {
             EXPECT_EQ(HostileScene::Of(*Named(loaded, "Father")).GetChildrenCount(), 1);
         }},
        // A game object whose Transform entry is broken gets a new Transform;
        // its old one, which still claims it, must not become a second one.
        {"a transform its game object does not list, checked after it",
         [](HostileScene& s) {
             GameObject& father = s.Make("Father");
             GameObject& child = s.Make("Child", &father);
             GameObject& ghost = s.Make("Ghost");
             Transform& transform = HostileScene::Of(child);
             // The entry names an object the file holds but no batch can load.
             RetargetReferences(child, transform, HostileScene::Of(ghost));
             s.Place(HostileScene::Of(ghost), 0x7FFFFFFF);
             // Father, its Transform and Child take the writer's next path IDs, all below 50, so
             // Child is checked first. Its Transform entry cannot be loaded, so it gets a new
             // Transform, and the old one at 50 then claims a game object that has one already.
             s.Place(transform, 50);
             s.Write({&father, &child});
         },
         {"Transform component could not be found on game object. Adding one!",
          "(Transform) of 'level0' claims game object 'Child', which has a Transform already; it belongs to no game "
          "object."},
         [](const std::vector<GameObject*>& loaded) {
             // The old Transform was the one linked to Father, so the link goes with it. Child's
             // new Transform is a root.
             EXPECT_EQ(HostileScene::Of(*Named(loaded, "Father")).GetChildrenCount(), 0);
             EXPECT_EQ(HostileScene::Of(*Named(loaded, "Child")).GetParent(), nullptr);
         }},
        {"a transform its game object does not list, checked before it",
         [](HostileScene& s) {
             GameObject& father = s.Make("Father");
             GameObject& child = s.Make("Child", &father);
             GameObject& ghost = s.Make("Ghost");
             Transform& transform = HostileScene::Of(child);
             // The entry names an object the file holds but no batch can load.
             RetargetReferences(child, transform, HostileScene::Of(ghost));
             s.Place(HostileScene::Of(ghost), 0x7FFFFFFF);
             // 30 lies before 40, so the Transform is checked while Child still has no other. It
             // is entered in Child's list and no replacement is made, which is why the link to
             // Father survives here and not in the row above.
             s.Place(transform, 30);
             s.Place(child, 40);
             // Child is placed, so it is left out of this list. Its Transform and the ghost's are
             // placed too, as Child's own list is not walked.
             s.Write({&father});
         },
         {"CheckConsistency: GameObject does not reference component Transform. Fixing."},
         [](const std::vector<GameObject*>& loaded) {
             Transform& father = HostileScene::Of(*Named(loaded, "Father"));
             ASSERT_EQ(father.GetChildrenCount(), 1);
             EXPECT_EQ(&father.GetChild(0), &HostileScene::Of(*Named(loaded, "Child")));
         }},
        {"a game object that lists two transforms",
         [](HostileScene& s) {
             GameObject& father = s.Make("Father");
             GameObject& child = s.Make("Child", &father);
             GameObject& other = s.Make("Other", &father);
             Transform& second = HostileScene::Of(other);
             // Other is not written, but its Transform is, because Child's list now names it.
             child.GetComponentContainer().push_back({Transform::kClassID, LazyPPtr<Component>(&second)});
             // The second Transform also claims Child as its game object, so both directions agree
             // and only the count is wrong. Father lists the two transforms as children and must
             // end up with Child's own.
             RetargetReferences(second, other, child);
             s.Write({&father, &child});
         },
         {"' lists a second Transform, path ID "},
         [](const std::vector<GameObject*>& loaded) {
             Transform& father = HostileScene::Of(*Named(loaded, "Father"));
             ASSERT_EQ(father.GetChildrenCount(), 1);
             EXPECT_EQ(&father.GetChild(0), &HostileScene::Of(*Named(loaded, "Child")));
         }},
        {"a child whose game object is not in the file",
         [](HostileScene& s) {
             GameObject& father = s.Make("Father");
             GameObject& child = s.Make("Child", &father);
             GameObject& ghost = s.Make("Ghost");
             Transform& transform = HostileScene::Of(child);
             RetargetReferences(transform, child, ghost);
             // Neither Child nor Ghost is written, so no list would bring this Transform into the
             // file; placing it does. Father still names it as a child, and its game object
             // reference leads nowhere.
             s.Place(transform, 10);
             s.Write({&father});
         },
         {"(Transform) of 'level0' belongs to no game object; it leaves the hierarchy."},
         [](const std::vector<GameObject*>& loaded) {
             EXPECT_EQ(HostileScene::Of(*Named(loaded, "Father")).GetChildrenCount(), 0);
         }},
    };
    return cases;
}

// The invariants the engine's walks rely on, whatever the file said.
void ExpectSoundHierarchies(const std::vector<GameObject*>& loaded)
{
    for (GameObject* gameObject : loaded)
    {
        SCOPED_TRACE(gameObject->GetName());
        std::set<Component*> components;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component& component = gameObject->GetComponentAtIndex(i);
            EXPECT_TRUE(components.insert(&component).second) << "listed once";
            // The class ID stored in the entry has to match the object's real class, the property
            // that the row with the false class puts to the test.
            EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(i), component.GetClassIDVirtual());
            EXPECT_EQ(component.GetGameObjectPtr(), gameObject);
        }
        Transform* transform = gameObject->QueryComponentExact<Transform>();
        // Fatal, since the rest of the loop follows this pointer. The failure ends the function,
        // so the game objects after this one are not examined.
        ASSERT_NE(transform, nullptr);
        int steps = 0;
        // The limit makes a cycle fail instead of hanging the test: the count stops at 1001 and
        // the expectation below, at most 1000, does not hold.
        for (Transform* father = transform->GetParent(); father && steps <= 1000; father = father->GetParent())
            ++steps;
        EXPECT_LE(steps, 1000) << "the father chain ends";
        std::set<Transform*> children;
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            Transform& child = transform->GetChild(i);
            EXPECT_TRUE(children.insert(&child).second) << "a child is listed once";
            // Together with the father chain this ties both directions: whatever a transform lists
            // must name it as father.
            EXPECT_EQ(child.GetParent(), transform);
            // Only a game object keeps a transform alive: a child is its game object's Transform.
            GameObject* childObject = child.GetGameObjectPtr();
            ASSERT_NE(childObject, nullptr);
            EXPECT_EQ(childObject->QueryComponentExact<Transform>(), &child);
        }
        if (Transform* father = transform->GetParent())
        {
            EXPECT_NE(father->GetGameObjectPtr(), nullptr);
        }
    }
}

class HostileFileTest : public PersistentManagerFixture
{
protected:
    // An asset loaded just before each level, as a level's shared assets
    // are: its instance ID is the one right below the level's batch.
    void WriteAssetLoadedBefore()
    {
        Object* asset = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        {
            DataFolderWriter writer(Folder());
            writer.Add(kBefore, *asset, 1);
            ASSERT_TRUE(writer.Write());
        }
        // The run-time object goes once the file is written, so that what LoadAssetBefore returns
        // can only come from the file.
        DeleteObject(asset);
        Manager().UnloadStream(kBefore);
    }
    Object* LoadAssetBefore()
    {
        int instanceID = 0;
        // The path ID at which WriteAssetLoadedBefore stored the asset. The load fills in the
        // matching instance ID; if nothing was loaded the lookup returns null, which the caller
        // asserts against.
        const int pathID = 1;
        Manager().LoadWholeFileThreaded(kBefore, &pathID, &instanceID, 1, false, nullptr);
        Manager().IntegrateAllNow();
        return Object::InstanceIDToLoadedObject(instanceID);
    }

    // The level's objects under contiguous instance IDs, integrated at once.
    std::vector<GameObject*> LoadLevel()
    {
        Manager().LoadWholeFileThreaded(kLevel, nullptr, nullptr, -1, true, nullptr);
        // The search below looks at live objects, so the load has to be integrated before it.
        Manager().IntegrateAllNow();
        std::vector<Object*> objects;
        Object::FindObjectsDerivedFrom(GameObject::kClassID, &objects, true);
        std::vector<GameObject*> loaded;
        for (Object* object : objects)
        {
            // Keeps game objects with positive instance IDs, the same condition the test uses when
            // it clears away leftover transforms.
            if (object->GetInstanceID() > 0)
                loaded.push_back(static_cast<GameObject*>(object));
        }
        return loaded;
    }
};
} // namespace

TEST_F(HostileFileTest, LevelsThatLieLoadWithTheirErrorsAndSoundHierarchies)
{
    Manager().ReserveInstanceIDs();
    WriteAssetLoadedBefore();
    for (const HostileLevelCase& row : HostileLevelCases())
    {
        SCOPED_TRACE(row.name);
        {
            // The scene's own scope deletes the tampered originals before anything is loaded, so
            // neither the search for game objects nor the checks can come across them.
            HostileScene scene(Folder());
            row.build(scene);
        }
        Manager().UnloadStream(kLevel);

        // Loaded again for each row, directly before the level. A path ID of 0 or -1 counts back
        // from the start of the level's batch, which is where this object's ID lies, and the check
        // after the load shows that it still has it.
        Object* before = LoadAssetBefore();
        ASSERT_NE(before, nullptr);
        const int beforeID = before->GetInstanceID();
        // Starts after the asset is loaded, so the log holds the level's messages only. The
        // capture has to end before the first expectation, or the text of a failure would be
        // swallowed with it.
        testing::internal::CaptureStdout();
        const std::vector<GameObject*> loaded = LoadLevel();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Object::InstanceIDToLoadedObject(beforeID), before) << "no level object takes its ID";
        for (const std::string& message : row.messages)
            EXPECT_NE(log.find(message), std::string::npos) << "missing: " << message << "\nlog:\n" << log;
        // The general rules come first and apply to each row; the row's own check then looks at
        // what is particular to it.
        ExpectSoundHierarchies(loaded);
        if (row.check)
            row.check(loaded);

        // The IDs of the roots are gathered before anything is destroyed, so this loop never reads
        // a game object that went with another one.
        std::vector<int> roots;
        for (GameObject* gameObject : loaded)
        {
            if (!gameObject->GetComponent<Transform>().GetParent())
                roots.push_back(gameObject->GetInstanceID());
        }
        for (int root : roots)
            DestroyTestGameObject(static_cast<GameObject*>(Object::InstanceIDToLoadedObject(root)));
        // What no game object holds goes as an unload would take it.
        std::vector<Object*> transforms;
        Object::FindObjectsDerivedFrom(Transform::kClassID, &transforms, true);
        for (Object* object : transforms)
        {
            // Some rows end with a transform that belongs to no game object, such as the one whose
            // game object is not in the file. Destroying the roots does not reach it, and left
            // alive it would keep its instance ID into the next row.
            if (object->GetInstanceID() > 0 && !static_cast<Transform*>(object)->GetGameObjectPtr())
                DeleteObject(object);
        }
        DeleteObject(before);
        // Both files are unloaded before the next row, which writes the level anew and loads the
        // two again.
        Manager().UnloadStream(kLevel);
        Manager().UnloadStream(kBefore);
    }
}

TEST_F(HostileFileTest, ABatchNeverTakesTheIDOfALiveObject)
{
    // An object of the batch's file at path ID 5000, and a live object
    // holding the ID that a batch from 10002 on gives that path ID.
    Object* asset = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    {
        DataFolderWriter writer(Folder());
        writer.Add(kLevel, *asset, 5000);
        ASSERT_TRUE(writer.Write());
    }
    DeleteObject(asset);
    Manager().UnloadStream(kLevel);
    Manager().ReserveInstanceIDs();
    // The ID follows from the start of the batch and the path ID: 10002 + 2 * 5000 = 20002. The
    // object has to exist before the load so that the ID is already taken when the batch reaches
    // it.
    Object* live = Object::Produce(EditorExtension::kClassID, 20002, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(live, nullptr);

    testing::internal::CaptureStdout();
    int instanceID = 0;
    const int pathID = 5000;
    Manager().LoadWholeFileThreaded(kLevel, &pathID, &instanceID, 1, true, nullptr);
    Manager().IntegrateAllNow();
    const std::string out = testing::internal::GetCapturedStdout();
    // The ID worked out for the path ID is reported although the object is not loaded, so a caller
    // has to look up what the ID stands for.
    EXPECT_EQ(instanceID, 20002);
    EXPECT_NE(out.find("The file 'level0' is corrupted! The object at path ID 5000 (EditorExtension) is not loaded: "
                       "its instance ID 20002 belongs to "),
              std::string::npos)
        << out;
    // Compares the pointer, as a new object put under the same ID would also give a result that is
    // not null.
    EXPECT_EQ(Object::InstanceIDToLoadedObject(20002), live);
    DeleteObject(live);
}

TEST_F(HostileFileTest, ASlotGivenToAnotherObjectStandsForItAlone)
{
    Object* first = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Object* second = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Manager().MakeObjectPersistent(first->GetInstanceID(), "slots.assets", 5);
    // The same file and path ID as for the first object. A slot stands for one object, so the
    // later call wins and the earlier holder is made unpersistent.
    Manager().MakeObjectPersistent(second->GetInstanceID(), "slots.assets", 5);
    EXPECT_FALSE(first->IsPersistent()) << "the earlier holder lost its slot";
    EXPECT_EQ(Manager().InstanceIDToPathName(first->GetInstanceID()), "");

    // Deleting the earlier holder leaves the new mapping, both ways.
    DeleteObject(first);
    // If deleting the first object cleared the slot by its path ID, the second one's mapping would
    // be lost here. The lookup from slot to object is tested first, then the one from object to
    // slot.
    EXPECT_EQ(Manager().PathAndLocalIDToInstanceID("slots.assets", 5), second->GetInstanceID());
    std::string path;
    int pathID = 0;
    ASSERT_TRUE(Manager().InstanceIDToPathAndLocalID(second->GetInstanceID(), path, pathID));
    EXPECT_EQ(path, "slots.assets");
    EXPECT_EQ(pathID, 5);

    // A holder that moves to another slot frees its first one.
    Manager().MakeObjectPersistent(second->GetInstanceID(), "slots.assets", 6);
    // Says only that slot 5 no longer leads to this object, and leaves open what the lookup
    // returns for a slot without a holder.
    EXPECT_NE(Manager().PathAndLocalIDToInstanceID("slots.assets", 5), second->GetInstanceID());
    EXPECT_EQ(Manager().PathAndLocalIDToInstanceID("slots.assets", 6), second->GetInstanceID());
    // Takes the mapping away before the object is deleted, so that slot 6 is not left pointing at
    // an object that is gone. The file name serves as a key throughout; this test writes no file.
    Manager().MakeObjectUnpersistent(second->GetInstanceID(), 0);
    DeleteObject(second);
}
