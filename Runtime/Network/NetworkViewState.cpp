// State synchronisation: a view packs the state of what it observes into
// message 127 (update) or 128 (initial state), the manager checks what
// arrives and the view applies it.
//
//     [133]                   a client through the relay proxy
//     27, time (64 bits)      the sender's clock in milliseconds
//     127 or 128
//     view ID (compact form)
//     the packed state        with change bits in mode 1, plain in mode 2
//
// A state for a player reached through the proxy goes to the proxy wrapped:
// 134, the player's address, the message.

#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Network/NetworkStatePacking.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char* OnOrOff(bool broadcast)
{
    return broadcast ? "on" : "off";
}

// NetLogFullEnabled for a round that holds the manager.
bool FullLogOn(const NetworkManager& manager)
{
    return manager.GetDebugLevel() >= 2;
}
} // namespace

// Sending ----------------------------------------------------------------------------

void NetworkView::SendState(const SystemAddress& address, bool broadcast)
{
    // Without a manager there is no player list and no stream to pack into, so the round ends
    // before any scope or initial-state mark changes.
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        return;
    const bool client = manager->GetPeerType() == kNetworkRoleClient;
    // The recipients' own copies: scripts the packing calls may change the
    // table. A round of a few players keeps them on the stack and allocates
    // nothing; a call a script makes while this one packs has its own.
    RecipientList updates;
    RecipientList initials;
    for (const NetworkPlayerRecord& player : manager->GetPlayers())
    {
        // A client skips this filter and sends to each player in its list that is in scope,
        // whatever the address and broadcast say.
        if (!client)
        {
            // With broadcast set the address is the one left out, without it the only one served.
            // For players A and B and address A, a broadcast reaches B and a plain send reaches A.
            const bool addressMatches = player.address == address;
            if (broadcast == addressMatches || !NetworkManager::IsSendingEnabled(player, m_Group))
                continue;
        }
        const uint32_t index = static_cast<uint32_t>(player.scopeIndex);
        if (!IsInScope(index))
            continue;
        const StateRecipient recipient{player.address, player.throughProxy};
        if (HasInitialStateBeenSent(index))
            updates.Add(recipient);
        else
        {
            // A player in scope without the initial state gets that instead of an update, and the
            // mark set here moves it to the updates from the next round on.
            initials.Add(recipient);
            SetInitialStateSent(index, true);
        }
    }
    const bool delta = m_StateSynchronization == kStateSyncReliableDeltaCompressed;
    // Both messages are built in this one stream, and PackState empties it first, so the updates
    // must be sent before the initial state is packed.
    BitStream& message = manager->GetScratchStream();
    if (!updates.empty())
    {
        // Updates go before initial states because they are packed against m_LastSentState, which
        // the initial block replaces. In the other order the changes since the last round would be
        // compared away and the update recipients would miss them.
        m_NextState.clear();
        const bool changed = PackState(manager, message, delta ? &m_NextState : nullptr, m_LastSentState.data(),
                                       static_cast<uint32_t>(m_LastSentState.size()), kMessageStateUpdate);
        // When nothing changed, nothing is sent and the old base stays, so the next comparison is
        // still with the state last sent.
        if (changed)
        {
            // A change-bit update makes sense only on top of the one before it, so it must arrive,
            // and in order. A plain update holds the whole state, so a lost one is made good by
            // the next.
            SendStateTo(*manager, updates, message, delta ? kReliableOrdered : kUnreliableSequenced, false);
            if (FullLogOn(*manager))
                NetLogFull(FormatString("Sending generic state update, broadcast %s, view ID '%s'\n",
                                        OnOrOff(broadcast), m_ViewID.ToString().c_str()));
            m_LastSentState.swap(m_NextState);
        }
    }
    if (!initials.empty())
    {
        // No previous state is passed, so the packer has nothing to leave bits out against. The
        // result becomes the base for later updates to old and new recipients alike.
        m_NextState.clear();
        PackState(manager, message, delta ? &m_NextState : nullptr, nullptr, 0, kMessageInitialState);
        SendStateTo(*manager, initials, message, kReliableOrdered, true);
        if (FullLogOn(*manager))
            NetLogFull(FormatString("Sending generic initial state update, broadcast %s, view ID '%s'\n",
                                    OnOrOff(broadcast), m_ViewID.ToString().c_str()));
        m_LastSentState.swap(m_NextState);
    }
}

void NetworkView::SendStateToAll()
{
    // As a broadcast, the server's round leaves out the owner, which is where the state of an
    // owned view comes from.
    SendState(m_OwnerAddress, true);
}

