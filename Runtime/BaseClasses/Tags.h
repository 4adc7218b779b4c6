#pragma once
// Tags and layers: the names behind a game object's 16-bit tag and its layer
// (0 to 31). The registry is process-wide; the TagManager in "mainData" fills
// it with the project's own tags and layer names.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

enum BuiltinTag
{
    kUntagged = 0,
    kRespawnTag = 1,
    kFinishTag = 2,
    kEditorOnlyTag = 3,
    kMainCameraTag = 5,
    kPlayerTag = 6,
    kGameControllerTag = 7,
    kFirstUserTag = 20000,
    kLastUserTag = 29999,
};

enum
{
    kNumLayers = 32,
    kFirstUserLayer = 8,
};

void RegisterDefaultTagsAndLayers();
void RegisterTag(unsigned tag, const std::string& name);
void RegisterLayer(unsigned layer, const std::string& name);
// -1 when the name is not registered.
int StringToTag(const std::string& name);
// Empty when the tag is not registered.
std::string TagToString(unsigned tag);
std::string LayerToString(unsigned layer);
int StringToLayer(const std::string& name);

class TagManager : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(TagManager, GlobalGameManager, 78)
public:
    TagManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // What the serialized form holds: the user tags in ascending ID, ended by
    // one empty name, and the 32 layer names.
    static std::vector<std::string> CollectUserTagsForWriting();
    // Rebuilds the registry from stored names: built-in layers keep their
    // default names whatever is stored for them.
    static void ApplyStoredTagsAndLayers(const std::vector<std::string>& tags, const std::string* layerNames);
};
