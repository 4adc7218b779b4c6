/*
 * Builds a one-object level and its shared assets in a scratch folder, reads the two files back,
 * deletes the folder and joins them into one pack. The level refers to the script asset in the
 * other file, so the two belong together and travel under the names they were staged with. False
 * comes back when staging, reading back or packing fails.
 */
#include "Tools/PlayerBundle/StreamedLevelSample.h"

#include <filesystem>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/WebPackWriter/WebPackWriter.h"

namespace
{
template <class T>
T* Make()
{
    auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetDefaults();
    return object;
}

const char kLevelFile[] = "BuildPlayer-Extra";
const char kSharedAssetsFile[] = "BuildPlayer-Extra.sharedAssets";
} // namespace

bool WriteStreamedLevelPack(const std::string& dataFolder, const std::string& scriptAssembly)
{
    namespace fs = std::filesystem;
    const fs::path raw = fs::path(dataFolder) / "Raw";
    // Written apart from the data folder: the player refuses downloaded
    // files named like its own.
    const fs::path staging = raw / "extra-level";
    {
        // The block ends the writer's life before its files are read back and removed.
        DataFolderWriter writer(staging.string());
        auto* script = Make<MonoScript>();
        script->Init("ExtraGreeter", "", scriptAssembly);
        script->SetName("ExtraGreeter");
        script->Rebuild();
        writer.Add(kSharedAssetsFile, *Make<PreloadData>(), 1);
        writer.Add(kSharedAssetsFile, *script);

        auto* gameObject = Make<GameObject>();
        gameObject->SetName("ExtraGreeter");
        gameObject->AddComponentInternal(Make<Transform>());
        auto* behaviour = Make<MonoBehaviour>();
        gameObject->AddComponentInternal(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script));
        gameObject->SetActiveFlagInternal(true);
        writer.AddHierarchy(kLevelFile, *gameObject);
        if (!writer.Write())
            return false;
    }
    std::string level;
    std::string sharedAssets;
    // The result is kept instead of returned at once, so the staging folder is removed even when a
    // read fails.
    const bool read = ReadWholeFileToString(level, (staging / kLevelFile).string()) &&
                      ReadWholeFileToString(sharedAssets, (staging / kSharedAssetsFile).string());
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing; a leftover folder
    // doesn't fail the sample.
    fs::remove_all(staging, ignored);
    return read && WriteWebPackFile((raw / "extra.pack").string(),
                                    {{kSharedAssetsFile, sharedAssets}, {kLevelFile, level}});
}
