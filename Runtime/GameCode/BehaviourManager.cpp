#include "Runtime/GameCode/BehaviourManager.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GameCode/Behaviour.h"

namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;

template <class Manager>
void CreateUpdateListOnce(Manager*& manager)
{
    if (!manager)
        manager = ORVEX_NEW(Manager, kMemBaseObject);
}

template <class Manager>
void DeleteUpdateList(Manager*& manager)
{
    ORVEX_DELETE(manager, kMemBaseObject);
    manager = nullptr;
}
} // namespace

BaseBehaviourManager::~BaseBehaviourManager()
{
    // Deleting a head unlinks every node still in it.
    for (auto& [order, lists] : m_Lists)
    {
        ORVEX_DELETE(lists.main, kMemBaseObject);
        ORVEX_DELETE(lists.pending, kMemBaseObject);
    }
    m_Lists.clear();
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    node.Unlink();
    Lists& lists = m_Lists[executionOrder];
    if (!lists.main)
        lists.main = ORVEX_NEW(BehaviourList, kMemBaseObject);
    if (!lists.pending)
        lists.pending = ORVEX_NEW(BehaviourList, kMemBaseObject);
    // Out of memory, already reported by the allocator: the node stays out.
    if (!lists.main || !lists.pending)
        return;
    lists.pending->PushBack(node);
}

void BaseBehaviourManager::RemoveBehaviour(BehaviourListNode& node)
{
    node.Unlink();
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [order, lists] : m_Lists)
    {
        if (lists.main && lists.pending)
            lists.main->AppendList(*lists.pending);
    }
}

template <void (Behaviour::*Call)()>
void BaseBehaviourManager::CommonUpdate()
{
    IntegrateLists();
    // Map iterators survive insertion, so a bucket that a call creates with a
    // higher order is still reached in this pass (its nodes wait as pending).
    for (auto bucket = m_Lists.begin(); bucket != m_Lists.end(); ++bucket)
    {
        BehaviourList* main = bucket->second.main;
        if (!main)
            continue;
        // The pass walks its own list: a node removed from it before its turn
        // is simply no longer there, and the node being called already sits
        // back in the main list, from which it may unlink itself.
        BehaviourList iteration;
        iteration.Swap(*main);
        while (!iteration.empty())
        {
            BehaviourListNode& node = iteration.front();
            main->PushBack(node);
            (node.behaviour->*Call)();
        }
    }
}

void BehaviourManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

void FixedBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::FixedUpdate>();
}

void LateBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::LateUpdate>();
}

void UpdateManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

BehaviourManager& GetBehaviourManager()
{
    return *s_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *s_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *s_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *s_UpdateManager;
}

void CreateBehaviourManagers()
{
    CreateUpdateListOnce(s_BehaviourManager);
    CreateUpdateListOnce(s_FixedBehaviourManager);
    CreateUpdateListOnce(s_LateBehaviourManager);
    CreateUpdateListOnce(s_UpdateManager);
}

void DestroyBehaviourManagers()
{
    DeleteUpdateList(s_BehaviourManager);
    DeleteUpdateList(s_FixedBehaviourManager);
    DeleteUpdateList(s_LateBehaviourManager);
    DeleteUpdateList(s_UpdateManager);
}
