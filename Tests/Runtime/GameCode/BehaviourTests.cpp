/*
 * Takes a recording component through enabling, disabling, activation, destruction and managed
 * calls, and compares which calls the per-frame lists make and in what order. A probe links its
 * nodes into the lists when it is added and unlinks them when it is removed. A pass over a list
 * writes "slot name" strings into one static log, which the tests compare with an expected
 * sequence. The managers are global and outlive a test, so the fixture destroys its game objects
 * and runs the lists once more before the next test begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// A behaviour that joins the three script lists, as a script component with
// Update, FixedUpdate and LateUpdate does, and records every call it gets.
class ProbeBehaviour : public Behaviour
{
    ORVEX_DECLARE_OBJECT(ProbeBehaviour, Behaviour, 194)
public:
    ProbeBehaviour(MemoryLabel label, ObjectCreationMode mode)
        : Behaviour(label, mode)
        , updateNode(this)
        , fixedUpdateNode(this)
        , lateUpdateNode(this)
        , spareNode(this)
    {
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The probe writes no fields of its own, so the enabled byte stays the last child of the
        // type tree and the last data in the stream, which the serialization test relies on.
        Super::Transfer(transfer);
    }

    void AddToManager() override
    {
        ++adds;
        // Read inside the callback, because afterwards a test could no longer tell whether the
        // flag changed before or after the callback ran.
        addedFlagSeenByAdd = IsAddedToManager();
        GetBehaviourManager().AddBehaviour(updateNode, executionOrder);
        GetFixedBehaviourManager().AddBehaviour(fixedUpdateNode, executionOrder);
        GetLateBehaviourManager().AddBehaviour(lateUpdateNode, executionOrder);
    }
    void RemoveFromManager() override
    {
        ++removes;
        addedFlagSeenByRemove = IsAddedToManager();
        GetBehaviourManager().RemoveBehaviour(updateNode);
        GetFixedBehaviourManager().RemoveBehaviour(fixedUpdateNode);
        GetLateBehaviourManager().RemoveBehaviour(lateUpdateNode);
    }

    void Update() override
    {
        // Logged before the hook runs, so the log keeps the order of the calls even when the hook
        // changes the lists or disables this behaviour.
        Calls().push_back("Update " + name);
        if (onUpdate)
            onUpdate();
    }
    void FixedUpdate() override { Calls().push_back("FixedUpdate " + name); }
    void LateUpdate() override { Calls().push_back("LateUpdate " + name); }

    // One log for all probes and slots, which makes the order across behaviours visible. It is a
    // function-local static and outlives a test, so SetUp and RunPass empty it.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }

    std::string name;
    int executionOrder = 0;
    std::function<void()> onUpdate;
    BehaviourListNode updateNode;
    BehaviourListNode fixedUpdateNode;
    BehaviourListNode lateUpdateNode;
    // For lists no script joins (the UpdateManager).
    BehaviourListNode spareNode;
    int adds = 0;
    int removes = 0;
    // Both flags start at the value the tests do not expect, so a callback that never ran cannot
    // pass for one that saw the right state.
    bool addedFlagSeenByAdd = false;
    bool addedFlagSeenByRemove = true;
};

ORVEX_IMPLEMENT_OBJECT(ProbeBehaviour)

namespace
{
const bool s_BehaviourClassesRegistered = AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
                                          AddObjectModelTestClass(&ProbeBehaviour::RegisterClass);

class BehaviourListTest : public testing::Test
{
protected:
    void SetUp() override { ProbeBehaviour::Calls().clear(); }

    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyTestGameObject(gameObject);
        // Destroying deactivates: nothing may be left in the lists.
        ProbeBehaviour::Calls().clear();
        RunPass(GetBehaviourManager());
        RunPass(GetFixedBehaviourManager());
        RunPass(GetLateBehaviourManager());
        EXPECT_TRUE(ProbeBehaviour::Calls().empty());
    }

    // A behaviour on its own active game object; the order is in place
    // before the activation adds it.
    ProbeBehaviour& Make(const std::string& name, int executionOrder, bool enabled = true)
    {
        // The object goes inactive before the component is added; on an active one the probe would
        // join its lists at once, with order 0 and its name still empty.
        GameObject* gameObject = NewTestGameObject(name.c_str());
        gameObject->Deactivate(kNormalDeactivate);
        auto* probe = static_cast<ProbeBehaviour*>(AddTestComponent(*gameObject, ProbeBehaviour::kClassID));
        probe->name = name;
        probe->executionOrder = executionOrder;
        // On the inactive object this just stores the flag. With true, Activate then adds the
        // probe, so adds is 1 when Make returns; with false the probe stays out of the lists and
        // adds is 0.
        probe->SetEnabled(enabled);
        gameObject->Activate();
        m_GameObjects.push_back(gameObject);
        return *probe;
    }

    ProbeBehaviour& Find(const std::string& name)
    {
        for (GameObject* gameObject : m_GameObjects)
        {
            if (name == gameObject->GetName())
                return *gameObject->QueryComponent<ProbeBehaviour>();
        }
        ADD_FAILURE() << "no behaviour " << name;
        return *m_GameObjects.front()->QueryComponent<ProbeBehaviour>();
    }

    void Destroy(const std::string& name)
    {
        GameObject* gameObject = &Find(name).GetGameObject();
        // Taken out of the vector before it is destroyed, so that neither Find nor TearDown meets
        // the dead object.
        m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), gameObject));
        DestroyTestGameObject(gameObject);
    }

    // One pass of the list; the calls it made.
    static std::vector<std::string> RunPass(BaseBehaviourManager& list)
    {
        ProbeBehaviour::Calls().clear();
        list.Update();
        return ProbeBehaviour::Calls();
    }

    static std::vector<std::string> Named(const std::string& slot, const std::vector<std::string>& names)
    {
        std::vector<std::string> calls;
        for (const std::string& name : names)
            calls.push_back(slot + " " + name);
        return calls;
    }

    std::vector<GameObject*> m_GameObjects;
};

TEST(BehaviourTest, IsTheAbstractSwitchableComponentAndSerializesItsEnabledByte)
{
    const Object::ClassInfo* info = Object::GetClassInfo(Behaviour::kClassID);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "Behaviour");
    EXPECT_TRUE(info->isAbstract);
    ASSERT_NE(info->base, nullptr);
    EXPECT_EQ(info->base->classID, Component::kClassID);
    EXPECT_EQ(Object::Produce(Behaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault), nullptr);

    GameObject* gameObject = NewTestGameObject("serialized");
    auto* probe = static_cast<ProbeBehaviour*>(AddTestComponent(*gameObject, ProbeBehaviour::kClassID));
    TypeTree root;
    GenerateTypeTree(*probe, root);
    ASSERT_FALSE(root.m_Children.empty());
    const TypeTree& enabled = root.m_Children.back();
    EXPECT_EQ(enabled.m_Name, "m_Enabled");
    EXPECT_EQ(enabled.m_Type, "UInt8");
    // Both bits of 257 (256 and 1) must be set; other bits may be set as well without failing the
    // test.
    EXPECT_EQ(enabled.m_MetaFlag & 257, 257);
    EXPECT_EQ(enabled.m_MetaFlag & kAlignBytesFlag, kAlignBytesFlag);

    // The byte and its padding end the stream; a disabled behaviour writes 0.
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(*probe, 0, bytes);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{1, 0, 0, 0}));
    probe->SetEnabled(false);
    bytes.clear();
    WriteObjectToBytes(*probe, 0, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
    DestroyTestGameObject(gameObject);
}

TEST_F(BehaviourListTest, EnabledAndActiveDecideWhetherTheBehaviourIsAdded)
{
    ProbeBehaviour& probe = Make("probe", 0);
    GameObject& gameObject = probe.GetGameObject();
    EXPECT_TRUE(probe.addedFlagSeenByAdd) << "the flag is set before the add operation runs";

    enum Step
    {
        kEnable,
        kDisable,
        kActivate,
        kDeactivate
    };
    struct Case
    {
        const char* what;
        Step step;
        // enabled is the behaviour's own switch and added its presence in the lists; they differ
        // while the game object is inactive.
        bool enabled, added;
        int adds, removes;
    };
    // The rows are steps on the same probe: each starts in the state the row before it left, so
    // they cannot be reordered. adds and removes are running totals, and adds starts at 1 because
    // Make has already activated an enabled probe. For example, "activating adds it" takes the
    // totals from 1 and 1 to 2 and 1.
    const Case cases[] = {
        {"enabling an enabled behaviour does nothing", kEnable, true, true, 1, 0},
        {"disabling removes it", kDisable, false, false, 1, 1},
        {"disabling again does nothing", kDisable, false, false, 1, 1},
        {"deactivating a disabled behaviour's game object does nothing", kDeactivate, false, false, 1, 1},
        {"enabling on an inactive game object only sets the flag", kEnable, true, false, 1, 1},
        {"activating adds it", kActivate, true, true, 2, 1},
        {"deactivating removes it and keeps the flag", kDeactivate, true, false, 2, 2},
        {"disabling on an inactive game object only clears the flag", kDisable, false, false, 2, 2},
        {"activating a disabled behaviour's game object adds nothing", kActivate, false, false, 2, 2},
        {"enabling on an active game object adds it", kEnable, true, true, 3, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        switch (c.step)
        {
        case kEnable: probe.SetEnabled(true); break;
        case kDisable: probe.SetEnabled(false); break;
        case kActivate: gameObject.Activate(); break;
        case kDeactivate: gameObject.Deactivate(kNormalDeactivate); break;
        }
        EXPECT_EQ(probe.GetEnabled(), c.enabled);
        EXPECT_EQ(probe.IsAddedToManager(), c.added);
        EXPECT_EQ(probe.adds, c.adds);
        EXPECT_EQ(probe.removes, c.removes);
        // Before the first removal the field still has its initial true, so checking it then would
        // fail.
        if (probe.removes > 0)
        {
            EXPECT_FALSE(probe.addedFlagSeenByRemove) << "the flag is cleared before the remove operation runs";
        }
        const std::vector<std::string> expected = c.added ? Named("Update", {"probe"}) : std::vector<std::string>{};
        EXPECT_EQ(RunPass(GetBehaviourManager()), expected);
    }
}

TEST_F(BehaviourListTest, ListsRunByAscendingExecutionOrderThenJoiningOrder)
{
    for (const auto& [name, order] :
         std::vector<std::pair<const char*, int>>{{"late", 100}, {"a", 0}, {"first", -50}, {"force", -1}, {"b", 0}})
        Make(name, order);

    // Sorted, the values are -50, -1, 0, 0, 100, which is not the order the probes were made in.
    // "a" and "b" tie at 0 and keep their order of joining.
    const std::vector<std::string> order = {"first", "force", "a", "b", "late"};
    struct Case
    {
        const char* slot;
        BaseBehaviourManager& list;
    };
    const Case cases[] = {
        {"Update", GetBehaviourManager()},
        {"FixedUpdate", GetFixedBehaviourManager()},
        {"LateUpdate", GetLateBehaviourManager()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(RunPass(c.list), Named(c.slot, order));
        EXPECT_EQ(RunPass(c.list), Named(c.slot, order)) << "the order holds from pass to pass";
    }

    // No engine class joins the UpdateManager; a node put there gets Update.
    ProbeBehaviour& engineSide = Find("a");
    GetUpdateManager().AddBehaviour(engineSide.spareNode, 0);
    EXPECT_EQ(RunPass(GetUpdateManager()), Named("Update", {"a"}));
    // RemoveFromManager does not touch the spare node, so it is unlinked by hand before the probe
    // is destroyed.
    GetUpdateManager().RemoveBehaviour(engineSide.spareNode);
    EXPECT_TRUE(RunPass(GetUpdateManager()).empty());
}

// The actor's Update makes one change to the target in the middle of the first pass. firstPass
// shows what the running pass still calls, secondPass what the change left behind.
TEST_F(BehaviourListTest, ChangesDuringAPassTakeEffectWithoutBreakingIt)
{
    enum Action
    {
        kDisableTarget,
        kEnableTarget,
        kDestroyTarget,
        kDeactivateTarget,
        kDisableAndEnableTarget,
    };
    struct Member
    {
        const char* name;
        int order;
        bool enabled;
    };
    struct Case
    {
        const char* what;
        std::vector<Member> members;
        const char* actor;
        Action action;
        const char* target;
        std::vector<std::string> firstPass, secondPass;
    };
    // Take "one enabled during the pass waits for the next": a has order 0, c and the disabled b
    // have order 100. When a enables b, the bucket of c has not run yet, but the pass still calls
    // just a, c. b joined behind c, so the next pass calls a, c, b. Removal counts at once: a
    // target disabled before its turn is missing from the first pass already.
    const Case cases[] = {
        {"disabling one of a later order skips it",
         {{"a", 0, true}, {"b", 100, true}}, "a", kDisableTarget, "b", {"a"}, {"a"}},
        {"disabling a later one of the same order skips it",
         {{"a", 0, true}, {"b", 0, true}, {"c", 0, true}}, "a", kDisableTarget, "b", {"a", "c"}, {"a", "c"}},
        {"disabling itself keeps the rest of the pass",
         {{"a", 0, true}, {"b", 0, true}}, "a", kDisableTarget, "a", {"a", "b"}, {"b"}},
        {"disabling one already called",
         {{"a", -1, true}, {"b", 0, true}}, "b", kDisableTarget, "a", {"a", "b"}, {"b"}},
        {"one enabled during the pass waits for the next",
         {{"a", 0, true}, {"c", 100, true}, {"b", 100, false}}, "a", kEnableTarget, "b", {"a", "c"}, {"a", "c", "b"}},
        {"one enabled into a bucket the pass has not made yet waits too",
         {{"a", 0, true}, {"b", 500, false}}, "a", kEnableTarget, "b", {"a"}, {"a", "b"}},
        {"destroying a later one skips it",
         {{"a", 0, true}, {"b", 0, true}, {"c", 10, true}}, "a", kDestroyTarget, "b", {"a", "c"}, {"a", "c"}},
        {"deactivating a later one's game object skips it",
         {{"a", 0, true}, {"b", 5, true}}, "a", kDeactivateTarget, "b", {"a"}, {"a"}},
        {"disabling and enabling moves it to the end of its bucket",
         {{"a", 0, true}, {"b", 0, true}, {"c", 0, true}}, "a", kDisableAndEnableTarget, "b", {"a", "c"},
         {"a", "c", "b"}},
        {"disabling and enabling itself moves it behind the others",
         {{"a", 0, true}, {"b", 0, true}}, "a", kDisableAndEnableTarget, "a", {"a", "b"}, {"b", "a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        // TearDown leaves the pointers in the vector; if they stayed, the next TearDown would
        // destroy the same objects again.
        m_GameObjects.clear();
        for (const Member& member : c.members)
            Make(member.name, member.order, member.enabled);

        // The hook stays set for the second pass, so this keeps the change to the first. Otherwise
        // a destroyed target would be searched for again, and a toggled one would move once more.
        bool done = false;
        const std::string target = c.target;
        // done and c are captured by reference, as the hook runs in the two passes below, while
        // both still exist. The target is looked up by name when the hook runs, so the actor may
        // be its own target.
        Find(c.actor).onUpdate = [this, &done, &c, target]() {
            if (done)
                return;
            done = true;
            switch (c.action)
            {
            case kDisableTarget: Find(target).SetEnabled(false); break;
            case kEnableTarget: Find(target).SetEnabled(true); break;
            case kDestroyTarget: Destroy(target); break;
            case kDeactivateTarget: Find(target).GetGameObject().Deactivate(kNormalDeactivate); break;
            case kDisableAndEnableTarget:
                // Leaving and joining within one callback gives up the place in the bucket: b of
                // a, b, c misses this pass and comes last in the next.
                Find(target).SetEnabled(false);
                Find(target).SetEnabled(true);
                break;
            }
        };
        EXPECT_EQ(RunPass(GetBehaviourManager()), Named("Update", c.firstPass));
        EXPECT_EQ(RunPass(GetBehaviourManager()), Named("Update", c.secondPass));
    }
}

TEST_F(BehaviourListTest, ManyChangesBetweenPassesLeaveOneCallEachInTheLastOrder)
{
    Make("a", 0);
    Make("b", 0);
    Make("c", 0);
    EXPECT_EQ(RunPass(GetBehaviourManager()), Named("Update", {"a", "b", "c"}));
    // Each toggle leaves a place behind in the bucket's arrays.
    for (int i = 0; i < 40; ++i)
    {
        // Starting from a, b, c, toggling b gives a, c, b and toggling a gives c, b, a; later
        // rounds end in that order again. No pass runs in between, so 160 removals and additions
        // pile up before the list is next used.
        for (const char* name : {"b", "a"})
        {
            Find(name).SetEnabled(false);
            Find(name).SetEnabled(true);
        }
    }
    Find("c").SetEnabled(false);
    EXPECT_EQ(RunPass(GetBehaviourManager()), Named("Update", {"b", "a"}));
    Find("c").SetEnabled(true);
    EXPECT_EQ(RunPass(GetBehaviourManager()), Named("Update", {"b", "a", "c"}));
}

// A stand-in for the managed object a script component calls into directly.
struct FakeManagedObject
{
    std::string name;
    bool throws = false;
    // The exception handed back is the object itself, so Report can check that the two arrive as a
    // pair. Without a throw nothing is written, so the caller has to start from null to tell the
    // cases apart.
    static void Call(void* object, void** exception)
    {
        auto* self = static_cast<FakeManagedObject*>(object);
        ProbeBehaviour::Calls().push_back("managed " + self->name);
        if (self->throws)
            *exception = self;
    }
    static void Report(void* object, void* exception)
    {
        ProbeBehaviour::Calls().push_back("reported " + static_cast<FakeManagedObject*>(object)->name +
                                          (exception == object ? "" : " with the wrong exception"));
    }
};

TEST_F(BehaviourListTest, ArmedCallsGoStraightToTheManagedObjectWhileThereIsOne)
{
    ProbeBehaviour& a = Make("a", 0);
    ProbeBehaviour& b = Make("b", 0);
    FakeManagedObject managedA{"a"};
    FakeManagedObject managedB{"b", true};
    a.SetManagedBinding(0, &managedA);
    b.SetManagedBinding(0, &managedB);
    a.updateNode.ArmManagedCall(&FakeManagedObject::Call, &FakeManagedObject::Report);
    b.updateNode.ArmManagedCall(&FakeManagedObject::Call, &FakeManagedObject::Report);
    EXPECT_EQ(RunPass(GetBehaviourManager()), (std::vector<std::string>{"managed a", "managed b", "reported b"}));

    // Leaving and joining again keeps the armed call; without a managed object
    // the behaviour's own slot runs; disarmed, the slot runs again.
    a.SetEnabled(false);
    // Joining again puts a behind b, which is why b comes first from here on.
    a.SetEnabled(true);
    // b stays armed but has no managed object now, so its own Update is called.
    b.SetManagedBinding(0, nullptr);
    EXPECT_EQ(RunPass(GetBehaviourManager()), (std::vector<std::string>{"Update b", "managed a"}));
    a.updateNode.ArmManagedCall(nullptr, nullptr);
    EXPECT_EQ(RunPass(GetBehaviourManager()), Named("Update", {"b", "a"}));

    // An armed behaviour removed before its turn is skipped like any other.
    a.updateNode.ArmManagedCall(&FakeManagedObject::Call, &FakeManagedObject::Report);
    // b comes before a in the bucket, so it can disable a while a still waits for its turn in the
    // same pass.
    b.onUpdate = [&a] { a.SetEnabled(false); };
    EXPECT_EQ(RunPass(GetBehaviourManager()), Named("Update", {"b"}));
    // managedA is a local and dies before TearDown destroys the probe, so the pointer to it is
    // taken back here.
    a.SetManagedBinding(0, nullptr);
}

TEST(BehaviourManagerTest, DeletingAListUnlinksEveryNodeWhereverItWaits)
{
    BehaviourListNode integrated(nullptr);
    BehaviourListNode pending(nullptr);
    auto* list = new BehaviourManager();
    list->AddBehaviour(integrated, 3);
    // Moves the first node to its place in the list. The second is added afterwards and is still
    // waiting when the list is deleted, so both states are covered.
    list->IntegrateLists();
    list->AddBehaviour(pending, -3);
    EXPECT_TRUE(integrated.IsInList());
    EXPECT_TRUE(pending.IsInList());
    delete list;
    // Linked to freed heads, either would corrupt memory as it unlinks on destruction.
    EXPECT_FALSE(integrated.IsInList());
    EXPECT_FALSE(pending.IsInList());
}
} // namespace
