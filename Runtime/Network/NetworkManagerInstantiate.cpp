// Network instantiation and destruction: the prefab table, the two engine
// calls that clone a prefab with the sender's view IDs and destroy a view's
// game object everywhere, and the script side's sending of both.

#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ObjectCloning.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Network/NetworkInstantiateMessage.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Rounds the bit count up to whole bytes and then cuts the stream back to the exact bits. A call
// of 13 bits takes 2 bytes, and without the cut its 3 padding bits would count as unread data in
// the checks on message sizes.
BitStream ParametersOf(const RPCParameters& call)
{
    BitStream parameters(call.input, (call.numberOfBitsOfData + 7) / 8, false);
    parameters.TruncateBits(call.numberOfBitsOfData);
    return parameters;
}

// The packer's plain forms in both directions.
template <class Message>
void SerializeInstantiate(NetworkBitPacker& packer, Message& message, uint32_t& count)
{
    // Writing and reading share this one field order. The group has to stay first and in its plain
    // form, because ReceiveInstantiateRPC reads it straight from the stream before it parses the
    // rest.
    packer.Serialize(message.group);
    for (uint32_t& word : message.assetID.data)
        packer.Serialize(word);
    packer.Serialize(message.componentIndex);
    packer.Serialize(message.position, 0.0f);
    packer.Serialize(message.rotation, 0.0f);
    // Comes last, so that the reader can check it and size its list before the view IDs that
    // follow.
    packer.Serialize(count);
}

// The smallest a compact view ID can be.
constexpr uint32_t kMinimumViewIDBits = 16;
} // namespace

// The packer's Serialize works on fields it may change, so this const method hands it a copy. The
// result is false when the packer failed on a field or a view ID, and Instantiate then sends
// nothing.
bool NetworkInstantiateMessage::Write(BitStream& stream) const
{
    NetworkBitPacker packer(stream, false);
    NetworkInstantiateMessage copy = *this;
    uint32_t count = static_cast<uint32_t>(viewIDs.size());
    SerializeInstantiate(packer, copy, count);
    for (NetworkViewID& viewID : copy.viewIDs)
        packer.Serialize(viewID);
    return packer.IsOk();
}

// Fills the message in place. After a false result some fields may already be overwritten, so the
// message must not be used.
bool NetworkInstantiateMessage::Read(BitStream& stream)
{
    NetworkBitPacker packer(stream, true);
    uint32_t count = 0;
    SerializeInstantiate(packer, *this, count);
    // The count comes from the other machine: its IDs must fit the bits left.
    if (!packer.IsOk() || count > stream.GetNumberOfUnreadBits() / kMinimumViewIDBits)
        return false;
    // The size is bounded by the packet at this point: 40 unread bits admit at most 40 / 16 = 2
    // IDs. IDs longer than the minimum can still run out of bits, which the last IsOk reports.
    viewIDs.assign(count, NetworkViewID());
    for (NetworkViewID& viewID : viewIDs)
        packer.Serialize(viewID);
    return packer.IsOk();
}

// Lists the views of the root and everything below it, parents before children. The order is part
// of the protocol: the sender allocates one ID for each view of the prefab, and the receiver gives
// the first ID to the first view of its clone, and so on. Machines that walked differently would
// give the same ID to different views.
std::vector<NetworkView*> CollectNetworkViewsInWalkOrder(Transform& root)
{
    std::vector<NetworkView*> views;
    // Depth first without recursion: a hierarchy from a file may be deep.
    std::vector<Transform*> pending = {&root};
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        GameObject& gameObject = transform->GetGameObject();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) == NetworkView::kClassID)
                views.push_back(static_cast<NetworkView*>(&gameObject.GetComponentAtIndex(i)));
        }
        // The stack returns the last entry first, so children are pushed backwards: A, B, C go in
        // as C, B, A and come out as A, B, C, each with its whole subtree before the next.
        for (int child = transform->GetChildrenCount() - 1; child >= 0; --child)
            pending.push_back(&transform->GetChild(child));
    }
    return views;
}

// The prefab table ------------------------------------------------------------------------

void NetworkManager::RebuildPrefabToAsset()
{
    // Instantiate has a prefab and needs its asset ID, so it uses this reverse table. Building it
    // anew also drops prefabs that no asset ID names any more. A prefab registered under two IDs
    // keeps the one walked last.
    m_PrefabToAsset.clear();
    for (const auto& [assetID, prefab] : m_AssetToPrefab)
        m_PrefabToAsset[prefab.GetInstanceID()] = assetID;
}

