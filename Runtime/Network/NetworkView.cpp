#include "Runtime/Network/NetworkView.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(NetworkView)

NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_ViewID.Encode(m_ViewIDBits, m_ViewIDBitCount);
}

NetworkView::~NetworkView()
{
    RemoveFromManager();
}

void NetworkView::SetViewIDInternal(const NetworkViewID& viewID)
{
    NetworkManager* manager = m_Indexed ? GetNetworkManagerPtr() : nullptr;
    if (manager)
        manager->UnindexView(*this, m_ViewID);
    m_ViewID = viewID;
    m_ViewID.Encode(m_ViewIDBits, m_ViewIDBitCount);
    if (manager)
        manager->IndexView(*this, m_ViewID);
}

template <class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    // Through the setter, so that a listed view read anew stays findable.
    NetworkViewID viewID = m_ViewID;
    transfer.Transfer(viewID, "m_ViewID");
    if (transfer.IsReading())
        SetViewIDInternal(viewID);
}

void NetworkView::OnAfterLoad(int mode)
{
    if (m_StateSynchronization < kStateSyncOff || m_StateSynchronization > kStateSyncUnreliable)
    {
        ErrorStringObject(FormatString("Unknown state synchronization %d of a network view; using reliable delta "
                                       "compression.",
                                       m_StateSynchronization)
                              .c_str(),
                          GetInstanceID());
        m_StateSynchronization = kStateSyncReliableDeltaCompressed;
    }
    Super::OnAfterLoad(mode);
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        return;
    if (!m_AllViewsLink.IsInList())
        manager->GetAllViews().PushBack(m_AllViewsLink);
    if (IsActive())
        ValidateViewID();
    if ((mode & kAfterLoadFromDisk) && m_ViewID.IsSceneID())
    {
        NetworkViewID prefixed = m_ViewID;
        prefixed.SetLevelPrefix(static_cast<uint32_t>(manager->GetLevelPrefix()));
        SetViewIDInternal(prefixed);
    }
}

void NetworkView::ResetDefaults()
{
    Super::ResetDefaults();
    if (m_Observed.IsNull())
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            m_Observed = gameObject->QueryComponent<Transform>();
    }
}

void NetworkView::AddToManager()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
    {
        NetworkViewList& list = m_StateSynchronization != kStateSyncOff ? manager->GetSynchronisedViews()
                                                                         : manager->GetUnsynchronisedViews();
        list.PushBack(m_ListLink);
        if (!m_Indexed)
            manager->IndexView(*this, m_ViewID);
        m_Indexed = true;
    }
}

void NetworkView::RemoveFromManager()
{
    m_ListLink.Unlink();
    if (!m_Indexed)
        return;
    m_Indexed = false;
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->UnindexView(*this, m_ViewID);
}

void NetworkView::AssignViewID(const NetworkViewID& viewID)
{
    if (NetLogFullEnabled())
        NetLogFull(FormatString("Assigning a view ID: old view ID '%s', new view ID '%s'\n",
                                m_ViewID.ToString().c_str(), viewID.ToString().c_str()));
    if (NetworkManager* manager = GetNetworkManagerPtr())
    {
        const int owner = manager->GetViewIDPool().FindOwner(viewID);
        if (owner == manager->GetOwnPlayerID())
            m_OwnerAddress = manager->GetPeer().GetInternalID();
        else if (manager->GetPeerType() == kNetworkRoleServer)
            m_OwnerAddress = manager->GetAddressFromPlayerID(owner);
        else
            m_OwnerAddress.binaryAddress = 0;
        m_Scope.resize(static_cast<size_t>(manager->GetScopeIndexCount()), true);
    }
    SetViewIDInternal(viewID);
}

void NetworkView::ValidateViewID()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (IsInPlayMode() || !manager)
        return;
    if (m_ViewID.IsUnassigned())
    {
        if (manager->GetDebugLevel() > 0)
            LogString("Allocating scene view ID to new object");
        SetViewIDInternal(manager->NextFreeSceneViewID());
    }
    else
        SetViewIDInternal(manager->ValidateSceneViewID(*this, m_ViewID));
}

void NetworkView::SetScope(uint32_t index, bool inScope)
{
    const bool grew = index >= m_Scope.size();
    if (grew)
        m_Scope.resize(static_cast<size_t>(index) + 1, false);
    m_Scope[index] = inScope;
    if (NetLogInfoEnabled())
        NetLogInfo(FormatString(grew ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s",
                                static_cast<int>(index), inScope ? "in" : "out of", m_ViewID.ToString().c_str()));
}

bool NetworkView::IsInScope(uint32_t index)
{
    if (index >= m_Scope.size())
    {
        SetScope(index, true);
        return true;
    }
    return m_Scope[index];
}

void NetworkView::SetInitialStateSent(uint32_t index, bool sent)
{
    if (index < m_InitialStateSent.size())
    {
        m_InitialStateSent[index] = sent;
        NetLogInfo(FormatString("Initial state being sent to index %d", static_cast<int>(index)));
    }
    else if (sent)
    {
        m_InitialStateSent.resize(static_cast<size_t>(index) + 1, false);
        m_InitialStateSent[index] = true;
    }
}

bool NetworkView::HasInitialStateBeenSent(uint32_t index) const
{
    return index < m_InitialStateSent.size() && m_InitialStateSent[index];
}

void NetworkView::ResetNetworkState()
{
    m_InitialStateSent.clear();
    m_OwnerAddress.binaryAddress = 0;
}

bool NetworkView::SetGroup(int group)
{
    if (group < 0 || group >= kNetworkGroupCount)
    {
        ErrorStringObject("A network view's group must lie in 0..31.", GetInstanceID());
        return false;
    }
    m_Group = group;
    return true;
}

bool NetworkView::SetStateSynchronization(int mode)
{
    if (mode < kStateSyncOff || mode > kStateSyncUnreliable)
    {
        ErrorStringObject("Unknown state synchronization of a network view.", GetInstanceID());
        return false;
    }
    m_StateSynchronization = mode;
    if (IsAddedToManager())
        AddToManager();
    return true;
}
