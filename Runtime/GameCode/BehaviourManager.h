#pragma once
// The per-frame update lists. Each list runs its behaviours grouped by
// execution order, lowest first, and stays correct while the behaviours it
// calls add or remove themselves or each other:
//  - a behaviour removed before its turn in a pass is not called;
//  - a behaviour added during a pass waits in its bucket's pending list and
//    is first called in the next pass of that list;
//  - within a bucket, behaviours run in the order they joined and keep it.
//
// The nodes live inside the behaviours, one per list a behaviour can be in,
// so adding and removing are an unlink and a link and never allocate once a
// bucket exists. Main thread only.

#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/LinkedList.h"

class Behaviour;

struct BehaviourListNode : public LinkedListElement
{
    explicit BehaviourListNode(Behaviour* owner) : behaviour(owner) {}
    Behaviour* behaviour;
};
using BehaviourList = LinkedList<BehaviourListNode>;

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // One pass of the list.
    virtual void Update() = 0;

    // Queues the node at the end of the bucket's pending list, taking it out
    // of whatever list held it.
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    // Works wherever the node is: main, pending or the list of a running pass.
    void RemoveBehaviour(BehaviourListNode& node);
    // Moves every pending node, in order, to the end of its bucket's main list.
    void IntegrateLists();

protected:
    // The pass itself; Call is the Behaviour slot the list runs.
    template <void (Behaviour::*Call)()>
    void CommonUpdate();

private:
    // The heads are allocated once per bucket and never move, so the nodes'
    // links to them stay valid while the map grows.
    struct Lists
    {
        BehaviourList* main = nullptr;
        BehaviourList* pending = nullptr;
    };
    LabelledMap<int, Lists, kMemBaseObject> m_Lists;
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
