#pragma once
// The per-frame update lists. Each list runs its behaviours grouped by
// execution order, lowest first, and stays correct while the behaviours it
// calls add or remove themselves or each other:
//  - a behaviour removed before its turn in a pass is not called;
//  - a behaviour added during a pass waits in its bucket's pending array and
//    is first called in the next pass of that list;
//  - within a bucket, behaviours run in the order they joined and keep it.
//
// A bucket keeps its behaviours in two arrays, main and pending, so a pass is
// a walk over contiguous pointers. Each behaviour owns one node per list it
// can be in, which remembers its place: leaving a list clears that place (a
// hole the next pass closes), joining appends to the pending array. Both are
// constant time, and once the arrays have grown to the list's size nothing
// allocates. Main thread only.

#include <cstdint>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"

class Behaviour;
class BehaviourListNode;

// What a list calls on a behaviour in place of the virtual slot it runs,
// when the node names one: the same work without a load of the behaviour's
// virtual table, whose line is often not in the cache yet.
using BehaviourCall = void (*)(Behaviour& behaviour);

// A call straight into the behaviour's managed object (Object::GetManagedObject)
// that a script component arms once its script has started: the list then
// makes it without entering the component at all, and falls back to the
// component's own call while the component has no managed object. An
// exception it raises goes to the report with the managed object, which
// outlives the call even when the call destroyed the component.
using ManagedCall = void (*)(void* managedObject, void** exception);
using ManagedExceptionReport = void (*)(void* managedObject, void* exception);

// One entry of a bucket's array. It repeats what the pass needs from the
// node, so the pass reads the array alone; an entry whose node is null is the
// place of a node that left.
struct BehaviourSlot
{
    Behaviour* behaviour;
    ManagedCall managedCall;
    BehaviourCall call;
    BehaviourListNode* node;
    ManagedExceptionReport report;
};

struct BehaviourSlots
{
    dynamic_array<BehaviourSlot> entries{kMemBaseObject};
    uint32_t holes = 0;
};

class BehaviourListNode
{
public:
    // Without a call, the list runs its own slot of the behaviour.
    explicit BehaviourListNode(Behaviour* owner, BehaviourCall call = nullptr) : behaviour(owner), m_Call(call) {}
    ~BehaviourListNode() { Unlink(); }
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;

    bool IsInList() const { return m_Slots != nullptr; }
    // Leaves whichever list holds the node, wherever in it the node waits.
    void Unlink();

    // Kept while the node moves between lists; null disarms.
    void ArmManagedCall(ManagedCall call, ManagedExceptionReport report);
    bool HasManagedCall() const { return m_ManagedCall != nullptr; }

    Behaviour* behaviour;

private:
    friend class BaseBehaviourManager;
    BehaviourSlot MakeSlot() { return {behaviour, m_ManagedCall, m_Call, this, m_Report}; }

    BehaviourCall m_Call;
    ManagedCall m_ManagedCall = nullptr;
    ManagedExceptionReport m_Report = nullptr;
    BehaviourSlots* m_Slots = nullptr;
    uint32_t m_Index = 0;
};

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // One pass of the list.
    virtual void Update() = 0;

    // Queues the node at the end of the bucket's pending array, taking it out
    // of whatever list held it.
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    // Works wherever the node is: main, pending or in the middle of a pass.
    void RemoveBehaviour(BehaviourListNode& node);
    // Moves every pending node, in order, to the end of its bucket's main array.
    void IntegrateLists();

protected:
    // The pass itself; Call is the Behaviour slot the list runs.
    template <void (Behaviour::*Call)()>
    void CommonUpdate();

private:
    // Drops the holes, keeping the order of the nodes.
    static void CloseHoles(BehaviourSlots& slots);

    struct Bucket
    {
        BehaviourSlots main;
        BehaviourSlots pending;
    };
    // Map nodes never move, so the nodes' pointers to their arrays stay valid
    // while buckets are added.
    LabelledMap<int, Bucket, kMemBaseObject> m_Buckets;
    // Passes running now; a pass closes no holes while one is under way, so
    // the places it walks stay where they are.
    int m_RunningPasses = 0;
};

// Behaviour::Update, after the GUI events and the navigation update.
class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Behaviour::FixedUpdate, once per fixed step before animation and physics.
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Behaviour::LateUpdate, after animation and particles.
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Behaviour::Update for engine-side per-frame work, after the queued plugin
// messages and before rendering.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

// The class callbacks of Behaviour: the four lists, created in the order
// above, and deleted again. Creating twice keeps the existing lists.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
