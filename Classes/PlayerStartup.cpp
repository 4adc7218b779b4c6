/*
 * Brings the engine up in two steps and takes it down again, in an order where a step uses only
 * what exists at that point. PlayerInitEngineNoGraphics and PlayerInitEngineGraphics wrap the
 * one-time initializers and then read the global managers from "mainData". On the way down
 * PlayerCleanup pauses, runs NotifyPlayerQuit while scripts are still alive, and lets
 * CleanupEngine delete objects, managers and services before the script runtime stops. Two static
 * flags guard the initializers, and the persistent manager outlives everything it serves.
 */
#include "Classes/PlayerStartup.h"

#include <vector>

#include "Classes/PlayerSubsystems.h"
#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Screenshot.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RegisterAllClasses.h"
#include "Runtime/GUI/GUIService.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/TextureService.h"
#include "Runtime/Graphics/VideoTextureService.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

const char* const kEngineVersion = "4.8.1q3";

namespace
{
constexpr size_t kMainThreadTemporaryStackSize = 0x40000;
bool s_EngineNoGraphicsInitialized = false;
// CleanupEngine reads this too: the job scheduler exists only once the graphics step has run.
bool s_EngineGraphicsInitialized = false;

// Game objects first, each pass over a fresh list: the first spares
// don't-save objects, the second takes them and whatever the first made.
void DestroyAllGameObjects(bool includeDontSave)
{
    // Instance IDs are gathered instead of pointers because destroying one game object can take
    // others in the list with it. Such an ID then finds no loaded object and is skipped.
    std::vector<int> gameObjects;
    Object::FindInstanceIDsDerivedFrom(GameObject::kClassID, &gameObjects, false);
    for (int instanceID : gameObjects)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        // Persistent game objects are left to the DeleteObjectsWhere sweeps in CleanupAllObjects.
        if (!object || object->IsPersistent())
            continue;
        if (!includeDontSave && (object->GetObjectFlags() & kHideFlagsDontSave))
            continue;
        if (!static_cast<GameObject*>(object)->IsDestroying())
            DestroyObjectImmediate(object);
    }
}

// The caller must hold the object registry lock, as the deletion used here does not take it. The
// condition is tested on the whole list before anything is deleted, and the IDs are looked up
// again because one deletion may remove a later entry.
void DeleteObjectsWhere(bool (*condition)(Object&))
{
    std::vector<Object*> objects;
    Object::FindObjectsDerivedFrom(Object::kClassID, &objects, false);
    std::vector<int> doomed;
    for (Object* object : objects)
    {
        if (condition(*object))
            doomed.push_back(object->GetInstanceID());
    }
    for (int instanceID : doomed)
    {
        if (Object* object = Object::InstanceIDToLoadedObject(instanceID))
            DeleteObjectUnlocked(object);
    }
}
} // namespace

