#pragma once
// The allocated view IDs of one game, in batches of consecutive numbers.
// Batch b holds the IDs b × batch size to b × batch size + batch size − 1.
//
// The server hands the batches out and records who owns each; a client holds
// the batches it was given and takes its new view IDs from them. A pool that
// holds no batches of its own is the server's. Allocated ID 0 is never
// given out: with prefix and type 0 it would be the view ID that means none.

#include <cstdint>
#include <vector>

#include "Runtime/Network/NetworkViewID.h"

class NetworkViewIDPool
{
public:
    static constexpr int kDefaultBatchSize = 50;
    static constexpr int kDefaultMinimumFreeIDs = 100;

    // Own batches and free IDs emptied; the batch owners are kept.
    void Reset(int batchSize, int minimumFreeIDs, int serverPlayerID, int ownPlayerID);

    // The server's player for a scene ID; the owner of an allocated ID's
    // batch (-1 beyond the batches handed out) on the server; on a client
    // the own player for its own batches and the server for the rest.
    int FindOwner(const NetworkViewID& viewID) const;

    // Server: the next batch number, now owned by the player; -1 when its IDs
    // would lie beyond what the compact form can send.
    int AllocateBatchForPlayer(int playerID);
    int CountBatchesOfPlayer(int playerID) const;

    // Client: the batch becomes its own and its IDs free. False when the
    // batch's IDs would lie beyond what the compact form can send.
    bool AddBatch(int batchNumber);
    // Server: the IDs of a batch it allocated for itself become free to take,
    // without making it an own batch (which would make the pool a client's).
    bool AddServerBatch(int batchNumber);

    // The next free ID, in the order the batches came, taken; false when none is left.
    bool TakeFreeID(uint32_t& id);
    int GetFreeIDCount() const;
    bool IsBatchEncodable(int batchNumber) const;

    int GetBatchSize() const { return m_BatchSize; }
    int GetMinimumFreeIDs() const { return m_MinimumFreeIDs; }
    int GetOwnPlayerID() const { return m_OwnPlayerID; }
    int GetServerPlayerID() const { return m_ServerPlayerID; }
    int GetOutstandingRequests() const { return m_OutstandingRequests; }
    void SetOutstandingRequests(int count) { m_OutstandingRequests = count; }
    const std::vector<int>& GetOwnBatches() const { return m_OwnBatches; }
    const std::vector<int>& GetBatchOwners() const { return m_BatchOwners; }

private:
    struct FreeRange
    {
        uint32_t first;
        uint32_t count;
    };

    bool AddFreeRange(int batchNumber);

    std::vector<int> m_BatchOwners;
    std::vector<int> m_OwnBatches;
    std::vector<FreeRange> m_FreeRanges;
    int m_BatchSize = kDefaultBatchSize;
    int m_MinimumFreeIDs = kDefaultMinimumFreeIDs;
    int m_OutstandingRequests = 0;
    int m_OwnPlayerID = -1;
    int m_ServerPlayerID = 0;
};
