/*
 * Visits the references inside an object and hands each instance ID, with the flags of the fields
 * around it, to a functor. CollectReferencedObjects drives this with a collecting functor:
 * VirtualTransfer reports references, the functor queues new ones, and the loop visits them until
 * none is left.
 */
#include "Runtime/Serialize/PPtrRemapTransfer.h"

#include "Runtime/BaseClasses/BaseObject.h"

PPtrRemapTransfer::PPtrRemapTransfer(int options, bool writeBack)
    : m_Options(options)
    , m_WriteBack(writeBack)
{
    m_FlagStack.reserve(4);
    m_FlagStack.push_back(0);
}

void PPtrRemapTransfer::PushFieldFlags(int flags)
{
    // Flags accumulate inward: pushing 4 inside a field pushed with 1 makes 5 current, and popping
    // brings back 1.
    m_CurrentFlags = flags | m_FlagStack.back();
    m_FlagStack.push_back(m_CurrentFlags);
}

void PPtrRemapTransfer::PopFieldFlags()
{
    // The bottom 0 from the constructor stays, so back() has an element even after a surplus pop.
    if (m_FlagStack.size() > 1)
        m_FlagStack.pop_back();
    m_CurrentFlags = m_FlagStack.back();
}

bool PPtrRemapTransfer::TransferPPtrInstanceID(int& instanceID)
{
    if (!m_Functor)
        return false;
    instanceID = m_Functor->GenerateInstanceID(instanceID, m_CurrentFlags);
    return m_WriteBack;
}

void BeginObjectTransfer(PPtrRemapTransfer& transfer)
{
    transfer.PushFieldFlags(transfer.GetCallerFieldFlags());
}

void EndObjectTransfer(PPtrRemapTransfer& transfer)
{
    transfer.PopFieldFlags();
}

int IDCollectorFunctor::GenerateInstanceID(int oldInstanceID, int metaFlags)
{
    if (!(metaFlags & kFollowReferenceFlag))
        return oldInstanceID;
    Object* object = PPtr<Object>::FromInstanceID(oldInstanceID).Get();
    // Only the first insertion queues an object, so references that form a cycle still come to an
    // end.
    if (object && m_InstanceIDs.insert(oldInstanceID).second)
        m_Pending.push_back(oldInstanceID);
    return oldInstanceID;
}

// References are followed from a list of objects still to visit, not by
// recursion: a chain of references (a deep hierarchy) is as long as it likes.
void CollectReferencedObjects(Object& object, std::set<int>& instanceIDs)
{
    IDCollectorFunctor collector(instanceIDs);
    collector.GenerateInstanceID(object.GetInstanceID(), kFollowReferenceFlag);
    PPtrRemapTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(&collector);
    while (const int next = collector.TakePending())
    {
        if (Object* pending = Object::InstanceIDToLoadedObject(next))
            pending->VirtualTransfer(transfer);
    }
}
