// Writes the seed corpus of the serialized-file fuzzer into a folder: files
// of every layout version, both byte orders, long path IDs, type trees and
// the built-in resources' external, each holding a few fuzz probes; and a
// file of animation clips, plain and compressed, with every kind of track
// and an event.
//
//     serialized_file_fuzz_seeds <folder>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Fuzz/SerializedFileFuzzProbe.h"

namespace
{
bool WriteFile(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteSeed(const std::string& folder, const std::string& name, const SerializedFileWriteOptions& options)
{
    std::vector<SerializedObjectData> objects = {
        {1, kSerializedFuzzProbeClassID, 0, false, SerializedFuzzProbeBytes(7, "probe", {1, 2, 3}, 0, 2, {9, 8, 7})},
        {2, kSerializedFuzzProbeClassID, 0, false, SerializedFuzzProbeBytes(-1, "", {}, 1, 5, {})},
        {5, kSerializedFuzzProbeClassID, 0, true, SerializedFuzzProbeBytes(0, "gone", {4}, 0, 0, {1})},
        {9, 114, 0, false, {1, 2, 3, 4}},
    };
    const std::vector<ExternalReference> externals = {
        {"sharedassets1.assets", 0, {1, 2, 3, 4}, "aux"},
        {"library/orvex default resources", 3, {}, ""},
    };
    std::vector<uint8_t> bytes;
    return WriteSerializedFile(objects, externals, options, bytes) && WriteFile(folder, name, bytes);
}
std::vector<uint8_t> ClipBytes(bool compressed)
{
    auto* clip = static_cast<AnimationClip*>(
        Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(compressed ? "Packed" : "Plain");
    clip->SetCompressed(compressed);
    const Quaternionf turned = Normalize(Quaternionf(0.0f, 0.6f, 0.0f, 0.8f));
    QuaternionCurve rotation;
    rotation.path = "Hips";
    rotation.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(0.0f, Quaternionf::identity));
    rotation.curve.GetKeys().push_back(
        KeyframeTpl<Quaternionf>(0.5f, turned, Quaternionf(0, 1, 0, -1), Quaternionf(0, 0.5f, 0, 0)));
    rotation.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(1.25f, Quaternionf(0, 0, 0, -1)));
    clip->GetRotationCurves().push_back(rotation);
    Vector3Curve position;
    position.path = "Hips/Leg";
    position.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 1, 0)));
    position.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(1.0f, Vector3f(0, 2, 1)));
    clip->GetPositionCurves().push_back(position);
    position.path = "Hips";
    clip->GetScaleCurves().push_back(position);
    FloatCurve light;
    light.path = "Lamp";
    light.attribute = "m_Intensity";
    light.classID = 108;
    light.curve.GetKeys().push_back(Keyframe(0.0f, 1.0f));
    light.curve.GetKeys().push_back(Keyframe(2.0f, 0.0f));
    clip->GetFloatCurves().push_back(light);
    AnimationEvent event;
    event.time = 0.75f;
    event.functionName = "Step";
    event.data = "left";
    clip->GetEvents().push_back(event);
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(*clip, 0, bytes);
    DeleteObject(clip);
    return bytes;
}

bool WriteClipSeed(const std::string& folder)
{
    RegisterMaximumClassID(256);
    RegisterClassCallbacks(AnimationClip::kClassID, &AnimationClip::RegisterClass, nullptr, nullptr);
    Object::InitializeClassHierarchy();
    const std::vector<SerializedObjectData> objects = {
        {1, AnimationClip::kClassID, 0, false, ClipBytes(false)},
        {2, AnimationClip::kClassID, 0, false, ClipBytes(true)},
    };
    std::vector<uint8_t> bytes;
    return WriteSerializedFile(objects, {}, SerializedFileWriteOptions(), bytes) && WriteFile(folder, "v9-clips", bytes);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    for (uint32_t version : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u})
    {
        for (bool bigEndian : {false, true})
        {
            SerializedFileWriteOptions options;
            options.version = version;
            options.bigEndian = bigEndian;
            written &= WriteSeed(folder, "v" + std::to_string(version) + (bigEndian ? "-be" : "-le"), options);
        }
    }
    SerializedFileWriteOptions longIDs;
    longIDs.longPathIDs = true;
    written &= WriteSeed(folder, "v9-long-ids", longIDs);
    SerializedFileWriteOptions typeTrees;
    typeTrees.typeTreeCount = 2;
    typeTrees.engineVersion = "other\n1";
    written &= WriteSeed(folder, "v9-type-trees", typeTrees);
    written &= WriteClipSeed(folder);
    return written ? 0 : 1;
}
