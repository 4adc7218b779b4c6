/*
 * Carries the player from one level to the next and holds its pause and exit state. A full load
 * shields the kept objects, destroys the old world, integrates the new level, frees unused assets
 * and only then wakes the kept objects and announces the level. An additive load only integrates.
 * The kept objects and the current index live in one static state, which the first-level load and
 * ResetLevelState start afresh. Functions here look managers up before use where a player can be
 * without them.
 */
#include "Runtime/Misc/Player.h"

#include <atomic>

#include "Runtime/Audio/AudioManagerInterface.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/RenderingService.h"
#include "Runtime/Filters/Particles/ParticleService.h"
#include "Runtime/GUI/GUIService.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/TextureService.h"
#include "Runtime/Graphics/VideoTextureService.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/ScriptHost.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The index is -1 before any load. Kept objects are stored by ID, so one that has been destroyed
// leaves a stale number and no dangling pointer.
struct PlayerLevelState
{
    int loadedLevel = -1;
    std::set<int> keptObjects;
};
PlayerLevelState s_LevelState;
int s_PauseState = kPlayerRunning;

// The name under which an in-memory level is registered: "Menu" gives "BuildPlayer-Menu".
std::string BuildPlayerPath(const std::string& levelName)
{
    return "BuildPlayer-" + levelName;
}

// Steps shared by the end of every completed load.
void AfterLevelLoaded()
{
    if (GameManager* physics = GetGlobalManagerIfExists(kPhysicsManager))
        physics->OnAfterLoad(kAfterLoadDefault);
    if (GetGlobalManagerIfExists(kDelayedCallManager))
        GetDelayedCallManager().Update(kAfterLoadingCompleted);
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings(-1, false);
}

// Integration comes first because it finishes the objects read from the stream. A level held in
// memory keeps its stream, so it can be loaded again.
void IntegrateLoadedLevel(const std::string& path)
{
    PersistentManager& manager = GetPersistentManager();
    manager.IntegrateAllNow();
    if (!manager.IsMemoryLoaded(path))
        manager.UnloadStream(path);
}

// The managers and the new level must be in place before the unused-asset pass, which starts from
// them; run earlier, it would drop assets the new level shares with the old one.
void FinishLoadingLevel(const std::string& path, const std::vector<int>& levelManagers)
{
    SetLevelManagers(levelManagers);
    IntegrateLoadedLevel(path);
    GarbageCollectSharedAssets(true);
    GetService<GUIService>().ClearTextMeshCache();
    GetService<TextureService>().ReleaseRenderTextures();
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
    GetService<ScriptHost>().ClearCachedGUILayouts();
    // Runs after the cached layouts are cleared, so what only they held can be collected too.
    GetService<ScriptHost>().CollectGarbage();
    ParticleService& particles = GetService<ParticleService>();
    particles.UpdateParticleSystems();
    particles.UpdateLegacyParticles();
    GetService<RenderingService>().UpdatePendingRenderers();
    AfterLevelLoaded();
}
} // namespace

bool IsLevelInMemory(const std::string& levelName)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager && manager->IsMemoryLoaded(BuildPlayerPath(levelName));
}

// Finds the files of a level by name or index. The results are cleared first, so a failure leaves
// empty paths and -1. An in-memory level succeeds with a resolved index of -1, so callers must go
// by the return value.
bool PlayerGetLevelAndAssetPath(const std::string& levelName, int levelIndex, std::string& levelPath,
                                std::string& sharedAssetsPath, int& resolvedIndex)
{
    levelPath.clear();
    sharedAssetsPath.clear();
    resolvedIndex = -1;
    // Mend: a script string may hold a NUL, and every lookup behind this
    // reads the name only up to it ("Start\0x" would load "Start").
    if (levelName.find('\0') != std::string::npos)
    {
        // The NUL is made visible because the message is formatted from a C string, which would
        // otherwise end at it.
        std::string shown = levelName;
        ReplaceAll(shown, std::string(1, '\0'), "\\0");
        ErrorString(FormatString("Level '%s' couldn't be loaded because its name contains a NUL character.",
                                 shown.c_str()));
        return false;
    }
    int index = levelIndex;
    // Only -1 asks for a lookup by name; with any other index the name serves for the error
    // message alone. In-memory levels are tried first and win over a build level of the same name.
    if (index == -1)
    {
        if (IsLevelInMemory(levelName))
        {
            levelPath = BuildPlayerPath(levelName);
            sharedAssetsPath = BuildPlayerPath(levelName) + ".sharedAssets";
            return true;
        }
        BuildSettings* build = GetBuildSettingsPtr();
        index = build ? build->GetLevelIndexByName(levelName) : -1;
    }
    BuildSettings* build = GetBuildSettingsPtr();
    const std::string path = build ? build->GetLevelPathName(index) : std::string();
    // Being listed is not enough, the file must exist too. Index 3 gives "sharedassets3.assets",
    // and the level path is returned as listed, not in its absolute form.
    if (!path.empty() && FileExists(PathToAbsolutePath(path)))
    {
        levelPath = path;
        resolvedIndex = index;
        sharedAssetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }
    ORVEX_LOG_SITE(kLevelNotInBuildSettings,
                   FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                                "settings.\nTo add a level to the build settings use the menu File->Build "
                                "Settings...",
                                levelName.c_str(), index),
                   kLogModeError, 0);
    return false;
}

