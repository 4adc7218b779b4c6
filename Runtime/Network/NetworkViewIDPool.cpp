#include "Runtime/Network/NetworkViewIDPool.h"

#include <algorithm>
#include <cstdint>

void NetworkViewIDPool::Reset(int batchSize, int minimumFreeIDs, int serverPlayerID, int ownPlayerID)
{
    m_BatchSize = batchSize > 0 ? batchSize : kDefaultBatchSize;
    m_MinimumFreeIDs = minimumFreeIDs;
    m_ServerPlayerID = serverPlayerID;
    m_OwnPlayerID = ownPlayerID;
    m_OwnBatches.clear();
    m_FreeRanges.clear();
    m_OutstandingRequests = 0;
}

int NetworkViewIDPool::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.IsSceneID())
        return m_ServerPlayerID;
    const uint32_t batch = viewID.GetIndex() / static_cast<uint32_t>(m_BatchSize);
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    const bool own = std::find(m_OwnBatches.begin(), m_OwnBatches.end(), static_cast<int>(batch)) != m_OwnBatches.end();
    return own ? m_OwnPlayerID : m_ServerPlayerID;
}

bool NetworkViewIDPool::IsBatchEncodable(int batchNumber) const
{
    if (batchNumber < 0)
        return false;
    const uint64_t last = static_cast<uint64_t>(batchNumber) * m_BatchSize + m_BatchSize - 1;
    return last <= NetworkViewID::kMaximumAllocatedID;
}

int NetworkViewIDPool::AllocateBatchForPlayer(int playerID)
{
    const int batchNumber = static_cast<int>(m_BatchOwners.size());
    if (!IsBatchEncodable(batchNumber))
        return -1;
    m_BatchOwners.push_back(playerID);
    return batchNumber;
}

int NetworkViewIDPool::CountBatchesOfPlayer(int playerID) const
{
    return static_cast<int>(std::count(m_BatchOwners.begin(), m_BatchOwners.end(), playerID));
}

bool NetworkViewIDPool::AddBatch(int batchNumber)
{
    if (!AddFreeRange(batchNumber))
        return false;
    m_OwnBatches.push_back(batchNumber);
    return true;
}

bool NetworkViewIDPool::AddServerBatch(int batchNumber)
{
    return AddFreeRange(batchNumber);
}

bool NetworkViewIDPool::AddFreeRange(int batchNumber)
{
    if (!IsBatchEncodable(batchNumber))
        return false;
    const uint32_t first = static_cast<uint32_t>(batchNumber) * static_cast<uint32_t>(m_BatchSize);
    // Allocated ID 0 is the all-zero view ID, which means "none": it is never handed out.
    const uint32_t skipped = first == 0 ? 1 : 0;
    if (static_cast<uint32_t>(m_BatchSize) > skipped)
        m_FreeRanges.push_back({first + skipped, static_cast<uint32_t>(m_BatchSize) - skipped});
    return true;
}

bool NetworkViewIDPool::TakeFreeID(uint32_t& id)
{
    if (m_FreeRanges.empty())
        return false;
    FreeRange& range = m_FreeRanges.front();
    id = range.first++;
    if (--range.count == 0)
        m_FreeRanges.erase(m_FreeRanges.begin());
    return true;
}

int NetworkViewIDPool::GetFreeIDCount() const
{
    uint64_t count = 0;
    for (const FreeRange& range : m_FreeRanges)
        count += range.count;
    return static_cast<int>(std::min<uint64_t>(count, INT32_MAX));
}