void NetworkView::SendStateTo(NetworkManager& manager, const RecipientList& recipients,
                              const BitStream& message, PacketReliability reliability, bool initial)
{
    // A failed send is logged and the loop goes on, so one unreachable player does not keep the
    // state from the rest. The initial flag only picks the log texts.
    for (const StateRecipient& recipient : recipients)
    {
        if (recipient.throughProxy)
            NetLogFull(FormatString(initial ? "Sending initial state relay message through proxy, destination is %s"
                                            : "Sending state update relay message through proxy, destination is %s",
                                    recipient.address.ToString().c_str()));
        if (manager.SendToPlayer(recipient.address, recipient.throughProxy, message, reliability))
            continue;
        if (recipient.throughProxy)
            NetLogError(initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
        else
            NetLogError(initial ? "Failed to send initial update" : "Failed to send state update");
    }
}

// Looks among the components of the view's own game object first, by instance ID, and resolves the
// stored reference only when the ID is not found there. Null means that nothing is observed or
// that the reference no longer leads to an object.
Component* NetworkView::FindObserved()
{
    const int observedID = m_Observed.GetInstanceID();
    if (observedID == 0)
        return nullptr;
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        for (GameObject::ComponentPair& entry : gameObject->GetComponentContainer())
        {
            if (entry.second.GetInstanceID() == observedID)
                return entry.second.Get();
        }
    }
    return m_Observed.Get();
}

bool NetworkView::PackState(BitStream& stream, dynamic_array<uint8_t>* newState, const uint8_t* previousState,
                            uint32_t previousSize, uint8_t identifier)
{
    return PackState(GetNetworkManagerPtr(), stream, newState, previousState, previousSize, identifier);
}

// Writes the header, then lets the pack function of the observed class add the state. False comes
// from a missing observed component, an unsupported class or the pack function itself; by then the
// header is already in the stream, so a false result does not mean an empty message.
bool NetworkView::PackState(NetworkManager* manager, BitStream& stream, dynamic_array<uint8_t>* newState,
                            const uint8_t* previousState, uint32_t previousSize, uint8_t identifier)
{
    stream.Reset();
    if (manager && manager->GetPeerType() == kNetworkRoleClient && manager->GetUseProxy())
        stream.Write(static_cast<uint8_t>(kMessageProxyClientState));
    // The timestamp marker, the 64-bit time and the identifier: the same
    // bits as their own writes, in two.
    const uint64_t time = Peer::GetTime();
    // Shifts bind tighter than the OR, so this is the marker byte followed by the upper half of
    // the time. For time 0x123456789 the two writes give 1B 00 00 00 01 and 23 45 67 89 plus the
    // identifier. Each is 40 bits, within the 57 that AppendBits takes.
    stream.AppendBits(uint64_t(kMessageTimestamp) << 32 | time >> 32, 40);
    stream.AppendBits((time & 0xFFFFFFFFu) << 8 | identifier, 40);
    // The view ID's bits were encoded beforehand and need not fill whole bytes, so the state after
    // them may start in the middle of a byte.
    stream.AppendBits(m_ViewIDBits, m_ViewIDBitCount);

    Component* observed = FindObserved();
    if (!observed)
        return false;
    NetworkStatePackFunction pack = FindNetworkStatePacker(observed->GetClassIDVirtual());
    if (!pack)
    {
        NetLogError(FormatString("Network View synchronization of  %s is not supported. Pack the state manually "
                                 "from a script.",
                                 Object::GetClassName(*observed).c_str()),
                    GetInstanceID());
        return false;
    }
    // The sending side has no arrival time or sender to report, so both are -1; only the view ID
    // is real.
    NetworkMessageInfo info;
    info.timestamp = -1.0;
    info.sender = -1;
    info.viewID = m_ViewID;
    // The last argument gives the direction: false writes here, true reads in ReceiveState. One
    // pack function per class thus serves both ways and keeps the field order the same.
    NetworkBitPacker packer = newState ? NetworkBitPacker(stream, newState, previousState, previousSize, false)
                                       : NetworkBitPacker(stream, false);
    return pack(*observed, packer, info);
}

namespace
{
// Kept out of SendToPlayer, which a state round then makes in place: the
// wrapped copy's stream is only for players behind the proxy.
__attribute__((noinline)) bool SendWrappedForProxy(Peer& peer, const SystemAddress& proxy,
                                                   const SystemAddress& address, const BitStream& message,
                                                   PacketReliability reliability)
{
    BitStream wrapped;
    // The type byte and the 48-bit address fill seven whole bytes, so the message behind them
    // starts on a byte boundary. It is copied in whole bytes: one of 90 bits takes 12 bytes, the
    // last 6 bits being padding.
    wrapped.Write(static_cast<uint8_t>(kMessageProxyRelay));
    wrapped.Write(address);
    wrapped.WriteBytes(message.GetData(), message.GetNumberOfBytesUsed());
    return peer.Send(wrapped, kHighPriority, reliability, 0, proxy, false);
}
} // namespace

bool NetworkManager::SendToPlayer(const SystemAddress& address, bool throughProxy, const BitStream& message,
                                  PacketReliability reliability)
{
    if (!throughProxy)
        return m_Peer->Send(message, kHighPriority, reliability, 0, address, false);
    return SendWrappedForProxy(*m_Peer, m_ProxyAddress, address, message, reliability);
}

// Receiving --------------------------------------------------------------------------

