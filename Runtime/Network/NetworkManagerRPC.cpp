// Remote procedure calls: a script method, named by its name, run on the
// scripts of the game object that holds a network view, on other machines.
// The parameter stream of a call:
//
//     view ID (compact form)
//     mode (3 bits)           target in the low two (0 server, 1 others, 2 all,
//                             3 one player), 4: the server buffers it
//     [relay bit, [player]]   target 3 only: relayed by the server to that player
//     the arguments           their plain packer forms, one after another
//
// The server runs what reaches it, passes calls for others on and keeps the
// buffered ones for players who join later; a relayed call runs only on its
// target.

#include <set>

#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The set is built on the first call, so a name can be registered however early in the program's
// start. It is shared by the whole process and outlives a peer: RegisterEngineRPCs reads it to
// give a new peer the names collected so far.
std::set<std::string>& RPCNames()
{
    static std::set<std::string> s_Names;
    return s_Names;
}

// Comparing through std::string compares the text; comparing two char pointers would compare
// addresses.
bool IsEngineRPCName(const std::string& name)
{
    for (const char* engineName : {NetworkManager::kRequestViewIDBatch, NetworkManager::kReceiveViewIDBatch,
                                   NetworkManager::kNetworkInstantiate, NetworkManager::kNetworkDestroy})
    {
        if (name == engineName)
            return true;
    }
    return false;
}

// Gives the received parameters as a stream that ends at the last bit sent, so that reading past
// the arguments fails instead of yielding padding.
BitStream RPCParametersOf(const RPCParameters& call)
{
    // The length arrives in bits and is rounded up to bytes: 13 bits take (13 + 7) / 8 = 2 bytes,
    // and the truncation below cuts off the 3 spare bits.
    BitStream parameters(call.input, (call.numberOfBitsOfData + 7) / 8, false);
    parameters.TruncateBits(call.numberOfBitsOfData);
    return parameters;
}

// 134, the final target's address, then the call's packet: what the proxy
// passes on to a player reached through it.
BitStream ProxiedPacket(const SystemAddress& target, const BitStream& packet)
{
    BitStream proxied;
    proxied.Write(static_cast<uint8_t>(kMessageProxyRelay));
    proxied.Write(target);
    proxied.WriteBytes(packet.GetData(), packet.GetNumberOfBytesUsed());
    return proxied;
}
} // namespace

// Names -----------------------------------------------------------------------------------

void NetworkManager::RegisterEngineRPCs(Peer& peer)
{
    // Registration belongs to a peer, so a new peer needs this call before it can dispatch
    // anything. The manager passed here comes back as the call's userData.
    peer.RegisterAsRemoteProcedureCall(kRequestViewIDBatch, &NetworkManager::ServeViewIDBatchRequest, this);
    peer.RegisterAsRemoteProcedureCall(kReceiveViewIDBatch, &NetworkManager::ReceiveViewIDBatch, this);
    peer.RegisterAsRemoteProcedureCall(kNetworkInstantiate, &NetworkManager::ReceiveInstantiateRPC, this);
    peer.RegisterAsRemoteProcedureCall(kNetworkDestroy, &NetworkManager::ReceiveDestroyRPC, this);
    // Script names share one handler, which tells them apart by the function name in the call.
    // Names registered after this point reach the peer through RegisterRPCName.
    for (const std::string& name : RPCNames())
        peer.RegisterAsRemoteProcedureCall(name.c_str(), &NetworkManager::ReceiveScriptRPC, this);
}

// Records a script method's name and, if a manager exists, registers it on the manager's peer at
// once. Without a manager the name only waits in the set for RegisterEngineRPCs.
void NetworkManager::RegisterRPCName(const char* name)
{
    // The null test must come first, since both the look at the first character and the insertion
    // read the text. The insertion reports a known name as not new, so a repeated registration
    // ends here.
    if (!name || !*name || !RPCNames().insert(name).second)
        return;
    if (IsEngineRPCName(name))
    {
        // A script method of an engine call's name would take that call over.
        RPCNames().erase(name);
        // Since the name has been taken out again, another attempt with it comes back to this
        // message rather than passing as a duplicate.
        NetLogAlwaysError(FormatString("The script method %s has the name of one of the engine's calls; it cannot be "
                                       "an RPC.",
                                       name));
        return;
    }
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->m_Peer->RegisterAsRemoteProcedureCall(name, &NetworkManager::ReceiveScriptRPC, manager);
}

