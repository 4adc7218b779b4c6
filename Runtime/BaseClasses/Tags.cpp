/*
 * Maps tag and layer names to numbers and back through static tables that free functions fill and
 * query. Tags use two maps, one per direction; layers use a name map and an array indexed by
 * layer. TagManager holds none of this itself: its Transfer copies the tables into local variables
 * to write them, and after reading clears and refills them from what was read. Registration does
 * not overwrite, so a refill has to start from cleared tables.
 */
#include "Runtime/BaseClasses/Tags.h"

#include <map>

#include "Runtime/Logging/LogSites.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(TagManager)

namespace
{

// Created on first use and never deleted, so the table is usable during static initialisation and
// at exit.
std::map<std::string, int>& TagNames()
{
    static std::map<std::string, int>* map = new std::map<std::string, int>();
    return *map;
}

std::map<unsigned, std::string>& TagIDs()
{
    static std::map<unsigned, std::string>* map = new std::map<unsigned, std::string>();
    return *map;
}

std::map<std::string, int>& LayerNames()
{
    static std::map<std::string, int>* map = new std::map<std::string, int>();
    return *map;
}

std::string* Layers()
{
    static std::string* layers = new std::string[kNumLayers];
    return layers;
}

void LogRegistryLine(LogSite site, const std::string& message)
{
    GameManager* tagManager = GetGlobalManagerPtr(kTagManager);
    LogAt(GetLogSite(site), message, kLogModeLog, tagManager ? tagManager->GetInstanceID() : 0);
}
} // namespace

void RegisterDefaultTagsAndLayers()
{
    TagNames().clear();
    TagIDs().clear();
    LayerNames().clear();
    for (int i = 0; i < kNumLayers; ++i)
        Layers()[i].clear();

    RegisterTag(kUntagged, "Untagged");
    RegisterTag(kRespawnTag, "Respawn");
    RegisterTag(kFinishTag, "Finish");
    RegisterTag(kEditorOnlyTag, "EditorOnly");
    RegisterTag(kMainCameraTag, "MainCamera");
    RegisterTag(kGameControllerTag, "GameController");
    RegisterTag(kPlayerTag, "Player");

    RegisterLayer(0, "Default");
    RegisterLayer(1, "TransparentFX");
    RegisterLayer(2, "Ignore Raycast");
    RegisterLayer(4, "Water");
}

void RegisterTag(unsigned tag, const std::string& name)
{
    // Each map keeps its first entry and is filled independently. Registering 20000 as "Player"
    // after the defaults logs a line and leaves the name at 6, while TagToString(20000) returns
    // "Player".
    if (!TagNames().emplace(name, static_cast<int>(tag)).second && !name.empty())
        LogRegistryLine(LogSite::kTagNameRegisteredTwice, "Default GameObject Tag: " + name + " already registered");
    if (!TagIDs().emplace(tag, name).second)
        LogRegistryLine(LogSite::kTagIDRegisteredTwice,
                        "Default GameObject Tag for name: " + name + " already registered");
}

void RegisterLayer(unsigned layer, const std::string& name)
{
    if (layer >= kNumLayers)
        return;
    // Unnamed layers all register the empty name, so its repetition is not logged.
    if (!LayerNames().emplace(name, static_cast<int>(layer)).second && !name.empty())
        LogRegistryLine(LogSite::kLayerNameRegisteredTwice,
                        "Default GameObject BitMask: " + name + " already registered");
    if (!Layers()[layer].empty())
    {
        LogRegistryLine(LogSite::kLayerIndexRegisteredTwice,
                        "Default GameObject BitMask for name: " + name + " already registered");
        return;
    }
    Layers()[layer] = name;
}

int StringToTag(const std::string& name)
{
    auto found = TagNames().find(name);
    return found == TagNames().end() ? -1 : found->second;
}

std::string TagToString(unsigned tag)
{
    auto found = TagIDs().find(tag);
    return found == TagIDs().end() ? std::string() : found->second;
}

std::string LayerToString(unsigned layer)
{
    // The parameter is unsigned, so a -1 from StringToLayer arrives as a huge value and is caught
    // here too.
    if (layer >= kNumLayers)
    {
        ORVEX_LOG_SITE(kLayerIndexOutOfBounds, "Layer index out of bounds", kLogModeError, 0);
        return std::string();
    }
    return Layers()[layer];
}

int StringToLayer(const std::string& name)
{
    auto found = LayerNames().find(name);
    return found == LayerNames().end() ? -1 : found->second;
}

std::vector<std::string> TagManager::CollectUserTagsForWriting()
{
    std::vector<std::string> tags;
    // The map is ordered, so the walk starts at 20000 and stops after 29999. Only positions are
    // stored, so IDs come back unchanged only if they run without gaps from 20000.
    for (auto it = TagIDs().lower_bound(kFirstUserTag); it != TagIDs().end() && it->first <= kLastUserTag; ++it)
        tags.push_back(it->second);
    // Adds the closing empty name only when it is not there already. A stored "Enemy" and empty
    // name register as 20000 and 20001 and are written as the same two entries, so repeated saving
    // does not lengthen the list.
    if (tags.empty() || !tags.back().empty())
        tags.emplace_back();
    return tags;
}

void TagManager::ApplyStoredTagsAndLayers(const std::vector<std::string>& tags, const std::string* layerNames)
{
    RegisterDefaultTagsAndLayers();
    for (size_t i = 0; i < tags.size(); ++i)
        RegisterTag(kFirstUserTag + static_cast<unsigned>(i), tags[i]);
    // layerNames must hold kNumLayers entries; the first eight are not looked at.
    for (int layer = kFirstUserLayer; layer < kNumLayers; ++layer)
        RegisterLayer(layer, layerNames[layer]);
}

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    std::vector<std::string> tags;
    std::string layers[kNumLayers];
    if (transfer.IsWriting())
    {
        tags = CollectUserTagsForWriting();
        for (int layer = 0; layer < kNumLayers; ++layer)
            layers[layer] = Layers()[layer];
    }
    transfer.Transfer(tags, "tags", 0x800);
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        const bool builtin = layer < kFirstUserLayer;
        const std::string name = FormatString(builtin ? "Builtin Layer %d" : "User Layer %d", layer);
        transfer.Transfer(layers[layer], name.c_str(), builtin ? 0x10 : 0);
        transfer.Align();
    }
    // Only a reading transfer changes the registry; for the others the locals are dropped.
    if (transfer.IsReading())
        ApplyStoredTagsAndLayers(tags, layers);
}
