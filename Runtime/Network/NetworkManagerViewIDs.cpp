// View IDs in the network manager: the two calls that hand out batches,
// allocating a new view ID, and the checks of scene view IDs.

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/Word.h"

// The batch calls ---------------------------------------------------------------------

void NetworkManager::ServeViewIDBatchRequest(RPCParameters* call)
{
    // The manager arrives through the call's userData. The cast is unchecked, so whoever registers
    // this RPC must pass a NetworkManager pointer there.
    NetworkManager& self = *static_cast<NetworkManager*>(call->userData);
    if (!self.IsServer())
    {
        NetLogError(FormatString("Received a request for view IDs from %s, but only the server hands them out. It was "
                                 "ignored.",
                                 call->sender.ToString().c_str()));
        return;
    }
    // The player is identified by the sending address and not by anything in the message, so a
    // peer can only obtain batches in its own name.
    const NetworkPlayerRecord* player = self.FindPlayerByAddress(call->sender);
    if (!player)
    {
        NetLogError("Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const int playerID = player->playerID;
    // Every batch grows the table of owners: a player asking without end is
    // stopped at the limit.
    const int held = self.m_ViewIDPool.CountBatchesOfPlayer(playerID);
    if (held >= self.m_MaximumBatchesPerPlayer)
    {
        NetLogError(FormatString("Player %d already holds %d view ID batches; no more are given.", playerID, held));
        return;
    }
    const int batch = self.m_ViewIDPool.AllocateBatchForPlayer(playerID);
    if (batch < 0)
    {
        NetLogError(FormatString("No view ID batch is left for player %d.", playerID));
        return;
    }
    BitStream parameters;
    // ReceiveViewIDBatch reads exactly one int32_t back. The width here and there must change
    // together.
    parameters.Write(static_cast<int32_t>(batch));
    if (self.m_Peer->RPC(kReceiveViewIDBatch, &parameters, kHighPriority, kReliableOrdered, 0, call->sender, false,
                         false))
        NetLogFull(FormatString("Sent batch %d of size %d to %d\n", batch, self.m_ViewIDPool.GetBatchSize(), playerID));
    else
        NetLogError("Failed to send RPC batch to client!");
}

void NetworkManager::ReceiveViewIDBatch(RPCParameters* call)
{
    NetworkManager& self = *static_cast<NetworkManager*>(call->userData);
    // The length is given in bits and rounded up to whole bytes: 32 bits make 4 bytes, 33 make 5.
    // TruncateBits then cuts the stream back to the real bit count, so that padding bits cannot be
    // read as data.
    BitStream parameters(call->input, (call->numberOfBitsOfData + 7) / 8, false);
    parameters.TruncateBits(call->numberOfBitsOfData);
    int32_t batch = 0;
    // The order of the tests matters: AddBatch runs only once an index was read and the sender
    // proved to be the server, so another peer's message never changes the pool.
    if (!parameters.Read(batch) || !(call->sender == self.m_ServerAddress) || !self.m_ViewIDPool.AddBatch(batch))
    {
        NetLogError("Failed receiving RPC batch index");
        return;
    }
    const int outstanding = self.m_ViewIDPool.GetOutstandingRequests();
    // Held at zero, so a batch that nobody asked for cannot make the count negative. A negative
    // count would make AllocateViewID believe it has fewer IDs coming than it does and ask for too
    // many.
    self.m_ViewIDPool.SetOutstandingRequests(outstanding > 0 ? outstanding - 1 : 0);
}

// The request is counted only after the RPC call succeeded. AllocateViewID depends on this: an
// unchanged count is how it notices a failure.
void NetworkManager::RequestViewIDBatch()
{
    if (!m_Peer->RPC(kRequestViewIDBatch, nullptr, kHighPriority, kReliableOrdered, 0, m_ServerAddress, false, false))
    {
        NetLogError("Failed to ask the server for more view IDs.");
        return;
    }
    m_ViewIDPool.SetOutstandingRequests(m_ViewIDPool.GetOutstandingRequests() + 1);
}

// Allocation --------------------------------------------------------------------------

NetworkViewID NetworkManager::AllocateViewID()
{
    uint32_t id = 0;
    if (IsServer())
    {
        // The server's own batches stay in the owner table only, so that its
        // pool keeps answering for every player.
        if (m_ViewIDPool.GetFreeIDCount() == 0)
        {
            // The server refills on the spot when its pool is empty, with no message and no
            // waiting. A negative batch means none was left, and it must not reach AddServerBatch.
            const int batch = m_ViewIDPool.AllocateBatchForPlayer(m_OwnPlayerID);
            if (batch < 0 || !m_ViewIDPool.AddServerBatch(batch))
            {
                NetLogAlwaysError("No view IDs are left to allocate.");
                return NetworkViewID();
            }
        }
        m_ViewIDPool.TakeFreeID(id);
        return NetworkViewID::Allocated(id);
    }
    if (!IsClient())
    {
        NetLogAlwaysError("View IDs can only be allocated while connected to a server or running as one.");
        return NetworkViewID();
    }
    // The ID is taken before the refill check, so the loop below counts what remains after this
    // allocation. Whether it worked is reported only at the end, so an empty pool still sends
    // requests.
    const bool taken = m_ViewIDPool.TakeFreeID(id);
    const int batchSize = m_ViewIDPool.GetBatchSize();
    // Batches under way count as if they had arrived, which keeps repeated allocations from asking
    // again for the same shortage. With a minimum of 100, a batch size of 50, 30 free IDs and
    // nothing outstanding, the sum goes 30, 80, 130: two requests are sent.
    while (m_ViewIDPool.GetFreeIDCount() + m_ViewIDPool.GetOutstandingRequests() * batchSize < m_MinimumViewIDs)
    {
        const int before = m_ViewIDPool.GetOutstandingRequests();
        RequestViewIDBatch();
        // A failed request leaves the sum as it was, so without this exit the loop would never
        // end.
        if (m_ViewIDPool.GetOutstandingRequests() == before)
            break;
    }
    if (!taken)
    {
        NetLogAlwaysError("No view IDs are left to allocate. More have been asked for; try again when they arrived.");
        return NetworkViewID();
    }
    return NetworkViewID::Allocated(id);
}

bool NetworkManager::IsViewIDMine(const NetworkViewID& viewID) const
{
    return m_ViewIDPool.FindOwner(viewID) == m_OwnPlayerID;
}

// Scene view IDs and lookups -------------------------------------------------------------

NetworkViewID NetworkManager::NextFreeSceneViewID()
{
    // Gaps are not filled: scene indices 1, 2 and 7 give 8. With no scene view the result is 1, as
    // index 0 counts as invalid in ValidateSceneViewID.
    uint32_t highest = 0;
    for (NetworkViewLink& link : m_AllViews)
    {
        const NetworkViewID& viewID = link.view->GetViewID();
        if (viewID.IsSceneID() && viewID.GetIndex() > highest)
            highest = viewID.GetIndex();
    }
    return NetworkViewID::Scene(highest + 1);
}

NetworkViewID NetworkManager::ValidateSceneViewID(NetworkView& view, const NetworkViewID& viewID)
{
    // The view itself is left out of the comparison, otherwise checking an ID it already carries
    // would report a duplicate.
    bool usedElsewhere = false;
    for (NetworkViewList* list : {&m_SynchronisedViews, &m_UnsynchronisedViews})
    {
        for (NetworkViewLink& link : *list)
            usedElsewhere |= link.view != &view && link.view->GetViewID() == viewID;
    }
    if (viewID.IsSceneID() && viewID.GetIndex() != 0 && !usedElsewhere)
        return viewID;
    NetLogAlways(FormatString("Fixing invalid scene view ID %s", viewID.ToString().c_str()));
    // The replacement is only returned. The view keeps its old ID until the caller assigns this
    // one.
    return NextFreeSceneViewID();
}

NetworkView* NetworkManager::FindNetworkViewQuietly(const NetworkViewID& viewID)
{
    const auto indexed = m_ViewIndex.find(viewID);
    if (indexed == m_ViewIndex.end())
        return nullptr;
    // The recorded view is certain only while it is the sole holder of the ID; with more holders
    // the list order decides.
    if (indexed->second.count == 1)
        return indexed->second.view;
    // Several views share the ID: the first in the lists wins.
    for (NetworkViewList* list : {&m_SynchronisedViews, &m_UnsynchronisedViews})
    {
        for (NetworkViewLink& link : *list)
        {
            if (link.view->GetViewID() == viewID)
                return link.view;
        }
    }
    return nullptr;
}

void NetworkManager::IndexView(NetworkView& view, const NetworkViewID& viewID)
{
    // An existing entry is left as it is and only its count grows. If A and then B are indexed
    // under one ID, the entry holds A with a count of 2.
    IndexedView& indexed = m_ViewIndex.try_emplace(viewID, IndexedView{&view, 0}).first->second;
    ++indexed.count;
}

void NetworkManager::UnindexView(NetworkView& view, const NetworkViewID& viewID)
{
    const auto indexed = m_ViewIndex.find(viewID);
    if (indexed == m_ViewIndex.end())
        return;
    // Removing B from that entry leaves A with a count of 1. Removing A instead leads to the
    // search below, which puts B in its place.
    if (--indexed->second.count <= 0)
    {
        m_ViewIndex.erase(indexed);
        return;
    }
    if (indexed->second.view != &view)
        return;
    // Another view keeps the ID: the one that is still listed.
    for (NetworkViewList* list : {&m_SynchronisedViews, &m_UnsynchronisedViews})
    {
        for (NetworkViewLink& link : *list)
        {
            // The view being removed may still be listed, so it is skipped. If several others
            // match, the last one stays recorded, which does no harm: FindNetworkViewQuietly uses
            // the record only at a count of 1.
            if (link.view != &view && link.view->GetViewID() == viewID)
                indexed->second.view = link.view;
        }
    }
}

NetworkView* NetworkManager::FindNetworkView(const NetworkViewID& viewID)
{
    // For callers that expect the view to exist. Where a miss is normal, the quiet lookup avoids
    // the error.
    if (NetworkView* view = FindNetworkViewQuietly(viewID))
        return view;
    NetLogAlwaysError(FormatString("View ID %s not found during lookup. Strange behaviour may occur",
                                   viewID.ToString().c_str()));
    return nullptr;
}
