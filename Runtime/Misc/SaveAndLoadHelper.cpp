#include "Runtime/Misc/SaveAndLoadHelper.h"

#include <map>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kPreloadedSlots[] = {kPlayerSettings, kInputManager, kBuildSettings, kRenderManager, kQualitySettings};

bool IsLevelManagerSlot(int slot)
{
    return slot >= kGlobalManagerCount && slot < kManagerCount;
}

// Why the manager of a slot could not be taken from the file, as the line
// that follows the refusal.
std::string ExplainUnloadedManager(const std::string& path, int slot, int expectedClassID)
{
    PersistentManager& persistent = GetPersistentManager();
    const int pathID = slot + 1;
    // A file that just failed to open is not read again (and reported twice).
    const std::string openError = persistent.GetOpenError(path);
    SerializedFile* file = openError.empty() ? persistent.GetSerializedFile(path) : nullptr;
    if (!file)
        return FormatString("'%s' could not be read: %s.", path.c_str(),
                            openError.empty() ? persistent.GetOpenError(path).c_str() : openError.c_str());
    if (!file->IsAvailable(pathID))
        return FormatString("'%s' holds no object at path ID %d.", path.c_str(), pathID);
    const int classID = file->GetClassID(pathID);
    const std::string expected = Object::ClassIDToString(expectedClassID);
    if (!Object::IsDerivedFromClassID(classID, expectedClassID))
    {
        const std::string found = Object::ClassIDToString(classID);
        return FormatString("The object at path ID %d of '%s' is of class ID %d (%s), not a %s.", pathID, path.c_str(),
                            classID, found.empty() ? "unknown" : found.c_str(), expected.c_str());
    }
    return FormatString("The %s at path ID %d of '%s' could not be read.", expected.c_str(), pathID, path.c_str());
}
} // namespace

GameManager* CreateDefaultManager(int classID)
{
    auto* manager = static_cast<GameManager*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    if (!manager)
        return nullptr;
    manager->ResetDefaults();
    manager->OnAfterLoad(kAfterLoadDefault);
    manager->SetName(Object::ClassIDToString(classID).c_str());
    return manager;
}

std::string PlayerPreloadGlobalManagers(const std::string& path)
{
    PersistentManager& persistent = GetPersistentManager();
    ManagerTable& table = GetGlobalManagerTable();
    for (int slot : kPreloadedSlots)
    {
        // A manager of a subsystem this build lacks (the render manager) has
        // no class to load it as.
        if (table.classIDs[slot] == -1)
            continue;
        const int instanceID = persistent.PathAndLocalIDToInstanceID(path, slot + 1);
        Object* object = PPtr<Object>::FromInstanceID(instanceID).Get();
        if (!object || !object->IsDerivedFrom(table.classIDs[slot]))
            return FormatString("Could not preload global game manager #%i\n", slot) +
                   ExplainUnloadedManager(path, slot, table.classIDs[slot]);
        SetGlobalManager(slot, static_cast<GameManager*>(object));
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const std::string& path)
{
    PersistentManager& persistent = GetPersistentManager();
    ManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const int expected = table.classIDs[slot];
        if (expected == -1)
        {
            SetGlobalManager(slot, nullptr);
            continue;
        }
        const int fileClassID = persistent.GetClassIDFromPathAndLocalID(path, slot + 1);
        if (fileClassID == -1 || !Object::IsDerivedFromClassID(fileClassID, GlobalGameManager::kClassID))
        {
            SetGlobalManager(slot, CreateDefaultManager(expected));
            continue;
        }
        const int instanceID = persistent.PathAndLocalIDToInstanceID(path, slot + 1);
        Object* object = PPtr<Object>::FromInstanceID(instanceID).Get();
        if (!object || !object->IsDerivedFrom(expected))
            return FormatString("Could not load global game manager #%i\n", slot) +
                   ExplainUnloadedManager(path, slot, expected) + "\n";
        SetGlobalManager(slot, static_cast<GameManager*>(object));
    }
    const std::string validation = ValidateGlobalManagers();
    if (!validation.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", validation.c_str());
    persistent.ReserveInstanceIDs();
    return std::string();
}

std::string ValidateGlobalManagers()
{
    std::vector<Object*> managers;
    Object::FindObjectsDerivedFrom(GameManager::kClassID, &managers, true);
    ManagerTable& table = GetGlobalManagerTable();
    std::string result;
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        SetGlobalManager(slot, nullptr);
        const int expected = table.classIDs[slot];
        if (expected == -1)
            continue;
        GameManager* found = nullptr;
        int count = 0;
        for (Object* manager : managers)
        {
            if (manager->IsDerivedFrom(expected))
            {
                found = static_cast<GameManager*>(manager);
                ++count;
            }
        }
        if (count == 1)
            SetGlobalManager(slot, found);
        else if (count == 0 && slot < kGlobalManagerCount)
            result += " Missing " + Object::ClassIDToString(expected);
        else if (count > 1 && slot < kGlobalManagerCount)
            result += " Too many instances of " + Object::ClassIDToString(expected);
    }
    return result;
}

void SetLevelManagers(const std::vector<int>& levelManagers)
{
    for (int instanceID : levelManagers)
    {
        Object* object = PPtr<Object>::FromInstanceID(instanceID).Get();
        if (!object || !object->IsDerivedFrom(GameManager::kClassID))
            ORVEX_LOG_SITE(kLevelManagerMissing, "manager == NULL", kLogModeError, 0);
    }

    std::map<int, std::vector<GameManager*>> managersByClass;
    std::vector<Object*> managers;
    Object::FindObjectsDerivedFrom(GameManager::kClassID, &managers, true);
    for (Object* manager : managers)
        managersByClass[manager->GetClassIDVirtual()].push_back(static_cast<GameManager*>(manager));

    // Only the level slots: the global managers were settled at start-up
    // and a level never replaces them.
    ManagerTable& table = GetGlobalManagerTable();
    for (int slot = kGlobalManagerCount; slot < kManagerCount; ++slot)
    {
        const int expected = table.classIDs[slot];
        if (expected == -1)
            continue;
        SetGlobalManager(slot, nullptr);
        const std::vector<GameManager*>& found = managersByClass[expected];
        if (found.size() > 1)
            ORVEX_LOG_SITE(kLevelManagersMultiple,
                           "Multiple managers are loaded of type: " + Object::ClassIDToString(expected), kLogModeError,
                           0);
        SetGlobalManager(slot, found.empty() ? CreateDefaultManager(expected) : found.front());
    }
}

void DestroyLevelManagers()
{
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        GameManager* manager = GetGlobalManagerPtr(slot);
        if (IsLevelManagerSlot(slot) && manager && manager->IsDerivedFrom(LevelGameManager::kClassID))
            DestroyObjectImmediate(manager);
        if (IsLevelManagerSlot(slot))
            SetGlobalManager(slot, nullptr);
    }
}
