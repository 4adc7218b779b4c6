#pragma once
// The component that makes a game object take part in networking. It carries
// the object's view ID, names the component whose state it synchronises,
// belongs to a group (0..31) and keeps, per remote player (by the player's
// scope index), whether the player is in its scope and whether it has been
// sent the initial state.
//
// A view is in the manager's all-views list from its first after-load until
// it is destroyed, and in exactly one of the synchronised and unsynchronised
// lists while it is enabled and active; only listed views are found by ID.
//
// This build keeps the view's bookkeeping; packing and applying the observed
// component's state is not part of it.

#include <cstdint>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Utilities/dynamic_array.h"

class NetworkView : public Behaviour
{
    ORVEX_DECLARE_OBJECT(NetworkView, Behaviour, 148)
public:
    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override;

    void OnAfterLoad(int mode) override;
    // Nothing observed: the game object's Transform.
    void ResetDefaults() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // View IDs ------------------------------------------------------------------
    const NetworkViewID& GetViewID() const { return m_ViewID; }
    // Finds the ID's owner and its address, sizes the scope bits to the scope
    // indices in use, then keeps the ID.
    void AssignViewID(const NetworkViewID& viewID);
    // While the world is not playing: a view without an ID gets the next free
    // scene ID, and an ID another view uses is replaced.
    void ValidateViewID();
    const SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }

    // Scope ------------------------------------------------------------------------
    void SetScope(uint32_t index, bool inScope);
    // An index beyond the bits is put in scope.
    bool IsInScope(uint32_t index);
    void SetInitialStateSent(uint32_t index, bool sent);
    bool HasInitialStateBeenSent(uint32_t index) const;
    // On every disconnect: initial-state bits gone, owner unknown.
    void ResetNetworkState();
    uint32_t GetScopeBitCount() const { return static_cast<uint32_t>(m_Scope.size()); }

    // State ------------------------------------------------------------------------
    // Picks the recipients of this round: with broadcast everybody but the
    // address, else only the address (a client sends to whoever it holds).
    // A recipient that has not had the initial state is marked as having it.
    void SendState(const SystemAddress& address, bool broadcast);
    // On a server: to everybody but the owner.
    void SendStateToAll();

    int GetGroup() const { return m_Group; }
    // False (with an error) outside 0..31.
    bool SetGroup(int group);
    StateSyncMode GetStateSynchronization() const { return static_cast<StateSyncMode>(m_StateSynchronization); }
    // Moves the view between the synchronised and unsynchronised lists.
    bool SetStateSynchronization(int mode);
    Component* GetObserved() const { return m_Observed.Get(); }
    void SetObserved(Component* observed) { m_Observed = observed; }

private:
    NetworkViewID m_ViewID;
    PPtr<Component> m_Observed;
    SystemAddress m_OwnerAddress;
    int m_Group = 0;
    int m_StateSynchronization = kStateSyncReliableDeltaCompressed;
    dynamic_array<uint8_t> m_LastSentState;
    dynamic_array<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    NetworkViewLink m_ListLink{this};
    NetworkViewLink m_AllViewsLink{this};
    bool m_InitialStateReceived = false;
};