// False for the engine's own calls too, because RegisterRPCName does not leave their names in the
// set.
bool NetworkManager::IsRPCNameRegistered(const std::string& name)
{
    return RPCNames().count(name) != 0;
}

// Receiving -------------------------------------------------------------------------------

void NetworkManager::ReceiveScriptRPC(RPCParameters* call)
{
    // The peer calls a plain function; the manager given at registration leads back to the object.
    static_cast<NetworkManager*>(call->userData)->ReceiveRPC(*call);
}

// The server's rule for incoming calls: a player may call views it owns and views the server owns.
// With the server as player 0, player 3 may call views of 3 and of 0, but not one of player 5. A
// negative sender, one that is no known player, is refused first, so it cannot match an owner that
// is negative as well.
bool NetworkManager::MayCallView(int senderPlayerID, const NetworkViewID& viewID) const
{
    const int owner = m_ViewIDPool.FindOwner(viewID);
    return senderPlayerID >= 0 && (owner == senderPlayerID || owner == m_OwnPlayerID);
}

// Handles a script call in stages: read the header, check the sender, pass a relayed call on and
// stop, otherwise find the view, forward the call, then run it on the scripts. Each failed check
// drops the call before anything is forwarded, buffered or run.
void NetworkManager::ReceiveRPC(const RPCParameters& call)
{
    const char* name = call.functionName;
    const SystemAddress sender = call.sender;
    BitStream stream = RPCParametersOf(call);
    NetworkViewID viewID;
    uint32_t mode = 0;
    if (!viewID.Read(stream) || !stream.TakeBits(mode, 3))
    {
        NetLogError(FormatString("Received a malformed RPC '%s' from %s. It was ignored.", name,
                                 sender.ToString().c_str()));
        return;
    }
    // Mode 6, for example, is 2 + 4: target all, buffered. The buffer bit is dropped here and
    // stays in mode for ForwardIncomingRPC.
    const int target = static_cast<int>(mode & 3);
    if (NetLogFullEnabled())
        NetLogFull(FormatString("Received RPC '%s'- mode %d - sender %s", name, target, sender.ToString().c_str()));
    // Clients have no ownership check of their own; they rely on the server having made it, so a
    // call from anyone else is refused.
    if (!IsServer() && !IsFromServer(sender))
    {
        NetLogError(FormatString("Received RPC '%s' from %s, which is not the server. It was ignored.", name,
                                 sender.ToString().c_str()));
        return;
    }
    const int senderID = GetPlayerIDFromAddress(sender);
    // Stands before the relay branch, so a call meant for another player is held to the same rule
    // as one that runs here.
    if (IsServer() && !MayCallView(senderID, viewID))
    {
        NetLogError(FormatString("RPC '%s' for view '%s' came from player %d, who may call only its own views and the "
                                 "server's. It was ignored.",
                                 name, viewID.ToString().c_str(), senderID));
        return;
    }
    if (target == kRPCToPlayer)
    {
        bool relay = false;
        int32_t playerID = -1;
        // The player number is in the stream only when the relay bit is set, so it is read only
        // then; reading it otherwise would eat the first 32 bits of the arguments.
        if (!stream.Read(relay) || (relay && !stream.Read(playerID)))
        {
            NetLogError(FormatString("Received a malformed RPC '%s' from %s. It was ignored.", name,
                                     sender.ToString().c_str()));
            return;
        }
        if (relay)
        {
            if (!IsServer())
            {
                NetLogError(FormatString("RPC '%s' asks to be relayed, which only the server does. It was ignored.",
                                         name));
                return;
            }
            NetLogFull(FormatString("Relay RPC to specifc target - player ID %s", std::to_string(playerID).c_str()));
            // The header is rebuilt with the relay bit cleared and without the player number,
            // followed by the arguments still unread. The receiver then finds target 3 with no
            // relay wanted and runs the call itself.
            BitStream relayed;
            viewID.Write(relayed);
            relayed.AppendBits(mode, 3);
            relayed.Write0();
            relayed.Write(stream);
            RelayRPCToPlayer(name, relayed, playerID);
            // A relayed call ends here, before the view is looked up, so the server need not have
            // that view and does not run the call.
            return;
        }
    }
    // Where the arguments begin depends on the target, as target 3 has one more bit in its header.
    // The position is kept because forwarding needs the stream from its start, while the scripts
    // must see the arguments alone.
    const uint32_t firstArgument = stream.GetReadOffset();
    NetworkView* view = FindNetworkView(viewID);
    if (!view)
    {
        NetLogError(FormatString("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name,
                                 viewID.ToString().c_str()));
        return;
    }
    // A call for a disabled group is dropped entirely: on the server it is neither passed on nor
    // buffered.
    if (!IsReceivingEnabled(sender, view->GetGroup()))
    {
        NetLogInfo(FormatString("RPC %s is ignored since the group of the network view is disabled.", name));
        return;
    }
    // Points into the call, so it is valid only while this method runs; null stands for a call
    // without a time.
    const uint64_t* timestamp = call.hasTimestamp ? &call.remoteTimestamp : nullptr;
    stream.ResetReadPointer();
    // Forwarding comes before the scripts run. A call they send in answer then leaves after this
    // one, and the group is read while the view certainly still exists.
    ForwardIncomingRPC(name, static_cast<int>(mode), viewID, view->GetGroup(), timestamp, sender, stream);
    NetworkMessageInfo info;
    // The peer's time is in milliseconds, the scripts' in seconds: 2500 becomes 2.5. A time of -1
    // tells them that the call carried none.
    info.timestamp = timestamp ? static_cast<double>(*timestamp) / 1000.0 : -1.0;
    info.sender = senderID;
    info.viewID = viewID;
    // Back behind the header, since the scripts unpack from the current position.
    stream.SetReadOffset(firstArgument);
    if (GameObject* gameObject = view->GetGameObjectPtr())
        GetNetworkScriptHost().InvokeRPC(*gameObject, name, stream, info, *view);
}