// Only records the ID; the object is shielded when the next level is loaded. Repeated calls change
// nothing, since the IDs form a set.
void DontDestroyOnLoad(Object* object)
{
    s_LevelState.keptObjects.insert(object ? object->GetInstanceID() : 0);
}

const std::set<int>& GetObjectsKeptAcrossLevelLoad()
{
    return s_LevelState.keptObjects;
}

int GetLoadedLevelIndex()
{
    return s_LevelState.loadedLevel;
}

std::string GetLoadedLevelName()
{
    BuildSettings* build = GetBuildSettingsPtr();
    return build ? build->GetLevelName(s_LevelState.loadedLevel) : std::string();
}

void ResetLevelState()
{
    s_LevelState = PlayerLevelState();
}

// Blocks until the load is complete. No world is destroyed here, and the kept objects and index
// are set before loading, so code run by the load sees the new state.
bool PlayerLoadFirstLevel()
{
    s_LevelState.keptObjects.clear();
    s_LevelState.loadedLevel = 0;
    SetLevelManagers({});
    PreloadLevelOperation* operation =
        LoadLevelAsync("mainData", "sharedassets0.assets", 0, kLoadMainData, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    // Read before Release, after which the operation may be gone.
    const bool loaded = !operation->LoadFailed();
    operation->Release();
    if (GetGlobalManagerIfExists(kTimeManager))
        GetTimeManager().ResetTime();
    return loaded;
}

// Destroys the scene's game objects but spares assets and don't-save objects. PlayerLoadLevel
// relies on this and flags the kept objects for the duration of the call.
void DestroyWorld()
{
    GetService<RenderingService>().FlushCullerAndScene();
    std::vector<int> gameObjects;
    Object::FindInstanceIDsDerivedFrom(GameObject::kClassID, &gameObjects, false);
    std::vector<int> doomed;
    for (int instanceID : gameObjects)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (object && !object->IsPersistent() && (object->GetObjectFlags() & kHideFlagsDontSave) == 0)
            doomed.push_back(instanceID);
    }
    // Destroying a game object takes its children with it, so the second
    // pass finds only what the first left (objects that are not game objects
    // any more cannot appear here, but the registry is asked again anyway).
    for (int instanceID : doomed)
    {
        // Looked up again because an earlier destruction may have taken this object along.
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (object && object->IsDerivedFrom(GameObject::kClassID))
            DestroyObjectImmediate(object);
    }
    for (int instanceID : doomed)
    {
        if (Object* object = Object::InstanceIDToLoadedObject(instanceID))
            DestroyObjectImmediate(object);
    }
    // After the objects, so the level managers are still there while game objects are torn down.
    DestroyLevelManagers();
    if (GameManager* physics = GetGlobalManagerIfExists(kPhysicsManager))
        physics->LevelClearedHook();
}

// Replaces the current level. The flag and the inactive state given to kept objects are temporary,
// and each is undone at its own point below.
void PlayerLoadLevel(int levelIndex, const std::string& levelPath, const std::vector<int>& levelManagers)
{
    std::set<int> keepSet;
    CollectObjectsKeptAcrossLevelLoad(s_LevelState.keptObjects, keepSet);

    std::vector<int> temporarilyDontSave;
    std::vector<int> deactivated;
    for (int instanceID : keepSet)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (!object)
            continue;
        // Only objects that lacked the flag are noted, so one that was don't-save already keeps it
        // afterwards.
        if ((object->GetObjectFlags() & kHideFlagsDontSave) == 0)
        {
            object->SetObjectFlags(object->GetObjectFlags() | kHideFlagsDontSave);
            temporarilyDontSave.push_back(instanceID);
        }
        // Objects that were already inactive are not noted and stay inactive after the load.
        if (object->IsDerivedFrom(GameObject::kClassID) && static_cast<GameObject*>(object)->IsActive())
        {
            static_cast<GameObject*>(object)->Deactivate(kLevelLoadDeactivate);
            deactivated.push_back(instanceID);
        }
    }

    GetService<VideoTextureService>().PauseVideoTextures();
    DestroyWorld();

    for (int instanceID : temporarilyDontSave)
    {
        if (Object* object = Object::InstanceIDToLoadedObject(instanceID))
            object->SetObjectFlags(object->GetObjectFlags() & ~kHideFlagsDontSave);
    }

    // Set before the level is finished, so code called during the load reads the new index.
    s_LevelState.loadedLevel = levelIndex;
    FinishLoadingLevel(levelPath, levelManagers);

    // Has to come before the message below, which goes to active game objects only; kept objects
    // would miss it otherwise.
    for (int instanceID : deactivated)
    {
        if (Object* object = Object::InstanceIDToLoadedObject(instanceID))
            static_cast<GameObject*>(object)->Activate();
    }

    MessageData levelData = MessageData::Int(levelIndex);
    SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, levelData);
    GetService<ParticleService>().ReseedRandomGenerators();
    if (GetGlobalManagerIfExists(kTimeManager))
        GetTimeManager().DidFinishLoadingLevel();
}

