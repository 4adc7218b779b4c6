// libFuzzer target: the fuzzer's bytes are packets as the transport delivers
// them, dispatched by a network manager that is disconnected or a server,
// and the same bytes through the readers: view IDs, the packer in both
// modes and the remote procedure calls.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Fuzz/NetworkPacketFuzzInput.h"

namespace
{
NetworkManager* s_Manager = nullptr;

void RegisterNetworkFuzzClasses()
{
    Object::RegisterObjectClass();
    EditorExtension::RegisterClass();
    GameObject::RegisterClass();
    Component::RegisterClass();
    GlobalGameManager::RegisterClass();
    NetworkView::RegisterClass();
    NetworkManager::RegisterClass();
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    s_Manager->SetDebugLevel(2);
    if (data[0] & 1)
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
        s_Manager->ProcessPacket(packet);
        s_Manager->GetPeer().HandleRPCPacket(packet.data, packet.length, sender);
        ReadEverything(bytes);
    }
    s_Manager->Disconnect(0);
    return 0;
}
