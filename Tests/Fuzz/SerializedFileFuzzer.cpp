// libFuzzer target: the fuzzer's bytes are a serialized file in memory. Every
// object it lists that can be produced is read, so hostile tables, externals
// and object bytes all reach the reader and the read transfer. Animation
// clips are produced too: their tracks, packed rotation tracks and events
// are read and repaired, and each clip read is asked for its time range and
// sampled, as a player would.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Fuzz/SerializedFileFuzzProbe.h"

class SerializedFuzzProbe : public Object
{
    ORVEX_DECLARE_OBJECT(SerializedFuzzProbe, Object, kSerializedFuzzProbeClassID)
public:
    SerializedFuzzProbe(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Elements, "m_Elements");
        transfer.Transfer(m_Target, "m_Target");
        transfer.TransferTypeless(m_Raw, "m_Raw");
    }

private:
    SInt32 m_Value = 0;
    float m_Scale = 0;
    std::string m_Name;
    std::vector<SInt32> m_Elements;
    PPtr<Object> m_Target;
    std::vector<UInt8> m_Raw;
};

ORVEX_IMPLEMENT_OBJECT(SerializedFuzzProbe)

namespace
{
constexpr size_t kFuzzMemoryBlockSize = 102400;

void RegisterSerializedFuzzClasses()
{
    Object::RegisterObjectClass();
    SerializedFuzzProbe::RegisterClass();
    AnimationClip::RegisterClass();
}

// What the players do with a clip once it is loaded.
void PlayClip(AnimationClip& clip)
{
    clip.OnAfterLoad(kAfterLoadFromDisk);
    const float end = clip.GetTimeRange().second;
    for (QuaternionCurve& track : clip.GetRotationCurves())
    {
        if (track.curve.GetKeyCount() > 0)
            track.curve.SampleClamped(end * 0.5f);
    }
    for (FloatCurve& track : clip.GetFloatCurves())
        track.curve.Evaluate(end * 0.75f);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RecordMainThread();
    RegisterMaximumClassID(kSerializedFuzzProbeClassID + 1);
    RegisterClassCallbacks(1, &RegisterSerializedFuzzClasses, nullptr, nullptr);
    Object::InitializeClassHierarchy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly-sized blocks, so that a read past the data trips the sanitizer.
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<void*> pointers;
    for (size_t start = 0; start < size; start += kFuzzMemoryBlockSize)
    {
        const size_t length = std::min(kFuzzMemoryBlockSize, size - start);
        blocks.emplace_back(data + start, data + start + length);
    }
    for (std::vector<uint8_t>& block : blocks)
        pointers.push_back(block.data());
    pointers.push_back(nullptr);

    SerializedFile file;
    if (!file.OpenFromMemory(pointers.data(), size, 0, 0))
        return 0;
    std::vector<int> pathIDs;
    file.GetAllPathIDs(pathIDs);
    for (int pathID : pathIDs)
    {
        Object* object = nullptr;
        bool typeTreeChanged = false;
        file.ReadObjectData(pathID, 0, kCreateObjectDefault, false, &typeTreeChanged, object);
        if (object && object->GetClassIDVirtual() == AnimationClip::kClassID)
            PlayClip(*static_cast<AnimationClip*>(object));
        DeleteObject(object);
    }
    for (int i = 0; i < file.GetExternalCount(); ++i)
        (void)file.GetExternal(i).pathName.size();
    return 0;
}