// The server's part in a call it received: pass it to the other players and keep it if asked to.
// The payload must be the complete stream, header included, because receivers and the buffer take
// it as it is. On a client this only logs.
void NetworkManager::ForwardIncomingRPC(const char* name, int mode, const NetworkViewID& viewID, int group,
                                        const uint64_t* timestamp, const SystemAddress& sender,
                                        const BitStream& payload)
{
    if (NetLogFullEnabled())
        NetLogFull(FormatString("Relay RPC - name: %s - mode %d - sender %s", name, mode, sender.ToString().c_str()));
    if (!IsServer())
        return;
    const int target = mode & 3;
    // The sender is left out for target all as well, since it already ran the call itself in
    // SendRPC. Targets 0 and 3 are not passed on here.
    if (target == kRPCToOthers || target == kRPCToAll)
        SendRPCToPlayers(name, payload, sender, timestamp, group);
    if (mode & kRPCBuffered)
        BufferRPC(name, GetPlayerIDFromAddress(sender), viewID, group, payload);
}

// Sending ---------------------------------------------------------------------------------

bool NetworkManager::SendRPCPacket(const NetworkPlayerRecord& player, const BitStream& packet)
{
    // Direct and proxied packets use the same priority, reliability and channel, so the calls to
    // one player keep their order among themselves.
    if (!player.throughProxy)
        return m_Peer->Send(packet, kHighPriority, kReliableOrdered, 0, player.address, false);
    // A player behind the proxy has no connection of its own to this machine, so the packet
    // travels inside one addressed to the proxy.
    return m_Peer->Send(ProxiedPacket(player.address, packet), kHighPriority, kReliableOrdered, 0, m_ProxyAddress,
                        false);
}

