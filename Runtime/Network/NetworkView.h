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
// At the send rate the manager has every synchronised view send its state
// (NetworkViewState.cpp): a full initial state (128) to players that have
// not had one, then updates (127) holding, in mode 1, only the values that
// moved past their thresholds. The packed form comes from the observed
// component's class (NetworkStatePacking.h).

#include <cstdint>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Network/NetworkEnums.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScriptHost.h"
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
    // Those that had the initial state get an update (when something
    // changed), the others the initial state, and are marked as having it.
    void SendState(const SystemAddress& address, bool broadcast);
    // On a server: to everybody but the owner.
    void SendStateToAll();
    // Builds message 127 or 128 in the stream; true when the observed state
    // changed against the previous state (delta mode: a new-state buffer).
    bool PackState(BitStream& stream, dynamic_array<uint8_t>* newState, const uint8_t* previousState,
                   uint32_t previousSize, uint8_t identifier);
    // The state that follows the view ID in the stream, applied only when
    // the whole state was there.
    void ReceiveState(BitStream& stream, const NetworkMessageInfo& info, uint8_t identifier);
    bool HasReceivedInitialState() const { return m_InitialStateReceived; }
    const dynamic_array<uint8_t>& GetLastSentState() const { return m_LastSentState; }
    const dynamic_array<uint8_t>& GetLastReceivedState() const { return m_LastReceivedState; }

    int GetGroup() const { return m_Group; }
    // False (with an error) outside 0..31.
    bool SetGroup(int group);
    StateSyncMode GetStateSynchronization() const { return static_cast<StateSyncMode>(m_StateSynchronization); }
    // Moves the view between the synchronised and unsynchronised lists.
    bool SetStateSynchronization(int mode);
    Component* GetObserved() const { return m_Observed.Get(); }
    void SetObserved(Component* observed) { m_Observed = observed; }

private:
    struct StateRecipient
    {
        SystemAddress address;
        bool throughProxy;
    };
    // A round's recipients in the order added: the first few inline, all
    // of them on the heap past that.
    class RecipientList
    {
    public:
        // The inline slots are written before they are read.
        RecipientList() {}
        __attribute__((always_inline)) void Add(const StateRecipient& recipient)
        {
            if (m_Count < kInline)
                m_Inline[m_Count] = recipient;
            else
            {
                if (m_More.empty())
                    m_More.assign(m_Inline, m_Inline + kInline);
                m_More.push_back(recipient);
            }
            ++m_Count;
        }
        bool empty() const { return m_Count == 0; }
        const StateRecipient* begin() const { return m_Count <= kInline ? m_Inline : m_More.data(); }
        const StateRecipient* end() const { return begin() + m_Count; }

    private:
        static constexpr size_t kInline = 4;
        union
        {
            StateRecipient m_Inline[kInline];
        };
        std::vector<StateRecipient> m_More;
        size_t m_Count = 0;
    };
    // The observed component: looked for among the view's own game object's
    // components first, which hold it resolved, before the object table.
    Component* FindObserved();
    // Every change of the view ID keeps the manager's index true.
    void SetViewIDInternal(const NetworkViewID& viewID);
    // PackState for a round that already holds the manager.
    bool PackState(NetworkManager* manager, BitStream& stream, dynamic_array<uint8_t>* newState,
                   const uint8_t* previousState, uint32_t previousSize, uint8_t identifier);
    // Sends the packed message to each recipient with the reliability.
    void SendStateTo(NetworkManager& manager, const RecipientList& recipients,
                     const BitStream& message, PacketReliability reliability, bool initial);

    NetworkViewID m_ViewID;
    // m_ViewID's compact form, which every state message carries: made where
    // the ID is set rather than in each send round (no bits: not encodable).
    uint32_t m_ViewIDBits = 0;
    uint32_t m_ViewIDBitCount = 0;
    PPtr<Component> m_Observed;
    SystemAddress m_OwnerAddress;
    int m_Group = 0;
    int m_StateSynchronization = kStateSyncReliableDeltaCompressed;
    dynamic_array<uint8_t> m_LastSentState;
    dynamic_array<uint8_t> m_LastReceivedState;
    // Where the next sent state is packed; it trades places with the last.
    dynamic_array<uint8_t> m_NextState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    NetworkViewLink m_ListLink{this};
    NetworkViewLink m_AllViewsLink{this};
    bool m_InitialStateReceived = false;
    // In the manager's view index (while in one of its lists).
    bool m_Indexed = false;
};
