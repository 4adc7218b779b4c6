// libFuzzer target: the fuzzer's bytes are packets as the transport delivers
// them, dispatched by a network manager that is disconnected or a server
// (with or without the relay proxy and NAT) and by the master server
// interface, and the same bytes through the readers: view IDs, the packer in
// both modes, the remote procedure calls, the instantiation message and the
// master server's database messages and table.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/MasterServerProtocol.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Network/NetworkInstantiateMessage.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Fuzz/NetworkPacketFuzzInput.h"

namespace
{
NetworkManager* s_Manager = nullptr;
MasterServerInterface* s_MasterServer = nullptr;

void RegisterNetworkFuzzClasses()
{
    Object::RegisterObjectClass();
    EditorExtension::RegisterClass();
    GameObject::RegisterClass();
    Component::RegisterClass();
    GlobalGameManager::RegisterClass();
    NetworkView::RegisterClass();
    NetworkManager::RegisterClass();
    MasterServerInterface::RegisterClass();
}

void IgnoreLog(const char*, const char*, LogType) {}

void ReadEverything(const std::vector<uint8_t>& bytes)
{
    BitStream viewIDs(bytes.data(), bytes.size(), false);
    NetworkViewID viewID;
    while (viewID.Read(viewIDs))
        viewID.IsEncodable();

    for (bool delta : {false, true})
    {
        BitStream stream(bytes.data(), bytes.size(), false);
        dynamic_array<uint8_t> state;
        NetworkBitPacker packer = delta ? NetworkBitPacker(stream, &state, bytes.data(),
                                                           static_cast<uint32_t>(bytes.size()), true)
                                        : NetworkBitPacker(stream, true);
        bool flag = false;
        uint8_t byte = 0;
        int32_t count = 0;
        float value = 0;
        Vector3f position;
        Quaternionf rotation;
        std::vector<uint8_t> block;
        packer.Serialize(flag);
        packer.Serialize(byte);
        packer.Serialize(count);
        packer.Serialize(value, 0.01f);
        packer.Serialize(position, 0.01f);
        packer.Serialize(rotation, 0.001f);
        packer.Serialize(viewID);
        packer.SerializeBlock(block, static_cast<uint32_t>(count) & 0xFFFF);
    }

    BitStream instantiate(bytes.data(), bytes.size(), false);
    NetworkInstantiateMessage message;
    message.Read(instantiate);

    // The database messages start after their identifier, the table too.
    BitStream database(bytes.data(), bytes.size(), false);
    database.IgnoreBits(8);
    DatabaseUpdateRow update;
    DatabaseRemoveRow remove;
    DatabaseQuery query;
    DatabaseTable table;
    for (int reader = 0; reader < 4; ++reader)
    {
        database.SetReadOffset(bytes.empty() ? 0 : 8);
        switch (reader)
        {
        case 0: ReadDatabaseMessage(database, update); break;
        case 1: ReadDatabaseMessage(database, remove); break;
        case 2: ReadDatabaseMessage(database, query); break;
        default: ReadDatabaseTable(database, table); break;
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RecordMainThread();
    SetLogCallback(&IgnoreLog, true);
    RegisterMaximumClassID(NetworkManager::kClassID + 1);
    RegisterClassCallbacks(1, &RegisterNetworkFuzzClasses, nullptr, nullptr);
    Object::InitializeClassHierarchy();
    NetworkManager::InitializeClass();
    s_Manager = static_cast<NetworkManager*>(
        Object::Produce(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGlobalManager(kNetworkManager, s_Manager);
    s_MasterServer = static_cast<MasterServerInterface*>(
        Object::Produce(MasterServerInterface::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGlobalManager(kMasterServerInterface, s_MasterServer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    s_Manager->SetDebugLevel(2);
    // A redirect of the last input may have moved them.
    s_Manager->SetProxyAddress("127.0.0.1", kFuzzSenders[3].port);
    s_Manager->SetFacilitatorAddress("127.0.0.1", kFuzzSenders[4].port);
    s_MasterServer->SetMasterServerAddress("127.0.0.1", kFuzzSenders[5].port);
    s_Manager->SetUseProxy((data[0] & kFuzzProxy) != 0);
    s_Manager->SetUseNAT((data[0] & kFuzzNAT) != 0);
    if (data[0] & kFuzzServer)
        s_Manager->InitializeServer(4, 0);
    size_t at = 1;
    while (at + 3 <= size)
    {
        const SystemAddress sender = kFuzzSenders[data[at] % std::size(kFuzzSenders)];
        const size_t length = std::min<size_t>((size_t(data[at + 1]) << 8) | data[at + 2], size - at - 3);
        at += 3;
        // Exactly sized, so that a read past the packet trips the sanitizer.
        std::vector<uint8_t> bytes(data + at, data + at + length);
        at += length;
        Packet packet;
        packet.systemAddress = sender;
        packet.data = bytes.data();
        packet.length = static_cast<uint32_t>(bytes.size());
        packet.bitSize = packet.length * 8;
        if (sender == kFuzzSenders[5])
            s_MasterServer->HandleMasterServerPacket(packet, (at & 1) != 0);
        else
            s_Manager->ProcessPacket(packet);
        s_Manager->GetPeer().HandleRPCPacket(packet.data, packet.length, sender);
        ReadEverything(bytes);
    }
    s_Manager->Disconnect(0);
    s_MasterServer->ShutdownForQuit();
    return 0;
}
