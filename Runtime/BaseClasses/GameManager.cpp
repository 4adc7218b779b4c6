#include "Runtime/BaseClasses/GameManager.h"

#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_ABSTRACT_OBJECT(GameManager)
ORVEX_IMPLEMENT_ABSTRACT_OBJECT(GlobalGameManager)
ORVEX_IMPLEMENT_ABSTRACT_OBJECT(LevelGameManager)

namespace
{
ManagerTable s_ManagerTable = {};

const char* const kManagerClassNames[kManagerCount] = {
    "PlayerSettings", "InputManager",       "TagManager",        "AudioManager",   "ScriptMapper",
    "MonoManager",    "RenderManager",      "TimeManager",       "AnimationManager", "DelayedCallManager",
    "PhysicsManager", "BuildSettings",      "NotificationManager", "QualitySettings", "ResourceManager",
    "NetworkManager", "MasterServerInterface", "NavMeshLayers",  "Scene",          "RenderSettings",
    "HaloManager",    "LightmapSettings",   "NavMeshSettings",
};
} // namespace

GameManager::~GameManager()
{
    for (GameManager*& slot : s_ManagerTable.managers)
    {
        if (slot == this)
            slot = nullptr;
    }
}

const char* GlobalGameManager::GetName() const
{
    return Object::ClassIDToString(GetClassIDVirtual()).c_str();
}

const char* LevelGameManager::GetName() const
{
    return Object::ClassIDToString(GetClassIDVirtual()).c_str();
}

GameManager& GetGlobalManager(int slot)
{
    return *s_ManagerTable.managers[slot];
}

GameManager* GetGlobalManagerPtr(int slot)
{
    return s_ManagerTable.managers[slot];
}

GameManager* GetGlobalManagerIfExists(int slot)
{
    return s_ManagerTable.managers[slot];
}

void SetGlobalManager(int slot, GameManager* manager)
{
    s_ManagerTable.managers[slot] = manager;
}

ManagerTable& GetGlobalManagerTable()
{
    return s_ManagerTable;
}

void InitializeGlobalManagerClassIDs()
{
    for (int& classID : s_ManagerTable.classIDs)
        classID = -1;
    for (int slot = 0; slot < kManagerCount; ++slot)
        s_ManagerTable.classIDs[slot] = Object::StringToClassID(kManagerClassNames[slot]);
}

bool IsInPlayMode()
{
    return true;
}