void InitializeEngineNoGraphics()
{
    if (s_EngineNoGraphicsInitialized)
        return;
    // Set before the work, so a nested call returns at once; the graphics flag is set after its
    // work.
    s_EngineNoGraphicsInitialized = true;
    GetMemoryManager().ThreadInitialize(kMainThreadTemporaryStackSize);
    // Records the calling thread, so the first call has to come from the main thread.
    Thread::RecordMainThread();
    RegisterDefaultNameConversions();
    RegisterAllClasses();
    Object::InitializeClassHierarchy();
    MessageHandler::InitializeMessageIdentifiers();
    InitializeGlobalManagerClassIDs();
    RegisterDefaultTagsAndLayers();
    // Each subsystem's own start-up: it installs its services (the temporary
    // render buffers, the screen manager and the GUI state are theirs).
    InstallPlayerSubsystems();
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    // Checked before anything global is created: a wrong folder fails without leaving a half-built
    // engine.
    if (!FileExists(JoinPath(dataFolder, "mainData")))
    {
        PrintConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    // The pointer is not kept here. GetPersistentManager finds the new object from now on, and
    // PlayerCleanup deletes it.
    if (!GetPersistentManagerPtr())
        new PathNamePersistentManager(0, 2);
    // The base folder lets the later calls name "mainData" without its path. The remap sends
    // requests for the built-in resources to the application folder: with "/apps/P.app" they go to
    // "/apps/P.app/Data/orvex default resources".
    SetBaseFolder(dataFolder);
    GetPersistentManager().SetPathRemap(kBuiltinResourcesPath,
                                        JoinPath(applicationFolder, "Data/orvex default resources"));
    InitializeEngineNoGraphics();
    const std::string error = PlayerPreloadGlobalManagers("mainData");
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

void InitializeEngineGraphics()
{
    if (s_EngineGraphicsInitialized)
        return;
    PrintConsole("Initialize engine version: %s\n", kEngineVersion);
    // The shell has made its device and screen manager by now; a player
    // without a display draws on the null device to a screen of size 0.
    if (!IsGfxDevice())
        SetGfxDevice(new NullGfxDevice());
    if (!IsScreenManager())
        InitScreenManager();
    CreateJobScheduler();
    Object::CallInitializeClassCallbacks();
    BuildMessageHandler();
    GetBuiltinResourceManager().RegisterBuiltinResources();
    // The lookup goes through the built-in resource manager, so it follows the registration of the
    // built-in resources.
    Material::SetBuiltinMaterialLookup([](const char* name) { return GetBuiltinResource<Material>(name); });
    s_EngineGraphicsInitialized = true;
}

bool PlayerInitEngineGraphics()
{
    InitializeEngineGraphics();
    const std::string error = PlayerLoadGlobalManagers("mainData");
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Deletes in layers: game objects, other objects, managers, then whatever is left. Managers go
// late so that objects being deleted can still reach them.
void CleanupAllObjects()
{
    DestroyAllGameObjects(false);
    DestroyAllGameObjects(true);
    // Held until the end of the sweeps, since they all delete through DeleteObjectUnlocked. The
    // game objects went before it, through DestroyObjectImmediate.
    LockObjectRegistry();
    GetService<GUIService>().ClearTextMeshCache();
    GetService<TextureService>().ReleaseTemporaryRenderBuffers();

    DeleteObjectsWhere([](Object& object) {
        return !object.IsDerivedFrom(GameManager::kClassID) && !(object.GetObjectFlags() & kHideFlagsDontSave);
    });
    DeleteObjectsWhere([](Object& object) { return !object.IsDerivedFrom(GameManager::kClassID); });
    PersistentManager* persistent = GetPersistentManagerPtr();
    // Highest slot first, so a manager goes before those in lower slots.
    for (int slot = kManagerCount - 1; slot >= 1; --slot)
    {
        GameManager* manager = GetGlobalManagerPtr(slot);
        if (!manager)
            continue;
        // The persistent manager lets go of the object first, or it would keep a record of a
        // deleted one.
        if (persistent)
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        DeleteObjectUnlocked(manager);
        // With the slot emptied, a later lookup gets null and not a dangling pointer.
        SetGlobalManager(slot, nullptr);
    }
    // Takes managers that sit in no slot, which the earlier sweeps spared.
    DeleteObjectsWhere([](Object&) { return true; });
    WaitForScreenshotWriter();
    UnlockObjectRegistry();
    GetMemoryManager().ThreadCleanup();
}

void CleanupEngine()
{
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
    GetService<GUIService>().ClearTextMeshCache();
    CleanupAllObjects();
    // Message identifiers and class data outlast the objects, whose destruction may still use
    // them.
    MessageHandler::CleanupMessageIdentifiers();
    Object::CallCleanupClassCallbacks();
    if (s_EngineGraphicsInitialized)
        DestroyJobScheduler();
    // CleanupAllObjects asks for the GUI and texture services, so they can be removed only after
    // it.
    RemovePlayerSubsystems();
    CleanupLogging();
}

bool NotifyPlayerQuit()
{
    // No player settings means the managers were not loaded, so there is no input manager or
    // script to tell.
    if (!GetPlayerSettingsPtr())
        return true;
    GetInputManager().SetShouldQuit(true);
    MessageData none;
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, none);
    GetService<VideoTextureService>().StopVideoTextures();
    if (GameManager* network = GetGlobalManagerIfExists(kNetworkManager))
        network->QuitHook();
    if (GameManager* masterServer = GetGlobalManagerIfExists(kMasterServerInterface))
        masterServer->QuitHook();
    ReleasePointerAndCursor();
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->Stop();
    return true;
}

bool PlayerCleanup()
{
    ForcePlayerPauseState(kPlayerPaused);
    NotifyPlayerQuit();
    DestroyPreloadManager();
    // Comes after the quit message, so preferences that scripts change in their quit handlers are
    // written as well.
    PlayerPrefs::Sync();
    CleanupEngine();
    StopScriptRuntime();
    ReleaseOperationsOfScriptHandles();
    // CleanupAllObjects detaches managers through this object, so it goes after the engine
    // cleanup. Deleting null does nothing.
    delete GetPersistentManagerPtr();
    return true;
}