// Builds the packet once and sends it to each player that is connected, is not the excluded
// address and has the group enabled. The result counts the players looked at, not the packets
// sent: with four players of whom one is excluded it is 4.
int NetworkManager::SendRPCToPlayers(const char* name, const BitStream& payload, const SystemAddress& excluded,
                                     const uint64_t* timestamp, int group)
{
    BitStream packet;
    if (!Peer::WriteRPCPacket(packet, name, &payload, timestamp))
        return 0;
    int visited = 0;
    // A copy: nothing here runs scripts, but the table must not move under the loop.
    const std::vector<NetworkPlayerRecord> players = m_Players;
    for (const NetworkPlayerRecord& player : players)
    {
        ++visited;
        // The range test has to stand before the shift, because shifting by a negative count or by
        // the type's width or more is undefined. Group 3 tests the bit 1 << 3 = 8 of the player's
        // mask.
        if (player.address == excluded || player.disconnected || group < 0 || group >= kNetworkGroupCount ||
            !(player.sendGroupMask & (1u << group)))
            continue;
        // A failed send is logged and the loop goes on, so one bad connection does not cost the
        // others the call.
        if (!SendRPCPacket(player, packet))
            NetLogError(FormatString(player.throughProxy ? "Couldn't send RPC function '%s' through proxy\n"
                                                         : "Couldn't send RPC function '%s'\n",
                                     name));
    }
    return visited;
}

// The last leg of a call from one client to another. The payload must already have its relay bit
// cleared, as ReceiveRPC leaves it.
void NetworkManager::RelayRPCToPlayer(const char* name, const BitStream& payload, int playerID)
{
    const NetworkPlayerRecord* player = FindPlayerByID(playerID);
    if (!player)
    {
        NetLogError(FormatString("Couldn't relay RPC call '%s' because the player %d is not connected", name, playerID));
        return;
    }
    // The packet is stamped with this machine's current time, not with the one the sender gave.
    const uint64_t now = Peer::GetTime();
    BitStream packet;
    if (!Peer::WriteRPCPacket(packet, name, &payload, &now))
        return;
    if (player->throughProxy)
        NetLogFull(FormatString("Server sending proxied relay specific target RPC '%s' to %s", name,
                                player->address.ToString().c_str()));
    if (!SendRPCPacket(*player, packet))
        NetLogError(FormatString("Couldn't relay RPC call '%s'", name));
}

// Builds the call's stream, hands it to the network according to role and target, and runs it here
// if this machine is among the targets. A client sends to the server alone, which does the
// forwarding and buffering in ReceiveRPC; a server does both itself. False means that the call was
// refused or that its single packet could not be sent.
bool NetworkManager::SendRPC(NetworkView& view, const char* name, int routing, int targetPlayer,
                             const BitStream& arguments)
{
    if (!IsServer() && !IsClient())
    {
        NetLogAlwaysError(FormatString("Can't send RPC function '%s' since no connection was started.", name));
        return false;
    }
    const NetworkViewID viewID = view.GetViewID();
    // The receiver finds the scripts through the view ID, so a call without one that can be
    // written to the stream is useless.
    if (viewID.IsUnassigned() || !viewID.IsEncodable())
    {
        NetLogAlwaysError(FormatString("Can't send RPC function '%s' for the view ID %s.", name,
                                       viewID.ToString().c_str()),
                          view.GetInstanceID());
        return false;
    }
    const int target = routing & 3;
    const bool buffered = (routing & kRPCBuffered) != 0;
    const int serverPlayerID = IsServer() ? m_OwnPlayerID : m_ViewIDPool.GetServerPlayerID();
    // Target others never runs here. A call to one player runs here when that player is this
    // machine, and then needs no packet.
    bool runHere = target == kRPCToAll || (target == kRPCToServer && IsServer()) ||
                   (target == kRPCToPlayer && targetPlayer == m_OwnPlayerID);
    // Suppose the server is player 0 and this client is player 2. A call to player 5 needs the
    // relay; one to player 0 goes straight there and runs on arrival; one to player 2 stays here.
    const bool relay = target == kRPCToPlayer && IsClient() && !runHere && targetPlayer != serverPlayerID;

    BitStream stream;
    viewID.Write(stream);
    stream.AppendBits(static_cast<uint32_t>(routing & 7), 3);
    if (target == kRPCToPlayer)
    {
        // ReceiveRPC expects this bit for target 3 alone, so it must not be written for the
        // others.
        stream.Write(relay);
        if (relay)
            stream.Write(static_cast<int32_t>(targetPlayer));
    }
    if (arguments.GetNumberOfBitsUsed())
        stream.WriteBits(arguments.GetData(), arguments.GetNumberOfBitsUsed(), false);

    const uint64_t now = Peer::GetTime();
    const int group = view.GetGroup();
    bool sent = true;
    if (IsClient())
    {
        // Target others and all also go to the server as one packet, which it then spreads.
        if (!(target == kRPCToPlayer && runHere))
            sent = m_Peer->RPC(name, &stream, kHighPriority, kReliableOrdered, 0, m_ServerAddress, false, true);
    }
    else if (target == kRPCToOthers || target == kRPCToAll)
    {
        // The unassigned address excludes nobody. Failures for single players are logged inside
        // and do not change the result of this method.
        SendRPCToPlayers(name, stream, kUnassignedSystemAddress, &now, group);
        // Kept even if nobody is connected yet, since the buffer serves the players to come.
        if (buffered)
            BufferRPC(name, m_OwnPlayerID, viewID, group, stream);
    }
    else if (target == kRPCToPlayer && !runHere)
    {
        const NetworkPlayerRecord* player = FindPlayerByID(targetPlayer);
        BitStream packet;
        // An unknown player stops the chain at its first part, so the null record is never used.
        sent = player && Peer::WriteRPCPacket(packet, name, &stream, &now) && SendRPCPacket(*player, packet);
    }
    if (!sent)
        NetLogError(FormatString("Couldn't send RPC function '%s'\n", name), view.GetInstanceID());
    // Last: the call may destroy the view.
    if (runHere)
        InvokeRPCHere(view, name, arguments, static_cast<double>(now) / 1000.0);
    return sent;
}