void NetworkManager::AddNetworkPrefab(const NetworkAssetID& assetID, GameObject& prefab)
{
    // An asset ID that is already known is pointed at the new prefab, and the rebuild then removes
    // the old prefab's entry.
    m_AssetToPrefab[assetID] = PPtr<GameObject>(&prefab);
    RebuildPrefabToAsset();
}

// Receiving ---------------------------------------------------------------------------------

bool NetworkManager::AreUnusedViewIDsOf(int playerID, const std::vector<NetworkViewID>& viewIDs)
{
    // Each ID must belong to the player, have no view yet and occur once in the list. The inner
    // loop is needed for a list such as A, A: neither has a view yet, so both pass the first test.
    // An empty list passes, as a prefab may have no views.
    for (size_t i = 0; i < viewIDs.size(); ++i)
    {
        const NetworkViewID& viewID = viewIDs[i];
        if (m_ViewIDPool.FindOwner(viewID) != playerID || FindNetworkViewQuietly(viewID))
            return false;
        for (size_t j = 0; j < i; ++j)
        {
            if (viewIDs[j] == viewID)
                return false;
        }
    }
    return true;
}

// Checks the sender, then the group, then on a server the view IDs, before it clones anything or
// passes the call on. The same stream is read several times, so its read pointer goes back to the
// start before each new pass.
void NetworkManager::ReceiveInstantiateRPC(RPCParameters* call)
{
    NetworkManager& self = *static_cast<NetworkManager*>(call->userData);
    const SystemAddress sender = call->sender;
    if (!self.IsServer() && !self.IsFromServer(sender))
    {
        NetLogError(FormatString("Received Network.Instantiate from %s, which is not the server. It was ignored.",
                                 sender.ToString().c_str()));
        return;
    }
    BitStream stream = ParametersOf(*call);
    uint32_t group = 0;
    if (!stream.Read(group))
    {
        NetLogError("Received a malformed Network.Instantiate. It was ignored.");
        return;
    }
    // Leaving here also means that the call is neither forwarded nor buffered.
    if (!self.IsReceivingEnabled(sender, static_cast<int>(group)))
    {
        NetLogInfo("Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    if (self.IsServer())
    {
        stream.ResetReadPointer();
        NetworkInstantiateMessage message;
        // The player is found by the connection's address, not by anything in the message. Only
        // the server makes this check; a client has already made sure that the call comes from its
        // server.
        const int senderID = self.GetPlayerIDFromAddress(sender);
        if (!message.Read(stream) || !self.AreUnusedViewIDsOf(senderID, message.viewIDs))
        {
            NetLogError(FormatString("Network.Instantiate from player %d was refused: its view IDs are not unused "
                                     "view IDs of that player.",
                                     senderID));
            return;
        }
    }
    // Milliseconds become seconds, so 2500 gives 2.5; -1.0 marks a call without a timestamp.
    const double timestamp = call->hasTimestamp ? static_cast<double>(call->remoteTimestamp) / 1000.0 : -1.0;
    stream.ResetReadPointer();
    self.InstantiateFromMessage(stream, sender, timestamp);
    stream.ResetReadPointer();
    // Runs whether or not the clone could be made here. The call is passed on as buffered, so that
    // players who join later get it with the buffered calls in AcceptClient.
    self.ForwardIncomingRPC(kNetworkInstantiate, kRPCToAll | kRPCBuffered, NetworkViewID(), static_cast<int>(group),
                            call->hasTimestamp ? &call->remoteTimestamp : nullptr, sender, stream);
}

// Serves received calls and the local half of Instantiate, so both build the clone the same way.
// Returns the clone's root, or null when the message, prefab or component cannot be resolved, or
// when a script destroyed the clone as it woke.
Transform* NetworkManager::InstantiateFromMessage(BitStream& stream, const SystemAddress& sender, double timestamp)
{
    NetworkInstantiateMessage message;
    if (!message.Read(stream))
    {
        NetLogError("Received a malformed Network.Instantiate. It was ignored.");
        return nullptr;
    }
    const auto found = m_AssetToPrefab.find(message.assetID);
    if (found == m_AssetToPrefab.end())
    {
        NetLogError("Network.Instantiate on the receiving client failed because the asset couldn't be found in the "
                    "project");
        return nullptr;
    }
    GameObject* prefab = found->second.Get();
    // The table may still hold an entry whose object can no longer be found.
    if (!prefab)
    {
        NetLogError("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (message.componentIndex != NetworkInstantiateMessage::kWholePrefab)
    {
        // The index comes from the message: with 3 components, 0 to 2 are valid and 3 is already
        // out of bounds.
        if (message.componentIndex >= prefab->GetComponentCount())
        {
            NetLogError("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = &prefab->GetComponentAtIndex(message.componentIndex);
    }
    TempRemapTable clones;
    Object* clone = InstantiateObject(*source, message.position, message.rotation, clones);
    // The clone is of the same kind as the source, so a component leads to the root through its
    // game object.
    GameObject* cloneObject = clone && clone->IsDerivedFrom(GameObject::kClassID) ? static_cast<GameObject*>(clone)
                              : clone ? static_cast<Component*>(clone)->GetGameObjectPtr()
                                      : nullptr;
    Transform* root = cloneObject ? cloneObject->QueryComponentExact<Transform>() : nullptr;
    if (!root)
    {
        // The clones exist even though no root was found, so they are woken before giving up on
        // them.
        AwakeClonedObjects(clones);
        return nullptr;
    }
    const std::vector<NetworkView*> views = CollectNetworkViewsInWalkOrder(*root);
    // The counts differ when the prefab is not the same on both machines. With 3 views and 2 IDs
    // the first two views get theirs, the third gets none, and the mismatch is logged.
    const size_t paired = std::min(views.size(), message.viewIDs.size());
    for (size_t i = 0; i < paired; ++i)
        views[i]->AssignViewID(message.viewIDs[i]);
    if (views.size() != message.viewIDs.size())
        NetLogError("Network.Instantiate received non-matching number of view id's as contained in prefab");

    // The clones wake with their view IDs; their scripts may destroy them.
    const AliveWatch alive(*root);
    AwakeClonedObjects(clones);
    if (!alive)
        return nullptr;
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    // Instantiate passes the peer's internal ID as the sender of its own message; this machine's
    // player ID is then used directly and not looked up by address.
    info.sender = sender == m_Peer->GetInternalID() ? m_OwnPlayerID : GetPlayerIDFromAddress(sender);
    GetNetworkScriptHost().CallOnNetworkInstantiate(*root, info);
    // Tested a second time because the callback runs scripts too, and they may destroy the clone.
    return alive ? root : nullptr;
}

// A client obeys only its server, and a server only the owner of the view. The server then passes
// the call on, even when it has no such view itself, since other players may still have one.
void NetworkManager::ReceiveDestroyRPC(RPCParameters* call)
{
    NetworkManager& self = *static_cast<NetworkManager*>(call->userData);
    const SystemAddress sender = call->sender;
    if (!self.IsServer() && !self.IsFromServer(sender))
    {
        NetLogError(FormatString("Received Network.Destroy from %s, which is not the server. It was ignored.",
                                 sender.ToString().c_str()));
        return;
    }
    BitStream stream = ParametersOf(*call);
    NetworkViewID viewID;
    if (!viewID.Read(stream))
    {
        NetLogError("Received a malformed Network.Destroy. It was ignored.");
        return;
    }
    NetLogFull(FormatString("Network destroying view ID '%s'", viewID.ToString().c_str()));
    if (self.IsServer())
    {
        const int senderID = self.GetPlayerIDFromAddress(sender);
        // Ownership comes from the ID pool and not from the view, so it can be checked when the
        // view is already gone.
        if (self.m_ViewIDPool.FindOwner(viewID) != senderID)
        {
            NetLogError(FormatString("Network.Destroy of view '%s' from player %d was refused: the view is not its own.",
                                     viewID.ToString().c_str(), senderID));
            return;
        }
    }
    int group = 0;
    if (NetworkView* view = self.FindNetworkView(viewID))
    {
        // Read before the destruction, because the view goes with its game object. If no view is
        // found the group stays 0.
        group = view->GetGroup();
        if (GameObject* gameObject = view->GetGameObjectPtr())
            DestroyObjectImmediate(gameObject);
    }
    else
        NetLogError(FormatString("Couldn't perform remote Network.Destroy because the network view '%s' could not be "
                                 "located.",
                                 viewID.ToString().c_str()));
    stream.ResetReadPointer();
    if (self.IsServer())
        self.SendRPCToPlayers(kNetworkDestroy, stream, sender, nullptr, group);
}

// Sending -----------------------------------------------------------------------------------

Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group)
{
    if (!IsServer() && !IsClient())
    {
        NetLogAlwaysError("Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    if (group < 0 || group >= kNetworkGroupCount)
    {
        NetLogAlwaysError(FormatString("Network.Instantiate was given the group %d; groups are 0 to 31.", group));
        return nullptr;
    }
    NetworkInstantiateMessage message;
    GameObject* prefabObject = nullptr;
    if (prefab.IsDerivedFrom(GameObject::kClassID))
        prefabObject = static_cast<GameObject*>(&prefab);
    else if (prefab.IsDerivedFrom(Component::kClassID))
    {
        prefabObject = static_cast<Component&>(prefab).GetGameObjectPtr();
        const int index = prefabObject ? prefabObject->GetComponentIndex(static_cast<Component*>(&prefab)) : -1;
        // kWholePrefab is reserved to mean the game object itself, so a component's index must
        // stay below it. When the index is out of range the null prefab ends the call below, and
        // the narrowed index is never sent.
        if (index < 0 || index >= NetworkInstantiateMessage::kWholePrefab)
            prefabObject = nullptr;
        message.componentIndex = static_cast<uint8_t>(index);
    }
    const auto found = prefabObject ? m_PrefabToAsset.find(prefabObject->GetInstanceID()) : m_PrefabToAsset.end();
    Transform* prefabRoot = prefabObject ? prefabObject->QueryComponentExact<Transform>() : nullptr;
    if (found == m_PrefabToAsset.end() || !prefabRoot)
    {
        NetLogAlwaysError(FormatString("Network.Instantiate of '%s' failed: it is not one of the network manager's "
                                       "prefabs.",
                                       prefab.GetName()));
        return nullptr;
    }
    message.group = static_cast<uint32_t>(group);
    message.assetID = found->second;
    message.position = position;
    message.rotation = rotation;
    // The loop needs only the number of views, as the receivers pair IDs and views by position.
    // Nothing has been sent yet, so running out of IDs can simply end the call.
    for (size_t i = CollectNetworkViewsInWalkOrder(*prefabRoot).size(); i > 0; --i)
    {
        const NetworkViewID viewID = AllocateViewID();
        if (viewID.IsUnassigned())
            return nullptr;
        message.viewIDs.push_back(viewID);
    }
    BitStream stream;
    if (!message.Write(stream))
        return nullptr;

    // One reading of the clock, in milliseconds, serves both the server's sent call and the local
    // clone.
    const uint64_t now = Peer::GetTime();
    // A server sends to its players and buffers the call for later ones. A client sends only to
    // its server, where ReceiveInstantiateRPC checks the call and passes it on.
    if (IsServer())
    {
        SendRPCToPlayers(kNetworkInstantiate, stream, kUnassignedSystemAddress, &now, group);
        BufferRPC(kNetworkInstantiate, m_OwnPlayerID, NetworkViewID(), group, stream);
    }
    else if (!m_Peer->RPC(kNetworkInstantiate, &stream, kHighPriority, kReliableOrdered, 0, m_ServerAddress, false,
                          true))
        NetLogError("Couldn't send RPC function '__RPCNetworkInstantiate'\n");
    // The local clone is made from the written bytes, so it goes through the same reading as on
    // the other machines.
    BitStream local(stream.GetData(), stream.GetNumberOfBytesUsed(), true);
    Transform* root = InstantiateFromMessage(local, m_Peer->GetInternalID(), static_cast<double>(now) / 1000.0);
    if (!root)
        return nullptr;
    GameObject& clone = root->GetGameObject();
    // The caller gets back what it passed in: the game object, or the component at the same index.
    // The index is checked against the clone because scripts have run by now and may have removed
    // components.
    if (message.componentIndex == NetworkInstantiateMessage::kWholePrefab)
        return &clone;
    return message.componentIndex < clone.GetComponentCount() ? &clone.GetComponentAtIndex(message.componentIndex)
                                                              : nullptr;
}

bool NetworkManager::Destroy(const NetworkViewID& viewID)
{
    NetworkView* view = FindNetworkView(viewID);
    if (!view)
        return false;
    // The server refuses such a call in ReceiveDestroyRPC. Stopping here keeps the client from
    // destroying an object that would live on everywhere else.
    if (IsClient() && !IsViewIDMine(viewID))
    {
        NetLogAlwaysError(FormatString("Network.Destroy of view '%s' failed: a client destroys only its own views.",
                                       viewID.ToString().c_str()));
        return false;
    }
    const int group = view->GetGroup();
    BitStream stream;
    viewID.Write(stream);
    // With neither role nothing is sent, and the object is destroyed on this machine alone.
    if (IsServer())
        SendRPCToPlayers(kNetworkDestroy, stream, kUnassignedSystemAddress, nullptr, group);
    else if (IsClient() && !m_Peer->RPC(kNetworkDestroy, &stream, kHighPriority, kReliableOrdered, 0, m_ServerAddress,
                                        false, false))
        NetLogError("Couldn't send RPC function '__RPCNetworkDestroy'\n");
    // Comes last, because the group and the view are no longer there to ask once the game object
    // is destroyed.
    if (GameObject* gameObject = view->GetGameObjectPtr())
        DestroyObjectImmediate(gameObject);
    return true;
}
