#pragma once
// Singleton managers: project-wide settings and services. The global ones
// come from "mainData", the level ones from each level file; all of them sit
// in one table of 23 slots through which the engine reaches them without
// depending on their classes.

#include "Runtime/BaseClasses/BaseObject.h"

struct Ray;

class GameManager : public Object
{
    ORVEX_DECLARE_OBJECT(GameManager, Object, 9)
public:
    GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    // Empties every slot of the table that points at this manager.
    ~GameManager() override;

    // The hooks through which the player loop reaches the physics and
    // network managers; each does nothing here.
    virtual void AfterUpdateHook() {}
    virtual void BeforeFixedStepsHook() {}
    virtual void BeforeRenderingHook() {}
    virtual void FixedStepHook() {}
    virtual void AfterFixedStepsHook() {}
    virtual void LevelClearedHook() {}
    virtual bool RaycastHook(const Ray& ray, float distance, int layerMask) { return false; }
    virtual void ZeroTimeStepHook() {}
    virtual void QuitHook() {}
    virtual void NetworkUpdateHook() {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

class GlobalGameManager : public GameManager
{
    ORVEX_DECLARE_OBJECT(GlobalGameManager, GameManager, 6)
public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

class LevelGameManager : public GameManager
{
    ORVEX_DECLARE_OBJECT(LevelGameManager, GameManager, 3)
public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

enum ManagerSlot
{
    kPlayerSettings = 0,
    kInputManager = 1,
    kTagManager = 2,
    kAudioManager = 3,
    kScriptMapper = 4,
    kScriptingManager = 5,
    kRenderManager = 6,
    kTimeManager = 7,
    kAnimationManager = 8,
    kDelayedCallManager = 9,
    kPhysicsManager = 10,
    kBuildSettings = 11,
    kNotificationManager = 12,
    kQualitySettings = 13,
    kResourceManager = 14,
    kNetworkManager = 15,
    kMasterServerInterface = 16,
    kNavMeshLayers = 17,
    kGlobalManagerCount = 18,
    kScene = 18,
    kRenderSettings = 19,
    kHaloManager = 20,
    kLightmapSettings = 21,
    kNavMeshSettings = 22,
    kManagerCount = 23,
};

struct ManagerTable
{
    GameManager* managers[kManagerCount];
    int classIDs[kManagerCount];
};

// Callers of GetGlobalManager rely on the manager being there; the
// IfExists form is for the optional ones (physics, network).
GameManager& GetGlobalManager(int slot);
GameManager* GetGlobalManagerPtr(int slot);
GameManager* GetGlobalManagerIfExists(int slot);
void SetGlobalManager(int slot, GameManager* manager);
ManagerTable& GetGlobalManagerTable();
// The class ID of each slot, by class name; -1 for a class this build lacks.
void InitializeGlobalManagerClassIDs();
// The player is always playing.
bool IsInPlayMode();