// Runs a call on this machine without the network. The scripts get the bare arguments, with no
// header to skip, in a new stream whose reading starts at the front and leaves the caller's stream
// alone.
void NetworkManager::InvokeRPCHere(NetworkView& view, const char* name, const BitStream& arguments, double timestamp)
{
    GameObject* gameObject = view.GetGameObjectPtr();
    if (!gameObject)
        return;
    BitStream stream(arguments.GetData(), arguments.GetNumberOfBytesUsed(), true);
    // Whole bytes were taken above, so the spare bits of the last one are cut off again.
    stream.TruncateBits(arguments.GetNumberOfBitsUsed());
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    info.sender = m_OwnPlayerID;
    info.viewID = view.GetViewID();
    GetNetworkScriptHost().InvokeRPC(*gameObject, name, stream, info, view);
}

// The buffer --------------------------------------------------------------------------------

bool NetworkManager::BufferRPC(const char* name, int senderPlayerID, const NetworkViewID& viewID, int group,
                               const BitStream& payload)
{
    // The limit applies to other players; this machine's own calls are buffered without one.
    if (senderPlayerID != m_OwnPlayerID)
    {
        // Every entry stays until it is removed: one player cannot fill the server.
        int held = 0;
        for (const BufferedRPC& entry : m_BufferedRPCs)
            held += entry.sender == senderPlayerID ? 1 : 0;
        // With a limit of 100, the hundredth call is still accepted (99 held) and the next is
        // refused. Only the buffering is refused: the call has been forwarded by then and still
        // runs.
        if (held >= m_MaximumBufferedRPCsPerPlayer)
        {
            NetLogError(FormatString("Player %d already has %d buffered calls; RPC '%s' was not buffered.",
                                     senderPlayerID, held, name));
            return false;
        }
    }
    BufferedRPC entry;
    entry.name = name;
    entry.viewID = viewID;
    entry.sender = senderPlayerID;
    entry.group = group;
    // The payload includes the header, so it can later be sent without being rebuilt.
    entry.payload = payload;
    // Appending keeps the entries in the order of the calls, which is the order a joining player
    // receives them in.
    m_BufferedRPCs.push_back(std::move(entry));
    NetLogInfo(FormatString("Added RPC '%s' to buffer.", name));
    return true;
}