// Leaves the current world, its level managers and the level index as they are, and does not
// unload unused assets.
void PlayerLoadLevelAdditive(const std::string& levelPath, const std::vector<int>& loadedObjects)
{
    IntegrateLoadedLevel(levelPath);
    // The level's lightmaps join the scene's; its settings object goes.
    for (int instanceID : loadedObjects)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (object && object->GetClassIDVirtual() == kLightmapSettingsClassID)
        {
            // The settings object is read here and so can be destroyed only afterwards. The loop
            // then stops, so one settings object per level is handled.
            GetService<RenderingService>().AppendLevelLightmaps(*object, loadedObjects);
            DestroyObjectImmediate(object);
            break;
        }
    }
}

// Swaps the level managers without destroying game objects or unloading assets, unlike a full
// level load.
void LoadMainDataLevel(const std::vector<int>& levelManagers)
{
    DestroyLevelManagers();
    SetLevelManagers(levelManagers);
    PersistentManager& manager = GetPersistentManager();
    manager.IntegrateAllNow();
    if (!manager.IsMemoryLoaded("mainData"))
        manager.UnloadStream("mainData");
    AfterLevelLoaded();
}

// Pause ----------------------------------------------------------------------------

int GetPlayerPause()
{
    return s_PauseState;
}

void ReleasePointerAndCursor()
{
    if (!IsScreenManager())
        return;
    ScreenManager& screen = GetScreenManager();
    screen.SetCursorInsideWindow(false);
    screen.SetAllowCursorLock(false);
}

// Accepts 0 and 2 only; 1, for example, is reported and refused. Setting the current state again
// does nothing, so pausing twice sends one message. Without build settings the request is dropped
// and the state stays unchanged.
void SetPlayerPause(int state)
{
    if (state != kPlayerRunning && state != kPlayerPaused)
    {
        ErrorString(FormatString("The player can only be running (0) or paused (2); pause state %d was refused.",
                                 state));
        return;
    }
    if (state == s_PauseState || !GetBuildSettingsPtr())
        return;
    if (AudioManagerInterface* audio = GetAudioManagerIfExists())
        audio->SetPause(state != kPlayerRunning);
    if (GetGlobalManagerIfExists(kTimeManager))
        GetTimeManager().SetPause(state != kPlayerRunning);
    if (state == kPlayerPaused)
    {
        ReleasePointerAndCursor();
    }
    // Stored before the message goes out, so a handler reads the new state, and one that requests
    // the same state again returns at once instead of sending another message.
    s_PauseState = state;
    MessageData paused = MessageData::Bool(state == kPlayerPaused);
    SendMessageToAllActiveGameObjects(kOnApplicationPause, paused);
}

// Keeps no state: two calls with the same value send two messages.
void SendApplicationFocus(bool focused)
{
    if (!GetBuildSettingsPtr())
        return;
    MessageData data = MessageData::Bool(focused);
    SendMessageToAllActiveGameObjects(kOnApplicationFocus, data);
}

// Sets the value alone, without the range check, the audio and time changes or the message. The
// next SetPlayerPause compares against it.
void ForcePlayerPauseState(int state)
{
    s_PauseState = state;
}

// Process exit ------------------------------------------------------------------------

namespace
{
// Atomic, so an exit can be requested on one thread and noticed on another.
std::atomic<bool> s_ExitRequested{false};
std::atomic<int> s_ExitStatus{0};
} // namespace

// The first request wins, because the exchange succeeds for one caller only: a request with 3
// followed by one with 0 leaves the status at 3.
void RequestPlayerExit(int status)
{
    bool expected = false;
    if (s_ExitRequested.compare_exchange_strong(expected, true))
        s_ExitStatus = status;
}

bool IsPlayerExitRequested()
{
    return s_ExitRequested;
}

// Reads 0 as long as no exit has been requested, so ask IsPlayerExitRequested to tell that from a
// requested status of 0.
int GetPlayerExitStatus()
{
    return s_ExitStatus;
}
