#include "Runtime/GameCode/BehaviourManager.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GameCode/Behaviour.h"

namespace
{
constexpr size_t kPrefetchDistance = 8;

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

// Room for `extra` more entries. Growth goes through a fresh array, so that
// when memory runs out (reported by the allocator) the entries already there
// stay where they are.
bool MakeRoom(BehaviourSlots& slots, size_t extra)
{
    dynamic_array<BehaviourSlot>& entries = slots.entries;
    const size_t needed = entries.size() + extra;
    if (needed <= entries.capacity())
        return true;
    dynamic_array<BehaviourSlot> grown(kMemBaseObject);
    grown.reserve(needed > 2 * entries.capacity() ? needed : 2 * entries.capacity());
    if (grown.capacity() < needed)
        return false;
    grown.assign(entries.begin(), entries.end());
    entries.swap(grown);
    return true;
}
} // namespace

void BehaviourListNode::Unlink()
{
    if (!m_Slots)
        return;
    dynamic_array<BehaviourSlot>& entries = m_Slots->entries;
    if (m_Index < entries.size() && entries[m_Index].node == this)
    {
        entries[m_Index] = BehaviourSlot{};
        ++m_Slots->holes;
    }
    m_Slots = nullptr;
}

void BehaviourListNode::ArmManagedCall(ManagedCall call, ManagedExceptionReport report)
{
    m_ManagedCall = call;
    m_Report = call ? report : nullptr;
    if (m_Slots && m_Index < m_Slots->entries.size() && m_Slots->entries[m_Index].node == this)
        m_Slots->entries[m_Index] = MakeSlot();
}

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& [order, bucket] : m_Buckets)
    {
        for (BehaviourSlots* slots : {&bucket.main, &bucket.pending})
        {
            for (const BehaviourSlot& entry : slots->entries)
            {
                if (entry.node)
                    entry.node->m_Slots = nullptr;
            }
        }
    }
    m_Buckets.clear();
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    node.Unlink();
    BehaviourSlots& pending = m_Buckets[executionOrder].pending;
    // Adds and removes between passes only leave holes here; close them
    // before they outnumber the nodes.
    if (pending.holes > 16 && 2 * pending.holes > pending.entries.size())
        CloseHoles(pending);
    // Out of memory, already reported by the allocator: the node stays out.
    if (!MakeRoom(pending, 1))
        return;
    node.m_Slots = &pending;
    node.m_Index = static_cast<uint32_t>(pending.entries.size());
    pending.entries.push_back(node.MakeSlot());
}

void BaseBehaviourManager::RemoveBehaviour(BehaviourListNode& node)
{
    node.Unlink();
}

void BaseBehaviourManager::CloseHoles(BehaviourSlots& slots)
{
    dynamic_array<BehaviourSlot>& entries = slots.entries;
    size_t kept = 0;
    for (const BehaviourSlot& entry : entries)
    {
        if (!entry.node)
            continue;
        entry.node->m_Index = static_cast<uint32_t>(kept);
        entries[kept++] = entry;
    }
    entries.resize_uninitialized(kept);
    slots.holes = 0;
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [order, bucket] : m_Buckets)
    {
        if (m_RunningPasses == 0 && bucket.main.holes > 0)
            CloseHoles(bucket.main);
        BehaviourSlots& pending = bucket.pending;
        if (pending.entries.empty())
            continue;
        if (!MakeRoom(bucket.main, pending.entries.size() - pending.holes))
            continue; // they wait in pending for a pass with memory to spare
        dynamic_array<BehaviourSlot>& main = bucket.main.entries;
        for (const BehaviourSlot& entry : pending.entries)
        {
            if (!entry.node)
                continue;
            entry.node->m_Slots = &bucket.main;
            entry.node->m_Index = static_cast<uint32_t>(main.size());
            main.push_back(entry);
        }
        pending.entries.clear();
        pending.holes = 0;
    }
}

template <void (Behaviour::*Call)()>
void BaseBehaviourManager::CommonUpdate()
{
    IntegrateLists();
    ++m_RunningPasses;
    // Map iterators survive insertion, so a bucket that a call creates with a
    // higher order is still reached in this pass (its nodes wait as pending).
    for (auto bucket = m_Buckets.begin(); bucket != m_Buckets.end(); ++bucket)
    {
        // The pass covers the nodes the bucket held when it began; a node
        // that leaves before its turn leaves a hole, and one that joins waits
        // in pending. The array is read afresh each step: a call may make
        // the list integrate and grow it.
        const dynamic_array<BehaviourSlot>& entries = bucket->second.main.entries;
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i)
        {
            // The behaviours lie wherever they were made, and a script's call
            // is too long for the processor to look ahead to the next ones:
            // ask for what the call a few entries on reads first.
            if (i + kPrefetchDistance < count)
            {
                if (const Behaviour* ahead = entries[i + kPrefetchDistance].behaviour)
                    __builtin_prefetch(ahead->GetManagedObjectAddress());
            }
            const BehaviourSlot& entry = entries[i];
            Behaviour* behaviour = entry.behaviour;
            if (ManagedCall managedCall = entry.managedCall)
            {
                if (void* managedObject = behaviour->GetManagedObject())
                {
                    // Read before the call, which may destroy the behaviour and clear its entry.
                    const ManagedExceptionReport report = entry.report;
                    void* exception = nullptr;
                    managedCall(managedObject, &exception);
                    if (exception)
                        report(managedObject, exception);
                    continue;
                }
            }
            if (BehaviourCall call = entry.call)
                call(*behaviour);
            else if (entry.node)
                (behaviour->*Call)();
        }
    }
    --m_RunningPasses;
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