// Replays the buffer to one player, oldest call first. The player's group mask is not consulted,
// and the entries stay for those who join later.
void NetworkManager::SendBufferedRPCs(const NetworkPlayerRecord& player)
{
    for (const BufferedRPC& entry : m_BufferedRPCs)
    {
        // Each packet carries the time of this sending, not the time when the call was first made.
        const uint64_t now = Peer::GetTime();
        BitStream packet;
        if (Peer::WriteRPCPacket(packet, entry.name.c_str(), &entry.payload, &now) &&
            SendRPCPacket(player, packet))
            continue;
        NetLogAlwaysError(player.throughProxy ? "Couldn't send buffered RPCs to proxied client"
                                              : "Couldn't send buffered RPCs to client");
    }
}

// A client only asks the server to remove entries; the server removes those that match the player,
// the view and the group mask together. Player -1 and an unassigned view match everything, while
// for groups every wanted bit must be set: a mask of 5 covers groups 0 and 2.
void NetworkManager::RemoveBufferedRPCs(int playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        m_Scratch.Reset();
        // HandleRemoveRPCsMessage reads these fields in this order and with these widths; the two
        // must change together.
        m_Scratch.Write(static_cast<uint8_t>(kMessageRemoveRPCs));
        m_Scratch.Write(static_cast<int32_t>(playerID));
        viewID.Write(m_Scratch);
        m_Scratch.Write(groupMask);
        if (m_Peer->Send(m_Scratch, kHighPriority, kReliableOrdered, 0, m_ServerAddress, false))
            NetLogInfo("Sent remove RPCs player command to server");
        else
            NetLogError("Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    std::erase_if(m_BufferedRPCs, [&](const BufferedRPC& entry) {
        // The range test guards the shift, so an entry whose group is out of range matches no mask
        // and stays.
        const bool inGroup = entry.group >= 0 && entry.group < kNetworkGroupCount && (groupMask & (1u << entry.group));
        const bool ofView = viewID.IsUnassigned() || entry.viewID == viewID;
        const bool ofPlayer = playerID == -1 || entry.sender == playerID;
        if (!inGroup || !ofView || !ofPlayer)
            return false;
        NetLogInfo(FormatString("RPC %s with %s, player ID %d and group %d, removed from RPC buffer.",
                                entry.name.c_str(), entry.viewID.ToString().c_str(), entry.sender, entry.group));
        ++removed;
        return true;
    });
    NetLogInfo(FormatString("%d RPC function were removed with RemoveRPC", removed));
}

// The server's end of a client's removal request. It confines the request to the sender's own
// calls before it reaches RemoveBufferedRPCs, which does not check who is asking.
void NetworkManager::HandleRemoveRPCsMessage()
{
    const Packet& packet = *m_CurrentPacket;
    const SystemAddress sender = packet.systemAddress;
    const int senderID = GetPlayerIDFromAddress(sender);
    // On a client, RemoveBufferedRPCs would send the request onward, so one that arrives there
    // must stop here.
    if (!IsServer() || senderID < 0)
    {
        NetLogError(FormatString("Received a request to remove buffered RPCs from %s, but this is not its server. It "
                                 "was ignored.",
                                 sender.ToString().c_str()));
        return;
    }
    BitStream message(packet.data, packet.length, false);
    // With a timestamp the message starts with its marker (1 byte), the time (8) and then the real
    // identifier (1), 10 bytes in all; without one there is just the identifier. The length test
    // makes sure that byte 9 exists.
    message.IgnoreBits(packet.length > 9 && packet.data[0] == kMessageTimestamp ? 10 * 8 : 8);
    int32_t playerID = 0;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    if (!message.Read(playerID) || !viewID.Read(message) || !message.Read(groupMask))
    {
        NetLogError(FormatString("Received a malformed request to remove buffered RPCs from %s. It was ignored.",
                                 sender.ToString().c_str()));
        return;
    }
    // A player removes its own calls only; -1 from it means its own.
    if (playerID == -1)
        playerID = senderID;
    if (playerID != senderID)
    {
        NetLogError(FormatString("Player %d asked to remove the buffered RPCs of player %d. It was refused.", senderID,
                                 playerID));
        return;
    }
    // An unassigned view is let through and means all of the sender's views, since the player is
    // fixed by now.
    RemoveBufferedRPCs(playerID, viewID, groupMask);
}