void NetworkManager::HandleStateMessage(const SystemAddress& sender)
{
    // The checks run from the message form to the view, its group and the sender's right to send,
    // and the view sees the stream only after the last of them. Each refusal logs and drops the
    // message.
    uint8_t identifier = 0;
    uint64_t time = 0;
    double timestamp = -1.0;
    NetworkViewID viewID;
    bool read = m_Scratch.Read(identifier);
    // The timestamp is optional. Without it the first byte is already the identifier and the
    // timestamp stays -1; with it, milliseconds become seconds, so 1500 gives 1.5.
    if (read && identifier == kMessageTimestamp)
    {
        read = m_Scratch.Read(time) && m_Scratch.Read(identifier);
        timestamp = static_cast<double>(time) / 1000.0;
    }
    // The view ID is read only once the identifier is known to be one of the two state messages.
    // Reading it leaves the stream at the first bit of the state, where ReceiveState goes on.
    if (!read || (identifier != kMessageStateUpdate && identifier != kMessageInitialState) ||
        !viewID.Read(m_Scratch))
    {
        NetLogError(FormatString("Received a malformed state message from %s. It was ignored.",
                                 sender.ToString().c_str()));
        return;
    }
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    info.sender = GetPlayerIDFromAddress(sender);
    info.viewID = viewID;
    NetworkView* view = FindNetworkView(viewID);
    if (!view)
    {
        NetLogError(FormatString("Received state update for view id' %s' but the NetworkView doesn't exist",
                                 viewID.ToString().c_str()));
        return;
    }
    if (!IsReceivingEnabled(sender, view->GetGroup()))
    {
        NetLogInfo(FormatString("Received state update for view '%s' and ignored it because the channel %d is "
                                "disabled.\n",
                                viewID.ToString().c_str(), view->GetGroup()));
        return;
    }
    if (IsClient())
    {
        // On a client a view with an owner address set takes no state from outside, not even from
        // the server, so incoming state cannot overwrite what is produced locally.
        if (view->GetOwnerAddress().binaryAddress != 0)
        {
            NetLogError("State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        if (!IsFromServer(sender))
        {
            NetLogError(FormatString("State update was received from someone else than the server. Packet was "
                                     "ignored. Sender was %s",
                                     sender.ToString().c_str()));
            return;
        }
    }
    else if (m_ViewIDPool.FindOwner(viewID) != info.sender)
    {
        // A player sends the state of its own views only.
        NetLogError(FormatString("Received state update for view '%s' from player %d, who does not own it. It was "
                                 "ignored.",
                                 viewID.ToString().c_str(), info.sender));
        return;
    }
    view->ReceiveState(m_Scratch, info, identifier);
}

void NetworkView::ReceiveState(BitStream& stream, const NetworkMessageInfo& info, uint8_t identifier)
{
    const bool initial = identifier == kMessageInitialState;
    const bool delta = m_StateSynchronization == kStateSyncReliableDeltaCompressed;
    // A change-bit update needs a base to fill in what it leaves out, so it is refused until an
    // initial state was applied. Plain updates carry everything and are accepted without one.
    if (!initial && delta && !m_InitialStateReceived)
    {
        NetLogError(FormatString("Received state update for view ID %s but no initial state has ever been sent. "
                                 "Ignoring message.\n",
                                 m_ViewID.ToString().c_str()));
        return;
    }
    Component* observed = FindObserved();
    if (!observed)
    {
        NetLogAlways("Receiving state for an object whose network view exists but the observed object no longer "
                     "exists",
                     GetInstanceID());
        return;
    }
    NetworkStatePackFunction unpack = FindNetworkStatePacker(observed->GetClassIDVirtual());
    if (!unpack)
    {
        NetLogAlwaysError("Network View synchronization error. Received packet but the observed class is not "
                          "supported as a synchronization type",
                          GetInstanceID());
        return;
    }
    // An initial state compares with nothing, an update with what came last.
    dynamic_array<uint8_t> newState;
    // The new state is usually about as long as the last, so reserving that much spares the packer
    // from growing the array step by step.
    newState.reserve(m_LastReceivedState.size());
    const uint8_t* previous = initial ? nullptr : m_LastReceivedState.data();
    const uint32_t previousSize = initial ? 0 : static_cast<uint32_t>(m_LastReceivedState.size());
    NetworkBitPacker packer = delta ? NetworkBitPacker(stream, &newState, previous, previousSize, true)
                                    : NetworkBitPacker(stream, true);
    // Success is judged by the packer's own state and not by the function's result, which on the
    // sending side tells whether anything changed.
    unpack(*observed, packer, info);
    if (!packer.IsOk())
    {
        // Nothing of a cut state was applied; the next update compares with
        // the last whole one.
        NetLogError(FormatString("Received state update for view ID %s that does not hold the whole state. It was "
                                 "not applied.",
                                 m_ViewID.ToString().c_str()),
                    GetInstanceID());
        return;
    }
    // Set only after a whole initial state was read, so a cut one does not open the way for
    // updates without a base.
    if (initial)
        m_InitialStateReceived = true;
    if (NetLogFullEnabled())
        NetLogFull(FormatString("Received state update for view ID %s\n", m_ViewID.ToString().c_str()));
    // The state just applied becomes the base of the next update, matching the swap the sender
    // makes. In plain mode newState was never handed to the packer, so the stored state ends up
    // empty.
    m_LastReceivedState.swap(newState);
}
